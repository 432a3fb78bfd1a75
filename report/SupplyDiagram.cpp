#include "report/SupplyDiagram.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "report/DiagramCanvas.h"

namespace quorvane::report {

namespace {

// The drawing is laid out on a 180 × 250 canvas, top to bottom along one vertical line,
// its labels to the right of it; then scaled to the target area.
constexpr qreal kCanvasWidth = 180.0;
constexpr qreal kCanvasHeight = 250.0;
constexpr qreal kLineX = 46.0;
constexpr qreal kLabelX = 74.0;
constexpr qreal kSourceY = 22.0;
constexpr qreal kSourceRadius = 13.0;
constexpr qreal kWindingRadius = 13.0;
constexpr qreal kWindingOffset = 9.0;  // each winding's centre from the transformer's centre
constexpr qreal kUtilityTransformerY = 78.0;
constexpr qreal kPcc1Y = 118.0;
constexpr qreal kUserTransformerY = 158.0;
constexpr qreal kPcc2Y = 198.0;
constexpr qreal kArrowTipY = 236.0;
constexpr qreal kBusHalfWidth = 30.0;
constexpr qreal kLineWidth = 1.6;
constexpr qreal kBusWidth = 4.0;

QFont LabelFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setLetterSpacing(QFont::PercentageSpacing, 100.0);  // no ligatures: text reads as written
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void Label(QPainter& painter, const QRectF& box, const QString& text, int pixelSize, bool bold) {
    const QFont font = LabelFont(pixelSize, bold);
    painter.setFont(font);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

// Two overlapping windings centred on (kLineX, y).
void Transformer(QPainter& painter, qreal y) {
    painter.drawEllipse(QPointF(kLineX, y - kWindingOffset), kWindingRadius, kWindingRadius);
    painter.drawEllipse(QPointF(kLineX, y + kWindingOffset), kWindingRadius, kWindingRadius);
}

void Bus(QPainter& painter, qreal y) {
    painter.save();
    QPen bus = painter.pen();
    bus.setWidthF(kBusWidth);
    bus.setCapStyle(Qt::FlatCap);
    painter.setPen(bus);
    painter.drawLine(QPointF(kLineX - kBusHalfWidth, y), QPointF(kLineX + kBusHalfWidth, y));
    painter.restore();
}

void Source(QPainter& painter) {
    painter.drawEllipse(QPointF(kLineX, kSourceY), kSourceRadius, kSourceRadius);
    QPainterPath wave;
    const int steps = 24;
    const qreal width = kSourceRadius * 1.3;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = static_cast<qreal>(i) / steps;
        const QPointF point(kLineX - width / 2.0 + width * t,
                            kSourceY - std::sin(t * 2.0 * std::numbers::pi) * kSourceRadius * 0.35);
        if (i == 0)
            wave.moveTo(point);
        else
            wave.lineTo(point);
    }
    painter.drawPath(wave);
}

void LoadArrow(QPainter& painter) {
    painter.save();
    painter.setBrush(kDiagramInk);
    QPainterPath arrow;
    arrow.moveTo(kLineX, kArrowTipY);
    arrow.lineTo(kLineX - 6.0, kArrowTipY - 11.0);
    arrow.lineTo(kLineX + 6.0, kArrowTipY - 11.0);
    arrow.closeSubpath();
    painter.drawPath(arrow);
    painter.restore();
}

}  // namespace

QSizeF SupplyDiagramSize() {
    return {kCanvasWidth, kCanvasHeight};
}

void PaintSupplyDiagram(QPainter& painter, const QRectF& area, const QString& totalLoad) {
    if (!area.isValid() || !std::isfinite(area.width()) || !std::isfinite(area.height()))
        return;

    painter.save();
    BeginDiagramCanvas(painter, area, QSizeF(kCanvasWidth, kCanvasHeight), kLineWidth, Qt::FlatCap,
                       Qt::MiterJoin);

    // The one line, from the source down to the load, broken by the windings.
    const qreal utilityTop = kUtilityTransformerY - kWindingOffset - kWindingRadius;
    const qreal utilityBottom = kUtilityTransformerY + kWindingOffset + kWindingRadius;
    const qreal userTop = kUserTransformerY - kWindingOffset - kWindingRadius;
    const qreal userBottom = kUserTransformerY + kWindingOffset + kWindingRadius;
    painter.drawLine(QPointF(kLineX, kSourceY + kSourceRadius), QPointF(kLineX, utilityTop));
    painter.drawLine(QPointF(kLineX, utilityBottom), QPointF(kLineX, userTop));
    painter.drawLine(QPointF(kLineX, userBottom), QPointF(kLineX, kArrowTipY - 10.0));

    Source(painter);
    Transformer(painter, kUtilityTransformerY);
    Bus(painter, kPcc1Y);
    Transformer(painter, kUserTransformerY);
    Bus(painter, kPcc2Y);
    LoadArrow(painter);

    const qreal labelWidth = kCanvasWidth - kLabelX;
    Label(painter, QRectF(kLabelX, kSourceY - 8.0, labelWidth, 16.0), QStringLiteral("Utility"), 10,
          true);
    Label(painter, QRectF(kLabelX, kUtilityTransformerY - 12.0, labelWidth, 12.0),
          QStringLiteral("Utility"), 9, false);
    Label(painter, QRectF(kLabelX, kUtilityTransformerY, labelWidth, 12.0),
          QStringLiteral("transformer"), 9, false);
    Label(painter, QRectF(kLineX + kBusHalfWidth + 6.0, kPcc1Y - 8.0, labelWidth, 16.0),
          QStringLiteral("PCC1"), 10, true);
    Label(painter, QRectF(kLabelX, kUserTransformerY - 12.0, labelWidth, 12.0),
          QStringLiteral("User"), 9, false);
    Label(painter, QRectF(kLabelX, kUserTransformerY, labelWidth, 12.0),
          QStringLiteral("transformer"), 9, false);
    Label(painter, QRectF(kLineX + kBusHalfWidth + 6.0, kPcc2Y - 8.0, labelWidth, 16.0),
          QStringLiteral("PCC2"), 10, true);
    Label(painter, QRectF(kLabelX - 12.0, kArrowTipY - 26.0, labelWidth + 12.0, 13.0),
          QStringLiteral("Load"), 10, true);
    Label(painter, QRectF(kLabelX - 12.0, kArrowTipY - 13.0, labelWidth + 12.0, 13.0), totalLoad,
          10, false);
    painter.restore();
}

}  // namespace quorvane::report
