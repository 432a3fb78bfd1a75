// The scale of a harmonic chart's left axis and the texts written on a chart, worked out
// from its ChartData alone: the same for the chart on screen and for a painted one.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "results/ChartData.h"

namespace quorvane::results {

// The left axis has at most this many steps from 0 to its maximum (so at most one tick
// more): a finer increment falls back to the automatic one.
inline constexpr double kMaximumAxisSteps = 20.0;
// The left axis' maximum stays within these bounds, whatever the data: smaller or larger
// values mean nothing in percent, amperes or volts, and only blow up the axis labels.
// Bars beyond them stand above the top of the plot all the same.
inline constexpr double kSmallestAxisMaximum = 1e-6;
inline constexpr double kLargestAxisMaximum = 1e9;

// The left axis as it is drawn: minimum 0, this maximum, a tick every `interval` below
// it and one at the maximum itself, each with its label.
struct ChartAxisScale {
    double maximum = 1.0;
    double interval = 0.2;
    QList<double> ticks;  // 0 first, the maximum last
    QStringList labels;   // the texts written at the ticks
};

// A round step (1, 2, 2.5 or 5 times a power of ten) of at least `raw`; 1 for a raw
// step that is not a positive finite number.
double RoundStep(double raw);

// A bar's value as a chart draws it: finite (0 otherwise) and within reach of the
// largest axis.
double ChartBarValue(double value);

// The left axis for `data`: its fixed maximum, or (automatic) the largest bar rounded
// up to a whole step, kept within 1e-6 … 1e9 whatever the data; the increment given
// rounded to a round step, or a round step of about a fifth of the range, never below
// the chart's minimum increment. The ticks stand at the multiples of that step below the
// maximum (one too close under the top is left out) and at the maximum, every one
// labelled in the chart's "#,##0.##" format with the user's separators. At most 20 steps
// from 0 to the maximum, for any data.
ChartAxisScale LeftAxisScale(const ChartData& data);

// The texts of the value labels of `data`, order 1 first: empty when the labels are
// hidden or the chart has no bars.
QStringList ChartValueLabels(const ChartData& data);

}  // namespace quorvane::results
