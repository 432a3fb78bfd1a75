#include "shell/FormBinder.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <utility>

#include "project/FormModel.h"

namespace quorvane::shell {

namespace {

// Counts the binder's own writes to widgets, so that the signals they cause are not
// taken for the user's.
class PushScope {
  public:
    explicit PushScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~PushScope() { --m_depth; }
    PushScope(const PushScope&) = delete;
    PushScope& operator=(const PushScope&) = delete;

  private:
    int& m_depth;
};

// The widget's own hint as it was bound, for when the model's hint is empty again.
constexpr const char* kDesignedToolTip = "quorvaneDesignedToolTip";

bool isQtInternalName(const QString& name) {
    return name.startsWith(QLatin1String("qt_"));
}

// The tab widget that shows `page` as one of its tabs, and the tab's index.
QTabWidget* tabOwner(QWidget* page, int& index) {
    QWidget* stack = page->parentWidget();
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (!tabs)
        return nullptr;
    index = tabs->indexOf(page);
    return index >= 0 ? tabs : nullptr;
}

// Lists whose entries carry an id (Qt::UserRole) select by id, others by position.
bool carriesIds(const QComboBox& combo) {
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemData(i).isValid())
            return true;
    return false;
}

int comboIndexFor(const QComboBox& combo, int selection) {
    if (selection < 0)
        return -1;
    if (carriesIds(combo))
        return combo.findData(selection);
    return selection < combo.count() ? selection : -1;
}

int comboSelectionAt(const QComboBox& combo, int index) {
    if (index < 0)
        return -1;
    if (!carriesIds(combo))
        return index;
    bool ok = false;
    const int id = combo.itemData(index).toInt(&ok);
    return ok ? id : -1;
}

// Keeps characters out of a line edit that its key filter refuses, whatever brings them
// in: a paste, a drop, an input method, insert(). QLineEdit asks it about every change
// (already cut to the field's maximum length) before it shows it or reports it; the
// characters the change added pass `keep` and the rest of the text stays as it was.
class AddedTextFilter : public QValidator {
  public:
    // Returns the characters of the added text to keep.
    using Keep = std::function<QString(const QString& added)>;
    // Whether the edit may show the whole text the change makes.
    using Allow = std::function<bool(const QString& text)>;

    AddedTextFilter(QLineEdit* edit, Keep keep, Allow allow, QObject* owner)
        : QValidator(owner), m_keep(std::move(keep)), m_allow(std::move(allow)),
          m_shown(edit->text()) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { m_shown = edit->text(); });
        connect(edit, &QObject::destroyed, this, &QObject::deleteLater);
        edit->setValidator(this);
    }

    State validate(QString& input, int& pos) const override {
        // The added characters lie between what the change kept of the shown text at
        // either end.
        const qsizetype common = std::min(input.size(), m_shown.size());
        qsizetype head = 0;
        while (head < common && input.at(head) == m_shown.at(head))
            ++head;
        qsizetype tail = 0;
        while (tail < common - head &&
               input.at(input.size() - 1 - tail) == m_shown.at(m_shown.size() - 1 - tail))
            ++tail;
        const qsizetype addedLength = input.size() - head - tail;
        if (addedLength <= 0)
            return Acceptable;
        const QString added = input.mid(head, addedLength);
        const QString kept = m_keep(added);
        if (kept == added)
            return m_allow(input) ? Acceptable : Invalid;
        const QString filtered = input.left(head) + kept + input.right(tail);
        // A change that would leave a text the field cannot hold is refused whole.
        if (!m_allow(filtered))
            return Invalid;
        if (pos >= head + addedLength)
            pos -= static_cast<int>(addedLength - kept.size());
        else if (pos > head)
            pos = static_cast<int>(head + m_keep(added.left(pos - head)).size());
        input = filtered;
        return Acceptable;
    }

  private:
    Keep m_keep;
    Allow m_allow;
    QString m_shown;  // the text the edit shows, as of its last change
};

void setLineEditText(QLineEdit& edit, const QString& text) {
    if (edit.text() == text)
        return;
    const int cursor = edit.cursorPosition();
    edit.setText(text);
    // While the user is in the field the caret stays where it was; otherwise the start
    // of the text is what shows.
    edit.setCursorPosition(edit.hasFocus() ? std::min(cursor, static_cast<int>(edit.text().size()))
                                           : 0);
}

}  // namespace

FormBinder::FormBinder(project::FormModel& form, QWidget* root, QObject* parent)
    : QObject(parent), m_form(form) {
    connect(&m_form, &project::FormModel::changed, this, &FormBinder::modelChanged);
    // A corrected value's note shows next to its field at once, not only on hover.
    connect(&m_form, &project::FormModel::correctedValue, this,
            [this](const QString& name, const QString& note) {
                QWidget* field = widget(name);
                if (field && field->isVisible())
                    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), note, field);
            });
    bind(root);
}

void FormBinder::bind(QWidget* root) {
    if (!root)
        return;
    bindWidget(root);
    const QList<QWidget*> descendants = root->findChildren<QWidget*>();
    for (QWidget* widget : descendants)
        bindWidget(widget);
}

void FormBinder::setKeyFilter(KeyFilter accept) {
    m_keyFilter = std::move(accept);
}

QWidget* FormBinder::widget(const QString& name) const {
    const auto it = m_widgets.constFind(name);
    return it == m_widgets.cend() ? nullptr : it->widget;
}

void FormBinder::bindWidget(QWidget* widget) {
    const QString name = widget->objectName();
    if (name.isEmpty() || isQtInternalName(name))
        return;
    if (m_watched.contains(widget) || m_widgets.contains(name))
        return;
    // A combo's own line edit belongs to the combo.
    if (auto* combo = qobject_cast<QComboBox*>(widget->parentWidget());
        combo && combo->lineEdit() == widget)
        return;

    Kind kind = Kind::Panel;
    if (qobject_cast<QLineEdit*>(widget))
        kind = Kind::LineEdit;
    else if (qobject_cast<QPlainTextEdit*>(widget))
        kind = Kind::PlainTextEdit;
    else if (qobject_cast<QComboBox*>(widget))
        kind = Kind::ComboBox;
    else if (qobject_cast<QTabWidget*>(widget))
        kind = Kind::TabWidget;
    else if (qobject_cast<QAbstractButton*>(widget))
        kind = Kind::Button;
    else if (qobject_cast<QLabel*>(widget))
        kind = Kind::Label;
    else if (qobject_cast<QGroupBox*>(widget))
        kind = Kind::GroupBox;

    widget->setProperty(kDesignedToolTip, widget->toolTip());
    const QObject* object = widget;
    m_widgets.insert(name, Bound{widget, object, kind});
    m_watched.insert(object, Watched{name, kind});
    connect(widget, &QObject::destroyed, this, [this](QObject* gone) { forget(gone); });
    connectWidget(widget, kind, name);
    push(widget, kind, name);
}

void FormBinder::connectWidget(QWidget* widget, Kind kind, const QString& name) {
    switch (kind) {
    case Kind::LineEdit:
        connect(static_cast<QLineEdit*>(widget), &QLineEdit::textEdited, this,
                [this, name](const QString& text) { userEditedText(name, text); });
        filterAddedText(static_cast<QLineEdit*>(widget), name);
        widget->installEventFilter(this);
        break;
    case Kind::PlainTextEdit: {
        auto* edit = static_cast<QPlainTextEdit*>(widget);
        connect(edit, &QPlainTextEdit::textChanged, this, [this, name, widget] {
            // The widget may be part-destroyed when its document goes.
            if (auto* alive = qobject_cast<QPlainTextEdit*>(widget); alive && m_pushing == 0)
                userEditedText(name, alive->toPlainText());
        });
        widget->installEventFilter(this);
        break;
    }
    case Kind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(widget);
        connect(combo, &QComboBox::activated, this,
                [this, name, combo](int index) { userPickedComboItem(combo, name, index); });
        if (QLineEdit* edit = combo->lineEdit()) {
            connect(edit, &QLineEdit::textEdited, this,
                    [this, name](const QString& text) { userEditedText(name, text); });
            filterAddedText(edit, name);
        }
        // Lists are often filled after binding: select what the model holds once the
        // entries are there.
        const auto refill = [this, name, widget] {
            if (qobject_cast<QComboBox*>(widget))
                push(widget, Kind::ComboBox, name);
        };
        connect(combo->model(), &QAbstractItemModel::rowsInserted, this, refill);
        connect(combo->model(), &QAbstractItemModel::modelReset, this, refill);
        // Key presses of an editable combo reach the combo first, as do focus changes.
        widget->installEventFilter(this);
        break;
    }
    case Kind::TabWidget:
        connect(static_cast<QTabWidget*>(widget), &QTabWidget::currentChanged, this,
                [this, name](int index) { tabChanged(name, index); });
        break;
    case Kind::Button: {
        auto* button = static_cast<QAbstractButton*>(widget);
        connect(button, &QAbstractButton::toggled, this,
                [this, name](bool checked) { buttonToggled(name, checked); });
        connect(button, &QAbstractButton::clicked, this, [this, name] { emit clicked(name); });
        break;
    }
    case Kind::Panel:
    case Kind::Label:
    case Kind::GroupBox:
        break;
    }
}

void FormBinder::forget(const QObject* object) {
    const auto watched = m_watched.constFind(object);
    if (watched == m_watched.cend())
        return;
    const auto bound = m_widgets.constFind(watched->name);
    if (bound != m_widgets.cend() && bound->object == object)
        m_widgets.erase(bound);
    m_watched.erase(watched);
}

void FormBinder::modelChanged(const QString& name) {
    if (name == m_writing)
        return;
    const auto it = m_widgets.constFind(name);
    if (it == m_widgets.cend())
        return;
    push(it->widget, it->kind, name);
}

void FormBinder::push(QWidget* widget, Kind kind, const QString& name) {
    const PushScope scope(m_pushing);
    const project::FormModel& form = m_form;

    int tab = -1;
    if (QTabWidget* tabs = tabOwner(widget, tab)) {
        if (form.hasVisible(name) && tabs->isTabVisible(tab) != form.isVisible(name))
            tabs->setTabVisible(tab, form.isVisible(name));
        if (form.hasEnabled(name) && tabs->isTabEnabled(tab) != form.isEnabled(name))
            tabs->setTabEnabled(tab, form.isEnabled(name));
        if (form.hasText(name) && tabs->tabText(tab) != form.text(name))
            tabs->setTabText(tab, form.text(name));
        if (kind == Kind::Panel)
            return;
    } else {
        if (form.hasVisible(name) && widget->isHidden() == form.isVisible(name))
            widget->setVisible(form.isVisible(name));
        // Only the widget's own state: a child of a disabled panel is not disabled itself.
        if (form.hasEnabled(name) &&
            widget->testAttribute(Qt::WA_ForceDisabled) == form.isEnabled(name))
            widget->setEnabled(form.isEnabled(name));
    }
    // An empty hint in the model gives the widget back its designed one.
    if (form.hasToolTip(name)) {
        const QString hint = form.toolTip(name).isEmpty()
                                 ? widget->property(kDesignedToolTip).toString()
                                 : form.toolTip(name);
        if (widget->toolTip() != hint)
            widget->setToolTip(hint);
    }

    // The selection goes first: choosing an entry of an editable combo sets its text,
    // and the text the model holds wins.
    if (form.hasSelection(name)) {
        const int selection = form.selection(name);
        switch (kind) {
        case Kind::Button:
            if (auto* button = static_cast<QAbstractButton*>(widget);
                button->isCheckable() && button->isChecked() != (selection == 1))
                button->setChecked(selection == 1);
            break;
        case Kind::ComboBox:
            if (auto* combo = static_cast<QComboBox*>(widget);
                combo->currentIndex() != comboIndexFor(*combo, selection))
                combo->setCurrentIndex(comboIndexFor(*combo, selection));
            break;
        case Kind::TabWidget:
            if (auto* tabs = static_cast<QTabWidget*>(widget);
                selection >= 0 && selection < tabs->count() && tabs->currentIndex() != selection)
                tabs->setCurrentIndex(selection);
            break;
        default:
            break;
        }
    }

    if (tab >= 0 || !form.hasText(name))
        return;
    const QString text = form.text(name);
    switch (kind) {
    case Kind::Label:
        if (auto* label = static_cast<QLabel*>(widget); label->text() != text)
            label->setText(text);
        break;
    case Kind::Button:
        if (auto* button = static_cast<QAbstractButton*>(widget); button->text() != text)
            button->setText(text);
        break;
    case Kind::GroupBox:
        if (auto* box = static_cast<QGroupBox*>(widget); box->title() != text)
            box->setTitle(text);
        break;
    case Kind::LineEdit:
        setLineEditText(*static_cast<QLineEdit*>(widget), text);
        break;
    case Kind::PlainTextEdit:
        if (auto* edit = static_cast<QPlainTextEdit*>(widget); edit->toPlainText() != text)
            edit->setPlainText(text);
        break;
    case Kind::ComboBox:
        if (auto* combo = static_cast<QComboBox*>(widget);
            combo->isEditable() && combo->currentText() != text)
            combo->setEditText(text);
        break;
    case Kind::Panel:
    case Kind::TabWidget:
        break;
    }
}

void FormBinder::writeFromWidget(const QString& name, const std::function<void()>& write) {
    const QString outer = std::exchange(m_writing, name);
    write();
    m_writing = outer;
    // Whatever reacted to the change may have rewritten the field.
    modelChanged(name);
}

void FormBinder::userEditedText(const QString& name, const QString& text) {
    if (m_pushing > 0)
        return;
    writeFromWidget(name, [&] { m_form.setText(name, text); });
    emit userChanged(name);
}

void FormBinder::userPickedComboItem(QComboBox* combo, const QString& name, int index) {
    if (m_pushing > 0)
        return;
    writeFromWidget(name, [&] {
        m_form.setSelection(name, comboSelectionAt(*combo, index));
        if (combo->isEditable())
            m_form.setText(name, combo->currentText());
    });
    emit userChanged(name);
}

void FormBinder::tabChanged(const QString& name, int index) {
    // Also when the binder hid the current tab and Qt moved on: the model follows what
    // is shown, but only the user's changes are reported.
    writeFromWidget(name, [&] { m_form.setSelection(name, index); });
    if (m_pushing == 0)
        emit userChanged(name);
}

void FormBinder::buttonToggled(const QString& name, bool checked) {
    // Radio buttons of a group clear each other: each one's model state follows.
    writeFromWidget(name, [&] { m_form.setSelection(name, checked ? 1 : 0); });
}

void FormBinder::filterAddedText(QLineEdit* edit, const QString& name) {
    new AddedTextFilter(
        edit,
        [this, name](const QString& added) {
            // The binder's own writes show the model's text as it is; a key the filter
            // has just let through is not asked about again.
            const Typed typed = std::exchange(m_typed, Typed{});
            if (m_pushing > 0 || (typed.name == name && typed.text == added))
                return added;
            return accepted(name, added);
        },
        [this, name](const QString& text) {
            return m_pushing > 0 || !m_textFilter || m_textFilter(name, text);
        },
        this);
}

void FormBinder::setTextFilter(TextFilter allow) {
    m_textFilter = std::move(allow);
}

QString FormBinder::accepted(const QString& name, const QString& text) const {
    if (!m_keyFilter)
        return text;
    // As if typed: a character that is not printable is no key of the field.
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (c.isPrint() && m_keyFilter(name, c))
            kept += c;
    return kept;
}

bool FormBinder::keyRefused(const QString& name, const QEvent* event) const {
    if (!m_keyFilter)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace)
        return !m_keyFilter(name, QChar(u'\b'));
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    // Navigation, Tab, Enter and Escape are not characters of the field.
    if (text.isEmpty() ||
        !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); }))
        return false;
    return !std::all_of(text.cbegin(), text.cend(), [&](QChar c) { return m_keyFilter(name, c); });
}

void FormBinder::leave(QObject* watched, const Watched& field) {
    const QString name = field.name;
    QString text;
    bool hasText = true;
    if (auto* edit = qobject_cast<QLineEdit*>(watched))
        text = edit->text();
    else if (auto* combo = qobject_cast<QComboBox*>(watched); combo && combo->isEditable())
        text = combo->currentText();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched))
        text = plain->toPlainText();
    else
        hasText = false;
    // Text can reach the widget without an edit signal (an inline completion, code that
    // set it directly): the model gets the final text before anyone reacts.
    if (hasText && m_form.text(name) != text)
        writeFromWidget(name, [&] { m_form.setText(name, text); });
    if (m_entered == name)
        m_entered.clear();
    emit exited(name);
}

bool FormBinder::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut)
        return QObject::eventFilter(watched, event);
    const auto it = m_watched.constFind(watched);
    if (it == m_watched.cend())
        return QObject::eventFilter(watched, event);
    const Watched field = *it;
    // A widget being destroyed no longer is what it was bound as: leave it alone.
    const bool alive =
        (field.kind == Kind::LineEdit && qobject_cast<QLineEdit*>(watched)) ||
        (field.kind == Kind::ComboBox && qobject_cast<QComboBox*>(watched)) ||
        (field.kind == Kind::PlainTextEdit && qobject_cast<QPlainTextEdit*>(watched));
    if (!alive)
        return QObject::eventFilter(watched, event);

    if (type == QEvent::KeyPress) {
        if (field.kind == Kind::PlainTextEdit)
            return false;
        if (keyRefused(field.name, event))
            return true;
        m_typed = Typed{field.name, static_cast<const QKeyEvent*>(event)->text()};
        return false;
    }

    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    // Opening a drop-down list or switching windows neither enters nor leaves a field.
    if (reason == Qt::PopupFocusReason)
        return false;
    if (type == QEvent::FocusIn) {
        if (reason == Qt::ActiveWindowFocusReason && m_entered == field.name)
            return false;
        m_entered = field.name;
        emit entered(field.name);
    } else if (reason != Qt::ActiveWindowFocusReason) {
        leave(watched, field);
    }
    return false;
}

}  // namespace quorvane::shell
