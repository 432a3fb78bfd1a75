// The report of a 250-system project (every section and chart chosen, 751 pages) written
// as pictures: a GIF, BMP or JPG file a page, or one multi-page TIFF file. The report is
// prepared once; each run writes every page. The counters give the pages, the files and
// their total size. The whole process' peak memory is read from outside, one format at a
// time, e.g.
// `/usr/bin/time -v build/bench/bench_export_pictures --benchmark_filter=Gif`.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>
#include <string>

#include "project/OverloadBlinker.h"
#include "project/Workspace.h"
#include "report/ReportDocument.h"
#include "report/ReportExport.h"
#include "results/ChartData.h"
#include "results/ResultsDisplay.h"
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

// The full report of a project of `systems` systems, prepared as the command line does.
std::optional<report::ReportDocument> prepareReport(int systems) {
    project::Workspace w;
    tests::FillLargeProject(w, systems);
    fillSupply(w);
    project::OverloadBlinker blinker{w.form};
    tests::ScriptedUserInterface silent;
    results::ChartSet charts;
    results::ResultsDisplay display{w, blinker, silent, charts, QLocale::c()};
    display.RefreshResults();
    return report::PrepareReport(w, display, report::ReportChoices{}, QDate(2024, 5, 17));
}

void writePictures(benchmark::State& state, report::ExportFormat format) {
    const std::optional<report::ReportDocument> document =
        prepareReport(static_cast<int>(state.range(0)));
    if (!document || document->pages.size() != 1 + 3 * state.range(0)) {
        state.SkipWithError("unexpected page count");
        return;
    }
    const QPageLayout layout = report::DefaultReportPageLayout(QLocale::c());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report") + report::ExportSuffix(format));
    for (auto _ : state) {
        QString error;
        if (report::WriteReportPictures(*document, format, path, layout, {}, &error) !=
            report::ExportResult::Written) {
            const std::string message = error.toStdString();
            state.SkipWithError(message.c_str());
            return;
        }
    }
    qint64 bytes = 0;
    const QFileInfoList files = QDir(dir.path()).entryInfoList(QDir::Files);
    for (const QFileInfo& file : files)
        bytes += file.size();
    state.counters["pages"] = static_cast<double>(document->pages.size());
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["total_MB"] = static_cast<double>(bytes) / 1e6;
}

void FullReportToGif(benchmark::State& state) {
    writePictures(state, report::ExportFormat::Gif);
}
void FullReportToBmp(benchmark::State& state) {
    writePictures(state, report::ExportFormat::Bmp);
}
void FullReportToJpg(benchmark::State& state) {
    writePictures(state, report::ExportFormat::Jpg);
}
void FullReportToTif(benchmark::State& state) {
    writePictures(state, report::ExportFormat::Tif);
}

BENCHMARK(FullReportToGif)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FullReportToBmp)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FullReportToJpg)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FullReportToTif)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
