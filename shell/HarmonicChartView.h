// The harmonic spectrum bar charts: one view per results::ChartData on screen, and the
// same chart painted onto any QPainter (printer, PDF, image). Qt Charts stays inside
// HarmonicChartView.cpp, so it can be replaced without touching the callers.
#pragma once

#include <QList>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "results/ChartData.h"

class QChart;
class QPainter;

namespace quorvane::shell {

namespace detail {
class HarmonicChart;
}

// The left axis as it is drawn: minimum 0, this maximum, a tick every `interval`.
struct ChartAxisScale {
    double maximum = 1.0;
    double interval = 0.2;
};

// The left axis for `data`: its fixed maximum, or (automatic) the largest bar rounded
// up to a whole step, kept within 1e-6 … 1e9 whatever the data; the increment given, or
// a round step of about a fifth of the range, never below the chart's minimum
// increment. At most 20 steps from 0 to the maximum, for any data.
ChartAxisScale LeftAxisScale(const results::ChartData& data);

// The texts of the value labels of `data`, order 1 first: empty when the labels are
// hidden or the chart has no bars.
QStringList ChartValueLabels(const results::ChartData& data);

// Draws `data` into `area` of `painter` exactly as a HarmonicChartView shows it, scaled
// to the area; nothing is drawn outside it. Needs a QApplication.
void PaintHarmonicChart(QPainter& painter, const QRectF& area, const results::ChartData& data);

// Shows one chart. setData() only replaces the bar values, titles and axis settings of
// the chart built once in the constructor, so a refresh is cheap.
class HarmonicChartView : public QWidget {
    Q_OBJECT

  public:
    explicit HarmonicChartView(QWidget* parent = nullptr);
    ~HarmonicChartView() override;

    void setData(const results::ChartData& data);
    const results::ChartData& data() const { return m_data; }

    // The chart shown, for inspection (series, axes); owned by the view.
    QChart* chart() const;
    // The value labels drawn on the bars (empty when hidden).
    QStringList valueLabels() const;
    // Where the order labels 1 … 50 under the bottom axis are written, in the chart's
    // coordinates.
    QList<QRectF> orderLabelBoxes() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  private:
    results::ChartData m_data;
    std::unique_ptr<detail::HarmonicChart> m_chart;
};

}  // namespace quorvane::shell
