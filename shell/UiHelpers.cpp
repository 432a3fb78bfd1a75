/*
 * Enables or disables panels of controls and places labels and shapes within them.
 * SetControlsDisabled walks a container's direct child widgets, sets each one's own enabled state
 * and recolours the text of text fields; with recursive it descends only into plain panels. The
 * placement helpers move a label beside an anchor and show a frame in its parent's background
 * colour.
 */
#include "shell/UiHelpers.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace quorvane::shell {

namespace {

bool isTextField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

// Controls whose inner widgets are their own business, not controls of a panel.
bool isControl(const QWidget* widget) {
    return isTextField(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QAbstractScrollArea*>(widget);
}

QList<QWidget*> directControls(const QWidget* container) {
    QList<QWidget*> controls;
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Child windows such as dialogs parented to the container are left out.
        if (!child->isWindow())
            controls.append(child);
    }
    return controls;
}

// The widget's own state, whatever its parents' is.
void setOwnEnabled(QWidget* widget, bool enabled) {
    // WA_ForceDisabled marks a widget disabled in its own right, so setEnabled is called only when
    // that own state differs from the one wanted.
    if (widget->testAttribute(Qt::WA_ForceDisabled) == enabled)
        widget->setEnabled(enabled);
}

void setTextColour(QWidget* field, bool disabled) {
    const QColor colour = disabled
                              ? QApplication::palette().color(QPalette::Disabled, QPalette::Text)
                              : QColor(Qt::black);
    QPalette palette = field->palette();
    // The palette is left untouched when both colour groups already hold the wanted colour, which
    // avoids a needless setPalette.
    if (palette.color(QPalette::Active, QPalette::Text) == colour &&
        palette.color(QPalette::Disabled, QPalette::Text) == colour)
        return;
    palette.setColor(QPalette::Text, colour);
    field->setPalette(palette);
}

}  // namespace

void SetControlsDisabled(QWidget* container, bool disabled, bool recursive) {
    if (!container)
        return;
    setOwnEnabled(container, !disabled);
    for (QWidget* child : directControls(container)) {
        setOwnEnabled(child, !disabled);
        // Text fields get only their colour changed; other controls are never entered, and a panel
        // is recursed into only when it has direct controls.
        if (isTextField(child))
            setTextColour(child, disabled);
        else if (recursive && !isControl(child) && !directControls(child).isEmpty())
            SetControlsDisabled(child, disabled, recursive);
    }
}

int RightEdgeOf(const QWidget* label, int gap) {
    if (!label)
        return 0;
    return label->x() + label->width() + gap;
}

void PlaceLabelNextTo(const QWidget* anchor, QWidget* label, int gap, int flags) {
    if (!anchor || !label)
        return;
    int left = 0;
    // A label left of the anchor is placed so that it ends gap pixels before the anchor: an anchor
    // at x 100 with gap 4 puts a 50-wide label at 46.
    if ((flags & kPlaceOnHiddenAnchor) != 0 && anchor->isHidden())
        left = anchor->x();
    else if (label->x() >= anchor->x() || (flags & kPlaceAfterAnchor) != 0)
        left = RightEdgeOf(anchor, gap);
    else
        left = anchor->x() - gap - label->width();
    if (left != label->x())
        label->move(left, label->y());
}

void ShowShapeLikeParent(QFrame* shape, bool visible) {
    if (!shape)
        return;
    shape->setVisible(visible);
    if (!visible)
        return;
    if (const QWidget* parent = shape->parentWidget()) {
        QPalette palette = shape->palette();
        // The shape takes the parent's background colour and is raised above its siblings.
        palette.setColor(QPalette::Window, parent->palette().color(parent->backgroundRole()));
        shape->setPalette(palette);
        shape->setBackgroundRole(QPalette::Window);
        shape->setAutoFillBackground(true);
    }
    shape->raise();
}

}  // namespace quorvane::shell
