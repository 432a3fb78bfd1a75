// The drawing space the report's diagrams share: a canvas of fixed units scaled to fit an
// area of the painter, centred, clipped to it, on white, in dark antialiased lines.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <algorithm>

namespace quorvane::report {

inline const QColor kDiagramInk(0x20, 0x20, 0x20);

// Fills `area` white and sets the painter up so that drawing on a `canvas` of units fills
// `area` with its proportions kept, in lines of `lineWidth` units with `cap` and `join`.
// The caller saves the painter before and restores it after.
inline void BeginDiagramCanvas(QPainter& painter, const QRectF& area, const QSizeF& canvas,
                               qreal lineWidth, Qt::PenCapStyle cap, Qt::PenJoinStyle join) {
    painter.fillRect(area, Qt::white);
    const qreal scale = std::min(area.width() / canvas.width(), area.height() / canvas.height());
    painter.setClipRect(area, Qt::IntersectClip);
    painter.translate(area.center());
    painter.scale(scale, scale);
    painter.translate(-canvas.width() / 2.0, -canvas.height() / 2.0);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QPen pen(kDiagramInk, lineWidth);
    pen.setCapStyle(cap);
    pen.setJoinStyle(join);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
}

}  // namespace quorvane::report
