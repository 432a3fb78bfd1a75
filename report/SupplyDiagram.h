// The summary page's one-line diagram of the supply: the utility source, the utility
// transformer with PCC1 on its secondary, the user transformer with PCC2 on its
// secondary, and the load with the project's total load, drawn as vectors.
#pragma once

#include <QSizeF>
#include <QString>

class QPainter;
class QRectF;

namespace quorvane::report {

// Draws the diagram in dark lines on white, scaled to fit `area` with its proportions
// kept (line widths and texts scale with it) and centred; `totalLoad` (e.g. "1,200 kW")
// stands beside the load, elided when it is too long for its place. Both transformers
// are always drawn, whether or not the project specifies the utility's. An empty area
// draws nothing.
void PaintSupplyDiagram(QPainter& painter, const QRectF& area, const QString& totalLoad);

// The size the diagram is drawn at before it is scaled to its area.
QSizeF SupplyDiagramSize();

}  // namespace quorvane::report
