// The report's content: the step-5 choices, the checks before a report, the page plan,
// the summary's objects, each system's pages from its own calculation, and cancelling.
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/Ieee519.h"
#include "engine/SystemRecord.h"
#include "project/FormModel.h"
#include "project/Messages.h"
#include "project/OverloadBlinker.h"
#include "project/ParameterTable.h"
#include "project/ProgramOptions.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "project/Settings.h"
#include "project/Wizard.h"
#include "project/Workspace.h"
#include "report/ReportDocument.h"
#include "results/AssessmentDisplay.h"
#include "results/ResultsDisplay.h"
#include "tests/common/Ieee519Fixture.h"
#include "tests/common/ReportWorld.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;
using project::MessageKind;
using report::PageRole;
using report::ReportChoices;
using report::ReportDocument;
using report::ReportPage;
using report::ReportPath;
using tests::casePath;
using tests::choicesOf;
using tests::codeOf;
using tests::kEverything;
using tests::kSummaryOnly;
using tests::kUs;
using tests::World;

namespace {

// What the command line printed for a golden case: the single-system calculation of every
// system and the project's figures.
QJsonObject expectedEstimate(const QString& name) {
    QFile file(QStringLiteral(QUORVANE_TEST_DATA_DIR "/cases/%1/expected.json").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the expected estimate of %s", qPrintable(name));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The pages of the systems, in report order.
QList<ReportPage> systemDataPages(const ReportDocument& document) {
    QList<ReportPage> pages;
    for (const ReportPage& page : document.pages)
        if (page.role == PageRole::SystemData)
            pages.append(page);
    return pages;
}

QString pcc1Line(const QString& cell) {
    return cell.section(u'\r', 0, 0);
}

// A page as a short text: S (summary), T (total-system charts), Dn (data page of system
// n), Cn (chart page of system n), the pictures in brackets by chart, "-" for an empty
// slot.
QString describe(const ReportPage& page) {
    static const QHash<QString, QString> kShort = {
        {QStringLiteral("PCC2_MAIN_ITHD_CHART_M1"), QStringLiteral("TI")},
        {QStringLiteral("PCC2_MAIN_VTHD_CHART_M1"), QStringLiteral("TV")},
        {QStringLiteral("PCC1_MAIN_ITHD_CHART"), QStringLiteral("I1")},
        {QStringLiteral("PCC1_MAIN_VTHD_CHART"), QStringLiteral("V1")},
        {QStringLiteral("PCC2_MAIN_ITHD_CHART"), QStringLiteral("I2")},
        {QStringLiteral("PCC2_MAIN_VTHD_CHART"), QStringLiteral("V2")},
    };
    QString text;
    switch (page.role) {
    case PageRole::Summary:
        text = QStringLiteral("S");
        break;
    case PageRole::TotalSystemCharts:
        text = QStringLiteral("T");
        break;
    case PageRole::Assessment:
        text = QStringLiteral("A");
        break;
    case PageRole::SystemData:
        text = QStringLiteral("D%1").arg(page.systemNumber);
        break;
    case PageRole::SystemCharts:
        text = QStringLiteral("C%1").arg(page.systemNumber);
        break;
    }
    if (!page.pictures.isEmpty()) {
        QStringList pictures;
        for (const std::optional<results::ChartData>& picture : page.pictures)
            pictures << (picture ? kShort.value(picture->name, picture->name)
                                 : QStringLiteral("-"));
        text += u'[' + pictures.join(u',') + u']';
    }
    return text;
}

QString describe(const ReportDocument& document) {
    QStringList pages;
    for (const ReportPage& page : document.pages)
        pages << describe(page);
    return pages.join(u' ');
}

// A figure the command line printed: the engine's 32-bit float in its shortest form, taken
// back to that float and widened as the display widens it.
double asFigure(const QJsonValue& value) {
    return static_cast<double>(static_cast<float>(value.toDouble()));
}

QString yesNo(bool complies) {
    return complies ? QStringLiteral("Yes") : QStringLiteral("No");
}

}  // namespace

class ReportContentTest : public QObject {
    Q_OBJECT

  private slots:
    void choices_data();
    void choices();
    void choicesDefaults();
    void checks_data();
    void checks();
    void pagePlan_data();
    void pagePlan();
    void assessmentPage();
    void summaryCells_data();
    void summaryCells();
    void summaryIsTheEstimate_data();
    void summaryIsTheEstimate();
    void assessmentAgreesWithTheEstimate_data();
    void assessmentAgreesWithTheEstimate();
    void systemPagesAreTheirOwnCalculation_data();
    void systemPagesAreTheirOwnCalculation();
    void pcc1NotSpecified_data();
    void pcc1NotSpecified();
    void preExistingObjects_data();
    void preExistingObjects();
    void logo_data();
    void logo();
    void optionalBlocks_data();
    void optionalBlocks();
    void systemTitledByNumber();
    void motorData_data();
    void motorData();
    void failedSystemCalculation();
    void noMessageWhilePreparing();
    void cancel();
};

// --- the choices ---

void ReportContentTest::choices_data() {
    // The step-5 controls as the wizard sets them, all eleven at once.
    QTest::addColumn<QString>("checked");  // the ticked controls
    QTest::addColumn<QString>("expected");

    QTest::newRow("full report, everything") << "PAGE_R2 PAGE_R2B PAGE_R2C G1 G2 G3 G4 G5 G6"
                                             << "F11111111";
    QTest::newRow("summary page") << "PAGE_R1 PAGE_R2B PAGE_R2C G1 G2 G3 G4 G5 G6"
                                  << "S11111111";
    QTest::newRow("system data only") << "PAGE_R2 PAGE_R2B G1"
                                      << "F10100000";
    QTest::newRow("PCC2 current charts only") << "PAGE_R2 PAGE_R2C G5"
                                              << "F01000010";
    QTest::newRow("nothing ticked") << ""
                                    << "F00000000";
    QTest::newRow("assessment in a summary") << "PAGE_R1 PAGE_R2D"
                                             << "S00000000A";
    QTest::newRow("assessment in a full report") << "PAGE_R2 PAGE_R2B PAGE_R2D G1"
                                                 << "F10100000A";
}

void ReportContentTest::choices() {
    QFETCH(QString, checked);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    project::TReg settings(store);
    World world;
    const QStringList ticked = checked.split(u' ', Qt::SkipEmptyParts);
    for (const char* control : {"PAGE_R1", "PAGE_R2", "PAGE_R2B", "PAGE_R2C", "PAGE_R2D", "G1",
                                "G2", "G3", "G4", "G5", "G6"}) {
        const QString name = QString::fromLatin1(control);
        world.w.form.setSelection(name, ticked.contains(name) ? 1 : 0);
    }
    QCOMPARE(codeOf(report::ReportChoicesFromForm(world.w.form)), expected);

    // What the wizard stores when it closes reads back as the same choices.
    project::Wizard wizard(world.w, settings, world.ui);
    wizard.FormClose();
    QCOMPARE(codeOf(report::ReportChoicesFromSettings(settings)), expected);
}

void ReportContentTest::choicesDefaults() {
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    const project::TReg settings(store);
    QCOMPARE(codeOf(report::ReportChoicesFromSettings(settings)), QStringLiteral("F11111111"));
    const project::FormModel form;
    QCOMPARE(codeOf(report::ReportChoicesFromForm(form)), QStringLiteral("F11111111"));
}

// --- the checks ---

void ReportContentTest::checks_data() {
    QTest::addColumn<int>("path");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<QString>("problem");  // the problem line, when set over the refresh's
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");

    const QString noProject = QStringLiteral(
        "There is currently no active project, click on New under the File menu to start a "
        "project");
    const QString overloaded =
        QStringLiteral("Utility transformer is overloaded to support defined systems.");
    const int information = static_cast<int>(MessageKind::Information);
    const int error = static_cast<int>(MessageKind::Error);
    const int confirmation = static_cast<int>(MessageKind::Confirmation);
    const QString worked = QStringLiteral("worked_example");
    const QString none;
    auto row = [](const char* name, ReportPath path) -> QTestData& {
        return QTest::newRow(name) << static_cast<int>(path);
    };

    row("preview, no project", ReportPath::Preview)
        << false << worked << none << false << noProject + QStringLiteral(".!") << information;
    row("export, no project", ReportPath::Export)
        << false << worked << none << false << noProject + QStringLiteral(".!") << information;
    row("print, no project", ReportPath::Print)
        << false << worked << none << false << noProject + QStringLiteral("!") << information;
    row("e-mail, no project", ReportPath::Email)
        << false << worked << none << false << noProject + QStringLiteral("!") << information;
    row("no systems", ReportPath::Preview)
        << true << QStringLiteral("no_systems") << none << false
        << QStringLiteral("Project does not contain any systems!") << confirmation;
    for (const ReportPath path :
         {ReportPath::Preview, ReportPath::Print, ReportPath::Export, ReportPath::Email})
        QTest::addRow("overloaded, path %d", static_cast<int>(path))
            << static_cast<int>(path) << true << worked << overloaded << false << overloaded
            << error;
    row("problem line of 11 characters", ReportPath::Print)
        << true << worked << QStringLiteral("12345678901") << false << QStringLiteral("12345678901")
        << error;
    row("problem line of 10 characters", ReportPath::Print)
        << true << worked << QStringLiteral("1234567890") << true << QString() << 0;
    row("sound project", ReportPath::Email) << true << worked << none << true << QString() << 0;
}

void ReportContentTest::checks() {
    QFETCH(int, path);
    QFETCH(bool, active);
    QFETCH(QString, caseName);
    QFETCH(QString, problem);
    QFETCH(bool, allowed);
    QFETCH(QString, message);
    QFETCH(int, kind);

    World world;
    world.open(caseName);
    if (!problem.isNull())
        world.w.form.setText(QStringLiteral("ErrorMessage"), problem);
    world.ui.messages.clear();

    QCOMPARE(report::CheckReportAllowed(static_cast<ReportPath>(path), active, world.w, world.ui),
             allowed);
    if (allowed) {
        QVERIFY(world.ui.messages.isEmpty());
        return;
    }
    QCOMPARE(world.ui.messageTexts(), QStringList{message});
    QCOMPARE(static_cast<int>(world.ui.messages.first().kind), kind);
    QCOMPARE(world.ui.messages.first().buttons, project::MessageButtons::Ok);
}

// --- the page plan ---

void ReportContentTest::pagePlan_data() {
    // Two systems: 1 (6-pulse) and 2 (12-pulse), in that order in the tree.
    QTest::addColumn<QString>("choices");
    QTest::addColumn<QString>("pages");

    QTest::newRow("summary only, everything chosen") << "S11111111"
                                                     << "S";
    QTest::newRow("summary only, nothing chosen") << "S00000000"
                                                  << "S";
    QTest::newRow("full report, everything")
        << "F11111111"
        << "T[TI,TV] D1 C1[I1,V1] C1[I2,V2] D2 C2[I1,V1] C2[I2,V2]";
    QTest::newRow("PCC2 current charts only") << "F01000010"
                                              << "C1[I2,-] C2[I2,-]";
    QTest::newRow("total voltage without total current") << "F10010000"
                                                         << "T[TV,-] D1 D2";
    QTest::newRow("total current alone") << "F10100000"
                                         << "T[TI,-] D1 D2";
    QTest::newRow("no total charts") << "F11001111"
                                     << "D1 C1[I1,V1] C1[I2,V2] D2 C2[I1,V1] C2[I2,V2]";
    QTest::newRow("three system charts") << "F01001101"
                                         << "C1[I1,V1] C1[V2,-] C2[I1,V1] C2[V2,-]";
    QTest::newRow("two system charts, with data") << "F11000110"
                                                  << "D1 C1[V1,I2] D2 C2[V1,I2]";
    QTest::newRow("neither section") << "F00110000"
                                     << "T[TI,TV] D1 D2";
    QTest::newRow("chart pages without a chart") << "F01000000"
                                                 << "";
    // The assessment page after the summary, or after the total-system charts (first when
    // there are none).
    QTest::newRow("summary and assessment") << "S11111111A"
                                            << "S A";
    QTest::newRow("full report and assessment")
        << "F11111111A"
        << "T[TI,TV] A D1 C1[I1,V1] C1[I2,V2] D2 C2[I1,V1] C2[I2,V2]";
    QTest::newRow("assessment, no total charts") << "F10000000A"
                                                 << "A D1 D2";
}

void ReportContentTest::pagePlan() {
    QFETCH(QString, choices);
    QFETCH(QString, pages);

    World world;
    world.open(QStringLiteral("two_systems_preexisting"));
    const ReportDocument document = world.prepare(choicesOf(choices));
    QCOMPARE(describe(document), pages);
    QCOMPARE(document.date, QDate(2024, 5, 17));
}

// The assessment page holds what the step-4 panel shows: the four criteria of each point
// and edition, and the orders over their limits, in the display's separators.
void ReportContentTest::assessmentPage() {
    World world(project::ProgramOptions{}, QLocale(QLocale::German, QLocale::Germany));
    world.open(QStringLiteral("worked_example"));
    world.display.assessment().show(tests::Ieee519Fixture());

    const ReportDocument document = world.prepare(choicesOf(QStringLiteral("S11111111A")));
    QCOMPARE(document.pages.size(), 2);
    const ReportPage& page = document.pages[1];
    QCOMPARE(page.role, PageRole::Assessment);
    QCOMPARE(page.text(QStringLiteral("ASSESSMENT_TITLE")),
             QStringLiteral("IEEE 519-2014 / 2022 Assessment"));
    QVERIFY(page.text(QStringLiteral("ASSESSMENT_NOTE")).contains(QStringLiteral("1992")));
    QCOMPARE(page.tables.size(), 2);

    const report::ReportTable& criteria = page.tables[0];
    QCOMPARE(criteria.captions.size(), 7);
    QCOMPARE(criteria.rows.size(), 16);
    QCOMPARE(criteria.rows[3],
             (QStringList{"PCC1", "IEEE 519-2014", "I h24", "0,0500", "0,0375", "1,33", "Fail"}));
    QCOMPARE(criteria.rows[10],
             (QStringList{"PCC2", "IEEE 519-2014", "TDD", "89,1", "15,0", "5,94", "Fail"}));
    QCOMPARE(criteria.rows[13],
             (QStringList{"PCC2", "IEEE 519-2022", "V h5", "1,9", "5,0", "0,38", "Pass"}));

    const QList<QStringList> failing{
        {"PCC1", "IEEE 519-2014", "None", "h24 0,0500/0,0375"},
        {"PCC1", "IEEE 519-2022", "None", "None"},
        {"PCC2", "IEEE 519-2014", "None", "h2 4,0/3,0, h5 61,2/12,0, h7 40,3/12,0"},
        {"PCC2", "IEEE 519-2022", "None", "h5 61,2/12,0, h7 40,3/12,0"}};
    QCOMPARE(page.tables[1].rows, failing);

    // Without PCC1 in the assessment, its rows are left out.
    results::Ieee519Assessments pcc2Only = tests::Ieee519Fixture();
    for (engine::Ieee519Assessment& a : pcc2Only)
        a.pcc1.reset();
    world.display.assessment().show(pcc2Only);
    const ReportPage alone = world.prepare(choicesOf(QStringLiteral("S11111111A"))).pages[1];
    QCOMPARE(alone.tables[0].rows.size(), 8);
    QCOMPARE(alone.tables[1].rows.size(), 2);
    QCOMPARE(alone.tables[1].rows[0][0], QStringLiteral("PCC2"));
}

// --- the summary ---

void ReportContentTest::summaryCells_data() {
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    const QString worked = QStringLiteral("worked_example");
    const QString two = QStringLiteral("two_systems_preexisting");
    const QString us = QStringLiteral("en_US");
    const QString de = QStringLiteral("de_DE");
    auto row = [](const char* name, const QString& caseName, const QString& locale,
                  const char* field, const char* expected) {
        QTest::newRow(name) << caseName << locale << QString::fromLatin1(field)
                            << QString::fromUtf8(expected);
    };
    row("project name", worked, us, "PROJECT_NAME_FIELD", "Worked example");
    row("project number", worked, us, "PROJECT_NO_FIELD", "Worked example");
    row("utility", worked, us, "SUMMARY_PAGE_UTILITY_LABEL", "City Power");
    row("total power, kW", worked, us, "SUMMARY_TOTAL_POWER", "100 kW");
    row("total power, HP", two, us, "SUMMARY_TOTAL_POWER", "340 HP");
    row("frequency", worked, us, "XFMR_FREQ_DATA_M1", "60\r60");
    row("ratings", worked, us, "XFMR_RATING_DATA_M1", "50,000\r1,500");
    row("impedances", worked, us, "XFMR_IMPEDANCE_DATA_M1", "8.00\r5.75");
    row("secondary volts", worked, us, "XFMR_SECVOLT_DATA_M1", "13,800\r480");
    row("short-circuit currents", worked, us, "XFMR_ISC_DATA_M1", "26,148\r31,378");
    row("full-load currents", worked, us, "XFMR_RATED_AMPS_DATA_M1", "2,092\r1,804");
    row("full-load currents, German", worked, de, "XFMR_RATED_AMPS_DATA_M1", "2.092\r1.804");
    row("fundamental currents", worked, us, "XFMR_FUND_AMPS_DATA_M1", "4.7\r136.0");
    row("locations", worked, us, "LOCATION_PCC_02", "PCC1\rPCC2");
    row("TDD limit, Isc/IL 230", worked, us, "DISTORTIONLIMITS", "15.0% TDD");
    row("TDD limit, Isc/IL 94", two, us, "DISTORTIONLIMITS", "12.0% TDD");
    row("TDD limit, German", two, de, "DISTORTIONLIMITS", "12,0% TDD");
    row("TDD limit, Isc/IL 28", QStringLiteral("kw_mixed_drives"), us, "DISTORTIONLIMITS",
        "8.0% TDD");
    row("PCC2 load", two, us, "TRANSFORMER_LOAD", "\r28.4");
    row("I rms", two, us, "IRMS_SUMMARY", "I (RMS): 100A");
    row("I THD", two, us, "ITHD_SUMMARY", "I (THD): 30.0%");
    row("V THD", two, us, "VTHD_SUMMARY", "V (THD): 2.0%");
    row("customer", worked, us, "CUSTOMER_INFO_FIELD",
        "A. Engineer\rEngineer\rPlant Co\r1 Mill Road\rSpringfield, IL 62701");
    row("verdicts", worked, us, "COMPLIANCE_IEC_M1", "No\rNo");
}

void ReportContentTest::summaryCells() {
    QFETCH(QString, caseName);
    QFETCH(QString, locale);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    World world({}, QLocale(locale));
    world.open(caseName);
    const ReportPage page = world.summary();
    QCOMPARE(page.role, PageRole::Summary);
    if (expected.startsWith(u'\r'))  // only the PCC2 line is pinned
        QCOMPARE(page.text(field).section(u'\r', 1), expected.mid(1));
    else
        QCOMPARE(page.text(field), expected);
    QVERIFY(page.isVisible(field));
}

void ReportContentTest::summaryIsTheEstimate_data() {
    QTest::addColumn<QString>("caseName");
    for (const char* name : {"worked_example", "two_systems_preexisting", "twenty_four_pulse",
                             "isc_mode", "kw_mixed_drives"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The summary's figures are the step-4 page's texts and the project's own figures (those
// the command line printed for the golden case), whatever the per-system pages do.
void ReportContentTest::assessmentAgreesWithTheEstimate_data() {
    summaryIsTheEstimate_data();
}

// The step-4 panel, the report's assessment page and the command line's JSON (the golden
// case's `assessments`) tell the same per point and edition: the verdict, the four
// criteria with their orders, values and limits.
void ReportContentTest::assessmentAgreesWithTheEstimate() {
    using engine::Ieee519Criterion;
    using results::Ieee519CriterionKind;
    QFETCH(QString, caseName);

    World world;
    world.open(caseName);
    const QJsonObject expected =
        expectedEstimate(caseName).value(QStringLiteral("assessments")).toObject();
    const std::optional<results::Ieee519Assessments>& shown = world.display.assessment().last();
    QVERIFY(shown.has_value());
    const ReportDocument document = world.prepare(choicesOf(QStringLiteral("S11111111A")));
    const ReportPage* page = nullptr;
    for (const ReportPage& p : document.pages)
        if (p.role == PageRole::Assessment)
            page = &p;
    QVERIFY(page && !page->tables.isEmpty());
    const QList<QStringList>& rows = page->tables[0].rows;

    // As the golden comparison: within a few steps of a 32-bit float.
    const auto same = [](double actual, double printed) {
        return std::abs(actual - printed) <= 1e-6 * std::max(1.0, std::abs(printed));
    };
    qsizetype row = 0;
    for (const engine::Pcc point : {engine::Pcc1, engine::Pcc2}) {
        const QString name =
            point == engine::Pcc1 ? QStringLiteral("PCC1") : QStringLiteral("PCC2");
        for (std::size_t e = 0; e < engine::kIeee519Editions.size(); ++e) {
            const engine::Ieee519Edition edition = engine::kIeee519Editions[e];
            const std::string_view key = engine::Ieee519EditionKey(edition);
            const QJsonValue json = expected.value(QLatin1String(key.data(), qsizetype(key.size())))
                                        .toObject()
                                        .value(name.toLower());
            const std::optional<engine::Ieee519PointResult> result =
                point == engine::Pcc1 ? (*shown)[e].pcc1 : (*shown)[e].pcc2;
            QCOMPARE(result.has_value(), !json.isNull());
            if (!result)
                continue;
            QCOMPARE(result->pass, json[u"pass"].toBool());
            QCOMPARE(world.text(results::Ieee519PanelField(edition, point, false)),
                     results::Ieee519VerdictText(result->pass));

            const std::pair<const char*, Ieee519CriterionKind> criteria[] = {
                {"voltageThd", Ieee519CriterionKind::VoltageThd},
                {"voltageWorst", Ieee519CriterionKind::VoltageWorst},
                {"tdd", Ieee519CriterionKind::Tdd},
                {"currentWorst", Ieee519CriterionKind::CurrentWorst}};
            for (const auto& [criterionKey, kind] : criteria) {
                const QJsonObject j = json[QLatin1String(criterionKey)].toObject();
                const Ieee519Criterion& c = results::Ieee519CriterionOf(*result, kind);
                const QString where = caseName + u' ' + name + u' ' +
                                      QLatin1String(key.data(), qsizetype(key.size())) + u' ' +
                                      QLatin1String(criterionKey);
                QVERIFY2(same(c.value, j[u"value"].toDouble()), qPrintable(where));
                QVERIFY2(same(c.limit, j[u"limit"].toDouble()), qPrintable(where));
                QCOMPARE(c.pass, j[u"pass"].toBool());
                if (j.contains(u"order"))
                    QCOMPARE(c.order, j[u"order"].toInt());

                QVERIFY2(row < rows.size(), qPrintable(where));
                const QStringList& cells = rows[row++];
                QCOMPARE(cells.first(), name);
                QCOMPARE(cells[1], QString::fromLatin1(engine::Ieee519EditionName(edition).data()));
                QCOMPARE(cells[2], results::Ieee519CriterionCaption(kind, c.order));
                QCOMPARE(cells.last(), results::Ieee519VerdictText(c.pass));
            }
        }
    }
    QCOMPARE(row, rows.size());
}

void ReportContentTest::summaryIsTheEstimate() {
    QFETCH(QString, caseName);

    World world;
    world.open(caseName);
    // Another system last on the "Harmonics Contribution" tab must not matter.
    world.prepare(kEverything);
    const ReportPage page = world.summary();

    const QStringList points = {QStringLiteral("Pcc1"), QStringLiteral("Pcc2")};
    const std::pair<const char*, const char*> fromPage[] = {
        {"XFMR_ISC_DATA_M1", "lblStep5Isc%1Value"},
        {"XFMR_FUND_AMPS_DATA_M1", "lblStep5AmpsFundamental%1Value"},
        {"XMFR_HARM_AMPS_DATA_M1", "lblStep5AmpsHarmonics%1Value"},
        {"ITHD_DATA_PCT_M1", "lblStep5ITdd%1Value"},
        {"VTHD_DATA_PCT_M1", "lblStep5VThd%1Value"},
        {"ISCILOAD_DATA_M1", "lblStep5IscLoad%1Value"},
        {"COMPLIANCE_SPECIAL_M1", "lblStep5Special%1Value"},
        {"COMPLIANCE_GENERAL_M1", "lblStep5General%1Value"},
        {"COMPLIANCE_DEDICATED_M1", "lblStep5Dedicated%1Value"},
        {"COMPLIANCE_IEC_M1", "lblStep5Iec%1Value"},
    };
    for (const auto& [object, field] : fromPage) {
        const QString pattern = QString::fromLatin1(field);
        QCOMPARE(page.text(QString::fromLatin1(object)),
                 world.text(pattern.arg(points[0])) + u'\r' + world.text(pattern.arg(points[1])));
    }

    const QJsonObject estimate = expectedEstimate(caseName);
    auto f = [&world](const QJsonValue& v, int decimals) {
        return world.display.format(asFigure(v), decimals);
    };
    auto bothPoints = [&](const char* section, const char* key, int decimals) {
        const QJsonObject s = estimate[QLatin1String(section)].toObject();
        return f(s[QLatin1String("pcc1")][QLatin1String(key)], decimals) + u'\r' +
               f(s[QLatin1String("pcc2")][QLatin1String(key)], decimals);
    };
    QCOMPARE(page.text(QStringLiteral("XFMR_RATED_AMPS_DATA_M1")),
             bothPoints("transformer", "fullLoadAmps", 0));
    QCOMPARE(page.text(QStringLiteral("XFMR_TOTAL_AMPS_DATA_M1")),
             bothPoints("project", "rmsAmps", 1));
    QCOMPARE(page.text(QStringLiteral("TRANSFORMER_LOAD")),
             bothPoints("transformerLoad", "loadPct", 1));
    const QJsonObject supply = estimate[QLatin1String("supply")].toObject();
    QCOMPARE(page.text(QStringLiteral("XFMR_RATING_DATA_M1")),
             f(supply[QLatin1String("pcc1")][QLatin1String("kva")], 0) + u'\r' +
                 f(supply[QLatin1String("pcc2")][QLatin1String("kva")], 0));
    const QJsonObject project = estimate[QLatin1String("project")].toObject();
    QCOMPARE(page.text(QStringLiteral("DISTORTIONLIMITS")),
             QString::number(project[QLatin1String("tddLimitPct")].toDouble(), 'f', 1) +
                 QStringLiteral("% TDD"));
    QCOMPARE(page.text(QStringLiteral("SUMMARY_TOTAL_POWER")),
             world.display.format(std::round(asFigure(project[QLatin1String("totalPower")])), 0) +
                 u' ' + estimate[QLatin1String("powerUnit")].toString());
}

// --- each system's pages ---

void ReportContentTest::systemPagesAreTheirOwnCalculation_data() {
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<QList<int>>("order");  // of the systems tree

    QTest::newRow("worked example") << "worked_example" << QList<int>{1};
    QTest::newRow("two systems") << "two_systems_preexisting" << QList<int>{1, 2};
    // Linear, 6-pulse (slots 4 and 5), 12-pulse, 18-pulse.
    QTest::newRow("five categories") << "kw_mixed_drives" << QList<int>{1, 4, 5, 2, 3};
}

void ReportContentTest::systemPagesAreTheirOwnCalculation() {
    QFETCH(QString, caseName);
    QFETCH(QList<int>, order);

    World world;
    world.open(caseName);
    const ReportDocument document = world.prepare(kEverything);
    const QList<ReportPage> pages = systemDataPages(document);
    QList<int> numbers;
    for (const ReportPage& page : pages)
        numbers << page.systemNumber;
    QCOMPARE(numbers, order);

    // Each system's figures as the command line printed them, one calculation per system.
    const QJsonObject estimate = expectedEstimate(caseName);
    const QJsonArray systems = estimate[QLatin1String("systems")].toArray();
    const QJsonObject transformer = estimate[QLatin1String("transformer")].toObject();
    auto f = [&world](const QJsonValue& v, int decimals) {
        return world.display.format(asFigure(v), decimals);
    };
    for (const ReportPage& page : pages) {
        const QJsonObject system = systems[page.systemNumber - 1].toObject();
        const QJsonObject pcc1 = system[QLatin1String("pcc1")].toObject();
        const QJsonObject pcc2 = system[QLatin1String("pcc2")].toObject();
        auto cell = [&](const char* key, int decimals) {
            return f(pcc1[QLatin1String(key)], decimals) + u'\r' +
                   f(pcc2[QLatin1String(key)], decimals);
        };
        auto verdict = [&](const char* key) {
            return yesNo(pcc1[QLatin1String(key)].toBool()) + u'\r' +
                   yesNo(pcc2[QLatin1String(key)].toBool());
        };
        const QString title = system[QLatin1String("title")].toString();
        for (const char* name :
             {"Application_Name", "Application_Name2", "Application_Name3", "System_ID01"})
            QCOMPARE(page.text(QString::fromLatin1(name)), title);
        QCOMPARE(page.text(QStringLiteral("XFMR_FUND_AMPS_DATA")), cell("fundamentalAmps", 1));
        QCOMPARE(page.text(QStringLiteral("XMFR_HARM_AMPS_DATA")), cell("harmonicAmps", 1));
        QCOMPARE(page.text(QStringLiteral("ITHD_DATA_PCT")), cell("currentThdPct", 1));
        QCOMPARE(page.text(QStringLiteral("VTHD_DATA_PCT")), cell("voltageThdPct", 1));
        QCOMPARE(page.text(QStringLiteral("ISCILOAD_DATA")), cell("iscToIl", 1));
        QCOMPARE(page.text(QStringLiteral("COMPLIANCE_SPECIAL")), verdict("special"));
        QCOMPARE(page.text(QStringLiteral("COMPLIANCE_GENERAL")), verdict("general"));
        QCOMPARE(page.text(QStringLiteral("COMPLIANCE_DEDICATED")), verdict("dedicated"));
        QCOMPARE(page.text(QStringLiteral("COMPLIANCE_IEC")), verdict("iec"));
        const double total = std::hypot(asFigure(pcc2[QLatin1String("fundamentalAmps")]),
                                        asFigure(pcc2[QLatin1String("harmonicAmps")]));
        QCOMPARE(page.text(QStringLiteral("XFMR_TOTAL_AMPS_DATA")).section(u'\r', 1),
                 world.display.format(total, 1));
        QCOMPARE(page.text(QStringLiteral("XFMR_RATED_AMPS_DATA")),
                 f(transformer[QLatin1String("pcc1")][QLatin1String("fullLoadAmps")], 0) + u'\r' +
                     f(transformer[QLatin1String("pcc2")][QLatin1String("fullLoadAmps")], 0));
    }

    // The chart pages show each system's own charts: those of a world that calculated that
    // system alone.
    for (const ReportPage& page : document.pages) {
        if (page.role != PageRole::SystemCharts)
            continue;
        World alone;
        alone.open(caseName);
        alone.w.engine.Calculate_Single_System(alone.w.systems, page.systemNumber);
        alone.display.ShowSystemCharts(page.systemNumber);
        for (const std::optional<results::ChartData>& picture : page.pictures) {
            QVERIFY(picture);
            const std::optional<results::ChartId> id = results::ChartSet::find(picture->name);
            QVERIFY(id);
            QCOMPARE(picture->values, alone.charts.chart(*id).values);
            QCOMPARE(picture->maximum, alone.charts.chart(*id).maximum);
        }
        QCOMPARE(page.fields,
                 systemDataPages(document).at(order.indexOf(page.systemNumber)).fields);
    }

    // Afterwards the system page and the "Harmonics Contribution" tab hold the last system.
    const QJsonObject last = systems[order.last() - 1].toObject();
    QCOMPARE(world.text(QStringLiteral("SystemIndentification")),
             QString::fromStdString(world.w.systems.slot(order.last()).SystemName.str()));
    QCOMPARE(world.w.form.selection(QStringLiteral("AppType")),
             last[QLatin1String("applicationType")].toInt());
    QCOMPARE(world.text(QStringLiteral("lblITddPcc2Value")),
             f(last[QLatin1String("pcc2")][QLatin1String("currentThdPct")], 1));
}

void ReportContentTest::pcc1NotSpecified_data() {
    QTest::addColumn<bool>("systemPage");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("conditional");

    auto row = [](bool systemPage, const char* field, bool conditional) {
        QTest::newRow(field) << systemPage << QString::fromLatin1(field) << conditional;
    };
    for (const char* field :
         {"LOCATION_PCC_01", "LOCATION_PCC_02", "ITHD_DATA_PCT_M1", "VTHD_DATA_PCT_M1",
          "ISCILOAD_DATA_M1", "TRANSFORMER_LOAD", "COMPLIANCE_SPECIAL_M1", "COMPLIANCE_GENERAL_M1",
          "COMPLIANCE_DEDICATED_M1", "COMPLIANCE_IEC_M1"})
        row(false, field, true);
    for (const char* field :
         {"XFMR_FREQ_DATA_M1", "XFMR_RATING_DATA_M1", "XFMR_IMPEDANCE_DATA_M1",
          "XFMR_SECVOLT_DATA_M1", "XFMR_ISC_DATA_M1", "XFMR_RATED_AMPS_DATA_M1",
          "XFMR_FUND_AMPS_DATA_M1", "XMFR_HARM_AMPS_DATA_M1", "XFMR_TOTAL_AMPS_DATA_M1"})
        row(false, field, false);
    for (const char* field :
         {"LOCATION_PCC_03", "LOCATION_PCC_04", "ITHD_DATA_PCT", "VTHD_DATA_PCT", "ISCILOAD_DATA",
          "COMPLIANCE_SPECIAL", "COMPLIANCE_GENERAL", "COMPLIANCE_DEDICATED", "COMPLIANCE_IEC"})
        row(true, field, true);
    for (const char* field : {"XFMR_RATED_AMPS_DATA", "XFMR_FUND_AMPS_DATA", "XMFR_HARM_AMPS_DATA",
                              "XFMR_TOTAL_AMPS_DATA"})
        row(true, field, false);
}

// Without PCC1 a conditional cell holds the PCC2 line alone; the other cells keep both.
void ReportContentTest::pcc1NotSpecified() {
    QFETCH(bool, systemPage);
    QFETCH(QString, field);
    QFETCH(bool, conditional);

    auto cell = [&](bool specified) {
        project::ProgramOptions options;
        options.SpecifyPcc1 = specified;
        World world(options);
        world.open(QStringLiteral("two_systems_preexisting"));
        const ReportPage page =
            systemPage ? systemDataPages(world.prepare(kEverything)).last() : world.summary();
        return page.text(field);
    };
    const QString both = cell(true);
    const QString alone = cell(false);
    QCOMPARE(both.count(u'\r'), 1);
    QVERIFY(!pcc1Line(both).isEmpty());
    QCOMPARE(alone, conditional ? both.section(u'\r', 1) : both);
}

void ReportContentTest::preExistingObjects_data() {
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<QString>("irms");  // A116 typed over the file's, when given
    QTest::addColumn<bool>("objects");
    QTest::addColumn<bool>("line");
    QTest::addColumn<QString>("irmsText");

    QTest::newRow("none") << "worked_example" << QString() << false << false << QString();
    QTest::newRow("present") << "two_systems_preexisting" << QString() << true << true
                             << "I (RMS): 100A";
    // The step-4 note appears from a figure that rounds to 1; the report's objects from
    // any figure.
    QTest::newRow("below the note's rounding") << "worked_example"
                                               << "0.3" << true << false << "I (RMS): 0A";
}

void ReportContentTest::preExistingObjects() {
    QFETCH(QString, caseName);
    QFETCH(QString, irms);
    QFETCH(bool, objects);
    QFETCH(bool, line);
    QFETCH(QString, irmsText);

    World world;
    world.open(caseName);
    if (!irms.isNull()) {
        world.w.form.setText(QStringLiteral("A116"), irms);
        world.display.RefreshResults();
    }
    const ReportPage page = world.summary();
    for (const char* name : {"PRE1", "PRE2", "PRE3", "PRE4", "PRE5", "PRESENT_TDD_SUMMARY"})
        QVERIFY2(page.isVisible(QString::fromLatin1(name)) == objects, name);
    QCOMPARE(page.isVisible(QStringLiteral("Line2")), line);
    QCOMPARE(page.isVisible(QStringLiteral("IRMS_SUMMARY")), objects);
    QCOMPARE(page.text(QStringLiteral("IRMS_SUMMARY")), irmsText);
    if (!objects) {
        QVERIFY(!page.isVisible(QStringLiteral("ITHD_SUMMARY")));
        QVERIFY(!page.isVisible(QStringLiteral("VTHD_SUMMARY")));
    }
}

void ReportContentTest::logo_data() {
    QTest::addColumn<QString>("file");  // in a fresh folder; "" for no logo file name
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("shown");

    QTest::newRow("no logo") << "" << QByteArray() << false;
    QTest::newRow("missing file") << "logo.png" << QByteArray() << false;
    QTest::newRow("not a picture") << "logo.png" << QByteArray("not a picture") << false;
    QTest::newRow("picture") << "logo.png" << QByteArray("png") << true;
}

void ReportContentTest::logo() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, shown);

    QTemporaryDir dir;
    project::ProgramOptions options;
    if (!file.isEmpty()) {
        options.LogoFileName = dir.filePath(file);
        if (content == "png") {
            QImage picture(40, 20, QImage::Format_RGB32);
            picture.fill(Qt::darkBlue);
            QVERIFY(picture.save(options.LogoFileName, "PNG"));
        } else if (!content.isEmpty()) {
            QFile out(options.LogoFileName);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
    }
    World world(options);
    world.open(QStringLiteral("worked_example"));
    world.ui.messages.clear();
    const ReportDocument document = world.prepare(kSummaryOnly);
    QCOMPARE(document.pages.first().isVisible(QStringLiteral("COMPANY_LOGO_FIELD")), shown);
    QCOMPARE(document.logo.isNull(), !shown);
    if (shown)
        QCOMPARE(document.logo.size(), QSize(40, 20));
    QVERIFY(world.ui.messages.isEmpty());
}

void ReportContentTest::optionalBlocks_data() {
    QTest::addColumn<bool>("customerBlock");    // L1
    QTest::addColumn<bool>("transformerLoad");  // L7

    QTest::newRow("both shown") << true << true;
    QTest::newRow("customer hidden") << false << true;
    QTest::newRow("load hidden") << true << false;
}

void ReportContentTest::optionalBlocks() {
    QFETCH(bool, customerBlock);
    QFETCH(bool, transformerLoad);

    project::ProgramOptions options;
    options.ShowCustomerBlock = customerBlock;
    options.ReportTransformerLoad = transformerLoad;
    options.CompanyInfo = QStringLiteral("Tessaly Ltd\r\n1 Main St\nTown");
    options.PreparedBy = QStringLiteral("J. Doe\nEngineer");
    World world(options);
    world.open(QStringLiteral("worked_example"));
    const ReportPage page = world.summary();

    QCOMPARE(page.isVisible(QStringLiteral("TO_Field")), customerBlock);
    QCOMPARE(page.isVisible(QStringLiteral("SHAPE2")), customerBlock);
    QCOMPARE(page.text(QStringLiteral("CUSTOMER_INFO_FIELD")).isEmpty(), !customerBlock);
    QCOMPARE(page.isVisible(QStringLiteral("TRANSFORMER_LOAD")), transformerLoad);
    QCOMPARE(page.isVisible(QStringLiteral("TRANSFORMER_LOAD_LABEL")), transformerLoad);
    QCOMPARE(page.text(QStringLiteral("TRANSFORMER_LOAD")).isEmpty(), !transformerLoad);
    QCOMPARE(page.text(QStringLiteral("COMPANY_INFO_FIELD")),
             QStringLiteral("Tessaly Ltd\r1 Main St\rTown"));
    QCOMPARE(page.text(QStringLiteral("PREPBY_INFO_FIELD")), QStringLiteral("J. Doe\rEngineer"));
}

// A system without a name is titled from its number, wherever it stands in the tree.
void ReportContentTest::systemTitledByNumber() {
    World world;
    world.open(QStringLiteral("worked_example"));
    tests::UseTwelveSystems(world);

    const QList<ReportPage> pages = systemDataPages(world.prepare(kEverything));
    QCOMPARE(pages.size(), 12);
    QCOMPARE(pages.first().systemNumber, 12);
    QCOMPARE(pages.first().text(QStringLiteral("Application_Name")),
             QStringLiteral("Load System: 012"));
    QCOMPARE(pages.at(1).systemNumber, 1);
    QCOMPARE(pages.at(1).text(QStringLiteral("System_ID01")), QStringLiteral("Main fan drive"));
    QCOMPARE(pages.last().text(QStringLiteral("Application_Name3")), QStringLiteral("Drive 11"));
}

void ReportContentTest::motorData_data() {
    QTest::addColumn<bool>("kilowatts");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<float>("power");  // per motor, in the project's units
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("totalPower");
    QTest::addColumn<QString>("powerLabel");
    QTest::addColumn<QString>("powerFactor");
    QTest::addColumn<QString>("powerFactorLabel");
    QTest::addColumn<QString>("typeCaption");

    const QString motorPower = QStringLiteral("Total Motor Power:");
    const QString linearPower = QStringLiteral("Total Linear Power:");
    const QString drivePf = QStringLiteral("Drive Power Factor:");
    const QString motorPf = QStringLiteral("Motor Power Factor:");
    const QString sixPulse = QStringLiteral("6 Pulse");
    const QString linear = QStringLiteral("Linear Load");
    QTest::newRow("2 x 600 HP") << false << 1 << 2 << 600.0f << ""
                                << "1,200HP" << motorPower << "0.96" << drivePf << sixPulse;
    QTest::newRow("7.5 kW") << true << 1 << 1 << 7.5f << ""
                            << "7.5 kW" << motorPower << "0.96" << drivePf << sixPulse;
    QTest::newRow("100 HP") << false << 1 << 1 << 100.0f << "CAT-7"
                            << "100.0HP" << motorPower << "0.96" << drivePf << sixPulse;
    QTest::newRow("999.96 HP rounds to 1000")
        << false << 1 << 1 << 999.96f << ""
        << "1,000HP" << motorPower << "0.96" << drivePf << sixPulse;
    QTest::newRow("999.9 kW") << true << 1 << 1 << 999.9f << ""
                              << "999.9 kW" << motorPower << "0.96" << drivePf << sixPulse;
    QTest::newRow("linear 5 HP") << false << 0 << 1 << 5.0f << ""
                                 << "5.0HP" << linearPower << "0.84" << motorPf << linear;
    QTest::newRow("linear 19 HP") << false << 0 << 1 << 19.0f << ""
                                  << "19.0HP" << linearPower << "0.86" << motorPf << linear;
    QTest::newRow("linear 3 x 20 HP") << false << 0 << 3 << 20.0f << ""
                                      << "60.0HP" << linearPower << "0.89" << motorPf << linear;
    QTest::newRow("linear 100 HP") << false << 0 << 1 << 100.0f << ""
                                   << "100.0HP" << linearPower << "0.91" << motorPf << linear;
}

void ReportContentTest::motorData() {
    QFETCH(bool, kilowatts);
    QFETCH(int, type);
    QFETCH(int, quantity);
    QFETCH(float, power);
    QFETCH(QString, catalog);
    QFETCH(QString, totalPower);
    QFETCH(QString, powerLabel);
    QFETCH(QString, powerFactor);
    QFETCH(QString, powerFactorLabel);
    QFETCH(QString, typeCaption);

    World world;
    world.open(QStringLiteral("worked_example"));
    world.w.options.UseKilowatts = kilowatts;
    engine::SystemRecord& record = world.w.systems.slot(1);
    record.ApplicationType = type;
    record.Quantity = static_cast<std::uint16_t>(quantity);
    record.MotorHp = kilowatts ? power / 0.746f : power;
    record.MotorKw = kilowatts ? power : power * 0.746f;
    record.MotorEfficiency = 0.92f;
    record.CatalogNumber = catalog.toStdString();
    world.display.RefreshResults();

    const ReportPage page = systemDataPages(world.prepare(kEverything)).first();
    QCOMPARE(page.text(QStringLiteral("Field_MotorData01")), totalPower);
    QCOMPARE(page.text(QStringLiteral("Field_MotorData_Label_01")), powerLabel);
    QCOMPARE(page.text(QStringLiteral("Field_MotorData_Label_02")),
             QStringLiteral("Motor Efficiency:"));
    QCOMPARE(page.text(QStringLiteral("Field_MotorData02")), QStringLiteral("0.92"));
    QCOMPARE(page.text(QStringLiteral("Field_MotorData03")), powerFactor);
    QCOMPARE(page.text(QStringLiteral("Field_MotorData_Label_03")), powerFactorLabel);
    QCOMPARE(page.text(QStringLiteral("System_ID02")), typeCaption);
    QCOMPARE(page.text(QStringLiteral("Field_Catalog01")),
             catalog.isEmpty() ? QStringLiteral("N/A") : catalog);
}

// A system whose calculation fails shows what its own calculation reached, not the
// figures the tab still holds from the system before it.
void ReportContentTest::failedSystemCalculation() {
    World world;
    world.open(QStringLiteral("kw_mixed_drives"));
    // The pumps (system 4, second in the tree) get no efficiency: the calculation divides
    // by it.
    world.w.systems.slot(4).MotorEfficiency = 0.0f;
    world.display.RefreshResults();

    const QList<ReportPage> pages = systemDataPages(world.prepare(kEverything));
    QCOMPARE(pages.at(1).systemNumber, 4);
    // The linear load before it passes everything.
    QCOMPARE(pages.at(0).text(QStringLiteral("COMPLIANCE_IEC")), QStringLiteral("Yes\rYes"));
    for (const char* name :
         {"COMPLIANCE_SPECIAL", "COMPLIANCE_GENERAL", "COMPLIANCE_DEDICATED", "COMPLIANCE_IEC"})
        QCOMPARE(pages.at(1).text(QString::fromLatin1(name)), QStringLiteral("No\rNo"));
    QCOMPARE(pages.at(1).text(QStringLiteral("XFMR_FUND_AMPS_DATA")), QStringLiteral("0.0\r0.0"));
}

// A calculation error while the report is prepared shows no box: the refresh has shown it.
void ReportContentTest::noMessageWhilePreparing() {
    World world;
    world.open(QStringLiteral("isc_mode"));
    // A user transformer of 0 %Z has no full-load current: its loading divides by zero.
    world.w.form.setText(QStringLiteral("A107"), QStringLiteral("0"));
    world.display.RefreshResults();
    QVERIFY(world.ui.messageTexts().contains(QStringLiteral("Calculation Error Code: 0002")));
    world.ui.messages.clear();

    world.prepare(kEverything);
    QVERIFY(world.ui.messages.isEmpty());
    // The display gets the engine back.
    QCOMPARE(world.w.engine.observer(), &world.display);
}

void ReportContentTest::cancel() {
    World world;
    world.open(QStringLiteral("kw_mixed_drives"));
    QList<std::pair<int, int>> asked;
    const auto stopAfterTwo = [&asked](int done, int total) {
        asked.append({done, total});
        return done < 2;
    };
    QVERIFY(!report::PrepareReport(world.w, world.display, kEverything, QDate(2024, 5, 17),
                                   stopAfterTwo));
    QCOMPARE(asked, (QList<std::pair<int, int>>{{1, 5}, {2, 5}}));
    QCOMPARE(world.w.engine.observer(), &world.display);
    // The system page, the tab and the charts agree on the last system reached (4).
    QCOMPARE(world.text(QStringLiteral("SystemIndentification")), QStringLiteral("Pumps"));
    QCOMPARE(world.w.engine.calculatedSystemIndex(), 4);

    // A later report is whole, as if none had been cancelled.
    World fresh;
    fresh.open(QStringLiteral("kw_mixed_drives"));
    asked.clear();
    const ReportDocument again = world.prepare(kEverything, [&asked](int done, int total) {
        asked.append({done, total});
        return true;
    });
    QCOMPARE(asked.size(), 5);
    QCOMPARE(asked.last(), (std::pair<int, int>{5, 5}));
    QCOMPARE(describe(again), describe(fresh.prepare(kEverything)));
    const QList<ReportPage> pages = systemDataPages(again);
    const QList<ReportPage> freshPages = systemDataPages(fresh.prepare(kEverything));
    for (qsizetype i = 0; i < pages.size(); ++i)
        QCOMPARE(pages.at(i).fields, freshPages.at(i).fields);
}

QTEST_MAIN(ReportContentTest)
#include "test_report_content.moc"
