// The report of a 250-system project (every section and chart chosen, 751 pages and about
// a thousand charts) written as an RTF file and as an HTML file with its picture folder.
// The report is prepared once; each iteration writes it. The counters give the pages, the
// distinct pictures' share and the size written. The whole process' peak memory is read
// from outside, e.g.
// `/usr/bin/time -v build/bench/bench_export_docs --benchmark_filter=FullReportToRtf`.
#include <QDir>
#include <QDirIterator>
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

// The project of state.range(0) systems without a window, as the command line has it,
// and its full report.
struct Headless {
    explicit Headless(const benchmark::State& state) {
        tests::FillLargeProject(w, static_cast<int>(state.range(0)));
        fillSupply(w);
        display.RefreshResults();
        document = report::PrepareReport(w, display, report::ReportChoices{}, QDate(2024, 5, 17));
    }

    project::Workspace w;
    project::OverloadBlinker blinker{w.form};
    tests::ScriptedUserInterface silent;
    results::ChartSet charts;
    results::ResultsDisplay display{w, blinker, silent, charts, QLocale::c()};
    std::optional<report::ReportDocument> document;
};

// The bytes under `path`: the file, and for HTML the files of its picture folder.
std::pair<qint64, int> writtenSize(const QString& path) {
    qint64 size = QFileInfo(path).size();
    int files = 0;
    const QFileInfo file(path);
    const QString pictures = file.absoluteDir().filePath(file.completeBaseName() + "_files");
    QDirIterator it(pictures, QDir::Files);
    while (it.hasNext()) {
        size += QFileInfo(it.next()).size();
        ++files;
    }
    return {size, files};
}

void writeReport(benchmark::State& state, report::ExportFormat format) {
    const Headless world(state);
    if (!world.document || world.document->pages.size() != 1 + 3 * state.range(0)) {
        state.SkipWithError("the report was not prepared");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report") + report::ExportSuffix(format));
    const QPageLayout layout = report::DefaultReportPageLayout(QLocale::c());
    for (auto _ : state) {
        QString error;
        if (report::WriteReport(*world.document, format, path, layout, {}, &error) !=
            report::ExportResult::Written) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["pages"] = static_cast<double>(world.document->pages.size());
    const auto [size, pictures] = writtenSize(path);
    state.counters["MB"] = static_cast<double>(size) / 1e6;
    if (format == report::ExportFormat::Html)
        state.counters["pictures"] = pictures;
}

void FullReportToRtf(benchmark::State& state) {
    writeReport(state, report::ExportFormat::Rtf);
}

void FullReportToHtml(benchmark::State& state) {
    writeReport(state, report::ExportFormat::Html);
}

BENCHMARK(FullReportToRtf)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FullReportToHtml)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
