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
    bool needed = true;     // false: the project already passes; no changes
    bool feasible = false;  // the changes make every target verdict pass (with the margin)
    std::vector<AdvisorChange> changes;  // by slot number; when infeasible, the best reachable
    double relativeCost = 0.0;
    bool activeFilterResidual = false;  // an active filter is counted with its residual
    AdvisorFigures before;
    AdvisorFigures after;
};

// `calculated` holds the project's supply and pre-existing load as the estimate read them
// (its project totals computed); `systems` the project's systems.
//
// The search is greedy: at each step it takes the one change (a system to another front
// end) that removes the most of the project's excess over the limits per unit of added
// cost, until the target passes with the margin or no change helps; then it undoes the
// changes that turn out unnecessary (most expensive first: back to the system's own front
// end, or down to a cheaper one that still passes). While a budget of a few thousand
// evaluations lasts, two local improvements follow: one system up to a dearer front end
// with the undo pass over the others, and (for projects of up to 30 converter systems)
// the greedy search again with one system set to each other front end; the cheapest
// passing set is kept. When nothing passes, the result
// is the best reachable configuration (the greedy one, or every converter system at its
// most effective front end, whichever exceeds the limits less). What the target judges:
// - IEEE 519-1992: the program's own "General" verdict at each judged point (the TDD
//   against the limit of the point's Isc/IL band and the voltage THD against the general
//   limit of the options), and with `includeIec` the IEC 61000-3-12 verdict;
// - IEEE 519-2014 / 2022: the assessment's pass at each judged point.
// PCC2 is always judged, PCC1 when `pcc1Specified`. `needed` is false when the project
// already passes with the margin. A system that already has an active filter keeps its
// ideal spectrum; only a proposed active filter is counted with its residual.
AdvisorResult AdviseMitigation(const Engine& calculated, const SystemTable& systems,
                               const AdvisorOptions& options);

// The cheapest passing set of changes by trying every combination of front ends, for
// projects of at most `maxSystems` converter systems (std::nullopt for more); what the
// greedy search is measured against. Of equally cheap sets, the one with fewest changes.
std::optional<AdvisorResult> AdviseExhaustively(const Engine& calculated,
                                                const SystemTable& systems,
                                                const AdvisorOptions& options, int maxSystems = 4);

}  // namespace quorvane::engine
