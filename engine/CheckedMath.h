// Arithmetic with explicit failure detection for the calculations: a division by
// zero, the square root of a negative number, or any result that is not finite (or
// does not fit the 32-bit float it is stored in) ends the calculation where it occurs.
// Internal to the engine: the failure never leaves an Engine operation.
#pragma once

#include <cmath>
#include <limits>

namespace quorvane::engine::detail {

// Thrown by the checks below and caught by the operation that runs the calculation.
struct ArithmeticFailure {};

inline double checked(double value) {
    if (!(std::fabs(value) <= std::numeric_limits<double>::max()))
        throw ArithmeticFailure{};
    return value;
}

inline double div(double numerator, double denominator) {
    if (denominator == 0.0)
        throw ArithmeticFailure{};
    return checked(numerator / denominator);
}

inline double sqrtChecked(double value) {
    if (!(value >= 0.0))
        throw ArithmeticFailure{};
    return checked(std::sqrt(value));
}

// Rounds a result to the 32-bit float it is stored as.
inline float toStored(double value) {
    // False for NaN and infinities too.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        throw ArithmeticFailure{};
    return static_cast<float>(value);
}

// Stores a result; the target keeps its value when the check fails.
inline void store(float& target, double value) {
    target = toStored(value);
}

constexpr double kPi = 3.1415926535897932385;
constexpr double kSqrt3 = 1.7320508075688772935;

}  // namespace quorvane::engine::detail
