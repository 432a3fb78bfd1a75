// Project and system records: titles, storing and loading a system page, collecting and
// transferring the project information, the step 1 and step 2 buttons, the transformer
// rating mode list (KVA_ISC) and the modified flag.
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/Workspace.h"

using namespace quorvane;
using namespace quorvane::project;

namespace {

using FormEdit = std::function<void(FormModel&)>;
using RecordEdit = std::function<void(ProjectRecord&)>;
using SystemOperation = std::function<void(Project&, int)>;

// A text of the project record with the wizard field it belongs to and its width.
struct TextField {
    // Wizard control name passed to FormModel::setText and text, and used as the key textField
    // searches for.
    QString control;
    // Most characters the record keeps: collectProjectInfo expects longer typing cut to this
    // count, and transferLoadedTexts expects the shown text cut to it.
    int width;
    // Reads the matching ProjectRecord member through its str() accessor, so tests can compare raw
    // stored bytes; set assigns a std::string to the same member.
    std::function<std::string(const ProjectRecord&)> get;
    std::function<void(ProjectRecord&, const std::string&)> set;
};

// Expands to one TextField whose two lambdas name the record member directly, so each table line
// ties a control, its width and its member together.
#define TEXT_FIELD(control, member, width)                                                         \
    TextField {                                                                                    \
        QStringLiteral(control), width, [](const ProjectRecord& p) { return p.member.str(); },     \
            [](ProjectRecord& p, const std::string& s) { p.member = s; }                           \
    }

// Built once on first call and shared by every data function and by textField; its order is the
// row order of the data-driven tests.
const std::vector<TextField>& textFields() {
    static const std::vector<TextField> kFields = {
        TEXT_FIELD("ProjectName", ProjectName, 45), TEXT_FIELD("ContactFor", Contact, 45),
        TEXT_FIELD("Companyfor", Company, 45),      TEXT_FIELD("Titlefor", Title, 25),
        TEXT_FIELD("AddressFor", Address, 45),      TEXT_FIELD("CityFor", City, 45),
        TEXT_FIELD("StateFor", State, 2),           TEXT_FIELD("ZipFor", Zip, 20),
        TEXT_FIELD("CountryFor", Country, 45),      TEXT_FIELD("AreaCodeFor", TelArea, 3),
        TEXT_FIELD("TelFor", TelNumber, 25),        TEXT_FIELD("FaxFor", FaxNumber, 25),
        TEXT_FIELD("EmailFor", Email, 45),          TEXT_FIELD("UtilityName", UtilityName, 45),
    };
    return kFields;
}

// Linear search by control name; an unknown name stops the whole run through qFatal, so a typo in
// a test row cannot silently pick another field.
const TextField& textField(const QString& control) {
    for (const TextField& f : textFields())
        if (f.control == control)
            return f;
    qFatal("no text field %s", qPrintable(control));
}

// The step 1 fields whose edits mark the project as modified.
QStringList customerFields() {
    // Every table entry except UtilityName, in table order: 13 of the 14 names. clearInfo expects
    // UtilityName to survive, and editsMarkModified lists it separately.
    QStringList fields;
    for (const TextField& f : textFields())
        if (f.control != u"UtilityName")
            fields << f.control;
    return fields;
}

// kilowatts sets ProgramOptions::UseKilowatts, which the kW rows rely on to pick the figure shown
// and stored.
std::unique_ptr<Workspace> makeWorkspace(bool kilowatts = false) {
    ProgramOptions options;
    options.UseKilowatts = kilowatts;
    auto w = std::make_unique<Workspace>(options);
    // A failed start-up check aborts the run, because every later expectation assumes a workspace
    // with default form texts and parameters.
    if (w->startupError())
        qFatal("start-up check failed");
    return w;
}

// Types the system page texts and selects AppType; appType -1 leaves nothing selected, as the
// updateRecordSystem column comment describes. Field names are used as the form spells them.
void fillSystemPage(FormModel& form, const QString& name, const QString& power,
                    const QString& quantity, const QString& efficiency, int appType) {
    form.setText(QStringLiteral("SystemIndentification"), name);
    form.setText(QStringLiteral("A109"), power);
    form.setText(QStringLiteral("A110"), quantity);
    form.setText(QStringLiteral("A112"), efficiency);
    form.setSelection(QStringLiteral("AppType"), appType);
}

}  // namespace

// Registers the std::function aliases as metatypes so they can be QTest columns and come back
// through QFETCH.
Q_DECLARE_METATYPE(FormEdit)
Q_DECLARE_METATYPE(RecordEdit)
Q_DECLARE_METATYPE(SystemOperation)

class RecordsTest : public QObject {
    Q_OBJECT

  private slots:
    // Each slot paired with a _data slot runs once per row added there; the remaining slots run
    // once.
    void systemTitle_data();
    void systemTitle();
    void projectTitle_data();
    void projectTitle();

    void updateRecordSystem_data();
    void updateRecordSystem();
    void updateRecordSystemMarksModified_data();
    void updateRecordSystemMarksModified();
    void transferRecordToSystem_data();
    void transferRecordToSystem();
    void invalidSystemNumber_data();
    void invalidSystemNumber();

    void collectProjectInfo_data();
    void collectProjectInfo();
    void transferLoadedTexts_data();
    void transferLoadedTexts();
    void transferLoadedSupply_data();
    void transferLoadedSupply();
    void transferLoadedRatingMode_data();
    void transferLoadedRatingMode();
    void transferLoadedPreExisting_data();
    void transferLoadedPreExisting();
    void notesTravelThroughNotesDummy();

    void clearInfo_data();
    void clearInfo();
    void restoreTexts_data();
    void restoreTexts();
    void restoreEmptiesUtilityAndRefreshes();
    void resetPcc1Data();
    void transformerRatingMode_data();
    void transformerRatingMode();

    void editsMarkModified_data();
    void editsMarkModified();
    void resets();
};

void RecordsTest::systemTitle_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("title");

    // An empty name is replaced by a fallback title with the index padded to three digits: 7 gives
    // "007", 120 stays "120".
    QTest::newRow("empty name, 7") << 7 << 7 << QByteArray() << "Load System: 007";
    QTest::newRow("empty name, 120") << 120 << 120 << QByteArray() << "Load System: 120";
    QTest::newRow("named") << 3 << 2 << QByteArray("Kiln fan") << "Kiln fan";
    // The stored bytes are read as single-byte characters, so 0xFC and 0x80 show as the letters in
    // the expected title.
    QTest::newRow("single-byte name") << 3 << 1 << QByteArray("M\xFChle \x80") << "Mühle €";
    // Index 0, a negative index, one past the count and 251 are all expected to give an empty
    // title rather than a fallback.
    QTest::newRow("0") << 3 << 0 << QByteArray("x") << "";
    QTest::newRow("-1") << 3 << -1 << QByteArray("x") << "";
    // The slot itself can hold "x" here, because slots past the count exist (invalidSystemNumber
    // writes slot 4 with a count of 3); the title must still be empty, so SystemTitle has to check
    // the count.
    QTest::newRow("beyond the count") << 3 << 4 << QByteArray("x") << "";
    QTest::newRow("251") << 250 << 251 << QByteArray("x") << "";
}

void RecordsTest::systemTitle() {
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QByteArray, name);
    QFETCH(QString, title);

    auto w = makeWorkspace();
    w->systems.setCount(count);
    // Only writes the name where SystemTable::inRange accepts the index, so the negative and 251
    // rows never touch a slot.
    if (engine::SystemTable::inRange(index))
        w->systems.slot(index).SystemName = name.toStdString();
    QCOMPARE(w->project.SystemTitle(index), title);
}

void RecordsTest::projectTitle_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");

    QTest::newRow("empty") << ""
                           << "Project: <No Name>";
    QTest::newRow("named") << "Mill 2 upgrade"
                           << "Mill 2 upgrade";
}

void RecordsTest::projectTitle() {
    QFETCH(QString, name);
    QFETCH(QString, title);

    auto w = makeWorkspace();
    // Only the form text is set, so ProjectTitle has to read what the form shows at call time.
    w->form.setText(QStringLiteral("ProjectName"), name);
    QCOMPARE(w->project.ProjectTitle(), title);
}

void RecordsTest::updateRecordSystem_data() {
    QTest::addColumn<bool>("kilowatts");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("quantity");
    // Row values below follow one rule: HP times 0.746 gives kW, so 100 HP stores 74.6 kW, and 75
    // kW stores 75 / 0.746 = 100.53619 HP.
    QTest::addColumn<int>("appType");  // selected id; -1: nothing selected
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<float>("hp");
    QTest::addColumn<float>("kw");
    QTest::addColumn<int>("storedQuantity");
    QTest::addColumn<int>("storedType");
    QTest::addColumn<float>("quantityParameter");

    const QString long50(50, u'N');
    QTest::newRow("HP") << false << "Pump"
                        << "100"
                        << "2" << 10 << "Pump" << 100.0f << 74.6f << 2 << 10 << 2.0f;
    QTest::newRow("kW 75") << true << "Fan"
                           << "75"
                           << "1" << 1 << "Fan" << 100.53619f << 75.0f << 1 << 1 << 1.0f;
    // An empty name is stored as the fallback title of slot 3, "Load System: 003", and also
    // written back to the page.
    QTest::newRow("empty name") << false << ""
                                << "10"
                                << "1" << 0 << "Load System: 003" << 10.0f << 7.46f << 1 << 0
                                << 1.0f;
    QTest::newRow("name cut to 45")
        << false << long50 << "10"
        << "1" << 0 << long50.left(45) << 10.0f << 7.46f << 1 << 0 << 1.0f;
    // Quantity 0 is stored as 1 in the slot, and parameter 10 is expected at 1.0 as well.
    QTest::newRow("quantity 0") << false << "Pump"
                                << "10"
                                << "0" << 0 << "Pump" << 10.0f << 7.46f << 1 << 0 << 1.0f;
    // 2.5 is stored as 2 and 3.5 as 4, rounding half to even, while parameter 10 keeps the typed
    // 2.5 or 3.5.
    QTest::newRow("quantity 2.5 to even")
        << false << "Pump"
        << "10"
        << "2.5" << 0 << "Pump" << 10.0f << 7.46f << 2 << 0 << 2.5f;
    QTest::newRow("quantity 3.5 to even")
        << false << "Pump"
        << "10"
        << "3.5" << 0 << "Pump" << 10.0f << 7.46f << 4 << 0 << 3.5f;
    // With nothing selected the slot keeps the ApplicationType 5 the test put there beforehand.
    QTest::newRow("no type selected keeps the type")
        << false << "Pump"
        << "10"
        << "1" << -1 << "Pump" << 10.0f << 7.46f << 1 << 5 << 1.0f;
}

void RecordsTest::updateRecordSystem() {
    QFETCH(bool, kilowatts);
    QFETCH(QString, name);
    QFETCH(QString, power);
    QFETCH(QString, quantity);
    QFETCH(int, appType);
    QFETCH(QString, storedName);
    QFETCH(float, hp);
    QFETCH(float, kw);
    QFETCH(int, storedQuantity);
    QFETCH(int, storedType);
    QFETCH(float, quantityParameter);

    auto w = makeWorkspace(kilowatts);
    w->systems.setCount(5);
    engine::SystemRecord& slot = w->systems.slot(3);
    // Preset values the page has no field for, checked afterwards to show that storing leaves them
    // alone.
    slot.ApplicationType = 5;
    slot.CatalogNumber = "CAT-7";
    slot.Spectrum[4] = 21.5f;
    // Efficiency "0.90" is expected in the slot as 0.9f in every row.
    fillSystemPage(w->form, name, power, quantity, QStringLiteral("0.90"), appType);

    w->project.Update_Record_System(3);

    QCOMPARE(QString::fromStdString(slot.SystemName.str()), storedName);
    // The stored name, including a fallback or a cut one, is also written back into the page
    // field.
    QCOMPARE(w->form.text(QStringLiteral("SystemIndentification")), storedName);
    QCOMPARE(slot.MotorHp, hp);
    QCOMPARE(slot.MotorKw, kw);
    QCOMPARE(int(slot.Quantity), storedQuantity);
    // Parameter 10 holds the quantity as typed, not the rounded slot value.
    QCOMPARE(w->parameters.parameter(10)->Value, quantityParameter);
    QCOMPARE(slot.ApplicationType, storedType);
    QCOMPARE(slot.MotorEfficiency, 0.9f);
    // Storing the page leaves what the slot carries for the file alone.
    QCOMPARE(slot.CatalogNumber.str(), std::string("CAT-7"));
    QCOMPARE(slot.Spectrum[4], 21.5f);
    // Spectrum[0] was never set here and is expected at 100.0, the value a cleared slot holds in
    // resets.
    QCOMPARE(slot.Spectrum[0], 100.0f);
}

void RecordsTest::updateRecordSystemMarksModified_data() {
    QTest::addColumn<FormEdit>("edit");
    QTest::addColumn<bool>("modified");

    auto text = [](const char* field, const char* value) {
        return FormEdit([=](FormModel& form) {
            form.setText(QString::fromLatin1(field), QString::fromLatin1(value));
        });
    };
    // With no edit the second store writes the same values again and must not count as a change.
    QTest::newRow("unchanged") << FormEdit([](FormModel&) {}) << false;
    // "2.0" parses to the quantity 2 already stored, so different text alone does not mark the
    // project.
    QTest::newRow("same quantity, other text") << text("A110", "2.0") << false;
    // Not the system, but still what the file holds.
    QTest::newRow("supply field only") << text("A101", "2000") << true;
    QTest::newRow("quantity only") << text("A110", "3") << true;
    QTest::newRow("name") << text("SystemIndentification", "Pump B") << true;
    // Power "101" differs from the stored 100, which is enough to mark the project.
    QTest::newRow("power") << text("A109", "101") << true;
    QTest::newRow("efficiency") << text("A112", "0.91") << true;
    QTest::newRow("type") << FormEdit([](FormModel& form) {
        form.setSelection(QStringLiteral("AppType"), 4);
    }) << true;
}

void RecordsTest::updateRecordSystemMarksModified() {
    QFETCH(FormEdit, edit);
    QFETCH(bool, modified);

    auto w = makeWorkspace();
    w->systems.setCount(2);
    // Called before the first store, so every row starts from a table the project treats as
    // loaded.
    w->project.SystemsLoaded();
    fillSystemPage(w->form, QStringLiteral("Pump A"), QStringLiteral("100"), QStringLiteral("2"),
                   QStringLiteral("0.90"), 1);
    w->project.Update_Record_System(2);
    // The first store fills a blank slot and must mark the project; MarkUnmodified then clears the
    // flag, so only the row's edit decides the final value.
    QVERIFY(w->project.ProjectModified());
    w->project.MarkUnmodified();

    edit(w->form);
    // Stores the same slot again, so the result shows whether the edit changed anything the
    // project keeps.
    w->project.Update_Record_System(2);
    QCOMPARE(w->project.ProjectModified(), modified);
}

void RecordsTest::transferRecordToSystem_data() {
    QTest::addColumn<bool>("kilowatts");
    QTest::addColumn<float>("shownPower");   // parameter 9
    QTest::addColumn<QString>("shownText");  // A109 once the caller loads the fields

    // The slot holds 100 HP and a kW figure that does not match: the shown unit's figure
    // is shown, and the record is not touched.
    QTest::newRow("HP") << false << 100.0f << "100.0";
    // The slot holds 100 HP and 50 kW, two figures that do not match under the 0.746 factor, so
    // parameter 9 shows which unit was chosen.
    QTest::newRow("kW") << true << 50.0f << "50.0";
}

void RecordsTest::transferRecordToSystem() {
    QFETCH(bool, kilowatts);
    QFETCH(float, shownPower);
    QFETCH(QString, shownText);

    auto w = makeWorkspace(kilowatts);
    w->systems.setCount(3);
    engine::SystemRecord& slot = w->systems.slot(2);
    slot.SystemName = "Conveyor";
    slot.ApplicationType = 10;
    slot.MotorHp = 100.0f;
    slot.MotorKw = 50.0f;
    slot.Quantity = 4;
    slot.MotorEfficiency = 0.93f;
    // Typed into a supply field before the transfer, so parameter 1 can show that page fields are
    // stored before the slot is loaded.
    w->form.setText(QStringLiteral("A101"), QStringLiteral("2000"));
    // Copy of the slot, compared afterwards to prove the transfer only reads it.
    const engine::SystemRecord before = slot;

    w->project.Transfer_Record_To_System(2);

    QCOMPARE(w->parameters.parameter(1)->Value, 2000.0f);  // the fields were stored first
    QCOMPARE(w->form.text(QStringLiteral("SystemIndentification")), QStringLiteral("Conveyor"));
    QCOMPARE(w->form.selection(QStringLiteral("AppType")), 10);
    QCOMPARE(w->parameters.parameter(9)->Value, shownPower);
    // Loading a system must not write the slot back or convert its power figures.
    QVERIFY(slot == before);
    QCOMPARE(w->parameters.parameter(10)->Value, 4.0f);
    QCOMPARE(w->parameters.parameter(12)->Value, 0.93f);

    // set_fields writes the parameters into the form; the test expects it to return false here and
    // then checks the shown texts.
    QVERIFY(!set_fields(0, w->parameters, w->form));
    // Power is shown with one decimal ("100.0" or "50.0"), quantity as a whole number and
    // efficiency with two decimals.
    QCOMPARE(w->form.text(QStringLiteral("A109")), shownText);
    QCOMPARE(w->form.text(QStringLiteral("A110")), QStringLiteral("4"));
    QCOMPARE(w->form.text(QStringLiteral("A112")), QStringLiteral("0.93"));
}

void RecordsTest::invalidSystemNumber_data() {
    QTest::addColumn<SystemOperation>("operation");
    QTest::addColumn<int>("index");

    const SystemOperation update = [](Project& p, int n) { p.Update_Record_System(n); };
    const SystemOperation transfer = [](Project& p, int n) { p.Transfer_Record_To_System(n); };
    // Store calls reject 0, -1, one past the count of 3, and 251.
    QTest::newRow("store 0") << update << 0;
    QTest::newRow("store -1") << update << -1;
    QTest::newRow("store beyond the count") << update << 4;
    QTest::newRow("store 251") << update << 251;
    // Load calls reject 0, one past the count, and 251.
    QTest::newRow("load 0") << transfer << 0;
    QTest::newRow("load beyond the count") << transfer << 4;
    QTest::newRow("load 251") << transfer << 251;
}

void RecordsTest::invalidSystemNumber() {
    QFETCH(SystemOperation, operation);
    QFETCH(int, index);

    auto w = makeWorkspace();
    w->systems.setCount(3);
    // Fills slots 1 to 4 though the count is 3, so a write into slot 4 past the count would show
    // as a difference.
    for (int n = 1; n <= 4; ++n) {
        w->systems.slot(n).SystemName = "S" + std::to_string(n);
        w->systems.slot(n).MotorHp = float(10 * n);
        w->systems.slot(n).Quantity = 2;
    }
    // Snapshot of the whole table, compared slot by slot up to capacity after the call.
    const engine::SystemTable before = w->systems;
    // The typed page differs from every slot, so a rejected store or load that still touched the
    // page or the slots would be caught.
    fillSystemPage(w->form, QStringLiteral("Typed"), QStringLiteral("300"), QStringLiteral("7"),
                   QStringLiteral("0.80"), 3);

    operation(w->project, index);

    for (int n = 1; n <= engine::SystemTable::capacity(); ++n)
        QVERIFY2(w->systems.slot(n) == before.slot(n), qPrintable(QString::number(n)));
    // Parameter 9 keeps 100.0 though "300" was typed, so a rejected call does not store the page
    // fields either.
    QCOMPARE(w->parameters.parameter(9)->Value, 100.0f);
    QCOMPARE(w->form.text(QStringLiteral("SystemIndentification")), QStringLiteral("Typed"));
    QCOMPARE(w->form.selection(QStringLiteral("AppType")), 3);
    // A rejected call must not mark the project as modified.
    QVERIFY(!w->project.ProjectModified());
}

void RecordsTest::collectProjectInfo_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");

    for (const TextField& f : textFields()) {
        // Width plus two characters, for example StateFor with width 2 gets "xxyz" and must store
        // "xx".
        const QString tooLong = QString(f.width, u'x') + QStringLiteral("yz");
        QTest::addRow("%s cut to %d", qPrintable(f.control), f.width)
            << f.control << tooLong << QByteArray(f.width, 'x');
    }
    // Letters with a single Windows-1252 byte are stored as that byte, as the expected bytes show.
    QTest::newRow("Windows-1252 letters") << "ContactFor"
                                          << "Ä€ Müller" << QByteArray("\xC4\x80 M\xFCller");
    // A character with no single-byte code is stored as "?", so "Łódź" keeps only its middle two
    // letters as bytes.
    QTest::newRow("no byte for the character") << "CityFor"
                                               << "Łódź" << QByteArray("?\xF3\x64?");
    QTest::newRow("CJK") << "Companyfor"
                         << "日本 AG" << QByteArray("?? AG");
    // 46 euro signs store 45 bytes of 0x80: the width counts stored single-byte characters, not
    // UTF-8 bytes, which would be three per euro sign.
    QTest::newRow("width counts single-byte characters")
        << "EmailFor" << QString(46, u'€') << QByteArray(45, '\x80');
}

void RecordsTest::collectProjectInfo() {
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);

    auto w = makeWorkspace();
    w->form.setText(control, typed);
    w->project.CollectProjectInfo();
    // Reads the stored member of CurrentProject through the table getter and compares raw bytes.
    QCOMPARE(QByteArray::fromStdString(textField(control).get(w->project.CurrentProject)), stored);
}

void RecordsTest::transferLoadedTexts_data() {
    QTest::addColumn<QString>("control");

    for (const TextField& f : textFields())
        QTest::newRow(qPrintable(f.control)) << f.control;
}

void RecordsTest::transferLoadedTexts() {
    QFETCH(QString, control);

    auto w = makeWorkspace();
    const TextField& f = textField(control);
    // The length 5 is given explicitly so the std::string holds exactly the five bytes.
    f.set(w->project.LoadedProject, std::string("\xC4\x80 Ok", 5));
    // Preset text the transfer has to overwrite.
    w->form.setText(control, QStringLiteral("before"));
    w->project.TransferLoadedProject();
    // The bytes are shown as single-byte characters and cut to the field width: StateFor, with
    // width 2, expects "Ä€".
    QCOMPARE(w->form.text(control), QString("Ä€ Ok").left(f.width));
}

void RecordsTest::transferLoadedSupply_data() {
    QTest::addColumn<RecordEdit>("edit");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("parameter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");

    // 2500.4 is shown as "2500" without decimals while parameter 1 keeps 2500.4.
    QTest::newRow("Pcc1Kva") << RecordEdit([](ProjectRecord& p) { p.Pcc1Kva = 2500.4f; }) << "A101"
                             << 1 << "2500" << 2500.4f;
    QTest::newRow("Pcc1Volts") << RecordEdit([](ProjectRecord& p) { p.Pcc1Volts = 4160.0f; })
                               << "A102" << 2 << "4160" << 4160.0f;
    // Rows without an edit check the defaults of a fresh LoadedProject: 8.00 and 5.75 percent
    // impedance and a 60 frequency.
    QTest::newRow("Pcc1ImpedancePct default")
        << RecordEdit([](ProjectRecord&) {}) << "A103" << 3 << "8.00" << 8.0f;
    QTest::newRow("Pcc1Isc") << RecordEdit([](ProjectRecord& p) { p.Pcc1Isc = 22000.0f; }) << "A104"
                             << 4 << "22000" << 22000.0f;
    QTest::newRow("Pcc2Kva") << RecordEdit([](ProjectRecord& p) { p.Pcc2Kva = 750.0f; }) << "A105"
                             << 5 << "750" << 750.0f;
    QTest::newRow("Pcc2Volts") << RecordEdit([](ProjectRecord& p) { p.Pcc2Volts = 600.0f; })
                               << "A106" << 6 << "600" << 600.0f;
    QTest::newRow("Pcc2ImpedancePct default")
        << RecordEdit([](ProjectRecord&) {}) << "A107" << 7 << "5.75" << 5.75f;
    QTest::newRow("Pcc2Isc") << RecordEdit([](ProjectRecord& p) { p.Pcc2Isc = 35000.0f; }) << "A108"
                             << 8 << "35000" << 35000.0f;
    // Frequency goes to A111D and parameter 11, not to A111.
    QTest::newRow("frequency default")
        << RecordEdit([](ProjectRecord&) {}) << "A111D" << 11 << "60" << 60.0f;
    QTest::newRow("frequency 50") << RecordEdit([](ProjectRecord& p) { p.SourceFrequency = 50; })
                                  << "A111D" << 11 << "50" << 50.0f;
}

void RecordsTest::transferLoadedSupply() {
    QFETCH(RecordEdit, edit);
    QFETCH(QString, field);
    QFETCH(int, parameter);
    QFETCH(QString, text);
    QFETCH(float, value);

    auto w = makeWorkspace();
    // Field and parameter start at 1, so a transfer that skipped them would leave values that
    // match no expected row.
    w->form.setText(field, QStringLiteral("1"));
    w->parameters.parameter(parameter)->Value = 1.0f;
    edit(w->project.LoadedProject);
    w->project.TransferLoadedProject();
    QCOMPARE(w->form.text(field), text);
    QCOMPARE(w->parameters.parameter(parameter)->Value, value);
}

void RecordsTest::transferLoadedRatingMode_data() {
    QTest::addColumn<RecordEdit>("edit");
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<int>("selected");

    using engine::TransformerSpecMode;
    QTest::newRow("kVA, Vsec and %Z") << RecordEdit([](ProjectRecord& p) {
        // KvaVsecZ selects item 0 and VsecZIsc item 1; each row starts with the other item
        // selected so the change can be seen.
        p.TransformerSpecMode = TransformerSpecMode::KvaVsecZ;
    }) << 1 << 0;
    QTest::newRow("Vsec, %Z and Isc") << RecordEdit([](ProjectRecord& p) {
        p.TransformerSpecMode = TransformerSpecMode::VsecZIsc;
    }) << 0 << 1;
    QTest::newRow("no mode selects nothing")
        << RecordEdit([](ProjectRecord& p) { p.TransformerSpecMode = std::nullopt; }) << 0 << -1;
}

void RecordsTest::transferLoadedRatingMode() {
    QFETCH(RecordEdit, edit);
    QFETCH(int, selectedBefore);
    QFETCH(int, selected);

    auto w = makeWorkspace();
    w->form.setSelection(QStringLiteral("KVA_ISC"), selectedBefore);
    edit(w->project.LoadedProject);
    w->project.TransferLoadedProject();
    QCOMPARE(w->form.selection(QStringLiteral("KVA_ISC")), selected);
}

void RecordsTest::transferLoadedPreExisting_data() {
    QTest::addColumn<int>("storedType");
    QTest::addColumn<QStringList>("filled");  // VTHD, ITHD, Irms fields; empty: none
    QTest::addColumn<QList<int>>("parameters");

    // Stored type 0 fills the single-system fields A117 to A119 and parameters 17 to 19, type 1
    // fills A114 to A116 and 14 to 16, and -1 fills neither.
    QTest::newRow("single-system project")
        << 0 << QStringList{"A117", "A118", "A119"} << QList<int>{17, 18, 19};
    QTest::newRow("multi-system project")
        << 1 << QStringList{"A114", "A115", "A116"} << QList<int>{14, 15, 16};
    QTest::newRow("no project type") << -1 << QStringList{} << QList<int>{};
}

void RecordsTest::transferLoadedPreExisting() {
    QFETCH(int, storedType);
    QFETCH(QStringList, filled);
    QFETCH(QList<int>, parameters);

    auto w = makeWorkspace();
    ProjectRecord& loaded = w->project.LoadedProject;
    loaded.StoredProjectType = storedType;
    loaded.PreExistingVthd = 12.5f;
    loaded.PreExistingIthd = 30.0f;
    loaded.PreExistingIrms = 250.4f;
    loaded.Pcc1Kva = 2000.0f;
    w->project.TransferLoadedProject();

    // ProjectType is taken from the record as stored, -1 included.
    QCOMPARE(w->project.ProjectType, storedType);
    // The supply value arrives in every row, so the -1 row still proves the transfer ran.
    QCOMPARE(w->form.text(QStringLiteral("A101")), QStringLiteral("2000"));
    // Irms 250.4 is shown as "250" while its parameter keeps 250.4.
    const QStringList texts = {"12.5", "30.0", "250"};
    const QList<float> values = {12.5f, 30.0f, 250.4f};
    for (int n = 14; n <= 19; ++n) {
        const QString field = QStringLiteral("A1%1").arg(n);
        const qsizetype i = parameters.indexOf(n);
        QCOMPARE(filled.contains(field), i >= 0);
        // n % 3 == 1 picks A116 and A119, whose untouched default text is "0"; the other four
        // default to "0.0".
        const QString untouched = n % 3 == 1 ? QStringLiteral("0") : QStringLiteral("0.0");
        QCOMPARE(w->form.text(field), i >= 0 ? texts[i] : untouched);
        QCOMPARE(w->parameters.parameter(n)->Value, i >= 0 ? values[i] : 0.0f);
    }
}

void RecordsTest::notesTravelThroughNotesDummy() {
    auto w = makeWorkspace();
    const QString notes = QStringLiteral("Site survey 2024\nSecond feeder");
    w->form.setText(QStringLiteral("Notes"), notes);
    // CollectProjectInfo copies the Notes text into NotesDummy.
    w->project.CollectProjectInfo();
    QCOMPARE(w->form.text(QStringLiteral("NotesDummy")), notes);

    w->form.setText(QStringLiteral("Notes"), QString());
    // Notes was emptied and LoadedProject never got the text, so the transfer has to take it from
    // NotesDummy.
    w->project.TransferLoadedProject();
    QCOMPARE(w->form.text(QStringLiteral("Notes")), notes);

    // Resetting the loaded project also empties NotesDummy.
    w->project.ResetLoadedProject();
    QCOMPARE(w->form.text(QStringLiteral("NotesDummy")), QString());
}

void RecordsTest::clearInfo_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("cleared");

    for (const QString& field : customerFields())
        QTest::newRow(qPrintable(field)) << field << true;
    // Notes and NotesDummy are cleared along with the customer fields; UtilityName and the supply
    // values are kept.
    QTest::newRow("Notes") << "Notes" << true;
    QTest::newRow("NotesDummy") << "NotesDummy" << true;
    QTest::newRow("UtilityName is kept") << "UtilityName" << false;
    QTest::newRow("A101 is kept") << "A101" << false;
}

void RecordsTest::clearInfo() {
    QFETCH(QString, field);
    QFETCH(bool, cleared);

    auto w = makeWorkspace();
    // A value every row can compare against to tell kept from cleared.
    w->form.setText(field, QStringLiteral("12"));
    w->project.ClearInfoClick();
    QCOMPARE(w->form.text(field), cleared ? QString() : QStringLiteral("12"));
}

void RecordsTest::restoreTexts_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    // Defaults the restore button writes back; A111 and A111D both return to 60.
    const char* const rows[][2] = {
        {"A101", "50000"}, {"A102", "13800"}, {"A103", "8.00"}, {"A104", "10000"},
        {"A105", "1500"},  {"A106", "480"},   {"A107", "5.75"}, {"A108", "10000"},
        {"A114", "0.0"},   {"A115", "0.0"},   {"A116", "0"},    {"A117", "0.0"},
        {"A118", "0.0"},   {"A119", "0"},     {"A111", "60"},   {"A111D", "60"},
    };
    for (const auto& row : rows)
        QTest::newRow(row[0]) << row[0] << row[1];
}

void RecordsTest::restoreTexts() {
    QFETCH(QString, field);
    QFETCH(QString, text);

    auto w = makeWorkspace();
    // Preset text differing from every default, so a skipped field would fail.
    w->form.setText(field, QStringLiteral("55"));
    w->project.Restore_ButtonClick();
    QCOMPARE(w->form.text(field), text);
}

void RecordsTest::restoreEmptiesUtilityAndRefreshes() {
    auto w = makeWorkspace();
    QStringList seen;  // A101 and the utility name at each refresh
    // Records A101 and UtilityName each time the results are refreshed, to show what the form held
    // at that moment.
    w->project.refreshResults = [&] {
        seen << w->form.text(QStringLiteral("A101")) + "|" + w->form.text("UtilityName");
    };
    w->form.setText(QStringLiteral("UtilityName"), QStringLiteral("Grid Co"));
    w->form.setText(QStringLiteral("A101"), QStringLiteral("7"));
    // Switches to the short-circuit item first, so the restore has to switch back to item 0.
    w->form.setSelection(QStringLiteral("KVA_ISC"), 1);
    w->project.KVA_ISCChange();
    // Discards the refreshes caused by the set-up.
    seen.clear();

    w->project.Restore_ButtonClick();

    QVERIFY(!seen.isEmpty());
    // The last refresh sees A101 at its default and an empty utility name, so it runs after both
    // are restored.
    QCOMPARE(seen.last(), QStringLiteral("50000|"));
    QCOMPARE(w->form.selection(QStringLiteral("KVA_ISC")), 0);
    // With item 0 again, A101 is shown and A104 hidden, as in the item 0 row of
    // transformerRatingMode.
    QVERIFY(w->form.isVisible(QStringLiteral("A101")));
    QVERIFY(!w->form.isVisible(QStringLiteral("A104")));
}

void RecordsTest::resetPcc1Data() {
    auto w = makeWorkspace();
    QStringList seen;
    // Logs the impedance text at each refresh.
    w->project.refreshResults = [&] { seen << w->form.text(QStringLiteral("A103")); };
    // A105 belongs to PCC 2 and must keep its "3" after the PCC 1 reset.
    for (const char* field : {"A101", "A102", "A103", "A104", "A105"})
        w->form.setText(QString::fromLatin1(field), QStringLiteral("3"));

    w->project.reset_PCC1_data();

    QCOMPARE(w->form.text(QStringLiteral("A101")), QStringLiteral("50000"));
    QCOMPARE(w->form.text(QStringLiteral("A102")), QStringLiteral("13800"));
    QCOMPARE(w->form.text(QStringLiteral("A103")), QStringLiteral("8.00"));
    QCOMPARE(w->form.text(QStringLiteral("A104")), QStringLiteral("10000"));
    QCOMPARE(w->form.text(QStringLiteral("A105")), QStringLiteral("3"));
    // Exactly one refresh, and it runs after A103 is back at its default.
    QCOMPARE(seen, QStringList{"8.00"});
}

void RecordsTest::transformerRatingMode_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("shownTexts");  // after the range check

    // Item 0 shows the kVA fields A101 and A105 and hides the Isc fields A104 and A108.
    QTest::newRow("kVA, Vsec and Impedance")
        << 0 << "kVA Transformer:"
        << "kVA"
        << "Specify transformer kVA rating." << QStringList{"A101", "A105"}
        << QStringList{"A104", "A108"} << QStringList{"50000", "50000"};
    // Item 1 does the reverse and shows the Isc fields.
    QTest::newRow("Vsec, Impedance and Isc")
        << 1 << "Short Circuit Rating:"
        << "Isc"
        << "Specify transformer short circuit rating." << QStringList{"A104", "A108"}
        << QStringList{"A101", "A105"} << QStringList{"100", "100000"};
}

void RecordsTest::transformerRatingMode() {
    QFETCH(int, item);
    QFETCH(QString, caption);
    QFETCH(QString, units);
    QFETCH(QString, hint);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, shownTexts);

    auto w = makeWorkspace();
    // Each typed value is out of range for the item that shows it: 60000 kVA becomes 50000, Isc 50
    // becomes 100 and Isc 200000 becomes 100000.
    const QStringList typed = {"60000", "50", "60000", "200000"};  // A101, A104, A105, A108
    const QStringList ratingFields = {"A101", "A104", "A105", "A108"};
    for (int i = 0; i < ratingFields.size(); ++i)
        w->form.setText(ratingFields[i], typed[i]);
    w->form.setSelection(QStringLiteral("KVA_ISC"), item);
    // Counts beeps from the range check: each item clamps two shown fields, so two beeps are
    // expected.
    QSignalSpy beeps(&w->form, &FormModel::beeped);

    w->project.KVA_ISCChange();

    QCOMPARE(w->form.text(QStringLiteral("lblTransformerRating")), caption);
    QCOMPARE(w->form.text(QStringLiteral("lblPcc1RatingUnits")), units);
    // Both PCC unit labels follow the selected item.
    QCOMPARE(w->form.text(QStringLiteral("lblPcc2RatingUnits")), units);
    QCOMPARE(w->form.text(QStringLiteral("lblTransformerHint")), hint);
    for (int i = 0; i < shown.size(); ++i) {
        QVERIFY(w->form.isVisible(shown[i]));
        QVERIFY(!w->form.isVisible(hidden[i]));
        QCOMPARE(w->form.text(shown[i]), shownTexts[i]);
        // Hidden fields are not range-checked and keep the typed text.
        QCOMPARE(w->form.text(hidden[i]), typed[ratingFields.indexOf(hidden[i])]);
    }
    QCOMPARE(beeps.count(), 2);
}

void RecordsTest::editsMarkModified_data() {
    QTest::addColumn<FormEdit>("edit");
    QTest::addColumn<bool>("modified");

    auto text = [](const QString& field, const char* value) {
        return FormEdit([=](FormModel& form) { form.setText(field, QString::fromLatin1(value)); });
    };
    // Everything the project file holds.
    for (const QString& field : customerFields())
        QTest::newRow(qPrintable(field)) << text(field, "Acme") << true;
    // The supply fields, UtilityName, Notes and the multi-system pre-existing fields A114 to A116
    // all count as saved project data.
    for (const char* field : {"UtilityName", "Notes", "A101", "A102", "A103", "A104", "A105",
                              "A106", "A107", "A108", "A111D", "A114", "A115", "A116"})
        QTest::newRow(field) << text(QString::fromLatin1(field), "7") << true;
    QTest::newRow("KVA_ISC") << FormEdit([](FormModel& form) {
        form.setSelection(QStringLiteral("KVA_ISC"), 1);
    }) << true;
    // What it does not hold.
    for (const char* field : {"SystemIndentification", "A109", "A110", "A112", "A117", "A118",
                              "A119", "lblStep5ITddPcc2Value"})
        QTest::newRow(field) << text(QString::fromLatin1(field), "7") << false;
    // Disabling a field changes no text, so nothing is marked.
    QTest::newRow("ContactFor disabled")
        << FormEdit([](FormModel& form) { form.setEnabled(QStringLiteral("ContactFor"), false); })
        << false;
    QTest::newRow("AppType") << FormEdit([](FormModel& form) {
        form.setSelection(QStringLiteral("AppType"), 8);
    }) << false;
    // An edit undone by hand leaves nothing to save.
    QTest::newRow("edited and undone") << FormEdit([](FormModel& form) {
        const QString before = form.text(QStringLiteral("A105"));
        form.setText(QStringLiteral("A105"), QStringLiteral("2500"));
        form.setText(QStringLiteral("A105"), before);
    }) << false;
}

void RecordsTest::editsMarkModified() {
    QFETCH(FormEdit, edit);
    QFETCH(bool, modified);

    auto w = makeWorkspace();
    // A fresh workspace must start unmodified, otherwise the expected counts below would be
    // meaningless.
    QVERIFY(!w->project.ProjectModified());
    // Counts projectModifiedChanged; a modifying edit must send exactly one.
    QSignalSpy announced(&w->project, &Project::projectModifiedChanged);
    edit(w->form);
    // The change announces itself once the event loop runs.
    QCoreApplication::processEvents();
    QCOMPARE(announced.count(), modified ? 1 : 0);
    QCOMPARE(w->project.ProjectModified(), modified);
}

void RecordsTest::resets() {
    auto w = makeWorkspace();
    ProjectRecord& loaded = w->project.LoadedProject;
    // Every value set here differs from its default, so each check below shows the reset wrote it.
    loaded.Company = "Acme";
    loaded.StoredProjectType = 1;
    loaded.TransformerSpecMode = engine::TransformerSpecMode::VsecZIsc;
    loaded.PowerInKilowatts = true;
    loaded.Pcc2ImpedancePct = 4.0f;
    loaded.SourceFrequency = 50.0f;
    loaded.PreExistingIrms = 12.0f;
    w->project.ResetLoadedProject();
    QVERIFY(loaded.Company.empty());
    QCOMPARE(loaded.StoredProjectType, -1);
    // The reset chooses KvaVsecZ rather than leaving the mode empty.
    QVERIFY(loaded.TransformerSpecMode == engine::TransformerSpecMode::KvaVsecZ);
    QVERIFY(!loaded.PowerInKilowatts);
    // Pcc1Kva was never changed, and its default is 50000.
    QCOMPARE(loaded.Pcc1Kva, 50000.0f);
    QCOMPARE(loaded.Pcc2ImpedancePct, 5.75f);
    QCOMPARE(loaded.SourceFrequency, 60.0f);
    QCOMPARE(loaded.PreExistingIrms, 0.0f);

    w->systems.setCount(4);
    // Slot 9 lies past the count of 4, so the reset has to clear slots beyond the count as well.
    w->systems.slot(9).SystemName = "old";
    w->systems.slot(9).Spectrum[0] = 3.0f;
    w->project.CurrentSystemIndex = 3;
    w->project.ResetSystemTable();
    QCOMPARE(w->systems.count(), 0);
    QCOMPARE(w->project.CurrentSystemIndex, 0);
    QVERIFY(w->systems.slot(9).SystemName.empty());
    // A cleared slot's Spectrum[0] returns to 100.0, the same value updateRecordSystem expects.
    QCOMPARE(w->systems.slot(9).Spectrum[0], 100.0f);
}

QTEST_GUILESS_MAIN(RecordsTest)
#include "test_records.moc"
