// The project file: what the writer puts on each line, what the reader makes of every
// kind of line, its messages with their line numbers, and what a failed read or save
// leaves behind.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <numeric>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

#include "engine/SystemRecord.h"
#include "project/Messages.h"
#include "project/ProjectFile.h"
#include "project/Settings.h"
#include "project/SingleByteText.h"
#include "project/UnitConversion.h"
#include "project/Workspace.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane::project;
using quorvane::engine::SystemRecord;
using quorvane::tests::ScriptedUserInterface;

namespace {

// One fresh program state and the messages it showed (each closed with OK).
struct World {
    // Holds the project, the form and the system table that reads and saves work on; a new World
    // per test keeps one test's state from reaching the next.
    Workspace workspace;
    // Records each message the code under test shows, with its kind, text and buttons, so tests
    // can count and inspect them.
    ScriptedUserInterface ui;

    Project& project() { return workspace.project; }
    FormModel& form() { return workspace.form; }
    quorvane::engine::SystemTable& systems() { return workspace.systems; }

    // Reads bytes from memory instead of a file, into this world's own project and recording
    // interface; tests use both ReadMode::Check and ReadMode::Load through it.
    ReadResult read(const QByteArray& data, ReadMode mode) {
        return ReadProjectData(data, mode, workspace.project, ui);
    }
};

// Lines joined and ended with CR LF, as the writer ends them.
QByteArray crlf(const QByteArrayList& lines) {
    // For example {"a", "b"} gives "a\r\nb\r\n"; every line, the last included, gets its CR LF,
    // and an empty list gives empty data.
    QByteArray data;
    for (const QByteArray& line : lines)
        data += line + "\r\n";
    return data;
}

// One system item around the given lines.
QByteArrayList item(const QByteArrayList& lines) {
    // item({"APP=x"}) gives three lines: the start header, "APP=x" and the end header, ready for
    // crlf.
    return QByteArrayList{"[SYSTEM ITEM START]"} + lines + QByteArrayList{"[SYSTEM ITEM END]"};
}

// The buffer of a newly started item: quantity 1, harmonic 1 at 100 %.
SystemRecord startedItem() {
    SystemRecord system;
    // Quantity 1 matches what a read leaves in an item with no NSY= line, so itemLines rows
    // compare against this record.
    system.Quantity = 1;
    return system;
}

// Copied into a QList so that QCOMPARE can print both spectra when they differ.
QList<float> spectrum(const SystemRecord& system) {
    return QList<float>(system.Spectrum.begin(), system.Spectrum.end());
}

void compareSystems(const SystemRecord& actual, const SystemRecord& expected) {
    // Fields are compared one at a time first so a failure names the field that differs; the
    // closing operator== then covers every field of the record, those not listed here included.
    QCOMPARE(QByteArray::fromStdString(actual.SystemName.str()),
             QByteArray::fromStdString(expected.SystemName.str()));
    QCOMPARE(actual.ApplicationType, expected.ApplicationType);
    QCOMPARE(actual.MotorHp, expected.MotorHp);
    QCOMPARE(actual.MotorKw, expected.MotorKw);
    QCOMPARE(actual.MotorEfficiency, expected.MotorEfficiency);
    QCOMPARE(actual.Quantity, expected.Quantity);
    QCOMPARE(spectrum(actual), spectrum(expected));
    QVERIFY(actual == expected);
}

// The kW value is derived from hp through TsyUnitConversion so the pair stays consistent, and the
// name goes through toRecordText as a user's text would.
SystemRecord makeSystem(const QString& name, int type, float hp, float efficiency,
                        quint16 quantity) {
    SystemRecord system;
    system.SystemName = toRecordText(name);
    system.ApplicationType = type;
    system.MotorHp = hp;
    system.MotorKw = static_cast<float>(TsyUnitConversion::HpToKw(hp));
    system.MotorEfficiency = efficiency;
    system.Quantity = quantity;
    return system;
}

// Rows append "LINE n !" to this prefix to build the full message.
const QByteArray kHarmonicError = "HARMONIC PERCENTAGE OUT OF RANGE ERROR : ";

// Calls `f` on every text of a project record.
template <typename Record, typename F> void forEachText(Record& r, F f) {
    // Being a template, it serves both the CurrentProject being written and the ProjectRecord
    // built as the expectation in textsReadBack.
    f(r.ProjectName);
    f(r.Contact);
    f(r.Company);
    f(r.Title);
    f(r.Address);
    f(r.City);
    f(r.State);
    f(r.Zip);
    f(r.Country);
    f(r.TelArea);
    f(r.TelNumber);
    f(r.FaxNumber);
    f(r.Email);
    f(r.UtilityName);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened yields a marker text instead of empty data, so a comparison
    // with an expected empty or short file still fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only when the file opened and every byte went out in one write.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A project of 250 systems, about 150 KB on disk.
void fillSystems(quorvane::engine::SystemTable& systems) {
    // The count is set before the slots are filled; slots run from 1 to 250. Types n % 14 run from
    // 0 to 13, inside the range the reader accepts (14 is an error in readerErrors).
    systems.setCount(250);
    for (int n = 1; n <= 250; ++n) {
        SystemRecord system = makeSystem("Drive " + QString::number(n), n % 14, 100, 0.95f, 2);
        // Index 0 keeps its default; the others get h / 3, e.g. index 4 gets 1.333..., so every
        // harmonic line carries a value.
        for (std::size_t h = 1; h < system.Spectrum.size(); ++h)
            system.Spectrum[h] = static_cast<float>(h) / 3.0f;
        systems.slot(n) = system;
    }
}

// A save file whose disk takes `room` more bytes and then is full: writes are cut short
// as a full disk cuts them, and the next one fails with the system's text.
class FillingSaveFile : public QSaveFile {
  public:
    // room is the number of bytes the simulated disk still accepts, counted over all writes to
    // this file.
    FillingSaveFile(const QString& path, qint64 room) : QSaveFile(path), m_room(room) {}

  protected:
    qint64 writeData(const char* data, qint64 length) override {
        // Once the room is used up, every further write fails with the text a full disk gives,
        // which the save is expected to show as its warning.
        if (m_room == 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        // Each write is capped at the room left: with 4096 left and 10000 bytes offered, 4096 go
        // through, the room falls to 0 and the next call fails.
        const qint64 written = QSaveFile::writeData(data, std::min(length, m_room));
        if (written > 0)
            m_room -= written;
        return written;
    }

  private:
    // Never below 0, since a write is never handed more than the room left.
    qint64 m_room;
};

// A small tmpfs of its own, mounted in a private mount namespace of this process so that
// it goes away with the process whatever happens. Needs root.
class SmallDisk {
  public:
    explicit SmallDisk(const QString& mountPoint) : m_mountPoint(mountPoint) {}
    // MNT_DETACH unmounts even while files on the disk are still open, so the destructor does not
    // fail when a test ends early.
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(m_mountPoint.toLocal8Bit().constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty when mounted, else why not.
    QString mount(qint64 bytes) {
        // unshare with CLONE_NEWNS and mount need privileges; the effective user id is checked
        // first so a plain user gets a clear reason to skip.
        if (::geteuid() != 0)
            return QStringLiteral("not root");
        // Mounts in the new namespace may still propagate to the parent's; remounting / as
        // recursively private keeps the tmpfs inside this process's namespace.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("no private mount namespace: ") + qt_error_string(errno);
        // The tmpfs size option in bytes; fullDisk asks for 1024 * 1024, giving "size=1048576".
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::mount("tmpfs", m_mountPoint.toLocal8Bit().constData(), "tmpfs", 0,
                    options.constData()) != 0)
            return QStringLiteral("cannot mount tmpfs: ") + qt_error_string(errno);
        // Set only after the mount succeeds, so the destructor unmounts only what this object
        // mounted.
        m_mounted = true;
        return {};
    }

    qint64 freeBytes() const {
        struct statvfs stats {};
        if (::statvfs(m_mountPoint.toLocal8Bit().constData(), &stats) != 0)
            return -1;
        // f_bavail, the blocks free to unprivileged users, times the fragment size f_frsize gives
        // free bytes; -1 reports that statvfs failed.
        return static_cast<qint64>(stats.f_bavail) * static_cast<qint64>(stats.f_frsize);
    }

    // Fills the disk with `path` until `room` bytes are left (0: full).
    bool fillTo(const QString& path, qint64 room) {
        QFile filler(path);
        // Unbuffered so each write reaches the file system at once and the next freeBytes call
        // sees it.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (freeBytes() > room) {
            // Never writes past the target: with 12288 bytes free and room 4096, two 4096-byte
            // chunks leave exactly 4096 and the loop stops.
            const qint64 chunk = std::min<qint64>(block.size(), freeBytes() - room);
            // A short write ends the loop; the final check then decides whether enough was filled.
            if (filler.write(block.constData(), chunk) != chunk)
                break;
        }
        // Judged on the free space rather than on the writes, so the caller learns whether the
        // room it asked for was reached.
        return freeBytes() <= room;
    }

  private:
    QString m_mountPoint;
    bool m_mounted = false;
};

}  // namespace

// Needed so QTest columns can carry SystemRecord and ReadMode values from the _data functions to
// their tests.
Q_DECLARE_METATYPE(SystemRecord)
Q_DECLARE_METATYPE(ReadMode)

class ProjectFileTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void roundTrip();
    void writtenBytes();
    void textsReadBack_data();
    void textsReadBack();
    void readerErrors_data();
    void readerErrors();
    void itemNotClosed_data();
    void itemNotClosed();
    void failedReadChangesNothing_data();
    void failedReadChangesNothing();
    void supplyValues_data();
    void supplyValues();
    void transformerMode_data();
    void transformerMode();
    void itemLines_data();
    void itemLines();
    void looseLines_data();
    void looseLines();
    void powerUnit_data();
    void powerUnit();
    void tooManySystems_data();
    void tooManySystems();
    void checkLeavesSystemTable();
    void faultyThenGoodFile();
    void fileOnDisk();
    void refusedFiles_data();
    void refusedFiles();
    void failedSave_data();
    void failedSave();
    void shortWrite_data();
    void shortWrite();
    void fullDisk_data();
    void fullDisk();

  private:
    // Held by pointer so init can build a new World before every test row and cleanup can destroy
    // it afterwards.
    std::unique_ptr<World> m_world;
};

void ProjectFileTest::init() {
    // QtTest calls init before each test function, and before each row of a data-driven one, so
    // every row starts from a fresh program state.
    m_world = std::make_unique<World>();
    // A workspace that reports a startup error would make every later check meaningless, so the
    // test stops here.
    QVERIFY(!m_world->workspace.startupError());
}

void ProjectFileTest::cleanup() {
    m_world.reset();
}

// Writes a full project built through the form together with three systems, reads it into a second
// World with Check and then Load, adopts it and compares every field.
void ProjectFileTest::roundTrip() {
    World& source = *m_world;
    Project& project = source.project();
    FormModel& form = source.form();

    // Form field names with texts holding letters outside ASCII that still have single-byte codes,
    // so they must come back unchanged.
    const QList<QPair<QString, QString>> customer = {
        {"ProjectName", "Pumping station 4"},
        {"ContactFor", "Jürgen Müller"},
        {"Companyfor", "Müller & Söhne GmbH"},
        {"Titlefor", "Plant engineer"},
        {"AddressFor", "Hauptstraße 12"},
        {"CityFor", "Köln"},
        {"StateFor", "NW"},
        {"ZipFor", "50667"},
        {"CountryFor", "Deutschland"},
        {"AreaCodeFor", "221"},
        {"TelFor", "555-0100"},
        {"FaxFor", ""},
        {"EmailFor", "jm@example.com"},
        {"UtilityName", "Rheinenergie"},
    };
    for (const auto& [field, text] : customer)
        form.setText(field, text);
    // Each supply field is paired by index with the text at the same index of supplyTexts; both
    // lists hold twelve entries.
    const QStringList supplyFields = {"A101", "A102", "A103",  "A104", "A105", "A106",
                                      "A107", "A108", "A111D", "A114", "A115", "A116"};
    const QStringList supplyTexts = {"25000", "11000", "6.50", "12000", "2000", "400",
                                     "6.25",  "30000", "50",   "2.5",   "7.5",  "120"};
    for (qsizetype i = 0; i < supplyFields.size(); ++i)
        form.setText(supplyFields[i], supplyTexts[i]);
    form.setSelection("KVA_ISC", 1);
    // Notes with an empty line, a line that looks like an item line, and a character
    // that has no single byte.
    form.setText("Notes", "First line\n\nATP=5 is only text\nΩ = 3");
    // Runs after every form field is set, so the texts and supply values reach CurrentProject,
    // from which the data is written; writtenBytes sets CurrentProject directly instead.
    project.CollectProjectInfo();
    // Written into the file as the power unit and expected back in the target's options only after
    // AdoptLoadedProject.
    source.workspace.options.UseKilowatts = true;

    // Ω has no single-byte code; the check at the end expects it back as '?' while ü keeps its
    // single byte.
    SystemRecord fan = makeSystem("Lüfter Ω", 3, 134.05f, 0.955f, 2);
    fan.Spectrum[4] = 30.25f;
    fan.Spectrum[6] = 12.5f;
    // Low boundaries the reader accepts: an empty name, efficiency 0, power 0.5 and quantity 250.
    const SystemRecord unnamed = makeSystem("", 10, 0.5f, 0.0f, 250);
    // The top of the accepted ranges: 10000 hp and efficiency 1.
    const SystemRecord pump = makeSystem("Pump", 13, 10000.0f, 1.0f, 1);
    source.systems().setCount(3);
    source.systems().slot(1) = fan;
    source.systems().slot(2) = unnamed;
    source.systems().slot(3) = pump;

    // Numbers that are not systems are skipped.
    const QByteArray data = ProjectFileData(project, {3, 0, 1, 7, 2});

    World target;
    // A Check read must succeed without filling the system table, which stays at count 0 until the
    // Load read below.
    QVERIFY(target.read(data, ReadMode::Check).ok);
    QCOMPARE(target.systems().count(), 0);
    QVERIFY(target.read(data, ReadMode::Load).ok);
    QVERIFY(target.ui.messages.empty());
    // The null settings pointer means nothing is stored in a settings file here; powerUnit covers
    // that case.
    AdoptLoadedProject(target.workspace, nullptr, OpenedSystemPage::FirstSystem);

    for (const auto& [field, text] : customer)
        QCOMPARE(target.form().text(field), text);
    for (const QString& field : supplyFields)
        QCOMPARE(target.form().text(field), form.text(field));
    QCOMPARE(target.form().selection("KVA_ISC"), 1);
    QCOMPARE(target.form().text("Notes"), "First line\n\nATP=5 is only text\n? = 3");
    QCOMPARE(target.project().LoadedProject.StoredProjectType, 1);
    QVERIFY(target.workspace.options.UseKilowatts);

    // The order {3, 0, 1, 7, 2} writes slot 3, then 1, then 2, skipping 0 and 7, so the target
    // holds pump, fan and unnamed in slots 1 to 3.
    QCOMPARE(target.systems().count(), 3);
    compareSystems(target.systems().slot(1), pump);
    compareSystems(target.systems().slot(2), fan);
    compareSystems(target.systems().slot(3), unnamed);
    QCOMPARE(target.systems().slot(2).SystemName.str(), std::string("L\374fter ?"));
}

// Pins the exact bytes of a written file: every header, the supply values at their defaults, the
// notes and one item with its fifty harmonic lines.
void ProjectFileTest::writtenBytes() {
    Project& project = m_world->project();
    // Set on CurrentProject directly, without going through the form.
    project.CurrentProject.ProjectName = "Plant";
    project.CurrentProject.UtilityName = "City Power";
    // The notes come from the form's NotesDummy field; "a\nb" becomes the two note lines a and b.
    m_world->form().setText("NotesDummy", "a\nb");
    SystemRecord fan = makeSystem("Fan", 3, 75.5f, 0.9f, 2);
    fan.Spectrum[4] = 30.25f;
    // Index 49 is order 50, written with two decimals as 0.13.
    fan.Spectrum[49] = 0.125f;
    m_world->systems().setCount(1);
    m_world->systems().slot(1) = fan;

    const QByteArray data = ProjectFileData(project, {1});
    QVERIFY(data.endsWith("\r\n"));
    // Every LF has a CR before it, so chopping one byte from each line below removes exactly the
    // CR.
    QCOMPARE(data.count('\n'), data.count("\r\n"));
    QByteArrayList lines = data.split('\n');
    // The data ends with CR LF, so splitting on LF leaves an empty last piece that is dropped
    // here.
    lines.removeLast();
    for (QByteArray& line : lines)
        line.chop(1);

    // Lines 1 to 66, the notes and the head of the system block.
    QByteArray head = R"([FILE INFO]

FILE TYPE  : Tessaly Quorvane Project File
DATE       : @DATE@

[PROJECT]
Plant
[POWER]

HP

[PROJECT-TYPE]
1
[CONTACT]

[COMPANY]

[TITLE]

[ADDRESS]

[CITY]

[STATE]

[ZIP]

[COUNTRY]

[TEL-AREA]

[TELNUM]

[FAXNUM]

[EMAIL]

[UTL]
City Power
[XFMR]
0
[XK1]
50000
[XV1]
13800
[XZ1]
8.00
[XS1]
10000
[XK2]
1500
[XV2]
480
[XZ2]
5.75
[XS2]
10000
[FBS]
60
[VTHD]
0.0
[ITHD]
0.0
[XLDI]
0
[NOTES]
a
b
[SYSTEM ITEM START]
APP=Fan
ATP=3
MHP=75.50
MEF=0.900
NSY=2)";
    // The date line holds today's date in the system locale's short format, converted to the
    // single-byte encoding like every other text.
    head.replace("@DATE@",
                 toCp1252(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)));
    QByteArrayList expected = head.split('\n');
    // Orders 1 to 50 map to Spectrum indexes 0 to 49 and are written two digits wide: "H05" comes
    // from index 4 (30.25), "H50" from index 49.
    for (int order = 1; order <= 50; ++order) {
        const QByteArray value = order == 1    ? "100.00"
                                 : order == 5  ? "30.25"
                                 : order == 50 ? "0.13"
                                               : "0.00";
        expected << "H" + QByteArray::number(order).rightJustified(2, '0') + "=" + value;
    }
    // The writer ends the file with an empty line after the item's end header.
    expected << "[SYSTEM ITEM END]"
             << "";
    QCOMPARE(lines, expected);

    // Empty notes are one empty line; a unit in kW is "KW".
    m_world->form().setText("NotesDummy", "");
    m_world->workspace.options.UseKilowatts = true;
    // Split without chopping, so each line keeps its CR; index 9 is the line after "[POWER]" and
    // its empty line, where "HP" stood above.
    const QByteArrayList noSystems = ProjectFileData(project, {}).split('\n');
    QCOMPARE(noSystems.at(9), "KW\r");
    // Index 65 is the "[NOTES]" header when no item follows; empty notes still take one empty
    // line, and the final empty piece follows the last LF.
    QCOMPARE(noSystems.mid(65), QByteArrayList({"[NOTES]\r", "\r", ""}));

    // A note line that reads like a header follows one more "[NOTES]".
    m_world->form().setText("NotesDummy", "a\n [UTL] ");
    // " [UTL] " reads as a header once trimmed, so the writer puts another "[NOTES]" before it;
    // the reader takes the line after a header as its value and keeps it as note text.
    QCOMPARE(ProjectFileData(project, {}).split('\n').mid(65),
             QByteArrayList({"[NOTES]\r", "a\r", "[NOTES]\r", " [UTL] \r", ""}));
}

void ProjectFileTest::textsReadBack_data() {
    QTest::addColumn<QByteArray>("text");

    // Each text looks like a header, an item line or a key and value, and serves as the row's name
    // too.
    for (const char* text :
         {"[NOTES]", "[SYSTEM ITEM END]", "[SYSTEM ITEM START]", "a = b", "=", "  [PROJECT]  ",
          "[POWER]", "APP=Fan", "[NOTES] and more", "[FILE INFO]"})
        QTest::newRow(text) << QByteArray(text);
    // A single-line text holding a line break comes back with a blank for it, and the
    // file stays whole.
    QTest::newRow("line break") << QByteArray("two\n[NOTES]");
}

// Every text a field can hold comes back as it was, in every text field, the system name
// and the notes (first, middle and last line), and the rest of the file still reads.
void ProjectFileTest::textsReadBack() {
    QFETCH(QByteArray, text);

    Project& project = m_world->project();
    m_world->workspace.options.UseKilowatts = true;
    // Every text field of the project gets the same bytes, so a header-like value is tried in each
    // position of the file.
    forEachText(project.CurrentProject, [&text](auto& field) { field = text.toStdString(); });
    SystemRecord fan = makeSystem("", 4, 75.0f, 0.93f, 3);
    // Assigned directly, bypassing toRecordText, so the row's bytes reach the record unchanged.
    fan.SystemName = text.toStdString();
    fan.Spectrum[4] = 35.5f;
    m_world->systems().setCount(1);
    m_world->systems().slot(1) = fan;
    // The text is the first and last note line with a plain line between, so both ends of the
    // notes are tried.
    const QString notes = fromCp1252(text + "\nplain\n" + text);
    m_world->form().setText("NotesDummy", notes);

    const QByteArray data = ProjectFileData(project, {1});
    World target;
    // Both modes must succeed without any message, although every value looks like file structure.
    QVERIFY(target.read(data, ReadMode::Check).ok);
    QVERIFY(target.read(data, ReadMode::Load).ok);
    QVERIFY(target.ui.messages.empty());

    // What a single-line field holds: the text on one line, cut to the field's width; a
    // value of blanks only is no value.
    const std::string oneLine = QByteArray(text).replace('\n', ' ').toStdString();
    ProjectRecord expected;
    expected.StoredProjectType = 1;
    expected.PowerInKilowatts = true;
    forEachText(expected, [&oneLine](auto& field) {
        field = oneLine;
        if (QByteArray::fromStdString(field.str()).trimmed().isEmpty())
            field = "";
    });
    const ProjectRecord& loaded = target.project().LoadedProject;
    QVERIFY(loaded == expected);
    // The notes, unlike the single-line fields, come back with their line breaks.
    QCOMPARE(target.form().text("NotesDummy"), notes);

    // An item's line is read without its trailing blanks.
    std::string name = oneLine;
    // For example "  [PROJECT]  " comes back as the name "  [PROJECT]": the leading blanks stay,
    // only the trailing ones go.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    fan.SystemName = name;
    QCOMPARE(target.systems().count(), 1);
    compareSystems(target.systems().slot(1), fan);
}

void ProjectFileTest::readerErrors_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");

    auto itemWith = [](const QByteArray& line) { return crlf(item({"APP=Fan", line})); };
    QTest::newRow("project type not a number")
        << crlf({"[PROJECT]", "P", "[PROJECT-TYPE]", "multi"}) << "PROJECT TYPE ERROR : LINE 4 !";
    QTest::newRow("project type above 1")
        << crlf({"[PROJECT-TYPE]", "2"}) << "PROJECT TYPE ERROR : LINE 2 !";
    QTest::newRow("type not a number") << itemWith("ATP=x") << "SYSTEM TYPE ERROR : LINE 3 !";
    QTest::newRow("type above 13") << itemWith("ATP=14") << "SYSTEM TYPE ERROR : LINE 3 !";
    QTest::newRow("power below 0.2") << itemWith("MHP=0.1") << "MOTOR POWER ERROR : LINE 3 !";
    QTest::newRow("power above 10000")
        << itemWith("MHP=10000.01") << "MOTOR POWER ERROR : LINE 3 !";
    QTest::newRow("power with unit") << itemWith("MHP=75 HP") << "MOTOR POWER ERROR : LINE 3 !";
    QTest::newRow("efficiency above 1")
        << itemWith("MEF=1.2") << "MOTOR EFFICIENCY ERROR : LINE 3 !";
    QTest::newRow("efficiency not a number")
        << itemWith("MEF=high") << "MOTOR EFFICIENCY ERROR : LINE 3 !";
    QTest::newRow("quantity above 250") << itemWith("NSY=300") << "#SYSTEMS ERROR : LINE 3 !";
    QTest::newRow("negative quantity") << itemWith("NSY=-1") << "#SYSTEMS ERROR : LINE 3 !";
    QTest::newRow("quantity with decimals") << itemWith("NSY=2.5") << "#SYSTEMS ERROR : LINE 3 !";
    QTest::newRow("harmonic above 100")
        << itemWith("H05=150") << QString(kHarmonicError + "LINE 3 !");

    QByteArrayList tooLong;
    for (int i = 0; i < 56; ++i)
        tooLong << "H01=100";
    QTest::newRow("56 accepted lines")
        << crlf(item(tooLong)) << "ITEM INFORMATION ERROR : LINE 58 !";

    // Lines counted over LF line ends, an empty line and a second item.
    QTest::newRow("LF line ends") << QByteArray("[SYSTEM ITEM START]\nAPP=a\n\n[SYSTEM ITEM END]\n"
                                                "[SYSTEM ITEM START]\nMHP=0\n[SYSTEM ITEM END]\n")
                                  << "MOTOR POWER ERROR : LINE 6 !";
}

void ProjectFileTest::readerErrors() {
    QFETCH(QByteArray, data);
    QFETCH(QString, message);

    // Check mode leaves the system table alone, so only the result and the message shown are
    // examined.
    const ReadResult result = m_world->read(data, ReadMode::Check);
    QVERIFY(!result.ok);
    // tooManySystems stays false, keeping these errors apart from the 251-item case where that
    // flag is the only report.
    QVERIFY(!result.tooManySystems);
    QCOMPARE(result.message, message);
    // Exactly one message, an Error with OK only, whose text equals the returned message.
    QCOMPARE(m_world->ui.messages.size(), 1);
    const ScriptedUserInterface::Message& shown = m_world->ui.messages.front();
    QCOMPARE(shown.kind, MessageKind::Error);
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.buttons, MessageButtons::Ok);
}

void ProjectFileTest::itemNotClosed_data() {
    QTest::addColumn<ReadMode>("mode");

    QTest::newRow("check") << ReadMode::Check;
    QTest::newRow("load") << ReadMode::Load;
}

void ProjectFileTest::itemNotClosed() {
    QFETCH(ReadMode, mode);

    // The first item closes properly; the second starts but the data ends before its end header.
    const QByteArray data =
        crlf(item({"APP=First"}) + QByteArrayList{"[SYSTEM ITEM START]", "APP=Second"});
    const ReadResult result = m_world->read(data, mode);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, "ITEM NOT CLOSED ERROR !");
    QCOMPARE(m_world->ui.messages.size(), 1);
    // This fault is shown as a Confirmation, not an Error, still with OK only.
    QCOMPARE(m_world->ui.messages.front().kind, MessageKind::Confirmation);
    QCOMPARE(m_world->ui.messages.front().buttons, MessageButtons::Ok);

    // Not even the closed item reaches the table.
    QCOMPARE(m_world->systems().count(), 0);
    // Slot 1 still holds a default record, so in neither mode did the first, closed item reach the
    // table.
    QVERIFY(m_world->systems().slot(1) == SystemRecord{});
}

void ProjectFileTest::failedReadChangesNothing_data() {
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<ReadMode>("mode");

    // Everything a read can change comes before the fault: texts, a supply value, the
    // notes, the power unit and a good system.
    const QByteArray error = crlf(item({"APP=Bad", "NSY=0", "MEF=7"}));
    const QByteArray notClosed = crlf({"[SYSTEM ITEM START]", "APP=Open"});
    QByteArrayList many;
    // With the good item written before each tail, these 250 items make 251, one over the limit.
    for (int i = 0; i < 250; ++i)
        many += item({"APP=More"});
    // Each tail is tried in both modes, with row names such as "check: error in an item".
    for (const ReadMode mode : {ReadMode::Check, ReadMode::Load}) {
        const char* name = mode == ReadMode::Check ? "check" : "load";
        QTest::addRow("%s: error in an item", name) << error << mode;
        QTest::addRow("%s: item not closed", name) << notClosed << mode;
        QTest::addRow("%s: too many systems", name) << crlf(many) << mode;
    }
}

void ProjectFileTest::failedReadChangesNothing() {
    QFETCH(QByteArray, tail);
    QFETCH(ReadMode, mode);

    Project& project = m_world->project();
    // Values that differ from a fresh record, so a read that reset or overwrote them before
    // failing would show.
    project.LoadedProject.ProjectName = "Earlier";
    project.LoadedProject.Pcc1Kva = 3000.0f;
    project.LoadedProject.PowerInKilowatts = true;
    m_world->form().setText("NotesDummy", "earlier note");
    m_world->systems().setCount(5);
    for (int n = 1; n <= 5; ++n)
        m_world->systems().slot(n) = makeSystem("Earlier " + QString::number(n), 2, 10, 0.9f, 1);
    const ProjectRecord loadedBefore = project.LoadedProject;
    // A copy of the whole table, compared slot by slot below.
    const quorvane::engine::SystemTable systemsBefore = m_world->systems();

    // Every kind of change comes before the tail: a project name, the power unit, a supply value,
    // a note and a good item.
    const QByteArray data = crlf(QByteArrayList{"[PROJECT]", "Before", "[POWER]", "HP", "[XK1]",
                                                "2000", "[NOTES]", "note"} +
                                 item({"APP=Good"})) +
                            tail;
    QVERIFY(!m_world->read(data, mode).ok);

    QVERIFY(project.LoadedProject == loadedBefore);
    QCOMPARE(m_world->form().text("NotesDummy"), "earlier note");
    QCOMPARE(m_world->systems().count(), 5);
    // Every slot up to the table's capacity is compared, not only the five filled ones, and a
    // failing slot prints its number.
    for (int n = 1; n <= quorvane::engine::SystemTable::capacity(); ++n)
        QVERIFY2(m_world->systems().slot(n) == systemsBefore.slot(n),
                 qPrintable(QString::number(n)));
}

void ProjectFileTest::supplyValues_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<float>("expected");

    // Out-of-range values are clamped: 60000 kVA gives 50000, while text that is no number gives
    // the field's default, as writtenBytes shows for each header.
    QTest::newRow("kVA as written") << QByteArray("[XK1]") << QByteArray("25000") << 25000.0f;
    QTest::newRow("kVA above range") << QByteArray("[XK1]") << QByteArray("60000") << 50000.0f;
    QTest::newRow("kVA not a number") << QByteArray("[XK1]") << QByteArray("abc") << 50000.0f;
    // Isc and kVA are held inside their ranges: 0 kVA rises to 0.1, 50 Isc to 100 and 1e6 Isc
    // falls to 100000.
    QTest::newRow("kVA below range") << QByteArray("[XK2]") << QByteArray("0") << 0.1f;
    // "1.5e" is no complete number, so PCC2 kVA takes its default 1500 rather than 1.5.
    QTest::newRow("PCC2 kVA default") << QByteArray("[XK2]") << QByteArray("1.5e") << 1500.0f;
    QTest::newRow("volts with blanks") << QByteArray("[XV2]") << QByteArray("  415 ") << 415.0f;
    // A decimal comma does not parse, so "8,5" gives the default 8 rather than 8.5.
    QTest::newRow("%Z default") << QByteArray("[XZ1]") << QByteArray("8,5") << 8.0f;
    QTest::newRow("Isc below range") << QByteArray("[XS1]") << QByteArray("50") << 100.0f;
    QTest::newRow("Isc above range") << QByteArray("[XS2]") << QByteArray("1e6") << 100000.0f;
    // Frequency is rounded to a whole number: 59.6 becomes 60 and 50.5 rounds half to even to 50;
    // 400 is clamped to 65.
    QTest::newRow("frequency 59.6") << QByteArray("[FBS]") << QByteArray("59.6") << 60.0f;
    QTest::newRow("frequency half to even") << QByteArray("[FBS]") << QByteArray("50.5") << 50.0f;
    QTest::newRow("frequency above range") << QByteArray("[FBS]") << QByteArray("400") << 65.0f;
    QTest::newRow("V THD negative") << QByteArray("[VTHD]") << QByteArray("-3") << 0.0f;
    QTest::newRow("I THD") << QByteArray("[ITHD]") << QByteArray("12.5") << 12.5f;
    QTest::newRow("I rms above range") << QByteArray("[XLDI]") << QByteArray("20000") << 10000.0f;
}

void ProjectFileTest::supplyValues() {
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, value);
    QFETCH(float, expected);

    // Each row's file holds just one header and its value.
    QVERIFY(m_world->read(crlf({header, value}), ReadMode::Check).ok);
    const QList<QPair<QByteArray, float ProjectRecord::*>> fields = {
        {"[XK1]", &ProjectRecord::Pcc1Kva},          {"[XV1]", &ProjectRecord::Pcc1Volts},
        {"[XZ1]", &ProjectRecord::Pcc1ImpedancePct}, {"[XS1]", &ProjectRecord::Pcc1Isc},
        {"[XK2]", &ProjectRecord::Pcc2Kva},          {"[XV2]", &ProjectRecord::Pcc2Volts},
        {"[XZ2]", &ProjectRecord::Pcc2ImpedancePct}, {"[XS2]", &ProjectRecord::Pcc2Isc},
        {"[FBS]", &ProjectRecord::SourceFrequency},  {"[VTHD]", &ProjectRecord::PreExistingVthd},
        {"[ITHD]", &ProjectRecord::PreExistingIthd}, {"[XLDI]", &ProjectRecord::PreExistingIrms}};
    // The named value as expected, every other at its reset value.
    const ProjectRecord& loaded = m_world->project().LoadedProject;
    ProjectRecord expectedRecord;
    // Only the member matching the row's header is set in expectedRecord, so the whole-record
    // comparison proves every other field kept its reset value.
    for (const auto& [name, field] : fields) {
        if (name != header)
            continue;
        QCOMPARE(loaded.*field, expected);
        expectedRecord.*field = expected;
    }
    QVERIFY(loaded == expectedRecord);
}

void ProjectFileTest::transformerMode_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("selected");  // the KVA_ISC item after the transfer; -1 none

    // For example "7" is taken as mode 1, "0.5" rounds half to even to 0 and text that is no
    // number gives 0; only "-1" selects no item.
    QTest::newRow("0") << QByteArray("0") << 0;
    QTest::newRow("1") << QByteArray("1") << 1;
    QTest::newRow("2") << QByteArray("2") << 1;
    QTest::newRow("7") << QByteArray("7") << 1;
    QTest::newRow("half to even") << QByteArray("0.5") << 0;
    QTest::newRow("not a number") << QByteArray("abc") << 0;
    QTest::newRow("-1 selects nothing") << QByteArray("-1") << -1;
}

// The "[XFMR]" number as the mode it stands for, and the list item the transfer selects.
void ProjectFileTest::transformerMode() {
    QFETCH(QByteArray, value);
    QFETCH(int, selected);

    // Starts from a selection other than the expected one, so the transfer has to change it: 1
    // when 0 is expected, else 0, which also differs from -1.
    m_world->form().setSelection("KVA_ISC", selected == 0 ? 1 : 0);
    QVERIFY(m_world->read(crlf({"[XFMR]", value}), ReadMode::Check).ok);
    // TransformerSpecItem turns the loaded mode into the list item, checked before the transfer.
    QCOMPARE(TransformerSpecItem(m_world->project().LoadedProject.TransformerSpecMode), selected);
    // Copies the loaded project into the form, which is what moves the selection.
    m_world->project().TransferLoadedProject();
    QCOMPARE(m_world->form().selection("KVA_ISC"), selected);
}

void ProjectFileTest::itemLines_data() {
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<SystemRecord>("expected");

    // Every row starts from the record a started item holds and changes only what its lines set.
    const SystemRecord started = startedItem();
    SystemRecord full = makeSystem("Fan", 4, 75.0f, 0.93f, 3);
    full.Spectrum[4] = 35.5f;
    QTest::newRow("every key") << QByteArrayList{"APP=Fan",  "ATP=4", "MHP=75",
                                                 "MEF=0.93", "NSY=3", "H05=35.5"}
                               << full;

    SystemRecord named = started;
    named.SystemName = "Fan 2";
    // Blanks around the whole line are trimmed, so "  APP=Fan 2  " gives "Fan 2".
    QTest::newRow("keys and values trimmed of blanks") << QByteArrayList{"  APP=Fan 2  "} << named;
    named.SystemName = std::string(45, 'x');
    // A 50-character name is cut to its first 45.
    QTest::newRow("name cut to 45") << QByteArrayList{"APP=" + QByteArray(50, 'x')} << named;

    SystemRecord efficiency = started;
    efficiency.MotorEfficiency = 0.0f;
    QTest::newRow("efficiency 0 accepted") << QByteArrayList{"MEF=0"} << efficiency;

    // Empty values change nothing, so the record stays as started.
    QTest::newRow("empty values ignored")
        << QByteArrayList{"ATP=", "MHP=", "MEF=", "NSY=", "APP="} << started;
    // Only orders 01 to 50 are harmonic lines; 51 and 00 are ignored.
    QTest::newRow("orders 51 and 00 ignored") << QByteArrayList{"H51=50", "H00=50"} << started;
    // A harmonic line must be longer than five characters: "H05=5" is ignored, while "H07= 5"
    // below sets order 7 to 5.
    QTest::newRow("five-character harmonic line ignored") << QByteArrayList{"H05=5"} << started;
    // Keys are matched exactly: lower-case "app", a one-digit "H5" and "Hx5" are ignored.
    QTest::newRow("unknown keys ignored")
        << QByteArrayList{"XYZ=1", "app=Fan", "H5=10", "Hx5=10"} << started;

    SystemRecord harmonic = started;
    harmonic.Spectrum[4] = 0.0f;
    harmonic.Spectrum[6] = 5.0f;
    harmonic.Spectrum[0] = 99.5f;
    // Unlike an empty value, "abc" sets order 5 to 0; H01 writes index 0.
    QTest::newRow("harmonic values") << QByteArrayList{"H05=abc", "H07= 5", "H01=99.5"} << harmonic;

    SystemRecord type = started;
    type.ApplicationType = 12;
    // Only the leading number of the type is taken: "12abc" gives 12.
    QTest::newRow("type: leading number") << QByteArrayList{"ATP=12abc"} << type;
    type.ApplicationType = 1;
    // With a "BYR=" line in the item, type 11 is stored as 1.
    QTest::newRow("older BYR= marks six-pulse") << QByteArrayList{"BYR=1999", "ATP=11"} << type;

    // Ignored and empty lines do not count towards the 55 lines an item may have.
    QByteArrayList longest = {"APP=Long", "ATP=2", "MHP=10", "MEF=0.9", "NSY=4"};
    SystemRecord longSystem = makeSystem("Long", 2, 10.0f, 0.9f, 4);
    for (int order = 1; order <= 50; ++order) {
        longest << "H" + QByteArray::number(order).rightJustified(2, '0') + "=1.5";
        longSystem.Spectrum[static_cast<std::size_t>(order - 1)] = 1.5f;
    }
    longest << "H51=10"
            << "H00=10"
            << "H05=5"
            << "ATP="
            << "UNM=x"
            << "XYZ=1";
    QTest::newRow("55 accepted lines and ignored ones") << longest << longSystem;

    SystemRecord quantity = started;
    quantity.Quantity = 250;
    // A leading plus sign is accepted, and 250 is the largest quantity.
    QTest::newRow("quantity 250 with sign") << QByteArrayList{"NSY=+250"} << quantity;
}

void ProjectFileTest::itemLines() {
    QFETCH(QByteArrayList, lines);
    QFETCH(SystemRecord, expected);

    // Load mode, so the item reaches the table and can be compared.
    const ReadResult result = m_world->read(crlf(item(lines)), ReadMode::Load);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(m_world->systems().count(), 1);
    compareSystems(m_world->systems().slot(1), expected);
}

void ProjectFileTest::looseLines_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<int>("systems");

    // Once in the notes, every line is note text: item-like, empty, indented and header-like ones
    // such as "[FILE INFO]".
    QTest::newRow("notes keep item-like and empty lines")
        << crlf({"[NOTES]", "ATP=99", "", "  indented", "[FILE INFO]"}) << ""
        << "ATP=99\n\n  indented\n[FILE INFO]" << 0;
    QTest::newRow("notes beginning with empty lines") << crlf({"[NOTES]", "", "", "x"}) << ""
                                                      << "\n\nx" << 0;
    // UNM= and NTS= lines inside an item, and NTS= after it, are moved to the notes as written,
    // leading blanks kept; the item still counts as one system.
    QTest::newRow("old item keys go to the notes")
        << crlf(QByteArrayList{"[NOTES]", "note"} + item({"  UNM=old name", "NTS=old note"}) +
                QByteArrayList{"NTS=after the item"})
        << ""
        << "note\n  UNM=old name\nNTS=old note\nNTS=after the item" << 1;
    // Outside an item, key lines and headers with no usable value leave no trace.
    QTest::newRow("lines before the first item ignored")
        << crlf({"[FILE INFO]", "APP=x", "UNM=y", "[XFMR]", "", "[PROJECT-TYPE]", "  "}) << ""
        << "" << 0;
    // Headers are matched in upper case, so "[project]" is taken as the project's name.
    QTest::newRow("lower-case header is a name")
        << crlf({"[PROJECT]", "[project]", "  [POWER]  ", "KW"}) << "[project]"
        << "" << 0;
    // A line of only blanks is no value, while " Plant " keeps its blanks.
    QTest::newRow("blank text lines ignored, others kept as read")
        << crlf({"[PROJECT]", " Plant ", "   ", ""}) << " Plant "
        << "" << 0;
    // LF and CR LF may be mixed: "x" and the empty line after it become "x\n" in the notes, and
    // the last line, "Plant", needs no line end.
    QTest::newRow("LF line ends, last line without one")
        << QByteArray("[NOTES]\nx\r\n\n[PROJECT]\nPlant") << "Plant"
        << "x\n"
        << 0;
    // Only the CR right before LF is removed, so "Plant\r\r\n" leaves "Plant\r".
    QTest::newRow("only one CR removed") << QByteArray("[PROJECT]\r\nPlant\r\r\n") << "Plant\r"
                                         << "" << 0;
    // Bytes are read as Windows-1252, giving the texts in the row's expectation.
    QTest::newRow("Windows-1252 bytes")
        << QByteArray("[PROJECT]\r\nM\xfcller \x80\r\n[NOTES]\r\n\x93quoted\x94\r\n") << "Müller €"
        << "“quoted”" << 0;
    // An end header with no start still counts as one system.
    QTest::newRow("stray item end counts an item") << crlf({"[SYSTEM ITEM END]"}) << ""
                                                   << "" << 1;
    // The line after "[PROJECT]" is its value even when it reads like a header; the second
    // "[NOTES]" then starts the notes.
    QTest::newRow("the line after a text header is its value")
        << crlf({"[PROJECT]", "[NOTES]", "[NOTES]", "x"}) << "[NOTES]"
        << "x" << 0;
    // Each "[NOTES]" takes the next line as note text, a header included; the final "[NOTES]" with
    // no line after it adds nothing.
    QTest::newRow("repeated [NOTES] keeps the next note line")
        << crlf({"[NOTES]", "a", "[NOTES]", "[SYSTEM ITEM START]", "[NOTES]", "b", "[NOTES]"}) << ""
        << "a\n[SYSTEM ITEM START]\nb" << 0;
}

void ProjectFileTest::looseLines() {
    QFETCH(QByteArray, data);
    QFETCH(QString, projectName);
    QFETCH(QString, notes);
    QFETCH(int, systems);

    const ReadResult result = m_world->read(data, ReadMode::Load);
    QVERIFY2(result.ok, qPrintable(result.message));
    QVERIFY(m_world->ui.messages.empty());
    // The name is stored as single bytes and converted back for the comparison.
    QCOMPARE(fromCp1252(m_world->project().LoadedProject.ProjectName.str()), projectName);
    QCOMPARE(m_world->form().text("NotesDummy"), notes);
    QCOMPARE(m_world->systems().count(), systems);
}

void ProjectFileTest::powerUnit_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("after");
    QTest::addColumn<QString>("stored");  // the setting afterwards; empty: not written

    // Without a [POWER] section the unit is HP, even when kW was set before.
    QTest::newRow("no power section gives HP")
        << crlf({"[PROJECT]", "P"}) << true << true << false << "0";
    // Empty lines are skipped and " KW " counts once trimmed.
    QTest::newRow("KW") << crlf({"[POWER]", "", " KW "}) << false << true << true << "1";
    QTest::newRow("HP") << crlf({"[POWER]", "HP"}) << true << true << false << "0";
    // Units are matched exactly: "kW" and "MW" are not known, so HP remains.
    QTest::newRow("unknown unit ignored")
        << crlf({"[POWER]", "kW", "MW"}) << true << true << false << "0";
    // Project type 7 is above 1, so the read fails and neither the option nor the setting changes.
    QTest::newRow("failed read: unit unchanged, not stored")
        << crlf({"[POWER]", "KW", "[PROJECT-TYPE]", "7"}) << false << false << false << "";
}

void ProjectFileTest::powerUnit() {
    QFETCH(QByteArray, data);
    QFETCH(bool, before);
    QFETCH(bool, ok);
    QFETCH(bool, after);
    QFETCH(QString, stored);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QSettings store(dir.filePath("settings.ini"), QSettings::IniFormat);
    // The settings live in a temporary INI file, so the "PS" key starts absent in every row.
    TReg settings(store);
    m_world->workspace.options.UseKilowatts = before;
    m_world->project().LoadedProject.PowerInKilowatts = before;

    // A read only collects the file's unit: the program's changes, and is stored, when
    // the file is opened.
    QCOMPARE(m_world->read(data, ReadMode::Check).ok, ok);
    QCOMPARE(m_world->project().LoadedProject.PowerInKilowatts, after);
    QCOMPARE(m_world->workspace.options.UseKilowatts, before);
    // Only a successful read is adopted; the rows expect adoption to set UseKilowatts and write
    // "PS" as "1" for kW or "0" for HP.
    if (ok)
        AdoptLoadedProject(m_world->workspace, &settings, OpenedSystemPage::FirstSystem);
    QCOMPARE(m_world->workspace.options.UseKilowatts, after);
    QCOMPARE(settings.ReadString("PROGRAM", "PS", ""), stored);
}

void ProjectFileTest::tooManySystems_data() {
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("ok");

    // 250 items is the most the table takes; one more fails the whole read.
    QTest::newRow("250 items") << 250 << true;
    QTest::newRow("251 items") << 251 << false;
}

void ProjectFileTest::tooManySystems() {
    QFETCH(int, items);
    QFETCH(bool, ok);

    QByteArrayList lines;
    for (int i = 1; i <= items; ++i)
        lines += item({"APP=S" + QByteArray::number(i)});
    const ReadResult result = m_world->read(crlf(lines), ReadMode::Load);
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.tooManySystems, !ok);
    // The overflow is reported only through tooManySystems: no message text and nothing shown.
    QVERIFY(result.message.isEmpty());
    QVERIFY(m_world->ui.messages.empty());
    QCOMPARE(m_world->systems().count(), ok ? 250 : 0);
    // Slot 250 holds the last item only when every item fit; after the failed read it stays empty.
    QCOMPARE(m_world->systems().slot(250).SystemName.str(), ok ? "S250" : "");
}

void ProjectFileTest::checkLeavesSystemTable() {
    quorvane::engine::SystemTable& systems = m_world->systems();
    systems.setCount(1);
    systems.slot(1) = makeSystem("Existing", 2, 10.0f, 0.9f, 1);
    const SystemRecord before = systems.slot(1);

    // Two items, one more than the table held before.
    const QByteArray data = crlf(item({"APP=A", "ATP=1"}) + item({"APP=B"}));
    // Check reads the items but leaves the table's count and every slot as they were.
    QVERIFY(m_world->read(data, ReadMode::Check).ok);
    QCOMPARE(systems.count(), 1);
    QVERIFY(systems.slot(1) == before);
    QVERIFY(systems.slot(2) == SystemRecord{});

    // Load replaces the table: its count follows the file and slot 1 now holds the first item.
    QVERIFY(m_world->read(data, ReadMode::Load).ok);
    QCOMPARE(systems.count(), 2);
    QCOMPARE(systems.slot(1).SystemName.str(), "A");
    QCOMPARE(systems.slot(2).SystemName.str(), "B");
}

void ProjectFileTest::faultyThenGoodFile() {
    // Fails only after setting many values, including a "BYR=" line in a closed item, then an
    // unclosed item with harmonic 101.
    const QByteArray faulty =
        crlf(QByteArrayList{"[PROJECT]", "Faulty", "[PROJECT-TYPE]", "0", "[XFMR]", "1", "[XK1]",
                            "100", "[UTL]", "Utility", "[NOTES]", "old note"} +
             item({"APP=Old", "BYR=1"}) + QByteArrayList{"[SYSTEM ITEM START]", "H02=101"});
    QVERIFY(!m_world->read(faulty, ReadMode::Load).ok);
    // The failed Load leaves LoadedProject at its fresh state.
    QVERIFY(m_world->project().LoadedProject == ProjectRecord{});

    // No notes, and an item whose type a "BYR=" line of the earlier read would change.
    const QByteArray good = crlf(QByteArrayList{"[PROJECT]", "Good"} + item({"ATP=4"}));
    // Clears the message shown by the faulty read so the check below sees only this read's
    // messages.
    m_world->ui.messages.clear();
    QVERIFY(m_world->read(good, ReadMode::Load).ok);
    QVERIFY(m_world->ui.messages.empty());

    ProjectRecord expected;
    expected.ProjectName = "Good";
    QVERIFY(m_world->project().LoadedProject == expected);
    // The faulty file's note did not survive into the good read.
    QCOMPARE(m_world->form().text("NotesDummy"), "");
    QCOMPARE(m_world->systems().count(), 1);
    // Type 4 unchanged: the "BYR=" of the failed read has no effect here.
    QCOMPARE(m_world->systems().slot(1).ApplicationType, 4);
}

void ProjectFileTest::fileOnDisk() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("plant.QVRProj");
    {
        // The old file is longer than the new data, so a save that did not truncate would leave
        // its tail and the byte comparison below would catch it.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file, longer than the new one will be ........................");
    }
    Project& project = m_world->project();
    project.CurrentProject.ProjectName = "On disk";
    m_world->systems().setCount(1);
    m_world->systems().slot(1) = makeSystem("Fan", 1, 5.0f, 0.88f, 1);

    // The bytes on disk must equal what ProjectFileData builds for the same project and order.
    QVERIFY(WriteProjectFile(path, project, {1}, m_world->ui));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), ProjectFileData(project, {1}));

    World reader;
    // A separate World reads the file back, so nothing is shared with the writer.
    const ReadResult result = ReadProjectFile(path, ReadMode::Load, reader.project(), reader.ui);
    QVERIFY(result.ok);
    QCOMPARE(reader.project().LoadedProject.ProjectName.str(), "On disk");
    QCOMPARE(reader.systems().slot(1).SystemName.str(), "Fan");

    // A file that cannot be opened: the system's text as a warning; nothing changes.
    const ReadResult missing = ReadProjectFile(dir.filePath("missing.QVRProj"), ReadMode::Check,
                                               reader.project(), reader.ui);
    // The text comes from the system, so only its presence, its kind and its match with the shown
    // message are checked.
    QVERIFY(!missing.ok);
    QVERIFY(!missing.message.isEmpty());
    QCOMPARE(reader.ui.messages.size(), 1);
    QCOMPARE(reader.ui.messages.front().kind, MessageKind::Warning);
    QCOMPARE(reader.ui.messages.front().text, missing.message);
    QCOMPARE(reader.project().LoadedProject.ProjectName.str(), "On disk");
}

void ProjectFileTest::refusedFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");  // empty: the file reads

    // 64 MB here is 64 × 1024 × 1024 = 67108864 bytes.
    const QString tooLarge = "File too large for a project file (over 64 MB)";
    QTest::newRow("no name") << "none"
                             << "No file name specified";
    QTest::newRow("device") << "/dev/null"
                            << "Not a regular file";
    QTest::newRow("pipe") << "fifo"
                          << "Not a regular file";
    QTest::newRow("directory") << "directory"
                               << "Not a regular file";
    QTest::newRow("over 64 MB") << "over" << tooLarge;
    // A file of exactly the limit is read; one byte more is refused.
    QTest::newRow("64 MB") << "limit"
                           << "";
}

// Only regular files of at most 64 MB are read: a pipe would wait for ever and a device
// such as /dev/zero never ends. A refused file changes nothing.
void ProjectFileTest::refusedFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path;
    constexpr qint64 kLimit = qint64{64} * 1024 * 1024;
    if (kind == "none") {
        path = QString();
    } else if (kind.startsWith('/')) {
        path = kind;
    } else if (kind == "fifo") {
        path = dir.filePath("pipe.QVRProj");
        // A named pipe with owner read and write only; opening it for reading would block without
        // a writer.
        QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    } else if (kind == "directory") {
        path = dir.path();
    } else {
        // Sparse files of zero bytes: one long line outside any section.
        path = dir.filePath("large.QVRProj");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // "over" makes the file 67108865 bytes, one past the limit.
        QVERIFY(file.resize(kind == "over" ? kLimit + 1 : kLimit));
    }

    // Set before the read so a refused file can be shown to leave it untouched.
    m_world->project().LoadedProject.ProjectName = "Earlier";
    const ReadResult result =
        ReadProjectFile(path, ReadMode::Check, m_world->project(), m_world->ui);
    // An accepted file only has to read; the refusal checks below do not apply.
    if (message.isEmpty()) {
        QVERIFY2(result.ok, qPrintable(result.message));
        return;
    }
    QVERIFY(!result.ok);
    QCOMPARE(result.message, message);
    QCOMPARE(m_world->ui.messages.size(), 1);
    QCOMPARE(m_world->ui.messages.front().kind, MessageKind::Warning);
    QCOMPARE(m_world->ui.messages.front().text, message);
    QCOMPARE(m_world->project().LoadedProject.ProjectName.str(), "Earlier");
}

void ProjectFileTest::failedSave_data() {
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("existing");

    QTest::newRow("directory does not exist") << "missing/plant.QVRProj" << false;
    // No temporary file can be made beside a name of the longest length a directory
    // entry may have, even by a user who may write anywhere.
    QTest::newRow("no room for a temporary file") << QString(255 - 8, u'p') + ".QVRProj" << true;
    QTest::newRow("path is a directory") << "folder.QVRProj" << false;
}

void ProjectFileTest::failedSave() {
    QFETCH(QString, relativePath);
    QFETCH(bool, existing);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The directory exists in every row; only the "path is a directory" row names it, and
    // entryList(QDir::Files) below does not count it.
    QVERIFY(QDir(dir.path()).mkdir("folder.QVRProj"));
    const QString path = dir.filePath(relativePath);
    const QByteArray previous = "the previous file\r\n";
    if (existing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(previous);
    }

    m_world->project().CurrentProject.ProjectName = "New";
    // The save fails in every row with one Warning carrying OK and a non-empty text.
    QVERIFY(!WriteProjectFile(path, m_world->project(), {}, m_world->ui));
    QCOMPARE(m_world->ui.messages.size(), 1);
    QCOMPARE(m_world->ui.messages.front().kind, MessageKind::Warning);
    QCOMPARE(m_world->ui.messages.front().buttons, MessageButtons::Ok);
    QVERIFY(!m_world->ui.messages.front().text.isEmpty());
    // A file that existed before keeps its previous bytes.
    if (existing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), previous);
    }
    // Nothing else was left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), existing ? 1 : 0);
}

void ProjectFileTest::shortWrite_data() {
    QTest::addColumn<qint64>("room");  // bytes the disk takes; -1: enough

    QTest::newRow("disk full") << qint64{0};
    QTest::newRow("4 KB free") << qint64{4096};
    QTest::newRow("56 KB free") << qint64{56 * 1024};
    QTest::newRow("enough") << qint64{-1};
}

// A save that cannot write the whole file tells why and keeps the previous file.
void ProjectFileTest::shortWrite() {
    QFETCH(qint64, room);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("plant.QVRProj");
    const QByteArray previous = "the previous file\r\n";
    QVERIFY(writeBytes(path, previous));
    fillSystems(m_world->systems());
    // All 250 systems in slot order 1 to 250, so 4 KB and 56 KB of room both fall short of the
    // data.
    std::vector<int> order(250);
    std::iota(order.begin(), order.end(), 1);
    const QByteArray data = ProjectFileData(m_world->project(), order);

    // With room -1 the disk takes exactly the data's size, enough for the whole save and no more.
    FillingSaveFile file(path, room < 0 ? data.size() : room);
    // The overload taking a save file lets the test put FillingSaveFile in place of a real disk.
    const bool saved = WriteProjectFile(file, m_world->project(), order, m_world->ui);
    QCOMPARE(saved, room < 0);
    if (saved) {
        QVERIFY(m_world->ui.messages.empty());
        QCOMPARE(fileBytes(path), data);
    } else {
        QCOMPARE(m_world->ui.messages.size(), 1);
        QCOMPARE(m_world->ui.messages.front().kind, MessageKind::Warning);
        // The warning is the text FillingSaveFile sets once its room is used up.
        QCOMPARE(m_world->ui.messages.front().text, "No space left on device");
        QCOMPARE(fileBytes(path), previous);
    }
    // Only the target file remains, so no temporary file of the save is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"plant.QVRProj"});
}

void ProjectFileTest::fullDisk_data() {
    // Same rows: room 0, 4 KB, 56 KB and -1 for enough.
    shortWrite_data();
}

// The same on a real disk: a small tmpfs, filled up to the room left. Mounting needs
// root; elsewhere shortWrite covers the same paths.
void ProjectFileTest::fullDisk() {
    QFETCH(qint64, room);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SmallDisk disk(dir.path());
    // A 1 MB tmpfs mounted over the temporary directory; without root or a private mount namespace
    // the row is skipped with the reason.
    if (const QString why = disk.mount(1024 * 1024); !why.isEmpty())
        QSKIP(qPrintable("needs a tmpfs of its own: " + why));

    const QString path = dir.filePath("plant.QVRProj");
    fillSystems(m_world->systems());
    std::vector<int> order(250);
    std::iota(order.begin(), order.end(), 1);
    // The previous file is a project of its own, one system smaller.
    const QByteArray previous = ProjectFileData(m_world->project(), {1, 2, 3});
    // Written before filling, so the previous file already takes its space on the disk.
    QVERIFY(writeBytes(path, previous));
    // Room -1 leaves the disk unfilled, with space for the whole save.
    if (room >= 0)
        QVERIFY(disk.fillTo(dir.filePath("filler"), room));

    // Saved through the path overload, so the warning carries the real file system's text.
    const bool saved = WriteProjectFile(path, m_world->project(), order, m_world->ui);
    QCOMPARE(saved, room < 0);
    if (saved) {
        QVERIFY(m_world->ui.messages.empty());
        QCOMPARE(fileBytes(path), ProjectFileData(m_world->project(), order));
    } else {
        QCOMPARE(m_world->ui.messages.size(), 1);
        QCOMPARE(m_world->ui.messages.front().text, "No space left on device");
        QCOMPARE(fileBytes(path), previous);
    }
    // entryList is sorted by name, so "filler" comes before "plant.QVRProj".
    QStringList expected{"plant.QVRProj"};
    if (room >= 0)
        expected.prepend("filler");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(ProjectFileTest)
#include "test_project_file.moc"
