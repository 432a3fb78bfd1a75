// The spectra's CSV table: its fields read back whole through a strict RFC 4180 reader
// whatever a title holds, the same bytes under any locale, every system's rows from that
// system calculated alone, and the wizard's engine left as it was.
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <optional>

#include "engine/Engine.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "project/SingleByteText.h"
#include "project/Workspace.h"
#include "results/ExactNumber.h"
#include "results/HarmonicsCsv.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;
using engine::Pcc;
using engine::Quantity;

namespace {

using Record = QStringList;

// A strict RFC 4180 reader: records end with CR LF, a quoted field holds anything with
// its quotes doubled, an unquoted field holds no quote, CR or LF. std::nullopt on any
// departure.
std::optional<QList<Record>> readCsv(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    QList<Record> records;
    Record record;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        QString field;
        if (text[i] == u'"') {
            ++i;
            for (;;) {
                if (i >= n)
                    return std::nullopt;  // an open quote at the end
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            while (i < n && text[i] != u',' && text[i] != u'\r') {
                if (text[i] == u'"' || text[i] == u'\n')
                    return std::nullopt;
                field += text[i++];
            }
        }
        record << field;
        if (i < n && text[i] == u',') {
            ++i;
            continue;
        }
        if (i + 1 >= n || text[i] != u'\r' || text[i + 1] != u'\n')
            return std::nullopt;  // a record must end with CR LF
        i += 2;
        records << record;
        record.clear();
    }
    return records;
}

// The worked example opened and estimated as the command line does, with the first
// system renamed `title` and a second system of another converter type.
struct Estimated {
    project::Workspace w;
    tests::ScriptedUserInterface ui;

    explicit Estimated(const QString& title = {}) {
        const project::ReadResult read = project::ReadProjectFile(
            QStringLiteral(QUORVANE_TEST_DATA_DIR "/two_systems_preexisting.QVRProj"),
            project::ReadMode::Load, w.project, ui);
        if (!read.ok)
            qFatal("the fixture does not read");
        project::AdoptLoadedProject(w, nullptr, project::OpenedSystemPage::FirstSystem);
        if (!title.isNull())
            w.systems.slot(1).SystemName = project::toRecordText(title);
        project::RefreshEstimate(w.project, w.engine);
    }
};

QString figure(const engine::HarmonicStore& store, Quantity q, Pcc p, int slot, int order) {
    return QString::fromLatin1(results::ExactNumber(store.at(q, p, slot, order)));
}

// The rows `table` must hold for one scope: `leading` fields, then PCC1 and PCC2 orders
// 1 … 50 from `slot` of `store`.
QList<Record> expectedRows(const Record& leading, const engine::HarmonicStore& store, int slot) {
    QList<Record> rows;
    for (const Pcc point : {engine::Pcc1, engine::Pcc2})
        for (int order = 1; order <= engine::kHarmonicOrders; ++order) {
            Record row = leading;
            row << (point == engine::Pcc1 ? QStringLiteral("PCC1") : QStringLiteral("PCC2"))
                << QString::number(order);
            for (const Quantity q : {Quantity::CurrentPct, Quantity::CurrentAmps,
                                     Quantity::VoltagePct, Quantity::VoltageVolts})
                row << figure(store, q, point, slot, order);
            rows << row;
        }
    return rows;
}

// Numbers under a German locale: Qt's default, and the C library's LC_NUMERIC when the
// machine has (or can build) a German locale. Restores both when it goes.
class GermanNumbers {
  public:
    GermanNumbers() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m_c = setGerman();
        if (!m_c && m_dir.isValid() &&
            QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"),
                               m_dir.filePath(QStringLiteral("de_DE.UTF-8"))}) == 0) {
            qputenv("LOCPATH", QFile::encodeName(m_dir.path()));
            m_c = setGerman();
        }
    }
    ~GermanNumbers() {
        std::setlocale(LC_NUMERIC, "C");
        qunsetenv("LOCPATH");
        QLocale::setDefault(QLocale::c());
    }
    // The C library's decimal point is a comma now.
    bool cLibrary() const { return m_c; }

  private:
    static bool setGerman() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
            if (std::setlocale(LC_NUMERIC, name))
                return std::localeconv()->decimal_point[0] == ',';
        return false;
    }
    QTemporaryDir m_dir;
    bool m_c = false;
};

}  // namespace

class SpectraCsvTest : public QObject {
    Q_OBJECT

  private slots:
    void titlesReadBack_data();
    void titlesReadBack();
    void tableOfProjectAndSystems();
    void oneSystem();
    void sameBytesUnderGermanLocale();
    void savePathAndName();
};

void SpectraCsvTest::titlesReadBack_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("plain") << QStringLiteral("Fan 3") << QByteArray("Fan 3");
    QTest::newRow("comma") << QStringLiteral("Pump, west") << QByteArray("\"Pump, west\"");
    QTest::newRow("quotes") << QStringLiteral("The \"big\" fan")
                            << QByteArray("\"The \"\"big\"\" fan\"");
    QTest::newRow("line feed") << QStringLiteral("Line 1\nLine 2")
                               << QByteArray("\"Line 1\nLine 2\"");
    QTest::newRow("carriage return")
        << QStringLiteral("A\r\nB, \"C\"") << QByteArray("\"A\r\nB, \"\"C\"\"\"");
    QTest::newRow("accent") << QStringLiteral("Tr\u00e9mie") << QByteArray("Tr\xc3\xa9mie");
    QTest::newRow("only a quote") << QStringLiteral("\"") << QByteArray("\"\"\"\"");
}

// The field as written, and the whole table read back by a strict reader with the title
// whole and every record of nine fields.
void SpectraCsvTest::titlesReadBack() {
    QFETCH(QString, title);
    QFETCH(QByteArray, field);
    QCOMPARE(results::CsvField(title), field);

    Estimated e(title);
    const auto records = readCsv(results::SpectraCsv(e.w));
    QVERIFY(records.has_value());
    const int systems = e.w.systems.count();
    QCOMPARE(records->size(), 1 + 100 * (systems + 1));
    for (const Record& record : *records)
        QCOMPARE(record.size(), 9);
    QCOMPARE(records->at(101).at(2), title);  // system 1's first row
    QCOMPARE(records->at(200).at(2), title);  // … and its last
}

// The project's rows are the total slot; each system's rows are what that system's own
// calculation writes into its converter type's slot, as a fresh engine computes them; and
// the engine the table was made from has not moved.
void SpectraCsvTest::tableOfProjectAndSystems() {
    Estimated e;
    const engine::Engine& engine = e.w.engine;
    const int calculatedBefore = engine.calculatedSystemIndex();
    const engine::HarmonicStore storeBefore = engine.harmonicStore();
    const std::string problemBefore = engine.problemMessage();

    const auto records = readCsv(results::SpectraCsv(e.w));
    QVERIFY(records.has_value());
    QCOMPARE(records->first().join(u','), QString::fromLatin1(results::kSpectraCsvHeader));

    QList<Record> expected =
        expectedRows({QStringLiteral("project"), QString(), e.w.project.ProjectTitle()},
                     storeBefore, engine::TotalSlot);
    const int systems = e.w.systems.count();
    QVERIFY(systems >= 2);
    for (int n = 1; n <= systems; ++n) {
        Estimated fresh;
        fresh.w.engine.Calculate_Single_System(fresh.w.systems, n);
        expected << expectedRows(
            {QStringLiteral("system"), QString::number(n), fresh.w.project.SystemTitle(n)},
            fresh.w.engine.harmonicStore(),
            engine::ResultSlot(fresh.w.systems.slot(n).ApplicationType));
    }
    QCOMPARE(records->mid(1), expected);

    QCOMPARE(engine.calculatedSystemIndex(), calculatedBefore);
    QCOMPARE(engine.problemMessage(), problemBefore);
    for (int row = 0; row < engine::kQuantityRows; ++row)
        for (int slot = 0; slot < engine::kSlotCount; ++slot)
            QVERIFY(engine.harmonicStore().row(row, slot) == storeBefore.row(row, slot));
}

void SpectraCsvTest::oneSystem() {
    Estimated e;
    const QByteArray all = results::SpectraCsv(e.w);
    const QByteArray header = QByteArray(results::kSpectraCsvHeader) + "\r\n";
    for (int n = 1; n <= e.w.systems.count(); ++n) {
        const QByteArray one = results::SystemSpectraCsv(e.w, n);
        QVERIFY(one.startsWith(header));
        const QByteArray rows = one.mid(header.size());
        QCOMPARE(rows.count("\r\n"), 100);
        QVERIFY(rows.startsWith("system," + QByteArray::number(n) + ','));
        QVERIFY2(all.contains(rows), "the system's rows as the whole table has them");
    }
    QCOMPARE(results::SystemSpectraCsv(e.w, 0), header);
    QCOMPARE(results::SystemSpectraCsv(e.w, e.w.systems.count() + 1), header);
}

void SpectraCsvTest::sameBytesUnderGermanLocale() {
    Estimated e(QStringLiteral("Pump, \"A\""));
    const QByteArray c = results::SpectraCsv(e.w);
    QVERIFY(c.contains('.'));  // decimals are there to be written
    {
        GermanNumbers german;
        // localedef builds it from Debian's locales package (scripts/install-deps.sh).
        QVERIFY2(german.cLibrary(), "no German C locale could be built (package locales)");
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
        QCOMPARE(results::SpectraCsv(e.w), c);
    }
    const auto records = readCsv(c);
    QVERIFY(records.has_value());
    for (qsizetype r = 1; r < records->size(); ++r)
        for (qsizetype f = 5; f < 9; ++f) {
            bool ok = false;
            QLocale::c().toDouble(records->at(r).at(f), &ok);
            QVERIFY2(ok, qPrintable(records->at(r).at(f)));
        }
}

void SpectraCsvTest::savePathAndName() {
    QCOMPARE(results::SpectraFilePath(QStringLiteral("/t/plant")), QStringLiteral("/t/plant.csv"));
    QCOMPARE(results::SpectraFilePath(QStringLiteral("/t/plant.CSV")),
             QStringLiteral("/t/plant.CSV"));
    QCOMPARE(results::SpectraFilePath(QStringLiteral("/t/plant.csv.txt")),
             QStringLiteral("/t/plant.csv.txt.csv"));
    QCOMPARE(results::SpectraFileBaseName(QStringLiteral("Mill"), 0),
             QStringLiteral("Mill Spectra"));
    QCOMPARE(results::SpectraFileBaseName(QStringLiteral("Mill"), 12),
             QStringLiteral("Mill System 12 Spectra"));
}

QTEST_GUILESS_MAIN(SpectraCsvTest)
#include "test_harmonics_csv.moc"
