// Harmonic derating and loading of the utility and user transformers, and the one-line
// problem message.
#include <QTest>
#include <cmath>

#include "EngineFixture.h"

using namespace quorvane::engine;
using namespace quorvane::engine::test;

// Load figures come either from ComputeProjectTotals or from the explicit chain ReadSupplyInputs,
// ComputeTransformerModel and ComputeTransformerLoad.
class TransformerLoadTest : public QObject {
    Q_OBJECT

  private slots:
    void eddyLossFactor_data();
    void eddyLossFactor();
    void harmonicFreeLoadIsNotDerated();
    void deratingFollowsKFactor_data();
    void deratingFollowsKFactor();
    void problemMessage_data();
    void problemMessage();
    void messageAfterSupplyChangeKeepsLastLoads();
    void singleEstimateLoadsWithProjectFigures();
    void overloadIsAboveHundredPercent_data();
    void overloadIsAboveHundredPercent();
};

void TransformerLoadTest::eddyLossFactor_data() {
    QTest::addColumn<QString>("rating");
    QTest::addColumn<float>("factor");

    // The eddy-loss factor is 0.12 up to and including 1000 kVA and 0.15 above. The "0" row shows
    // that the clamped 0.1 kVA falls in the lower band.
    QTest::newRow("rating field 0, taken as 0.1 kVA") << "0" << 0.12f;
    QTest::newRow("500 kVA") << "500" << 0.12f;
    QTest::newRow("1000 kVA") << "1000" << 0.12f;
    QTest::newRow("1000.1 kVA") << "1000.1" << 0.15f;
    QTest::newRow("1500 kVA") << "1500" << 0.15f;
    QTest::newRow("2500 kVA") << "2500" << 0.15f;
}

void TransformerLoadTest::eddyLossFactor() {
    QFETCH(QString, rating);
    QFETCH(float, factor);

    SupplyFields supply = workedExampleSupply();
    supply.A101 = rating.toStdString();
    supply.A105 = rating.toStdString();
    Engine engine;
    feed(engine, supply);
    engine.ReadSupplyInputs();
    // The model must be computed before the load, because the load uses its full-load amps.
    QVERIFY(!engine.ComputeTransformerModel().failed);
    QVERIFY(!engine.ComputeTransformerLoad().failed);

    const TransformerLoad& load = engine.transformerLoad();
    QCOMPARE(load.Pcc1.EddyLossFactor, factor);
    QCOMPARE(load.Pcc2.EddyLossFactor, factor);
    // Each point's rating is copied from the supply inputs after clamping.
    QCOMPARE(load.Pcc1.Rating, engine.supplyInputs().Pcc1Kva);
    QCOMPARE(load.Pcc2.Rating, engine.supplyInputs().Pcc2Kva);
}

// Linear loads only: K = 1, so both transformers keep their full capacity.
void TransformerLoadTest::harmonicFreeLoadIsNotDerated() {
    Engine engine;
    feed(engine, workedExampleSupply());
    const SystemTable table = systemTable({linearLoad(200.0f), linearLoad(40.0f)});
    // ComputeProjectTotals also fills the transformer load that is read below.
    QVERIFY(!engine.ComputeProjectTotals(table).failed);

    const TransformerModel& t = engine.transformerModel();
    const ProjectTotals& totals = engine.projectTotals();
    const TransformerLoad& load = engine.transformerLoad();
    QCOMPARE(load.Pcc1.KFactor, 1.0f);
    QCOMPARE(load.Pcc2.KFactor, 1.0f);
    // With K = 1 the derating is √((1 + e) / (e + 1)) = 1 whatever the eddy-loss factor.
    QUORVANE_COMPARE_CLOSE(load.Pcc1.DeratingFactor, 1.0, 1e-6);
    QUORVANE_COMPARE_CLOSE(load.Pcc2.DeratingFactor, 1.0, 1e-6);
    QUORVANE_COMPARE_CLOSE(load.Pcc1.CapacityAmps, t.Pcc1FullLoadAmps, 1e-6);
    QUORVANE_COMPARE_CLOSE(load.Pcc2.CapacityAmps, t.Pcc2FullLoadAmps, 1e-6);
    // The load is the project fundamental current over the full-load amps, in percent.
    QUORVANE_COMPARE_CLOSE(load.Pcc1.LoadPct,
                           static_cast<double>(totals.FundamentalAmps[Pcc1]) * 100.0 /
                               static_cast<double>(t.Pcc1FullLoadAmps),
                           1e-5);
    QUORVANE_COMPARE_CLOSE(load.Pcc2.LoadPct,
                           static_cast<double>(totals.FundamentalAmps[Pcc2]) * 100.0 /
                               static_cast<double>(t.Pcc2FullLoadAmps),
                           1e-5);
}

void TransformerLoadTest::deratingFollowsKFactor_data() {
    QTest::addColumn<int>("quantity");
    QTest::addColumn<bool>("userOverloaded");

    // Groups of 100 kW six-pulse drives on the worked-example supply; the user
    // transformer (1500 kVA, 480 V) carries about 14 % for one drive and 132 % for 15.
    QTest::newRow("one drive") << 1 << false;
    // Five drives (about 70 %) still fit within the derated capacity.
    QTest::newRow("five drives") << 5 << false;
    QTest::newRow("fifteen drives") << 15 << true;
}

// derating = √((1 + e) / (K e + 1)), capacity = derating × full-load amps,
// load = project fundamental current / capacity × 100.
void TransformerLoadTest::deratingFollowsKFactor() {
    QFETCH(int, quantity);
    QFETCH(bool, userOverloaded);

    Engine engine;
    feed(engine, workedExampleSupply());
    const SystemTable table = systemTable({driveSystem(1, 100.0f, 0.95f, quantity)});
    QVERIFY(!engine.ComputeProjectTotals(table).failed);

    const TransformerModel& t = engine.transformerModel();
    const ProjectTotals& totals = engine.projectTotals();
    // This local struct pairs each point's load with the inputs it should have been computed from;
    // its members are references into the engine's state.
    const struct {
        const TransformerLoadPoint& load;
        float rating;
        float fullLoadAmps;
        float kFactor;
        float current;
    } points[] = {
        {engine.transformerLoad().Pcc1, engine.supplyInputs().Pcc1Kva, t.Pcc1FullLoadAmps,
         totals.KFactor[Pcc1], totals.FundamentalAmps[Pcc1]},
        {engine.transformerLoad().Pcc2, engine.supplyInputs().Pcc2Kva, t.Pcc2FullLoadAmps,
         totals.KFactor[Pcc2], totals.FundamentalAmps[Pcc2]},
    };
    for (const auto& p : points) {
        QCOMPARE(p.load.Rating, p.rating);
        // Both 50000 kVA and 1500 kVA are above 1000 kVA, so both use 0.15.
        QCOMPARE(p.load.EddyLossFactor, 0.15f);
        QCOMPARE(p.load.KFactor, p.kFactor);
        QVERIFY(p.kFactor > 1.0f);
        QCOMPARE(p.load.CurrentAmps, p.current);
        const double e = 0.15;
        // For example, with K = 20.79: √(1.15 / (20.79 × 0.15 + 1)) = √(1.15 / 4.1185) = 0.5284.
        // At PCC2 the capacity is then 0.5284 × 1804.22 ≈ 953 A, and one drive's 135.97 A is about
        // 14 %.
        const double derating = std::sqrt((1.0 + e) / (static_cast<double>(p.kFactor) * e + 1.0));
        QUORVANE_COMPARE_CLOSE(p.load.DeratingFactor, derating, 1e-6);
        QUORVANE_COMPARE_CLOSE(p.load.CapacityAmps, derating * static_cast<double>(p.fullLoadAmps),
                               1e-6);
        QUORVANE_COMPARE_CLOSE(p.load.LoadPct,
                               static_cast<double>(p.current) * 100.0 /
                                   (derating * static_cast<double>(p.fullLoadAmps)),
                               1e-5);
    }
    // The 50000 kVA utility transformer is never overloaded in these rows.
    QVERIFY(!engine.transformerLoad().Pcc1.overloaded());
    QCOMPARE(engine.transformerLoad().Pcc2.overloaded(), userOverloaded);
}

void TransformerLoadTest::problemMessage_data() {
    QTest::addColumn<QString>("utilityKva");
    QTest::addColumn<QString>("userKva");
    QTest::addColumn<QString>("userImpedance");
    QTest::addColumn<float>("motorKw");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("utilityOverloaded");
    QTest::addColumn<bool>("userOverloaded");

    // The expected messages are the engine's own constants, so wording changes do not break the
    // test.
    const QString sizing = toQString(Engine::kSizingMessage);
    const QString utility = toQString(Engine::kUtilityOverloadMessage);
    const QString user = toQString(Engine::kUserOverloadMessage);

    // Loads on a 13.8 kV / 480 V supply with six-pulse drives: about 0.4 % / 14 % for the
    // worked example, 4 % / 132 % for fifteen such drives.
    QTest::newRow("no problem") << "50000"
                                << "1500"
                                << "5.75" << 100.0f << 1 << "" << false << false;
    QTest::newRow("user transformer overloaded") << "50000"
                                                 << "1500"
                                                 << "5.75" << 100.0f << 15 << user << false << true;
    // 1000.1 kVA derates with 0.15, 1000 kVA with 0.12: about 102 % against 96 %.
    QTest::newRow("utility transformer overloaded")
        << "1000.1"
        << "1000"
        << "1.0" << 500.0f << 1 << utility << true << false;
    // When both transformers are overloaded, only the utility message is given.
    QTest::newRow("both overloaded, utility first")
        << "1500"
        << "1500"
        << "5.75" << 100.0f << 15 << utility << true << true;
    // The sizing message wins over both overloads whenever the utility is rated below the user
    // transformer, and the next row shows it even under light load.
    QTest::newRow("utility rated below user and overloaded")
        << "500"
        << "750"
        << "5.75" << 100.0f << 15 << sizing << true << true;
    QTest::newRow("utility rated below user, light load")
        << "500"
        << "750"
        << "5.75" << 10.0f << 1 << sizing << false << false;
}

void TransformerLoadTest::problemMessage() {
    QFETCH(QString, utilityKva);
    QFETCH(QString, userKva);
    QFETCH(QString, userImpedance);
    QFETCH(float, motorKw);
    QFETCH(int, quantity);
    QFETCH(QString, message);
    QFETCH(bool, utilityOverloaded);
    QFETCH(bool, userOverloaded);

    SupplyFields supply = workedExampleSupply();
    supply.A101 = utilityKva.toStdString();
    supply.A105 = userKva.toStdString();
    // A107 here sets the user transformer's impedance.
    supply.A107 = userImpedance.toStdString();
    Engine engine;
    feed(engine, supply);
    const SystemTable table = systemTable({driveSystem(1, motorKw, 0.95f, quantity)});
    QVERIFY(!engine.ComputeProjectTotals(table).failed);

    QCOMPARE(engine.transformerLoad().Pcc1.overloaded(), utilityOverloaded);
    QCOMPARE(engine.transformerLoad().Pcc2.overloaded(), userOverloaded);
    // The message is compared as a whole, since only one line is ever produced.
    QCOMPARE(QString::fromStdString(engine.problemMessage()), message);
}

// On its own after a change of the ratings, the message takes the sizing from the new
// ratings and the overloads from the last loading computed.
void TransformerLoadTest::messageAfterSupplyChangeKeepsLastLoads() {
    Engine engine;
    feed(engine, workedExampleSupply());
    const SystemTable table = systemTable({driveSystem(1, 100.0f, 0.95f, 15)});
    QVERIFY(!engine.ComputeProjectTotals(table).failed);
    QCOMPARE(QString::fromStdString(engine.problemMessage()),
             toQString(Engine::kUserOverloadMessage));

    SupplyFields supply = workedExampleSupply();
    supply.A101 = "500";
    supply.A105 = "750";
    engine.setSupplyFields(supply);
    // ComputeTransformerLoad is not called in this chain, so the overload flags stay those of the
    // fifteen-drive run.
    engine.ReadSupplyInputs();
    engine.ComputeTransformerModel();
    engine.Update_Transformer_Error();
    QCOMPARE(QString::fromStdString(engine.problemMessage()), toQString(Engine::kSizingMessage));

    // A 5000 kVA user transformer would not be overloaded, but no loading has run since.
    supply.A101 = "50000";
    supply.A105 = "5000";
    engine.setSupplyFields(supply);
    engine.ReadSupplyInputs();
    engine.ComputeTransformerModel();
    // With a 50000 kVA utility transformer the sizing check passes, so the stale user overload
    // shows again.
    engine.Update_Transformer_Error();
    QCOMPARE(QString::fromStdString(engine.problemMessage()),
             toQString(Engine::kUserOverloadMessage));
}

// A system estimated after the project (as for its "Harmonics Contribution") loads the
// transformers with the project's figures, not with its own.
void TransformerLoadTest::singleEstimateLoadsWithProjectFigures() {
    Engine engine;
    feed(engine, workedExampleSupply());
    // The second row is a 10 kW linear load at 0.9 efficiency, so on its own it would load the
    // transformers far less.
    const SystemTable table =
        systemTable({driveSystem(1, 100.0f, 0.95f, 15), driveSystem(0, 10.0f, 0.9f)});
    QVERIFY(!engine.ComputeProjectTotals(table).failed);
    const TransformerLoad projectLoad = engine.transformerLoad();
    QVERIFY(projectLoad.Pcc2.overloaded());

    // This estimates only row 2, after the project totals have been computed.
    QVERIFY(!engine.Calculate_Single_System(table, 2).failed);
    const TransformerLoad& load = engine.transformerLoad();
    // The load current and K-factor are those of the project totals, not of the 10 kW load.
    QCOMPARE(load.Pcc2.CurrentAmps, engine.projectTotals().FundamentalAmps[Pcc2]);
    QCOMPARE(load.Pcc2.KFactor, engine.projectTotals().KFactor[Pcc2]);
    // The load percentages are identical to those of the project run, so the user overload message
    // remains.
    QCOMPARE(load.Pcc2.LoadPct, projectLoad.Pcc2.LoadPct);
    QCOMPARE(load.Pcc1.LoadPct, projectLoad.Pcc1.LoadPct);
    QCOMPARE(QString::fromStdString(engine.problemMessage()),
             toQString(Engine::kUserOverloadMessage));
}

void TransformerLoadTest::overloadIsAboveHundredPercent_data() {
    QTest::addColumn<float>("loadPct");
    QTest::addColumn<bool>("overloaded");

    // Exactly 100 % is not an overload; only values strictly above it are.
    QTest::newRow("99.9 %") << 99.9f << false;
    QTest::newRow("exactly 100 %") << 100.0f << false;
    QTest::newRow("100.01 %") << 100.01f << true;
    QTest::newRow("106.2 %") << 106.2f << true;
}

void TransformerLoadTest::overloadIsAboveHundredPercent() {
    QFETCH(float, loadPct);
    QFETCH(bool, overloaded);

    // Only LoadPct is set on a default-constructed point before overloaded() is checked.
    TransformerLoadPoint point;
    point.LoadPct = loadPct;
    QCOMPARE(point.overloaded(), overloaded);
}

QTEST_GUILESS_MAIN(TransformerLoadTest)
#include "test_transformer_load.moc"
