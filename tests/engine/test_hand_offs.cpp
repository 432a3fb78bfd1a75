// What the calculations hand to the display, in which order, and how they end when the
// arithmetic fails: silently for one system, with an error message for the project and
// the transformer loading.
#include <QTest>

#include "EngineFixture.h"

using namespace quorvane::engine;
using namespace quorvane::engine::test;

namespace {

// Records every hand-off by name, the error texts and the problem messages.
class Recorder : public EngineObserver {
  public:
    QStringList events;
    QStringList errors;
    QStringList messages;

    void systemResultsReady(const Engine&) override { events << QStringLiteral("systemResults"); }
    void systemSupplyReady(const Engine&) override { events << QStringLiteral("systemSupply"); }
    void transformerLoadReady(const Engine&) override {
        events << QStringLiteral("transformerLoad");
    }
    void projectTotalsReady(const Engine&) override { events << QStringLiteral("projectTotals"); }
    void projectSupplyReady(const Engine&) override { events << QStringLiteral("projectSupply"); }
    void projectVerdictsReady(const Engine&) override {
        events << QStringLiteral("projectVerdicts");
    }
    void problemMessageChanged(const std::string& message) override {
        events << QStringLiteral("problemMessage");
        messages << QString::fromStdString(message);
    }
    void calculationError(CalcError error) override {
        events << QStringLiteral("calculationError");
        errors << toQString(CalcErrorText(error));
    }
};

// One system estimated: its figures, its transformer loading (which ends in the problem
// message), its supply summary, and the problem message once more at the very end.
const QStringList kSystemHandOffs = {
    QStringLiteral("systemResults"),  QStringLiteral("transformerLoad"),
    QStringLiteral("problemMessage"), QStringLiteral("systemSupply"),
    QStringLiteral("problemMessage"),
};

// The project after its systems: totals, transformer loading, supply diagram, verdicts.
const QStringList kProjectHandOffs = {
    QStringLiteral("projectTotals"),   QStringLiteral("transformerLoad"),
    QStringLiteral("problemMessage"),  QStringLiteral("projectSupply"),
    QStringLiteral("projectVerdicts"), QStringLiteral("problemMessage"),
};

const QString kCode0001 = QStringLiteral("Calculation Error Code: 0001");
const QString kCode0002 = QStringLiteral("Calculation Error Code: 0002");

}  // namespace

class HandOffsTest : public QObject {
    Q_OBJECT

  private slots:
    void calcErrorText_data();
    void calcErrorText();
    void invalidSystemNumberDoesNothing_data();
    void invalidSystemNumberDoesNothing();
    void singleSystemHandOffs_data();
    void singleSystemHandOffs();
    void projectHandOffs_data();
    void projectHandOffs();
    void silentSingleSystemFailure_data();
    void silentSingleSystemFailure();
    void failedSystemKeepsEarlierFigures();
    void preExistingDistortion_data();
    void preExistingDistortion();
    void failingSystemInsideProject_data();
    void failingSystemInsideProject();
    void projectWithoutSystems();
    void transformerLoadFailure();
};

void HandOffsTest::calcErrorText_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("project") << static_cast<int>(CalcError::Code0001) << kCode0001;
    QTest::newRow("transformer loading") << static_cast<int>(CalcError::Code0002) << kCode0002;
}

void HandOffsTest::calcErrorText() {
    QFETCH(int, error);
    QFETCH(QString, text);
    QCOMPARE(toQString(CalcErrorText(static_cast<CalcError>(error))), text);
}

void HandOffsTest::singleSystemHandOffs_data() {
    QTest::addColumn<int>("applicationType");
    QTest::newRow("6 Pulse") << 1;
    QTest::newRow("code 14 shows its zero figures") << 14;
}

void HandOffsTest::singleSystemHandOffs() {
    QFETCH(int, applicationType);

    Engine engine;
    Recorder recorder;
    engine.setObserver(&recorder);
    feed(engine, workedExampleSupply());
    const SystemTable table = systemTable({driveSystem(applicationType, 100.0f, 0.95f)});
    QVERIFY(!engine.Calculate_Single_System(table, 1).failed);

    QCOMPARE(recorder.events, kSystemHandOffs);
    QVERIFY(recorder.errors.isEmpty());
}

void HandOffsTest::invalidSystemNumberDoesNothing_data() {
    QTest::addColumn<int>("systemIndex");
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
    QTest::newRow("one above the count") << 2;
    QTest::newRow("above the table") << 251;
}

// A system number outside 1 … count: no estimate, no hand-off, figures as they were.
void HandOffsTest::invalidSystemNumberDoesNothing() {
    QFETCH(int, systemIndex);

    Engine engine;
    feed(engine, workedExampleSupply());
    const SystemTable table = systemTable({workedExampleDrive()});
    QVERIFY(!engine.Calculate_Single_System(table, 1).failed);
    const float lineAmps = engine.systemResults().LineAmps;

    SupplyFields supply = workedExampleSupply();
    supply.A106 = "600";
    engine.setSupplyFields(supply);
    Recorder recorder;
    engine.setObserver(&recorder);
    engine.Calculate_Single_System(table, systemIndex);

    QVERIFY(recorder.events.isEmpty());
    QCOMPARE(engine.systemResults().LineAmps, lineAmps);
    QCOMPARE(engine.supplyInputs().Pcc2Volts, 480.0f);
    QVERIFY(!slotIsZero(engine.harmonicStore(), ResultSlot(1)));
}

void HandOffsTest::projectHandOffs_data() {
    QTest::addColumn<int>("systems");
    QTest::newRow("one system") << 1;
    QTest::newRow("three systems") << 3;
}

void HandOffsTest::projectHandOffs() {
    QFETCH(int, systems);

    SystemTable table;
    for (int index = 1; index <= systems; ++index)
        table.slot(index) = workedExampleDrive();
    table.setCount(systems);

    Engine engine;
    Recorder recorder;
    engine.setObserver(&recorder);
    feed(engine, workedExampleSupply());
    QVERIFY(!engine.ComputeProjectTotals(table).failed);

    QStringList expected;
    for (int index = 1; index <= systems; ++index)
        expected << kSystemHandOffs;
    expected << kProjectHandOffs;
    QCOMPARE(recorder.events, expected);
    QVERIFY(recorder.errors.isEmpty());
}

void HandOffsTest::silentSingleSystemFailure_data() {
    QTest::addColumn<QString>("field");  // supply field to change, empty for none
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("efficiency");

    QTest::newRow("motor efficiency 0") << ""
                                        << "" << 0.0f;
    QTest::newRow("frequency 0") << "A111D"
                                 << "0" << 0.95f;
    QTest::newRow("utility voltage 0") << "A102"
                                       << "0" << 0.95f;
    QTest::newRow("user voltage 0") << "A106"
                                    << "0" << 0.95f;
    QTest::newRow("user impedance 0") << "A107"
                                      << "0" << 0.95f;
}

// The estimate stops without a message and without showing figures; the problem
// message is still refreshed.
void HandOffsTest::silentSingleSystemFailure() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(float, efficiency);

    SupplyFields supply = workedExampleSupply();
    if (field == QLatin1String("A111D"))
        supply.A111D = text.toStdString();
    else if (field == QLatin1String("A102"))
        supply.A102 = text.toStdString();
    else if (field == QLatin1String("A106"))
        supply.A106 = text.toStdString();
    else if (field == QLatin1String("A107"))
        supply.A107 = text.toStdString();

    Engine engine;
    Recorder recorder;
    engine.setObserver(&recorder);
    feed(engine, supply);
    const SystemTable table = systemTable({driveSystem(1, 100.0f, efficiency)});
    QVERIFY(engine.Calculate_Single_System(table, 1).failed);

    QCOMPARE(recorder.events, QStringList{QStringLiteral("problemMessage")});
    QVERIFY(recorder.errors.isEmpty());
    QCOMPARE(engine.systemResults().LineAmps, 0.0f);
    for (int slot = 0; slot < kSlotCount; ++slot)
        QVERIFY(slotIsZero(engine.harmonicStore(), slot));
}

// A system with motor efficiency 0 estimated after a good one: the reset and the
// transformer model come before the failure and stay; nothing after it is written.
void HandOffsTest::failedSystemKeepsEarlierFigures() {
    Engine engine;
    feed(engine, workedExampleSupply());
    const SystemTable table = systemTable({workedExampleDrive(), driveSystem(1, 100.0f, 0.0f)});
    QVERIFY(!engine.Calculate_Single_System(table, 1).failed);
    QCOMPARE(verdictPattern(engine.systemVerdicts()), QStringLiteral("NNNN NNNN NNNN"));

    // A different supply for the failing estimate, so that a rebuilt model shows.
    SupplyFields supply = workedExampleSupply();
    supply.A105 = "2000";
    engine.setSupplyFields(supply);
    Recorder recorder;
    engine.setObserver(&recorder);
    QVERIFY(engine.Calculate_Single_System(table, 2).failed);

    QCOMPARE(recorder.events, QStringList{QStringLiteral("problemMessage")});
    QUORVANE_COMPARE_PRINTED(engine.supplyInputs().Pcc2Kva, "2000");
    QUORVANE_COMPARE_PRINTED(engine.transformerModel().Pcc2FullLoadAmps, "2405.6");
    QUORVANE_COMPARE_PRINTED(engine.transformerModel().Pcc1FullLoadAmps, "2.09185e3");
    const SystemResults& r = engine.systemResults();
    QCOMPARE(r.InputKw, 0.0f);
    QCOMPARE(r.LineAmps, 0.0f);
    QCOMPARE(r.FundamentalAmps[Pcc2], 0.0f);
    QCOMPARE(r.VoltageThdPct[Pcc2], 0.0f);
    QCOMPARE(r.KFactor[Pcc2], 0.0f);
    QVERIFY(slotIsZero(engine.harmonicStore(), ResultSlot(1)));
    // Reset to "does not comply" at the start, not re-evaluated.
    QCOMPARE(verdictPattern(engine.systemVerdicts()), QStringLiteral("NNNN NNNN NNNN"));
}

void HandOffsTest::preExistingDistortion_data() {
    QTest::addColumn<QString>("ithd");
    QTest::addColumn<QString>("irms");
    QTest::addColumn<bool>("fails");

    QTest::newRow("150 % of 100 A") << "150"
                                    << "100" << true;
    QTest::newRow("100.5 % of 100 A") << "100.5"
                                      << "100" << true;
    QTest::newRow("exactly 100 % of 100 A") << "100"
                                            << "100" << false;
    QTest::newRow("150 % of 0 A") << "150"
                                  << "0" << false;
}

// A pre-existing I THD above 100 % of a current above 0 has no fundamental: the project
// stops before its systems with the error message, and the problem message is refreshed.
void HandOffsTest::preExistingDistortion() {
    QFETCH(QString, ithd);
    QFETCH(QString, irms);
    QFETCH(bool, fails);

    Engine engine;
    Recorder recorder;
    engine.setObserver(&recorder);
    feed(engine, workedExampleSupply(), {"0.0", ithd.toStdString(), irms.toStdString()});
    const SystemTable table = systemTable({workedExampleDrive()});
    QCOMPARE(engine.ComputeProjectTotals(table).failed, fails);

    if (fails) {
        QCOMPARE(recorder.errors, QStringList{kCode0001});
        QCOMPARE(recorder.events, (QStringList{QStringLiteral("calculationError"),
                                               QStringLiteral("problemMessage")}));
        QCOMPARE(engine.projectTotals().FundamentalAmps[Pcc2], 0.0f);
        QVERIFY(slotIsZero(engine.harmonicStore(), TotalSlot));
    } else {
        QVERIFY(recorder.errors.isEmpty());
        QCOMPARE(recorder.events.mid(recorder.events.size() - kProjectHandOffs.size()),
                 kProjectHandOffs);
    }
}

void HandOffsTest::failingSystemInsideProject_data() {
    QTest::addColumn<bool>("withGoodSystem");
    QTest::addColumn<QStringList>("errors");

    // The failing estimate is silent and adds nothing; the project goes on.
    QTest::newRow("beside a good system") << true << QStringList{};
    // With nothing added, the project fundamental is 0 and the project fails.
    QTest::newRow("the only system") << false << QStringList{kCode0001};
}

void HandOffsTest::failingSystemInsideProject() {
    QFETCH(bool, withGoodSystem);
    QFETCH(QStringList, errors);

    const SystemTable table =
        withGoodSystem ? systemTable({driveSystem(1, 100.0f, 0.0f), workedExampleDrive()})
                       : systemTable({driveSystem(1, 100.0f, 0.0f)});
    Engine engine;
    Recorder recorder;
    engine.setObserver(&recorder);
    feed(engine, workedExampleSupply());
    engine.ComputeProjectTotals(table);

    QCOMPARE(recorder.errors, errors);
    QCOMPARE(recorder.events.last(), QStringLiteral("problemMessage"));
    if (withGoodSystem) {
        QUORVANE_COMPARE_PRINTED(engine.projectTotals().FundamentalAmps[Pcc2], "135.97");
        QUORVANE_COMPARE_PRINTED(engine.projectTotals().HarmonicAmps[Pcc2], "121.18");
        QVERIFY(recorder.events.contains(QStringLiteral("projectVerdicts")));
    } else {
        QVERIFY(!recorder.events.contains(QStringLiteral("projectTotals")));
    }
}

// No systems: the totals are cleared and nothing else happens, not even the problem
// message, which keeps its text although the ratings would now call for another.
void HandOffsTest::projectWithoutSystems() {
    Engine engine;
    feed(engine, workedExampleSupply());
    QVERIFY(!engine.ComputeProjectTotals(systemTable({driveSystem(1, 100.0f, 0.95f, 15)})).failed);
    const std::string message = engine.problemMessage();
    QCOMPARE(QString::fromStdString(message), toQString(Engine::kUserOverloadMessage));

    SupplyFields supply = workedExampleSupply();
    supply.A101 = "500";
    supply.A105 = "750";
    engine.setSupplyFields(supply);
    Recorder recorder;
    engine.setObserver(&recorder);
    const CalcStatus status = engine.ComputeProjectTotals(SystemTable{});

    QVERIFY(!status.failed);
    QVERIFY(recorder.events.isEmpty());
    QCOMPARE(QString::fromStdString(engine.problemMessage()), QString::fromStdString(message));
    QCOMPARE(engine.projectTotals().FundamentalAmps[Pcc2], 0.0f);
    QCOMPARE(engine.projectTotals().KFactor[Pcc2], 0.0f);
    QVERIFY(slotIsZero(engine.harmonicStore(), TotalSlot));
}

// A transformer loading without a transformer model (full-load current 0) fails with
// its own message; the problem message is still refreshed.
void HandOffsTest::transformerLoadFailure() {
    Engine engine;
    Recorder recorder;
    engine.setObserver(&recorder);
    feed(engine, workedExampleSupply());
    engine.ReadSupplyInputs();
    QVERIFY(engine.ComputeTransformerLoad().failed);

    QCOMPARE(recorder.errors, QStringList{kCode0002});
    QCOMPARE(recorder.events,
             (QStringList{QStringLiteral("calculationError"), QStringLiteral("problemMessage")}));
}

QTEST_GUILESS_MAIN(HandOffsTest)
#include "test_hand_offs.moc"
