// The desktop frame driven through its real widgets on the offscreen platform: menus,
// toolbar, status panels, caption, the close question, recent files, the status panel
// click, the first show, the dialogs of the frame and the last-resort error handler.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <memory>
#include <stdexcept>

#include "project/ProjectSession.h"
#include "project/Settings.h"
#include "project/Wizard.h"
#include "project/Workspace.h"
#include "shell/AboutDialog.h"
#include "shell/Application.h"
#include "shell/DesktopProgram.h"
#include "shell/MainWindow.h"
#include "shell/QtUserInterface.h"
#include "shell/SplashScreen.h"
#include "shell/WizardDialog.h"
#include "tests/common/DesktopFixture.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;
using project::MessageAnswer;
using project::MessageButtons;
using project::MessageKind;
using tests::ScriptedUserInterface;

Q_DECLARE_METATYPE(MessageAnswer)
Q_DECLARE_METATYPE(MessageKind)
Q_DECLARE_METATYPE(MessageButtons)

namespace {

const QString kDataDir = QStringLiteral(QUORVANE_TEST_DATA_DIR);
const QString kNoProjectQuestion =
    QStringLiteral("There is currently no active project. Would you like to start a new project?");

// Closes the wizard as soon as it is shown (it is modal), after running `whileOpen`.
class WizardCloser : public QObject {
  public:
    explicit WizardCloser(QDialog& wizard) : m_wizard(wizard) { wizard.installEventFilter(this); }
    int shows = 0;
    std::function<void()> whileOpen;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_wizard && event->type() == QEvent::Show) {
            ++shows;
            if (whileOpen)
                whileOpen();
            QMetaObject::invokeMethod(&m_wizard, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QDialog& m_wizard;
};

// A fresh program: its own settings file, state, scripted answers and windows.
struct World : tests::DesktopFixture {
    project::Workspace& workspace = program.workspace;
    project::ProjectSession& session = program.session;
    shell::MainWindow& window = program.window;
    shell::WizardDialog& wizard = program.wizard;
    WizardCloser closer{wizard};

    World() { window.setProgramDirectory(dir.path()); }

    bool show() {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // A copy of a fixture in the world's folder, so that saves never touch tests/data.
    QString fixture(const QString& name, const QString& as = {}) {
        const QString path = dir.filePath(as.isEmpty() ? name : as);
        QDir().mkpath(QFileInfo(path).path());
        QFile::remove(path);
        if (!QFile::copy(QDir(kDataDir).filePath(name), path))
            return {};
        return path;
    }

    QAction* action(const QString& name) { return window.findChild<QAction*>(name); }
    void trigger(const QString& name) {
        QAction* a = action(name);
        QVERIFY2(a != nullptr, qPrintable(name));
        a->trigger();
    }
    QString panel(const QString& name) {
        const auto* label = window.findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<missing panel>");
    }
    QColor activityColour() {
        return window.findChild<QLabel*>(QStringLiteral("pnlActivity"))
            ->palette()
            .color(QPalette::WindowText);
    }
    QStringList visibleRecentEntries() {
        QStringList texts;
        for (int slot = 1; slot <= 4; ++slot) {
            const QAction* a = action(QStringLiteral("actRecent%1").arg(slot));
            if (a != nullptr && a->isVisible())
                texts.append(a->text());
        }
        return texts;
    }
    // Opens `path` with the Open Project command.
    void open(const QString& path) {
        ui.openPaths.append(path);
        trigger(QStringLiteral("actOpenProject"));
    }
};

QString layoutOf(const QMenu* menu) {
    QStringList items;
    for (const QAction* a : menu->actions())
        items.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return items.join(QChar(u'|'));
}

// An object whose events throw, for the error handler.
class Thrower : public QObject {
  protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("disk on fire");
        return QObject::event(e);
    }
};

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

  private slots:
    void init() { m_world = std::make_unique<World>(); }
    void cleanup() { m_world.reset(); }

    void wizardReachesTheProgram();
    void menuCommands_data();
    void menuCommands();
    void menuLayout_data();
    void menuLayout();
    void toolBar();
    void statusAfterCommands_data();
    void statusAfterCommands();
    void projectNameFieldUpdatesStatus();
    void saveAsWritesProjectFile();
    void closeQuestion_data();
    void closeQuestion();
    void recentFilesAfterOpens();
    void activityPanelClick_data();
    void activityPanelClick();
    void hooksRunFromMenus_data();
    void hooksRunFromMenus();
    void firstShow();
    void startupFileOpensWithoutWizard();

    void messageBoxes_data();
    void messageBoxes();
    void fileFilters_data();
    void fileFilters();
    void aboutDialog();
    void splashScreen_data();
    void splashScreen();
    void wizardPlaceholder();
    void escapedExceptionEndsProgram();

  private:
    std::unique_ptr<World> m_world;
};

void TestMainWindow::menuCommands_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QString>("hint");

    auto row = [](const char* name, const char* menu, const char* caption, QKeySequence shortcut,
                  const char* hint) {
        QTest::newRow(name) << QString::fromLatin1(menu) << QString::fromLatin1(caption) << shortcut
                            << QString::fromLatin1(hint);
    };
    row("actNewProject", "File", "New Project", QKeySequence(QStringLiteral("Ctrl+N")),
        "New Project");
    row("actActiveProject", "File", "Active Project", QKeySequence(QStringLiteral("Ctrl+A")),
        "Active Project");
    row("actOpenProject", "File", "Open Project", QKeySequence(QStringLiteral("Ctrl+O")),
        "Open Project");
    row("actSaveProjectAs", "File", "Save Project As...", QKeySequence(QStringLiteral("F3")),
        "Save Project As");
    row("actSaveProject", "File", "Save project", QKeySequence(QStringLiteral("F2")),
        "Save Project");
    row("actCloseProject", "File", "Close Project", QKeySequence(), "Close Project");
    row("actProgramSetup", "File", "Program Setup", QKeySequence(QStringLiteral("F5")),
        "Program Setup");
    row("actRecent1", "File", "Report 1", QKeySequence(), "Report 1");
    row("actRecent2", "File", "Report 2", QKeySequence(), "Reopen quote");
    row("actRecent4", "File", "Report 4", QKeySequence(), "Reopen quote");
    row("actExit", "File", "Exit Program", QKeySequence(QStringLiteral("Alt+X")), "Exit Program");
    row("actLimits", "&Tools", "Limits", QKeySequence(), "IEEE 519 Definition");
    row("actCalculator", "&Tools", "Calculator", QKeySequence(), "Calculator");
    row("actHelpContents", "&Help", "Contents and Index", QKeySequence(QStringLiteral("F1")),
        "Get Help!");
    row("actVisitWeb", "&Help", "Visit us on the web", QKeySequence(), "Visit us on the web");
    row("actAbout", "&Help", "About", QKeySequence(), "About");
}

void TestMainWindow::menuCommands() {
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, hint);

    QAction* action = m_world->action(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(action != nullptr);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(action->toolTip(), hint);
    QCOMPARE(action->statusTip(), hint);

    const QMenu* owner = nullptr;
    for (const QAction* top : m_world->window.menuBar()->actions())
        if (top->menu() != nullptr && top->menu()->actions().contains(action))
            owner = top->menu();
    QVERIFY(owner != nullptr);
    QCOMPARE(owner->title(), menu);
}

void TestMainWindow::menuLayout_data() {
    QTest::addColumn<QString>("layout");
    // Separators collapse in a shown menu, but are all in place: "-".
    QTest::newRow("File") << QStringLiteral(
        "New Project|Active Project|-|Open Project|-|Save Project As...|Save project|-|"
        "Close Project|-|Program Setup|-|Report 1|Report 2|Report 3|Report 4|-|Exit Program");
    QTest::newRow("&Tools") << QStringLiteral("Limits|-|Calculator");
    QTest::newRow("&Help") << QStringLiteral("Contents and Index|Visit us on the web|-|About");
}

void TestMainWindow::menuLayout() {
    QFETCH(QString, layout);
    QStringList titles;
    const QMenu* found = nullptr;
    for (const QAction* top : m_world->window.menuBar()->actions()) {
        titles.append(top->text());
        if (top->text() == QString::fromLatin1(QTest::currentDataTag()))
            found = top->menu();
    }
    QCOMPARE(titles, (QStringList{QStringLiteral("File"), QStringLiteral("&Tools"),
                                  QStringLiteral("&Help")}));
    QVERIFY(found != nullptr);
    QCOMPARE(layoutOf(found), layout);
}

void TestMainWindow::toolBar() {
    const auto* bar = m_world->window.findChild<QToolBar*>(QStringLiteral("tbMain"));
    QVERIFY(bar != nullptr);
    QCOMPARE(bar->windowTitle(), QStringLiteral("Quorvane"));
    QVERIFY(!bar->isMovable());
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    const QList<QAction*> expected{m_world->action(QStringLiteral("actNewProject")),
                                   m_world->action(QStringLiteral("actOpenProject")),
                                   m_world->action(QStringLiteral("actActiveProject"))};
    QCOMPARE(bar->actions(), expected);
}

void TestMainWindow::statusAfterCommands_data() {
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("openFixtures");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<int>("wizardShows");

    const QString noName = QStringLiteral("Project Name: <No Name>");
    const QString multi = QStringLiteral("Project Type: Multi System Project");
    const QString undefined = QStringLiteral("Project Type: <Not Defined>");
    const QString plain = QStringLiteral("Tessaly Quorvane");
    const QString opened = QStringLiteral("Tessaly Quorvane: worked_example.QVRProj");

    QTest::newRow("no project") << QStringList{} << QStringList{} << plain << noName << undefined
                                << QStringLiteral("Not Active") << 0;
    QTest::newRow("new") << QStringList{QStringLiteral("actNewProject")} << QStringList{} << plain
                         << noName << multi << QStringLiteral("Active") << 1;
    QTest::newRow("open") << QStringList{QStringLiteral("actOpenProject")}
                          << QStringList{QStringLiteral("worked_example.QVRProj")} << opened
                          << QStringLiteral("Project Name: Worked example") << multi
                          << QStringLiteral("Active") << 1;
    QTest::newRow("open cancelled")
        << QStringList{QStringLiteral("actOpenProject")} << QStringList{} << plain << noName
        << undefined << QStringLiteral("Not Active") << 0;
    QTest::newRow("open, then close")
        << QStringList{QStringLiteral("actOpenProject"), QStringLiteral("actCloseProject")}
        << QStringList{QStringLiteral("worked_example.QVRProj")} << plain << noName << undefined
        << QStringLiteral("Not Active") << 1;
    QTest::newRow("open, then new")
        << QStringList{QStringLiteral("actOpenProject"), QStringLiteral("actNewProject")}
        << QStringList{QStringLiteral("worked_example.QVRProj")} << plain
        << QStringLiteral("Project Name: Worked example") << multi << QStringLiteral("Active") << 2;
    QTest::newRow("open, then save")
        << QStringList{QStringLiteral("actOpenProject"), QStringLiteral("actSaveProject")}
        << QStringList{QStringLiteral("worked_example.QVRProj")} << opened
        << QStringLiteral("Project Name: Worked example") << multi << QStringLiteral("Active") << 1;
}

void TestMainWindow::statusAfterCommands() {
    QFETCH(QStringList, commands);
    QFETCH(QStringList, openFixtures);
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, activity);
    QFETCH(int, wizardShows);

    World& w = *m_world;
    QVERIFY(w.show());
    for (const QString& fixture : openFixtures)
        w.ui.openPaths.append(w.fixture(fixture));
    for (const QString& command : commands)
        w.trigger(command);

    QCOMPARE(w.window.windowTitle(), caption);
    QCOMPARE(w.panel(QStringLiteral("pnlProjectName")), name);
    QCOMPARE(w.panel(QStringLiteral("pnlProjectType")), type);
    QCOMPARE(w.panel(QStringLiteral("pnlActivity")), activity);
    QCOMPARE(w.activityColour(),
             activity == QLatin1String("Active") ? QColor(Qt::red) : QColor(Qt::black));
    QCOMPARE(w.closer.shows, wizardShows);
    QCOMPARE(w.ui.messageTexts(), QStringList{});
}

void TestMainWindow::projectNameFieldUpdatesStatus() {
    World& w = *m_world;
    QVERIFY(w.show());
    w.trigger(QStringLiteral("actNewProject"));
    w.workspace.form.setText(QStringLiteral("ProjectName"), QStringLiteral("Mill 3 drives"));
    QCOMPARE(w.panel(QStringLiteral("pnlProjectName")),
             QStringLiteral("Project Name: Mill 3 drives"));
    w.workspace.form.setText(QStringLiteral("ProjectName"), QString());
    QCOMPARE(w.panel(QStringLiteral("pnlProjectName")), QStringLiteral("Project Name: <No Name>"));
}

void TestMainWindow::saveAsWritesProjectFile() {
    World& w = *m_world;
    QVERIFY(w.show());
    w.open(w.fixture(QStringLiteral("worked_example.QVRProj")));
    const QString chosen = w.dir.filePath(QStringLiteral("copy.txt"));
    w.ui.savePaths.append(chosen);
    w.trigger(QStringLiteral("actSaveProjectAs"));

    const QString saved = w.dir.filePath(QStringLiteral("copy.QVRProj"));
    QVERIFY(QFileInfo::exists(saved));
    QVERIFY(!QFileInfo::exists(chosen));
    QCOMPARE(w.ui.saveRequests.size(), 1);
    QCOMPARE(w.ui.saveRequests.front().proposedName, QStringLiteral("worked_example"));
    QCOMPARE(w.ui.saveRequests.front().directory, QDir::toNativeSeparators(w.dir.path()));
    QCOMPARE(w.window.windowTitle(), QStringLiteral("Tessaly Quorvane: copy.QVRProj"));
    QCOMPARE(w.visibleRecentEntries().value(0), saved);
    QCOMPARE(w.panel(QStringLiteral("pnlActivity")), QStringLiteral("Active"));
    QVERIFY(!w.workspace.project.ProjectModified());
}

void TestMainWindow::closeQuestion_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QList<MessageAnswer>>("answers");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");

    QTest::newRow("modified, Yes saves and closes")
        << true << QList<MessageAnswer>{MessageAnswer::Yes} << true << true;
    QTest::newRow("modified, No closes without saving")
        << true << QList<MessageAnswer>{MessageAnswer::No} << true << false;
    QTest::newRow("modified, Cancel keeps running")
        << true << QList<MessageAnswer>{MessageAnswer::Cancel} << false << false;
    QTest::newRow("unmodified closes without asking")
        << false << QList<MessageAnswer>{} << true << false;
}

// The wizard's own commands go through the program: its Save saves the open project.
void TestMainWindow::wizardReachesTheProgram() {
    World& w = *m_world;
    QVERIFY(w.show());
    const QString path = w.fixture(QStringLiteral("worked_example.QVRProj"));
    w.closer.whileOpen = [&w] {
        w.workspace.form.setText(QStringLiteral("ContactFor"), QStringLiteral("Ada Lovelace"));
        w.wizard.controller().click(QStringLiteral("btnSave"));
    };
    w.open(path);

    QCOMPARE(w.closer.shows, 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("Ada Lovelace"));
    QVERIFY(!w.workspace.project.ProjectModified());
}

void TestMainWindow::closeQuestion() {
    QFETCH(bool, modified);
    QFETCH(QList<MessageAnswer>, answers);
    QFETCH(bool, closes);
    QFETCH(bool, saved);

    World& w = *m_world;
    QVERIFY(w.show());
    const QString path = w.fixture(QStringLiteral("worked_example.QVRProj"));
    w.open(path);
    QFile(path).resize(0);  // a save writes it again
    if (modified)
        w.workspace.form.setText(QStringLiteral("ContactFor"), QStringLiteral("Ada"));
    w.ui.answers = answers;

    w.trigger(QStringLiteral("actExit"));

    QCOMPARE(!w.window.isVisible(), closes);
    QCOMPARE(w.ui.messageTexts(),
             modified ? QStringList{QStringLiteral("Save active project?")} : QStringList{});
    if (modified) {
        QCOMPARE(w.ui.messages.front().kind, MessageKind::Confirmation);
        QCOMPARE(w.ui.messages.front().buttons, MessageButtons::YesNoCancel);
    }
    QCOMPARE(QFileInfo(path).size() > 0, saved);
    QCOMPARE(w.ui.unanswered, 0);
}

void TestMainWindow::recentFilesAfterOpens() {
    World& w = *m_world;
    QVERIFY(w.show());
    const QString a = w.fixture(QStringLiteral("worked_example.QVRProj"));
    const QString b = w.fixture(QStringLiteral("two_systems_preexisting.QVRProj"));
    QCOMPARE(w.visibleRecentEntries(), QStringList{});

    w.open(a);
    w.open(b);
    w.open(a);
    QCOMPARE(w.visibleRecentEntries(), (QStringList{a, b}));
    QVERIFY(!w.action(QStringLiteral("actRecent3"))->isVisible());
    QCOMPARE(w.settings.ReadString(QStringLiteral("FHIS"), QStringLiteral("H3"), {}), a);

    // The second entry reopens b and shows the wizard.
    const int shows = w.closer.shows;
    w.trigger(QStringLiteral("actRecent2"));
    QCOMPARE(w.window.windowTitle(),
             QStringLiteral("Tessaly Quorvane: two_systems_preexisting.QVRProj"));
    QCOMPARE(w.closer.shows, shows + 1);
    QCOMPARE(w.visibleRecentEntries(), (QStringList{a, b}));
}

void TestMainWindow::activityPanelClick_data() {
    QTest::addColumn<bool>("projectOpen");
    QTest::addColumn<QList<MessageAnswer>>("answers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<int>("wizardShows");
    QTest::addColumn<QString>("activity");

    QTest::newRow("no project, Yes starts one")
        << false << QList<MessageAnswer>{MessageAnswer::Yes} << QStringList{kNoProjectQuestion} << 1
        << QStringLiteral("Active");
    QTest::newRow("no project, Cancel")
        << false << QList<MessageAnswer>{MessageAnswer::Cancel} << QStringList{kNoProjectQuestion}
        << 0 << QStringLiteral("Not Active");
    QTest::newRow("active project reopens the wizard")
        << true << QList<MessageAnswer>{} << QStringList{} << 1 << QStringLiteral("Active");
}

void TestMainWindow::activityPanelClick() {
    QFETCH(bool, projectOpen);
    QFETCH(QList<MessageAnswer>, answers);
    QFETCH(QStringList, questions);
    QFETCH(int, wizardShows);
    QFETCH(QString, activity);

    World& w = *m_world;
    QVERIFY(w.show());
    if (projectOpen)
        w.open(w.fixture(QStringLiteral("worked_example.QVRProj")));
    const int showsBefore = w.closer.shows;
    w.ui.answers = answers;

    auto* panel = w.window.findChild<QLabel*>(QStringLiteral("pnlActivity"));
    QVERIFY(panel != nullptr);
    QCOMPARE(panel->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(panel, Qt::LeftButton);

    QCOMPARE(w.ui.messageTexts(), questions);
    if (!questions.isEmpty())
        QCOMPARE(w.ui.messages.front().kind, MessageKind::Confirmation);
    QCOMPARE(w.closer.shows - showsBefore, wizardShows);
    QCOMPARE(w.panel(QStringLiteral("pnlActivity")), activity);
    QCOMPARE(w.session.ProjectReopened, projectOpen);
}

void TestMainWindow::hooksRunFromMenus_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("Program Setup") << QStringLiteral("actProgramSetup");
    QTest::newRow("Limits") << QStringLiteral("actLimits");
    QTest::newRow("Calculator") << QStringLiteral("actCalculator");
    QTest::newRow("Contents and Index") << QStringLiteral("actHelpContents");
    QTest::newRow("Visit us on the web") << QStringLiteral("actVisitWeb");
    QTest::newRow("About") << QStringLiteral("actAbout");
}

void TestMainWindow::hooksRunFromMenus() {
    QFETCH(QString, action);
    World& w = *m_world;
    QStringList ran;
    auto record = [&ran](const char* what) {
        return [&ran, what] { ran.append(QString::fromLatin1(what)); };
    };
    w.window.onProgramSetup = record("actProgramSetup");
    w.window.onLimits = record("actLimits");
    w.window.onCalculator = record("actCalculator");
    w.window.onHelpContents = record("actHelpContents");
    w.window.onVisitWeb = record("actVisitWeb");
    w.window.onAbout = record("actAbout");

    w.trigger(action);
    QCOMPARE(ran, QStringList{action});
}

void TestMainWindow::firstShow() {
    World& w = *m_world;
    const QString recent = w.fixture(QStringLiteral("worked_example.QVRProj"));
    w.settings.WriteString(QStringLiteral("FHIS"), QStringLiteral("H1"), recent);
    w.settings.WriteString(QStringLiteral("FHIS"), QStringLiteral("H2"),
                           w.dir.filePath(QStringLiteral("gone.QVRProj")));
    int optionLoads = 0;
    w.window.onLoadOptions = [&optionLoads] { ++optionLoads; };

    QVERIFY(w.show());
    QCOMPARE(w.window.windowTitle(), QStringLiteral("Tessaly Quorvane"));
    QCOMPARE(w.settings.ReadString(QStringLiteral("PROGRAM"), QStringLiteral("PROGRAMPATH"), {}),
             QDir::toNativeSeparators(w.dir.path()));
    QCOMPARE(w.session.ProgramDirectory, QDir::toNativeSeparators(w.dir.path()));
    QCOMPARE(optionLoads, 1);
    QCOMPARE(w.visibleRecentEntries(), QStringList{recent});
    QCOMPARE(w.panel(QStringLiteral("pnlActivity")), QStringLiteral("Not Active"));

    // A second show is not a first show.
    w.window.hide();
    QVERIFY(w.show());
    QCOMPARE(optionLoads, 1);
}

void TestMainWindow::startupFileOpensWithoutWizard() {
    World& w = *m_world;
    const QString path = w.fixture(QStringLiteral("worked_example.QVRProj"));
    auto* splash = new shell::SplashScreen({path});
    QPointer<QWidget> guard(splash);
    splash->show();
    w.window.setSplash(splash);
    w.window.setStartupFileName(splash->startupFileName());

    QVERIFY(w.show());
    const QWidget* stillThere = guard.data();
    QVERIFY(stillThere == nullptr || !stillThere->isVisible());  // closed at once
    // Opened as the window shows, not by the hand-off poll.
    QCoreApplication::processEvents();
    QCOMPARE(w.window.windowTitle(), QStringLiteral("Tessaly Quorvane: worked_example.QVRProj"));
    QCOMPARE(w.settings.ReadString(QStringLiteral("OpenFile"), QStringLiteral("Active"), {}),
             QString());
    QCOMPARE(w.panel(QStringLiteral("pnlActivity")), QStringLiteral("Active"));
    QCOMPARE(w.closer.shows, 0);
    QTRY_VERIFY(guard.isNull());

    // Saved without the wizard ever shown, the file keeps its systems.
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY(before.contains("[SYSTEM ITEM START]"));
    QFile(path).resize(0);
    w.trigger(QStringLiteral("actSaveProject"));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().count("[SYSTEM ITEM START]"), before.count("[SYSTEM ITEM START]"));
}

void TestMainWindow::messageBoxes_data() {
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("standard");

    QTest::newRow("information") << MessageKind::Information << MessageButtons::Ok
                                 << QMessageBox::Information
                                 << QMessageBox::StandardButtons(QMessageBox::Ok);
    QTest::newRow("warning") << MessageKind::Warning << MessageButtons::YesNo
                             << QMessageBox::Warning << (QMessageBox::Yes | QMessageBox::No);
    QTest::newRow("error") << MessageKind::Error << MessageButtons::Ok << QMessageBox::Critical
                           << QMessageBox::StandardButtons(QMessageBox::Ok);
    QTest::newRow("confirmation") << MessageKind::Confirmation << MessageButtons::YesNoCancel
                                  << QMessageBox::Question
                                  << (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QTest::newRow("confirmation, Yes only")
        << MessageKind::Confirmation << MessageButtons::Yes << QMessageBox::Question
        << QMessageBox::StandardButtons(QMessageBox::Yes);
}

void TestMainWindow::messageBoxes() {
    QFETCH(MessageKind, kind);
    QFETCH(MessageButtons, buttons);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButtons, standard);

    const auto box = shell::QtUserInterface::buildMessageBox(
        kind, QStringLiteral("Save active project?"), buttons);
    QCOMPARE(box->windowTitle(), QStringLiteral("Tessaly Quorvane"));
    QCOMPARE(box->text(), QStringLiteral("Save active project?"));
    QCOMPARE(box->icon(), icon);
    QCOMPARE(box->standardButtons(), standard);
    QCOMPARE(shell::QtUserInterface::answer(QMessageBox::Yes), MessageAnswer::Yes);
    QCOMPARE(shell::QtUserInterface::answer(QMessageBox::No), MessageAnswer::No);
    QCOMPARE(shell::QtUserInterface::answer(QMessageBox::Ok), MessageAnswer::Ok);
    QCOMPARE(shell::QtUserInterface::answer(QMessageBox::Cancel), MessageAnswer::Cancel);
}

void TestMainWindow::fileFilters_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain label") << QStringLiteral("Quorvane File")
                                 << QStringLiteral("*.QVRProj *.QVR")
                                 << QStringLiteral("Quorvane File (*.QVRProj *.QVR)");
    QTest::newRow("label lists the patterns")
        << QStringLiteral("Tessaly Quorvane Files (*.QVRProj)") << QStringLiteral("*.QVRProj")
        << QStringLiteral("Tessaly Quorvane Files (*.QVRProj)");
    QTest::newRow("label lists them with semicolons")
        << QStringLiteral("Quorvane File (*.QVRProj;*.QVR)") << QStringLiteral("*.QVRProj;*.QVR")
        << QStringLiteral("Quorvane File (*.QVRProj;*.QVR) (*.QVRProj *.QVR)");
    QTest::newRow("no label") << QString() << QStringLiteral("*.QVR") << QStringLiteral("*.QVR");
}

void TestMainWindow::fileFilters() {
    QFETCH(QString, label);
    QFETCH(QString, patterns);
    QFETCH(QString, expected);
    QCOMPARE(shell::QtUserInterface::nameFilter({label, patterns}), expected);
    QCOMPARE(shell::QtUserInterface::nameFilters(
                 {{label, patterns}, {QStringLiteral("All"), QStringLiteral("*")}}),
             expected + QStringLiteral(";;All (*)"));
}

void TestMainWindow::aboutDialog() {
    shell::AboutDialog about;
    QList<QUrl> opened;
    about.openUrl = [&opened](const QUrl& url) { opened.append(url); };
    about.setWindowTitle(QStringLiteral("changed"));
    about.open();
    QVERIFY(QTest::qWaitForWindowExposed(&about));

    QCOMPARE(about.windowTitle(), QStringLiteral("About Tessaly Quorvane"));
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
             QStringLiteral("Version 2.00"));

    auto* link = about.findChild<QLabel*>(QStringLiteral("lblWebLink"));
    QVERIFY(link != nullptr);
    QCOMPARE(link->text(), QStringLiteral("https://www.tessaly.example/quorvane"));
    QCOMPARE(link->toolTip(), QStringLiteral("Click here to visit our website"));
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(link, &enter);
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::red));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(link, &leave);
    QVERIFY(link->palette().color(QPalette::WindowText) != QColor(Qt::red));
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://www.tessaly.example/quorvane"))});

    QTest::keyClick(&about, Qt::Key_Escape);
    QVERIFY(!about.isVisible());
    about.open();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    QVERIFY(!about.isVisible());
}

void TestMainWindow::splashScreen_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("startupFile");
    QTest::addColumn<bool>("exists");

    const QString fixture = QDir(kDataDir).filePath(QStringLiteral("worked_example.QVRProj"));
    QTest::newRow("no arguments") << QStringList{} << QString() << false;
    QTest::newRow("existing file") << QStringList{fixture} << fixture << true;
    QTest::newRow("unquoted blank rejoined")
        << QStringList{QStringLiteral("/tmp/my"), QStringLiteral("projects/a.QVRProj")}
        << QStringLiteral("/tmp/my projects/a.QVRProj") << false;
}

void TestMainWindow::splashScreen() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, startupFile);
    QFETCH(bool, exists);

    shell::SplashScreen splash(arguments);
    QCOMPARE(splash.startupFileName(), startupFile);
    QCOMPARE(splash.startupFileExists(), exists);
    QCOMPARE(splash.size(), QSize(513, 340));
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QTest::mouseClick(&splash, Qt::LeftButton);
    QVERIFY(!splash.isVisible());
}

void TestMainWindow::wizardPlaceholder() {
    World& w = *m_world;
    QCOMPARE(w.wizard.windowTitle(), QStringLiteral("Quorvane"));
    QVERIFY(!w.session.wizardVisible());
    w.wizard.open();
    QVERIFY(w.session.wizardVisible());
    w.session.closeWizard();
    QVERIFY(!w.wizard.isVisible());
}

void TestMainWindow::escapedExceptionEndsProgram() {
    auto* app = qobject_cast<shell::QuorvaneApplication*>(QCoreApplication::instance());
    QVERIFY(app != nullptr);
    QStringList shown;
    QList<int> exits;
    const auto keepError = app->showError;
    const auto keepTerminate = app->terminate;
    app->showError = [&shown](const QString& text) { shown.append(text); };
    app->terminate = [&exits](int code) { exits.append(code); };

    Thrower thrower;
    QEvent event(QEvent::User);
    QCOMPARE(QCoreApplication::sendEvent(&thrower, &event), false);

    app->showError = keepError;
    app->terminate = keepTerminate;
    QCOMPARE(shown,
             QStringList{QStringLiteral("EXCEPTION ERROR : disk on fire Program Aborted !")});
    QCOMPARE(exits, QList<int>{EXIT_FAILURE});
}

// The application object is the program's own, so that its error handler is under test.
int main(int argc, char* argv[]) {
    shell::QuorvaneApplication app(argc, argv);
    TestMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_main_window.moc"
