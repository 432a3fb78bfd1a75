// The mitigation advisor on a failing project of 250 systems (every converter type in
// turn, motors of 5 to 44 HP, one to three of each, as tests/common/LargeProject.h
// builds it for the refresh benchmark): from the estimated project to its advice,
// the single-system calculations of every front end included. The counters show what the
// advice found: whether it passes, how many systems it changes.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/MitigationAdvisor.h"

using namespace quorvane;
using namespace quorvane::engine;

namespace {

SystemTable largeProject(int systems) {
    SystemTable table;
    for (int i = 1; i <= systems; ++i) {
        SystemRecord& record = table.slot(i);
        record.ApplicationType = i % kApplicationTypeCount;
        record.MotorHp = 5.0f + static_cast<float>(i % 40);
        record.MotorKw = record.MotorHp * 0.746f;
        record.MotorEfficiency = 0.93f;
        record.Quantity = static_cast<std::uint16_t>(1 + i % 3);
    }
    table.setCount(systems);
    return table;
}

// range(0): the user transformer's kVA; range(1): 0 the program's general verdict,
// 1 with the IEC verdict too.
void Advise(benchmark::State& state) {
    const SystemTable table = largeProject(250);
    Engine engine;
    engine.setSupplyFields({"50000", "13800", "8.00", "10000", std::to_string(state.range(0)),
                            "480", "5.75", "10000", "60", TransformerSpecMode::KvaVsecZ});
    engine.setPreExistingFields({"0.0", "0.0", "0"});
    engine.ComputeProjectTotals(table);
    AdvisorOptions options;
    options.target = AdvisorTarget::Ieee519_1992;
    options.includeIec = state.range(1) != 0;
    AdvisorResult result;
    for (auto _ : state) {
        result = AdviseMitigation(engine, table, options);
        benchmark::DoNotOptimize(result);
    }
    state.counters["needed"] = result.needed;
    state.counters["feasible"] = result.feasible;
    state.counters["changes"] = static_cast<double>(result.changes.size());
    state.counters["cost"] = result.relativeCost;
    state.counters["tddBefore"] = result.before.pcc2.currentThdPct;
    state.counters["tddAfter"] = result.after.pcc2.currentThdPct;
}
BENCHMARK(Advise)
    ->Args({15000, 0})
    ->Args({15000, 1})
    ->Args({10000, 0})
    ->Args({5000, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
