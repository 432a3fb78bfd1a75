// The parameter table: start-up checks, the registered parameters, tag binding, loading
// and storing the fields, the range checks on leaving a field and the key filters.
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "project/FormModel.h"
#include "project/ParameterTable.h"

using namespace quorvane::project;

namespace {

using Handler = std::function<void(ParameterInputs&)>;
using KeyFilter = bool (*)(QChar);

// The registered table, bound to a form whose fields show the defaults, and exit
// handlers whose follow-up actions are recorded in `calls`.
struct Fields {
    // Each setup step returns an optional message where no value means success, hence the
    // negations. The steps run in order: register the table, bind its field tags, then load with
    // mode 0 so every field shows its default. A failing QVERIFY returns from the constructor
    // early, leaving the later steps undone.
    explicit Fields(bool kilowatts = false) : useKilowatts(kilowatts) {
        QVERIFY(!table.RegisterParameterTable());
        QVERIFY(!BindParameterTags(table, form));
        QVERIFY(!set_fields(0, table, form));
    }

    // Members initialise in declaration order, so table, form, useKilowatts and calls must stay
    // above inputs, which is built from them.
    ParameterTable table;
    FormModel form;
    // Chooses kilowatts over horsepower for the motor power field A109. The rows show a maximum of
    // 7460 kW against 10000 HP.
    bool useKilowatts;
    // Records each hook call in the order it happens, as "refresh" or "store", so a test can
    // compare both the calls and their sequence.
    QStringList calls;
    // The two hooks capture this and append to this object's calls. The first records "refresh"
    // and the second records "store".
    ParameterInputs inputs{table, form, useKilowatts,
                           InputHooks{[this] { calls << QStringLiteral("refresh"); },
                                      [this] { calls << QStringLiteral("store"); }}};
};

// The exit handler the wizard runs when the user leaves a numeric field.
void leave(ParameterInputs& inputs, const QString& field) {
    // These fields go to CheckRange. A111 is the hidden twin of A111D and shares tag 11 with it,
    // yet it takes this route while A111D goes to CheckRange2. Any field not matched below falls
    // through to A114Exit, which is given the field name.
    static const QStringList kCheckRange = {QStringLiteral("A101"), QStringLiteral("A102"),
                                            QStringLiteral("A103"), QStringLiteral("A104"),
                                            QStringLiteral("A105"), QStringLiteral("A108"),
                                            QStringLiteral("A111")};
    // The list is tested first, so A111 never reaches the comparison that sends A111D to
    // CheckRange2.
    if (kCheckRange.contains(field))
        inputs.CheckRange(field);
    else if (field == u"A106" || field == u"A111D")
        inputs.CheckRange2(field);
    else if (field == u"A107")
        inputs.A107Exit();
    else if (field == u"A109")
        inputs.A109Exit();
    else if (field == u"A110")
        inputs.A110Exit();
    else if (field == u"A112")
        inputs.A112Exit();
    else
        inputs.A114Exit(field);
}

// Enters a field, replaces its text and leaves it, as the user does.
void edit(Fields& f, const QString& field, const QString& text) {
    // Only A109 gets an enter handler here, and it runs before the text changes, as focus would.
    // The motor-power rows that retype the same number expect the efficiency to stay, so they
    // depend on this call.
    if (field == u"A109")
        f.inputs.A109Enter();
    // The text is replaced while the field's tag and parameter stay as they are. Only the exit
    // handler reacts to the new text.
    f.form.setText(field, text);
    // Routing goes by field name, so a field missing from the lists is treated as an A114-style
    // field.
    leave(f.inputs, field);
}

}  // namespace

// QTest::addColumn needs a registered metatype for each column type. These macros let the handler
// functions and key-filter pointers travel as row data.
Q_DECLARE_METATYPE(Handler)
Q_DECLARE_METATYPE(KeyFilter)

class ParametersTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest runs each private slot as a test. A slot ending in _data supplies the rows, and its
    // partner slot runs once for each row.
    void registration_data();
    void registration();
    void registeredParameters_data();
    void registeredParameters();

    void tagsOfRegisteredTable_data();
    void tagsOfRegisteredTable();
    void tagBinding_data();
    void tagBinding();

    void loadFields_data();
    void loadFields();
    void storeFields_data();
    void storeFields();
    void fieldWithoutTag_data();
    void fieldWithoutTag();

    void rangeCheck_data();
    void rangeCheck();
    void correctionShowsRange_data();
    void correctionShowsRange();
    void motorPowerSetsEfficiency_data();
    void motorPowerSetsEfficiency();
    void followUpActions_data();
    void followUpActions();

    void keyFilters_data();
    void keyFilters();
    void defaultMotorEfficiency_data();
    void defaultMotorEfficiency();
    void formatFixed_data();
    void formatFixed();
};

// The rows fix the order of the validation checks, because each failing row also breaks a later
// rule. Minimum against maximum comes first, then a zero step, then a step below 1, then the
// default's range, then the kind. The 300-record limit is checked on a record that is otherwise
// valid.
void ParametersTest::registration_data() {
    QTest::addColumn<int>("registeredBefore");
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("defaultValue");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("kind");
    // An empty message means the record is accepted. Any other value is the exact text that
    // registration must return.
    QTest::addColumn<QString>("message");  // empty: accepted

    // A default equal to the minimum counts as in range, and kind 2 is accepted. Among these rows
    // only kind 3 is refused.
    QTest::newRow("valid, kind 2, default on both bounds")
        << 0 << 7 << 1.0 << 1.0 << 1.0001 << 1.0 << 2 << QString();
    // A step of 10000 across a range of 0 to 5 is accepted. These rows refuse small steps but none
    // refuses a large one.
    QTest::newRow("valid with step 10000")
        << 0 << 7 << 5.0 << 0.0 << 5.0 << 10000.0 << 0 << QString();
    QTest::newRow("minimum equals maximum")
        << 0 << 7 << 1.0 << 1.0 << 1.0 << 1.0 << 0 << "PARAMETER LIST ERROR MIN>=MAX LIST NO. :7";
    // Here the step of 0 would also fail, but the minimum-above-maximum message wins. The message
    // ends with the list number, 45, not the record's position.
    QTest::newRow("minimum above maximum, before the step check")
        << 0 << 45 << 1.0 << 2.0 << 1.0 << 0.0 << 0 << "PARAMETER LIST ERROR MIN>=MAX LIST NO. :45";
    // A zero step has its own message, without the "< 1" part that the 0.5 and -10 steps produce.
    QTest::newRow("step 0") << 0 << 7 << 1.0 << 0.0 << 2.0 << 0.0 << 0
                            << "RANGE STEP LIST ERROR LIST NO. :7";
    // The default of 9 lies outside 0 to 2, yet the step message is reported, which shows the step
    // is checked before the default.
    QTest::newRow("step below 1, before the default check")
        << 0 << 7 << 9.0 << 0.0 << 2.0 << 0.5 << 0 << "RANGE STEP LIST ERROR LIST < 1 NO. :7";
    QTest::newRow("negative step")
        << 0 << 7 << 1.0 << 0.0 << 2.0 << -10.0 << 0 << "RANGE STEP LIST ERROR LIST < 1 NO. :7";
    QTest::newRow("default below minimum")
        << 0 << 7 << -0.5 << 0.0 << 2.0 << 1.0 << 0 << "DEFAULT VALUE VF not in Range LIST NO :7";
    // Kind 3 would fail too, so this row shows the default check runs before the kind check.
    QTest::newRow("default above maximum, before the kind check")
        << 0 << 7 << 2.5 << 0.0 << 2.0 << 1.0 << 3 << "DEFAULT VALUE VF not in Range LIST NO :7";
    QTest::newRow("kind 3") << 0 << 7 << 1.0 << 0.0 << 2.0 << 1.0 << 3
                            << "EDIT TYPE is not 0/1 LIST NO :7";
    // After 300 filler records the next one is refused with the capacity message. The row above it
    // shows that the 300th is still accepted.
    QTest::newRow("the 301st parameter")
        << 300 << 301 << 1.0 << 0.0 << 2.0 << 1.0 << 0 << "Maximum number of parameters exceeded !";
    QTest::newRow("the 300th parameter")
        << 299 << 300 << 1.0 << 0.0 << 2.0 << 1.0 << 0 << QString();
}

// Filler records 1..registeredBefore are valid, each with default 1 in the range 0 to 2, step 1
// and kind 0. The record under test is then registered with field number 9 in group A1.
void ParametersTest::registration() {
    QFETCH(int, registeredBefore);
    QFETCH(int, number);
    QFETCH(double, defaultValue);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(int, kind);
    QFETCH(QString, message);

    ParameterTable table;
    for (int n = 1; n <= registeredBefore; ++n)
        QVERIFY(!table.RegisterParameter(n, u'A', u'1', 1, 1, 0, 2, 1, 0));

    const auto result =
        table.RegisterParameter(number, u'A', u'1', 9, defaultValue, minimum, maximum, step, kind);
    // value_or(QString()) turns "no message" into an empty string, so a single compare covers both
    // accepted and refused rows.
    QCOMPARE(result.value_or(QString()), message);
    if (message.isEmpty()) {
        // parameter() takes a 1-based position in registration order, not the record's Number.
        // With no fillers, the record numbered 7 is parameter(1).
        const ParameterRecord* p = table.parameter(registeredBefore + 1);
        QVERIFY(p);
        QCOMPARE(int(p->Number), number);
        // Values are stored as float, so the expected numbers are narrowed the same way before
        // comparing. Right after registration, Value holds the default.
        QCOMPARE(p->Value, float(defaultValue));
        QCOMPARE(p->Minimum, float(minimum));
        QCOMPARE(p->Maximum, float(maximum));
        QCOMPARE(int(p->Kind), kind);
        // The field name joins group letter 'A', group digit '1' and field number 9 padded to two
        // digits, giving "A109".
        QCOMPARE(p->fieldName(), QStringLiteral("A109"));
    }
}

// Each row checks one record of the full registered table against its limits, decimals and default
// value.
void ParametersTest::registeredParameters_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<float>("defaultValue");

    QTest::newRow("1 PCC1 kVA") << 1 << 0.1f << 50000.0f << 0 << 50000.0f;
    QTest::newRow("3 PCC1 impedance") << 3 << 0.01f << 30.0f << 2 << 8.0f;
    QTest::newRow("4 PCC1 Isc") << 4 << 100.0f << 100000.0f << 0 << 10000.0f;
    QTest::newRow("7 PCC2 impedance") << 7 << 0.01f << 30.0f << 2 << 5.75f;
    QTest::newRow("9 motor power") << 9 << 0.2f << 10000.0f << 1 << 100.0f;
    QTest::newRow("10 quantity") << 10 << 1.0f << 100.0f << 0 << 1.0f;
    QTest::newRow("11 frequency") << 11 << 45.0f << 65.0f << 0 << 60.0f;
    QTest::newRow("12 efficiency") << 12 << 0.5f << 1.0f << 2 << 0.92f;
    // Record 13 is registered like the others, but no form field is bound to it.
    QTest::newRow("13 unbound") << 13 << 0.5f << 1.0f << 2 << 0.97f;
    QTest::newRow("14 pre-existing V THD") << 14 << 0.0f << 80.0f << 1 << 0.0f;
    QTest::newRow("19 pre-existing I rms") << 19 << 0.0f << 10000.0f << 0 << 0.0f;
}

void ParametersTest::registeredParameters() {
    QFETCH(int, number);
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    QFETCH(int, decimals);
    QFETCH(float, defaultValue);

    // The built-in table registers without a message and holds exactly 19 records. Their positions
    // equal their numbers, so parameter(number) finds each record by its number here.
    ParameterTable table;
    QVERIFY(!table.RegisterParameterTable());
    QCOMPARE(table.count(), 19);
    const ParameterRecord* p = table.parameter(number);
    QVERIFY(p);
    QCOMPARE(int(p->Number), number);
    QCOMPARE(p->GroupLetter, QChar(u'A'));
    QCOMPARE(p->GroupDigit, QChar(u'1'));
    // In the built-in table each record's field number equals its Number, so record n drives field
    // A1nn.
    QCOMPARE(int(p->FieldNumber), number);
    QCOMPARE(p->Minimum, minimum);
    QCOMPARE(p->Maximum, maximum);
    QCOMPARE(p->decimals(), decimals);
    QCOMPARE(p->Value, defaultValue);
    QCOMPARE(int(p->Kind), 0);
}

// A bound field's tag is the number of its record. A field with no record reads as tag 0.
void ParametersTest::tagsOfRegisteredTable_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("tag");

    QTest::newRow("A101") << "A101" << 1;
    QTest::newRow("A108") << "A108" << 8;
    QTest::newRow("A111D") << "A111D" << 11;
    // A111 and A111D are both bound to record 11 and carry the same tag, 11.
    QTest::newRow("hidden twin A111") << "A111" << 11;
    QTest::newRow("A112") << "A112" << 12;
    // A113 stays at 0 because record 13 has no field.
    QTest::newRow("no field for 13") << "A113" << 0;
    QTest::newRow("A114") << "A114" << 14;
    QTest::newRow("A119") << "A119" << 19;
}

void ParametersTest::tagsOfRegisteredTable() {
    QFETCH(QString, field);
    QFETCH(int, tag);

    ParameterTable table;
    QVERIFY(!table.RegisterParameterTable());
    FormModel form;
    QVERIFY(!BindParameterTags(table, form));
    QCOMPARE(form.tag(field), tag);
}

void ParametersTest::tagBinding_data() {
    QTest::addColumn<QChar>("groupLetter");
    QTest::addColumn<QChar>("groupDigit");
    QTest::addColumn<int>("fieldNumber");
    QTest::addColumn<QString>("message");  // empty: bound without a message
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("tag");

    // The message names the group A1, not the missing field.
    const QString notFound = QStringLiteral("TAG NUMBER A1 NOT FOUND!");
    // Record 2 points at field number 7, so A107 receives tag 2. The tag comes from the record,
    // not from its field number.
    QTest::newRow("tag is the parameter's number")
        << QChar(u'A') << QChar(u'1') << 7 << QString() << "A107" << 2;
    // There are no fields A100 or A120, so field numbers 0 and 20 produce the not-found message.
    // A101 is still checked after the failure and stays bound.
    QTest::newRow("field number 0") << QChar(u'A') << QChar(u'1') << 0 << notFound << "A100" << 0;
    QTest::newRow("field number 20") << QChar(u'A') << QChar(u'1') << 20 << notFound << "A120" << 0;
    // Field number 13 is accepted silently and binds no field, matching the built-in table's
    // record 13.
    QTest::newRow("field number 13 binds nothing")
        << QChar(u'A') << QChar(u'1') << 13 << QString() << "A113" << 0;
    // Records outside group A1 are skipped entirely. Field numbers 20 and 0 would fail in A1 but
    // give no message here.
    QTest::newRow("other group letter is skipped")
        << QChar(u'B') << QChar(u'1') << 20 << QString() << "B120" << 0;
    QTest::newRow("other group digit is skipped")
        << QChar(u'A') << QChar(u'2') << 0 << QString() << "A200" << 0;
}

void ParametersTest::tagBinding() {
    QFETCH(QChar, groupLetter);
    QFETCH(QChar, groupDigit);
    QFETCH(int, fieldNumber);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(int, tag);

    ParameterTable table;
    QVERIFY(!table.RegisterParameter(1, u'A', u'1', 1, 1, 0, 2, 1, 0));
    QVERIFY(!table.RegisterParameter(2, groupLetter, groupDigit, fieldNumber, 1, 0, 2, 1, 0));
    FormModel form;
    // Binding returns its message, if any, while keeping the tags it has already set.
    QCOMPARE(BindParameterTags(table, form).value_or(QString()), message);
    QCOMPARE(form.tag(QStringLiteral("A101")), 1);
    QCOMPARE(form.tag(field), tag);
}

// Each row gives a record's value and the text that loading, mode 0, must put in its field,
// formatted with the record's decimals.
void ParametersTest::loadFields_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("parameter");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");

    // 1234.5 with 0 decimals rounds half up, so it is shown as "1235".
    QTest::newRow("A101 no decimals") << "A101" << 1 << 1234.5f << "1235";
    QTest::newRow("A103 two decimals") << "A103" << 3 << 8.0f << "8.00";
    QTest::newRow("A106 list field") << "A106" << 6 << 575.0f << "575";
    QTest::newRow("A109 one decimal") << "A109" << 9 << 100.0f << "100.0";
    // With one decimal, 1e9 formats as "1000000000.0", which is 12 characters. The text is cut to
    // its first 10, giving "1000000000".
    QTest::newRow("A109 cut to 10 characters") << "A109" << 9 << 1.0e9f << "1000000000";
    QTest::newRow("A111D list field") << "A111D" << 11 << 50.0f << "50";
    QTest::newRow("A112") << "A112" << 12 << 0.92f << "0.92";
    QTest::newRow("A114") << "A114" << 14 << 0.0f << "0.0";
    QTest::newRow("A119") << "A119" << 19 << 250.0f << "250";
}

void ParametersTest::loadFields() {
    QFETCH(QString, field);
    QFETCH(int, parameter);
    QFETCH(float, value);
    QFETCH(QString, text);

    Fields f;
    // The field is disabled and filled with stray text first, so the row proves that loading
    // overwrites the text and enables the field again.
    f.form.setEnabled(field, false);
    f.form.setText(field, QStringLiteral("typed"));
    // The record is changed directly after the constructor's load, and only the second load below
    // shows the new value.
    f.table.parameter(parameter)->Value = value;
    QVERIFY(!set_fields(0, f.table, f.form));
    QCOMPARE(f.form.text(field), text);
    QVERIFY(f.form.isEnabled(field));
}

// Storing, mode 1, parses each field's text into its record without any range check. Text that
// does not parse cleanly becomes 0.
void ParametersTest::storeFields_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("parameter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");

    QTest::newRow("A102") << "A102" << 2 << "4160" << 4160.0f;
    QTest::newRow("A107 decimals") << "A107" << 7 << "6.25" << 6.25f;
    QTest::newRow("A111D list field") << "A111D" << 11 << "50" << 50.0f;
    // 250 is above this field's maximum of 100, yet it is stored unchanged. Range correction
    // happens only when the field is left.
    QTest::newRow("out of range stays as typed") << "A110" << 10 << "250" << 250.0f;
    QTest::newRow("empty is 0") << "A112" << 12 << "" << 0.0f;
    QTest::newRow("leading point") << "A115" << 15 << ".5" << 0.5f;
    // A second decimal point makes the whole text invalid, so 0 is stored rather than the 1 before
    // it.
    QTest::newRow("two points is 0") << "A109" << 9 << "1..2" << 0.0f;
    QTest::newRow("pasted letters are 0") << "A116" << 16 << "12a" << 0.0f;
}

void ParametersTest::storeFields() {
    QFETCH(QString, field);
    QFETCH(int, parameter);
    QFETCH(QString, text);
    QFETCH(float, value);

    Fields f;
    f.form.setText(field, text);
    // Store mode walks every bound field, not just the one edited here.
    QVERIFY(!set_fields(1, f.table, f.form));
    QCOMPARE(f.table.parameter(parameter)->Value, value);
    // A101 still holds the default text "50000" from the constructor's load, so storing writes
    // back the same value.
    QCOMPARE(f.table.parameter(1)->Value, 50000.0f);
}

// Both modes must stop with the tag message when a field they walk has no tag. The check covers a
// form with nothing bound and a form where only the last field lost its tag.
void ParametersTest::fieldWithoutTag_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("bound");  // tags bound, then A119's removed

    QTest::newRow("load, nothing bound") << 0 << false;
    QTest::newRow("store, nothing bound") << 1 << false;
    QTest::newRow("load, last field unbound") << 0 << true;
    QTest::newRow("store, last field unbound") << 1 << true;
}

void ParametersTest::fieldWithoutTag() {
    QFETCH(int, mode);
    QFETCH(bool, bound);

    ParameterTable table;
    QVERIFY(!table.RegisterParameterTable());
    FormModel form;
    if (bound) {
        QVERIFY(!BindParameterTags(table, form));
        // Only A119 loses its tag. The message is still returned, so the check reaches the last
        // field.
        form.setTag(QStringLiteral("A119"), 0);
    }
    QCOMPARE(set_fields(mode, table, form).value_or(QString()),
             QStringLiteral("LIST TAG NUMBER = 0"));
}

// "typed" is the text entered, and "shown" is the text after leaving the field. "beeped" marks a
// correction, which also sends a note and sets the tooltip.
void ParametersTest::rangeCheck_data() {
    QTest::addColumn<bool>("kilowatts");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("beeped");

    QTest::newRow("A103 above maximum") << false << "A103"
                                        << "40"
                                        << "30.00" << true;
    // A value already in range is only reformatted to two decimals, without a beep.
    QTest::newRow("A103 normalised") << false << "A103"
                                     << "8"
                                     << "8.00" << false;
    QTest::newRow("A103 at minimum") << false << "A103"
                                     << "0.01"
                                     << "0.01" << false;
    QTest::newRow("A103 below minimum") << false << "A103"
                                        << "0.001"
                                        << "0.01" << true;
    // Empty text reads as 0 and is raised to the minimum of 0.1. With no decimals, 0.1 is shown as
    // "0".
    QTest::newRow("A101 empty") << false << "A101"
                                << ""
                                << "0" << true;
    QTest::newRow("A101 zero") << false << "A101"
                               << "0"
                               << "0" << true;
    // 0.1 is the minimum itself, so there is no correction. It still prints as "0" because this
    // field shows no decimals.
    QTest::newRow("A101 minimum itself") << false << "A101"
                                         << "0.1"
                                         << "0" << false;
    QTest::newRow("A101 above maximum") << false << "A101"
                                        << "60000"
                                        << "50000" << true;
    // "1..2" reads as 0, as it does when storing, so the field is corrected and beeps.
    QTest::newRow("A102 two points") << false << "A102"
                                     << "1..2"
                                     << "100" << true;
    // 12345.5 is in range. Rounding it to the field's 0 decimals gives "12346" and does not count
    // as a correction.
    QTest::newRow("A104 rounded") << false << "A104"
                                  << "12345.5"
                                  << "12346" << false;
    QTest::newRow("A106 typed value") << false << "A106"
                                      << "700"
                                      << "700" << false;
    QTest::newRow("A106 below minimum") << false << "A106"
                                        << "50"
                                        << "100" << true;
    QTest::newRow("A107 above maximum") << false << "A107"
                                        << "31"
                                        << "30.00" << true;
    QTest::newRow("A108 at maximum") << false << "A108"
                                     << "100000"
                                     << "100000" << false;
    // A111 and A111D take different exit handlers but share the frequency limits, 45 to 65.
    QTest::newRow("A111 below minimum") << false << "A111"
                                        << "44"
                                        << "45" << true;
    QTest::newRow("A111D above maximum") << false << "A111D"
                                         << "70"
                                         << "65" << true;
    // Empty text reads as 0, below the minimum of 1.
    QTest::newRow("A110 empty") << false << "A110"
                                << ""
                                << "1" << true;
    QTest::newRow("A110 above maximum") << false << "A110"
                                        << "101"
                                        << "100" << true;
    QTest::newRow("A110 in range") << false << "A110"
                                   << "12"
                                   << "12" << false;
    QTest::newRow("A109 HP above maximum") << false << "A109"
                                           << "20000"
                                           << "10000.0" << true;
    QTest::newRow("A109 HP 8000") << false << "A109"
                                  << "8000"
                                  << "8000.0" << false;
    QTest::newRow("A109 HP below minimum") << false << "A109"
                                           << "0.1"
                                           << "0.2" << true;
    // In kilowatts the upper limit becomes 7460, so 8000 kW is corrected. The same 8000 in HP is
    // accepted.
    QTest::newRow("A109 kW above maximum") << true << "A109"
                                           << "8000"
                                           << "7460.0" << true;
    QTest::newRow("A109 kW at maximum") << true << "A109"
                                        << "7460"
                                        << "7460.0" << false;
    QTest::newRow("A112 above maximum") << false << "A112"
                                        << "1.2"
                                        << "1.00" << true;
    QTest::newRow("A112 below minimum") << false << "A112"
                                        << "0.4"
                                        << "0.50" << true;
    QTest::newRow("A112 in range") << false << "A112"
                                   << "0.9"
                                   << "0.90" << false;
    QTest::newRow("A114 above maximum") << false << "A114"
                                        << "90"
                                        << "80.0" << true;
    // A116 goes to A114Exit, which still range-checks. 12.5 rounds half up to "13" without a beep.
    QTest::newRow("A116 half rounds up") << false << "A116"
                                         << "12.5"
                                         << "13" << false;
    // The key filter refuses '-', so a negative value can only arrive by pasting. It is still
    // corrected, here to "0".
    QTest::newRow("A119 pasted negative") << false << "A119"
                                          << "-5"
                                          << "0" << true;
}

void ParametersTest::rangeCheck() {
    QFETCH(bool, kilowatts);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, beeped);

    Fields f(kilowatts);
    // The record is found through the field's tag, which is also its table position in the
    // built-in table.
    const float valueBefore = f.table.parameter(f.form.tag(field))->Value;
    QSignalSpy beeps(&f.form, &FormModel::beeped);
    QSignalSpy notes(&f.form, &FormModel::correctedValue);
    edit(f, field, typed);
    QCOMPARE(f.form.text(field), shown);
    QCOMPARE(beeps.count(), beeped ? 1 : 0);
    // Every correction says what the field allows, the moment it happens.
    QCOMPARE(notes.count(), beeped ? 1 : 0);
    // The tooltip carries the range note only when the value was corrected.
    QCOMPARE(f.form.toolTip(field).startsWith(QStringLiteral("Allowed range: ")), beeped);
    // The parameter takes the value only at the next store.
    QCOMPARE(f.table.parameter(f.form.tag(field))->Value, valueBefore);
}

// The note prints its limits in shortest form, for example "0.2" and "1", not with the field's
// decimals.
void ParametersTest::correctionShowsRange_data() {
    QTest::addColumn<bool>("kilowatts");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("note");

    QTest::newRow("0 HP") << false << "A109"
                          << "0"
                          << "Allowed range: 0.2 to 10000";
    QTest::newRow("too many kW") << true << "A109"
                                 << "8000"
                                 << "Allowed range: 0.2 to 7460";
    QTest::newRow("0 systems") << false << "A110"
                               << "0"
                               << "Allowed range: 1 to 100";
    QTest::newRow("efficiency 7") << false << "A112"
                                  << "7"
                                  << "Allowed range: 0.5 to 1";
    // The field shows whole numbers, yet its note still gives the minimum as 0.1.
    QTest::newRow("kVA below a whole number") << false << "A101"
                                              << "0"
                                              << "Allowed range: 0.1 to 50000";
}

void ParametersTest::correctionShowsRange() {
    QFETCH(bool, kilowatts);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, note);

    Fields f(kilowatts);
    QSignalSpy notes(&f.form, &FormModel::correctedValue);
    edit(f, field, typed);
    QCOMPARE(notes.count(), 1);
    // The correctedValue signal carries the field name first, then the note text.
    QCOMPARE(notes.at(0).at(0).toString(), field);
    QCOMPARE(notes.at(0).at(1).toString(), note);
    QCOMPARE(f.form.toolTip(field), note);
}

// Leaving A109 with a new power overwrites A112 with the default efficiency for that power,
// formatted with two decimals. Kilowatts are turned into horsepower at 7460 kW per 10000 HP, or
// 0.746 kW each.
void ParametersTest::motorPowerSetsEfficiency_data() {
    QTest::addColumn<bool>("kilowatts");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("efficiency");  // A112 after leaving A109; was "0.85"

    // 300 HP falls in the top band, 0.958, which is shown as "0.96".
    QTest::newRow("100 to 300 HP") << false << "300"
                                   << "0.96";
    QTest::newRow("100 to 5 HP") << false << "5"
                                 << "0.88";
    QTest::newRow("100 to 3.8 HP") << false << "3.8"
                                   << "0.88";
    // 3.8 kW divided by 0.746 is about 5.09 HP, which is just past 5 HP. It gets 0.915, shown as
    // "0.92", unlike 3.8 HP.
    QTest::newRow("3.8 kW is above 5 HP") << true << "3.8"
                                          << "0.92";
    // 30 kW is about 40.2 HP, just past 40 HP. It gets 0.945, shown as "0.95".
    QTest::newRow("30 kW") << true << "30"
                           << "0.95";
    // 20000 HP is first limited to 10000 HP, which falls in the top band and shows "0.96".
    QTest::newRow("above the maximum") << false << "20000"
                                       << "0.96";
    QTest::newRow("unchanged keeps the typed efficiency") << false << "100"
                                                          << "0.85";
    // The power is compared as a number, so retyping 100 as "100.00" counts as unchanged and the
    // typed efficiency 0.85 stays.
    QTest::newRow("same number, other text") << false << "100.00"
                                             << "0.85";
}

void ParametersTest::motorPowerSetsEfficiency() {
    QFETCH(bool, kilowatts);
    QFETCH(QString, typed);
    QFETCH(QString, efficiency);

    Fields f(kilowatts);
    // Confirms the starting point: the default of 100 HP, shown with one decimal.
    QCOMPARE(f.form.text(QStringLiteral("A109")), QStringLiteral("100.0"));
    // A hand-typed efficiency that only a real change of power may replace.
    f.form.setText(QStringLiteral("A112"), QStringLiteral("0.85"));
    edit(f, QStringLiteral("A109"), typed);
    QCOMPARE(f.form.text(QStringLiteral("A112")), efficiency);
}

// Each row runs one exit handler on the freshly loaded defaults and lists the hooks it must call,
// in order.
void ParametersTest::followUpActions_data() {
    QTest::addColumn<Handler>("handler");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("CheckRange") << Handler([](ParameterInputs& in) { in.CheckRange("A105"); })
                                << QStringList{"refresh"};
    QTest::newRow("CheckRange2") << Handler([](ParameterInputs& in) { in.CheckRange2("A106"); })
                                 << QStringList{};
    QTest::newRow("A107Exit") << Handler([](ParameterInputs& in) { in.A107Exit(); })
                              << QStringList{};
    QTest::newRow("A109Exit") << Handler([](ParameterInputs& in) { in.A109Exit(); })
                              << QStringList{};
    QTest::newRow("A110Exit") << Handler([](ParameterInputs& in) { in.A110Exit(); })
                              << QStringList{};
    QTest::newRow("A112Exit") << Handler([](ParameterInputs& in) { in.A112Exit(); })
                              << QStringList{"store"};
    // A114Exit calls store before refresh. The list compare checks the order as well as the calls.
    QTest::newRow("A114Exit") << Handler([](ParameterInputs& in) { in.A114Exit("A118"); })
                              << QStringList{"store", "refresh"};
}

void ParametersTest::followUpActions() {
    QFETCH(Handler, handler);
    QFETCH(QStringList, calls);

    Fields f;
    handler(f.inputs);
    // Handlers that must call no hook are checked against an empty list.
    QCOMPARE(f.calls, calls);
}

// Each filter gets one character and returns whether the key is accepted.
void ParametersTest::keyFilters_data() {
    QTest::addColumn<KeyFilter>("filter");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("accepted");

    // Backspace reaches the filters as the character '\b'.
    const QChar backspace(u'\b');
    QTest::newRow("KEYLOCK digit") << &KEYLOCK << QChar(u'7') << true;
    QTest::newRow("KEYLOCK point") << &KEYLOCK << QChar(u'.') << true;
    QTest::newRow("KEYLOCK backspace") << &KEYLOCK << backspace << true;
    QTest::newRow("KEYLOCK letter") << &KEYLOCK << QChar(u'a') << false;
    QTest::newRow("KEYLOCK minus") << &KEYLOCK << QChar(u'-') << false;
    QTest::newRow("KEYLOCK comma") << &KEYLOCK << QChar(u',') << false;
    // A110 is a whole count, so its filter refuses the decimal point that KEYLOCK allows.
    QTest::newRow("A110KeyPress digit") << &A110KeyPress << QChar(u'0') << true;
    QTest::newRow("A110KeyPress backspace") << &A110KeyPress << backspace << true;
    QTest::newRow("A110KeyPress point") << &A110KeyPress << QChar(u'.') << false;
    QTest::newRow("ZipForKeyPress digit") << &ZipForKeyPress << QChar(u'9') << true;
    QTest::newRow("ZipForKeyPress backspace") << &ZipForKeyPress << backspace << true;
    QTest::newRow("ZipForKeyPress dash") << &ZipForKeyPress << QChar(u'-') << false;
    QTest::newRow("ProjectNameKeyPress =") << &ProjectNameKeyPress << QChar(u'=') << false;
    QTest::newRow("ProjectNameKeyPress [") << &ProjectNameKeyPress << QChar(u'[') << false;
    QTest::newRow("ProjectNameKeyPress ]") << &ProjectNameKeyPress << QChar(u']') << false;
    // The project-name filter refuses only some characters. A non-ASCII letter such as 'Ä' is
    // accepted.
    QTest::newRow("ProjectNameKeyPress letter") << &ProjectNameKeyPress << QChar(u'Ä') << true;
    QTest::newRow("ProjectNameKeyPress backspace") << &ProjectNameKeyPress << backspace << true;
    // ComboLock refuses backspace but lets a letter through.
    QTest::newRow("ComboLock backspace") << &ComboLock << backspace << false;
    QTest::newRow("ComboLock letter") << &ComboLock << QChar(u'x') << true;
}

void ParametersTest::keyFilters() {
    QFETCH(KeyFilter, filter);
    QFETCH(QChar, key);
    QFETCH(bool, accepted);

    QCOMPARE(filter(key), accepted);
}

// The efficiency rises in steps, and each bound belongs to the lower band. Up to 5 HP it is 0.879,
// then 0.915 up to 15, 0.936 up to 40, 0.945 up to 100, 0.952 up to 200, and 0.958 above that.
void ParametersTest::defaultMotorEfficiency_data() {
    QTest::addColumn<double>("hp");
    QTest::addColumn<double>("efficiency");

    QTest::newRow("0") << 0.0 << 0.879;
    QTest::newRow("5") << 5.0 << 0.879;
    QTest::newRow("just above 5") << 5.01 << 0.915;
    QTest::newRow("15") << 15.0 << 0.915;
    QTest::newRow("just above 15") << 15.01 << 0.936;
    QTest::newRow("40") << 40.0 << 0.936;
    QTest::newRow("just above 40") << 40.01 << 0.945;
    QTest::newRow("100") << 100.0 << 0.945;
    QTest::newRow("just above 100") << 100.01 << 0.952;
    QTest::newRow("200") << 200.0 << 0.952;
    QTest::newRow("just above 200") << 200.01 << 0.958;
    QTest::newRow("10000") << 10000.0 << 0.958;
}

void ParametersTest::defaultMotorEfficiency() {
    QFETCH(double, hp);
    QFETCH(double, efficiency);

    QCOMPARE(DefaultMotorEfficiency(hp), efficiency);
}

// Rounding is half away from zero, trailing zeros are kept, and no group separators are added.
void ParametersTest::formatFixed_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    QTest::newRow("padded decimals") << 8.0 << 2 << "8.00";
    QTest::newRow("half up, 0 decimals") << 0.5 << 0 << "1";
    QTest::newRow("half up from 2") << 2.5 << 0 << "3";
    QTest::newRow("negative half away from zero") << -2.5 << 0 << "-3";
    QTest::newRow("half at 2 decimals") << 0.125 << 2 << "0.13";
    QTest::newRow("negative half at 2 decimals") << -0.125 << 2 << "-0.13";
    QTest::newRow("below half") << 0.1 << 0 << "0";
    // -0.001 rounds to -0.00, which must print as "0.00" with no minus sign.
    QTest::newRow("no negative zero") << -0.001 << 2 << "0.00";
    QTest::newRow("leading zeros of the fraction") << 0.07 << 4 << "0.0700";
    QTest::newRow("no grouping") << 1234567.0 << 0 << "1234567";
    QTest::newRow("kW maximum") << 7460.0 << 1 << "7460.0";
    // 0.92f widened to double is slightly above 0.92 and must still print as "0.92".
    QTest::newRow("32-bit efficiency") << double(0.92f) << 2 << "0.92";
}

void ParametersTest::formatFixed() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);

    QCOMPARE(FormatFixed(value, decimals), text);
}

// Runs the tests with a QCoreApplication, without a GUI. The moc include is needed because the
// Q_OBJECT class is defined in this file.
QTEST_GUILESS_MAIN(ParametersTest)
#include "test_parameters.moc"
