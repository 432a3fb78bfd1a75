// The mitigation advisor: which converter front ends to change so that a project passes
// a target's verdicts at the lowest relative cost. It searches on copies of the engine;
// the project and the engine it is given are never changed.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/SystemRecord.h"

namespace quorvane::engine {

class Engine;

enum class AdvisorTarget { Ieee519_1992, Ieee519_2014, Ieee519_2022 };
// "519-1992", "519-2014", "519-2022"; parsed back by AdvisorTargetFromKey.
std::string_view AdvisorTargetKey(AdvisorTarget target);
std::optional<AdvisorTarget> AdvisorTargetFromKey(std::string_view key);

// Relative cost per kW of each converter type code 0 … 13, ordered as the market prices
// them: line reactors, DC-link chokes, multi-pulse, passive filters, active filters.
std::array<double, kApplicationTypeCount> DefaultFrontEndCosts();

struct AdvisorOptions {
    AdvisorTarget target = AdvisorTarget::Ieee519_2014;
    bool pcc1Specified = true;  // PCC1 is judged too
    bool includeIec = false;    // IEC 61000-3-12 verdicts must pass too
    std::array<double, kApplicationTypeCount> costPerKw = DefaultFrontEndCosts();
    // Every figure the advisor aims for stays this far below its limit, in %.
    double marginPct = 10.0;
    // An active filter is counted with this current THD (a 6-pulse spectrum scaled down).
    double activeFilterThdPct = 5.0;
};

struct AdvisorChange {
    int system = 0;  // slot number, 1-based
    int from = 0;    // converter type codes
    int to = 0;
    double cost = 0.0;  // relative: costPerKw[to] × motor kW × quantity
};

struct AdvisorPoint {
    double currentThdPct = 0.0;  // TDD
    double voltageThdPct = 0.0;  // as the estimate page shows it
    bool pass = false;           // the target's verdicts at the point
};

struct AdvisorFigures {
    std::optional<AdvisorPoint> pcc1;  // empty when PCC1 is not judged
    AdvisorPoint pcc2;
};

struct AdvisorResult {
    bool needed = true;    // false: the project already passes; no changes
    bool feasible = false;  // the changes make every target verdict pass (with the margin)
    std::vector<AdvisorChange> changes;  // by slot number; when infeasible, the best reachable
    double relativeCost = 0.0;
    bool activeFilterResidual = false;  // an active filter is counted with its residual
    AdvisorFigures before;
    AdvisorFigures after;
};

// `calculated` holds the project's supply and pre-existing load as the estimate read them
// (its project totals computed); `systems` the project's systems.
AdvisorResult AdviseMitigation(const Engine& calculated, const SystemTable& systems,
                               const AdvisorOptions& options);

}  // namespace quorvane::engine
