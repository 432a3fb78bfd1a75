// The wizard without a window: the text, visibility, enabled state and parameter tag of
// every field, keyed by the control's name, and the selection of each list. Logic
// writes here; widgets of the same object name mirror it.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

namespace quorvane::project {

class FormModel : public QObject {
    Q_OBJECT

  public:
    explicit FormModel(QObject* parent = nullptr);

    // A field that was never set reads as an empty, visible, enabled field.
    QString text(const QString& name) const;
    bool isVisible(const QString& name) const;
    bool isEnabled(const QString& name) const;
    // The parameter number bound to a numeric field; 0 when none.
    int tag(const QString& name) const;
    // The selected item of a list: the item index for position lists (KVA_ISC), the
    // entry's id for id lists (AppType); -1 when nothing is selected.
    int selection(const QString& name) const;
    // The hint the field shows when the pointer rests on it; empty when none.
    QString toolTip(const QString& name) const;

    // Whether the field's text, visibility, enabled state or selection was ever set
    // (even to the value a never-set field reads as). A view mirrors only what was set,
    // so a control keeps its designed state for everything else.
    bool hasText(const QString& name) const;
    bool hasVisible(const QString& name) const;
    bool hasEnabled(const QString& name) const;
    bool hasSelection(const QString& name) const;
    bool hasToolTip(const QString& name) const;

    void setText(const QString& name, const QString& text);
    void setVisible(const QString& name, bool visible);
    void setEnabled(const QString& name, bool enabled);
    void setTag(const QString& name, int tag);
    void setSelection(const QString& name, int selection);
    void setToolTip(const QString& name, const QString& toolTip);

    // The system's default sound, for a value that had to be corrected.
    void beep() { emit beeped(); }
    // A value the user typed had to be corrected: beeps, keeps `note` (what the field
    // allows) as the field's hint and has the view show it at once.
    void corrected(const QString& name, const QString& note);

  signals:
    // Something about the named field changed, or one of its properties was set for
    // the first time (see hasText()).
    void changed(const QString& name);
    // The named field's text changed (also reported by changed()).
    void textChanged(const QString& name);
    void beeped();
    // See corrected(); the hint is already set.
    void correctedValue(const QString& name, const QString& note);

  private:
    enum Held : unsigned char {
        HeldText = 1,
        HeldVisible = 2,
        HeldEnabled = 4,
        HeldSelection = 8,
        HeldToolTip = 16,
    };
    struct Field {
        QString text;
        bool visible = true;
        bool enabled = true;
        int tag = 0;
        int selection = -1;
        QString toolTip;
        unsigned char held = 0;  // Held flags
    };
    const Field* find(const QString& name) const;
    bool has(const QString& name, Held property) const;
    // Marks the property as set; true the first time.
    static bool hold(Field& f, Held property);
    Field& field(const QString& name) { return m_fields[name]; }

    QHash<QString, Field> m_fields;
};

}  // namespace quorvane::project
