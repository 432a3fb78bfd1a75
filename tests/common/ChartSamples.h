// Chart data shared by the painter's and the view's tests: a filled spectrum, a chart
// with a fixed maximum, and a table of extreme data that must keep the left axis to a
// handful of ticks.
#pragma once

#include <QTest>
#include <limits>

#include "results/ChartData.h"

Q_DECLARE_METATYPE(quorvane::results::ChartData)

namespace quorvane::tests {

// A filled chart: order k at `fundamental` / k (order 1 the largest).
inline results::ChartData Spectrum(double fundamental = 100.0) {
    results::ChartData data;
    data.name = QStringLiteral("PCC2_MAIN_ITHD_CHART_M1");
    data.title = QStringLiteral("Harmonic Current Graph at PCC2 (Total System)");
    data.leftAxisTitle = QStringLiteral("%");
    data.axisLabelFormat = QStringLiteral("#,##0.##");
    for (int k = 0; k < results::kHarmonicOrders; ++k)
        data.values[std::size_t(k)] = fundamental / double(k + 1);
    data.bars = results::kHarmonicOrders;
    return data;
}

// A chart whose left axis is fixed at `maximum` (the scale rule's largest value).
inline results::ChartData Fixed(double maximum, double minimumIncrement = 0.0) {
    results::ChartData data = Spectrum(maximum * 2.0);
    data.automaticMaximum = false;
    data.maximum = maximum;
    data.minimumIncrement = minimumIncrement;
    return data;
}

constexpr int kMostTicks = 21;  // 20 steps from 0 to the maximum

// Rows of a "data" column (results::ChartData) that strain the left axis' scale.
inline void AddExtremeChartRows() {
    using results::ChartData;
    QTest::addColumn<ChartData>("data");

    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("zero at every order") << Spectrum(0.0);
    ChartData equal = Fixed(5.0);
    equal.values.fill(5.0);
    QTest::newRow("equal values") << equal;
    QTest::newRow("tiny values") << Spectrum(1e-30);
    QTest::newRow("tiny fixed maximum") << Fixed(1e-30);
    QTest::newRow("smallest double") << Fixed(std::numeric_limits<double>::denorm_min());
    QTest::newRow("huge values") << Spectrum(1e30);
    QTest::newRow("huge fixed maximum, voltage") << Fixed(1e30, 0.01);
    QTest::newRow("largest float") << Fixed(double(std::numeric_limits<float>::max()));
    ChartData tenth = Fixed(1e-9);
    tenth.increment = 1e-10;
    QTest::newRow("a tenth of a tiny maximum") << tenth;
    ChartData coarse = Fixed(3.0);
    coarse.increment = 1e12;
    QTest::newRow("increment above the maximum") << coarse;
    ChartData fine = Fixed(1e6);
    fine.increment = 1e-3;
    QTest::newRow("increment far too fine") << fine;
    QTest::newRow("minimum increment above the maximum") << Fixed(0.004, 1e6);
    QTest::newRow("negative values") << Spectrum(-50.0);
    ChartData broken = Fixed(kInfinity, kNaN);
    broken.values[0] = kInfinity;
    broken.values[1] = -kInfinity;
    broken.values[2] = kNaN;
    broken.increment = kNaN;
    broken.valueLabelsVisible = true;
    QTest::newRow("not finite") << broken;
}

}  // namespace quorvane::tests
