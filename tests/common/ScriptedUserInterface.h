// Answers the program's questions from a script, for the tests of every part that shows
// messages or file dialogs: message answers, open and save paths are taken in order, and
// every request is recorded, the files handed to the desktop to open among them (none is
// opened). A MessageSink wherever one is needed.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "project/UserInterface.h"

namespace quorvane::tests {

class ScriptedUserInterface : public project::UserInterface {
  public:
    struct Message {
        project::MessageKind kind;
        QString text;
        project::MessageButtons buttons;
    };
    struct FileRequest {
        QString title;
        QList<project::FileFilter> filters;
        QString directory;
        QString proposedName;
    };

    // Taken from the front; a box with no scripted answer is closed with its safest
    // button (OK, No, Cancel or Abort) and counted in `unanswered`.
    QList<project::MessageAnswer> answers;
    // Paths the open and save dialogs return, from the front; empty = cancelled.
    QStringList openPaths;
    QStringList savePaths;

    QList<Message> messages;
    QList<FileRequest> openRequests;
    QList<FileRequest> saveRequests;
    QStringList openedFiles;
    int unanswered = 0;

    project::MessageAnswer showMessage(project::MessageKind kind, const QString& text,
                                       project::MessageButtons buttons) override {
        messages.append({kind, text, buttons});
        if (!answers.isEmpty())
            return answers.takeFirst();
        ++unanswered;
        switch (buttons) {
        case project::MessageButtons::Ok:
            return project::MessageAnswer::Ok;
        case project::MessageButtons::Yes:
            return project::MessageAnswer::Yes;
        case project::MessageButtons::YesNo:
            return project::MessageAnswer::No;
        case project::MessageButtons::YesNoCancel:
        case project::MessageButtons::YesCancel:
            return project::MessageAnswer::Cancel;
        case project::MessageButtons::YesNoAbort:
            return project::MessageAnswer::Abort;
        }
        return project::MessageAnswer::Cancel;
    }

    QString getOpenFileName(const QString& title, const QList<project::FileFilter>& filters,
                            const QString& directory) override {
        openRequests.append({title, filters, directory, {}});
        return openPaths.isEmpty() ? QString() : openPaths.takeFirst();
    }

    QString getSaveFileName(const QString& title, const QList<project::FileFilter>& filters,
                            const QString& directory, const QString& proposedName) override {
        saveRequests.append({title, filters, directory, proposedName});
        return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
    }

    void openFile(const QString& path) override { openedFiles.append(path); }

    // The texts of the messages shown so far.
    QStringList messageTexts() const {
        QStringList texts;
        for (const Message& message : messages)
            texts.append(message.text);
        return texts;
    }
};

}  // namespace quorvane::tests
