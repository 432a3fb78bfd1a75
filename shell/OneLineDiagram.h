// One-line diagrams of the converter types offered on the wizard's system page: the
// supply bus, input reactor, transformer, rectifier bridges, DC link, inverter and motor
// of each type, drawn as vectors so the same drawing serves the window and the report.
#pragma once

#include <QSize>
#include <QWidget>

class QPainter;
class QPaintEvent;
class QRectF;

namespace quorvane::shell {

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

// Shows the picture of one group, scaled to the widget.
class OneLineDiagramView : public QWidget {
    Q_OBJECT

  public:
    explicit OneLineDiagramView(QWidget* parent = nullptr);

    DiagramGroup group() const { return m_group; }
    void setGroup(DiagramGroup group);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    DiagramGroup m_group = DiagramGroup::None;
};

}  // namespace quorvane::shell
