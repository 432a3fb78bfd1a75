// Assessment of the project's totals against the current editions of IEEE 519 (2014 and
// 2022), beside the program's own verdicts, which these figures never change. Both
// editions share the voltage limits and the odd-order current limits; they differ only
// in how far even orders are allowed.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/EngineState.h"
#include "engine/SystemRecord.h"

namespace quorvane::engine {

class Engine;

enum class Ieee519Edition { Y2014, Y2022 };
inline constexpr std::array<Ieee519Edition, 2> kIeee519Editions = {Ieee519Edition::Y2014,
                                                                   Ieee519Edition::Y2022};

// "ieee519-2014" / "ieee519-2022": the key of the edition in the estimate's JSON.
std::string_view Ieee519EditionKey(Ieee519Edition edition);
// "IEEE 519-2014" / "IEEE 519-2022".
std::string_view Ieee519EditionName(Ieee519Edition edition);

// Limits, in %, at a bus voltage (the transformer's secondary voltage at the point, V)
// and the point's Isc/IL.
double Ieee519VoltageThdLimitPct(double busVolts);
double Ieee519VoltageIndividualLimitPct(double busVolts);
double Ieee519TddLimitPct(double busVolts, double iscToIl);
// Limit of one current order 2 … 50 in % of IL (0 for an order outside 2 … 50).
double Ieee519CurrentLimitPct(Ieee519Edition edition, double busVolts, double iscToIl, int order);

// What a point is judged on.
struct Ieee519Inputs {
    double busVolts = 0.0;
    double iscToIl = 0.0;
    double voltageThdPct = 0.0;                        // as the estimate page shows it
    std::array<double, kHarmonicOrders> voltagePct{};  // orders 1 … 50, % of the fundamental
    double tddPct = 0.0;
    std::array<double, kHarmonicOrders> currentAmps{};  // orders 1 … 50
    // IL: order h is judged as currentAmps[h] × 100 / IL %; without a fundamental
    // current (no systems) every order counts as 0.
    double fundamentalAmps = 0.0;
};

// One criterion: a value against its limit. `order` is 0 for THD and TDD.
struct Ieee519Criterion {
    int order = 0;
    double value = 0.0;
    double limit = 0.0;
    bool pass = true;  // value ≤ limit
    // value / limit: below 1 passes with room to spare.
    double ratio() const;
};

// An order that exceeds its limit.
struct Ieee519Failure {
    bool voltage = false;  // else a current order
    int order = 0;
    double value = 0.0;
    double limit = 0.0;
};

struct Ieee519PointResult {
    Ieee519Criterion voltageThd;
    Ieee519Criterion voltageWorst;  // the order with the largest value / limit (lowest on a tie)
    Ieee519Criterion tdd;
    Ieee519Criterion currentWorst;
    bool pass = true;                      // all four pass
    std::vector<Ieee519Failure> failures;  // every failing order, voltage orders first
};

Ieee519PointResult AssessIeee519Point(Ieee519Edition edition, const Ieee519Inputs& inputs);

// A point's inputs from an engine whose project totals are computed.
Ieee519Inputs Ieee519InputsAt(const Engine& engine, Pcc point);

struct Ieee519Assessment {
    std::optional<Ieee519PointResult> pcc1;  // empty when PCC1 is not specified
    Ieee519PointResult pcc2;
};

Ieee519Assessment AssessIeee519(const Engine& engine, Ieee519Edition edition, bool pcc1Specified);

}  // namespace quorvane::engine
