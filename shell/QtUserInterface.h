// The desktop's answers to the logic's questions: message boxes with QMessageBox and
// file dialogs with QFileDialog, all titled and parented after the main window; files
// opened with the desktop's "open" action.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "project/UserInterface.h"

namespace quorvane::shell {

class QtUserInterface : public project::UserInterface {
  public:
    static constexpr const char* kTitle = "Tessaly Quorvane";

    explicit QtUserInterface(QWidget* parent = nullptr) : m_parent(parent) {}

    // The window the boxes and dialogs belong to (the main window once it exists).
    void setParentWidget(QWidget* parent) { m_parent = parent; }

    project::MessageAnswer showMessage(project::MessageKind kind, const QString& text,
                                       project::MessageButtons buttons) override;
    QString getOpenFileName(const QString& title, const QList<project::FileFilter>& filters,
                            const QString& directory) override;
    QString getSaveFileName(const QString& title, const QList<project::FileFilter>& filters,
                            const QString& directory, const QString& proposedName) override;
    void openFile(const QString& path) override;

    // The box showMessage runs, not yet shown.
    static std::unique_ptr<QMessageBox> buildMessageBox(project::MessageKind kind,
                                                        const QString& text,
                                                        project::MessageButtons buttons,
                                                        QWidget* parent = nullptr);
    static QMessageBox::Icon icon(project::MessageKind kind);
    static QMessageBox::StandardButtons standardButtons(project::MessageButtons buttons);
    // A closed box's button as the logic's answer; anything else (the box closed some
    // other way) is Cancel.
    static project::MessageAnswer answer(QMessageBox::StandardButton button);
    // Qt's filter text: "label (patterns)" for a plain label. Qt takes the patterns from
    // the last parentheses, separated by blanks, so a label with parentheses keeps its
    // text as it is when they list the patterns that way, and gets Qt's pattern list
    // appended otherwise ("A (*.x;*.y)" becomes "A (*.x;*.y) (*.x *.y)").
    static QString nameFilter(const project::FileFilter& filter);
    static QString nameFilters(const QList<project::FileFilter>& filters);

  private:
    QPointer<QWidget> m_parent;
};

}  // namespace quorvane::shell
