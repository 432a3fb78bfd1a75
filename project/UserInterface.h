// What the logic asks of the user: message boxes and file dialogs, and a file handed to
// the desktop to open. The desktop answers with real dialogs; tests answer from a script.
#pragma once

#include <QFileInfo>
#include <QString>

#include "project/Messages.h"

namespace quorvane::project {

// A file-dialog filter entry: the label the user sees and its patterns.
struct FileFilter {
    QString label;     // e.g. "Quorvane File (*.QVRProj;*.QVR)"
    QString patterns;  // e.g. "*.QVRProj *.QVR"
};

class UserInterface : public MessageSink {
  public:
    // The chosen path, or an empty text when the user cancelled.
    virtual QString getOpenFileName(const QString& title, const QList<FileFilter>& filters,
                                    const QString& directory) = 0;
    virtual QString getSaveFileName(const QString& title, const QList<FileFilter>& filters,
                                    const QString& directory, const QString& proposedName) = 0;
    // Opens the file at `path` in the program the desktop associates with its type (the
    // RTF export in the word processor). Nothing is reported when that fails.
    virtual void openFile(const QString& path) = 0;
};

// Whether a file may be written at `path`: yes when none is there, else the user's answer
// to "<path> already exists! Overwrite file?".
inline bool ConfirmOverwrite(MessageSink& messages, const QString& path) {
    return !QFileInfo::exists(path) ||
           messages.showMessage(MessageKind::Warning,
                                path + QStringLiteral(" already exists!") + QLatin1Char('\n') +
                                    QStringLiteral("Overwrite file?"),
                                MessageButtons::YesNo) == MessageAnswer::Yes;
}

}  // namespace quorvane::project
