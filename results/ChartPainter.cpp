#include "results/ChartPainter.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace quorvane::results {

namespace {

// The bottom axis runs from order -1 to 51; the bars are 5 % of the space between two
// orders, as on screen.
constexpr double kFirstShownOrder = -1.0;
constexpr double kLastShownOrder = 51.0;
constexpr double kBarWidth = 0.05;
constexpr int kTitlePixelSize = 13;
constexpr int kAxisLabelPixelSize = 11;
constexpr int kValueLabelPixelSize = 10;
constexpr double kMargin = 10.0;
constexpr double kGap = 3.0;
constexpr double kTickLength = 4.0;
constexpr double kTickSpace = 6.0;  // under the plot, before the order labels
constexpr double kScreenDpi = 96.0;
constexpr int kTitleFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
const QColor kBarColour(Qt::red);
const QColor kBarShadeColour(0xb0, 0x00, 0x00);
const QColor kLabelTextColour(0x20, 0x20, 0x20);
const QColor kAxisColour(0x80, 0x80, 0x80);

QFont PixelFont(int pixelSize, bool bold = false) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace

double HarmonicChartLayout::orderX(double order) const {
    return plot.left() +
           (order - kFirstShownOrder) / (kLastShownOrder - kFirstShownOrder) * plot.width();
}

double HarmonicChartLayout::valueY(double value) const {
    return plot.bottom() - value / scale.maximum * plot.height();
}

HarmonicChartLayout LayOutHarmonicChart(const QSizeF& size, const ChartData& data) {
    HarmonicChartLayout layout;
    layout.scale = LeftAxisScale(data);
    layout.leftTicks = layout.scale.ticks;
    layout.leftLabels = layout.scale.labels;

    const QFontMetricsF title(PixelFont(kTitlePixelSize, true));
    const QFontMetricsF labels(PixelFont(kAxisLabelPixelSize));
    const QFontMetricsF axisTitle(PixelFont(kAxisLabelPixelSize, true));
    double labelWidth = 0.0;
    for (const QString& label : layout.leftLabels)
        labelWidth = std::max(labelWidth, labels.horizontalAdvance(label));

    // A title wider than the chart wraps onto more lines.
    const double titleHeight =
        data.title.isEmpty()
            ? 0.0
            : title.boundingRect(QRectF(0.0, 0.0, std::max(1.0, size.width() - 2.0 * kMargin), 1e6),
                                 kTitleFlags, data.title)
                      .height() +
                  2.0 * kGap;
    const double top = kMargin + titleHeight + labels.height() / 2.0;
    const double left = kMargin + (data.leftAxisTitle.isEmpty() ? 0.0 : axisTitle.height() + kGap) +
                        labelWidth + kGap + kTickLength;
    const double right = size.width() - kMargin - labels.horizontalAdvance(QStringLiteral("5"));
    const double width = right - left;

    // The order labels: across when "50" fits between two ticks, else upright with the
    // font shrunk until the labels' height fits.
    const double spacing = width / (kLastShownOrder - kFirstShownOrder);
    const QString widest = QString::number(kHarmonicOrders);
    layout.orderFont = PixelFont(kAxisLabelPixelSize);
    if (spacing > 0.0 && labels.horizontalAdvance(widest) + 2.0 > spacing) {
        layout.uprightOrders = true;
        int pixelSize = kAxisLabelPixelSize;
        while (pixelSize > 1 && QFontMetricsF(layout.orderFont).height() > spacing)
            layout.orderFont.setPixelSize(--pixelSize);
    }
    layout.valueFont = PixelFont(std::min(kValueLabelPixelSize, layout.orderFont.pixelSize()));
    const QFontMetricsF orders(layout.orderFont);
    const double orderHeight =
        layout.uprightOrders ? orders.horizontalAdvance(widest) : orders.height();
    const double bottom = size.height() - kMargin -
                          (data.bottomAxisTitle.isEmpty() ? 0.0 : axisTitle.height() + kGap) -
                          orderHeight - kTickSpace;
    if (width <= 0.0 || bottom - top <= 0.0)
        return layout;  // no room for a plot
    layout.plot = QRectF(left, top, width, bottom - top);

    layout.orderLabelBoxes.reserve(kHarmonicOrders);
    const double labelsTop = layout.plot.bottom() + kTickSpace;
    for (int order = 1; order <= kHarmonicOrders; ++order) {
        const double x = layout.orderX(double(order));
        const double textWidth = orders.horizontalAdvance(QString::number(order));
        if (layout.uprightOrders)
            layout.orderLabelBoxes.append(
                QRectF(x - orders.height() / 2.0, labelsTop, orders.height(), textWidth));
        else
            layout.orderLabelBoxes.append(
                QRectF(x - textWidth / 2.0, labelsTop, textWidth, orders.height()));
    }
    return layout;
}

namespace {

void PaintTitles(QPainter& painter, const QSizeF& size, const HarmonicChartLayout& layout,
                 const ChartData& data) {
    painter.setPen(Qt::black);
    painter.setFont(PixelFont(kTitlePixelSize, true));
    painter.drawText(QRectF(kMargin, kMargin, size.width() - 2.0 * kMargin, layout.plot.top()),
                     kTitleFlags, data.title);

    const QFont axisTitleFont = PixelFont(kAxisLabelPixelSize, true);
    const QFontMetricsF axisTitle(axisTitleFont);
    painter.setFont(axisTitleFont);
    double labelsBottom = layout.plot.bottom() + kTickSpace;
    for (const QRectF& box : layout.orderLabelBoxes)
        labelsBottom = std::max(labelsBottom, box.bottom());
    painter.drawText(
        QRectF(layout.plot.left(), labelsBottom + kGap, layout.plot.width(), axisTitle.height()),
        Qt::AlignHCenter | Qt::AlignTop, data.bottomAxisTitle);

    painter.save();
    painter.translate(kMargin, layout.plot.bottom());
    painter.rotate(-90.0);
    painter.drawText(QRectF(0.0, 0.0, layout.plot.height(), axisTitle.height()),
                     Qt::AlignHCenter | Qt::AlignTop, data.leftAxisTitle);
    painter.restore();
}

void PaintAxes(QPainter& painter, const HarmonicChartLayout& layout) {
    const QRectF& plot = layout.plot;
    painter.setPen(QPen(kAxisColour, 1.0));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());

    // Left axis: a tick and a label at every step.
    const QFont labelFont = PixelFont(kAxisLabelPixelSize);
    const QFontMetricsF labels(labelFont);
    painter.setFont(labelFont);
    for (qsizetype k = 0; k < layout.leftTicks.size(); ++k) {
        const double y = layout.valueY(layout.leftTicks[k]);
        painter.setPen(QPen(kAxisColour, 1.0));
        painter.drawLine(QPointF(plot.left() - kTickLength, y), QPointF(plot.left(), y));
        painter.setPen(Qt::black);
        const QRectF box(0.0, y - labels.height() / 2.0, plot.left() - kTickLength - kGap,
                         labels.height());
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, layout.leftLabels[k]);
    }

    // Bottom axis: a tick at every order from -1 to 51, the labels 1 … 50.
    painter.setPen(QPen(kAxisColour, 1.0));
    for (int order = int(kFirstShownOrder); order <= int(kLastShownOrder); ++order) {
        const double x = layout.orderX(double(order));
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + kTickLength));
    }
    painter.setPen(Qt::black);
    painter.setFont(layout.orderFont);
    const QFontMetricsF orders(layout.orderFont);
    for (qsizetype k = 0; k < layout.orderLabelBoxes.size(); ++k) {
        const QRectF& box = layout.orderLabelBoxes[k];
        const QString text = QString::number(k + 1);
        if (layout.uprightOrders) {
            painter.save();
            painter.translate(box.left() + orders.ascent(), box.bottom());
            painter.rotate(-90.0);
            painter.drawText(QPointF(0.0, 0.0), text);
            painter.restore();
        } else {
            painter.drawText(QPointF(box.left(), box.top() + orders.ascent()), text);
        }
    }
}

// The bars stand on the bottom axis; a bar above the axis' maximum is cut at the top.
void PaintBars(QPainter& painter, const HarmonicChartLayout& layout, const ChartData& data) {
    if (data.bars <= 0)
        return;
    const QRectF& plot = layout.plot;
    const double width = kBarWidth * plot.width() / (kLastShownOrder - kFirstShownOrder);
    for (int k = 0; k < kHarmonicOrders; ++k) {
        const double value = ChartBarValue(data.values[std::size_t(k)]);
        if (value == 0.0)
            continue;
        PaintBar(painter, plot, layout.orderX(double(k + 1)), width, layout.valueY(value));
    }
}

// Upright texts reading upwards, dark on white, just above each bar and inside the plot;
// a bar cut off at the top gets its label at the top of the plot.
void PaintValueLabels(QPainter& painter, const HarmonicChartLayout& layout, const ChartData& data) {
    const QStringList texts = ChartValueLabels(data);
    if (texts.isEmpty())
        return;
    const QRectF& plot = layout.plot;
    painter.save();
    painter.setClipRect(plot.adjusted(-2.0, -2.0, 2.0, 2.0), Qt::IntersectClip);
    painter.setFont(layout.valueFont);
    const QFontMetricsF metrics(layout.valueFont);
    for (qsizetype k = 0; k < texts.size() && k < kHarmonicOrders; ++k) {
        const double value = std::max(0.0, ChartBarValue(data.values[std::size_t(k)]));
        PaintValueLabel(painter, plot, layout.orderX(double(k + 1)), layout.valueY(value), texts[k],
                        metrics);
    }
    painter.restore();
}

}  // namespace

void PaintBar(QPainter& painter, const QRectF& plot, double x, double width, double top) {
    // In device pixels: the painter only translates and scales here.
    const QTransform toDevice = painter.deviceTransform();
    const QRectF plotOnDevice = toDevice.mapRect(plot);
    const QPointF centre = toDevice.map(QPointF(x, plot.bottom()));
    const double barTop =
        toDevice.map(QPointF(x, std::clamp(top, plot.top() - 1.0, plot.bottom() + 1.0))).y();
    const double deviceWidth =
        std::max(2.0, std::round(std::abs(toDevice.m11()) * std::max(0.0, width)));
    const double left = std::round(centre.x() - deviceWidth / 2.0);
    double upper = std::round(std::min(barTop, centre.y()));
    double lower = std::round(std::max(barTop, centre.y()));
    if (lower - upper < 1.0) {  // a value too small to see still shows as a line
        if (barTop <= centre.y())
            upper = lower - 1.0;
        else
            lower = upper + 1.0;
    }
    const QRectF bar(left, upper, deviceWidth, lower - upper);

    // Pure red on the left half (as the bars' colour is kept in a reduced palette), shaded
    // towards the right edge.
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    gradient.setColorAt(0.0, kBarColour);
    gradient.setColorAt(0.5, kBarColour);
    gradient.setColorAt(1.0, kBarShadeColour);
    painter.save();
    painter.resetTransform();
    painter.setClipRect(plotOnDevice, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRect(bar);
    painter.restore();
}

void PaintValueLabel(QPainter& painter, const QRectF& plot, double x, double barTop,
                     const QString& text, const QFontMetricsF& metrics) {
    const double height = metrics.height();
    const double width = metrics.horizontalAdvance(text) + 2.0;
    const double base =
        std::max(plot.top() + width + 1.0, std::clamp(barTop, plot.top(), plot.bottom()) - 2.0);
    painter.save();
    painter.translate(x - height / 2.0, base);
    painter.rotate(-90.0);
    const QRectF box(0.0, 0.0, width, height);
    painter.fillRect(box, Qt::white);
    painter.setPen(kLabelTextColour);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

void PaintHarmonicChart(QPainter& painter, const QRectF& area, const ChartData& data) {
    if (!area.isValid() || area.isEmpty())
        return;
    // Laid out in screen pixels at the area's size, then scaled onto the device, so
    // texts keep their size on paper.
    double scale = 1.0;
    if (const QPaintDevice* device = painter.device(); device && device->logicalDpiX() > 0)
        scale = std::max(1.0, device->logicalDpiX() / kScreenDpi);
    const QSizeF size = area.size() / scale;

    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(area.topLeft());
    painter.scale(scale, scale);

    const HarmonicChartLayout layout = LayOutHarmonicChart(size, data);
    if (!layout.plot.isEmpty()) {
        PaintTitles(painter, size, layout, data);
        PaintAxes(painter, layout);
        PaintValueLabels(painter, layout, data);
        PaintBars(painter, layout, data);
    }
    painter.restore();
}

}  // namespace quorvane::results
