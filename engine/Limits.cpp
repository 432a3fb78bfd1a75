// Limits and compliance.
//
// Method: IEEE 519 judges the current by its total demand distortion against the
// limit of the point's Isc/IL band, and the voltage THD against the special, general
// and dedicated limits (strictly above fails). IEC 61000-3-12 judges the total
// harmonic current, the partial weighted harmonic current (orders 14 … 40) and the
// 5th, 7th, 11th and 13th harmonics against limits that grow linearly with the
// short-circuit ratio up to 350. A point complies where no comparison fails.
#include "engine/Limits.h"

#include <cmath>
#include <cstddef>

namespace quorvane::engine {

namespace {

constexpr double kBandThresholds[] = {0, 20, 50, 100, 1000};
constexpr double kTddLimits[] = {5, 8, 12, 15, 20};  // bands 2 … 6

// Individual-harmonic limits by order group, bands 2 … 6.
struct HarmonicGroup {
    bool odd;
    int firstOrder;
    int lastOrder;
    double limits[5];
};
constexpr HarmonicGroup kHarmonicGroups[] = {
    {true, 3, 9, {4, 7, 10, 12, 15}},
    {true, 11, 15, {2, 3.5, 4.5, 5.5, 7}},
    {true, 17, 21, {1.5, 2.5, 4, 5, 6}},
    {true, 23, 33, {0.6, 1, 1.5, 2, 2.5}},
    {true, 35, 49, {0.3, 0.5, 0.7, 1, 1.4}},
    {false, 2, 10, {1, 1.75, 2.5, 3, 3.75}},
    {false, 12, 16, {0.5, 0.88, 1.13, 1.38, 1.75}},
    {false, 18, 22, {0.38, 0.63, 1, 1.25, 1.5}},
    {false, 24, 34, {0.15, 0.25, 0.38, 0.5, 0.63}},
    {false, 36, 50, {0.08, 0.13, 0.18, 0.25, 0.35}},
};

// IEC limit: the value at 0 below 0, slope × ratio + intercept up to 350, then the
// value at 350.
struct IecLine {
    double atZero;
    double at350;
    double slope;
    double intercept;
    double at(double ratio) const {
        if (ratio < 0)
            return atZero;
        if (ratio >= 350)
            return at350;
        return slope * ratio + intercept;
    }
};
constexpr IecLine kThc{13, 48, 0.11, 9};
constexpr IecLine kPwhc{22, 45, 0.07, 20};
constexpr IecLine kI5{10.7, 40, 0.09, 8};
constexpr IecLine kI7{7.2, 25, 0.06, 5};
constexpr IecLine kI11{3.1, 15, 0.04, 2};
constexpr IecLine kI13{2, 10, 0.025, 1.2};

double pctAt(const HarmonicStore::Row& row, int order) {
    return row[static_cast<std::size_t>(order - 1)];
}

}  // namespace

int IeeeBand(double iscToIl) {
    for (int i = 0; i < 4; ++i)
        if (kBandThresholds[i] <= iscToIl && iscToIl < kBandThresholds[i + 1])
            return i + 2;
    return 6;
}

double IeeeTddLimitPct(int band) {
    if (band < 2 || band > 6)
        return kTddLimits[4];
    return kTddLimits[band - 2];
}

double IeeeHarmonicLimitPct(int order, int band) {
    if (band < 2 || band > 6)
        band = 6;
    if (order == 1)
        return 100;
    const bool odd = order % 2 != 0;
    for (const HarmonicGroup& group : kHarmonicGroups)
        if (group.odd == odd && order >= group.firstOrder && order <= group.lastOrder)
            return group.limits[band - 2];
    return 0;
}

IecLimitSet ComputeIecLimits(double ratio) {
    return {kThc.at(ratio), kPwhc.at(ratio), kI5.at(ratio),
            kI7.at(ratio),  kI11.at(ratio),  kI13.at(ratio)};
}

PointVerdicts EvaluatePoint(const PointFigures& point, const VoltageThdLimits& limits) {
    PointVerdicts verdicts;
    const bool currentFails = point.currentDistortionPct > IeeeTddLimitPct(IeeeBand(point.iscToIl));
    verdicts.Special = !(limits.Special < point.voltageThdPct) && !currentFails;
    verdicts.General = !(limits.General < point.voltageThdPct) && !currentFails;
    verdicts.Dedicated = !(limits.Dedicated < point.voltageThdPct) && !currentFails;

    const IecLimitSet iec = ComputeIecLimits(point.iscToIl);
    const HarmonicStore::Row& weighted = *point.weightedCurrent;
    // Four partial sums keep the additions independent of each other.
    double partial[4] = {};
    int h = 14;
    for (; h + 3 <= 40; h += 4) {
        partial[0] += pctAt(weighted, h);
        partial[1] += pctAt(weighted, h + 1);
        partial[2] += pctAt(weighted, h + 2);
        partial[3] += pctAt(weighted, h + 3);
    }
    for (; h <= 40; ++h)
        partial[0] += pctAt(weighted, h);
    const double weightedSum = (partial[0] + partial[1]) + (partial[2] + partial[3]);
    const HarmonicStore::Row& pct = *point.currentPct;
    const bool iecFails = point.currentDistortionPct > iec.Thc ||
                          std::sqrt(weightedSum) > iec.Pwhc || pctAt(pct, 5) > iec.I5 ||
                          pctAt(pct, 7) > iec.I7 || pctAt(pct, 11) > iec.I11 ||
                          pctAt(pct, 13) > iec.I13;
    verdicts.Iec = !iecFails;
    return verdicts;
}

ComplianceVerdicts EvaluateCompliance(const PointFigures& pcc1, const PointFigures& pcc2,
                                      const VoltageThdLimits& limits) {
    const PointVerdicts second = EvaluatePoint(pcc2, limits);
    return {EvaluatePoint(pcc1, limits), second, second};
}

}  // namespace quorvane::engine
