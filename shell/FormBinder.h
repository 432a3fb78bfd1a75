// Mirrors the form model onto the widgets of the same objectName, both ways, and
// reports what the user does to them by name (clicks, edits, entering and leaving).
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QEvent;
class QLineEdit;
class QWidget;

namespace quorvane::project {
class FormModel;
}

namespace quorvane::shell {

class FormBinder : public QObject {
    Q_OBJECT

  public:
    // Answers whether the field `name` takes the typed character `key` (Backspace
    // arrives as '\b'); a refused key is dropped.
    using KeyFilter = std::function<bool(const QString& name, QChar key)>;

    // Binds `root` and every widget below it that has an objectName (see bind()).
    FormBinder(project::FormModel& form, QWidget* root, QObject* parent = nullptr);

    // Binds `root` and its descendants: each widget with an objectName (not Qt's own
    // "qt_" names) takes the properties the model holds for that name (text, visibility,
    // enabled state, selection, hint; an empty hint restores the widget's own) and then
    // follows the model. A value the model reports corrected shows its note at once. Widgets bound
    // before are left as they are, so this also picks up widgets created later. When two widgets
    // share a name the first one bound wins.
    void bind(QWidget* root);

    // Applies to line edits and combo boxes (editable or not), to typed keys and to text
    // the user brings in otherwise (paste, drop, input method, QLineEdit::insert()):
    // that text keeps, character by character, what the filter accepts. Empty = accept all.
    void setKeyFilter(KeyFilter accept);

    // Answers whether the field `name` may hold the whole text `text`. A typed key, paste
    // or drop that would leave a refused text in a line edit (or an editable combo's) is
    // dropped whole, so the field never shows it. Empty = accept all.
    using TextFilter = std::function<bool(const QString& name, const QString& text)>;
    void setTextFilter(TextFilter allow);

    // The bound widget of that name, or nullptr.
    QWidget* widget(const QString& name) const;

  signals:
    // A button was clicked; check boxes and radio buttons report after the model
    // took their new state.
    void clicked(const QString& name);
    // The user edited a line edit or editable combo, picked a combo item or changed
    // the current tab; the model already holds the new text or selection.
    void userChanged(const QString& name);
    // Focus entered an edit or combo.
    void entered(const QString& name);
    // Focus left an edit or combo; the model already holds its final text. Not
    // reported when focus only moves to a popup or another window.
    void exited(const QString& name);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Kind {
        Panel,  // visible and enabled only
        Label,
        Button,
        GroupBox,
        LineEdit,
        PlainTextEdit,
        ComboBox,
        TabWidget,
    };
    struct Bound {
        QWidget* widget;
        const QObject* object;  // the same widget, for comparing while it is destroyed
        Kind kind;
    };
    struct Watched {
        QString name;
        Kind kind;
    };

    void bindWidget(QWidget* widget);
    void connectWidget(QWidget* widget, Kind kind, const QString& name);
    void forget(const QObject* object);
    void modelChanged(const QString& name);
    void push(QWidget* widget, Kind kind, const QString& name);
    // Runs `write` (model writes taken from the widget `name`) without pushing them
    // back into that widget half-done, then brings the widget in line once.
    void writeFromWidget(const QString& name, const std::function<void()>& write);
    bool keyRefused(const QString& name, const QEvent* event) const;
    // Lets text added to the edit (other than by the binder) keep only accepted().
    void filterAddedText(QLineEdit* edit, const QString& name);
    // The characters of `text` that the key filter accepts for the field, in order.
    QString accepted(const QString& name, const QString& text) const;
    void leave(QObject* watched, const Watched& field);

    void userEditedText(const QString& name, const QString& text);
    void userPickedComboItem(QComboBox* combo, const QString& name, int index);
    void tabChanged(const QString& name, int index);
    void buttonToggled(const QString& name, bool checked);

    project::FormModel& m_form;
    QHash<QString, Bound> m_widgets;           // by objectName: O(1) for every model change
    QHash<const QObject*, Watched> m_watched;  // every bound widget, for events
    KeyFilter m_keyFilter;
    TextFilter m_textFilter;
    // The text of the last key press the key filter let through, and its field.
    struct Typed {
        QString name;
        QString text;
    };
    Typed m_typed;
    QString m_entered;  // the edit that focus last entered, until focus leaves it
    QString m_writing;  // the field whose widget is writing into the model
    int m_pushing = 0;  // > 0 while the binder itself writes to widgets
};

}  // namespace quorvane::shell
