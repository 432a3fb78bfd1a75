// Transformer K-factor of a current spectrum. Internal to the engine.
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

}  // namespace quorvane::engine::detail
