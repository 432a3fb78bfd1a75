// The form binder on a small wizard-like window: the model shown on the widgets, the
// user's edits, picks, clicks and key strokes taken into the model and reported.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "project/FormModel.h"
#include "project/ParameterTable.h"
#include "project/Wizard.h"
#include "shell/FormBinder.h"

using quorvane::project::FormModel;
using quorvane::shell::FormBinder;

namespace {

// A few controls of the wizard, as the page builder makes them, in their designed state.
struct Form {
    // The members are destroyed in reverse order, so the binder goes first, then the window with
    // all its controls, then the model; the binder never outlives the model or the widgets it was
    // given.
    FormModel model;
    QWidget window;
    std::unique_ptr<FormBinder> binder;

    Form() {
        // The layout is installed on the window and owned by it, and add() relies on
        // window.layout() being set before any control is made.
        new QVBoxLayout(&window);
        // The maximum lengths matter to the expectations below; for example, StateFor holds 2
        // characters, so "OHIO" typed or given by the model ends as "OH".
        add<QLineEdit>("ProjectName")->setMaxLength(45);
        add<QLineEdit>("StateFor")->setMaxLength(2);
        add<QLineEdit>("A101")->setMaxLength(6);
        add<QLabel>("lblPowerValue")->setText(QStringLiteral("0.0"));
        // This label is hidden by design, so the model rows can check that a text change alone
        // leaves it hidden and that setVisible(true) shows it.
        auto* overloaded = add<QLabel>("PCC1LOAD_OL");
        overloaded->setText(QStringLiteral("Overloaded"));
        overloaded->hide();
        add<QCheckBox>("chkVoltage")->setText(QStringLiteral("Voltage"));
        // PAGE_R1 starts checked, and its sibling PAGE_R2 is in the same parent, so checking one
        // radio button unchecks the other.
        auto* summary = add<QRadioButton>("PAGE_R1");
        summary->setText(QStringLiteral("Quorvane Summary Page"));
        summary->setChecked(true);
        add<QRadioButton>("PAGE_R2")->setText(QStringLiteral("Full Quorvane Report"));

        auto* steps = add<QTabWidget>("PageControl");
        // Each page is named so the model can address it as a field; the caption uses the count
        // before adding, so the pages read "Step 1", "Step 2" and "Step 3".
        for (const char* page : {"tsStep1", "tsStep2", "tsStep3"}) {
            auto* widget = new QWidget;
            widget->setObjectName(QString::fromLatin1(page));
            steps->addTab(widget, QStringLiteral("Step %1").arg(steps->count() + 1));
        }
        // The third page starts with a hidden tab, which lets the tests show it from the model and
        // choose it as the current page while hidden.
        steps->setTabVisible(2, false);

        // The items carry ids (0, 8, 13) as item data, and the expectations treat the model's
        // selection on this list as an id: 8 picks index 1 and 99 picks nothing.
        auto* appType = add<QComboBox>("AppType");
        appType->addItem(QStringLiteral("Linear Load"), 0);
        appType->addItem(QStringLiteral("12 Pulse"), 8);
        appType->addItem(QStringLiteral("6 Pulse with Passive Filter"), 13);
        // These items carry no data, and the expectations treat the model's selection here as a
        // position.
        add<QComboBox>("KVA_ISC")->addItems({QStringLiteral("kVA, Vsec and Impedance (%Z)"),
                                             QStringLiteral("Vsec, Impedance (%Z) and Isc")});
        // The list is editable, so its text can differ from every entry, as with "600" or "120"
        // below.
        auto* volts = add<QComboBox>("A106");
        volts->setEditable(true);
        volts->addItems({QStringLiteral("240"), QStringLiteral("480"), QStringLiteral("575")});

        add<QFrame>("pnlPcc1");
        add<QPushButton>("btnContinue")->setText(QStringLiteral("&Continue"));
        // This label has an empty object name, so it gives the binder an unnamed widget to pass
        // over.
        add<QLabel>("")->setText(QStringLiteral("Number of Systems:"));
        // The "qt_" prefix marks this control as one of Qt's own widgets, which
        // bindsNamedWidgetsOnly expects the binder to leave alone.
        add<QLineEdit>("qt_spare");
    }

    // Adding the widget to the layout reparents it to the window, so the window owns it and
    // findChild can find it.
    template <class W> W* add(const char* name) {
        auto* widget = new W;
        widget->setObjectName(QString::fromLatin1(name));
        window.layout()->addWidget(widget);
        return widget;
    }
    // findChild searches all descendants and returns the first match of type W with that name, or
    // nullptr when the name is absent or the type differs; the tests use that null to tell line
    // edits from combo boxes.
    template <class W = QWidget> W* get(const QString& name) const {
        return window.findChild<W*>(name);
    }
    // Binding is deferred so that modelToWidget can edit the model either before or after the
    // binder first reads it.
    void bind() { binder = std::make_unique<FormBinder>(model, &window); }
    // Mouse clicks, focus changes, the clipboard and tool tips need the window shown and active; a
    // false result means the window did not become active in time.
    bool activate() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // What the user sees of a control, in a few words.
    QString shown(const QString& name) const {
        // Tab pages are checked first because their visible state is their tab, not the page
        // widget itself.
        QWidget* widget = get(name);
        QStringList facets;
        auto* stack = widget->parentWidget();
        // Inside a QTabWidget each page sits in the widget's internal stack, so the page's
        // grandparent is the tab widget.
        if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr) {
            const int tab = tabs->indexOf(widget);
            facets << tabs->tabText(tab);
            // The result for a page is its caption plus "tab-hidden" when its tab is hidden, for
            // example "Step 2 tab-hidden".
            if (!tabs->isTabVisible(tab))
                facets << QStringLiteral("tab-hidden");
            return facets.join(u' ');
        }
        // The checks below add facets in a fixed order; a combo box gives its index and current
        // text, for example "#1 12 Pulse", or "#-1" with empty text when no entry is current.
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            facets << edit->text();
        if (auto* label = qobject_cast<QLabel*>(widget))
            facets << label->text();
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            facets << QStringLiteral("#%1 %2").arg(combo->currentIndex()).arg(combo->currentText());
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            facets << QStringLiteral("#%1").arg(tabs->currentIndex());
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            facets << button->text();
            if (button->isChecked())
                facets << QStringLiteral("checked");
        }
        // isHidden() reports an explicit hide even though the window itself is never shown in
        // modelToWidget, where isVisible() would be false for every control.
        if (widget->isHidden())
            facets << QStringLiteral("hidden");
        if (!widget->isEnabled())
            facets << QStringLiteral("disabled");
        // Trimming drops the stray space left by an empty first facet; for example, an empty line
        // edit that is disabled joins to " disabled" and is trimmed to "disabled".
        return facets.join(u' ').trimmed();
    }
    // What the model holds of a field: "text|selection".
    QString held(const QString& name) const {
        // For example, "OH|-1" is text OH with selection -1, the value the expectations show for
        // fields that have no selection; "|8" is empty text with id 8 chosen.
        return model.text(name) + u'|' + QString::number(model.selection(name));
    }
    // "NAME=selection ..." for the names listed in `like`, read from the model.
    QString selections(const QString& like) const {
        // Only the names in `like` are used; each value is read again from the model, so a row
        // such as "PAGE_R1=0 PAGE_R2=1" matches only when the model holds those values.
        QStringList out;
        for (const QString& item : like.split(u' ')) {
            const QString name = item.section(u'=', 0, 0);
            out << name + u'=' + QString::number(model.selection(name));
        }
        return out.join(u' ');
    }
};

using ModelEdit = std::function<void(FormModel&)>;
using UserAction = std::function<void(Form&)>;

// Each character is sent as its own key click to the named widget, so the key filter is asked once
// per character.
void typeInto(Form& f, const char* name, const char* keys) {
    QTest::keyClicks(f.get(QString::fromLatin1(name)), QString::fromLatin1(keys));
}

}  // namespace

// These declarations let the two function types serve as test-data columns for QTest::addColumn
// and QFETCH.
Q_DECLARE_METATYPE(ModelEdit)
Q_DECLARE_METATYPE(UserAction)

class FormBinderTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs each private slot as a test; a slot ending in _data fills the rows for the slot
    // of the same name, which fetches one row per run.
    void modelToWidget_data();
    void modelToWidget();
    void userChanges_data();
    void userChanges();
    void keyFilter_data();
    void keyFilter();
    void addedTextFiltered_data();
    void addedTextFiltered();
    void numberTextRefused_data();
    void numberTextRefused();
    void hintsFollowTheModel();
    void bindersOwnWritesUnfiltered();
    void exitHoldsFinalText_data();
    void exitHoldsFinalText();
    void buttonClicks_data();
    void buttonClicks();
    void bindsNamedWidgetsOnly();
    void bindsWidgetsAddedLater();
};

void FormBinderTest::modelToWidget_data() {
    // Each row is run twice: with the model edited before binding, which tests the first sync, and
    // after binding, which tests live updates.
    QTest::addColumn<bool>("beforeBind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<ModelEdit>("edit");
    QTest::addColumn<QString>("shown");

    struct Row {
        const char* tag;
        const char* name;
        ModelEdit edit;
        const char* shown;
    };
    // The helper lambdas capture string literals and numbers by value, so the returned edits stay
    // valid after this function returns.
    const auto text = [](const char* name, const char* value) {
        return
            [=](FormModel& m) { m.setText(QString::fromLatin1(name), QString::fromLatin1(value)); };
    };
    const auto select = [](const char* name, int value) {
        return [=](FormModel& m) { m.setSelection(QString::fromLatin1(name), value); };
    };
    const QList<Row> rows = {
        {"nothing held keeps the design", "lblPowerValue", [](FormModel&) {}, "0.0"},
        {"label text", "lblPowerValue", text("lblPowerValue", "1,234.5"), "1,234.5"},
        {"text of a label hidden by design", "PCC1LOAD_OL", text("PCC1LOAD_OL", "Overloaded!"),
         "Overloaded! hidden"},
        {"label shown", "PCC1LOAD_OL",
         [](FormModel& m) { m.setVisible(QStringLiteral("PCC1LOAD_OL"), true); }, "Overloaded"},
        {"panel hidden and disabled", "pnlPcc1",
         [](FormModel& m) {
             // Both the visible and enabled states are set, so the expected text lists the two
             // facets in shown()'s order: "hidden disabled".
             m.setVisible(QStringLiteral("pnlPcc1"), false);
             m.setEnabled(QStringLiteral("pnlPcc1"), false);
         },
         "hidden disabled"},
        {"line edit keeps its max length", "StateFor", text("StateFor", "OHIO"), "OH"},
        {"tab page hidden", "tsStep2",
         [](FormModel& m) { m.setVisible(QStringLiteral("tsStep2"), false); }, "Step 2 tab-hidden"},
        {"tab page hidden by design shown", "tsStep3",
         [](FormModel& m) { m.setVisible(QStringLiteral("tsStep3"), true); }, "Step 3"},
        {"tab caption", "tsStep1", text("tsStep1", "Step 1. Project"), "Step 1. Project"},
        {"current tab", "PageControl", select("PageControl", 1), "#1"},
        {"current tab chosen while hidden", "PageControl",
         [](FormModel& m) {
             // The selection is set while the third tab is still hidden, and the expected "#2"
             // means it must take effect once the page is shown.
             m.setSelection(QStringLiteral("PageControl"), 2);
             m.setVisible(QStringLiteral("tsStep3"), true);
         },
         "#2"},
        {"check box", "chkVoltage", select("chkVoltage", 1), "Voltage checked"},
        {"radio button clears its partner", "PAGE_R1", select("PAGE_R2", 1),
         "Quorvane Summary Page"},
        {"id list: entry by id", "AppType", select("AppType", 8), "#1 12 Pulse"},
        {"id list: unknown id selects nothing", "AppType", select("AppType", 99), "#-1"},
        {"position list: entry by index", "KVA_ISC", select("KVA_ISC", 1),
         "#1 Vsec, Impedance (%Z) and Isc"},
        {"editable list: entry", "A106", select("A106", 2), "#2 575"},
        {"editable list: text wins over the entry", "A106",
         [](FormModel& m) {
             // The text is set before the selection, and the expected "#1 600" shows the entry
             // index alongside the edit text, which stays "600" rather than the entry's "480".
             m.setText(QStringLiteral("A106"), QStringLiteral("600"));
             m.setSelection(QStringLiteral("A106"), 1);
         },
         "#1 600"},
        {"editable list disabled", "A106",
         [](FormModel& m) { m.setEnabled(QStringLiteral("A106"), false); }, "#0 240 disabled"},
    };
    // Row tags combine the timing and the row, for example "changed after binding, label text".
    for (const bool beforeBind : {true, false})
        for (const Row& row : rows)
            QTest::addRow("%s, %s", beforeBind ? "held at binding" : "changed after binding",
                          row.tag)
                << beforeBind << QString::fromLatin1(row.name) << row.edit
                << QString::fromLatin1(row.shown);
}

void FormBinderTest::modelToWidget() {
    QFETCH(bool, beforeBind);
    QFETCH(QString, name);
    QFETCH(ModelEdit, edit);
    QFETCH(QString, shown);

    Form f;
    // When beforeBind is true, the model already holds the value as the binder is built.
    if (beforeBind)
        edit(f.model);
    f.bind();
    // The spies are attached only after binding, so in both timings they watch the model's writes
    // only.
    QSignalSpy user(f.binder.get(), &FormBinder::userChanged);
    QSignalSpy clicks(f.binder.get(), &FormBinder::clicked);
    // The edit runs with the spies attached, so any report would come from the binder relaying a
    // model change.
    if (!beforeBind)
        edit(f.model);

    QCOMPARE(f.shown(name), shown);
    // The model's own writes are never reported as the user's.
    QCOMPARE(user.count(), 0);
    QCOMPARE(clicks.count(), 0);
}

void FormBinderTest::userChanges_data() {
    // The `reports` column is the number of userChanged signals expected, all naming the field.
    QTest::addColumn<QString>("name");
    QTest::addColumn<UserAction>("action");
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("reports");

    QTest::newRow("typing into a line edit")
        << "StateFor" << UserAction([](Form& f) { typeInto(f, "StateFor", "O"); }) << "O|-1" << 1;
    // Only O and H fit the maximum length of 2; the rejected keys change nothing and give no
    // report, so there are two reports.
    QTest::newRow("typing past the max length")
        << "StateFor" << UserAction([](Form& f) { typeInto(f, "StateFor", "OHIO"); }) << "OH|-1"
        << 2;
    QTest::newRow("typing into an editable list") << "A106" << UserAction([](Form& f) {
        // The programmatic clear is not a user edit and is not counted; the three typed digits
        // give three reports.
        f.get<QComboBox>(QStringLiteral("A106"))->lineEdit()->clear();
        typeInto(f, "A106", "120");
    }) << "120|-1" << 3;
    QTest::newRow("picking an id list entry") << "AppType" << UserAction([](Form& f) {
        // Key_Down moves from index 0 to index 1, whose id 8 is what the model holds; a list that
        // is not editable holds no text.
        QTest::keyClick(f.get(QStringLiteral("AppType")), Qt::Key_Down);
    }) << "|8" << 1;
    QTest::newRow("picking an editable list entry") << "A106" << UserAction([](Form& f) {
        // Moving to index 1 puts "480" in the edit text, and the model holds both the text and the
        // index.
        QTest::keyClick(f.get(QStringLiteral("A106")), Qt::Key_Down);
    }) << "480|1" << 1;
    // A typed letter on a list that is not editable searches the entries, and "V" lands on the
    // second entry, position 1.
    QTest::newRow("searching a position list")
        << "KVA_ISC" << UserAction([](Form& f) { typeInto(f, "KVA_ISC", "V"); }) << "|1" << 1;
    QTest::newRow("clicking a tab") << "PageControl" << UserAction([](Form& f) {
        // Clicking a tab needs an active window, and the click lands on the centre of the second
        // tab's rectangle.
        QVERIFY(f.activate());
        QTabBar* bar = f.get<QTabWidget>(QStringLiteral("PageControl"))->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    }) << "|1" << 1;
}

void FormBinderTest::userChanges() {
    QFETCH(QString, name);
    QFETCH(UserAction, action);
    QFETCH(QString, held);
    QFETCH(int, reports);

    Form f;
    f.bind();
    QStringList reported;
    // The binder is the context object, so the connection ends when the binder is destroyed.
    connect(f.binder.get(), &FormBinder::userChanged, f.binder.get(),
            [&](const QString& field) { reported << field; });
    action(f);

    QCOMPARE(f.held(name), held);
    // The list holds `reports` copies of the name; for example, 2 gives {"StateFor", "StateFor"}.
    QCOMPARE(reported, QStringList(QList<QString>(reports, name)));
}

void FormBinderTest::keyFilter_data() {
    QTest::addColumn<QString>("name");
    // Every character in `refused` is rejected by the filter the test installs; '\b' stands for
    // Backspace.
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("held");

    // The '=' is refused, so "1=2" leaves "12".
    QTest::newRow("line edit refuses '='") << "A101"
                                           << "="
                                           << "1=2"
                                           << "12"
                                           << "12|-1";
    // The Backspace is refused, so the text stays "12".
    QTest::newRow("line edit refuses Backspace") << "A101"
                                                 << "\b"
                                                 << "12\b"
                                                 << "12"
                                                 << "12|-1";
    // The Backspace is taken, so "12" loses its last digit and becomes "1".
    QTest::newRow("line edit takes Backspace") << "A101"
                                               << "="
                                               << "12\b"
                                               << "1"
                                               << "1|-1";
    // An editable list shows its index with the typed text: index 0 stays current while the edit
    // text reads "12".
    QTest::newRow("editable list refuses Backspace") << "A106"
                                                     << "\b"
                                                     << "12\b"
                                                     << "#0 12"
                                                     << "12|-1";
    QTest::newRow("editable list refuses '='") << "A106"
                                               << "="
                                               << "1="
                                               << "#0 1"
                                               << "1|-1";
    // Refusing the search letter keeps the first entry current and leaves the model without a
    // selection (-1).
    QTest::newRow("list refuses a search letter") << "KVA_ISC"
                                                  << "V"
                                                  << "V"
                                                  << "#0 kVA, Vsec and Impedance (%Z)"
                                                  << "|-1";
    // The filter is asked about Backspace even on a list that is not editable; the following "V"
    // then searches to position 1.
    QTest::newRow("list asked about Backspace") << "KVA_ISC"
                                                << "\b"
                                                << "\bV"
                                                << "#1 Vsec, Impedance (%Z) and Isc"
                                                << "|1";
}

void FormBinderTest::keyFilter() {
    QFETCH(QString, name);
    QFETCH(QString, refused);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, held);

    Form f;
    // The editable list starts empty, so the typed keys alone make its text, as in "12|-1".
    if (auto* combo = f.get<QComboBox>(name); combo && combo->isEditable())
        combo->lineEdit()->clear();
    f.bind();
    QString asked;
    // The filter records only the keys asked for this field and refuses those listed in the row.
    f.binder->setKeyFilter([&](const QString& field, QChar key) {
        if (field == name)
            asked += key;
        return !refused.contains(key);
    });
    QTest::keyClicks(f.get(name), keys);

    // The filter must have been asked about each key exactly once and in order, whether it took
    // the key or not.
    QCOMPARE(asked, keys);  // every key, Backspace as '\b'
    QCOMPARE(f.shown(name), shown);
    QCOMPARE(f.held(name), held);
}

// Text that arrives otherwise than by typed keys (a paste, insert(), an input method)
// keeps only the characters the field's key filter takes, one by one, within the field's
// maximum length; the model never sees the refused ones.
void FormBinderTest::addedTextFiltered_data() {
    QTest::addColumn<QString>("name");
    // These rows assume Wizard::keyAccepted refuses '[', ']' and '=' everywhere, takes spaces and
    // letters in ProjectName, and takes only digits and points in A101.
    QTest::addColumn<QString>("start");  // the text the model gave the field
    QTest::addColumn<int>("from");       // the text from `from` to `to` is replaced
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("way");  // "paste" (Ctrl+V), "insert" or "input method"
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("cursor");

    QTest::newRow("section name pasted as the project name") << "ProjectName"
                                                             << "" << 0 << 0 << "paste"
                                                             << "[NOTES]"
                                                             << "NOTES" << 5;
    // Inserting "=x]" at position 1 of "AB" keeps only 'x', giving "AxB", and the cursor ends
    // after it, at 2.
    QTest::newRow("inserted between") << "ProjectName"
                                      << "AB" << 1 << 1 << "insert"
                                      << "=x]"
                                      << "AxB" << 2;
    QTest::newRow("a key line pasted") << "ProjectName"
                                       << "Mill" << 4 << 4 << "paste"
                                       << " 2=[3]"
                                       << "Mill 23" << 7;
    // The whole of "123" is selected and replaced; from "4a.5 kVA" only 4, '.' and 5 are kept, so
    // the text is "4.5" with the cursor at 3.
    QTest::newRow("selection replaced in a number") << "A101"
                                                    << "123" << 0 << 3 << "paste"
                                                    << "4a.5 kVA"
                                                    << "4.5" << 3;
    QTest::newRow("line breaks and tabs are no keys") << "ProjectName"
                                                      << "" << 0 << 0 << "insert"
                                                      << "A\nB\tC"
                                                      << "ABC" << 3;
    // 'T' and 'X' fill the maximum length of 2, so 'Y' is dropped.
    QTest::newRow("maximum length kept") << "StateFor"
                                         << "" << 0 << 0 << "paste"
                                         << "TXY"
                                         << "TX" << 2;
    QTest::newRow("input method") << "A101"
                                  << "1" << 1 << 1 << "input method"
                                  << "2=3"
                                  << "123" << 3;
    QTest::newRow("editable list") << "A106"
                                   << "" << 0 << 0 << "insert"
                                   << "4x8"
                                   << "48" << 2;
}

void FormBinderTest::addedTextFiltered() {
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, way);
    QFETCH(QString, added);
    QFETCH(QString, shown);
    QFETCH(int, cursor);

    Form f;
    f.bind();
    // The wizard's own key filter is used, so the expected texts follow its rules.
    f.binder->setKeyFilter(&quorvane::project::Wizard::keyAccepted);
    // Pasting and focus need an active window.
    QVERIFY(f.activate());
    // The start text is given by the model after binding, so it reaches the widget without passing
    // the filter.
    f.model.setText(name, start);
    QLineEdit* edit = f.get<QLineEdit>(name);
    // For the editable list, the edit inside the combo box receives the text.
    if (auto* combo = f.get<QComboBox>(name))
        edit = combo->lineEdit();
    QVERIFY(edit != nullptr);
    QCOMPARE(edit->text(), start);
    QStringList held;
    // Each change of the model text is logged, and the expectation is exactly one change holding
    // the final shown text, not one per kept character.
    connect(&f.model, &FormModel::textChanged, &f.model,
            [&](const QString& field) { held << f.model.text(field); });
    // The added text must also be reported to the user once, as a single edit.
    QSignalSpy reported(f.binder.get(), &FormBinder::userChanged);

    edit->setFocus();
    // When from equals to, the selection is empty and only places the cursor.
    edit->setSelection(from, to - from);
    if (way == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(added);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("insert")) {
        edit->insert(added);
    } else {
        // A committed input-method string replaces the selection the same way typed text would.
        QInputMethodEvent event;
        event.setCommitString(added);
        QCoreApplication::sendEvent(edit, &event);
    }

    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->cursorPosition(), cursor);
    QCOMPARE(held, QStringList{shown});
    QCOMPARE(reported.count(), 1);
}

void FormBinderTest::numberTextRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("way");  // "type" (keys one by one) or "paste"
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("shown");

    // Typed key by key, the second and third points are refused and the digits after them are
    // kept, so "51.2.3" becomes "51.23".
    QTest::newRow("second point typed") << "A101"
                                        << ""
                                        << "type"
                                        << "51.2.3"
                                        << "51.23";
    // A paste that would make no number is refused whole rather than filtered, so "5" stays
    // unchanged.
    QTest::newRow("second point pasted") << "A101"
                                         << "5"
                                         << "paste"
                                         << "1.2.3"
                                         << "5";
    // Pasting ".5" after "1.5" would add a second point, so nothing is added.
    QTest::newRow("point pasted after one") << "A101"
                                            << "1.5"
                                            << "paste"
                                            << ".5"
                                            << "1.5";
    QTest::newRow("a number pasted") << "A101"
                                     << ""
                                     << "paste"
                                     << "12.5"
                                     << "12.5";
    // The same number rule applies to the editable list's text: "4.8" takes ".0" because the
    // result "4.80" is still a number.
    QTest::newRow("editable list") << "A106"
                                   << "4.8"
                                   << "type"
                                   << ".0"
                                   << "4.80";
    // ProjectName is not a number field, so the text filter lets its points through.
    QTest::newRow("text fields take points") << "ProjectName"
                                             << ""
                                             << "type"
                                             << "v1.2.3"
                                             << "v1.2.3";
}

// A number field never holds a text that is no number: what would make one is refused
// where it is typed, and the model holds what the field shows when it is left.
void FormBinderTest::numberTextRefused() {
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(QString, way);
    QFETCH(QString, added);
    QFETCH(QString, shown);

    Form f;
    f.bind();
    f.binder->setKeyFilter(&quorvane::project::Wizard::keyAccepted);
    // The text filter is added on top of the key filter; together they judge both single keys and
    // whole pastes.
    f.binder->setTextFilter(&quorvane::project::Wizard::textAccepted);
    QVERIFY(f.activate());
    f.model.setText(name, start);
    QLineEdit* edit = f.get<QLineEdit>(name);
    if (auto* combo = f.get<QComboBox>(name))
        edit = combo->lineEdit();
    QVERIFY(edit != nullptr);
    edit->setFocus();
    // The cursor moves to the end without selecting, so the added text is appended to the start
    // text.
    edit->end(false);
    if (way == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(added);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(edit, added);
    }
    QCOMPARE(edit->text(), shown);

    // Moving focus to another field leaves this one, and the model is then expected to hold
    // exactly what the field shows.
    f.get<QLineEdit>(QStringLiteral("StateFor"))->setFocus();
    QCOMPARE(f.model.text(name), shown);
    // ParseDecimalText returns an empty optional for text that is no number; ProjectName is the
    // only field excused from this check.
    QVERIFY(quorvane::project::ParseDecimalText(shown).has_value() || name == u"ProjectName");
}

// The model's hint replaces the widget's own while it is set; a corrected value's note
// shows next to its field at once.
void FormBinderTest::hintsFollowTheModel() {
    Form f;
    const QString designed = QStringLiteral("Utility transformer rating");
    // A tool tip set before binding counts as the widget's designed hint.
    f.get<QLineEdit>(QStringLiteral("A101"))->setToolTip(designed);
    f.bind();
    QVERIFY(f.activate());
    QWidget* kva = f.get(QStringLiteral("A101"));
    QWidget* volts = f.get(QStringLiteral("A106"));
    // Binding alone leaves the designed hint in place.
    QCOMPARE(kva->toolTip(), designed);

    f.model.setToolTip(QStringLiteral("A106"), QStringLiteral("Remove all systems first."));
    QCOMPARE(volts->toolTip(), QStringLiteral("Remove all systems first."));
    // An empty hint from the model clears A106's tip; that field had no designed hint, so its tip
    // becomes empty.
    f.model.setToolTip(QStringLiteral("A106"), QString());
    QCOMPARE(volts->toolTip(), QString());

    // A correction sets the field's hint and also pops the tool tip up.
    f.model.corrected(QStringLiteral("A101"), QStringLiteral("Allowed range: 0.1 to 50000"));
    QCOMPARE(kva->toolTip(), QStringLiteral("Allowed range: 0.1 to 50000"));
    // QTRY_VERIFY polls until the tool tip is visible or the timeout ends, since it may appear
    // only after events are processed.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Allowed range: 0.1 to 50000"));
    // The tool tip is hidden so it does not carry over to the following checks.
    QToolTip::hideText();
    // Clearing the model's hint on A101 brings back the designed one.
    f.model.setToolTip(QStringLiteral("A101"), QString());
    QCOMPARE(kva->toolTip(), designed);
}

// Text the model gives the field is shown as it is (a loaded project keeps its name);
// typing still passes the key filter once per key.
void FormBinderTest::bindersOwnWritesUnfiltered() {
    Form f;
    f.bind();
    QString asked;
    // The filter logs every key it is asked about and refuses only '='.
    f.binder->setKeyFilter([&](const QString&, QChar key) {
        asked += key;
        return key != u'=';
    });
    // The model's write keeps its '=' and never reaches the filter, as the empty log shows.
    f.model.setText(QStringLiteral("ProjectName"), QStringLiteral("a=b"));
    auto* edit = f.get<QLineEdit>(QStringLiteral("ProjectName"));
    QCOMPARE(edit->text(), QStringLiteral("a=b"));
    QCOMPARE(asked, QString());

    // The cursor is placed at the end (3) so the typed keys are appended.
    edit->setCursorPosition(3);
    // All three keys are asked about; '=' is refused, so the text becomes "a=bcd" and the model
    // follows it.
    QTest::keyClicks(edit, QStringLiteral("c=d"));
    QCOMPARE(edit->text(), QStringLiteral("a=bcd"));
    QCOMPARE(asked, QStringLiteral("c=d"));
    QCOMPARE(f.model.text(QStringLiteral("ProjectName")), QStringLiteral("a=bcd"));
}

void FormBinderTest::exitHoldsFinalText_data() {
    QTest::addColumn<QString>("name");
    // Each finishing step sets the text by code, which gives no edit signal, so only leaving the
    // field can bring that text into the model.
    QTest::addColumn<UserAction>("finish");  // text that arrives without an edit signal
    QTest::addColumn<QString>("text");

    QTest::newRow("line edit") << "StateFor" << UserAction([](Form& f) {
        f.get<QLineEdit>(QStringLiteral("StateFor"))->setText(QStringLiteral("OK"));
    }) << "OK";
    QTest::newRow("editable list") << "A106" << UserAction([](Form& f) {
        f.get<QComboBox>(QStringLiteral("A106"))->setEditText(QStringLiteral("125"));
    }) << "125";
}

void FormBinderTest::exitHoldsFinalText() {
    QFETCH(QString, name);
    QFETCH(UserAction, finish);
    QFETCH(QString, text);

    Form f;
    f.bind();
    QVERIFY(f.activate());
    // Focus starts on the button, so moving it to the field later gives a clean enter.
    f.get(QStringLiteral("btnContinue"))->setFocus(Qt::OtherFocusReason);
    QStringList events;
    connect(f.binder.get(), &FormBinder::entered, f.binder.get(), [&](const QString& field) {
        if (field == name)
            events << QStringLiteral("enter ") + field;
    });
    connect(f.binder.get(), &FormBinder::exited, f.binder.get(), [&](const QString& field) {
        if (field == name)
            events << QStringLiteral("exit ") + field + u' ' + f.model.text(field);
    });

    QWidget* field = f.get(name);
    field->setFocus(Qt::TabFocusReason);
    // One typed key makes the field edited before its text is replaced by code.
    QTest::keyClicks(field, QStringLiteral("1"));
    finish(f);
    // Tab moves focus on, and at that exit the model must already hold the text set by code, for
    // example "OK" rather than "1".
    QTest::keyClick(field, Qt::Key_Tab);

    QVERIFY(!field->hasFocus());
    // The expectation is exactly one enter followed by one exit, with the final text.
    QCOMPARE(events, QStringList({QStringLiteral("enter ") + name,
                                  QStringLiteral("exit ") + name + u' ' + text}));
}

void FormBinderTest::buttonClicks_data() {
    QTest::addColumn<QString>("name");
    // The model's values are read when the click is reported, so the binder must update the model
    // before it emits clicked.
    QTest::addColumn<QString>("held");  // the model when the click is reported

    // A check box clicked from unchecked holds 1.
    QTest::newRow("check box") << "chkVoltage"
                               << "chkVoltage=1";
    // Checking PAGE_R2 unchecks its partner, and both values are expected already stored when the
    // click is reported.
    QTest::newRow("radio button") << "PAGE_R2"
                                  << "PAGE_R1=0 PAGE_R2=1";
    // A push button keeps the selection -1.
    QTest::newRow("push button") << "btnContinue"
                                 << "btnContinue=-1";
}

void FormBinderTest::buttonClicks() {
    QFETCH(QString, name);
    QFETCH(QString, held);

    Form f;
    f.bind();
    QStringList reported;
    connect(f.binder.get(), &FormBinder::clicked, f.binder.get(), [&](const QString& button) {
        // The model is read inside the handler, so the report records the state at the moment of
        // the signal.
        reported << button + QStringLiteral(": ") + f.selections(held);
    });
    QSignalSpy user(f.binder.get(), &FormBinder::userChanged);
    // Mouse clicks need the window shown and active.
    QVERIFY(f.activate());
    QWidget* button = f.get(name);
    // On the indicator: a check box takes clicks only on its indicator and caption.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));

    // Exactly one click report is expected, and a click does not count as a userChanged edit.
    QCOMPARE(reported, QStringList(name + QStringLiteral(": ") + held));
    QCOMPARE(user.count(), 0);
}

void FormBinderTest::bindsNamedWidgetsOnly() {
    Form f;
    // The twin is added after the original label, so it comes later among the window's children.
    auto* twin = f.add<QLabel>("lblPowerValue");
    twin->setText(QStringLiteral("twin"));
    f.bind();

    // widget() returns the control bound to a name; an unnamed widget, a "qt_" widget and a name
    // with no widget all give nullptr.
    QCOMPARE(f.binder->widget(QStringLiteral("StateFor")), f.get(QStringLiteral("StateFor")));
    QCOMPARE(f.binder->widget(QStringLiteral("qt_spare")), nullptr);
    QCOMPARE(f.binder->widget(QString()), nullptr);
    QCOMPARE(f.binder->widget(QStringLiteral("A999")), nullptr);

    // The first widget of a name is the bound one; the twin keeps its design.
    f.model.setText(QStringLiteral("lblPowerValue"), QStringLiteral("7.5"));
    // shown() finds the first label of the name, the same one the binder bound, so it shows the
    // model's "7.5".
    QCOMPARE(f.shown(QStringLiteral("lblPowerValue")), QStringLiteral("7.5"));
    QCOMPARE(twin->text(), QStringLiteral("twin"));

    // Names the window does not have, and Qt's own widgets, are left alone.
    f.model.setText(QStringLiteral("A999"), QStringLiteral("1"));
    // A model write for a name with no widget, or for a Qt widget, must leave the widgets
    // untouched; the spare line edit stays empty.
    f.model.setText(QStringLiteral("qt_spare"), QStringLiteral("x"));
    QCOMPARE(f.get<QLineEdit>(QStringLiteral("qt_spare"))->text(), QString());
}

void FormBinderTest::bindsWidgetsAddedLater() {
    Form f;
    f.bind();
    QSignalSpy user(f.binder.get(), &FormBinder::userChanged);

    // A field made after binding follows the model once bound, and binding twice
    // does not report twice.
    f.model.setText(QStringLiteral("A110"), QStringLiteral("3"));
    // The model already holds "3" for A110 before this line edit exists.
    auto* count = f.add<QLineEdit>("A110");
    // Binding the whole window again and then the single field must not bind it twice: one key
    // later gives one report.
    f.binder->bind(&f.window);
    f.binder->bind(count);
    // The model text is applied as the field is bound.
    QCOMPARE(count->text(), QStringLiteral("3"));
    // Selecting all makes the typed "4" replace "3".
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("4"));
    QCOMPARE(f.model.text(QStringLiteral("A110")), QStringLiteral("4"));
    QCOMPARE(user.count(), 1);

    // A list filled after binding selects the entry the model holds.
    f.model.setSelection(QStringLiteral("cboDefinedSystems"), 7);
    // The model holds id 7 before the list has any items.
    auto* systems = f.add<QComboBox>("cboDefinedSystems");
    f.binder->bind(systems);
    // Once the entry with id 7 is added at index 1, the binder is expected to make it current.
    systems->addItem(QStringLiteral("Load System: 003"), 3);
    systems->addItem(QStringLiteral("Pumps"), 7);
    QCOMPARE(systems->currentIndex(), 1);

    // A destroyed widget is forgotten.
    delete count;
    // After the line edit is deleted, the binder must no longer return it for A110.
    QCOMPARE(f.binder->widget(QStringLiteral("A110")), nullptr);
    // Writing the field's text after its widget is gone must not reach the deleted widget, and the
    // report count stays at 1.
    f.model.setText(QStringLiteral("A110"), QStringLiteral("5"));
    QCOMPARE(user.count(), 1);
}

// QTEST_MAIN creates the application object and runs each private slot of the test class in turn.
QTEST_MAIN(FormBinderTest)
#include "test_form_binder.moc"
