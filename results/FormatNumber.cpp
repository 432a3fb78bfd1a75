#include "results/FormatNumber.h"

namespace quorvane::results {

std::optional<ValueFormat> ParseValueFormat(const QString& format) {
    const QString base = QStringLiteral("#,##0");
    if (!format.startsWith(base))
        return std::nullopt;
    const QStringView rest = QStringView(format).mid(base.size());
    if (rest.isEmpty())
        return ValueFormat{};
    if (rest.front() != u'.' || rest.size() == 1)
        return std::nullopt;
    ValueFormat result;
    qsizetype i = 1;
    for (; i < rest.size() && rest[i] == u'0'; ++i)
        ++result.minimumDecimals;
    result.maximumDecimals = result.minimumDecimals;
    for (; i < rest.size() && rest[i] == u'#'; ++i)
        ++result.maximumDecimals;
    if (i != rest.size() || result.maximumDecimals > kMaxDecimals)
        return std::nullopt;
    return result;
}

QString FormatChartValue(double value, const QString& format, const NumberSeparators& separators) {
    const ValueFormat f = ParseValueFormat(format).value_or(ValueFormat{});
    return project::FormatNumberTrimmed(value, f.minimumDecimals, f.maximumDecimals, separators);
}

QString FormatChartValue(double value, const QString& format, const QLocale& locale) {
    return FormatChartValue(value, format, SeparatorsOf(locale));
}

}  // namespace quorvane::results
