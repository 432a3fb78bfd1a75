#include "results/ChartScale.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "results/FormatNumber.h"

namespace quorvane::results {

namespace {

double Finite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// The decimals `value` needs to be written exactly, at most `most`.
int DecimalsOf(double value, int most) {
    int decimals = 0;
    while (decimals < most && std::abs(value * std::pow(10.0, decimals) -
                                       std::round(value * std::pow(10.0, decimals))) >
                                  1e-9 * std::max(1.0, std::abs(value) * std::pow(10.0, decimals)))
        ++decimals;
    return decimals;
}

// The ticks at the multiples of the interval below the maximum, and the maximum; a
// multiple less than a third of a step under the top is left out, so that its label and the
// top's stay apart.
void PlaceTicks(ChartAxisScale& scale, const QString& format) {
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const int allowed = format.isEmpty() ? 12 : point < 0 ? 0 : int(format.size() - point - 1);
    const int stepDecimals = DecimalsOf(scale.interval, allowed);
    const int topDecimals =
        DecimalsOf(scale.maximum, format.isEmpty() ? std::max(stepDecimals, 2) : allowed);
    const QLocale locale;
    const auto steps = static_cast<int>(
        std::min(std::floor(scale.maximum / scale.interval + 1e-9), kMaximumAxisSteps));
    for (int k = 0; k <= steps; ++k) {
        const double tick = double(k) * scale.interval;
        if (std::abs(tick - scale.maximum) <= 1e-9 * scale.maximum)
            break;
        if (k > 0 && scale.maximum - tick < scale.interval / 3.0)
            break;
        scale.ticks.append(tick);
        scale.labels.append(locale.toString(tick, 'f', stepDecimals));
    }
    scale.ticks.append(scale.maximum);
    scale.labels.append(locale.toString(scale.maximum, 'f', std::max(stepDecimals, topDecimals)));
}

}  // namespace

double RoundStep(double raw) {
    if (!(raw > 0.0) || !std::isfinite(raw))
        return 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (factor * power >= raw * (1.0 - 1e-9))
            return factor * power;
    return 10.0 * power;
}

double ChartBarValue(double value) {
    return std::clamp(Finite(value), -2.0 * kLargestAxisMaximum, 2.0 * kLargestAxisMaximum);
}

ChartAxisScale LeftAxisScale(const ChartData& data) {
    double largest = 0.0;
    if (data.bars > 0)
        for (const double value : data.values)
            largest = std::max(largest, Finite(value));
    largest = std::min(largest, kLargestAxisMaximum);
    const double minimumIncrement =
        std::clamp(Finite(data.minimumIncrement), 0.0, kLargestAxisMaximum);

    ChartAxisScale scale;
    const bool fixed = !data.automaticMaximum && data.maximum > 0.0 && std::isfinite(data.maximum);
    if (fixed) {
        scale.maximum = data.maximum;
    } else {
        const double range = largest > 0.0 ? largest : 1.0;
        const double step = std::max(RoundStep(range / 5.0), minimumIncrement);
        scale.maximum = std::ceil(range / step * (1.0 - 1e-12)) * step;
    }
    scale.maximum = std::clamp(scale.maximum, kSmallestAxisMaximum, kLargestAxisMaximum);

    // The increment given (a tenth of the maximum on the small charts), rounded up to a
    // round step, when it leaves a handful of ticks, else a round step of about a fifth of
    // the maximum.
    const double increment = Finite(data.increment) > 0.0 ? RoundStep(data.increment) : 0.0;
    if (increment > 0.0 && increment <= scale.maximum &&
        scale.maximum / increment <= kMaximumAxisSteps)
        scale.interval = std::max(increment, minimumIncrement);
    else
        scale.interval = std::max(RoundStep(scale.maximum / 5.0), minimumIncrement);
    if (!(scale.maximum / scale.interval <= kMaximumAxisSteps))
        scale.interval = RoundStep(scale.maximum / kMaximumAxisSteps);
    PlaceTicks(scale, data.axisLabelFormat);
    return scale;
}

QStringList ChartValueLabels(const ChartData& data) {
    QStringList texts;
    if (!data.valueLabelsVisible || data.bars <= 0)
        return texts;
    const QLocale locale;
    texts.reserve(kHarmonicOrders);
    for (const double value : data.values)
        texts.append(FormatChartValue(value, data.valueFormat, locale));
    return texts;
}

}  // namespace quorvane::results
