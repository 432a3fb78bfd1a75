// "Export Spectra (CSV)…" in the wizard: the graph panel's button writes the project's
// table, the "Harmonic Data:" tab's button the rows of the system the tab shows, both
// through the save dialog with its proposed name, the overwrite question and a message
// when the file cannot be written.
#include <QAbstractButton>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "project/ParameterTable.h"
#include "project/Settings.h"
#include "project/Workspace.h"
#include "results/HarmonicsCsv.h"
#include "shell/DesktopProgram.h"
#include "tests/common/DesktopFixture.h"
#include "tests/common/Files.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;

using quorvane::tests::ReadFile;
using quorvane::tests::WriteFile;

namespace {

constexpr int kSystemsStep = 2;
constexpr int kEstimationStep = 3;
const QString kDataDir = QStringLiteral(QUORVANE_TEST_DATA_DIR);

struct World : tests::DesktopFixture {
    shell::WizardDialog& wizard = program.wizard;
    project::Workspace& workspace = program.workspace;
    QTemporaryDir out;

    World() { settings.setPath(QString::fromLatin1(project::kSettingsRoot)); }

    // Two systems, "Pump A" and "Load System: 002".
    bool open() {
        program.session.Openfile(kDataDir + QStringLiteral("/two_systems_preexisting.QVRProj"),
                                 false);
        if (!program.session.ProjectActive())
            return false;
        wizard.show();
        return QTest::qWaitForWindowExposed(&wizard);
    }
    template <typename T = QWidget> T* find(const QString& name) {
        return wizard.findChild<T*>(name);
    }
    void toStep(int step) {
        find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(step);
    }
    void click(const QString& name) {
        auto* button = find<QAbstractButton>(name);
        QVERIFY2(button && button->isVisible() && button->isEnabled(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // Step 3 with system `title` chosen in the tree and its "Harmonic Data:" tab open.
    void showHarmonicData(const QString& title) {
        toStep(kSystemsStep);
        auto* tree = find<QTreeWidget>(QStringLiteral("tvwSystems"));
        const auto found = tree->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY2(!found.isEmpty(), qPrintable(title));
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(found.first()).center());
        auto* tabs = find<QTabWidget>(QStringLiteral("pgcOverview"));
        tabs->setCurrentIndex(tabs->indexOf(find(QStringLiteral("tsHarmonicData"))));
        QVERIFY(find(QStringLiteral("btnExportSystemSpectra"))->isVisible());
    }
    QString outPath(const char* name) { return out.filePath(QString::fromLatin1(name)); }
};

}  // namespace

class SpectraExportTest : public QObject {
    Q_OBJECT

  private slots:
    void graphPanelWritesTheProjectTable();
    void harmonicDataTabWritesTheShownSystem();
    void overwriteQuestion();
    void unwritableFile();
};

void SpectraExportTest::graphPanelWritesTheProjectTable() {
    World w;
    QVERIFY(w.open());
    w.toStep(kEstimationStep);
    w.click(QStringLiteral("btnHarmonicGraphs"));
    QVERIFY(w.find(QStringLiteral("pnlGraphs"))->isVisible());
    auto* button = w.find<QAbstractButton>(QStringLiteral("btnExportSpectra"));
    QCOMPARE(button->text(), QStringLiteral("Export Spectra (CSV)\u2026"));

    w.ui.savePaths << w.outPath("plant");  // no suffix: ".csv" is added
    w.click(QStringLiteral("btnExportSpectra"));

    QCOMPARE(w.ui.saveRequests.size(), 1);
    const auto& request = w.ui.saveRequests.first();
    QCOMPARE(request.title, QStringLiteral("Export Spectra (CSV)"));
    QCOMPARE(request.proposedName, QStringLiteral("two_systems_preexisting Spectra"));
    QCOMPARE(request.directory, kDataDir);
    QCOMPARE(request.filters.size(), 1);
    QCOMPARE(request.filters.first().patterns, QStringLiteral("*.csv"));
    const QByteArray written = ReadFile(w.outPath("plant.csv"));
    QCOMPARE(written, results::SpectraCsv(w.workspace));
    QCOMPARE(written.count("\r\n"), 1 + 100 * 3);  // the project and its two systems
    QVERIFY(written.contains("\r\nproject,,"));
    QCOMPARE(w.ui.messageTexts(), QStringList{});
}

// The tab shows the charts of the system chosen in the tree: its rows are written, and
// after another choice the other system's.
void SpectraExportTest::harmonicDataTabWritesTheShownSystem() {
    World w;
    QVERIFY(w.open());
    const struct {
        int number;
        QString title;
        const char* file;
    } systems[] = {{2, QStringLiteral("Load System: 002"), "second.csv"},
                   {1, QStringLiteral("Pump A"), "first.csv"}};
    for (const auto& system : systems) {
        w.showHarmonicData(system.title);
        QCOMPARE(w.workspace.project.CurrentSystemIndex, system.number);
        w.ui.savePaths << w.outPath(system.file);
        w.click(QStringLiteral("btnExportSystemSpectra"));

        QCOMPARE(w.ui.saveRequests.last().proposedName,
                 QStringLiteral("two_systems_preexisting System %1 Spectra").arg(system.number));
        const QByteArray written = ReadFile(w.outPath(system.file));
        QCOMPARE(written, results::SystemSpectraCsv(w.workspace, system.number));
        QCOMPARE(written.count("\r\n"), 1 + 100);
        QCOMPARE(written.count(
                     ("\r\nsystem," + QString::number(system.number) + u',' + system.title + u',')
                         .toUtf8()),
                 100);
    }
    QCOMPARE(w.ui.messageTexts(), QStringList{});
}

// No keeps the file there as it was; Yes replaces it.
void SpectraExportTest::overwriteQuestion() {
    World w;
    QVERIFY(w.open());
    w.toStep(kEstimationStep);
    w.click(QStringLiteral("btnHarmonicGraphs"));
    const QString path = w.outPath("old.csv");
    QVERIFY(WriteFile(path, "old contents"));

    w.ui.savePaths << path;
    w.ui.answers << project::MessageAnswer::No;
    w.click(QStringLiteral("btnExportSpectra"));
    QCOMPARE(w.ui.messageTexts(),
             QStringList{path + QStringLiteral(" already exists!\nOverwrite file?")});
    QCOMPARE(ReadFile(path), QByteArray("old contents"));

    w.ui.savePaths << path;
    w.ui.answers << project::MessageAnswer::Yes;
    w.click(QStringLiteral("btnExportSpectra"));
    QCOMPARE(ReadFile(path), results::SpectraCsv(w.workspace));
}

// A folder that is not there: a message names the file, and nothing is written.
void SpectraExportTest::unwritableFile() {
    World w;
    QVERIFY(w.open());
    w.showHarmonicData(QStringLiteral("Pump A"));
    const QString path = w.outPath("missing/pump.csv");
    w.ui.savePaths << path;
    w.click(QStringLiteral("btnExportSystemSpectra"));
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages.first().kind, project::MessageKind::Error);
    QVERIFY2(w.ui.messages.first().text.startsWith(
                 QStringLiteral("The spectra could not be written to %1: ").arg(path)),
             qPrintable(w.ui.messages.first().text));
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(SpectraExportTest)
#include "test_harmonics_export.moc"
