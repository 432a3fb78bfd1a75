// The harmonic spectrum bar charts on screen: one view per results::ChartData. Qt Charts
// stays inside HarmonicChartView.cpp, so it can be replaced without touching the
// callers. The printer, PDF files and pictures get the same chart from
// results::PaintHarmonicChart, which needs no widgets.
#pragma once

#include <QList>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "results/ChartData.h"
#include "results/ChartScale.h"

class QChart;

namespace quorvane::shell {

namespace detail {
class HarmonicChart;
}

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
