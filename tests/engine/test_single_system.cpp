// The estimate of one drive system: transformer model, line current, spectra at PCC1,
// PCC2 and PCC3, distortion figures, K-factors and verdicts.
#include <QTest>
#include <string>

#include "EngineFixture.h"

using namespace quorvane::engine;
using namespace quorvane::engine::test;

namespace {

// Three-phase line current is kW × 1000 / (√3 × line volts × power factor); the linear-load check
// uses this constant with the 480 V secondary.
constexpr double kSqrt3 = 1.7320508075688772;

// True only when every scalar figure and every per-point array of the results is exactly zero,
// with no tolerance; the unknown-code test relies on this to show that no figure from an earlier
// estimate is left behind.
bool allZero(const SystemResults& r) {
    // This is a generic lambda, so it works for each per-point array whatever its element count;
    // an empty range counts as zero.
    auto zero = [](const auto& values) {
        for (float v : values)
            if (v != 0.0f)
                return false;
        return true;
    };
    return r.InputKw == 0.0f && r.LineAmps == 0.0f && r.ShortCircuitRatio == 0.0f &&
           zero(r.FundamentalAmps) && zero(r.HarmonicAmps) && zero(r.CurrentThdPct) &&
           zero(r.VoltageThdPct) && zero(r.IscToIl) && zero(r.KFactor);
}

}  // namespace

// Each slot builds its own Engine, feeds it the supply fields and runs Calculate_Single_System on
// a table row, so no state carries over between slots. Row numbers start at 1: with a two-row
// table, 1 is the first record and 2 the second.
class SingleSystemTest : public QObject {
    Q_OBJECT

  private slots:
    void workedExampleTransformerModel();
    void workedExampleSystemFigures();
    void workedExampleVerdicts();
    void quantityMultipliesPower();
    // Each _data slot fills the rows that the same-named slot reads back with QFETCH, so the slot
    // runs once per row.
    void linearLoadPowerFactor_data();
    void linearLoadPowerFactor();
    void linearLoadHasNoDistortion();
    void transformersGivenByShortCircuitCurrent();
    void equalVoltagesGiveEqualCurrents();
    void pointsAgree_data();
    void pointsAgree();
    void unknownCodeLeavesResultsZero_data();
    void unknownCodeLeavesResultsZero();
    void sharedSlotKeepsLastSystem();
    void onlyCalculatedSlotIsNonZero_data();
    void onlyCalculatedSlotIsNonZero();
};

// Worked example: 100 kW six-pulse drive, efficiency 0.95, on a 1500 kVA, 480 V, 5.75 %Z
// transformer fed from a 50000 kVA, 13.8 kV, 8 %Z utility transformer at 60 Hz.
void SingleSystemTest::workedExampleTransformerModel() {
    Engine engine;
    feed(engine, workedExampleSupply());
    const SystemTable table = systemTable({workedExampleDrive()});
    // The engine state read below is only meaningful after this estimate has reported no failure.
    QVERIFY(!engine.Calculate_Single_System(table, 1).failed);

    const TransformerModel& t = engine.transformerModel();
    // PCC1 full-load amps are 50000 kVA / (√3 × 13.8 kV) = 2091.85 A, and the short-circuit amps
    // are 2091.85 / 0.08 = 26148 A.
    QUORVANE_COMPARE_PRINTED(t.Pcc1FullLoadAmps, "2.09185e3");
    QUORVANE_COMPARE_PRINTED(t.Pcc1ShortCircuitAmps, "26.148e3");
    // The base impedance is 13800² / 50 MVA = 3.8088 Ω; times 8 % this is 0.3047 Ω, and divided by
    // 2π·60 it gives 808.25 µH.
    QUORVANE_COMPARE_PRINTED(t.Pcc1InductanceUh, "808.25");
    // PCC2 gives 1500 / (√3 × 0.48) = 1804.22 A and 1804.22 / 0.0575 = 31377.7 A. The
    // short-circuit current here comes from the user transformer's own impedance alone.
    QUORVANE_COMPARE_PRINTED(t.Pcc2FullLoadAmps, "1.80422e3");
    QUORVANE_COMPARE_PRINTED(t.Pcc2ShortCircuitAmps, "31.3777e3");
    // The base impedance is 480² / 1.5 MVA = 0.1536 Ω; times 5.75 % this is 8.832 mΩ, which gives
    // 23.428 µH at 60 Hz.
    QUORVANE_COMPARE_PRINTED(t.Pcc2InductanceUh, "23.428");
    // The voltage ratio is 480 / 13800 = 0.034783.
    QUORVANE_COMPARE_PRINTED(t.VoltageRatio, "0.034783");
}

void SingleSystemTest::workedExampleSystemFigures() {
    Engine engine;
    feed(engine, workedExampleSupply());
    const SystemTable table = systemTable({workedExampleDrive()});
    QVERIFY(!engine.Calculate_Single_System(table, 1).failed);

    const SystemResults& r = engine.systemResults();
    // Input power is 100 kW / 0.95 = 105.26 kW. The short-circuit ratio is the PCC2 short-circuit
    // current over the line current: 31377.7 / 135.97 = 230.78.
    QUORVANE_COMPARE_PRINTED(r.InputKw, "105.26");
    QUORVANE_COMPARE_PRINTED(r.LineAmps, "135.97");
    QUORVANE_COMPARE_PRINTED(r.ShortCircuitRatio, "230.78");

    // For converter code 1 and this ratio, the spectrum lookup returns columns 7 and 8 with
    // fraction 0.1073.
    const SpectrumColumns columns =
        engine.spectrumTables().FindSpectrumColumns(1, static_cast<double>(r.ShortCircuitRatio));
    QCOMPARE(columns.lo, 7);
    QCOMPARE(columns.hi, 8);
    QUORVANE_COMPARE_PRINTED(columns.fraction, "0.1073");

    const HarmonicStore& store = engine.harmonicStore();
    // ResultSlot maps an application type to its row in the harmonic store; code 1's slot holds
    // this estimate.
    const int slot = ResultSlot(1);
    QUORVANE_COMPARE_PRINTED(store.at(Quantity::CurrentPct, Pcc2, slot, 5), "68.72");
    QUORVANE_COMPARE_PRINTED(store.at(Quantity::CurrentPct, Pcc2, slot, 7), "51.39");
    QUORVANE_COMPARE_PRINTED(store.at(Quantity::CurrentPct, Pcc2, slot, 11), "19.28");
    // The order-1 current at PCC2 is the line current itself, so this comparison is exact.
    QCOMPARE(store.at(Quantity::CurrentAmps, Pcc2, slot, 1), r.LineAmps);

    QUORVANE_COMPARE_PRINTED(r.FundamentalAmps[Pcc2], "135.97");
    // Current THD is harmonic over fundamental amps: 121.18 / 135.97 = 89.12 %.
    QUORVANE_COMPARE_PRINTED(r.HarmonicAmps[Pcc2], "121.18");
    QUORVANE_COMPARE_PRINTED(r.CurrentThdPct[Pcc2], "89.12");
    QUORVANE_COMPARE_PRINTED(r.VoltageThdPct[Pcc2], "2.611");
    QUORVANE_COMPARE_PRINTED(r.KFactor[Pcc2], "20.79");
    // At PCC2 the Isc/IL figure is the same short-circuit ratio as above.
    QUORVANE_COMPARE_PRINTED(r.IscToIl[Pcc2], "230.78");

    // PCC1 current is the PCC2 current times the voltage ratio, 135.97 × 0.034783 = 4.729 A, so
    // Isc/IL is 26148 / 4.729 ≈ 5.53e3.
    QUORVANE_COMPARE_PRINTED(r.FundamentalAmps[Pcc1], "4.729");
    QUORVANE_COMPARE_PRINTED(r.IscToIl[Pcc1], "5.53e3");
    QUORVANE_COMPARE_PRINTED(r.VoltageThdPct[Pcc1], "0.109");
    // These are phase-to-neutral volts: 13800 / √3 = 7967.43 V and 480 / √3 = 277.128 V.
    QUORVANE_COMPARE_PRINTED(store.at(Quantity::VoltageVolts, Pcc1, slot, 1), "7967.43");
    QUORVANE_COMPARE_PRINTED(store.at(Quantity::VoltageVolts, Pcc2, slot, 1), "277.128");
    // PCC3 carries the same fundamental voltage as PCC2.
    QUORVANE_COMPARE_PRINTED(store.at(Quantity::VoltageVolts, Pcc3, slot, 1), "277.128");
    // The voltage ratio scales every PCC1 current alike.
    QUORVANE_COMPARE_PRINTED(r.CurrentThdPct[Pcc1], "89.12");
    // The K-factor is a ratio of currents, so scaling every order by the same factor leaves it
    // unchanged.
    QUORVANE_COMPARE_PRINTED(r.KFactor[Pcc1], "20.79");
}

void SingleSystemTest::workedExampleVerdicts() {
    Engine engine;
    feed(engine, workedExampleSupply());
    const SystemTable table = systemTable({workedExampleDrive()});
    QVERIFY(!engine.Calculate_Single_System(table, 1).failed);

    // 89 % current distortion exceeds the TDD limits (15 % at PCC2, 20 % at PCC1) and THC.
    QCOMPARE(verdictPattern(engine.systemVerdicts()), QStringLiteral("NNNN NNNN NNNN"));
}

void SingleSystemTest::quantityMultipliesPower() {
    Engine engine;
    feed(engine, workedExampleSupply());
    // The last argument of driveSystem is the quantity: two 100 kW drives at 0.95 efficiency.
    const SystemTable table = systemTable({driveSystem(1, 100.0f, 0.95f, 2)});
    QVERIFY(!engine.Calculate_Single_System(table, 1).failed);

    // 2 × 105.26 kW gives 210.53 kW, and the line current is about twice 135.97 A, printed 271.93.
    QUORVANE_COMPARE_PRINTED(engine.systemResults().InputKw, "210.53");
    QUORVANE_COMPARE_PRINTED(engine.systemResults().LineAmps, "271.93");
}

void SingleSystemTest::linearLoadPowerFactor_data() {
    QTest::addColumn<float>("motorHp");
    QTest::addColumn<double>("powerFactor");

    // These rows pin the bands: 5 HP still takes 0.84, while exactly 20 HP and exactly 100 HP
    // already take the next factor.
    QTest::newRow("1 HP") << 1.0f << 0.84;
    QTest::newRow("exactly 5 HP") << 5.0f << 0.84;
    QTest::newRow("5.5 HP") << 5.5f << 0.86;
    QTest::newRow("10 HP") << 10.0f << 0.86;
    QTest::newRow("19.5 HP") << 19.5f << 0.86;
    QTest::newRow("exactly 20 HP") << 20.0f << 0.89;
    QTest::newRow("99 HP") << 99.0f << 0.89;
    QTest::newRow("exactly 100 HP") << 100.0f << 0.91;
    QTest::newRow("500 HP") << 500.0f << 0.91;
}

void SingleSystemTest::linearLoadPowerFactor() {
    QFETCH(float, motorHp);
    QFETCH(double, powerFactor);

    Engine engine;
    feed(engine, workedExampleSupply());
    // The second argument is the motor efficiency; the expected input kW is then derived from the
    // record itself.
    const SystemRecord load = linearLoad(motorHp, 0.9f);
    const SystemTable table = systemTable({load});
    QVERIFY(!engine.Calculate_Single_System(table, 1).failed);

    // Going through MotorKw rather than horsepower means the test does not depend on how
    // linearLoad converts HP to kW.
    const double inputKw =
        static_cast<double>(load.MotorKw) / static_cast<double>(load.MotorEfficiency);
    QUORVANE_COMPARE_CLOSE(engine.systemResults().InputKw, inputKw, 1e-6);
    QUORVANE_COMPARE_CLOSE(engine.systemResults().LineAmps,
                           inputKw * 1000.0 / (kSqrt3 * 480.0 * powerFactor), 1e-6);
}

void SingleSystemTest::linearLoadHasNoDistortion() {
    Engine engine;
    feed(engine, workedExampleSupply());
    const SystemTable table = systemTable({linearLoad(50.0f)});
    QVERIFY(!engine.Calculate_Single_System(table, 1).failed);

    const SystemResults& r = engine.systemResults();
    for (const Pcc point : {Pcc1, Pcc2, Pcc3}) {
        // A linear load must give exactly zero here, not just a small value.
        QCOMPARE(r.HarmonicAmps[point], 0.0f);
        QCOMPARE(r.CurrentThdPct[point], 0.0f);
        QCOMPARE(r.VoltageThdPct[point], 0.0f);
    }
    // K = 1 for a current made only of the fundamental; PCC3's K-factor is not checked.
    QCOMPARE(r.KFactor[Pcc1], 1.0f);
    QCOMPARE(r.KFactor[Pcc2], 1.0f);

    const HarmonicStore& store = engine.harmonicStore();
    // A linear load is application code 0, so its figures sit in that code's slot.
    const int slot = ResultSlot(0);
    for (const Pcc point : {Pcc1, Pcc2, Pcc3}) {
        // At each point the fundamental is 100 % of itself, and every order from 2 upward has zero
        // amps and zero volts.
        QCOMPARE(store.at(Quantity::CurrentPct, point, slot, 1), 100.0f);
        for (int order = 2; order <= kHarmonicOrders; ++order) {
            QCOMPARE(store.at(Quantity::CurrentAmps, point, slot, order), 0.0f);
            QCOMPARE(store.at(Quantity::VoltageVolts, point, slot, order), 0.0f);
        }
    }
    // With no distortion, every verdict passes.
    QCOMPARE(verdictPattern(engine.systemVerdicts()), QStringLiteral("YYYY YYYY YYYY"));
}

// 20 kA at PCC1 and 10 kA at PCC2, both 480 V and 5.75 %Z: the ratings come from the
// short-circuit currents and replace the kVA fields.
void SingleSystemTest::transformersGivenByShortCircuitCurrent() {
    // In VsecZIsc mode the ratings come from volts, impedance and short-circuit current. Full-load
    // amps are Isc × Z = 20000 × 0.0575 = 1150 A, and the kVA is √3 × 0.48 × 1150 = 956.1.
    SupplyFields supply = workedExampleSupply();
    supply.A102 = "480";
    supply.A103 = "5.75";
    supply.A104 = "20000";
    supply.A108 = "10000";
    supply.transformerSpecMode = TransformerSpecMode::VsecZIsc;

    Engine engine;
    feed(engine, supply);
    // These two calls are run directly instead of through Calculate_Single_System; the inputs must
    // be read before the model is computed.
    engine.ReadSupplyInputs();
    QVERIFY(!engine.ComputeTransformerModel().failed);

    const TransformerModel& t = engine.transformerModel();
    QUORVANE_COMPARE_PRINTED(t.Pcc1ShortCircuitAmps, "20000");
    QUORVANE_COMPARE_PRINTED(t.Pcc1FullLoadAmps, "1150.0");
    // 277.128 V / 20000 A = 13.856 mΩ, which over 2π·60 gives 36.755 µH; at half the current, PCC2
    // gets twice that.
    QUORVANE_COMPARE_PRINTED(t.Pcc1InductanceUh, "36.755");
    QUORVANE_COMPARE_PRINTED(engine.supplyInputs().Pcc1Kva, "956.1");
    QUORVANE_COMPARE_PRINTED(t.Pcc2ShortCircuitAmps, "10000");
    QUORVANE_COMPARE_PRINTED(t.Pcc2FullLoadAmps, "575.00");
    QUORVANE_COMPARE_PRINTED(t.Pcc2InductanceUh, "73.511");
    QUORVANE_COMPARE_PRINTED(engine.supplyInputs().Pcc2Kva, "478.05");
    // Both points are at 480 V, so the ratio is exactly 1.
    QCOMPARE(t.VoltageRatio, 1.0f);
}

void SingleSystemTest::equalVoltagesGiveEqualCurrents() {
    SupplyFields supply = workedExampleSupply();
    // Setting A102 to 480 matches the secondary, so the ratio is 1 and every PCC1 current should
    // equal PCC2 to within 1e-6.
    supply.A102 = "480";

    Engine engine;
    feed(engine, supply);
    const SystemTable table = systemTable({workedExampleDrive()});
    QVERIFY(!engine.Calculate_Single_System(table, 1).failed);
    QCOMPARE(engine.transformerModel().VoltageRatio, 1.0f);

    const HarmonicStore& store = engine.harmonicStore();
    const int slot = ResultSlot(1);
    for (int order = 1; order <= kHarmonicOrders; ++order)
        QUORVANE_COMPARE_CLOSE(store.at(Quantity::CurrentAmps, Pcc1, slot, order),
                               store.at(Quantity::CurrentAmps, Pcc2, slot, order), 1e-6);

    const SystemResults& r = engine.systemResults();
    QUORVANE_COMPARE_CLOSE(r.FundamentalAmps[Pcc1], r.FundamentalAmps[Pcc2], 1e-6);
    QUORVANE_COMPARE_CLOSE(r.HarmonicAmps[Pcc1], r.HarmonicAmps[Pcc2], 1e-6);
    QUORVANE_COMPARE_CLOSE(r.CurrentThdPct[Pcc1], r.CurrentThdPct[Pcc2], 1e-6);
    QUORVANE_COMPARE_CLOSE(r.KFactor[Pcc1], r.KFactor[Pcc2], 1e-6);
}

void SingleSystemTest::pointsAgree_data() {
    QTest::addColumn<int>("applicationType");
    // One row per application type, named by its caption, so a failing type shows by name.
    for (int code = 0; code < kApplicationTypeCount; ++code)
        QTest::addRow("%s", std::string(ApplicationTypeCaption(code)).c_str()) << code;
}

// PCC1 percentages equal those of PCC2 (the voltage ratio cancels); PCC3 mirrors PCC2.
void SingleSystemTest::pointsAgree() {
    QFETCH(int, applicationType);

    Engine engine;
    feed(engine, workedExampleSupply());
    // Quantity 3 of 200 kW at 0.93 efficiency.
    const SystemTable table = systemTable({driveSystem(applicationType, 200.0f, 0.93f, 3)});
    QVERIFY(!engine.Calculate_Single_System(table, 1).failed);

    const HarmonicStore& store = engine.harmonicStore();
    const int slot = ResultSlot(applicationType);
    for (int order = 1; order <= kHarmonicOrders; ++order) {
        const float pcc2 = store.at(Quantity::CurrentPct, Pcc2, slot, order);
        // Orders that are zero at PCC2 must be exactly zero at PCC1; the others are compared
        // within 1e-5.
        if (pcc2 == 0.0f)
            QCOMPARE(store.at(Quantity::CurrentPct, Pcc1, slot, order), 0.0f);
        else
            QUORVANE_COMPARE_CLOSE(store.at(Quantity::CurrentPct, Pcc1, slot, order), pcc2, 1e-5);
    }
    // Whole rows are compared with ==, so every order of each quantity at PCC3 must match PCC2
    // exactly.
    for (const Quantity q : {Quantity::CurrentAmps, Quantity::CurrentPct, Quantity::VoltagePct,
                             Quantity::VoltageVolts, Quantity::WeightedCurrent})
        QVERIFY(store.row(q, Pcc3, slot) == store.row(q, Pcc2, slot));

    const SystemResults& r = engine.systemResults();
    QCOMPARE(r.FundamentalAmps[Pcc3], r.FundamentalAmps[Pcc2]);
    QCOMPARE(r.HarmonicAmps[Pcc3], r.HarmonicAmps[Pcc2]);
    QCOMPARE(r.CurrentThdPct[Pcc3], r.CurrentThdPct[Pcc2]);
    QCOMPARE(r.VoltageThdPct[Pcc3], r.VoltageThdPct[Pcc2]);
    QCOMPARE(r.IscToIl[Pcc3], r.IscToIl[Pcc2]);
    QVERIFY(engine.systemVerdicts()[Pcc3] == engine.systemVerdicts()[Pcc2]);
}

void SingleSystemTest::unknownCodeLeavesResultsZero_data() {
    QTest::addColumn<int>("applicationType");
    // The test treats these codes as unknown application types.
    QTest::newRow("code 14") << 14;
    QTest::newRow("code 200") << 200;
}

void SingleSystemTest::unknownCodeLeavesResultsZero() {
    QFETCH(int, applicationType);

    Engine engine;
    feed(engine, workedExampleSupply());
    // A six-pulse estimate first, so that stale figures would show.
    const SystemTable table =
        systemTable({workedExampleDrive(), driveSystem(applicationType, 100.0f, 0.95f)});
    QVERIFY(!engine.Calculate_Single_System(table, 1).failed);
    // An unknown code must still not report a failure; it only clears the figures.
    QVERIFY(!engine.Calculate_Single_System(table, 2).failed);

    QVERIFY(allZero(engine.systemResults()));
    // Every slot is checked, including code 1's slot written by the first estimate, so clearing
    // covers the whole store.
    for (int slot = 0; slot < kSlotCount; ++slot)
        QVERIFY2(slotIsZero(engine.harmonicStore(), slot), qPrintable(QString::number(slot)));
    // With no figures, every verdict is N.
    QCOMPARE(verdictPattern(engine.systemVerdicts()), QStringLiteral("NNNN NNNN NNNN"));
    // The transformer model comes before the converter type matters.
    QUORVANE_COMPARE_PRINTED(engine.transformerModel().Pcc2FullLoadAmps, "1.80422e3");
}

// "6 Pulse with 3% Input Line Reactor" and "6 Pulse with 3% DC-Link Reactor" write the
// same slot; the second estimate replaces the first.
void SingleSystemTest::sharedSlotKeepsLastSystem() {
    // Both codes map to the same slot, which is the premise of this test.
    QCOMPARE(ResultSlot(2), ResultSlot(3));

    Engine engine;
    feed(engine, workedExampleSupply());
    const SystemTable table =
        systemTable({driveSystem(2, 100.0f, 0.95f), driveSystem(3, 40.0f, 0.95f)});
    QVERIFY(!engine.Calculate_Single_System(table, 1).failed);
    const float firstAmps = engine.systemResults().LineAmps;
    QVERIFY(!engine.Calculate_Single_System(table, 2).failed);
    const float secondAmps = engine.systemResults().LineAmps;
    // A 40 kW drive draws less than a 100 kW one, so a lower current shows the second estimate
    // replaced the first.
    QVERIFY(secondAmps < firstAmps);

    const HarmonicStore& store = engine.harmonicStore();
    // The shared slot now holds the second system's line current.
    QCOMPARE(store.at(Quantity::CurrentAmps, Pcc2, ResultSlot(3), 1), secondAmps);
}

void SingleSystemTest::onlyCalculatedSlotIsNonZero_data() {
    QTest::addColumn<int>("applicationType");
    for (int code = 0; code < kApplicationTypeCount; ++code)
        QTest::addRow("%s", std::string(ApplicationTypeCaption(code)).c_str()) << code;
}

void SingleSystemTest::onlyCalculatedSlotIsNonZero() {
    QFETCH(int, applicationType);

    Engine engine;
    feed(engine, workedExampleSupply());
    // Some other converter type first, so that its slot holds figures to be cleared.
    const int previous = applicationType == 11 ? 1 : 11;
    const SystemTable table = systemTable(
        {driveSystem(previous, 75.0f, 0.95f), driveSystem(applicationType, 100.0f, 0.95f)});
    QVERIFY(!engine.Calculate_Single_System(table, 1).failed);
    QVERIFY(!engine.Calculate_Single_System(table, 2).failed);

    const HarmonicStore& store = engine.harmonicStore();
    const int slot = ResultSlot(applicationType);
    // Exactly one slot, the tested code's, may hold figures; the earlier estimate's slot must be
    // cleared, unless the two codes share a slot.
    for (int other = 0; other < kSlotCount; ++other)
        QVERIFY2(slotIsZero(store, other) == (other != slot),
                 qPrintable(QStringLiteral("slot %1").arg(other)));
    // The fundamental current stored for the tested slot equals the reported line current.
    QCOMPARE(store.at(Quantity::CurrentAmps, Pcc2, slot, 1), engine.systemResults().LineAmps);
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(SingleSystemTest)
#include "test_single_system.moc"
