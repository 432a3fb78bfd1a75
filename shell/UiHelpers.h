// Small helpers for the wizard's and the results pages' controls: enabling a panel with
// its text fields greyed, placing a label next to another, and cover shapes that take
// their panel's colour.
#pragma once

class QFrame;
class QWidget;

namespace quorvane::shell {

// Flags of PlaceLabelNextTo.
inline constexpr int kPlaceAfterAnchor = 2;     // always to the right of the anchor
inline constexpr int kPlaceOnHiddenAnchor = 4;  // take the place of a hidden anchor

// Enables or disables `container` and each control directly inside it (only where the
// state differs). Text fields also get their text colour: the platform's grey-text colour
// when disabled, black when enabled. With `recursive`, inner containers that hold
// controls are treated the same way.
void SetControlsDisabled(QWidget* container, bool disabled, bool recursive);

// The label's left position plus its width plus `gap`; 0 without a label.
int RightEdgeOf(const QWidget* label, int gap);

// Moves `label` beside `anchor`, `gap` pixels apart: onto the anchor's place when
// kPlaceOnHiddenAnchor is set and the anchor is hidden; after the anchor when the label
// already stands at or right of the anchor's left edge or kPlaceAfterAnchor is set;
// otherwise before it. The label moves only when its position changes.
void PlaceLabelNextTo(const QWidget* anchor, QWidget* label, int gap, int flags);

// Shows or hides a cover shape; when shown, it is filled with the background colour of
// the control that contains it and brought to the front.
void ShowShapeLikeParent(QFrame* shape, bool visible);

}  // namespace quorvane::shell
