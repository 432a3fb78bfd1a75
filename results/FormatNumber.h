// Numbers as the results display, the charts and the report show them: FormatNumber
// (the project layer's one number rule, named here too) and the value formats of the
// chart labels.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

#include "project/FormatNumber.h"

namespace quorvane::results {

using project::ChooseSeparators;
using project::FormatNumber;
using project::kMaxDecimals;
using project::kSignificantDigits;
using project::NumberSeparators;
using project::SeparatorsOf;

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
