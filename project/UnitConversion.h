// Motor power between horsepower and kilowatts.
#pragma once

namespace quorvane::project::TsyUnitConversion {

// The selector every caller passes: the program converts with 0.746 kW per HP.
inline constexpr int kStandardSelector = 3;
// The selector that converts with the finer 0.7457 kW per HP; no caller uses it.
inline constexpr int kFineSelector = 4;

// kW per HP for a selector: 0.7457 for kFineSelector, 0.746 for any other.
constexpr double KwPerHp(int selector) {
    return selector == kFineSelector ? 0.7457 : 0.746;
}

constexpr double HpToKw(int selector, double value) {
    return value * KwPerHp(selector);
}
constexpr double KwToHp(int selector, double value) {
    return value / KwPerHp(selector);
}

}  // namespace quorvane::project::TsyUnitConversion
