// The report of a 250-system project without a window: its preparation (every system
// calculated for its own rows, its charts taken) and its PDF file with every section
// (751 pages), and the summary page alone. The whole process' peak memory is read from
// outside, e.g. `/usr/bin/time -v build/bench/bench_report --benchmark_filter=Full`.
#include <QGuiApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <string>

#include "project/OverloadBlinker.h"
#include "project/Workspace.h"
#include "report/ReportDocument.h"
#include "report/ReportPainter.h"
#include "results/ChartData.h"
#include "results/ResultsDisplay.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;

namespace {

// A project of `count` systems of every converter type and many sizes, refreshed as the
// wizard shows it.
class ReportWorld {
  public:
    explicit ReportWorld(int count) : blinker(workspace.form) {
        engine::SystemTable& table = workspace.systems;
        for (int i = 1; i <= count; ++i) {
            engine::SystemRecord& record = table.slot(i);
            record.SystemName = "Process line " + std::to_string(i) + " main drive";
            record.ApplicationType = i % engine::kApplicationTypeCount;
            record.MotorHp = 5.0f + static_cast<float>(i % 40);
            record.MotorKw = record.MotorHp * 0.746f;
            record.MotorEfficiency = 0.93f;
            record.Quantity = static_cast<std::uint16_t>(1 + i % 3);
        }
        table.setCount(count);
        workspace.project.SystemsLoaded();
        workspace.project.ProjectType = 1;
        workspace.project.CurrentSystemIndex = 1;
        display.RefreshResults();
    }

    project::Workspace workspace;
    project::OverloadBlinker blinker;
    tests::ScriptedUserInterface ui;
    results::ChartSet charts;
    results::ResultsDisplay display{workspace, blinker, ui, charts, QLocale::c()};
};

void writeReport(benchmark::State& state, const report::ReportChoices& choices) {
    ReportWorld world(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    const QPageLayout layout = report::DefaultReportPageLayout(QLocale::c());
    qint64 pages = 0;
    for (auto _ : state) {
        const auto document = report::PrepareReport(world.workspace, world.display, choices,
                                                    QDate(2026, 12, 13));
        if (!document || report::WriteReportPdf(*document, path, layout) !=
                             report::ExportResult::Written) {
            state.SkipWithError("the report was not written");
            return;
        }
        pages = document->pages.size();
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["pdf_MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
}

void FullReportToPdf(benchmark::State& state) {
    writeReport(state, report::ReportChoices{});
}

void SummaryPageToPdf(benchmark::State& state) {
    report::ReportChoices choices;
    choices.summaryOnly = true;
    writeReport(state, choices);
}

BENCHMARK(FullReportToPdf)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SummaryPageToPdf)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Text is laid out with the platform's fonts; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
