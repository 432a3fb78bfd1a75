#include "shell/OneLineDiagram.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRectF>

namespace quorvane::shell {

OneLineDiagramView::OneLineDiagramView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OneLineDiagramView"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void OneLineDiagramView::setGroup(report::DiagramGroup group) {
    if (group == m_group)
        return;
    m_group = group;
    update();
}

QSize OneLineDiagramView::sizeHint() const {
    return report::OneLineDiagramSize().toSize();
}

QSize OneLineDiagramView::minimumSizeHint() const {
    return (report::OneLineDiagramSize() / 4.0).toSize();
}

void OneLineDiagramView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    report::PaintOneLineDiagram(painter, QRectF(rect()), m_group);
}

}  // namespace quorvane::shell
