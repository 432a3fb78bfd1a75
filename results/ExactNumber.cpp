#include "results/ExactNumber.h"

#include <charconv>

namespace quorvane::results {

// std::to_chars never reads the locale: the decimal point is '.' under any user setting.
QByteArray ExactNumber(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

QByteArray ExactNumber(double value) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    return QByteArray(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

}  // namespace quorvane::results
