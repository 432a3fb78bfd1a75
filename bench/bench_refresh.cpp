// The wizard's refresh (RefreshResults) of a 250-system project in the real window on
// the offscreen platform: every figure written through the form model into the labels,
// and the four total-system charts refilled in their views. A supply input alternates
// between runs so that every figure really changes.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "project/Messages.h"
#include "project/Settings.h"
#include "project/Workspace.h"
#include "shell/WizardDialog.h"

using namespace quorvane;

namespace {

class Silent : public project::MessageSink {
  public:
    project::MessageAnswer showMessage(project::MessageKind, const QString&,
                                       project::MessageButtons) override {
        return project::MessageAnswer::Ok;
    }
};

void fillProject(project::Workspace& w, int systems) {
    engine::SystemTable& table = w.systems;
    for (int i = 1; i <= systems; ++i) {
        engine::SystemRecord& record = table.slot(i);
        record.SystemName = "System " + std::to_string(i);
        record.ApplicationType = i % engine::kApplicationTypeCount;
        record.MotorHp = 5.0f + static_cast<float>(i % 40);
        record.MotorKw = record.MotorHp * 0.746f;
        record.MotorEfficiency = 0.93f;
        record.Quantity = static_cast<std::uint16_t>(1 + i % 3);
    }
    table.setCount(systems);
    w.project.ProjectType = 1;
    w.form.setText(QStringLiteral("A105"), QStringLiteral("15000"));
}

// `paint`: also process the events the refresh posted (layouts, repaint of the open
// step), i.e. the whole frame.
void refresh(benchmark::State& state, int step, bool paint) {
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    project::TReg settings(store);
    project::Workspace workspace;
    workspace.options.ShowIntroScreen = false;
    Silent silent;
    fillProject(workspace, static_cast<int>(state.range(0)));
    shell::WizardDialog wizard(workspace, settings, silent, {});
    wizard.resize(1200, 800);
    wizard.show();
    workspace.form.setSelection(QStringLiteral("PageControl"), step);
    QCoreApplication::processEvents();

    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        workspace.form.setText(QStringLiteral("A107"),
                               odd ? QStringLiteral("5.75") : QStringLiteral("6.00"));
        wizard.refreshResults();
        if (paint)
            QCoreApplication::processEvents();
    }
}

void RefreshResults(benchmark::State& state) {
    refresh(state, 3, false);
}
void RefreshResultsAndPaintStep4(benchmark::State& state) {
    refresh(state, 3, true);
}

BENCHMARK(RefreshResults)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshResultsAndPaintStep4)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
