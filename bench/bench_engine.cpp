// Whole project calculation (all systems, totals, transformer loading, verdicts) with
// no display attached, for projects of mixed converter types.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

using namespace quorvane::engine;

namespace {

SystemTable mixedProject(int systems) {
    SystemTable table;
    for (int i = 1; i <= systems; ++i) {
        SystemRecord& record = table.slot(i);
        record.ApplicationType = i % kApplicationTypeCount;
        record.MotorKw = 5.0f + static_cast<float>(i % 40);
        record.MotorHp = record.MotorKw / 0.746f;
        record.MotorEfficiency = 0.93f;
        record.Quantity = static_cast<std::uint16_t>(1 + i % 3);
    }
    table.setCount(systems);
    return table;
}

void ProjectCalculation(benchmark::State& state) {
    const SystemTable table = mixedProject(static_cast<int>(state.range(0)));
    Engine engine;
    engine.setSupplyFields({"50000", "13800", "8.00", "10000", "15000", "480", "5.75", "10000",
                            "60", TransformerSpecMode::KvaVsecZ});
    engine.setPreExistingFields({"1.0", "20.0", "50"});
    for (auto _ : state) {
        const CalcStatus status = engine.ComputeProjectTotals(table);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(engine.projectTotals());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ProjectCalculation)->Arg(1)->Arg(25)->Arg(250)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
