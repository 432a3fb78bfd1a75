// Figures derived from a slot's current spectrum, shared by the single-system and project
// calculations: the transformer K-factor, the harmonic voltages with the voltage THD, and
// the compliance verdicts. Internal to the engine.
#pragma once

#include <array>
#include <cstddef>

#include "engine/CheckedMath.h"
#include "engine/EngineState.h"
#include "engine/Limits.h"

namespace quorvane::engine::detail {

// [1 + Σ (h × I_h / I_1)²] / [1 + Σ (I_h / I_1)²] over the given orders (2 … 50),
// with I_1 the entry of order 1; 1 when the denominator is not positive.
template <typename Orders> double kFactor(const HarmonicStore::Row& amps, const Orders& orders) {
    // Multiplied through by I_1², which needs one division instead of two per order.
    const double fundamental = amps[0];
    if (fundamental == 0.0)
        throw ArithmeticFailure{};
    double weighted = 0;
    double plain = 0;
    for (int h : orders) {
        const double current = amps[static_cast<std::size_t>(h - 1)];
        weighted += (h * current) * (h * current);
        plain += current * current;
    }
    const double fundamentalSquared = fundamental * fundamental;
    const double denominator = fundamentalSquared + plain;
    if (!(denominator > 0))
        return 1;
    return div(fundamentalSquared + weighted, denominator);
}

// Whether the PCC3 entries of order 1 of the voltage spectrum copy PCC2's (a system's
// slot) or stay 0 (the project's total slot).
enum class Pcc3OrderOne { CopyPcc2, StayZero };

// The voltage spectrum of a slot and each point's voltage THD, from the slot's currents.
// Order 1 is the phase voltage (100 %). Each of the given orders is the point's current
// through its source inductance (reactance 2πfL·h), in volts and in % of order 1; the
// THD is the root of the sum of the squared percentages. PCC3 takes PCC2's figures.
template <typename Orders>
void voltageDistortion(HarmonicStore& harmonics, int slot, const SupplyInputs& s,
                       const TransformerModel& t, const Orders& orders, Pcc3OrderOne pcc3,
                       std::array<float, kPointCount>& thd) {
    constexpr double kMicro = 1e-6;
    const HarmonicStore::Row& amps1 = harmonics.row(Quantity::CurrentAmps, Pcc1, slot);
    const HarmonicStore::Row& amps2 = harmonics.row(Quantity::CurrentAmps, Pcc2, slot);
    HarmonicStore::Row& volts1 = harmonics.writable(Quantity::VoltageVolts, Pcc1, slot);
    HarmonicStore::Row& volts2 = harmonics.writable(Quantity::VoltageVolts, Pcc2, slot);
    HarmonicStore::Row& volts3 = harmonics.writable(Quantity::VoltageVolts, Pcc3, slot);
    HarmonicStore::Row& pct1 = harmonics.writable(Quantity::VoltagePct, Pcc1, slot);
    HarmonicStore::Row& pct2 = harmonics.writable(Quantity::VoltagePct, Pcc2, slot);
    HarmonicStore::Row& pct3 = harmonics.writable(Quantity::VoltagePct, Pcc3, slot);

    store(volts1[0], s.Pcc1Volts / kSqrt3);
    store(volts2[0], s.Pcc2Volts / kSqrt3);
    pct1[0] = pct2[0] = 100.0f;
    if (pcc3 == Pcc3OrderOne::CopyPcc2) {
        volts3[0] = volts2[0];
        pct3[0] = 100.0f;
    }

    // Percentages scale by a reciprocal: one division per point, not per order.
    const double scale1 = div(100.0, volts1[0]);
    const double scale2 = div(100.0, volts2[0]);
    const double frequency = s.SourceFrequency;
    const double inductance1Uh = t.Pcc1InductanceUh;
    const double inductance2Uh = t.Pcc2InductanceUh;
    double sum1 = 0;
    double sum2 = 0;
    for (int h : orders) {
        const auto i = static_cast<std::size_t>(h - 1);
        store(volts1[i], kMicro * h * kPi * amps1[i] * 2 * frequency * inductance1Uh);
        store(volts2[i], kMicro * h * kPi * amps2[i] * 2 * frequency * inductance2Uh);
        volts3[i] = volts2[i];
        store(pct1[i], volts1[i] * scale1);
        store(pct2[i], volts2[i] * scale2);
        pct3[i] = pct2[i];
        sum1 += static_cast<double>(pct1[i]) * pct1[i];
        sum2 += static_cast<double>(pct2[i]) * pct2[i];
    }
    store(thd[Pcc1], sqrtChecked(sum1));
    store(thd[Pcc2], sqrtChecked(sum2));
    thd[Pcc3] = thd[Pcc2];
}

// The verdicts of a slot: each point is judged on its Isc/IL, current and voltage
// distortion from `figures` (SystemResults or ProjectTotals) and on the slot's current
// percentages and weighted currents. PCC3 takes PCC2's verdicts.
template <typename Figures>
ComplianceVerdicts slotCompliance(const HarmonicStore& harmonics, int slot, const Figures& figures,
                                  const VoltageThdLimits& limits) {
    auto point = [&](Pcc p) {
        return PointFigures{figures.IscToIl[p], figures.CurrentThdPct[p], figures.VoltageThdPct[p],
                            &harmonics.row(Quantity::CurrentPct, p, slot),
                            &harmonics.row(Quantity::WeightedCurrent, p, slot)};
    };
    return EvaluateCompliance(point(Pcc1), point(Pcc2), limits);
}

}  // namespace quorvane::engine::detail
