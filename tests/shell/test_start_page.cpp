// The main window's start page and project summary, driven through the real window on the
// offscreen platform: its buttons run the menus' commands, the recent projects open their
// files (missing ones greyed), and the summary follows the project and the form.
#include <QAction>
#include <QCommandLinkButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "project/ProjectSession.h"
#include "project/Settings.h"
#include "project/Workspace.h"
#include "shell/DesktopProgram.h"
#include "shell/StartPage.h"
#include "tests/common/DesktopFixture.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;
using tests::ScriptedUserInterface;

namespace {

// Folder holding the fixture project files; fixture() copies from here into the fixture's dir, so
// tests never change the originals.
const QString kDataDir = QStringLiteral(QUORVANE_TEST_DATA_DIR);

// Counts the wizard's shows and closes it at once (it is modal).
class WizardCloser : public QObject {
  public:
    // The filter goes on the wizard itself, so each show is counted however the window opens it;
    // closer is a member of World and the program that owns the wizard is its base, so the wizard
    // outlives the filter.
    explicit WizardCloser(QDialog& wizard) : m_wizard(wizard) { wizard.installEventFilter(this); }
    int shows = 0;

  protected:
    // The reject is queued rather than called inside the Show event, so it runs once control is
    // back in an event loop, which for a modal dialog is the dialog's own loop, and that ends its
    // exec.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_wizard && event->type() == QEvent::Show) {
            ++shows;
            QMetaObject::invokeMethod(&m_wizard, &QDialog::reject, Qt::QueuedConnection);
        }
        // Returning false lets the wizard handle the Show event as usual.
        return false;
    }

  private:
    QDialog& m_wizard;
};

// One World per test function, built by init and destroyed by cleanup, so each test starts with
// fresh settings and a fresh program.
struct World : tests::DesktopFixture {
    shell::MainWindow& window = program.window;
    WizardCloser closer{program.wizard};

    World() { window.setProgramDirectory(dir.path()); }

    // Returns whether the window was exposed, so the tests wrap it in QVERIFY.
    bool show() {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first; a
    // failed copy returns an empty path, which then fails the later open or comparison.
    QString fixture(const QString& name) {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        return QFile::copy(QDir(kDataDir).filePath(name), path) ? path : QString();
    }
    template <typename T> T* child(const QString& name) { return window.findChild<T*>(name); }
    // A missing label yields a readable "<missing name>" text, so the comparison fails with that
    // text instead of crashing on a null pointer.
    QString text(const QString& label) {
        const auto* l = child<QLabel>(label);
        return l ? l->text() : QStringLiteral("<missing %1>").arg(label);
    }
    // The page the window's area shows now.
    QString page() {
        // Takes the first QStackedWidget under the central widget; with no stack or no current
        // page the result is an empty string.
        const auto* stack = window.centralWidget()->findChild<QStackedWidget*>();
        return stack && stack->currentWidget() ? stack->currentWidget()->objectName() : QString();
    }
    // A failed QVERIFY2 returns only from click; the calling test is already marked failed, and
    // the button name is the failure message.
    void click(const QString& button) {
        auto* b = child<QAbstractButton>(button);
        QVERIFY2(b != nullptr && b->isVisible(), qPrintable(button));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QString form(const char* field) {
        return program.workspace.form.text(QString::fromLatin1(field));
    }
};

}  // namespace

class TestStartPage : public QObject {
    Q_OBJECT

  private:
    // Recreated for each test function by init and released by cleanup.
    std::unique_ptr<World> m_world;

  private slots:
    void init() { m_world = std::make_unique<World>(); }
    void cleanup() { m_world.reset(); }

    void startPageWithoutProject();
    void buttonsRunTheMenuCommands();
    void recentProjects();
    void summaryFollowsTheProject();
    void helpLineRunsHelp();
    void fitsSmallScreen();
};

void TestStartPage::startPageWithoutProject() {
    World& w = *m_world;
    QVERIFY(w.show());
    // With no project and no recent entries written to the settings, the start page is the current
    // page.
    QCOMPARE(w.page(), QStringLiteral("pgStart"));
    QVERIFY(w.child<QWidget>(QStringLiteral("pgStart"))->isVisible());
    QCOMPARE(w.text(QStringLiteral("lblStartTitle")), QStringLiteral("Tessaly Quorvane"));
    // The buttons carry the menu's own actions, and so their captions.
    auto* newButton = w.child<QToolButton>(QStringLiteral("btnStartNewProject"));
    auto* openButton = w.child<QToolButton>(QStringLiteral("btnStartOpenProject"));
    QCOMPARE(newButton->defaultAction(), w.child<QAction>(QStringLiteral("actNewProject")));
    QCOMPARE(openButton->defaultAction(), w.child<QAction>(QStringLiteral("actOpenProject")));
    QCOMPARE(newButton->text(), QStringLiteral("New Project"));
    QCOMPARE(openButton->text(), QStringLiteral("Open Project"));
    QVERIFY(w.child<QLabel>(QStringLiteral("lblStartNoRecent"))->isVisible());
    // All four recent slots exist as widgets but stay hidden while the list is empty.
    for (int slot = 1; slot <= 4; ++slot)
        QVERIFY(!w.child<QWidget>(QStringLiteral("btnStartRecent%1").arg(slot))->isVisible());
}

void TestStartPage::buttonsRunTheMenuCommands() {
    World& w = *m_world;
    QVERIFY(w.show());
    // New Project creates a project and shows the wizard once, which the closer rejects; the area
    // then switches to the summary.
    w.click(QStringLiteral("btnStartNewProject"));
    QVERIFY(w.program.session.ProjectActive());
    QCOMPARE(w.closer.shows, 1);
    QCOMPARE(w.page(), QStringLiteral("pgSummary"));

    // Closing the project through the session alone, with no click, brings back the start page.
    w.program.session.CloseProject();
    QCOMPARE(w.page(), QStringLiteral("pgStart"));

    const QString path = w.fixture(QStringLiteral("worked_example.QVRProj"));
    // The path queued here is the scripted answer to the open dialog; isEmpty below proves the
    // command took it.
    w.ui.openPaths.append(path);
    w.click(QStringLiteral("btnStartOpenProject"));
    QVERIFY(w.ui.openPaths.isEmpty());
    QCOMPARE(w.program.session.ProjectFileName, path);
    QCOMPARE(w.closer.shows, 2);
    QCOMPARE(w.page(), QStringLiteral("pgSummary"));
    // No question reached the scripted interface without a queued answer.
    QCOMPARE(w.ui.unanswered, 0);
}

void TestStartPage::recentProjects() {
    World& w = *m_world;
    const QString present = w.fixture(QStringLiteral("two_systems_preexisting.QVRProj"));
    const QString missing = w.dir.filePath(QStringLiteral("gone/lost project.QVRProj"));
    // The history is written before show, so the page builds its list from these entries: H1 lands
    // in slot 1 and H2 in slot 2.
    w.settings.WriteString(QStringLiteral("FHIS"), QStringLiteral("H1"), missing);
    w.settings.WriteString(QStringLiteral("FHIS"), QStringLiteral("H2"), present);
    QVERIFY(w.show());

    auto* first = w.child<QCommandLinkButton>(QStringLiteral("btnStartRecent1"));
    auto* second = w.child<QCommandLinkButton>(QStringLiteral("btnStartRecent2"));
    QVERIFY(!w.child<QLabel>(QStringLiteral("lblStartNoRecent"))->isVisible());
    QVERIFY(first->isVisible() && second->isVisible());
    QVERIFY(!w.child<QWidget>(QStringLiteral("btnStartRecent3"))->isVisible());
    // Name and folder of each.
    QCOMPARE(first->text(), QStringLiteral("lost project"));
    // Caption is the base name without extension, description the folder in native separators; for
    // "gone/lost project.QVRProj" that is "lost project" and the path ending in "gone".
    QCOMPARE(first->description(), QDir::toNativeSeparators(QFileInfo(missing).absolutePath()));
    QCOMPARE(second->text(), QStringLiteral("two_systems_preexisting"));
    QCOMPARE(second->description(), QDir::toNativeSeparators(w.dir.path()));

    // The missing one is greyed: a click does nothing.
    QVERIFY(!first->isEnabled());
    QVERIFY(second->isEnabled());
    // A disabled button gets no click, so no project opens, no wizard shows and no message
    // appears.
    QTest::mouseClick(first, Qt::LeftButton);
    QVERIFY(!w.program.session.ProjectActive());
    QCOMPARE(w.closer.shows, 0);
    QVERIFY(w.ui.messages.isEmpty());

    // The present one opens its file, as the menu's entry does.
    w.click(QStringLiteral("btnStartRecent2"));
    QVERIFY(w.program.session.ProjectActive());
    QCOMPARE(w.program.session.ProjectFileName, present);
    QCOMPARE(w.closer.shows, 1);
    QCOMPARE(w.page(), QStringLiteral("pgSummary"));
    QCOMPARE(w.ui.unanswered, 0);

    // Back on the start page the list is the session's, still with the missing entry greyed.
    w.program.session.CloseProject();
    QCOMPARE(w.page(), QStringLiteral("pgStart"));
    // The same button object is still greyed after closing, so the page reuses its buttons and
    // refreshes them from the session's list.
    QVERIFY(!first->isEnabled());
}

void TestStartPage::summaryFollowsTheProject() {
    World& w = *m_world;
    QVERIFY(w.show());
    w.ui.openPaths.append(w.fixture(QStringLiteral("two_systems_preexisting.QVRProj")));
    w.click(QStringLiteral("btnStartOpenProject"));
    QVERIFY(w.program.session.ProjectActive());
    // QTRY_COMPARE polls until the summary has caught up with the opened project.
    QTRY_COMPARE(w.text(QStringLiteral("lblSummaryName")),
                 w.program.session.statusTexts().projectName);
    QCOMPARE(w.text(QStringLiteral("lblSummarySystems")),
             QStringLiteral("Systems: %1").arg(w.program.workspace.systems.count()));
    QVERIFY(w.program.workspace.systems.count() > 0);
    // The verdicts are the wizard's own texts, not computed again.
    QVERIFY(!w.form("lblStep5SpecialPcc2Value").isEmpty());
    QCOMPARE(w.text(QStringLiteral("lblSummarySpecialPcc2")), w.form("lblStep5SpecialPcc2Value"));
    QCOMPARE(w.text(QStringLiteral("lblSummaryGeneralPcc2")), w.form("lblStep5GeneralPcc2Value"));
    QCOMPARE(w.text(QStringLiteral("lblSummaryDedicatedPcc2")),
             w.form("lblStep5DedicatedPcc2Value"));
    QCOMPARE(w.text(QStringLiteral("lblSummaryIECPcc2")), w.form("lblStep5IecPcc2Value"));

    // Changes of the form reach the summary: the name and the problem line.
    auto* problem = w.child<QLabel>(QStringLiteral("lblSummaryProblem"));
    w.program.workspace.form.setText(QStringLiteral("ProjectName"), QStringLiteral("Mill 7"));
    w.program.workspace.form.setText(QStringLiteral("ErrorMessage"), QStringLiteral("Too hot"));
    // The name label adds the "Project Name: " prefix to the form's value, for example "Mill 7"
    // becomes "Project Name: Mill 7".
    QTRY_COMPARE(w.text(QStringLiteral("lblSummaryName")), QStringLiteral("Project Name: Mill 7"));
    QCOMPARE(problem->text(), QStringLiteral("Too hot"));
    QVERIFY(problem->isVisible());
    w.program.workspace.form.setText(QStringLiteral("ErrorMessage"), QString());
    // Clearing the error text hides the problem line rather than showing an empty one.
    QTRY_VERIFY(!problem->isVisible());

    // The button is the Active Project command: it opens the wizard.
    auto* wizardButton = w.child<QToolButton>(QStringLiteral("btnSummaryWizard"));
    QCOMPARE(wizardButton->defaultAction(), w.child<QAction>(QStringLiteral("actActiveProject")));
    // The count is taken first because opening the project already showed the wizard once.
    const int shows = w.closer.shows;
    w.click(QStringLiteral("btnSummaryWizard"));
    QCOMPARE(w.closer.shows, shows + 1);

    // The No is queued only in case closing asks about saving.
    w.ui.answers.append(project::MessageAnswer::No);  // the save question, if asked
    w.child<QAction>(QStringLiteral("actCloseProject"))->trigger();
    QVERIFY(!w.program.session.ProjectActive());
    QCOMPARE(w.page(), QStringLiteral("pgStart"));
    QVERIFY(w.child<QWidget>(QStringLiteral("pgStart"))->isVisible());
}

void TestStartPage::helpLineRunsHelp() {
    World& w = *m_world;
    int helps = 0;
    // The help handler is replaced by a counter, so no help viewer opens.
    w.window.onHelpContents = [&helps] { ++helps; };
    QVERIFY(w.show());
    auto* help = w.child<QLabel>(QStringLiteral("lblStartHelp"));
    QVERIFY(help->text().contains(QStringLiteral("Contents and Index")));
    QVERIFY(help->text().contains(QStringLiteral("F1")));
    // The signal is emitted directly, as a click on the link would emit it.
    emit help->linkActivated(QStringLiteral("help"));
    QCOMPARE(helps, 1);
}

// Four recent projects on a 1024 × 600 screen: the window keeps that size and the whole
// start page shows without scrolling.
void TestStartPage::fitsSmallScreen() {
    World& w = *m_world;
    // The four files are never created, so all four entries are missing ones; only the page's
    // layout matters here.
    for (int slot = 1; slot <= 4; ++slot)
        w.settings.WriteString(QStringLiteral("FHIS"), QStringLiteral("H%1").arg(slot),
                               w.dir.filePath(QStringLiteral("project %1.QVRProj").arg(slot)));
    QVERIFY(w.show());
    w.window.resize(1024, 600);
    // The window accepts 1024 × 600, so its minimum size is no larger than that.
    QCOMPARE(w.window.size(), QSize(1024, 600));
    auto* scroll = w.window.centralWidget()->findChild<QScrollArea*>();
    QVERIFY(scroll != nullptr);
    // Polled because the layout settles only after the resize events are processed.
    QTRY_VERIFY(!scroll->verticalScrollBar()->isVisible());
    QVERIFY(w.child<QWidget>(QStringLiteral("btnStartRecent4"))->isVisible());
    QVERIFY(w.child<QLabel>(QStringLiteral("lblStartHelp"))->isVisible());
}

QTEST_MAIN(TestStartPage)
#include "test_start_page.moc"
