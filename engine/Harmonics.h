// Figures derived from a current spectrum, shared by the single-system and project
// calculations: the transformer K-factor and the harmonic voltages. Internal to the engine.
#pragma once

#include <cstddef>

#include "engine/CheckedMath.h"
#include "engine/EngineState.h"

namespace quorvane::engine::detail {

// [1 + Σ (h × I_h / I_1)²] / [1 + Σ (I_h / I_1)²] over the given orders (2 … 50),
// with I_1 the entry of order 1; 1 when the denominator is not positive.
template <typename Orders>
double kFactor(const HarmonicStore::Row& amps, const Orders& orders) {
    // Multiplied through by I_1², which needs one division instead of two per order.
    const double fundamental = amps[0];
    if (fundamental == 0.0) throw ArithmeticFailure{};
    double weighted = 0;
    double plain = 0;
    for (int h : orders) {
        const double current = amps[static_cast<std::size_t>(h - 1)];
        weighted += (h * current) * (h * current);
        plain += current * current;
    }
    const double fundamentalSquared = fundamental * fundamental;
    const double denominator = fundamentalSquared + plain;
    if (!(denominator > 0)) return 1;
    return div(fundamentalSquared + weighted, denominator);
}

// The rows of the voltage spectrum of one slot.
struct VoltageRows {
    HarmonicStore::Row& volts1;
    HarmonicStore::Row& volts2;
    HarmonicStore::Row& volts3;
    HarmonicStore::Row& pct1;
    HarmonicStore::Row& pct2;
    HarmonicStore::Row& pct3;
};

// The voltage rows of a slot, handed out for writing.
inline VoltageRows voltageRows(HarmonicStore& store, int slot) {
    return {store.writable(Quantity::VoltageVolts, Pcc1, slot),
            store.writable(Quantity::VoltageVolts, Pcc2, slot),
            store.writable(Quantity::VoltageVolts, Pcc3, slot),
            store.writable(Quantity::VoltagePct, Pcc1, slot),
            store.writable(Quantity::VoltagePct, Pcc2, slot),
            store.writable(Quantity::VoltagePct, Pcc3, slot)};
}

struct SquaredSums {
    double pcc1 = 0;
    double pcc2 = 0;
};

// The harmonic voltages of the given orders: each point's current through its source
// inductance (reactance 2πfL·h), in volts and in % of the entry of order 1 (which must
// be set). PCC3 takes PCC2's. Returns the sums of the squared percentages.
template <typename Orders>
SquaredSums harmonicVoltages(const HarmonicStore::Row& amps1, const HarmonicStore::Row& amps2,
                             const VoltageRows& v, double frequency, double inductance1Uh,
                             double inductance2Uh, const Orders& orders) {
    constexpr double kMicro = 1e-6;
    const double scale1 = div(100.0, v.volts1[0]);
    const double scale2 = div(100.0, v.volts2[0]);
    SquaredSums sums;
    for (int h : orders) {
        const auto i = static_cast<std::size_t>(h - 1);
        store(v.volts1[i], kMicro * h * kPi * amps1[i] * 2 * frequency * inductance1Uh);
        store(v.volts2[i], kMicro * h * kPi * amps2[i] * 2 * frequency * inductance2Uh);
        v.volts3[i] = v.volts2[i];
        store(v.pct1[i], v.volts1[i] * scale1);
        store(v.pct2[i], v.volts2[i] * scale2);
        v.pct3[i] = v.pct2[i];
        sums.pcc1 += static_cast<double>(v.pct1[i]) * v.pct1[i];
        sums.pcc2 += static_cast<double>(v.pct2[i]) * v.pct2[i];
    }
    return sums;
}

}  // namespace quorvane::engine::detail
