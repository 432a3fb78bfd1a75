// The report of a 250-system project (every section and chart chosen). Preparing it: for
// each system its record into the system page, its calculation onto the "Harmonics
// Contribution" tab, its charts, and its data and chart pages; once without a window, as
// the command line prepares it, and once with the wizard shown on step 5, where every
// field the preparation writes is mirrored into its widget and the charts redraw. Then
// the summary page alone, prepared and written as PDF, and the full report (751 pages,
// about a thousand charts), prepared once, written in each export format. The counters
// give the pages, the files and the megabytes written. The whole process' peak memory is
// read from outside, e.g.
// `/usr/bin/time -v build/bench/bench_report --benchmark_filter=FullReportToTif`.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

#include "project/OverloadBlinker.h"
#include "project/Settings.h"
#include "project/Workspace.h"
#include "report/ReportDocument.h"
#include "report/ReportExport.h"
#include "report/ReportPainter.h"
#include "results/ChartData.h"
#include "results/ResultsDisplay.h"
#include "shell/WizardDialog.h"
#include "tests/common/EngineInputs.h"
#include "tests/common/LargeProject.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;

namespace {

// The worked example's supply with a user transformer large enough for all the systems,
// as the wizard's fields hold it.
void fillSupply(project::Workspace& w) {
    const engine::SupplyFields s = tests::workedExampleSupply();
    const std::pair<const char*, std::string> fields[] = {
        {"A101", s.A101}, {"A102", s.A102}, {"A103", s.A103}, {"A104", s.A104},
        {"A106", s.A106}, {"A107", s.A107}, {"A108", s.A108}, {"A111D", s.A111D},
        {"A114", "0.0"},  {"A115", "0.0"},  {"A116", "0"},    {"A105", "15000"}};
    for (const auto& [field, value] : fields)
        w.form.setText(QString::fromLatin1(field), QString::fromStdString(value));
    w.form.setSelection(QStringLiteral("KVA_ISC"), 0);
}

// The default choices: the full report with every section and chart.
const report::ReportChoices kEverything;
const QDate kDate(2024, 5, 17);

// Every page is there and the systems were really calculated.
void checkDocument(benchmark::State& state, const std::optional<report::ReportDocument>& document) {
    if (!document || document->pages.size() != 1 + 3 * state.range(0))
        state.SkipWithError("unexpected page count");
    else if (document->pages.at(1).text(QStringLiteral("XFMR_FUND_AMPS_DATA")) ==
             QStringLiteral("0.0\r0.0"))
        state.SkipWithError("the first system was not calculated");
}

// The project of state.range(0) systems without a window, as the command line has it:
// read, refreshed and shown in the form only.
struct Headless {
    explicit Headless(const benchmark::State& state) {
        tests::FillLargeProject(w, static_cast<int>(state.range(0)));
        fillSupply(w);
        display.RefreshResults();
    }

    project::Workspace w;
    project::OverloadBlinker blinker{w.form};
    tests::ScriptedUserInterface silent;
    results::ChartSet charts;
    results::ResultsDisplay display{w, blinker, silent, charts, QLocale::c()};
};

void PrepareFullReport(benchmark::State& state) {
    Headless world(state);
    for (auto _ : state) {
        std::optional<report::ReportDocument> document =
            report::PrepareReport(world.w, world.display, kEverything, kDate);
        checkDocument(state, document);
        benchmark::DoNotOptimize(document);
    }
}

// With the wizard shown; the events the preparation posted (repaints) are processed too.
void PrepareFullReportInWizard(benchmark::State& state) {
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    project::TReg settings(store);
    tests::ScriptedUserInterface silent;
    project::Workspace w;
    w.options.ShowIntroScreen = false;
    tests::FillLargeProject(w, static_cast<int>(state.range(0)));
    shell::WizardDialog wizard(w, settings, silent, shell::WizardServices{});
    wizard.resize(1200, 800);
    wizard.show();
    w.form.setText(QStringLiteral("A105"), QStringLiteral("15000"));
    w.form.setSelection(QStringLiteral("PageControl"), 4);
    wizard.refreshResults();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        std::optional<report::ReportDocument> document =
            report::PrepareReport(w, wizard.display(), kEverything, kDate);
        QCoreApplication::processEvents();
        checkDocument(state, document);
        benchmark::DoNotOptimize(document);
    }
}

// The files under `folder`, in all its subfolders: how many and their bytes.
std::pair<int, qint64> filesUnder(const QString& folder) {
    int files = 0;
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        bytes += QFileInfo(it.next()).size();
        ++files;
    }
    return {files, bytes};
}

// Writes `document` as an export in `format` would, once an iteration.
void writeDocument(benchmark::State& state, const std::optional<report::ReportDocument>& document,
                   report::ExportFormat format) {
    if (!document) {
        state.SkipWithError("the report was not prepared");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report") + report::ExportSuffix(format));
    const QPageLayout layout = report::DefaultReportPageLayout(QLocale::c());
    for (auto _ : state) {
        QString error;
        if (report::WriteReport(*document, format, path, layout, {}, &error) !=
            report::ExportResult::Written) {
            const std::string message = error.toStdString();
            state.SkipWithError(message.c_str());
            return;
        }
    }
    const auto [files, bytes] = filesUnder(dir.path());
    state.counters["pages"] = static_cast<double>(document->pages.size());
    state.counters["files"] = files;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// The summary page alone, prepared and written as PDF.
void SummaryPageToPdf(benchmark::State& state) {
    Headless world(state);
    report::ReportChoices choices;
    choices.summaryOnly = true;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("summary.pdf"));
    const QPageLayout layout = report::DefaultReportPageLayout(QLocale::c());
    for (auto _ : state) {
        const std::optional<report::ReportDocument> document =
            report::PrepareReport(world.w, world.display, choices, kDate);
        if (!document ||
            report::WriteReportPdf(*document, path, layout) != report::ExportResult::Written) {
            state.SkipWithError("the summary was not written");
            return;
        }
    }
}

// The full report, prepared once, written in `format`.
void fullReport(benchmark::State& state, report::ExportFormat format) {
    Headless world(state);
    const std::optional<report::ReportDocument> document =
        report::PrepareReport(world.w, world.display, kEverything, kDate);
    checkDocument(state, document);
    writeDocument(state, document, format);
}

void FullReportToPdf(benchmark::State& state) {
    fullReport(state, report::ExportFormat::Pdf);
}
void FullReportToRtf(benchmark::State& state) {
    fullReport(state, report::ExportFormat::Rtf);
}
void FullReportToHtml(benchmark::State& state) {
    fullReport(state, report::ExportFormat::Html);
}
void FullReportToGif(benchmark::State& state) {
    fullReport(state, report::ExportFormat::Gif);
}
void FullReportToBmp(benchmark::State& state) {
    fullReport(state, report::ExportFormat::Bmp);
}
void FullReportToJpg(benchmark::State& state) {
    fullReport(state, report::ExportFormat::Jpg);
}
void FullReportToTif(benchmark::State& state) {
    fullReport(state, report::ExportFormat::Tif);
}

BENCHMARK(PrepareFullReport)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(PrepareFullReportInWizard)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(SummaryPageToPdf)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(FullReportToPdf)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FullReportToRtf)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FullReportToHtml)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FullReportToGif)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FullReportToBmp)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FullReportToJpg)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FullReportToTif)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
