// The report's ways out without a window: the common checks of every path, the wait
// label, the file name the export proposes, its one overwrite question, its two error
// messages, and that a cancel leaves no file and no message.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "project/FormModel.h"
#include "project/OverloadBlinker.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "project/Workspace.h"
#include "report/ReportCommands.h"
#include "results/ChartData.h"
#include "results/ResultsDisplay.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;
using project::MessageAnswer;
using project::MessageKind;
using report::ExportResult;
using report::ReportPath;
using report::ReportProgress;

Q_DECLARE_METATYPE(report::ReportPath)
Q_DECLARE_METATYPE(report::ReportProgress::Stage)
Q_DECLARE_METATYPE(report::ExportResult)
Q_DECLARE_METATYPE(project::MessageAnswer)

namespace {

const QString kNoProjectDot = QStringLiteral(
    "There is currently no active project, click on New under the File menu to start a "
    "project.!");
const QString kNoProject = QStringLiteral(
    "There is currently no active project, click on New under the File menu to start a "
    "project!");
const QString kNoSystems = QStringLiteral("Project does not contain any systems!");
const QString kUserOverload =
    QStringLiteral("User transformer is overloaded to support defined systems.");
const QString kExportFailed = QStringLiteral("An error occurred during export of the report !");
const QString kExportError = QStringLiteral("An error occurred exporting the active report!");

QString caseFile(const char* name) {
    return QStringLiteral(QUORVANE_TEST_DATA_DIR "/cases/") + QString::fromLatin1(name) +
           QStringLiteral("/project.QVRProj");
}

// Counts the progress it is shown and cancels at the first step of `cancelAt`.
class FakeProgress : public ReportProgress {
  public:
    std::optional<Stage> cancelAt;
    QList<Stage> stages;
    // The messages shown when the run said it was over; -1 before.
    const tests::ScriptedUserInterface* ui = nullptr;
    qsizetype messagesAtFinish = -1;

    bool progress(Stage stage, int, int) override {
        stages.append(stage);
        return stage != cancelAt;
    }
    void finish() override { messagesAtFinish = ui ? ui->messages.size() : 0; }
};

// The world of one report run: a workspace with a project opened as the Open command
// does and refreshed as the wizard shows it, its display, scripted answers and a folder
// for the files.
struct World {
    World() : blinker(w.form), display(w, blinker, ui, charts, QLocale::c()) {}

    project::Workspace w;
    project::OverloadBlinker blinker;
    tests::ScriptedUserInterface ui;
    results::ChartSet charts;
    results::ResultsDisplay display;
    QTemporaryDir dir;
    bool projectActive = true;
    QString projectFileName;

    // `edit` replaces every occurrence of its first text in the file by its second.
    bool open(const QString& path, const QPair<QString, QString>& edit = {}) {
        QString file = path;
        if (!edit.first.isEmpty()) {
            QFile source(path);
            if (!source.open(QIODevice::ReadOnly))
                return false;
            QByteArray bytes = source.readAll();
            bytes.replace(edit.first.toLatin1(), edit.second.toLatin1());
            file = dir.filePath(QStringLiteral("edited.QVRProj"));
            QFile copy(file);
            if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size())
                return false;
        }
        if (!project::ReadProjectFile(file, project::ReadMode::Load, w.project, ui).ok)
            return false;
        project::AdoptLoadedProject(w, nullptr, project::OpenedSystemPage::FirstSystem);
        display.RefreshResults();
        return true;
    }
    bool openWorkedExample() { return open(caseFile("worked_example")); }

    report::ReportSource source() {
        return {w, display, projectActive, projectFileName, dir.path(), QDate(2026, 3, 14)};
    }
    ExportResult exportReport(ReportProgress* progress = nullptr, int format = 0) {
        return report::ExportReport(source(), format, report::DefaultReportPageLayout(QLocale::c()),
                                    ui, progress);
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Every file in the folder but the edited project.
    QStringList files() const {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("edited.QVRProj"));
        return names;
    }
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class ReportCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void commonChecks_data();
    void commonChecks();
    void waitLabelAroundPreparation_data();
    void waitLabelAroundPreparation();
    void baseName_data();
    void baseName();
    void exportWritesPdf();
    void saveDialogCancelledWritesNothing();
    void overwriteAskedOnce_data();
    void overwriteAskedOnce();
    void exportErrors_data();
    void exportErrors();
    void progressCancelLeavesNoFile_data();
    void progressCancelLeavesNoFile();
};

// The checks in their order, with each path's texts: the first that fails shows its
// message, and nothing is prepared, asked or written.
void ReportCommandsTest::commonChecks_data() {
    QTest::addColumn<ReportPath>("path");
    QTest::addColumn<QString>("project");  // a case folder; "-" for the worked example
                                           // with an overloaded user transformer
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("errorBox");

    const std::pair<const char*, ReportPath> paths[] = {{"preview", ReportPath::Preview},
                                                        {"print", ReportPath::Print},
                                                        {"export", ReportPath::Export},
                                                        {"e-mail", ReportPath::Email}};
    for (const auto& [name, path] : paths) {
        const bool dotted = path == ReportPath::Preview || path == ReportPath::Export;
        const QString noProject = dotted ? kNoProjectDot : kNoProject;
        QTest::addRow("%s: no active project", name)
            << path << "worked_example" << false << noProject << false;
        QTest::addRow("%s: no active project comes before no systems", name)
            << path << "no_systems" << false << noProject << false;
        QTest::addRow("%s: no systems", name)
            << path << "no_systems" << true << kNoSystems << false;
        QTest::addRow("%s: problem line", name) << path << "-" << true << kUserOverload << true;
    }
}

void ReportCommandsTest::commonChecks() {
    QFETCH(ReportPath, path);
    QFETCH(QString, project);
    QFETCH(bool, active);
    QFETCH(QString, message);
    QFETCH(bool, errorBox);

    World world;
    if (project == u"-") {
        // A 50 kVA user transformer cannot carry the 100 kW drive.
        QVERIFY(world.open(caseFile("worked_example"),
                           {QStringLiteral("[XK2]\r\n1500"), QStringLiteral("[XK2]\r\n50")}));
        QCOMPARE(world.w.form.text(QStringLiteral("ErrorMessage")), kUserOverload);
    } else {
        QVERIFY(world.open(caseFile(project.toLatin1().constData())));
    }
    world.projectActive = active;
    world.ui.savePaths = {world.path("report.pdf")};
    FakeProgress progress;

    if (path == ReportPath::Export) {
        QCOMPARE(world.exportReport(&progress), ExportResult::Cancelled);
        QVERIFY(world.ui.saveRequests.isEmpty());
    } else {
        QSignalSpy changes(&world.w.form, &project::FormModel::changed);
        QVERIFY(!report::PrepareCheckedReport(path, world.source(), world.ui, &progress));
        QVERIFY(!changes.contains(QVariantList{report::ReportWaitLabel(path)}));
    }
    QCOMPARE(world.ui.messageTexts(), QStringList{message});
    if (errorBox) {
        QCOMPARE(world.ui.messages.first().kind, MessageKind::Error);
        QCOMPARE(world.ui.messages.first().buttons, project::MessageButtons::Ok);
    }
    QVERIFY(progress.stages.isEmpty());
    QCOMPARE(world.files(), QStringList{});
}

// Preview, print and e-mail show their own wait label while the report is prepared and
// hide it afterwards; the report carries the date it was given.
void ReportCommandsTest::waitLabelAroundPreparation_data() {
    QTest::addColumn<ReportPath>("path");
    QTest::addColumn<QString>("label");
    QTest::newRow("preview") << ReportPath::Preview << "lblPreviewWait";
    QTest::newRow("print") << ReportPath::Print << "lblPrintWait";
    QTest::newRow("e-mail") << ReportPath::Email << "lblEmailWait";
}

void ReportCommandsTest::waitLabelAroundPreparation() {
    QFETCH(ReportPath, path);
    QFETCH(QString, label);
    World world;
    QVERIFY(world.openWorkedExample());
    QList<bool> shown;
    connect(&world.w.form, &project::FormModel::changed, this, [&](const QString& name) {
        if (name == label)
            shown << world.w.form.isVisible(label);
    });

    const auto document = report::PrepareCheckedReport(path, world.source(), world.ui);

    QVERIFY(document);
    QCOMPARE(document->date, QDate(2026, 3, 14));
    QCOMPARE(shown, (QList<bool>{true, false}));
    QCOMPARE(world.ui.messageTexts(), QStringList{});
}

// The export proposes the project file's name without folder and extension, in the
// project's folder, with the PDF filter.
void ReportCommandsTest::baseName_data() {
    QTest::addColumn<QString>("projectFile");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("saved") << "sub/plant.QVRProj"
                           << "plant";
    QTest::newRow("dots in the name") << "sub/plant.v2.QVRProj"
                                      << "plant.v2";
    QTest::newRow("no extension") << "sub/plant"
                                  << "plant";
    QTest::newRow("never saved") << ""
                                 << "Quorvane Project";
}

void ReportCommandsTest::baseName() {
    QFETCH(QString, projectFile);
    QFETCH(QString, proposed);
    World world;
    QVERIFY(world.openWorkedExample());
    if (!projectFile.isEmpty())
        world.projectFileName = world.dir.filePath(projectFile);

    QCOMPARE(report::ReportBaseName(world.projectFileName), proposed);
    QCOMPARE(world.exportReport(), ExportResult::Cancelled);  // no path scripted

    QCOMPARE(world.ui.saveRequests.size(), 1);
    const auto& request = world.ui.saveRequests.first();
    QCOMPARE(request.proposedName, proposed);
    QCOMPARE(request.directory,
             projectFile.isEmpty() ? world.dir.path() : world.dir.filePath(QStringLiteral("sub")));
    QCOMPARE(request.filters.size(), 1);
    QCOMPARE(request.filters.first().patterns, QStringLiteral("*.pdf"));
}

// The main path: a name without an extension gets ".pdf", and the file is a PDF.
void ReportCommandsTest::exportWritesPdf() {
    World world;
    QVERIFY(world.openWorkedExample());
    world.ui.savePaths = {world.path("plant")};
    FakeProgress progress;

    QCOMPARE(world.exportReport(&progress), ExportResult::Written);

    QCOMPARE(world.files(), QStringList{QStringLiteral("plant.pdf")});
    QVERIFY(readAll(world.path("plant.pdf")).startsWith("%PDF"));
    QCOMPARE(world.ui.messageTexts(), QStringList{});
    QVERIFY(progress.stages.contains(ReportProgress::Stage::Writing));
}

// Cancel in the save dialog: no question, no message, nothing prepared or written.
void ReportCommandsTest::saveDialogCancelledWritesNothing() {
    World world;
    QVERIFY(world.openWorkedExample());
    QVERIFY(writeFile(world.path("plant.pdf"), "old"));
    world.ui.savePaths = {QString()};
    FakeProgress progress;

    QCOMPARE(world.exportReport(&progress), ExportResult::Cancelled);

    QCOMPARE(world.ui.saveRequests.size(), 1);
    QCOMPARE(world.ui.messageTexts(), QStringList{});
    QVERIFY(progress.stages.isEmpty());
    QCOMPARE(world.files(), QStringList{QStringLiteral("plant.pdf")});
    QCOMPARE(readAll(world.path("plant.pdf")), QByteArray("old"));
}

// A file that exists is asked about once, under the name that is written (the ".pdf"
// added); "No" keeps it as it was, "Yes" replaces it. A new file is not asked about.
void ReportCommandsTest::overwriteAskedOnce_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<ExportResult>("result");
    QTest::newRow("exists, no") << true << MessageAnswer::No << ExportResult::Cancelled;
    QTest::newRow("exists, yes") << true << MessageAnswer::Yes << ExportResult::Written;
    QTest::newRow("new file") << false << MessageAnswer::Yes << ExportResult::Written;
}

void ReportCommandsTest::overwriteAskedOnce() {
    QFETCH(bool, exists);
    QFETCH(MessageAnswer, answer);
    QFETCH(ExportResult, result);
    World world;
    QVERIFY(world.openWorkedExample());
    const QString target = world.path("plant.pdf");
    if (exists)
        QVERIFY(writeFile(target, "old"));
    world.ui.savePaths = {world.path("plant")};
    world.ui.answers = {answer};

    QCOMPARE(world.exportReport(), result);

    const QString question = target + QStringLiteral(" already exists!\nOverwrite file?");
    QCOMPARE(world.ui.messageTexts(), exists ? QStringList{question} : QStringList{});
    if (exists) {
        QCOMPARE(world.ui.messages.first().kind, MessageKind::Warning);
        QCOMPARE(world.ui.messages.first().buttons, project::MessageButtons::YesNo);
    }
    const QByteArray bytes = readAll(target);
    QVERIFY(result == ExportResult::Written ? bytes.startsWith("%PDF") : bytes == "old");
}

// A file that cannot be written fails inside the export; a format that cannot be
// written fails outside it, before any dialog.
void ReportCommandsTest::exportErrors_data() {
    QTest::addColumn<QString>("target");  // relative to the folder
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("saveDialogs");
    QTest::newRow("folder missing") << "missing/plant.pdf" << 0 << kExportFailed << 1;
    QTest::newRow("RTF not available") << "plant.rtf" << 1 << kExportError << 0;
    QTest::newRow("TIF not available") << "plant.tif" << 6 << kExportError << 0;
}

void ReportCommandsTest::exportErrors() {
    QFETCH(QString, target);
    QFETCH(int, format);
    QFETCH(QString, message);
    QFETCH(int, saveDialogs);
    World world;
    QVERIFY(world.openWorkedExample());
    world.ui.savePaths = {world.dir.filePath(target)};
    FakeProgress progress;
    progress.ui = &world.ui;

    QCOMPARE(world.exportReport(&progress, format), ExportResult::Failed);

    QCOMPARE(world.ui.saveRequests.size(), saveDialogs);
    QCOMPARE(world.ui.messageTexts(), QStringList{message});
    QCOMPARE(world.ui.messages.first().kind, MessageKind::Error);
    QCOMPARE(world.files(), QStringList{});
    // The progress is gone before the box shows.
    if (saveDialogs > 0)
        QCOMPARE(progress.messagesAtFinish, 0);
}

// Cancelled from the progress, while preparing or while writing: no new file, the old
// one as it was, no message.
void ReportCommandsTest::progressCancelLeavesNoFile_data() {
    QTest::addColumn<ReportProgress::Stage>("stage");
    QTest::addColumn<bool>("exists");
    QTest::newRow("preparing") << ReportProgress::Stage::Preparing << false;
    QTest::newRow("writing") << ReportProgress::Stage::Writing << false;
    QTest::newRow("writing over a file") << ReportProgress::Stage::Writing << true;
}

void ReportCommandsTest::progressCancelLeavesNoFile() {
    QFETCH(ReportProgress::Stage, stage);
    QFETCH(bool, exists);
    World world;
    QVERIFY(world.openWorkedExample());
    const QString target = world.path("plant.pdf");
    if (exists)
        QVERIFY(writeFile(target, "old"));
    world.ui.savePaths = {target};
    world.ui.answers = {MessageAnswer::Yes};
    FakeProgress progress;
    progress.cancelAt = stage;

    QCOMPARE(world.exportReport(&progress), ExportResult::Cancelled);

    QVERIFY(progress.stages.contains(stage));
    QCOMPARE(world.ui.messages.size(), exists ? 1 : 0);  // only the overwrite question
    QCOMPARE(world.files(), exists ? QStringList{QStringLiteral("plant.pdf")} : QStringList{});
    if (exists)
        QCOMPARE(readAll(target), QByteArray("old"));
}

QTEST_MAIN(ReportCommandsTest)
#include "test_report_commands.moc"
