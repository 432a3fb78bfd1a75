// Project totals: the systems added order by order into the total slot, the pre-existing
// load folded in, and the project's distortion figures and verdicts.
#include <QTest>
#include <array>
#include <cmath>

#include "EngineFixture.h"

Q_DECLARE_METATYPE(quorvane::engine::SystemRecord)

using namespace quorvane::engine;
using namespace quorvane::engine::test;

namespace {

constexpr double kSqrt3 = 1.7320508075688772;
constexpr std::array<Pcc, 3> kPoints = {Pcc1, Pcc2, Pcc3};

double d(float value) {
    return static_cast<double>(value);
}

// The figures of one system estimated on its own on the worked-example supply.
struct AloneEstimate {
    SystemResults results;
    std::array<HarmonicStore::Row, 3> currentAmps;  // PCC1, PCC2, PCC3
};

AloneEstimate estimateAlone(const SystemRecord& record) {
    Engine engine;
    feed(engine, workedExampleSupply());
    const SystemTable table = systemTable({record});
    AloneEstimate estimate;
    if (engine.Calculate_Single_System(table, 1).failed)
        return estimate;
    estimate.results = engine.systemResults();
    for (const Pcc point : kPoints)
        estimate.currentAmps[static_cast<std::size_t>(point)] = engine.harmonicStore().row(
            Quantity::CurrentAmps, point, ResultSlot(record.ApplicationType));
    return estimate;
}

}  // namespace

class ProjectTest : public QObject {
    Q_OBJECT

  private slots:
    void oneSystemProjectIsTheWorkedExample();
    void twoIdenticalSystemsDoubleCurrents();
    void systemsAddOrderByOrder();
    void preExistingLoad();
    void totalVoltageSpectrum();
    void projectVerdicts_data();
    void projectVerdicts();
    void voltageLimitsFromOptions_data();
    void voltageLimitsFromOptions();
};

// Without a pre-existing load, a project of the worked-example drive alone has the
// drive's own figures.
void ProjectTest::oneSystemProjectIsTheWorkedExample() {
    Engine engine;
    feed(engine, workedExampleSupply());
    const SystemTable table = systemTable({workedExampleDrive()});
    QVERIFY(!engine.ComputeProjectTotals(table).failed);

    const ProjectTotals& p = engine.projectTotals();
    QUORVANE_COMPARE_PRINTED(p.FundamentalAmps[Pcc2], "135.97");
    QUORVANE_COMPARE_PRINTED(p.HarmonicAmps[Pcc2], "121.18");
    QUORVANE_COMPARE_PRINTED(p.CurrentThdPct[Pcc2], "89.12");
    QUORVANE_COMPARE_PRINTED(p.VoltageThdPct[Pcc2], "2.611");
    QUORVANE_COMPARE_PRINTED(p.KFactor[Pcc2], "20.79");
    QUORVANE_COMPARE_PRINTED(p.IscToIl[Pcc2], "230.78");
    QUORVANE_COMPARE_PRINTED(p.FundamentalAmps[Pcc1], "4.729");
    QUORVANE_COMPARE_PRINTED(p.IscToIl[Pcc1], "5.53e3");
    QUORVANE_COMPARE_PRINTED(p.VoltageThdPct[Pcc1], "0.109");
    QUORVANE_COMPARE_PRINTED(p.KFactor[Pcc1], "20.79");
    for (const Pcc point : kPoints) {
        const auto i = static_cast<std::size_t>(point);
        QUORVANE_COMPARE_CLOSE(p.RmsAmps[i],
                               std::hypot(d(p.FundamentalAmps[i]), d(p.HarmonicAmps[i])), 1e-6);
    }
    QCOMPARE(p.FundamentalAmps[Pcc3], p.FundamentalAmps[Pcc2]);
    QCOMPARE(p.HarmonicAmps[Pcc3], p.HarmonicAmps[Pcc2]);
    QCOMPARE(p.CurrentThdPct[Pcc3], p.CurrentThdPct[Pcc2]);
    QCOMPARE(p.VoltageThdPct[Pcc3], p.VoltageThdPct[Pcc2]);
    QCOMPARE(p.IscToIl[Pcc3], p.IscToIl[Pcc2]);
}

void ProjectTest::twoIdenticalSystemsDoubleCurrents() {
    Engine one;
    feed(one, workedExampleSupply());
    QVERIFY(!one.ComputeProjectTotals(systemTable({workedExampleDrive()})).failed);
    Engine two;
    feed(two, workedExampleSupply());
    QVERIFY(!two.ComputeProjectTotals(systemTable({workedExampleDrive(), workedExampleDrive()}))
                 .failed);

    const HarmonicStore& s1 = one.harmonicStore();
    const HarmonicStore& s2 = two.harmonicStore();
    for (const Pcc point : kPoints) {
        for (int order = 1; order <= kHarmonicOrders; ++order) {
            QUORVANE_COMPARE_CLOSE(s2.at(Quantity::CurrentAmps, point, TotalSlot, order),
                                   2.0 * d(s1.at(Quantity::CurrentAmps, point, TotalSlot, order)),
                                   1e-6);
            QUORVANE_COMPARE_CLOSE(s2.at(Quantity::CurrentPct, point, TotalSlot, order),
                                   s1.at(Quantity::CurrentPct, point, TotalSlot, order), 1e-5);
        }
    }

    const ProjectTotals& p1 = one.projectTotals();
    const ProjectTotals& p2 = two.projectTotals();
    for (const Pcc point : kPoints) {
        const auto i = static_cast<std::size_t>(point);
        QUORVANE_COMPARE_CLOSE(p2.FundamentalAmps[i], 2.0 * d(p1.FundamentalAmps[i]), 1e-6);
        QUORVANE_COMPARE_CLOSE(p2.HarmonicAmps[i], 2.0 * d(p1.HarmonicAmps[i]), 1e-6);
        QUORVANE_COMPARE_CLOSE(p2.CurrentThdPct[i], p1.CurrentThdPct[i], 1e-5);
        QUORVANE_COMPARE_CLOSE(p2.VoltageThdPct[i], 2.0 * d(p1.VoltageThdPct[i]), 1e-5);
        QUORVANE_COMPARE_CLOSE(p2.IscToIl[i], 0.5 * d(p1.IscToIl[i]), 1e-5);
    }
    QUORVANE_COMPARE_CLOSE(p2.KFactor[Pcc1], p1.KFactor[Pcc1], 1e-5);
    QUORVANE_COMPARE_CLOSE(p2.KFactor[Pcc2], p1.KFactor[Pcc2], 1e-5);
}

// Different converter types add into the total slot order by order; afterwards only the
// last system's own slot holds figures.
void ProjectTest::systemsAddOrderByOrder() {
    const SystemRecord sixPulse = workedExampleDrive();
    const SystemRecord linear = linearLoad(50.0f);
    const SystemRecord twelvePulse = driveSystem(8, 300.0f, 0.96f, 2);

    Engine engine;
    feed(engine, workedExampleSupply());
    const SystemTable table = systemTable({sixPulse, linear, twelvePulse});
    QVERIFY(!engine.ComputeProjectTotals(table).failed);

    const std::array<AloneEstimate, 3> alone = {estimateAlone(sixPulse), estimateAlone(linear),
                                                estimateAlone(twelvePulse)};
    const HarmonicStore& store = engine.harmonicStore();
    for (const Pcc point : kPoints) {
        const auto i = static_cast<std::size_t>(point);
        for (int order = 1; order <= kHarmonicOrders; ++order) {
            double sum = 0.0;
            for (const AloneEstimate& estimate : alone)
                sum += d(estimate.currentAmps[i][static_cast<std::size_t>(order - 1)]);
            QUORVANE_COMPARE_CLOSE(store.at(Quantity::CurrentAmps, point, TotalSlot, order), sum,
                                   1e-5);
        }
        // No pre-existing load: the fundamental is the systems' sum and 100 % of itself.
        double fundamental = 0.0;
        for (const AloneEstimate& estimate : alone)
            fundamental += d(estimate.results.FundamentalAmps[i]);
        QUORVANE_COMPARE_CLOSE(engine.projectTotals().FundamentalAmps[i], fundamental, 1e-5);
        QUORVANE_COMPARE_CLOSE(store.at(Quantity::CurrentPct, point, TotalSlot, 1), 100.0, 1e-6);
    }

    for (int slot = 0; slot < TotalSlot; ++slot)
        QVERIFY2(slotIsZero(store, slot) == (slot != ResultSlot(twelvePulse.ApplicationType)),
                 qPrintable(QStringLiteral("slot %1").arg(slot)));
}

// A pre-existing load of 100 A rms with 30 % current THD: 95.39 A fundamental and 30 A
// harmonic current, added to the worked-example drive.
void ProjectTest::preExistingLoad() {
    const SystemTable table = systemTable({workedExampleDrive()});
    Engine base;
    feed(base, workedExampleSupply());
    QVERIFY(!base.ComputeProjectTotals(table).failed);
    Engine engine;
    feed(engine, workedExampleSupply(), {"0.0", "30", "100"});
    // As the refresh does, the supply inputs are read before the project run: the
    // pre-existing kVA is taken with the PCC2 voltage as it stands before the systems.
    engine.ReadSupplyInputs();
    QVERIFY(!engine.ComputeProjectTotals(table).failed);

    const PreExistingSystem& pre = engine.preExisting();
    QUORVANE_COMPARE_PRINTED(pre.FundamentalAmps, "95.39");
    QUORVANE_COMPARE_PRINTED(pre.HarmonicAmps, "30.00");
    QUORVANE_COMPARE_PRINTED(pre.Kva, "79.31");
    QUORVANE_COMPARE_PRINTED(pre.Hp, "106.31");

    const double ip = pre.FundamentalAmps;
    const double ratio = d(engine.transformerModel().VoltageRatio);
    const ProjectTotals& b = base.projectTotals();
    const ProjectTotals& p = engine.projectTotals();

    // Fundamental: + Ip at PCC2 and PCC3, + Ip × voltage ratio at PCC1.
    QUORVANE_COMPARE_CLOSE(p.FundamentalAmps[Pcc2], d(b.FundamentalAmps[Pcc2]) + ip, 1e-6);
    QUORVANE_COMPARE_CLOSE(p.FundamentalAmps[Pcc3], d(b.FundamentalAmps[Pcc3]) + ip, 1e-6);
    QUORVANE_COMPARE_CLOSE(p.FundamentalAmps[Pcc1], d(b.FundamentalAmps[Pcc1]) + ip * ratio, 1e-6);
    // Harmonic current: 30 A in root-sum-square at every point, unscaled at PCC1.
    for (const Pcc point : kPoints) {
        const auto i = static_cast<std::size_t>(point);
        QUORVANE_COMPARE_CLOSE(p.HarmonicAmps[i], std::hypot(d(b.HarmonicAmps[i]), 30.0), 1e-6);
        QUORVANE_COMPARE_CLOSE(p.RmsAmps[i],
                               std::hypot(d(p.FundamentalAmps[i]), d(p.HarmonicAmps[i])), 1e-6);
        // Percentages now refer to the larger fundamental; the THD adds 30 % in rss.
        const double scale = d(b.FundamentalAmps[i]) / d(p.FundamentalAmps[i]);
        QUORVANE_COMPARE_CLOSE(p.CurrentThdPct[i], std::hypot(d(b.CurrentThdPct[i]) * scale, 30.0),
                               1e-5);
        QUORVANE_COMPARE_CLOSE(engine.harmonicStore().at(Quantity::CurrentPct, point, TotalSlot, 1),
                               100.0 * scale, 1e-5);
        // The estimated voltage THD leaves the pre-existing load out.
        QUORVANE_COMPARE_CLOSE(p.VoltageThdPct[i], b.VoltageThdPct[i], 1e-6);
    }
    QUORVANE_COMPARE_PRINTED(engine.harmonicStore().at(Quantity::CurrentPct, Pcc2, TotalSlot, 1),
                             "58.77");
    // K-factors are those of the systems alone.
    QUORVANE_COMPARE_CLOSE(p.KFactor[Pcc1], b.KFactor[Pcc1], 1e-6);
    QUORVANE_COMPARE_CLOSE(p.KFactor[Pcc2], b.KFactor[Pcc2], 1e-6);

    // Isc/IL: Ip is added to the PCC1 systems' current without the voltage ratio.
    const TransformerModel& t = engine.transformerModel();
    QUORVANE_COMPARE_CLOSE(p.IscToIl[Pcc1],
                           d(t.Pcc1ShortCircuitAmps) / (d(b.FundamentalAmps[Pcc1]) + ip), 1e-5);
    QUORVANE_COMPARE_CLOSE(p.IscToIl[Pcc2],
                           d(t.Pcc2ShortCircuitAmps) / (d(b.FundamentalAmps[Pcc2]) + ip), 1e-5);

    // The transformers carry the larger fundamental.
    QCOMPARE(engine.transformerLoad().Pcc2.CurrentAmps, p.FundamentalAmps[Pcc2]);
    QCOMPARE(engine.transformerLoad().Pcc1.CurrentAmps, p.FundamentalAmps[Pcc1]);
}

void ProjectTest::totalVoltageSpectrum() {
    Engine engine;
    feed(engine, workedExampleSupply());
    const SystemTable table = systemTable({workedExampleDrive(), driveSystem(4, 50.0f, 0.9f)});
    QVERIFY(!engine.ComputeProjectTotals(table).failed);

    const HarmonicStore& store = engine.harmonicStore();
    QUORVANE_COMPARE_CLOSE(store.at(Quantity::VoltageVolts, Pcc1, TotalSlot, 1), 13800.0 / kSqrt3,
                           1e-6);
    QUORVANE_COMPARE_CLOSE(store.at(Quantity::VoltageVolts, Pcc2, TotalSlot, 1), 480.0 / kSqrt3,
                           1e-6);
    QCOMPARE(store.at(Quantity::VoltagePct, Pcc1, TotalSlot, 1), 100.0f);
    QCOMPARE(store.at(Quantity::VoltagePct, Pcc2, TotalSlot, 1), 100.0f);
    // PCC3's fundamental entries are not written for the total.
    QCOMPARE(store.at(Quantity::VoltageVolts, Pcc3, TotalSlot, 1), 0.0f);
    QCOMPARE(store.at(Quantity::VoltagePct, Pcc3, TotalSlot, 1), 0.0f);

    // Harmonic voltages: h × 2πF × L × I, and the THD is their rss in %.
    const TransformerModel& t = engine.transformerModel();
    const double pi = 3.14159265358979323846;
    double sumPcc2 = 0.0;
    for (int order = 2; order <= kHarmonicOrders; ++order) {
        const double amps = d(store.at(Quantity::CurrentAmps, Pcc2, TotalSlot, order));
        const double volts = 1e-6 * order * pi * amps * 2.0 * 60.0 * d(t.Pcc2InductanceUh);
        if (volts == 0.0)
            QCOMPARE(store.at(Quantity::VoltageVolts, Pcc2, TotalSlot, order), 0.0f);
        else
            QUORVANE_COMPARE_CLOSE(store.at(Quantity::VoltageVolts, Pcc2, TotalSlot, order), volts,
                                   1e-5);
        QCOMPARE(store.at(Quantity::VoltageVolts, Pcc3, TotalSlot, order),
                 store.at(Quantity::VoltageVolts, Pcc2, TotalSlot, order));
        QCOMPARE(store.at(Quantity::VoltagePct, Pcc3, TotalSlot, order),
                 store.at(Quantity::VoltagePct, Pcc2, TotalSlot, order));
        const double pct = volts * 100.0 / (480.0 / kSqrt3);
        sumPcc2 += pct * pct;
    }
    QUORVANE_COMPARE_CLOSE(engine.projectTotals().VoltageThdPct[Pcc2], std::sqrt(sumPcc2), 1e-5);
}

void ProjectTest::projectVerdicts_data() {
    QTest::addColumn<SystemRecord>("system");
    QTest::addColumn<QString>("ithd");
    QTest::addColumn<QString>("irms");
    QTest::addColumn<QString>("verdicts");

    QTest::newRow("worked example drive") << workedExampleDrive() << "0.0"
                                          << "0"
                                          << "NNNN NNNN NNNN";
    QTest::newRow("linear load") << linearLoad(50.0f) << "0.0"
                                 << "0"
                                 << "YYYY YYYY YYYY";
    // 10 A with 30 % THD beside a linear load: 30 % TDD fails IEEE 519 (limits 20 % and
    // 15 %) but stays below the IEC THC limit of 48 %.
    QTest::newRow("linear load beside a distorting pre-existing load") << linearLoad(50.0f) << "30"
                                                                       << "10"
                                                                       << "NNNY NNNY NNNY";
}

void ProjectTest::projectVerdicts() {
    QFETCH(SystemRecord, system);
    QFETCH(QString, ithd);
    QFETCH(QString, irms);
    QFETCH(QString, verdicts);

    Engine engine;
    feed(engine, workedExampleSupply(), {"0.0", ithd.toStdString(), irms.toStdString()});
    QVERIFY(!engine.ComputeProjectTotals(systemTable({system})).failed);
    QCOMPARE(verdictPattern(engine.projectVerdicts()), verdicts);
}

void ProjectTest::voltageLimitsFromOptions_data() {
    QTest::addColumn<double>("special");
    QTest::addColumn<double>("general");
    QTest::addColumn<double>("dedicated");
    QTest::addColumn<QString>("verdicts");

    // A 1000 kW eighteen-pulse drive: about 4.5 % TDD at Isc/IL 23 and 3.5 % voltage
    // THD at PCC2; at PCC1 both stay small.
    QTest::newRow("default limits 3, 5, 10") << 3.0 << 5.0 << 10.0 << "YYYY NYYY NYYY";
    QTest::newRow("limits 4, 3, 3.4") << 4.0 << 3.0 << 3.4 << "YYYY YNNY YNNY";
}

// The voltage THD limits come from the program options.
void ProjectTest::voltageLimitsFromOptions() {
    QFETCH(double, special);
    QFETCH(double, general);
    QFETCH(double, dedicated);
    QFETCH(QString, verdicts);

    EngineOptions options;
    options.voltageLimits.Special = special;
    options.voltageLimits.General = general;
    options.voltageLimits.Dedicated = dedicated;
    Engine engine(options);
    feed(engine, workedExampleSupply());
    const SystemTable table = systemTable({driveSystem(10, 1000.0f, 0.95f)});
    QVERIFY(!engine.ComputeProjectTotals(table).failed);

    QCOMPARE(verdictPattern(engine.systemVerdicts()), verdicts);
    QCOMPARE(verdictPattern(engine.projectVerdicts()), verdicts);
}

QTEST_GUILESS_MAIN(ProjectTest)
#include "test_project.moc"
