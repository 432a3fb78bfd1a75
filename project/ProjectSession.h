// The project's status and the main window's project commands: New, Open, Save, Save
// As, Close, Active Project, the recent files, the save question and the hand-off of a
// file from a second copy of the program. No widgets: the window binds to it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QTimer;

namespace quorvane::project {

class TReg;
class UserInterface;
class Workspace;
enum class OpenedSystemPage;

// The three status bar panels.
struct StatusTexts {
    QString projectName;  // "Project Name: …"
    QString projectType;  // "Project Type: …"
    QString activity;     // "Active" or "Not Active"
    bool active = false;  // panel 3 red while active
};

class ProjectSession : public QObject {
    Q_OBJECT
    // A project is open (new or loaded); the status panels follow it.
    Q_PROPERTY(
        bool ProjectActive READ ProjectActive WRITE setProjectActive NOTIFY projectActiveChanged)

  public:
    static constexpr const char* kApplicationTitle = "Tessaly Quorvane";
    static constexpr const char* kProjectExtension = "QVRProj";

    ProjectSession(Workspace& workspace, TReg& settings, UserInterface& ui,
                   QObject* parent = nullptr);

    // Project status.
    bool ProjectActive() const { return m_projectActive; }
    void setProjectActive(bool active);
    QString ProjectFileName;
    bool ProjectReopened = false;
    // The program's directory (set when the main window is first shown).
    QString ProgramDirectory;
    // Where the open and save dialogs start: the current project's folder, else the
    // folder last chosen in one of them during this run, else that of the most recent
    // file, else the user's documents folder; never the program's or working folder.
    QString dialogDirectory() const;

    // What the window provides; empty functions do nothing (wizardVisible: false).
    std::function<void()> showWizard;  // modal, returns when it closed
    std::function<void()> closeWizard;
    std::function<bool()> wizardVisible;
    std::function<void()> showSystemsStep;  // the wizard on its systems step

    // Commands of the main window.
    bool ConfirmSaveActiveProject();
    void NewProject();
    // A new project made from the open one: after the save question (as New Project asks
    // it), the open project's data as `change` leaves them become a project with no file
    // name, not reopened, that counts as modified by the change (it is unsaved content).
    // The wizard stays as it is. False, and nothing changed, when the user cancelled the
    // question or the save failed.
    bool NewProjectFromCurrent(const std::function<void(Workspace&)>& change);
    void OpenProject();
    void Openfile(const QString& path, bool showWizardAfter);
    void Load_History_File(const QString& path);
    void OpenRecentFile(int slot);  // 1 … 4
    // Both give whether the project was written.
    bool SaveProject();
    bool SaveProjectAs();
    void CloseProject();
    void ActiveProject();
    // Whether the main window may close.
    bool CanClose() { return ConfirmSaveActiveProject(); }

    // Recent files: slots 1 … 4 (index 0 … 3), the most recent first.
    const std::array<QString, 4>& recentFiles() const { return m_recent; }
    void LoadRecentFiles();
    void AddToRecentFiles(const QString& path);
    void RefreshRecentFilesMenu();
    // Captions of the four menu entries after the last refresh; empty = hidden.
    const std::array<QString, 4>& recentMenuEntries() const { return m_recentMenu; }

    StatusTexts statusTexts() const;
    QString caption() const;

    // Opens the program's start-up file (without the wizard), as the main window first
    // shows; nothing for a path that names no file. And one run of the 500 ms poll that
    // opens a file handed over by a second copy.
    void OpenStartupFile(const QString& startupFileName);
    void PollHandOff();
    // Runs PollHandOff every `intervalMs` for the session's life.
    void startHandOffPoll(int intervalMs = 500);
    // What a second copy does with its command line before it exits.
    static void WriteHandOff(TReg& settings, const QStringList& arguments);
    static QString JoinArguments(const QStringList& arguments);
    // The joined arguments as a path, made absolute against this process's working folder.
    static QString StartupFileName(const QStringList& arguments);

    // The status panels are to be rewritten (the wizard's project name changed).
    void UpdateStatusBar() { emit statusChanged(); }

  signals:
    void projectActiveChanged(bool active);
    void statusChanged();
    void captionChanged();
    void recentFilesChanged();

  private:
    void setCaption(const QString& caption);
    // The status every new project starts with: no file, the program's caption, a
    // multi-system project that was not read from a file, active.
    void startNewProject();
    void adoptLoadedProject(const QString& path, OpenedSystemPage page);
    bool writeTo(const QString& path);
    // True with an active project; otherwise shows the no-project message.
    bool reportNoActiveProject();
    void rememberFolderOf(const QString& path);
    static QString fileCaption(const QString& path);

    Workspace& m_workspace;
    TReg& m_settings;
    UserInterface& m_ui;
    bool m_projectActive = false;
    QTimer* m_pollTimer = nullptr;
    QString m_caption;
    QString m_lastFolder;  // of the last file chosen in a dialog, this run only
    std::array<QString, 4> m_recent;
    std::array<QString, 4> m_recentMenu;
};

}  // namespace quorvane::project
