// The wizard's view of a converter type's one-line diagram; the drawing itself is the
// report's, so the window and the printed pages share it.
#pragma once

#include <QSize>
#include <QWidget>

#include "report/OneLineDiagram.h"

class QPaintEvent;

namespace quorvane::shell {

// Shows the picture of one group, scaled to the widget.
class OneLineDiagramView : public QWidget {
    Q_OBJECT

  public:
    explicit OneLineDiagramView(QWidget* parent = nullptr);

    report::DiagramGroup group() const { return m_group; }
    void setGroup(report::DiagramGroup group);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    report::DiagramGroup m_group = report::DiagramGroup::None;
};

}  // namespace quorvane::shell
