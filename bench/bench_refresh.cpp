// The wizard's refresh (RefreshResults) of a 250-system project in the real window on
// the offscreen platform: every figure written through the form model into the labels,
// and the four total-system charts refilled in their views. A supply input alternates
// between runs so that every figure really changes.
//
// The chart cases look at every chart tab once (so every chart view is laid out), leave
// the graph panel in front and switch the charts between percentages and real values at
// every run, so that each chart's left axis jumps between scales far apart. One
// project has the smallest user transformer the wizard accepts (0.1 kVA, what a typed 0
// becomes): its harmonic voltage at PCC2 reaches 334,961 % or 928,271 V. The print case
// paints that chart in real values onto a page-sized image.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

#include "project/Messages.h"
#include "project/Settings.h"
#include "project/Wizard.h"
#include "project/Workspace.h"
#include "results/ChartData.h"
#include "results/ChartPainter.h"
#include "results/ResultsDisplay.h"
#include "shell/HarmonicChartView.h"
#include "shell/WizardDialog.h"
#include "tests/common/LargeProject.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;

namespace {

// The real wizard window with a project of state.range(0) systems, open on step 4.
class Window {
  public:
    Window(benchmark::State& state, const QString& userKva)
        : m_store(m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat),
          m_settings(m_store) {
        workspace.options.ShowIntroScreen = false;
        tests::FillLargeProject(workspace, static_cast<int>(state.range(0)));
        wizard = std::make_unique<shell::WizardDialog>(workspace, m_settings, m_silent,
                                                       shell::WizardServices{});
        wizard->resize(1200, 800);
        wizard->show();
        // The user transformer's rating as typed on step 2 (the wizard opens on the
        // default), read by every refresh.
        workspace.form.setText(QStringLiteral("A105"), userKva);
        workspace.form.setSelection(QStringLiteral("PageControl"), 3);
        QCoreApplication::processEvents();
    }

    // Every tab of the selected system's charts (step 3) and of the graph panel looked at
    // once, as a user does, so that every chart view is laid out; the graph panel stays
    // in front.
    void lookAtEveryChart() {
        workspace.project.CurrentSystemIndex = 1;  // the refresh calculates it again
        wizard->refreshResults();
        workspace.form.setSelection(QStringLiteral("PageControl"), 2);
        wizard->display().ShowSystemCharts(1);
        workspace.form.setSelection(QStringLiteral("pgcOverview"), 3);
        QCoreApplication::processEvents();
        showEveryTab(QStringLiteral("pgcSystemGraphs"));
        workspace.form.setSelection(QStringLiteral("PageControl"), 3);
        QCoreApplication::processEvents();
        wizard->controller().click(QStringLiteral("btnHarmonicGraphs"));
        QCoreApplication::processEvents();
        showEveryTab(QStringLiteral("pgcGraphs"));
    }

    // Percentages or real values, as Program Setup leaves it; the next refresh and the
    // selected system's charts redraw with it.
    void switchValues() {
        workspace.options.ChartsInRealValues = !workspace.options.ChartsInRealValues;
        wizard->refreshResults();
        wizard->display().ShowSystemCharts(1);
        QCoreApplication::processEvents();
    }

    project::Workspace workspace;
    std::unique_ptr<shell::WizardDialog> wizard;

  private:
    void showEveryTab(const QString& name) {
        auto* tabs = wizard->findChild<QTabWidget*>(name);
        if (!tabs)
            qFatal("no tab widget %s", qPrintable(name));
        for (int i = tabs->count() - 1; i >= 0; --i) {
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
        }
    }

    QTemporaryDir m_dir;
    QSettings m_store;
    project::TReg m_settings;
    tests::ScriptedUserInterface m_silent;
};

// `paint`: also process the events the refresh posted (layouts, repaint of the open
// step), i.e. the whole frame.
void refresh(benchmark::State& state, bool paint) {
    Window window(state, QStringLiteral("15000"));
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        window.workspace.form.setText(QStringLiteral("A107"),
                                      odd ? QStringLiteral("5.75") : QStringLiteral("6.00"));
        window.wizard->refreshResults();
        if (paint)
            QCoreApplication::processEvents();
    }
}

void RefreshResults(benchmark::State& state) {
    refresh(state, false);
}
void RefreshResultsAndPaintStep4(benchmark::State& state) {
    refresh(state, true);
}

// One run: the refresh in the other kind of values, the graph panel repainted. The
// charts were first drawn for a 15,000 kVA user transformer; `typedKva`, when given, is
// then typed in its place, so that the first run also jumps to that project's scales.
void switchCharts(benchmark::State& state, const QString& typedKva) {
    Window window(state, QStringLiteral("15000"));
    window.lookAtEveryChart();
    if (!typedKva.isEmpty())
        window.workspace.form.setText(QStringLiteral("A105"), typedKva);
    for (auto _ : state)
        window.switchValues();
}

void SwitchPercentAndRealValues(benchmark::State& state) {
    switchCharts(state, QString());
}
void SwitchPercentAndRealValuesTinyTransformer(benchmark::State& state) {
    switchCharts(state, QStringLiteral("0.1"));
}

// "&Print Page" of the PCC2 voltage chart in real values of the 0.1 kVA project, onto an
// image of a landscape letter page at 150 dpi.
void PrintChartTinyTransformer(benchmark::State& state) {
    Window window(state, QStringLiteral("0.1"));
    window.workspace.options.ChartsInRealValues = true;
    window.wizard->refreshResults();
    const results::ChartData chart =
        window.wizard->charts().chart(results::ChartId::Pcc2VoltageTotal);
    QImage page(1650, 1275, QImage::Format_RGB32);
    page.setDotsPerMeterX(5906);
    page.setDotsPerMeterY(5906);
    for (auto _ : state) {
        QPainter painter(&page);
        results::PaintHarmonicChart(painter, QRectF(page.rect()), chart);
    }
}

// The report's chart pictures: 1000 charts painted without widgets into a picture of
// 800 x 450 pixels, the ten charts of the project (the total-system charts with their
// value labels) in turn. per_chart is the time of one chart.
void PaintThousandCharts(benchmark::State& state) {
    Window window(state, QString());
    window.workspace.project.CurrentSystemIndex = 1;
    window.wizard->refreshResults();
    window.wizard->display().ShowSystemCharts(1);
    std::vector<results::ChartData> charts;
    for (std::size_t i = 0; i < results::kChartCount; ++i) {
        results::ChartData chart = window.wizard->charts().chart(static_cast<results::ChartId>(i));
        chart.valueLabelsVisible = i < 4;
        charts.push_back(chart);
    }
    constexpr int kCharts = 1000;
    QImage picture(800, 450, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&picture);
        for (int k = 0; k < kCharts; ++k)
            results::PaintHarmonicChart(painter, QRectF(picture.rect()),
                                        charts[std::size_t(k) % charts.size()]);
    }
    state.counters["per_chart"] =
        benchmark::Counter(double(kCharts), benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}

BENCHMARK(RefreshResults)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshResultsAndPaintStep4)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(SwitchPercentAndRealValues)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(SwitchPercentAndRealValuesTinyTransformer)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintChartTinyTransformer)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintThousandCharts)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
