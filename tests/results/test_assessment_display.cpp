// The IEEE 519-2014 / 2022 panel of step 4: the texts it shows for an assessment, the
// PCC1 row when PCC1 is not assessed, the rows of its details, and what a refresh of a
// project leaves on it.
#include <QLocale>
#include <QTest>

#include "project/Messages.h"
#include "project/OverloadBlinker.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "project/Workspace.h"
#include "results/AssessmentDisplay.h"
#include "results/ResultsDisplay.h"
#include "tests/common/Ieee519Fixture.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;
using engine::Ieee519Edition;
using engine::Pcc1;
using engine::Pcc2;
using results::Ieee519PanelField;

namespace {

struct Panel {
    project::FormModel form;
    results::NumberSeparators separators;
    results::AssessmentDisplay display{form, separators};
    QString text(Ieee519Edition e, engine::Pcc p, bool worst) const {
        return form.text(Ieee519PanelField(e, p, worst));
    }
    bool visible(Ieee519Edition e, engine::Pcc p, bool worst) const {
        return form.isVisible(Ieee519PanelField(e, p, worst));
    }
};

// The results display of a workspace holding the worked example file.
struct World {
    World() : blinker(w.form), display(w, blinker, ui, charts, QLocale(QLocale::English)) {}
    project::Workspace w;
    project::OverloadBlinker blinker;
    tests::ScriptedUserInterface ui;
    results::ChartSet charts;
    results::ResultsDisplay display;

    bool openWorkedExample() {
        const project::ReadResult read = project::ReadProjectFile(
            QStringLiteral(QUORVANE_TEST_DATA_DIR "/worked_example.QVRProj"),
            project::ReadMode::Load, w.project, ui);
        if (read.ok)
            project::AdoptLoadedProject(w, nullptr, project::OpenedSystemPage::FirstSystem);
        return read.ok;
    }
    QString text(Ieee519Edition e, engine::Pcc p, bool worst) const {
        return w.form.text(Ieee519PanelField(e, p, worst));
    }
};

constexpr Ieee519Edition kY2014 = Ieee519Edition::Y2014;
constexpr Ieee519Edition kY2022 = Ieee519Edition::Y2022;

}  // namespace

class AssessmentDisplayTest : public QObject {
    Q_OBJECT

  private slots:
    void panelTexts_data();
    void panelTexts();
    void pcc1NotAssessed();
    void decimals_data();
    void decimals();
    void detailsRows();
    void noSystems();
    void failedCalculation();
    void workedExampleEndToEnd();
};

void AssessmentDisplayTest::panelTexts_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("point");
    QTest::addColumn<bool>("worst");
    QTest::addColumn<QString>("expected");

    const QString us = QStringLiteral("en_US");
    auto row = [&](const char* name, const QString& locale, Ieee519Edition e, engine::Pcc p,
                   bool worst, const char* expected) {
        QTest::newRow(name) << locale << static_cast<int>(e) << static_cast<int>(p) << worst
                            << QString::fromUtf8(expected);
    };
    row("2014 PCC2 fails", us, kY2014, Pcc2, false, "Fail");
    row("2014 PCC2 worst is TDD", us, kY2014, Pcc2, true, "TDD 89.1 % / 15.0 % (5.94×)");
    row("2022 PCC2 fails", us, kY2022, Pcc2, false, "Fail");
    row("German separators", QStringLiteral("de_DE"), kY2022, Pcc2, true,
        "TDD 89,1 % / 15,0 % (5,94×)");
    row("2014 PCC1 fails on an even order", us, kY2014, Pcc1, false, "Fail");
    row("an even order's limit in four decimals", us, kY2014, Pcc1, true,
        "I h24 0.0500 % / 0.0375 % (1.33×)");
    row("2022 PCC1 passes", us, kY2022, Pcc1, false, "Pass");
    row("a pass shows the criterion closest to its limit", us, kY2022, Pcc1, true,
        "I h5 2.5 % / 4.0 % (0.63×)");
}

void AssessmentDisplayTest::panelTexts() {
    QFETCH(QString, locale);
    QFETCH(int, edition);
    QFETCH(int, point);
    QFETCH(bool, worst);
    QFETCH(QString, expected);

    Panel panel;
    panel.separators = results::SeparatorsOf(QLocale(locale));
    panel.display.show(tests::Ieee519Fixture());

    const auto e = static_cast<Ieee519Edition>(edition);
    const auto p = static_cast<engine::Pcc>(point);
    QCOMPARE(panel.text(e, p, worst), expected);
    QVERIFY(panel.visible(e, p, worst));
    QVERIFY(panel.form.isVisible(results::kIeee519Pcc1Caption));
    QVERIFY(panel.form.isEnabled(results::kIeee519DetailsButton));
    QVERIFY(panel.display.last().has_value());
}

// PCC1 not specified: its row is blank and hidden, whatever it showed before; PCC2 stays.
// Cleared, nothing is shown or kept and the details are out of reach.
void AssessmentDisplayTest::pcc1NotAssessed() {
    Panel panel;
    panel.display.show(tests::Ieee519Fixture());
    results::Ieee519Assessments withoutPcc1 = tests::Ieee519Fixture();
    for (engine::Ieee519Assessment& a : withoutPcc1)
        a.pcc1.reset();
    panel.display.show(withoutPcc1);

    QVERIFY(!panel.form.isVisible(results::kIeee519Pcc1Caption));
    for (const Ieee519Edition e : engine::kIeee519Editions) {
        for (const bool worst : {false, true}) {
            QCOMPARE(panel.text(e, Pcc1, worst), QString());
            QVERIFY(!panel.visible(e, Pcc1, worst));
            QVERIFY(!panel.text(e, Pcc2, worst).isEmpty());
            QVERIFY(panel.visible(e, Pcc2, worst));
        }
    }
    const QList<results::Ieee519Row> rows =
        results::Ieee519Rows(*panel.display.last(), panel.separators);
    QVERIFY(std::none_of(rows.cbegin(), rows.cend(),
                         [](const results::Ieee519Row& r) { return r.point == u"PCC1"; }));

    panel.display.clear(true);
    QVERIFY(!panel.display.last());
    QVERIFY(!panel.form.isEnabled(results::kIeee519DetailsButton));
    QVERIFY(panel.form.isVisible(results::kIeee519Pcc1Caption));
    for (const Ieee519Edition e : engine::kIeee519Editions)
        for (const engine::Pcc p : {Pcc1, Pcc2})
            for (const bool worst : {false, true})
                QCOMPARE(panel.text(e, p, worst), QString());
}

void AssessmentDisplayTest::decimals_data() {
    QTest::addColumn<double>("limit");
    QTest::addColumn<int>("expected");
    QTest::newRow("TDD 15") << 15.0 << 1;
    QTest::newRow("Table 4 TDD 3.75") << 3.75 << 2;
    QTest::newRow("Table 4 h35+ 0.22") << 0.22 << 2;
    QTest::newRow("2014 even of 0.3") << 0.075 << 3;
    QTest::newRow("2014 even of 0.15") << 0.0375 << 4;
    QTest::newRow("no limit") << 0.0 << 1;
}

void AssessmentDisplayTest::decimals() {
    QFETCH(double, limit);
    QFETCH(int, expected);
    QCOMPARE(results::Ieee519Decimals(limit), expected);
}

// The details list, per point and edition, the four criteria and then every failing order.
void AssessmentDisplayTest::detailsRows() {
    const QList<results::Ieee519Row> rows =
        results::Ieee519Rows(tests::Ieee519Fixture(), results::NumberSeparators{});
    QStringList shape;
    for (const results::Ieee519Row& r : rows)
        shape << r.point + u' ' + r.edition.right(4) + u' ' + r.criterion + u' ' + r.result +
                     (r.failingOrder ? QStringLiteral(" *") : QString());
    const QStringList expected{
        "PCC1 2014 V THD Pass",  "PCC1 2014 V h5 Pass",    "PCC1 2014 TDD Pass",
        "PCC1 2014 I h24 Fail",  "PCC1 2014 I h24 Fail *", "PCC1 2022 V THD Pass",
        "PCC1 2022 V h5 Pass",   "PCC1 2022 TDD Pass",     "PCC1 2022 I h5 Pass",
        "PCC2 2014 V THD Pass",  "PCC2 2014 V h5 Pass",    "PCC2 2014 TDD Fail",
        "PCC2 2014 I h5 Fail",   "PCC2 2014 I h2 Fail *",  "PCC2 2014 I h5 Fail *",
        "PCC2 2014 I h7 Fail *", "PCC2 2022 V THD Pass",   "PCC2 2022 V h5 Pass",
        "PCC2 2022 TDD Fail",    "PCC2 2022 I h5 Fail",    "PCC2 2022 I h5 Fail *",
        "PCC2 2022 I h7 Fail *"};
    QCOMPARE(shape, expected);

    const results::Ieee519Row& h2 = rows[13];
    QCOMPARE(h2.edition, QStringLiteral("IEEE 519-2014"));
    QCOMPARE(h2.value, QStringLiteral("4.0"));
    QCOMPARE(h2.limit, QStringLiteral("3.0"));
    QCOMPARE(h2.ratio, QStringLiteral("1.33"));
    QVERIFY(!h2.voltage);
    QCOMPARE(rows[10].value, QStringLiteral("1.9"));
    QCOMPARE(rows[10].ratio, QStringLiteral("0.38"));
    QVERIFY(rows[10].voltage);
}

// A project without systems shows no assessment, as it shows no verdicts; nothing of the
// last one is kept for the details or the report.
void AssessmentDisplayTest::noSystems() {
    World world;
    QVERIFY(world.openWorkedExample());
    world.display.RefreshResults();
    QVERIFY(world.display.assessment().last().has_value());
    QVERIFY(world.w.form.isEnabled(results::kIeee519DetailsButton));

    world.w.systems.setCount(0);
    world.display.RefreshResults();

    QVERIFY(!world.display.assessment().last().has_value());
    QVERIFY(!world.w.form.isEnabled(results::kIeee519DetailsButton));
    for (const Ieee519Edition e : engine::kIeee519Editions)
        for (const engine::Pcc p : {Pcc1, Pcc2})
            for (const bool worst : {false, true})
                QCOMPARE(world.text(e, p, worst), QString());
    QCOMPARE(world.w.form.isVisible(results::kIeee519Pcc1Caption), world.w.options.SpecifyPcc1);
}

// A project whose calculation fails before its verdicts shows no assessment: the panel
// never shows one of inputs it no longer has.
void AssessmentDisplayTest::failedCalculation() {
    World world;
    QVERIFY(world.openWorkedExample());
    world.display.RefreshResults();
    QVERIFY(world.display.assessment().last().has_value());

    world.w.form.setText(QStringLiteral("A116"), QStringLiteral("100"));
    world.w.form.setText(QStringLiteral("A115"), QStringLiteral("150"));  // I THD over 100 %
    world.display.RefreshResults();

    QVERIFY(world.display.lastRefreshError().has_value());
    QVERIFY(!world.display.assessment().last().has_value());
    QCOMPARE(world.text(Ieee519Edition::Y2014, Pcc2, false), QString());
    QVERIFY(!world.w.form.isEnabled(results::kIeee519DetailsButton));
}

// END-TO-END, to be confirmed once the assessment is filled in (skipped until then): the
// worked example (one 100 kW six-pulse drive; TDD 89.1 % at both points; the fifth order
// 68.7 % of IL) fails in both editions. PCC2 (480 V, Isc/IL 230.8, Table 2's 100-1000 row)
// is furthest over on TDD, 5.94 times its 15 %; PCC1 (13.8 kV, Isc/IL 5528.9, the > 1000
// row) on the fifth order, 4.58 times its 15 %. PCC1 shows only when specified.
void AssessmentDisplayTest::workedExampleEndToEnd() {
    for (const bool specified : {true, false}) {
        World world;
        QVERIFY(world.openWorkedExample());
        world.w.options.SpecifyPcc1 = specified;
        world.display.RefreshResults();
        for (const Ieee519Edition e : engine::kIeee519Editions) {
            QCOMPARE(world.text(e, Pcc2, false), QStringLiteral("Fail"));
            QCOMPARE(world.text(e, Pcc2, true), QString::fromUtf8("TDD 89.1 % / 15.0 % (5.94×)"));
            QCOMPARE(world.text(e, Pcc1, false), specified ? QStringLiteral("Fail") : QString());
            QCOMPARE(world.text(e, Pcc1, true),
                     specified ? QString::fromUtf8("I h5 68.7 % / 15.0 % (4.58×)") : QString());
            QCOMPARE(world.w.form.isVisible(Ieee519PanelField(e, Pcc1, false)), specified);
        }
    }
}

QTEST_GUILESS_MAIN(AssessmentDisplayTest)
#include "test_assessment_display.moc"
