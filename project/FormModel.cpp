#include "project/FormModel.h"

namespace quorvane::project {

FormModel::FormModel(QObject* parent) : QObject(parent) {}

const FormModel::Field* FormModel::find(const QString& name) const {
    const auto it = m_fields.constFind(name);
    return it == m_fields.cend() ? nullptr : &*it;
}

QString FormModel::text(const QString& name) const {
    const Field* f = find(name);
    return f ? f->text : QString();
}

bool FormModel::isVisible(const QString& name) const {
    const Field* f = find(name);
    return f ? f->visible : true;
}

bool FormModel::isEnabled(const QString& name) const {
    const Field* f = find(name);
    return f ? f->enabled : true;
}

int FormModel::tag(const QString& name) const {
    const Field* f = find(name);
    return f ? f->tag : 0;
}

int FormModel::selection(const QString& name) const {
    const Field* f = find(name);
    return f ? f->selection : -1;
}

QString FormModel::toolTip(const QString& name) const {
    const Field* f = find(name);
    return f ? f->toolTip : QString();
}

bool FormModel::has(const QString& name, Held property) const {
    const Field* f = find(name);
    return f && (f->held & property) != 0;
}

// The first set counts as a change even when the value is the one an unset field reads
// as: a view that keeps its own design for unset fields must follow the model from now.
bool FormModel::hold(Field& f, Held property) {
    const bool first = (f.held & property) == 0;
    f.held = static_cast<unsigned char>(f.held | property);
    return first;
}

bool FormModel::hasText(const QString& name) const {
    return has(name, HeldText);
}
bool FormModel::hasVisible(const QString& name) const {
    return has(name, HeldVisible);
}
bool FormModel::hasEnabled(const QString& name) const {
    return has(name, HeldEnabled);
}
bool FormModel::hasSelection(const QString& name) const {
    return has(name, HeldSelection);
}
bool FormModel::hasToolTip(const QString& name) const {
    return has(name, HeldToolTip);
}

void FormModel::setText(const QString& name, const QString& text) {
    Field& f = field(name);
    const bool first = hold(f, HeldText);
    if (f.text == text) {
        if (first)
            emit changed(name);
        return;
    }
    f.text = text;
    emit textChanged(name);
    emit changed(name);
}

void FormModel::setVisible(const QString& name, bool visible) {
    Field& f = field(name);
    const bool first = hold(f, HeldVisible);
    if (f.visible == visible) {
        if (first)
            emit changed(name);
        return;
    }
    f.visible = visible;
    emit changed(name);
}

void FormModel::setEnabled(const QString& name, bool enabled) {
    Field& f = field(name);
    const bool first = hold(f, HeldEnabled);
    if (f.enabled == enabled) {
        if (first)
            emit changed(name);
        return;
    }
    f.enabled = enabled;
    emit changed(name);
}

void FormModel::setTag(const QString& name, int tag) {
    field(name).tag = tag;
}

void FormModel::setToolTip(const QString& name, const QString& toolTip) {
    Field& f = field(name);
    const bool first = hold(f, HeldToolTip);
    if (f.toolTip == toolTip) {
        if (first)
            emit changed(name);
        return;
    }
    f.toolTip = toolTip;
    emit changed(name);
}

void FormModel::corrected(const QString& name, const QString& note) {
    beep();
    setToolTip(name, note);
    emit correctedValue(name, note);
}

void FormModel::setSelection(const QString& name, int selection) {
    Field& f = field(name);
    const bool first = hold(f, HeldSelection);
    if (f.selection == selection) {
        if (first)
            emit changed(name);
        return;
    }
    f.selection = selection;
    emit changed(name);
}

}  // namespace quorvane::project
