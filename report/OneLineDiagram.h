// One-line diagrams of the converter types offered on the wizard's system page: the
// supply bus, input reactor, transformer, rectifier bridges, DC link, inverter and motor
// of each type, drawn as vectors so the same drawing serves the window and the report.
#pragma once

#include <QSizeF>

class QPainter;
class QRectF;

namespace quorvane::report {

// The pictures a converter type can show; several type ids share one picture.
enum class DiagramGroup {
    None,  // no picture (an id that is not a converter type)
    LinearLoad,
    SixPulse,
    SixPulseLineReactor,
    SixPulseDcReactor,
    SixPulseBothReactors,
    PassiveFilter,
    ActiveFilter,
    TwelvePulseIsolation,
    TwelvePulseAuto,
    EighteenPulse,
    TwentyFourPulse,
};

// The picture of converter type id `applicationType` (0 … 13); DiagramGroup::None for
// any other id.
DiagramGroup DiagramGroupOf(int applicationType);

// Fills `area` white and draws the picture of `group` in dark lines, scaled to fit
// `area` with its proportions kept (line widths and texts scale with it) and centred.
// DiagramGroup::None and an empty area leave just the white (or nothing, when empty).
void PaintOneLineDiagram(QPainter& painter, const QRectF& area, DiagramGroup group);

// The size the pictures are drawn at before they are scaled to their area; a view shows
// them sharpest at this size.
QSizeF OneLineDiagramSize();

}  // namespace quorvane::report
