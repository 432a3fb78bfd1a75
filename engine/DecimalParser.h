// Strict decimal number parsing of field texts ("." as the decimal separator).
#pragma once

#include <optional>
#include <string_view>

namespace quorvane::engine {

// The number a whole text stands for: optional blanks around it, an optional sign,
// digits with at most one ".", an optional exponent. Empty texts, any other character
// and values that are not finite give nothing.
std::optional<double> ParseDecimal(std::string_view text);

}  // namespace quorvane::engine
