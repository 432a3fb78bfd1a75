// Numbers as the results display, the charts and the report show them: fixed decimals
// with the user's separators (FormatNumber), and the value formats of the chart labels.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace quorvane::results {

// The digit-grouping and decimal separators a figure is written with.
struct NumberSeparators {
    QString group = QStringLiteral(",");
    QString decimal = QStringLiteral(".");
    bool operator==(const NumberSeparators&) const = default;
};

// The separators to use for a locale's pair: the pair itself, or "," and "." when the
// two are the same (a figure must never be ambiguous).
NumberSeparators ChooseSeparators(const QString& group, const QString& decimal);
NumberSeparators SeparatorsOf(const QLocale& locale);

// Most significant digits a figure shows; digits past these are shown as zeros.
inline constexpr int kSignificantDigits = 10;
// Decimals are taken within 0 … kMaxDecimals.
inline constexpr int kMaxDecimals = 15;

// Fixed-point text with exactly `decimals` decimals, rounded half away from zero, the
// group separator every three integer digits. The value is taken as the shortest decimal
// that reads back as the same double (so 0.15 is a tie, as the user reads it). At most
// kSignificantDigits digits are significant: a figure is rounded (once) at its tenth
// significant digit or at its last decimal, whichever is coarser, and any integer digits
// beyond the tenth read as zeros. A value that rounds to zero has no sign. A value that
// is not finite gives an empty text.
QString FormatNumber(double value, int decimals, const NumberSeparators& separators);
QString FormatNumber(double value, int decimals, const QLocale& locale);

// A chart value format: "#,##0" with optional decimals, e.g. "#,##0.0" (exactly one),
// "#,##0.##" (up to two, trailing zeros dropped) or "#,##0.#".
struct ValueFormat {
    int minimumDecimals = 0;
    int maximumDecimals = 0;
};
// Nothing when the text is not such a format.
std::optional<ValueFormat> ParseValueFormat(const QString& format);

// A bar value or axis label in the given format; an unknown format is taken as "#,##0".
QString FormatChartValue(double value, const QString& format, const NumberSeparators& separators);
QString FormatChartValue(double value, const QString& format, const QLocale& locale);

}  // namespace quorvane::results
