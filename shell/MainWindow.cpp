/*
 * Builds the main window around a ProjectSession, Workspace and settings store, all held by
 * reference. It creates menus, a toolbar that shares three menu actions, a status bar of three
 * panels, and a central StartPage that is given the same actions. Project commands call the
 * session directly; Program Setup, Limits, Calculator, help, web and About go through
 * std::function hooks set from outside, and a hook left empty makes its command do nothing.
 * Session signals refresh the status bar, caption and recent entries. Startup work waits for the
 * first show.
 */
#include "shell/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "project/ProjectSession.h"
#include "project/Settings.h"
#include "project/Workspace.h"
#include "shell/StartPage.h"

namespace quorvane::shell {

namespace {
constexpr int kSplashMs = 2000;  // the splash stays this long after the first show
// Interval in milliseconds passed to the session's startHandOffPoll.
constexpr int kHandOffPollMs = 500;

QString applicationTitle() {
    return QString::fromLatin1(project::ProjectSession::kApplicationTitle);
}

// A sunken status-bar panel with 4 px margins left and right, named so it can be found with
// findChild.
QLabel* makePanel(QWidget* parent, const QString& objectName) {
    auto* panel = new QLabel(parent);
    panel->setObjectName(objectName);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setContentsMargins(4, 0, 4, 0);
    return panel;
}
}  // namespace

// Order matters: createMenus stores the actions that createToolBar and createStartPage reuse, so
// menus must come first. The status bar is filled here and again in firstShow, after settings and
// recent files are loaded.
MainWindow::MainWindow(project::ProjectSession& session, project::Workspace& workspace,
                       project::TReg& settings, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_workspace(workspace), m_settings(settings),
      m_programDirectory(QCoreApplication::applicationDirPath()) {
    setObjectName(QStringLiteral("Flform"));
    setWindowTitle(applicationTitle());
    resize(1024, 720);

    createMenus();
    createToolBar();
    createStatusBar();
    createStartPage();

    connect(&m_session, &project::ProjectSession::statusChanged, this,
            &MainWindow::UpdateStatusBar);
    connect(&m_session, &project::ProjectSession::captionChanged, this, &MainWindow::updateCaption);
    connect(&m_session, &project::ProjectSession::recentFilesChanged, this,
            &MainWindow::RefreshRecentFilesMenu);
    // Only a change to the ProjectName field refreshes the status bar; other form fields are
    // ignored.
    connect(&m_workspace.form, &project::FormModel::textChanged, this, [this](const QString& name) {
        if (name == QLatin1String("ProjectName"))
            UpdateStatusBar();
    });

    RefreshRecentFilesMenu();
    UpdateStatusBar();
}

// The action is owned by the window, and the hint serves as both tooltip and status tip. The
// command is moved into the slot lambda, so each action keeps its own copy.
QAction* MainWindow::addCommand(QMenu* menu, const QString& objectName, const QString& caption,
                                const QKeySequence& shortcut, const QString& hint,
                                std::function<void()> command) {
    auto* action = new QAction(caption, this);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    connect(action, &QAction::triggered, this, [command = std::move(command)] { command(); });
    menu->addAction(action);
    return action;
}

void MainWindow::createMenus() {
    // Calls a hook only when it is set, so a menu entry whose hook was never assigned does nothing
    // instead of throwing std::bad_function_call.
    auto run = [](const std::function<void()>& hook) {
        if (hook)
            hook();
    };
    // Capturing this reference by reference binds the lambdas to the session object itself, not to
    // this local name, so they stay valid after createMenus returns.
    project::ProjectSession& session = m_session;

    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->setToolTipsVisible(true);
    m_newProject = addCommand(file, QStringLiteral("actNewProject"), QStringLiteral("New Project"),
                              QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("New Project"),
                              [&session] { session.NewProject(); });
    m_activeProject =
        addCommand(file, QStringLiteral("actActiveProject"), QStringLiteral("Active Project"),
                   QKeySequence(Qt::CTRL | Qt::Key_A), QStringLiteral("Active Project"), [this] {
                       // Active Project and Program Setup refresh the status bar after running,
                       // because they can change what it shows.
                       m_session.ActiveProject();
                       UpdateStatusBar();
                   });
    file->addSeparator();
    m_openProject =
        addCommand(file, QStringLiteral("actOpenProject"), QStringLiteral("Open Project"),
                   QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("Open Project"),
                   [&session] { session.OpenProject(); });
    file->addSeparator();
    addCommand(file, QStringLiteral("actSaveProjectAs"), QStringLiteral("Save Project As..."),
               QKeySequence(Qt::Key_F3), QStringLiteral("Save Project As"),
               [&session] { session.SaveProjectAs(); });
    addCommand(file, QStringLiteral("actSaveProject"), QStringLiteral("Save project"),
               QKeySequence(Qt::Key_F2), QStringLiteral("Save Project"),
               [&session] { session.SaveProject(); });
    file->addSeparator();
    addCommand(file, QStringLiteral("actCloseProject"), QStringLiteral("Close Project"), {},
               QStringLiteral("Close Project"), [&session] { session.CloseProject(); });
    file->addSeparator();
    addCommand(file, QStringLiteral("actProgramSetup"), QStringLiteral("Program Setup"),
               QKeySequence(Qt::Key_F5), QStringLiteral("Program Setup"), [this, run] {
                   run(onProgramSetup);
                   UpdateStatusBar();
               });
    file->addSeparator();
    // Four recent-file entries, numbered from 1 for OpenRecentFile and stored at slot-1 in
    // m_recent. They start hidden until RefreshRecentFilesMenu gives them captions.
    for (int slot = 1; slot <= 4; ++slot) {
        const QString hint =
            slot == 1 ? QStringLiteral("Report 1") : QStringLiteral("Reopen quote");
        QAction* entry = addCommand(file, QStringLiteral("actRecent%1").arg(slot),
                                    QStringLiteral("Report %1").arg(slot), {}, hint,
                                    [&session, slot] { session.OpenRecentFile(slot); });
        entry->setVisible(false);
        m_recent[static_cast<std::size_t>(slot - 1)] = entry;
    }
    file->addSeparator();
    addCommand(file, QStringLiteral("actExit"), QStringLiteral("Exit Program"),
               QKeySequence(Qt::ALT | Qt::Key_X), QStringLiteral("Exit Program"),
               [this] { close(); });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    tools->setToolTipsVisible(true);
    addCommand(tools, QStringLiteral("actLimits"), QStringLiteral("Limits"), {},
               QStringLiteral("IEEE 519 Definition"), [this, run] { run(onLimits); });
    tools->addSeparator();
    addCommand(tools, QStringLiteral("actCalculator"), QStringLiteral("Calculator"), {},
               QStringLiteral("Calculator"), [this, run] { run(onCalculator); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->setToolTipsVisible(true);
    m_helpContents = addCommand(help, QStringLiteral("actHelpContents"),
                                QStringLiteral("Contents and Index"), QKeySequence(Qt::Key_F1),
                                QStringLiteral("Get Help!"), [this, run] { run(onHelpContents); });
    addCommand(help, QStringLiteral("actVisitWeb"), QStringLiteral("Visit us on the web"), {},
               QStringLiteral("Visit us on the web"), [this, run] { run(onVisitWeb); });
    help->addSeparator();
    addCommand(help, QStringLiteral("actAbout"), QStringLiteral("About"), {},
               QStringLiteral("About"), [this, run] { run(onAbout); });
}

void MainWindow::createToolBar() {
    auto* toolBar = new QToolBar(QStringLiteral("Quorvane"), this);
    toolBar->setObjectName(QStringLiteral("tbMain"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(32, 32));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_newProject->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    m_openProject->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    m_activeProject->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The same QAction objects as the File menu, so shortcut, triggering and enabled state are
    // shared between menu and toolbar.
    toolBar->addAction(m_newProject);
    toolBar->addAction(m_openProject);
    toolBar->addAction(m_activeProject);
    addToolBar(Qt::TopToolBarArea, toolBar);
}

void MainWindow::createStatusBar() {
    m_projectName = makePanel(this, QStringLiteral("pnlProjectName"));
    m_projectType = makePanel(this, QStringLiteral("pnlProjectType"));
    m_activity = makePanel(this, QStringLiteral("pnlActivity"));
    m_activity->setCursor(Qt::PointingHandCursor);
    m_activity->setAlignment(Qt::AlignCenter);
    m_activity->setMinimumWidth(90);
    m_projectType->setMinimumWidth(240);
    // The filter turns a left click on the activity panel into Active Project; see eventFilter.
    m_activity->installEventFilter(this);
    statusBar()->setSizeGripEnabled(false);
    // Stretch factors 3:1:0 give most extra width to the project name, while the activity panel
    // stays at its minimum width.
    statusBar()->addWidget(m_projectName, 3);
    statusBar()->addWidget(m_projectType, 1);
    statusBar()->addWidget(m_activity, 0);
}

// The window's area: the start page without a project, the project's summary with one.
void MainWindow::createStartPage() {
    StartPage::Commands commands;
    commands.newProject = m_newProject;
    commands.openProject = m_openProject;
    commands.activeProject = m_activeProject;
    commands.helpContents = m_helpContents;
    commands.recent = m_recent;
    setCentralWidget(new StartPage(m_session, m_workspace, commands, this));
}

// Installs the session's wizard hooks. QPointer becomes null once the dialog is deleted, and each
// hook then does nothing or reports not visible. showWizard runs the dialog modally with exec(),
// and closeWizard rejects it only while it is visible.
void MainWindow::setWizard(QDialog* wizard) {
    const QPointer<QDialog> dialog(wizard);
    m_session.showWizard = [dialog] {
        if (QDialog* shown = dialog.data())
            shown->exec();
    };
    m_session.closeWizard = [dialog] {
        QDialog* shown = dialog.data();
        if (shown != nullptr && shown->isVisible())
            shown->reject();
    };
    m_session.wizardVisible = [dialog] {
        const QDialog* shown = dialog.data();
        return shown != nullptr && shown->isVisible();
    };
}

void MainWindow::setSplash(QWidget* splash) {
    m_splash = splash;
}

// Clearing m_splash makes a later call do nothing, such as the timer firing after a startup file
// already closed the splash. deleteLater defers deletion to the event loop.
void MainWindow::closeSplash() {
    if (!m_splash)
        return;
    m_splash->hide();
    m_splash->deleteLater();
    m_splash = nullptr;
}

void MainWindow::UpdateStatusBar() {
    const project::StatusTexts texts = m_session.statusTexts();
    m_projectName->setText(texts.projectName);
    m_projectType->setText(texts.projectType);
    m_activity->setText(texts.activity);
    QPalette palette = m_activity->palette();
    // The activity text is red while the session reports it active and black otherwise.
    palette.setColor(QPalette::WindowText, texts.active ? QColor(Qt::red) : QColor(Qt::black));
    m_activity->setPalette(palette);
}

// Each of the four entries takes the session's caption at the same index. An empty caption hides
// the entry and resets its text to "Report n". Ampersands are doubled so a name like "A&B" shows
// literally instead of making B a mnemonic.
void MainWindow::RefreshRecentFilesMenu() {
    const auto& entries = m_session.recentMenuEntries();
    for (std::size_t i = 0; i < m_recent.size(); ++i) {
        QString caption = entries[i];
        m_recent[i]->setVisible(!caption.isEmpty());
        if (caption.isEmpty())
            caption = QStringLiteral("Report %1").arg(i + 1);
        else
            caption.replace(QChar(u'&'), QStringLiteral("&&"));
        m_recent[i]->setText(caption);
    }
}

// An empty session caption falls back to the application title.
void MainWindow::updateCaption() {
    const QString caption = m_session.caption();
    setWindowTitle(caption.isEmpty() ? applicationTitle() : caption);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // firstShow runs once; later show events skip it.
    if (!m_shownOnce) {
        m_shownOnce = true;
        firstShow();
    }
}

// Writes the program directory with native separators to the settings and the session before
// recent files and options are loaded. The recent entries and the status bar are refreshed after
// the options load and again once the hand-off poll has started.
void MainWindow::firstShow() {
    setWindowTitle(applicationTitle());

    const QString directory = QDir::toNativeSeparators(m_programDirectory);
    m_settings.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("PROGRAMPATH"), directory);
    m_session.ProgramDirectory = directory;

    m_session.LoadRecentFiles();
    if (onLoadOptions)
        onLoadOptions();
    m_session.RefreshRecentFilesMenu();
    RefreshRecentFilesMenu();
    UpdateStatusBar();

    // Armed even when a startup file closes the splash below; closeSplash then finds m_splash null
    // and returns.
    QTimer::singleShot(kSplashMs, this, &MainWindow::closeSplash);

    const QFileInfo startupFile(m_startupFileName);
    // Only an existing regular file counts; an empty name, a missing path or a directory leaves
    // the splash up and opens nothing.
    if (!m_startupFileName.isEmpty() && startupFile.exists() && startupFile.isFile()) {
        closeSplash();
        // Opened as soon as the window is on screen, not at the poll's first tick.
        QTimer::singleShot(0, this, [this] { m_session.OpenStartupFile(m_startupFileName); });
    }

    m_session.startHandOffPoll(kHandOffPollMs);
    m_session.RefreshRecentFilesMenu();
    RefreshRecentFilesMenu();
    UpdateStatusBar();
}

// The session decides: when CanClose is false, the close is ignored and the window stays open.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_session.CanClose())
        event->accept();
    else
        event->ignore();
}

// Consumes the left release on the activity panel so QLabel does not handle it; every other event
// and object goes to the base filter.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_activity && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_session.ActiveProject();
        UpdateStatusBar();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace quorvane::shell
