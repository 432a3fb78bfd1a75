#include "project/FormatNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace quorvane::project {

namespace {

// A rounded figure: its sign, integer digits (no leading zeros but one) and decimals.
struct Digits {
    bool negative = false;
    std::string integer;
    std::string fraction;
};

// Rounds |value| half away from zero at 10^max(-decimals, e - 9), e being the exponent
// of its leading digit, working on the shortest decimal that reads back as the value:
// one rounding on exact decimal digits, no binary surprises.
Digits roundedDigits(double value, int decimals) {
    char buffer[64];
    const std::to_chars_result written = std::to_chars(
        buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string text(buffer, written.ptr);  // "d.ddde+XX" or "de-XX"
    const std::size_t exponentAt = text.find('e');
    std::string mantissa = text.substr(0, exponentAt);
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    const int exponent = std::atoi(text.c_str() + exponentAt + 1);

    // mantissa[i] has the weight 10^(exponent - i); keep the digits of weight ≥ 10^last.
    const int last = std::max(-decimals, exponent - (kSignificantDigits - 1));
    const int kept = exponent - last + 1;
    // The figure divided by 10^last, as decimal digits.
    std::string integer(1, '0');
    if (kept <= 0) {
        // Everything lies below the last kept digit: only the leading digit of weight
        // 10^(last - 1) can round up.
        if (kept == 0 && mantissa[0] >= '5')
            integer[0] = '1';
    } else {
        const auto keep = static_cast<std::size_t>(kept);
        integer = mantissa.substr(0, std::min(keep, mantissa.size()));
        integer.resize(keep, '0');
        if (mantissa.size() > keep && mantissa[keep] >= '5') {
            std::size_t i = integer.size();
            while (i > 0 && integer[i - 1] == '9')
                integer[--i] = '0';
            if (i == 0) {
                // All nines: 99…9 + 1 is 1 followed by as many zeros.
                integer[0] = '1';
                integer.push_back('0');
            } else {
                ++integer[i - 1];
            }
        }
    }

    // The figure times 10^decimals, then split at the decimal point.
    integer.append(static_cast<std::size_t>(last + decimals), '0');
    const auto d = static_cast<std::size_t>(decimals);
    if (integer.size() <= d) {
        std::string padded(d - integer.size() + 1, '0');
        padded += integer;
        integer = std::move(padded);
    }
    Digits digits;
    digits.fraction = integer.substr(integer.size() - d);
    digits.integer = integer.substr(0, integer.size() - d);
    const std::size_t firstSignificant = digits.integer.find_first_not_of('0');
    digits.integer.erase(0, std::min(firstSignificant, digits.integer.size() - 1));
    const bool zero =
        digits.integer == "0" && digits.fraction.find_first_not_of('0') == std::string::npos;
    digits.negative = value < 0 && !zero;
    return digits;
}

QString assemble(const Digits& digits, const NumberSeparators& separators) {
    QString out;
    out.reserve(static_cast<qsizetype>(digits.integer.size() + digits.fraction.size() + 8));
    if (digits.negative)
        out += u'-';
    const std::size_t length = digits.integer.size();
    for (std::size_t i = 0; i < length; ++i) {
        if (i > 0 && (length - i) % 3 == 0)
            out += separators.group;
        out += QLatin1Char(digits.integer[i]);
    }
    if (!digits.fraction.empty()) {
        out += separators.decimal;
        out +=
            QLatin1String(digits.fraction.data(), static_cast<qsizetype>(digits.fraction.size()));
    }
    return out;
}

}  // namespace

NumberSeparators ChooseSeparators(const QString& group, const QString& decimal) {
    if (decimal.isEmpty() || group == decimal)
        return {};
    return {group, decimal};
}

NumberSeparators SeparatorsOf(const QLocale& locale) {
    return ChooseSeparators(locale.groupSeparator(), locale.decimalPoint());
}

QString FormatNumber(double value, int decimals, const NumberSeparators& separators) {
    if (!std::isfinite(value))
        return {};
    return assemble(roundedDigits(value, std::clamp(decimals, 0, kMaxDecimals)), separators);
}

QString FormatNumber(double value, int decimals, const QLocale& locale) {
    return FormatNumber(value, decimals, SeparatorsOf(locale));
}

NumberSeparators UserSeparators() {
    return SeparatorsOf(QLocale::system());
}

QString FormatNumberTrimmed(double value, int minimumDecimals, int maximumDecimals,
                            const NumberSeparators& separators) {
    if (!std::isfinite(value))
        return {};
    const int most = std::clamp(maximumDecimals, 0, kMaxDecimals);
    const auto least = static_cast<std::size_t>(std::clamp(minimumDecimals, 0, most));
    Digits digits = roundedDigits(value, most);
    std::string& fraction = digits.fraction;
    while (fraction.size() > least && fraction.back() == '0')
        fraction.pop_back();
    return assemble(digits, separators);
}

}  // namespace quorvane::project
