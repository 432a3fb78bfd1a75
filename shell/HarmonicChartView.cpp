#include "shell/HarmonicChartView.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QPainter>
#include <QPen>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "results/ChartPainter.h"
#include "results/ChartScale.h"

namespace quorvane::shell {

using results::ChartAxisScale;
using results::ChartData;
using results::ChartValueLabels;
using results::kHarmonicOrders;
using results::LeftAxisScale;

namespace {

// The bars stand at x = order - 1 (the series' own index); the bottom axis shows that
// index as the order, from -1 to 51 with a tick at every order.
constexpr double kFirstShownOrder = -1.0;
constexpr double kLastShownOrder = 51.0;
constexpr double kBarWidth = 0.05;  // of the space between two orders
constexpr int kTitlePixelSize = 13;
constexpr int kAxisLabelPixelSize = 11;
constexpr int kValueLabelPixelSize = 10;

double Finite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// What Qt Charts would squeeze, hide or make slow is drawn here, on top of the chart:
// the bottom axis' ticks, the order labels under them (every one of them: upright and
// smaller when the orders stand close), the bottom axis title under them, and the bars'
// value labels (upright text reading upwards, dark on white, just above each bar and
// inside the plot area) and the bars themselves, over their labels, snapped to whole
// device pixels and at least 2 of them wide (the series' own bars are not drawn: Qt
// Charts draws a bar of 5 % at a pixel or two, broken up by its outline).
class ChartOverlay : public QGraphicsItem {
  public:
    ChartOverlay(QChart* chart, QBarSeries* series, const QPen& tickPen)
        : QGraphicsItem(chart), m_chart(chart), m_series(series), m_tickPen(tickPen) {
        setZValue(100.0);
        m_valueFont.setPixelSize(kValueLabelPixelSize);
        m_orderFont.setPixelSize(kAxisLabelPixelSize);
        m_titleFont.setPixelSize(kAxisLabelPixelSize);
        m_titleFont.setBold(true);
    }

    void setBars(const QStringList& texts, const std::array<double, kHarmonicOrders>& values,
                 bool shown) {
        if (texts == m_texts && values == m_values && shown == m_barsShown)
            return;
        m_texts = texts;
        m_values = values;
        m_barsShown = shown;
        update();
    }
    const QStringList& valueLabels() const { return m_texts; }

    void setBottomTitle(const QString& title) {
        m_bottomTitle = title;
        update();
    }

    // Fits the order labels to the plot area's width; returns the height they and the
    // bottom title need under the axis, in pixels.
    double fit(const QRectF& plot) {
        prepareGeometryChange();
        m_bounds = m_chart->rect();
        const double spacing = plot.width() / (kLastShownOrder - kFirstShownOrder);
        const QString widest = QString::number(kHarmonicOrders);
        m_upright = false;
        m_orderFont.setPixelSize(kAxisLabelPixelSize);
        if (spacing > 0.0 && QFontMetricsF(m_orderFont).horizontalAdvance(widest) + 2.0 > spacing) {
            m_upright = true;
            int pixelSize = kAxisLabelPixelSize;
            while (pixelSize > 1 && QFontMetricsF(m_orderFont).height() > spacing) {
                --pixelSize;
                m_orderFont.setPixelSize(pixelSize);
            }
        }
        m_valueFont.setPixelSize(std::min(kValueLabelPixelSize, m_orderFont.pixelSize()));
        const QFontMetricsF metrics(m_orderFont);
        const double labels = m_upright ? metrics.horizontalAdvance(widest) : metrics.height();
        return kTickSpace + labels + kGap + QFontMetricsF(m_titleFont).height();
    }

    QRectF boundingRect() const override { return m_bounds; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QRectF plot = m_chart->plotArea();
        painter->save();
        paintTicks(*painter, plot);
        paintOrders(*painter, plot);
        paintValues(*painter, plot);
        paintBars(*painter, plot);
        painter->restore();
    }

  private:
    static constexpr double kTickSpace = 6.0;   // the axis' ticks under the plot area
    static constexpr double kTickLength = 4.0;  // as Qt Charts draws them
    static constexpr double kGap = 3.0;

    // A tick under the bottom axis at every order from -1 to 51 (from just under the
    // axis line, which the bars cover).
    void paintTicks(QPainter& painter, const QRectF& plot) const {
        painter.setPen(m_tickPen);
        for (int index = int(kFirstShownOrder) - 1; index <= int(kLastShownOrder) - 1; ++index) {
            const double x = m_chart->mapToPosition(QPointF(double(index), 0.0), m_series).x();
            painter.drawLine(QPointF(x, plot.bottom() + 1.0),
                             QPointF(x, plot.bottom() + kTickLength));
        }
    }

    void paintOrders(QPainter& painter, const QRectF& plot) const {
        painter.setFont(m_orderFont);
        painter.setPen(Qt::black);
        const QFontMetricsF metrics(m_orderFont);
        double labelsBottom = plot.bottom() + kTickSpace;
        const QList<QRectF> boxes = orderLabelBoxes();
        for (qsizetype k = 0; k < boxes.size(); ++k) {
            const QRectF& box = boxes[k];
            const QString text = QString::number(k + 1);
            if (m_upright) {
                painter.save();
                painter.translate(box.left() + metrics.ascent(), box.bottom());
                painter.rotate(-90.0);
                painter.drawText(QPointF(0.0, 0.0), text);
                painter.restore();
            } else {
                painter.drawText(QPointF(box.left(), box.top() + metrics.ascent()), text);
            }
            labelsBottom = std::max(labelsBottom, box.bottom());
        }
        painter.setFont(m_titleFont);
        const QRectF title(plot.left(), labelsBottom + kGap, plot.width(),
                           QFontMetricsF(m_titleFont).height());
        painter.drawText(title, Qt::AlignHCenter | Qt::AlignTop, m_bottomTitle);
    }

  public:
    // Where the order labels 1 … 50 are written, in chart coordinates.
    QList<QRectF> orderLabelBoxes() const {
        QList<QRectF> boxes;
        const QRectF plot = m_chart->plotArea();
        const QFontMetricsF metrics(m_orderFont);
        const double top = plot.bottom() + kTickSpace;
        boxes.reserve(kHarmonicOrders);
        for (int order = 1; order <= kHarmonicOrders; ++order) {
            const double x = m_chart->mapToPosition(QPointF(double(order - 1), 0.0), m_series).x();
            const double width = metrics.horizontalAdvance(QString::number(order));
            if (m_upright)
                boxes.append(QRectF(x - metrics.height() / 2.0, top, metrics.height(), width));
            else
                boxes.append(QRectF(x - width / 2.0, top, width, metrics.height()));
        }
        return boxes;
    }

  private:
    void paintValues(QPainter& painter, const QRectF& plot) const {
        if (m_texts.isEmpty())
            return;
        painter.save();
        painter.setClipRect(plot.adjusted(-2.0, -2.0, 2.0, 2.0));
        painter.setFont(m_valueFont);
        const QFontMetricsF metrics(m_valueFont);
        for (qsizetype k = 0; k < m_texts.size() && k < kHarmonicOrders; ++k) {
            const double value = std::max(0.0, Finite(m_values[std::size_t(k)]));
            const QPointF top = m_chart->mapToPosition(QPointF(double(k), value), m_series);
            results::PaintValueLabel(painter, plot, top.x(), top.y(), m_texts[k], metrics);
        }
        painter.restore();
    }

    void paintBars(QPainter& painter, const QRectF& plot) const {
        if (!m_barsShown)
            return;
        const double spacing = m_chart->mapToPosition(QPointF(1.0, 0.0), m_series).x() -
                               m_chart->mapToPosition(QPointF(0.0, 0.0), m_series).x();
        for (int k = 0; k < kHarmonicOrders; ++k) {
            const double value = results::ChartBarValue(m_values[std::size_t(k)]);
            if (value == 0.0)
                continue;
            const QPointF top = m_chart->mapToPosition(QPointF(double(k), value), m_series);
            results::PaintBar(painter, plot, top.x(), kBarWidth * spacing, top.y());
        }
    }

    QChart* m_chart;
    QBarSeries* m_series;
    QPen m_tickPen;
    QFont m_valueFont;
    QFont m_orderFont;
    QFont m_titleFont;
    bool m_upright = false;
    QString m_bottomTitle;
    QRectF m_bounds;
    QStringList m_texts;
    std::array<double, kHarmonicOrders> m_values{};
    bool m_barsShown = false;
};

}  // namespace

namespace detail {

// The one Qt Charts chart behind a view or a painting: built once with the fixed
// set-up, then brought in step with a ChartData by apply().
class HarmonicChart {
  public:
    HarmonicChart() {
        m_chart = new QChart;
        m_chart->legend()->hide();
        m_chart->setAnimationOptions(QChart::NoAnimation);
        m_chart->setBackgroundBrush(Qt::white);
        m_chart->setBackgroundPen(Qt::NoPen);
        m_chart->setBackgroundRoundness(0.0);
        m_chart->setDropShadowEnabled(false);
        m_chart->setLocalizeNumbers(true);
        QFont titleFont = m_chart->titleFont();
        titleFont.setPixelSize(kTitlePixelSize);
        titleFont.setBold(true);
        m_chart->setTitleFont(titleFont);
        m_chart->setTitleBrush(Qt::black);

        // The series holds the values and sets the scale; the overlay draws the bars.
        m_set = new QBarSet(QString());
        m_set->setBrush(Qt::NoBrush);
        m_set->setPen(Qt::NoPen);
        for (int k = 0; k < kHarmonicOrders; ++k)
            m_set->append(0.0);

        m_series = new QBarSeries;
        m_series->setBarWidth(kBarWidth);
        m_series->setLabelsVisible(false);
        m_series->append(m_set);
        m_chart->addSeries(m_series);

        QFont axisFont;
        axisFont.setPixelSize(kAxisLabelPixelSize);
        QFont axisTitleFont = axisFont;
        axisTitleFont.setBold(true);

        // The bottom axis draws its line; the overlay draws a tick at every order, their
        // labels and the title. (Qt Charts' own 53 ticks would come with 53 hidden labels
        // that it lays out as text again at every layout of the chart: most of the time
        // of a refresh.)
        m_bottom = new QValueAxis;
        m_bottom->setRange(kFirstShownOrder - 1.0, kLastShownOrder - 1.0);
        m_bottom->setTickType(QValueAxis::TicksFixed);
        m_bottom->setTickCount(2);
        m_bottom->setGridLineVisible(false);
        m_bottom->setMinorGridLineVisible(false);
        m_bottom->setLabelsVisible(false);
        m_bottom->setTitleVisible(false);
        m_chart->addAxis(m_bottom, Qt::AlignBottom);
        m_series->attachAxis(m_bottom);

        // Ticks and labels where the scale puts them: at round steps and at the top.
        m_left = new QCategoryAxis;
        m_left->setGridLineVisible(false);
        m_left->setMinorGridLineVisible(false);
        m_left->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        m_left->setStartValue(0.0);
        m_left->setLabelsFont(axisFont);
        m_left->setTitleFont(axisTitleFont);
        m_chart->addAxis(m_left, Qt::AlignLeft);
        m_series->attachAxis(m_left);

        m_overlay = new ChartOverlay(m_chart, m_series, m_bottom->linePen());
        QObject::connect(m_chart, &QChart::plotAreaChanged, m_chart,
                         [this](const QRectF& plot) { fitOverlay(plot); });
        apply(ChartData{}, true);
    }

    // Owned by whoever shows it (the QChartView or a QGraphicsScene).
    QChart* chart() const { return m_chart; }
    QStringList valueLabels() const { return m_overlay->valueLabels(); }
    QList<QRectF> orderLabelBoxes() const { return m_overlay->orderLabelBoxes(); }

    void apply(const ChartData& data, bool force = false) {
        if (force || data.title != m_title) {
            m_title = data.title;
            m_chart->setTitle(data.title);
        }
        if (force || data.bottomAxisTitle != m_bottomTitle) {
            m_bottomTitle = data.bottomAxisTitle;
            m_overlay->setBottomTitle(data.bottomAxisTitle);
        }
        if (force || data.leftAxisTitle != m_leftTitle) {
            m_leftTitle = data.leftAxisTitle;
            m_left->setTitleText(data.leftAxisTitle);
        }

        const bool hasBars = data.bars > 0;
        for (int k = 0; k < kHarmonicOrders; ++k) {
            const double value =
                hasBars ? results::ChartBarValue(data.values[std::size_t(k)]) : 0.0;
            if (force || m_set->at(k) != value)
                m_set->replace(k, value);
        }
        m_series->setVisible(hasBars);

        const ChartAxisScale scale = LeftAxisScale(data);
        if (force || scale.maximum != m_scale.maximum || scale.interval != m_scale.interval ||
            scale.labels != m_scale.labels) {
            m_scale = scale;
            setLeftScale(scale);
        }

        m_overlay->setBars(ChartValueLabels(data), data.values, hasBars);
    }

  private:
    // The categories end at the ticks, each named by its label. The interval is kept for
    // whoever inspects the axis; the category axis draws only its categories.
    void setLeftScale(const ChartAxisScale& scale) {
        for (const QString& label : m_left->categoriesLabels())
            m_left->remove(label);
        m_left->setRange(0.0, scale.maximum);
        m_left->setTickInterval(scale.interval);
        for (qsizetype k = 0; k < scale.ticks.size(); ++k)
            m_left->append(scale.labels[k], scale.ticks[k]);
    }

    // Room under the plot for the overlay's order labels and bottom title.
    void fitOverlay(const QRectF& plot) {
        const int bottom = int(std::ceil(m_overlay->fit(plot)));
        QMargins margins = m_chart->margins();
        if (margins.bottom() != bottom) {
            margins.setBottom(bottom);
            m_chart->setMargins(margins);
        }
    }

    QChart* m_chart = nullptr;
    QBarSet* m_set = nullptr;
    QBarSeries* m_series = nullptr;
    QValueAxis* m_bottom = nullptr;
    QCategoryAxis* m_left = nullptr;
    ChartOverlay* m_overlay = nullptr;
    QString m_title;
    QString m_bottomTitle;
    QString m_leftTitle;
    ChartAxisScale m_scale;
};

}  // namespace detail

HarmonicChartView::HarmonicChartView(QWidget* parent)
    : QWidget(parent), m_chart(std::make_unique<detail::HarmonicChart>()) {
    auto* view = new QChartView(m_chart->chart(), this);
    view->setRenderHint(QPainter::Antialiasing, false);
    view->setRubberBand(QChartView::NoRubberBand);
    view->setBackgroundBrush(Qt::white);
    view->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
}

HarmonicChartView::~HarmonicChartView() = default;

void HarmonicChartView::setData(const ChartData& data) {
    m_data = data;
    m_chart->apply(m_data);
}

QChart* HarmonicChartView::chart() const {
    return m_chart->chart();
}

QStringList HarmonicChartView::valueLabels() const {
    return m_chart->valueLabels();
}

QList<QRectF> HarmonicChartView::orderLabelBoxes() const {
    return m_chart->orderLabelBoxes();
}

QSize HarmonicChartView::sizeHint() const {
    return {640, 360};
}

QSize HarmonicChartView::minimumSizeHint() const {
    return {240, 160};
}

}  // namespace quorvane::shell
