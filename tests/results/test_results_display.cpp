// The results display: which figure lands in which field with which text, what a
// failure leaves alone, the overload blink, the PCC1 covers and the chart data.
#include <QLocale>
#include <QTest>
#include <memory>
#include <string>
#include <utility>

#include "project/Messages.h"
#include "project/OverloadBlinker.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "project/Workspace.h"
#include "results/ResultsDisplay.h"
#include "tests/common/EngineInputs.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;
using project::MessageKind;
using results::ChartId;
using tests::driveSystem;
using tests::linearLoad;
using tests::workedExampleDrive;

namespace {

// One world: workspace, blinker, messages (each closed with OK), charts and the display on
// top.
struct World {
    explicit World(const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates))
        : blinker(w.form), display(w, blinker, ui, charts, locale) {}
    project::Workspace w;
    project::OverloadBlinker blinker;
    tests::ScriptedUserInterface ui;
    results::ChartSet charts;
    results::ResultsDisplay display;

    QString text(const char* field) const { return w.form.text(QString::fromLatin1(field)); }
    bool visible(const char* field) const { return w.form.isVisible(QString::fromLatin1(field)); }
    void setText(const char* field, const QString& text) {
        w.form.setText(QString::fromLatin1(field), text);
    }

    // The worked example's supply, no pre-existing load and the given systems.
    void workedExample(std::initializer_list<engine::SystemRecord> systems = {
                           workedExampleDrive()}) {
        const engine::SupplyFields supply = tests::workedExampleSupply();
        const engine::PreExistingFields preExisting = tests::noPreExistingLoad();
        // The engine's members carry the names of the form's fields.
        const std::pair<const char*, std::string> fields[] = {
            {"A101", supply.A101},      {"A102", supply.A102},      {"A103", supply.A103},
            {"A104", supply.A104},      {"A105", supply.A105},      {"A106", supply.A106},
            {"A107", supply.A107},      {"A108", supply.A108},      {"A111D", supply.A111D},
            {"A114", preExisting.A114}, {"A115", preExisting.A115}, {"A116", preExisting.A116}};
        for (const auto& [field, value] : fields)
            setText(field, QString::fromStdString(value));
        w.form.setSelection(QStringLiteral("KVA_ISC"),
                            project::TransformerSpecItem(supply.transformerSpecMode));
        int n = 0;
        for (const engine::SystemRecord& record : systems)
            w.systems.slot(++n) = record;
        w.systems.setCount(n);
    }
};

// Every field of the step-4 page that the project's figures reach.
const char* const kProjectFields[] = {
    "lblStep5AmpsFundamentalPcc1Value",
    "lblStep5AmpsFundamentalPcc2Value",
    "lblStep5AmpsHarmonicsPcc1Value",
    "lblStep5AmpsHarmonicsPcc2Value",
    "lblStep5IscLoadPcc1Value",
    "lblStep5IscLoadPcc2Value",
    "lblStep5VThdPcc1Value",
    "lblStep5VThdPcc2Value",
    "lblStep5ITddPcc1Value",
    "lblStep5ITddPcc2Value",
    "lblStep5SpecialPcc1Value",
    "lblStep5SpecialPcc2Value",
    "lblStep5GeneralPcc1Value",
    "lblStep5GeneralPcc2Value",
    "lblStep5DedicatedPcc1Value",
    "lblStep5DedicatedPcc2Value",
    "lblStep5IecPcc1Value",
    "lblStep5IecPcc2Value",
    "lblStep5FrequencyValue",
    "lblStep5KvaPcc1Value",
    "lblStep5IscPcc2Value",
    "lblStep5LoadValue",
    "lblAmpsFundamentalPcc2Value",
    "lblITddPcc1Value",
    "lblSpecialPcc2Ieee519",
    "lblContributionLoadValue",
};

}  // namespace

class ResultsDisplayTest : public QObject {
    Q_OBJECT

  private slots:
    void workedExampleFile_data();
    void workedExampleFile();
    void noSystems();
    void foldedVoltageThd_data();
    void foldedVoltageThd();
    void notePanel_data();
    void notePanel();
    void overloadBlink_data();
    void overloadBlink();
    void overloadedProject();
    void pcc1NotSpecified_data();
    void pcc1NotSpecified();
    void failureLeavesLaterFields_data();
    void failureLeavesLaterFields();
    void chartScale_data();
    void chartScale();
    void realValueCharts();
    void systemCharts_data();
    void systemCharts();
    void valueLabels_data();
    void valueLabels();
    void chartSetUp_data();
    void chartSetUp();
};

void ResultsDisplayTest::workedExampleFile_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("preExistingVthd");  // A114
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    const QString us = QStringLiteral("en_US");
    const QString none = QStringLiteral("0.0");
    auto row = [&](const char* name, const QString& locale, const QString& vthd, const char* field,
                   const char* expected) {
        QTest::newRow(name) << locale << vthd << QString::fromLatin1(field)
                            << QString::fromUtf8(expected);
    };
    row("fundamental PCC1", us, none, "lblStep5AmpsFundamentalPcc1Value", "4.7");
    row("fundamental PCC2", us, none, "lblStep5AmpsFundamentalPcc2Value", "136.0");
    row("harmonics PCC2", us, none, "lblStep5AmpsHarmonicsPcc2Value", "121.2");
    row("Isc/IL PCC1 grouped", us, none, "lblStep5IscLoadPcc1Value", "5,528.9");
    row("Isc/IL PCC1 in German", QStringLiteral("de_DE"), none, "lblStep5IscLoadPcc1Value",
        "5.528,9");
    row("Isc/IL PCC2", us, none, "lblStep5IscLoadPcc2Value", "230.8");
    row("V THD PCC1", us, none, "lblStep5VThdPcc1Value", "0.1");
    row("V THD PCC2", us, none, "lblStep5VThdPcc2Value", "2.6");
    row("V THD PCC2 with 3 % pre-existing", us, QStringLiteral("3.0"), "lblStep5VThdPcc2Value",
        "4.0");
    row("I TDD PCC1", us, none, "lblStep5ITddPcc1Value", "89.1");
    row("I TDD PCC2", us, none, "lblStep5ITddPcc2Value", "89.1");
    row("special PCC2", us, none, "lblStep5SpecialPcc2Value", "No");
    row("IEC PCC1", us, none, "lblStep5IecPcc1Value", "No");
    row("frequency", us, none, "lblStep5FrequencyValue", "60");
    row("kVA PCC1", us, none, "lblStep5KvaPcc1Value", "50,000");
    row("volts PCC1", us, none, "lblStep5VoltagePcc1Value", "13,800");
    row("%Z PCC2", us, none, "lblStep5ZPcc2Value", "5.75");
    row("Isc PCC1", us, none, "lblStep5IscPcc1Value", "26,148");
    row("Isc PCC2", us, none, "lblStep5IscPcc2Value", "31,378");
    row("total load", us, none, "lblStep5LoadValue", "100 kW");
    row("load units", us, none, "lblStep5LoadUnits", "kW");
    row("utility load", us, none, "PCC1_TR_LOAD", "Load: (0.4 %)");
    row("user load on the system page", us, none, "PCC2LOAD", "14.3 %");
    row("system fundamental PCC2", us, none, "lblAmpsFundamentalPcc2Value", "136.0");
    row("system I TDD PCC2", us, none, "lblITddPcc2Value", "89.1");
    row("system verdict", us, none, "lblDedicatedPcc2Ieee519", "No");
    row("system utility kVA", us, none, "lblUtilityKvaValue", "50,000");
    row("system user Isc", us, none, "lblUserIscValue", "31,378");
    row("system load", us, none, "lblContributionLoadValue", "100");
    row("system load units", us, none, "lblContributionLoadUnits", "kW");
    row("current note", us, none, "FUND_APMS_PCC2", "Fundamental (100%): 136.0 A");
    row("voltage note PCC1 without grouping", us, none, "FUND_VOLTS_PCC1",
        "Fundamental (100%): 7967 V.");
    row("voltage note PCC2", us, none, "FUND_VOLTS_PCC2", "Fundamental (100%): 277 V.");
    row("no problem", us, none, "ErrorMessage", "");
}

// The worked example file, opened as the Open command does, then refreshed.
void ResultsDisplayTest::workedExampleFile() {
    QFETCH(QString, locale);
    QFETCH(QString, preExistingVthd);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    World world{QLocale(locale)};
    project::Workspace& w = world.w;
    const project::ReadResult read =
        project::ReadProjectFile(QStringLiteral(QUORVANE_TEST_DATA_DIR "/worked_example.QVRProj"),
                                 project::ReadMode::Load, w.project, world.ui);
    QVERIFY(read.ok);
    project::AdoptLoadedProject(w, nullptr, project::OpenedSystemPage::FirstSystem);
    world.setText("A114", preExistingVthd);

    world.display.RefreshResults();

    QCOMPARE(w.form.text(field), expected);
    QCOMPARE(world.ui.messageTexts(), QStringList{});
    QVERIFY(!world.display.lastRefreshError());
    QCOMPARE(qRound(world.display.ProjectTotalPower()), 100);
    QCOMPARE(world.display.CustomerLines(), (QStringList{"A. Engineer", "Engineer", "Plant Co",
                                                         "1 Mill Road", "Springfield, IL 62701"}));
}

// The last system removed: every figure of step 4 is the project's as it now is, none
// is left over from the removed system.
void ResultsDisplayTest::noSystems() {
    World world;
    world.workedExample();
    world.display.RefreshResults();
    QCOMPARE(world.text("lblStep5LoadValue"), QStringLiteral("134 HP"));
    QCOMPARE(world.text("lblStep5SpecialPcc2Value").isEmpty(), false);
    // The user then takes a smaller utility transformer.
    world.w.systems.setCount(0);
    world.setText("A101", QStringLiteral("2500"));

    world.display.RefreshResults();

    for (const char* field :
         {"lblStep5AmpsFundamentalPcc1Value", "lblStep5AmpsHarmonicsPcc2Value",
          "lblStep5IscLoadPcc1Value", "lblStep5VThdPcc2Value", "lblStep5ITddPcc1Value"})
        QCOMPARE(world.text(field), QStringLiteral("0.0"));
    QCOMPARE(world.text("PCC1_TR_LOAD"), QStringLiteral("Load: (0.0 %)"));
    QCOMPARE(world.text("PCC2_TR_LOAD"), QStringLiteral("Load: (0.0 %)"));
    QCOMPARE(world.text("PCC1LOAD"), QStringLiteral("0.0 %"));
    QCOMPARE(world.text("PCC2LOAD"), QStringLiteral("0.0 %"));
    QCOMPARE(world.text("lblContributionLoadValue"), QStringLiteral("0"));
    QCOMPARE(world.text("lblStep5LoadValue"), QStringLiteral("0 HP"));
    QCOMPARE(world.text("lblStep5KvaPcc1Value"), QStringLiteral("2,500"));
    QCOMPARE(world.text("lblStep5FrequencyValue"), QStringLiteral("60"));
    // No systems, no verdict.
    for (const char* field : {"lblStep5SpecialPcc1Value", "lblStep5GeneralPcc2Value",
                              "lblStep5DedicatedPcc1Value", "lblStep5IecPcc2Value"})
        QCOMPARE(world.text(field), QString());
    QVERIFY(world.ui.messages.isEmpty());
    QCOMPARE(world.display.ProjectTotalPower(), 0.0f);
}

void ResultsDisplayTest::foldedVoltageThd_data() {
    QTest::addColumn<double>("estimated");
    QTest::addColumn<double>("preExisting");
    QTest::addColumn<double>("voltageRatio");  // 1 at PCC2
    QTest::addColumn<QString>("expected");

    QTest::newRow("PCC1, ratio one half") << 4.0 << 3.0 << 0.5 << "4.3";
    QTest::newRow("PCC2") << 4.0 << 3.0 << 1.0 << "5.0";
    QTest::newRow("no pre-existing load") << 4.0 << 0.0 << 0.5 << "4.0";
}

void ResultsDisplayTest::foldedVoltageThd() {
    QFETCH(double, estimated);
    QFETCH(double, preExisting);
    QFETCH(double, voltageRatio);
    QFETCH(QString, expected);

    QCOMPARE(
        results::FormatNumber(results::DisplayedVoltageThd(estimated, preExisting * voltageRatio),
                              1, results::NumberSeparators{}),
        expected);
}

void ResultsDisplayTest::notePanel_data() {
    QTest::addColumn<QString>("irms");  // A116
    QTest::addColumn<QString>("vthd");  // A114
    QTest::addColumn<QString>("ithd");  // A115
    QTest::addColumn<bool>("shown");

    QTest::newRow("all round to zero") << "0.4"
                                       << "0.4"
                                       << "0.4" << false;
    QTest::newRow("I rms rounds to one") << "0.5"
                                         << "0.0"
                                         << "0.0" << true;
    QTest::newRow("V THD rounds to one") << "0"
                                         << "0.6"
                                         << "0.0" << true;
    QTest::newRow("I THD of 2 %") << "10"
                                  << "0.0"
                                  << "2.0" << true;
}

void ResultsDisplayTest::notePanel() {
    QFETCH(QString, irms);
    QFETCH(QString, vthd);
    QFETCH(QString, ithd);
    QFETCH(bool, shown);

    World world;
    world.workedExample();
    world.setText("A116", irms);
    world.setText("A114", vthd);
    world.setText("A115", ithd);
    world.display.RefreshResults();

    QCOMPARE(world.visible("pnlStep5Note"), shown);
}

void ResultsDisplayTest::overloadBlink_data() {
    QTest::addColumn<float>("load");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blinking");

    QTest::newRow("exactly 100 %") << 100.0f << "Load: (100.0 %)" << false;
    QTest::newRow("just above 100 %") << 100.01f << "Load: (100.0 %)" << true;
    QTest::newRow("150 %") << 150.0f << "Load: (150.0 %)" << true;
}

void ResultsDisplayTest::overloadBlink() {
    QFETCH(float, load);
    QFETCH(QString, text);
    QFETCH(bool, blinking);

    World world;
    engine::TransformerLoad loads;
    loads.Pcc1.LoadPct = load;
    loads.Pcc2.LoadPct = 20.0f;
    world.display.ShowTransformerLoad(loads);

    QCOMPARE(world.text("PCC1_TR_LOAD"), text);
    QCOMPARE(world.blinker.isBlinking(1), blinking);
    QVERIFY(!world.blinker.isBlinking(2));
    QVERIFY(world.visible("PCC1_TR_LOAD"));
    QVERIFY(!world.visible("PCC1LOAD_OL"));
}

// Fifteen 100 kW drives overload the 1500 kVA user transformer: its labels blink and the
// problem line says so.
void ResultsDisplayTest::overloadedProject() {
    World world;
    world.workedExample({driveSystem(1, 100.0f, 0.95f, 15)});
    world.display.RefreshResults();

    QVERIFY(world.blinker.isBlinking(2));
    QVERIFY(!world.blinker.isBlinking(1));
    QCOMPARE(world.text("ErrorMessage"), QString::fromUtf8(engine::Engine::kUserOverloadMessage));
}

void ResultsDisplayTest::pcc1NotSpecified_data() {
    QTest::addColumn<bool>("specified");
    QTest::newRow("PCC1 specified") << true;
    QTest::newRow("PCC1 not specified") << false;
}

void ResultsDisplayTest::pcc1NotSpecified() {
    QFETCH(bool, specified);

    World world;
    world.workedExample();
    world.w.options.SpecifyPcc1 = specified;
    world.display.RefreshResults();

    for (const char* cover : {"shpStep5HideCompliancePcc1", "shpStep5HideContributionPcc1",
                              "shpHidePcc1", "shpStep3HideContributionPcc1"})
        QCOMPARE(world.visible(cover), !specified);
    for (const char* tab : {"PCC1_GR01", "PCC1_GR02", "ttsIrmsPcc1", "ttsVrmsPcc1"})
        QCOMPARE(world.visible(tab), specified);
    QCOMPARE(world.text("lblStep5AmpsFundamentalPcc1Value"), QStringLiteral("4.7"));
    QCOMPARE(world.text("lblAmpsFundamentalPcc1Value"), QStringLiteral("4.7"));

    // Covered means unseen: every figure and verdict of the covered PCC1 columns of the
    // step-4 and contribution tables is hidden with its cover, the IEC verdicts (stacked
    // apart from the other verdicts) included; the PCC2 columns stay.
    QVERIFY(!world.text("lblStep5IecPcc1Value").isEmpty());
    QVERIFY(!world.text("lblIecPcc1Iec").isEmpty());
    for (const char* prefix : {"lblStep5AmpsFundamental", "lblStep5AmpsHarmonics",
                               "lblStep5IscLoad", "lblStep5VThd", "lblStep5ITdd", "lblStep5Special",
                               "lblStep5General", "lblStep5Dedicated", "lblStep5Iec"}) {
        const QString pcc1 = QString::fromLatin1(prefix) + QStringLiteral("Pcc1Value");
        const QString pcc2 = QString::fromLatin1(prefix) + QStringLiteral("Pcc2Value");
        QVERIFY2(world.visible(qPrintable(pcc1)) == specified, qPrintable(pcc1));
        QVERIFY2(world.visible(qPrintable(pcc2)), qPrintable(pcc2));
    }
    for (const char* field :
         {"lblAmpsFundamentalPcc1Value", "lblAmpsHarmonicsPcc1Value", "lblIscLoadPcc1Value",
          "lblVThdPcc1Value", "lblITddPcc1Value", "lblSpecialPcc1Ieee519", "lblGeneralPcc1Ieee519",
          "lblDedicatedPcc1Ieee519", "lblIecPcc1Iec"})
        QVERIFY2(world.visible(field) == specified, field);
    QVERIFY(world.visible("lblIecPcc2Iec"));

    // The other way round on the next refresh.
    world.w.options.SpecifyPcc1 = !specified;
    world.display.RefreshResults();
    QCOMPARE(world.visible("lblStep5IecPcc1Value"), !specified);
    QCOMPARE(world.visible("lblITddPcc1Value"), !specified);
}

void ResultsDisplayTest::failureLeavesLaterFields_data() {
    QTest::addColumn<QString>("ithd");      // A115
    QTest::addColumn<float>("efficiency");  // of the only system

    QTest::newRow("pre-existing I THD above 100 %") << "150" << 0.95f;
    QTest::newRow("a system without efficiency") << "0.0" << 0.0f;
}

// A failing project shows its error once; the fields it did not reach keep the texts of
// the refresh before, and the steps before it (the PCC1 covers) are written.
void ResultsDisplayTest::failureLeavesLaterFields() {
    QFETCH(QString, ithd);
    QFETCH(float, efficiency);

    World world;
    world.workedExample();
    world.display.RefreshResults();
    QVERIFY(world.ui.messages.isEmpty());
    QStringList before;
    for (const char* field : kProjectFields)
        before << world.text(field);

    world.setText("A116", QStringLiteral("100"));
    world.setText("A115", ithd);
    world.w.systems.slot(1).MotorEfficiency = efficiency;
    world.w.options.SpecifyPcc1 = false;
    world.display.RefreshResults();

    QCOMPARE(world.ui.messageTexts(), QStringList{QStringLiteral("Calculation Error Code: 0001")});
    QCOMPARE(world.ui.messages.constFirst().kind, MessageKind::Error);
    QCOMPARE(world.display.lastRefreshError(), std::optional{engine::CalcError::Code0001});
    QStringList after;
    for (const char* field : kProjectFields)
        after << world.text(field);
    QCOMPARE(after, before);
    QVERIFY(world.visible("shpHidePcc1"));
}

void ResultsDisplayTest::chartScale_data() {
    QTest::addColumn<bool>("scaleWithFundamental");  // L4
    QTest::addColumn<bool>("linearOnly");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<double>("maximum");  // when fixed; 0: the largest harmonic

    QTest::newRow("harmonics only") << false << false << false << 0.0;
    QTest::newRow("with the fundamental") << true << false << false << 100.0;
    QTest::newRow("all-zero spectrum") << false << true << true << 0.0;
    QTest::newRow("all-zero spectrum, with the fundamental") << true << true << false << 100.0;
}

void ResultsDisplayTest::chartScale() {
    QFETCH(bool, scaleWithFundamental);
    QFETCH(bool, linearOnly);
    QFETCH(bool, automatic);
    QFETCH(double, maximum);

    World world;
    world.workedExample({linearOnly ? linearLoad(50.0f) : workedExampleDrive()});
    world.w.options.ScaleWithFundamental = scaleWithFundamental;
    world.display.RefreshResults();

    const results::ChartData& chart = world.charts.chart(ChartId::Pcc2CurrentTotal);
    QCOMPARE(chart.bars, engine::kHarmonicOrders);
    QCOMPARE(chart.leftAxisTitle, QStringLiteral("%"));
    QCOMPARE(chart.values[0], 100.0);
    QCOMPARE(chart.automaticMaximum, automatic);
    if (automatic)
        return;
    if (maximum == 0.0) {
        // The largest of orders 2 … 50: the fundamental bar reaches above the axis.
        const double largest = *std::max_element(chart.values.begin() + 1, chart.values.end());
        QVERIFY(largest > 0.0 && largest < 100.0);
        maximum = largest;
    }
    QCOMPARE(chart.maximum, maximum);
}

void ResultsDisplayTest::realValueCharts() {
    World world;
    world.workedExample();
    world.w.options.ChartsInRealValues = true;
    world.display.RefreshResults();

    const results::ChartData& current = world.charts.chart(ChartId::Pcc2CurrentTotal);
    const results::ChartData& voltage = world.charts.chart(ChartId::Pcc2VoltageTotal);
    QCOMPARE(current.leftAxisTitle, QStringLiteral("Amps."));
    QCOMPARE(voltage.leftAxisTitle, QStringLiteral("Volt"));
    QCOMPARE(results::FormatNumber(current.values[0], 1, world.display.separators()),
             QStringLiteral("136.0"));
    QCOMPARE(results::FormatNumber(voltage.values[0], 0, world.display.separators()),
             QStringLiteral("277"));
    for (const char* note :
         {"FUND_APMS_PCC1", "FUND_APMS_PCC2", "FUND_VOLTS_PCC1", "FUND_VOLTS_PCC2"})
        QCOMPARE(world.text(note), QString());
}

void ResultsDisplayTest::systemCharts_data() {
    QTest::addColumn<int>("applicationType");
    QTest::addColumn<bool>("voltageChecked");
    QTest::addColumn<bool>("filled");

    QTest::newRow("six-pulse drive, current chart") << 1 << false << true;
    QTest::newRow("six-pulse drive, voltage chart") << 1 << true << true;
    QTest::newRow("converter type out of range") << 14 << false << false;
}

void ResultsDisplayTest::systemCharts() {
    QFETCH(int, applicationType);
    QFETCH(bool, voltageChecked);
    QFETCH(bool, filled);

    World world;
    world.workedExample({driveSystem(applicationType, 100.0f, 0.95f)});
    world.display.RefreshResults();
    world.w.engine.Calculate_Single_System(world.w.systems, 1);
    world.w.form.setSelection(QStringLiteral("chkVoltage"), voltageChecked ? 1 : 0);
    world.display.ShowSystemCharts(1);

    QCOMPARE(world.visible("VTHD_CHART_MINI"), voltageChecked);
    QCOMPARE(world.visible("ITHD_CHART_MINI"), !voltageChecked);
    for (const ChartId id : {ChartId::Pcc1Current, ChartId::Pcc2Voltage, ChartId::CurrentMini})
        QCOMPARE(world.charts.chart(id).bars, filled ? engine::kHarmonicOrders : 0);
    if (filled) {
        const results::ChartData& mini = world.charts.chart(ChartId::CurrentMini);
        QVERIFY(!mini.automaticMaximum);
        QCOMPARE(mini.increment, mini.maximum / 10);
        QCOMPARE(world.charts.chart(ChartId::Pcc1Current).increment, 0.0);
    }
}

void ResultsDisplayTest::valueLabels_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("selection");
    QTest::addColumn<int>("pcc1Resolution");
    QTest::addColumn<int>("pcc2Resolution");
    QTest::addColumn<int>("chart");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("format");

    const int pcc1Total = static_cast<int>(ChartId::Pcc1CurrentTotal);
    QTest::newRow("None") << "PCC1_MAIN_ITHDValues" << 0 << 2 << 0 << pcc1Total << false
                          << "#,##0.00";
    QTest::newRow("%Irms, resolution None")
        << "PCC1_MAIN_ITHDValues" << 1 << 0 << 3 << pcc1Total << true << "#,##0";
    QTest::newRow("%Vrms at PCC2, 0.1")
        << "PCC2_MAIN_VTHDValues" << 1 << 3 << 1 << static_cast<int>(ChartId::Pcc2VoltageTotal)
        << true << "#,##0.0";
    QTest::newRow("selected system PCC2, 0.01")
        << "PCC2ITHDValues" << 1 << 0 << 2 << static_cast<int>(ChartId::Pcc2Current) << true
        << "#,##0.00";
    QTest::newRow("selected system PCC1, 0.001")
        << "PCC1VTHDValues" << 1 << 3 << 0 << static_cast<int>(ChartId::Pcc1Voltage) << true
        << "#,##0.000";
    QTest::newRow("resolution out of range")
        << "PCC1ITHDValues" << 1 << 7 << 0 << static_cast<int>(ChartId::Pcc1Current) << true
        << "#,##0";
}

void ResultsDisplayTest::valueLabels() {
    QFETCH(QString, combo);
    QFETCH(int, selection);
    QFETCH(int, pcc1Resolution);
    QFETCH(int, pcc2Resolution);
    QFETCH(int, chart);
    QFETCH(bool, visible);
    QFETCH(QString, format);

    World world;
    world.w.options.Pcc1Resolution = pcc1Resolution;
    world.w.options.Pcc2Resolution = pcc2Resolution;
    world.w.form.setSelection(combo, selection);
    QVERIFY(world.display.ShowValues(combo));

    const results::ChartData& data = world.charts.chart(static_cast<ChartId>(chart));
    QCOMPARE(data.valueLabelsVisible, visible);
    QCOMPARE(data.valueFormat, format);
    QVERIFY(!world.display.ShowValues(QStringLiteral("PCC3ITHDValues")));
}

void ResultsDisplayTest::chartSetUp_data() {
    QTest::addColumn<int>("chart");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("leftTitle");
    QTest::addColumn<QString>("valueFormat");
    QTest::addColumn<QString>("axisFormat");
    QTest::addColumn<double>("minimumIncrement");

    QTest::newRow("total current")
        << static_cast<int>(ChartId::Pcc1CurrentTotal) << "PCC1_MAIN_ITHD_CHART_M1"
        << "Harmonic Current Graph at PCC1 (Total System)"
        << "Harmonic Current (%)"
        << "#,##0"
        << "#,##0.##" << 0.0;
    QTest::newRow("total voltage")
        << static_cast<int>(ChartId::Pcc2VoltageTotal) << "PCC2_MAIN_VTHD_CHART_M1"
        << "Harmonic Voltage Graph at PCC2 (Total System)"
        << "Harmonic Voltage (%)"
        << "#,##0"
        << "" << 0.01;
    QTest::newRow("selected system current")
        << static_cast<int>(ChartId::Pcc2Current) << "PCC2_MAIN_ITHD_CHART"
        << "Harmonic Current Graph at PCC2 (Irms)"
        << "Harmonic Current (%)"
        << "#,##0.#"
        << "#,##0.##" << 0.0;
    QTest::newRow("system page voltage")
        << static_cast<int>(ChartId::VoltageMini) << "VTHD_CHART_MINI"
        << "Harmonic Voltage Graph at PCC2 (Vrms)"
        << "Harmonic Voltage (%)"
        << "#,##0.#"
        << "" << 0.01;
}

void ResultsDisplayTest::chartSetUp() {
    QFETCH(int, chart);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, leftTitle);
    QFETCH(QString, valueFormat);
    QFETCH(QString, axisFormat);
    QFETCH(double, minimumIncrement);

    const results::ChartSet charts;
    const auto id = static_cast<ChartId>(chart);
    const results::ChartData& c = charts.chart(id);
    QCOMPARE(c.name, name);
    QCOMPARE(results::ChartSet::find(name), std::optional{id});
    QCOMPARE(c.title, title);
    QCOMPARE(c.bottomAxisTitle, QStringLiteral("Harmonic Number"));
    QCOMPARE(c.leftAxisTitle, leftTitle);
    QCOMPARE(c.valueFormat, valueFormat);
    QCOMPARE(c.axisLabelFormat, axisFormat);
    QCOMPARE(c.minimumIncrement, minimumIncrement);
    QVERIFY(!c.valueLabelsVisible);
    QCOMPARE(c.bars, 0);
}

QTEST_GUILESS_MAIN(ResultsDisplayTest)
#include "test_results_display.moc"
