// What the main window's area shows: with no active project, the program's name, the
// New and Open commands, the recent projects and a pointer to Help; with a project, a
// short summary of it (name, systems, the PCC2 verdicts, the problem line) and the
// command that opens the wizard. A view only: its buttons run the main window's own
// actions, its texts are the session's and the form's, and it stores nothing.
#pragma once

#include <QWidget>
#include <array>

class QAction;
class QCommandLinkButton;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace quorvane::project {
class ProjectSession;
class Workspace;
}  // namespace quorvane::project

namespace quorvane::shell {

class StartPage : public QWidget {
    Q_OBJECT

  public:
    // The main window's actions the page runs; all must outlive it.
    struct Commands {
        QAction* newProject = nullptr;
        QAction* openProject = nullptr;
        QAction* activeProject = nullptr;  // opens the wizard on the active project
        QAction* helpContents = nullptr;
        std::array<QAction*, 4> recent{};  // slots 1 … 4
    };

    StartPage(project::ProjectSession& session, project::Workspace& workspace,
              const Commands& commands, QWidget* parent = nullptr);

  public slots:
    // Shows the start or the summary as the session's project status says.
    void refresh();

  private:
    void refreshRecent();
    void refreshSummary();
    // Coalesces the form's many field changes into one refresh.
    void scheduleSummary();

    project::ProjectSession& m_session;
    project::Workspace& m_workspace;
    Commands m_commands;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_start = nullptr;
    QWidget* m_summary = nullptr;
    QLabel* m_noRecent = nullptr;
    std::array<QCommandLinkButton*, 4> m_recentButtons{};
    QLabel* m_name = nullptr;
    QLabel* m_systems = nullptr;
    std::array<QLabel*, 4> m_verdicts{};
    QLabel* m_problem = nullptr;
    bool m_summaryPending = false;
};

}  // namespace quorvane::shell
