// The mitigation advisor: its changes pass the target with the margin at a cost close to
// the cheapest (measured against exhaustive search on small projects), its figures are
// those of a real estimate of the changed project, it leaves its inputs alone, and it
// says so when nothing is needed or nothing is enough.
#include <QTest>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "EngineFixture.h"
#include "engine/Ieee519.h"
#include "engine/MitigationAdvisor.h"

Q_DECLARE_METATYPE(quorvane::engine::SupplyFields)
Q_DECLARE_METATYPE(quorvane::engine::PreExistingFields)
Q_DECLARE_METATYPE(quorvane::engine::SystemTable)
Q_DECLARE_METATYPE(quorvane::engine::AdvisorOptions)

using namespace quorvane::engine;
using namespace quorvane::engine::test;

namespace {

SupplyFields supply(const char* userKva, const char* volts, const char* impedancePct,
                    const char* utilityKva = "50000") {
    SupplyFields fields = workedExampleSupply();
    fields.A101 = utilityKva;
    fields.A105 = userKva;
    fields.A106 = volts;
    fields.A107 = impedancePct;
    return fields;
}

// An engine with its project totals computed, as the estimate leaves it.
Engine estimated(const SupplyFields& fields, const SystemTable& table,
                 const PreExistingFields& preExisting = quorvane::tests::noPreExistingLoad()) {
    Engine engine;
    feed(engine, fields, preExisting);
    engine.ComputeProjectTotals(table);
    return engine;
}

SystemTable applied(SystemTable table, const AdvisorResult& result) {
    for (const AdvisorChange& change : result.changes)
        table.slot(change.system).ApplicationType = change.to;
    return table;
}

AdvisorOptions options1992(bool pcc1 = true, bool iec = false, double marginPct = 10.0) {
    AdvisorOptions options;
    options.target = AdvisorTarget::Ieee519_1992;
    options.pcc1Specified = pcc1;
    options.includeIec = iec;
    options.marginPct = marginPct;
    return options;
}

double displayedVoltageThd(const Engine& engine, Pcc point) {
    double pre = engine.preExisting().VthdPct;
    if (point == Pcc1)
        pre *= static_cast<double>(engine.transformerModel().VoltageRatio);
    const double v = engine.projectTotals().VoltageThdPct[point];
    return std::sqrt(v * v + pre * pre);
}

// The target's verdict at a point of a real estimate, without margin.
bool passes1992(const Engine& engine, Pcc point, bool iec) {
    const PointVerdicts& v = engine.projectVerdicts()[point];
    return v.General && (!iec || v.Iec);
}

// Small projects: two or three converter systems (and sometimes a linear load) on
// supplies from a stiff 2000 kVA transformer to a weak 300 kVA one, with and without a
// pre-existing load.
struct SmallProject {
    const char* name;
    SupplyFields fields;
    PreExistingFields preExisting;
    SystemTable table;
};

std::vector<SmallProject> smallProjects() {
    const PreExistingFields none = quorvane::tests::noPreExistingLoad();
    const PreExistingFields someLoad = {"1.5", "12", "150"};
    return {
        {"1500 kVA, three 6-pulse", supply("1500", "480", "5.75"), none,
         systemTable({driveSystem(1, 250, 0.95f), driveSystem(1, 110, 0.95f, 2),
                      driveSystem(1, 55, 0.94f, 3)})},
        {"1000 kVA, two 6-pulse + linear", supply("1000", "480", "5.75"), none,
         systemTable({driveSystem(1, 200, 0.95f), linearLoad(200), driveSystem(1, 90, 0.95f, 2)})},
        {"750 kVA 6 %Z, reactor + 6-pulse", supply("750", "480", "6"), none,
         systemTable({driveSystem(2, 150, 0.95f), driveSystem(1, 75, 0.94f, 2)})},
        {"2000 kVA 600 V, large drives", supply("2000", "600", "6.5"), none,
         systemTable({driveSystem(1, 600, 0.96f), driveSystem(1, 300, 0.95f),
                      driveSystem(3, 150, 0.95f, 2)})},
        {"500 kVA, pre-existing load", supply("500", "480", "5.75"), someLoad,
         systemTable({driveSystem(1, 90, 0.95f), driveSystem(1, 45, 0.93f, 2)})},
        {"300 kVA 4 %Z, two drives", supply("300", "400", "4"), none,
         systemTable({driveSystem(1, 75, 0.94f), driveSystem(1, 37, 0.93f, 2)})},
        {"1500 kVA 8 %Z, 12-pulse + 6-pulse", supply("1500", "480", "8"), none,
         systemTable({driveSystem(9, 300, 0.96f), driveSystem(1, 200, 0.95f, 2),
                      driveSystem(1, 30, 0.92f, 4)})},
        {"weak utility, 2500 kVA", supply("2500", "480", "5.75", "5000"), none,
         systemTable(
             {driveSystem(1, 400, 0.96f), driveSystem(1, 250, 0.95f), driveSystem(1, 110, 0.95f)})},
    };
}

}  // namespace

class MitigationAdvisorTest : public QObject {
    Q_OBJECT

  private slots:
    void totalsFromSummedCurrents();
    void targetKeys();
    void defaultCostsFollowTheMarket();
    void greedyAgainstExhaustive_data();
    void greedyAgainstExhaustive();
    void afterIsARealEstimateOfTheChangedProject();
    void activeFilterCountedWithResidual();
    void inputsStayUnchanged();
    void alreadyPassingNeedsNothing_data();
    void alreadyPassingNeedsNothing();
    void marginIsAimedFor();
    void impossibleProjectIsInfeasible();
    void linearLoadsAndCostsOfChanges();
    void oddOptions();
    void editionsOfTheCurrentStandard_data();
    void editionsOfTheCurrentStandard();
};

// The second half of the project calculation, run on the summed currents of another
// calculation, reproduces every figure of the total slot, the totals, the verdicts and the
// transformer loading bit for bit; no currents fail as the full calculation does.
void MitigationAdvisorTest::totalsFromSummedCurrents() {
    for (const SmallProject& p : smallProjects()) {
        const Engine full = estimated(p.fields, p.table, p.preExisting);
        Engine split = estimated(p.fields, systemTable({driveSystem(1, 1, 0.9f)}), p.preExisting);
        const HarmonicStore& store = full.harmonicStore();
        split.SetSummedCurrents({store.row(Quantity::CurrentAmps, Pcc1, TotalSlot),
                                 store.row(Quantity::CurrentAmps, Pcc2, TotalSlot),
                                 store.row(Quantity::CurrentAmps, Pcc3, TotalSlot)});
        const CalcStatus status = split.ComputeTotalsFromSummedCurrents();
        QVERIFY(!status.failed);
        QCOMPARE(status.step, 13);
        for (int row = 0; row < kQuantityRows; ++row)
            QVERIFY2(split.harmonicStore().row(row, TotalSlot) == store.row(row, TotalSlot),
                     qPrintable(QString::number(row)));
        QVERIFY(std::memcmp(&split.projectTotals(), &full.projectTotals(), sizeof(ProjectTotals)) ==
                0);
        QVERIFY(split.projectVerdicts() == full.projectVerdicts());
        QVERIFY(std::memcmp(&split.transformerLoad(), &full.transformerLoad(),
                            sizeof(TransformerLoad)) == 0);
        QCOMPARE(split.problemMessage(), full.problemMessage());
    }

    Engine engine = estimated(workedExampleSupply(), systemTable({workedExampleDrive()}));
    engine.SetSummedCurrents({});
    const CalcStatus status = engine.ComputeTotalsFromSummedCurrents();
    QVERIFY(status.failed);
    QCOMPARE(status.step, 6);  // the percentages of a zero fundamental
}

void MitigationAdvisorTest::targetKeys() {
    for (AdvisorTarget t :
         {AdvisorTarget::Ieee519_1992, AdvisorTarget::Ieee519_2014, AdvisorTarget::Ieee519_2022})
        QCOMPARE(AdvisorTargetFromKey(AdvisorTargetKey(t)), t);
    QCOMPARE(AdvisorTargetKey(AdvisorTarget::Ieee519_2014), std::string_view("519-2014"));
    QVERIFY(!AdvisorTargetFromKey("519-2019"));
    QVERIFY(!AdvisorTargetFromKey(""));
}

// Reactors, then DC-link chokes, multi-pulse, passive filters, active filters; the linear
// load and the plain 6-pulse front end cost nothing.
void MitigationAdvisorTest::defaultCostsFollowTheMarket() {
    const auto costs = DefaultFrontEndCosts();
    QCOMPARE(costs[0], 0.0);
    QCOMPARE(costs[1], 0.0);
    const int order[] = {2, 4, 7, 3, 5, 6, 9, 8, 10, 11, 13, 12};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QVERIFY2(costs[static_cast<std::size_t>(order[i - 1])] <
                     costs[static_cast<std::size_t>(order[i])],
                 qPrintable(QString::number(order[i])));
    QCOMPARE(costs[12], 22.0);
}

// On every small project, greedy finds a passing set whenever one exists and costs at most
// 1.5 times the cheapest; the ratios are printed.
void MitigationAdvisorTest::greedyAgainstExhaustive_data() {
    QTest::addColumn<SupplyFields>("fields");
    QTest::addColumn<PreExistingFields>("preExisting");
    QTest::addColumn<SystemTable>("table");
    QTest::addColumn<AdvisorOptions>("options");
    for (const SmallProject& p : smallProjects()) {
        const std::pair<const char*, AdvisorOptions> variants[] = {
            {"general", options1992()},
            {"general, PCC2 only, no margin", options1992(false, false, 0.0)},
            {"general + IEC", options1992(true, true)},
        };
        for (const auto& [variant, options] : variants)
            QTest::addRow("%s; %s", p.name, variant)
                << p.fields << p.preExisting << p.table << options;
    }
}

void MitigationAdvisorTest::greedyAgainstExhaustive() {
    QFETCH(SupplyFields, fields);
    QFETCH(PreExistingFields, preExisting);
    QFETCH(SystemTable, table);
    QFETCH(AdvisorOptions, options);
    const Engine engine = estimated(fields, table, preExisting);
    const AdvisorResult greedy = AdviseMitigation(engine, table, options);
    const std::optional<AdvisorResult> best = AdviseExhaustively(engine, table, options);
    QVERIFY(best);
    QCOMPARE(greedy.needed, best->needed);
    QCOMPARE(greedy.feasible, best->feasible);
    if (!best->feasible || !best->needed) {
        qInfo("%s: %s", QTest::currentDataTag(),
              best->needed ? "no passing set" : "nothing needed");
        return;
    }
    QVERIFY(best->relativeCost > 0.0);
    const double ratio = greedy.relativeCost / best->relativeCost;
    qInfo("%s: greedy %.1f, optimal %.1f, ratio %.3f", QTest::currentDataTag(), greedy.relativeCost,
          best->relativeCost, ratio);
    QVERIFY2(ratio <= 1.5, qPrintable(QString::number(ratio)));
    QVERIFY(ratio >= 1.0 - 1e-12);
}

// Without an active filter, `after` is exactly what the estimate of the changed project
// shows, and that estimate passes.
void MitigationAdvisorTest::afterIsARealEstimateOfTheChangedProject() {
    int checked = 0;
    for (const SmallProject& p : smallProjects()) {
        const AdvisorOptions options = options1992(true, true);
        const Engine engine = estimated(p.fields, p.table, p.preExisting);
        const AdvisorResult result = AdviseMitigation(engine, p.table, options);
        if (!result.feasible || result.activeFilterResidual || result.changes.empty())
            continue;
        ++checked;
        const Engine changed = estimated(p.fields, applied(p.table, result), p.preExisting);
        const ProjectTotals& totals = changed.projectTotals();
        QVERIFY(result.after.pcc1);
        QCOMPARE(result.after.pcc2.currentThdPct, static_cast<double>(totals.CurrentThdPct[Pcc2]));
        QCOMPARE(result.after.pcc1->currentThdPct, static_cast<double>(totals.CurrentThdPct[Pcc1]));
        QCOMPARE(result.after.pcc2.voltageThdPct, displayedVoltageThd(changed, Pcc2));
        QCOMPARE(result.after.pcc1->voltageThdPct, displayedVoltageThd(changed, Pcc1));
        QVERIFY(result.after.pcc2.pass && passes1992(changed, Pcc2, true));
        QVERIFY(result.after.pcc1->pass && passes1992(changed, Pcc1, true));
        // And `before` is the project as it is.
        QCOMPARE(result.before.pcc2.currentThdPct,
                 static_cast<double>(engine.projectTotals().CurrentThdPct[Pcc2]));
        QCOMPARE(result.before.pcc2.pass, passes1992(engine, Pcc2, true));
    }
    QVERIFY(checked >= 4);
}

// With active filters made the cheapest front end the advisor proposes them, says that it
// counted their residual, and its figures read above the program's ideal filter.
void MitigationAdvisorTest::activeFilterCountedWithResidual() {
    const SmallProject p = smallProjects().front();
    AdvisorOptions options = options1992();
    options.costPerKw[12] = 0.1;
    const Engine engine = estimated(p.fields, p.table);
    const AdvisorResult result = AdviseMitigation(engine, p.table, options);
    QVERIFY(result.feasible);
    QVERIFY(result.activeFilterResidual);
    bool filter = false;
    for (const AdvisorChange& change : result.changes)
        filter = filter || change.to == 12;
    QVERIFY(filter);
    const Engine ideal = estimated(p.fields, applied(p.table, result));
    QVERIFY(result.after.pcc2.currentThdPct >
            static_cast<double>(ideal.projectTotals().CurrentThdPct[Pcc2]));
    QVERIFY(result.after.pcc2.voltageThdPct > displayedVoltageThd(ideal, Pcc2));
    QVERIFY(passes1992(ideal, Pcc2, false));

    // A residual of 0 is the program's own ideal filter.
    options.activeFilterThdPct = 0.0;
    const AdvisorResult idealResult = AdviseMitigation(engine, p.table, options);
    const Engine idealChanged = estimated(p.fields, applied(p.table, idealResult));
    QCOMPARE(idealResult.after.pcc2.currentThdPct,
             static_cast<double>(idealChanged.projectTotals().CurrentThdPct[Pcc2]));
}

void MitigationAdvisorTest::inputsStayUnchanged() {
    const SmallProject p = smallProjects().front();
    const Engine engine = estimated(p.fields, p.table);
    const SystemTable table = p.table;
    const ProjectTotals totals = engine.projectTotals();
    const ComplianceVerdicts verdicts = engine.projectVerdicts();
    const HarmonicStore::Row total =
        engine.harmonicStore().row(Quantity::CurrentAmps, Pcc2, TotalSlot);
    const int calculated = engine.calculatedSystemIndex();
    const AdvisorResult result = AdviseMitigation(engine, table, options1992());
    QVERIFY(!result.changes.empty());
    QVERIFY(AdviseExhaustively(engine, table, options1992()));
    for (int i = 1; i <= SystemTable::capacity(); ++i)
        QVERIFY(table.slot(i) == p.table.slot(i));
    QCOMPARE(table.count(), p.table.count());
    QVERIFY(std::memcmp(&totals, &engine.projectTotals(), sizeof totals) == 0);
    QVERIFY(verdicts == engine.projectVerdicts());
    QVERIFY(total == engine.harmonicStore().row(Quantity::CurrentAmps, Pcc2, TotalSlot));
    QCOMPARE(engine.calculatedSystemIndex(), calculated);
}

void MitigationAdvisorTest::alreadyPassingNeedsNothing_data() {
    QTest::addColumn<AdvisorOptions>("options");
    QTest::newRow("1992 general") << options1992();
    QTest::newRow("1992 general + IEC") << options1992(true, true);
    QTest::newRow("PCC2 only") << options1992(false);
}

// A small 12-pulse drive beside a large linear load passes as it is.
void MitigationAdvisorTest::alreadyPassingNeedsNothing() {
    QFETCH(AdvisorOptions, options);
    const SystemTable table = systemTable({linearLoad(500), driveSystem(9, 30, 0.92f)});
    const Engine engine = estimated(supply("2000", "480", "5.75"), table);
    const AdvisorResult result = AdviseMitigation(engine, table, options);
    QVERIFY(!result.needed);
    QVERIFY(result.feasible);
    QVERIFY(result.changes.empty());
    QCOMPARE(result.relativeCost, 0.0);
    QVERIFY(result.before.pcc2.pass);
    QCOMPARE(result.after.pcc2.currentThdPct, result.before.pcc2.currentThdPct);
    QCOMPARE(result.after.pcc1.has_value(), options.pcc1Specified);
}

// A project that passes only just is changed until every figure is the margin below its
// limit; without the margin it needs nothing.
void MitigationAdvisorTest::marginIsAimedFor() {
    // A drive beside a linear load, sized so that the TDD passes at above 92 % of its limit.
    const SupplyFields fields = supply("3000", "480", "5.75");
    for (float kw = 100.0f; kw < 600.0f; kw += 1.0f) {
        const SystemTable table = systemTable({linearLoad(500), driveSystem(4, kw, 0.95f)});
        const Engine engine = estimated(fields, table);
        const double tdd = engine.projectTotals().CurrentThdPct[Pcc2];
        const double limit = IeeeTddLimitPct(IeeeBand(engine.projectTotals().IscToIl[Pcc2]));
        if (!engine.projectVerdicts()[Pcc2].General || tdd < 0.92 * limit)
            continue;
        const AdvisorResult plain = AdviseMitigation(engine, table, options1992(false, false, 0));
        QVERIFY(!plain.needed);
        const AdvisorResult margin = AdviseMitigation(engine, table, options1992(false, false));
        QVERIFY(margin.needed);
        QVERIFY(margin.before.pcc2.pass);
        QVERIFY(margin.feasible);
        QCOMPARE(margin.changes.size(), std::size_t{1});
        QVERIFY(margin.after.pcc2.currentThdPct <= 0.9 * limit);
        return;
    }
    QFAIL("no drive passes within 8 % of its limit");
}

// A 30 kVA transformer feeding 500 kW of drives: even the best front ends leave the
// voltage distortion far above the limit.
void MitigationAdvisorTest::impossibleProjectIsInfeasible() {
    const SystemTable table =
        systemTable({driveSystem(1, 300, 0.95f), driveSystem(1, 200, 0.95f), linearLoad(50)});
    const Engine engine = estimated(supply("30", "480", "5.75"), table);
    const AdvisorResult result = AdviseMitigation(engine, table, options1992());
    QVERIFY(result.needed);
    QVERIFY(!result.feasible);
    QVERIFY(!result.after.pcc2.pass);
    QVERIFY(!result.changes.empty());  // the best reachable configuration
    QVERIFY(result.after.pcc2.currentThdPct < result.before.pcc2.currentThdPct);
    const std::optional<AdvisorResult> best = AdviseExhaustively(engine, table, options1992());
    QVERIFY(best && !best->feasible);
}

// Linear loads keep their type; a change costs its front end's cost per kW × kW × quantity.
void MitigationAdvisorTest::linearLoadsAndCostsOfChanges() {
    const SystemTable table = systemTable({linearLoad(400), driveSystem(1, 200, 0.95f, 2),
                                           linearLoad(100), driveSystem(1, 90, 0.94f)});
    const Engine engine = estimated(supply("800", "480", "5.75"), table);
    AdvisorOptions options = options1992();
    const AdvisorResult result = AdviseMitigation(engine, table, options);
    QVERIFY(result.feasible);
    double sum = 0.0;
    for (const AdvisorChange& change : result.changes) {
        QVERIFY(change.system == 2 || change.system == 4);
        QCOMPARE(change.from, table.slot(change.system).ApplicationType);
        QVERIFY(change.to >= 1 && change.to <= 13 && change.to != change.from);
        const SystemRecord& r = table.slot(change.system);
        QCOMPARE(change.cost, options.costPerKw[static_cast<std::size_t>(change.to)] *
                                  static_cast<double>(r.MotorKw) * r.Quantity);
        sum += change.cost;
    }
    QCOMPARE(result.relativeCost, sum);
}

// Options out of range: a margin that is not a number or negative counts as none, a cost
// that is not a number or negative as free, a residual that is not a number as 5 %.
void MitigationAdvisorTest::oddOptions() {
    const SmallProject p = smallProjects().front();
    const Engine engine = estimated(p.fields, p.table);
    const AdvisorResult plain = AdviseMitigation(engine, p.table, options1992(true, false, 0.0));
    for (const double margin : {std::nan(""), -5.0}) {
        const AdvisorResult odd =
            AdviseMitigation(engine, p.table, options1992(true, false, margin));
        QVERIFY(odd.feasible);
        QCOMPARE(odd.relativeCost, plain.relativeCost);
    }
    AdvisorOptions options = options1992();
    options.costPerKw.fill(std::nan(""));
    options.costPerKw[3] = -1.0;
    options.activeFilterThdPct = std::numeric_limits<double>::infinity();
    const AdvisorResult odd = AdviseMitigation(engine, p.table, options);
    QVERIFY(odd.feasible);
    QCOMPARE(odd.relativeCost, 0.0);
    QVERIFY(!odd.changes.empty());
}

void MitigationAdvisorTest::editionsOfTheCurrentStandard_data() {
    QTest::addColumn<AdvisorTarget>("target");
    QTest::newRow("2014") << AdvisorTarget::Ieee519_2014;
    QTest::newRow("2022") << AdvisorTarget::Ieee519_2022;
}

// Against the assessment of the current editions: the changed project's assessment passes
// with the margin, and greedy stays close to the cheapest.
void MitigationAdvisorTest::editionsOfTheCurrentStandard() {
    QFETCH(AdvisorTarget, target);
    const Ieee519Edition edition =
        target == AdvisorTarget::Ieee519_2014 ? Ieee519Edition::Y2014 : Ieee519Edition::Y2022;
    AdvisorOptions options;
    options.target = target;
    int feasible = 0;
    for (const SmallProject& p : smallProjects()) {
        const Engine engine = estimated(p.fields, p.table, p.preExisting);
        const AdvisorResult greedy = AdviseMitigation(engine, p.table, options);
        const std::optional<AdvisorResult> best = AdviseExhaustively(engine, p.table, options);
        QVERIFY(best);
        QCOMPARE(greedy.feasible, best->feasible);
        const Ieee519Assessment before = AssessIeee519(engine, edition, true);
        QCOMPARE(greedy.before.pcc2.pass, before.pcc2.pass);
        if (!greedy.feasible || !greedy.needed)
            continue;
        ++feasible;
        const double ratio = greedy.relativeCost / best->relativeCost;
        qInfo("%s: greedy %.1f, optimal %.1f, ratio %.3f", p.name, greedy.relativeCost,
              best->relativeCost, ratio);
        QVERIFY2(ratio <= 1.5, qPrintable(QString::number(ratio)));
        const Engine changed = estimated(p.fields, applied(p.table, greedy), p.preExisting);
        const Ieee519Assessment after = AssessIeee519(changed, edition, true);
        QVERIFY(after.pcc2.pass);
        QVERIFY(after.pcc1 && after.pcc1->pass);
        for (const Ieee519PointResult* r : {&after.pcc2, &*after.pcc1})
            for (const Ieee519Criterion* c :
                 {&r->voltageThd, &r->voltageWorst, &r->tdd, &r->currentWorst})
                QVERIFY(c->ratio() <= 0.9 + 1e-6);
    }
    QVERIFY(feasible >= 2);
}

QTEST_APPLESS_MAIN(MitigationAdvisorTest)
#include "test_mitigation_advisor.moc"
