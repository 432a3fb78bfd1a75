// The report's ways out without a window: the common checks of every path, the wait
// label, the file name the export proposes in each format, its one overwrite question, its
// two error messages, the RTF opened after export, and that a cancel leaves no file and no
// message.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "project/FormModel.h"
#include "project/OverloadBlinker.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "project/Workspace.h"
#include "report/ReportCommands.h"
#include "report/ReportLayout.h"
#include "results/ChartData.h"
#include "results/ResultsDisplay.h"
#include "tests/common/Files.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;
using project::MessageAnswer;
using project::MessageKind;
using report::ExportFormat;
using report::ExportResult;
using report::ReportPath;
using report::ReportProgress;

Q_DECLARE_METATYPE(report::ReportPath)
Q_DECLARE_METATYPE(report::ReportProgress::Stage)
Q_DECLARE_METATYPE(report::ExportResult)
Q_DECLARE_METATYPE(report::ExportFormat)
Q_DECLARE_METATYPE(project::MessageAnswer)

using quorvane::tests::ReadFile;
using quorvane::tests::WriteFile;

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
    void eachFormatsDialogAndQuestion_data();
    void eachFormatsDialogAndQuestion();
    void exportFilePath_data();
    void exportFilePath();
    void pictureSeriesAskedAbout_data();
    void pictureSeriesAskedAbout();
    void exportWritesEveryFormat_data();
    void exportWritesEveryFormat();
    void failedRtfKeepsTheFrame();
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
    QVERIFY(ReadFile(world.path("plant.pdf")).startsWith("%PDF"));
    QCOMPARE(world.ui.messageTexts(), QStringList{});
    QVERIFY(progress.stages.contains(ReportProgress::Stage::Writing));
}

// Cancel in the save dialog: no question, no message, nothing prepared or written.
void ReportCommandsTest::saveDialogCancelledWritesNothing() {
    World world;
    QVERIFY(world.openWorkedExample());
    QVERIFY(WriteFile(world.path("plant.pdf"), "old"));
    world.ui.savePaths = {QString()};
    FakeProgress progress;

    QCOMPARE(world.exportReport(&progress), ExportResult::Cancelled);

    QCOMPARE(world.ui.saveRequests.size(), 1);
    QCOMPARE(world.ui.messageTexts(), QStringList{});
    QVERIFY(progress.stages.isEmpty());
    QCOMPARE(world.files(), QStringList{QStringLiteral("plant.pdf")});
    QCOMPARE(ReadFile(world.path("plant.pdf")), QByteArray("old"));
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
        QVERIFY(WriteFile(target, "old"));
    world.ui.savePaths = {world.path("plant")};
    world.ui.answers = {answer};

    QCOMPARE(world.exportReport(), result);

    const QString question = target + QStringLiteral(" already exists!\nOverwrite file?");
    QCOMPARE(world.ui.messageTexts(), exists ? QStringList{question} : QStringList{});
    if (exists) {
        QCOMPARE(world.ui.messages.first().kind, MessageKind::Warning);
        QCOMPARE(world.ui.messages.first().buttons, project::MessageButtons::YesNo);
    }
    const QByteArray bytes = ReadFile(target);
    QVERIFY(result == ExportResult::Written ? bytes.startsWith("%PDF") : bytes == "old");
}

// Each format's save dialog: the base name proposed with the format's filter; a name typed
// without the format's suffix gets it, and a file of that name is asked about under it.
// "No" leaves it as it was: nothing prepared or written.
void ReportCommandsTest::eachFormatsDialogAndQuestion_data() {
    QTest::addColumn<ExportFormat>("format");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("PDF") << ExportFormat::Pdf << "PDF File (*.pdf)"
                         << ".pdf";
    QTest::newRow("RTF") << ExportFormat::Rtf << "RTF File (*.rtf)"
                         << ".rtf";
    QTest::newRow("HTML") << ExportFormat::Html << "HTML File (*.html *.htm)"
                          << ".html";
    QTest::newRow("GIF") << ExportFormat::Gif << "GIF Picture (*.gif)"
                         << ".gif";
    QTest::newRow("BMP") << ExportFormat::Bmp << "BMP Picture (*.bmp)"
                         << ".bmp";
    QTest::newRow("JPG") << ExportFormat::Jpg << "JPG Picture (*.jpg *.jpeg)"
                         << ".jpg";
    QTest::newRow("TIF") << ExportFormat::Tif << "TIF Picture (*.tif *.tiff)"
                         << ".tif";
}

void ReportCommandsTest::eachFormatsDialogAndQuestion() {
    QFETCH(ExportFormat, format);
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    World world;
    QVERIFY(world.openWorkedExample());
    world.projectFileName = world.path("Mill 7.QVRProj");
    const QString target = world.dir.filePath(QStringLiteral("Mill 7") + suffix);
    QVERIFY(WriteFile(target, "old"));
    world.ui.savePaths = {world.path("Mill 7")};
    world.ui.answers = {MessageAnswer::No};
    FakeProgress progress;

    QCOMPARE(world.exportReport(&progress, static_cast<int>(format)), ExportResult::Cancelled);

    QCOMPARE(world.ui.saveRequests.size(), 1);
    const auto& request = world.ui.saveRequests.first();
    QCOMPARE(request.proposedName, QStringLiteral("Mill 7"));
    QCOMPARE(request.filters.size(), 1);
    QCOMPARE(request.filters.first().label, filter);
    QVERIFY(filter.contains(QLatin1Char('(') + request.filters.first().patterns + u')'));
    QCOMPARE(world.ui.messageTexts(),
             QStringList{target + QStringLiteral(" already exists!\nOverwrite file?")});
    QVERIFY(progress.stages.isEmpty());
    QCOMPARE(ReadFile(target), QByteArray("old"));
    QCOMPARE(world.ui.openedFiles, QStringList{});
}

// A name that ends with one of the format's suffixes, in any case, is taken as it is.
void ReportCommandsTest::exportFilePath_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<ExportFormat>("format");
    QTest::addColumn<QString>("path");
    QTest::newRow("no suffix") << "/r/plant" << ExportFormat::Rtf << "/r/plant.rtf";
    QTest::newRow("own suffix, other case")
        << "/r/plant.RTF" << ExportFormat::Rtf << "/r/plant.RTF";
    QTest::newRow("another format's suffix")
        << "/r/plant.pdf" << ExportFormat::Rtf << "/r/plant.pdf.rtf";
    QTest::newRow("dots in the name") << "/r/plant.v2" << ExportFormat::Pdf << "/r/plant.v2.pdf";
    QTest::newRow(".htm") << "/r/plant.htm" << ExportFormat::Html << "/r/plant.htm";
    QTest::newRow(".jpeg") << "/r/plant.jpeg" << ExportFormat::Jpg << "/r/plant.jpeg";
    QTest::newRow(".tiff") << "/r/plant.Tiff" << ExportFormat::Tif << "/r/plant.Tiff";
    QTest::newRow(".jpeg is not a GIF")
        << "/r/plant.jpeg" << ExportFormat::Gif << "/r/plant.jpeg.gif";
}

void ReportCommandsTest::exportFilePath() {
    QFETCH(QString, chosen);
    QFETCH(ExportFormat, format);
    QFETCH(QString, path);
    QCOMPARE(report::ExportFilePath(chosen, format), path);
}

// GIF, BMP and JPG write a page series whose length is known only later: the question
// names the file itself or the first existing page of its series. TIF is one file.
void ReportCommandsTest::pictureSeriesAskedAbout_data() {
    QTest::addColumn<ExportFormat>("format");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("asked");  // empty: no question
    QTest::newRow("nothing there") << ExportFormat::Gif << QStringList{} << "";
    QTest::newRow("the file itself")
        << ExportFormat::Gif << QStringList{"plant-001.gif", "plant.gif"} << "plant.gif";
    QTest::newRow("a later page only")
        << ExportFormat::Bmp << QStringList{"plant-003.bmp"} << "plant-003.bmp";
    QTest::newRow("the lowest page")
        << ExportFormat::Jpg << QStringList{"plant-004.jpg", "plant-002.jpg"} << "plant-002.jpg";
    QTest::newRow("other names") << ExportFormat::Gif
                                 << QStringList{"plant-01.gif",      "plant-001.bmp",
                                                "plant-001.gif.old", "plant2-001.gif",
                                                "Plant-001.gif",     "plant-abc.gif"}
                                 << "";
    QTest::newRow("TIF is one file") << ExportFormat::Tif << QStringList{"plant-001.tif"} << "";
    QTest::newRow("PDF is one file") << ExportFormat::Pdf << QStringList{"plant-001.pdf"} << "";
}

void ReportCommandsTest::pictureSeriesAskedAbout() {
    QFETCH(ExportFormat, format);
    QFETCH(QStringList, existing);
    QFETCH(QString, asked);
    World world;
    for (const QString& name : existing)
        QVERIFY(WriteFile(world.dir.filePath(name), "old"));
    const QString path = world.dir.filePath(QStringLiteral("plant") + report::ExportSuffix(format));

    const QString named = report::ExistingExportFile(path, format);

    QCOMPARE(named, asked.isEmpty() ? QString() : world.dir.filePath(asked));
    if (asked.isEmpty())
        return;
    // Through the export: the one question names that file; "No" writes nothing.
    QVERIFY(world.openWorkedExample());
    world.ui.savePaths = {world.path("plant")};
    QCOMPARE(world.exportReport(nullptr, static_cast<int>(format)), ExportResult::Cancelled);
    QCOMPARE(world.ui.messageTexts(),
             QStringList{named + QStringLiteral(" already exists!\nOverwrite file?")});
    for (const QString& name : existing)
        QCOMPARE(ReadFile(world.dir.filePath(name)), QByteArray("old"));
}

// Every format is written by its writer; only the RTF is opened afterwards, through the
// user interface. GIF, BMP and JPG write a picture a page.
void ReportCommandsTest::exportWritesEveryFormat_data() {
    QTest::addColumn<ExportFormat>("format");
    QTest::addColumn<bool>("series");
    QTest::newRow("PDF") << ExportFormat::Pdf << false;
    QTest::newRow("RTF") << ExportFormat::Rtf << false;
    QTest::newRow("HTML") << ExportFormat::Html << false;
    QTest::newRow("GIF") << ExportFormat::Gif << true;
    QTest::newRow("BMP") << ExportFormat::Bmp << true;
    QTest::newRow("JPG") << ExportFormat::Jpg << true;
    QTest::newRow("TIF") << ExportFormat::Tif << false;
}

void ReportCommandsTest::exportWritesEveryFormat() {
    QFETCH(ExportFormat, format);
    QFETCH(bool, series);
    World world;
    QVERIFY(world.openWorkedExample());
    const auto preview =
        report::PrepareCheckedReport(ReportPath::Preview, world.source(), world.ui);
    QVERIFY(preview);
    const qsizetype pages = preview->pages.size();
    QVERIFY(pages > 1);
    world.ui.savePaths = {world.path("plant")};
    FakeProgress progress;

    QCOMPARE(world.exportReport(&progress, static_cast<int>(format)), ExportResult::Written);

    const QString suffix = report::ExportSuffix(format);
    QStringList expected;
    if (series) {
        for (qsizetype page = 1; page <= pages; ++page)
            expected << QStringLiteral("plant-%1%2").arg(page, 3, 10, QLatin1Char('0')).arg(suffix);
    } else {
        expected << QStringLiteral("plant") + suffix;
    }
    QCOMPARE(world.files(), expected);
    for (const QString& name : expected)
        QVERIFY2(QFileInfo(world.dir.filePath(name)).size() > 0, qPrintable(name));
    QCOMPARE(world.ui.messageTexts(), QStringList{});
    QCOMPARE(world.ui.openedFiles,
             format == ExportFormat::Rtf ? QStringList{world.path("plant.rtf")} : QStringList{});
}

// An RTF export that fails is not opened, and the summary's frame is back in the next
// preview.
void ReportCommandsTest::failedRtfKeepsTheFrame() {
    World world;
    QVERIFY(world.openWorkedExample());
    world.w.form.setSelection(QStringLiteral("PAGE_R1"), 1);  // the summary page
    world.ui.savePaths = {world.path("missing/plant.rtf")};

    QCOMPARE(world.exportReport(nullptr, static_cast<int>(ExportFormat::Rtf)),
             ExportResult::Failed);
    QCOMPARE(world.ui.messageTexts(), QStringList{kExportFailed});
    QCOMPARE(world.ui.openedFiles, QStringList{});

    const auto document =
        report::PrepareCheckedReport(ReportPath::Preview, world.source(), world.ui);
    QVERIFY(document);
    QVERIFY(document->frameVisible);
    const report::ReportPageLayout summary =
        report::LayOutReportPage(*document, 0, QSizeF(612, 792), QMarginsF(36, 36, 36, 36));
    const auto frame = std::find_if(
        summary.items.cbegin(), summary.items.cend(), [](const report::ReportItem& item) {
            return item.kind == report::ReportItem::Kind::Frame && item.field == u"FRAME1";
        });
    QVERIFY(frame != summary.items.cend());
}

// A file that cannot be written fails inside the export; a format that does not exist
// fails outside it, before any dialog.
void ReportCommandsTest::exportErrors_data() {
    QTest::addColumn<QString>("target");  // relative to the folder
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("saveDialogs");
    QTest::newRow("folder missing") << "missing/plant.pdf" << 0 << kExportFailed << 1;
    QTest::newRow("RTF, folder missing") << "missing/plant.rtf" << 1 << kExportFailed << 1;
    QTest::newRow("TIF, folder missing") << "missing/plant.tif" << 6 << kExportFailed << 1;
    QTest::newRow("format after TIF") << "plant.tif" << 7 << kExportError << 0;
    QTest::newRow("format before PDF") << "plant.pdf" << -1 << kExportError << 0;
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
    QCOMPARE(world.ui.openedFiles, QStringList{});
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
        QVERIFY(WriteFile(target, "old"));
    world.ui.savePaths = {target};
    world.ui.answers = {MessageAnswer::Yes};
    FakeProgress progress;
    progress.cancelAt = stage;

    QCOMPARE(world.exportReport(&progress), ExportResult::Cancelled);

    QVERIFY(progress.stages.contains(stage));
    QCOMPARE(world.ui.messages.size(), exists ? 1 : 0);  // only the overwrite question
    QCOMPARE(world.files(), exists ? QStringList{QStringLiteral("plant.pdf")} : QStringList{});
    if (exists)
        QCOMPARE(ReadFile(target), QByteArray("old"));
}

QTEST_MAIN(ReportCommandsTest)
#include "test_report_commands.moc"
