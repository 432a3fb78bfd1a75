// IEEE 519 and IEC 61000-3-12 limit data and the compliance rule for one point of
// common coupling.
#pragma once

#include "engine/EngineState.h"

namespace quorvane::engine {

// IEEE 519 Isc/IL band, 2 … 6: below 20 → 2, 20 … <50 → 3, 50 … <100 → 4,
// 100 … <1000 → 5, 1000 and above (or below 0) → 6.
int IeeeBand(double iscToIl);

// IEEE 519 TDD limit of a band, in %.
double IeeeTddLimitPct(int band);

// IEEE 519 individual-harmonic current limit of an order (1 … 50) in a band (2 … 6),
// in % of the fundamental.
double IeeeHarmonicLimitPct(int order, int band);

// IEC 61000-3-12 current emission limits for balanced three-phase equipment, in %.
struct IecLimitSet {
    double Thc = 0.0;   // total harmonic current
    double Pwhc = 0.0;  // partial weighted harmonic current
    double I5 = 0.0;
    double I7 = 0.0;
    double I11 = 0.0;
    double I13 = 0.0;
};

// Limits at a short-circuit ratio: slope × ratio + intercept between 0 and 350, the
// values at 0 below it and those at 350 from it on.
IecLimitSet ComputeIecLimits(double ratio);

// What one point is judged on.
struct PointFigures {
    double iscToIl = 0.0;
    double currentDistortionPct = 0.0;  // TDD, compared with the IEEE band and IEC THC
    double voltageThdPct = 0.0;
    const HarmonicStore::Row* currentPct = nullptr;       // orders 1 … 50
    const HarmonicStore::Row* weightedCurrent = nullptr;  // orders 1 … 50
};

// Verdicts of one point: IEEE 519 current (TDD against the band's limit) and voltage
// (strictly above a limit fails), then the six IEC comparisons (strictly above fails).
PointVerdicts EvaluatePoint(const PointFigures& point, const VoltageThdLimits& limits);

// Verdicts of PCC1, PCC2 and PCC3. PCC3 always carries PCC2's figures, so it takes
// PCC2's verdicts.
ComplianceVerdicts EvaluateCompliance(const PointFigures& pcc1, const PointFigures& pcc2,
                                      const VoltageThdLimits& limits);

}  // namespace quorvane::engine
