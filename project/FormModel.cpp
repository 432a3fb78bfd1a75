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

void FormModel::setText(const QString& name, const QString& text) {
    Field& f = field(name);
    if (f.text == text) return;
    f.text = text;
    emit textChanged(name);
    emit changed(name);
}

void FormModel::setVisible(const QString& name, bool visible) {
    Field& f = field(name);
    if (f.visible == visible) return;
    f.visible = visible;
    emit changed(name);
}

void FormModel::setEnabled(const QString& name, bool enabled) {
    Field& f = field(name);
    if (f.enabled == enabled) return;
    f.enabled = enabled;
    emit changed(name);
}

void FormModel::setTag(const QString& name, int tag) { field(name).tag = tag; }

void FormModel::setSelection(const QString& name, int selection) {
    Field& f = field(name);
    if (f.selection == selection) return;
    f.selection = selection;
    emit changed(name);
}

}  // namespace quorvane::project
