// The main window: the "File", "&Tools" and "&Help" menus, the toolbar, the three
// status panels and the caption, all bound to the project session. It does no
// estimation itself; its commands run the session's project commands and the other
// windows, which the application hands in as functions.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

class QAction;
class QDialog;
class QLabel;
class QMenu;

namespace quorvane::project {
class ProjectSession;
class TReg;
class Workspace;
}  // namespace quorvane::project

namespace quorvane::shell {

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    // `settings` receives the program directory ("PROGRAM" / "PROGRAMPATH") on first show.
    MainWindow(project::ProjectSession& session, project::Workspace& workspace,
               project::TReg& settings, QWidget* parent = nullptr);

    // The other windows' commands; an empty function does nothing.
    std::function<void()> onProgramSetup;  // modal Program Setup; the status is refreshed after
    std::function<void()> onLoadOptions;   // Program Setup's options loaded, on first show
    std::function<void()> onLimits;        // modal IEEE Information
    std::function<void()> onCalculator;
    std::function<void()> onHelpContents;  // help topic "HLP_CONTENTS"
    std::function<void()> onVisitWeb;
    std::function<void()> onAbout;  // modal About

    // The wizard the session's commands open (modally), close and ask about.
    void setWizard(QDialog* wizard);
    // The splash to close 2 s after the first show, or at once for a start-up file. The
    // window hides it and deletes it later.
    void setSplash(QWidget* splash);
    // The command line's file, opened by the hand-off poll when it exists.
    void setStartupFileName(const QString& fileName) { m_startupFileName = fileName; }
    // Defaults to the directory of the running executable.
    void setProgramDirectory(const QString& directory) { m_programDirectory = directory; }

  public slots:
    void UpdateStatusBar();
    void RefreshRecentFilesMenu();
    void closeSplash();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The menus and the toolbar are not for the user to hide or rearrange.
    QMenu* createPopupMenu() override { return nullptr; }

  private:
    QAction* addCommand(QMenu* menu, const QString& objectName, const QString& caption,
                        const QKeySequence& shortcut, const QString& hint,
                        std::function<void()> command);
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createStartPage();
    void firstShow();
    void updateCaption();

    project::ProjectSession& m_session;
    project::Workspace& m_workspace;
    project::TReg& m_settings;

    QAction* m_newProject = nullptr;
    QAction* m_openProject = nullptr;
    QAction* m_activeProject = nullptr;
    QAction* m_helpContents = nullptr;
    std::array<QAction*, 4> m_recent{};
    QLabel* m_projectName = nullptr;
    QLabel* m_projectType = nullptr;
    QLabel* m_activity = nullptr;

    QPointer<QWidget> m_splash;
    QString m_startupFileName;
    QString m_programDirectory;
    bool m_shownOnce = false;
};

}  // namespace quorvane::shell
