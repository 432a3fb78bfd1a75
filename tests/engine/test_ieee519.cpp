// The assessment against IEEE 519-2014 and 519-2022: the limit tables at the edges of
// their voltage classes, Isc/IL rows and order bands, the even-order rule of each
// edition, the choice of the worst order, equality, a project without current, the
// inputs read from a computed project, and the point cases of tests/data/assessment
// that are judged on hand-made inputs (the engine's spectra have odd orders only, so an
// even order cannot come from a project).
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <cmath>

#include "../cli/JsonCompare.h"
#include "EngineFixture.h"
#include "engine/Ieee519.h"

using namespace quorvane::engine;
using namespace quorvane::engine::test;

Q_DECLARE_METATYPE(quorvane::engine::Ieee519Edition)

namespace {

constexpr auto Y2014 = Ieee519Edition::Y2014;
constexpr auto Y2022 = Ieee519Edition::Y2022;

double d(float v) {
    return static_cast<double>(v);
}

// Inputs at a bus voltage and Isc/IL with no distortion and a 100 A fundamental.
Ieee519Inputs cleanInputs(double busVolts, double iscToIl) {
    Ieee519Inputs in;
    in.busVolts = busVolts;
    in.iscToIl = iscToIl;
    in.fundamentalAmps = 100.0;
    in.currentAmps[0] = 100.0;
    in.voltagePct[0] = 100.0;
    return in;
}

QJsonObject toJson(const Ieee519Criterion& c, bool withOrder) {
    QJsonObject o{{"value", c.value}, {"limit", c.limit}, {"pass", c.pass}};
    if (withOrder)
        o.insert("order", c.order);
    return o;
}

QJsonObject toJson(const Ieee519PointResult& r) {
    QJsonArray failures;
    for (const Ieee519Failure& f : r.failures)
        failures.append(QJsonObject{
            {"voltage", f.voltage}, {"order", f.order}, {"value", f.value}, {"limit", f.limit}});
    return {{"pass", r.pass},
            {"voltageThd", toJson(r.voltageThd, false)},
            {"voltageWorst", toJson(r.voltageWorst, true)},
            {"tdd", toJson(r.tdd, false)},
            {"currentWorst", toJson(r.currentWorst, true)},
            {"failures", failures}};
}

QJsonObject readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// {"5": 2.0, ...}: orders 2 … 50 and their values; every other order stays as it is.
void readOrders(const QJsonObject& orders, std::array<double, kHarmonicOrders>& row) {
    for (auto it = orders.begin(); it != orders.end(); ++it)
        row[static_cast<std::size_t>(it.key().toInt() - 1)] = it.value().toDouble();
}

}  // namespace

class Ieee519Test : public QObject {
    Q_OBJECT

  private slots:
    void voltageLimits_data();
    void voltageLimits();
    void tddLimits_data();
    void tddLimits();
    void currentLimits_data();
    void currentLimits();
    void valueEqualToLimitPasses_data();
    void valueEqualToLimitPasses();
    void worstOrderIsLargestRatioLowestOnTie();
    void failuresListVoltageThenCurrentOrders();
    void noFundamentalCurrentPassesWithoutDividing();
    void inputsFromComputedProject();
    void pointCases_data();
    void pointCases();
};

// Table 1, the same in both editions: each row includes its upper voltage.
void Ieee519Test::voltageLimits_data() {
    QTest::addColumn<double>("volts");
    QTest::addColumn<double>("individual");
    QTest::addColumn<double>("thd");
    QTest::newRow("480 V") << 480.0 << 5.0 << 8.0;
    QTest::newRow("1000 V") << 1000.0 << 5.0 << 8.0;
    QTest::newRow("1000.1 V") << 1000.1 << 3.0 << 5.0;
    QTest::newRow("69000 V") << 69000.0 << 3.0 << 5.0;
    QTest::newRow("69001 V") << 69001.0 << 1.5 << 2.5;
    QTest::newRow("161000 V") << 161000.0 << 1.5 << 2.5;
    QTest::newRow("161001 V") << 161001.0 << 1.0 << 1.5;
}

void Ieee519Test::voltageLimits() {
    QFETCH(double, volts);
    QFETCH(double, individual);
    QFETCH(double, thd);
    QCOMPARE(Ieee519VoltageIndividualLimitPct(volts), individual);
    QCOMPARE(Ieee519VoltageThdLimitPct(volts), thd);
}

// Tables 2 (up to 69 kV), 3 (to 161 kV) and 4 (above): each Isc/IL row includes its
// lower bound.
void Ieee519Test::tddLimits_data() {
    QTest::addColumn<double>("volts");
    QTest::addColumn<double>("iscToIl");
    QTest::addColumn<double>("tdd");
    QTest::newRow("T2 0") << 480.0 << 0.0 << 5.0;
    QTest::newRow("T2 19.99") << 480.0 << 19.99 << 5.0;
    QTest::newRow("T2 20") << 480.0 << 20.0 << 8.0;
    QTest::newRow("T2 49.99") << 480.0 << 49.99 << 8.0;
    QTest::newRow("T2 50") << 480.0 << 50.0 << 12.0;
    QTest::newRow("T2 100") << 480.0 << 100.0 << 15.0;
    QTest::newRow("T2 999.9") << 480.0 << 999.9 << 15.0;
    QTest::newRow("T2 1000") << 480.0 << 1000.0 << 20.0;
    QTest::newRow("T2 at 69000 V") << 69000.0 << 20.0 << 8.0;
    QTest::newRow("T3 at 69001 V, 19.99") << 69001.0 << 19.99 << 2.5;
    QTest::newRow("T3 20") << 69001.0 << 20.0 << 4.0;
    QTest::newRow("T3 50") << 100000.0 << 50.0 << 6.0;
    QTest::newRow("T3 100") << 100000.0 << 100.0 << 7.5;
    QTest::newRow("T3 1000 at 161000 V") << 161000.0 << 1000.0 << 10.0;
    QTest::newRow("T4 at 161001 V, 24.99") << 161001.0 << 24.99 << 1.5;
    QTest::newRow("T4 25") << 161001.0 << 25.0 << 2.5;
    QTest::newRow("T4 49.99") << 161001.0 << 49.99 << 2.5;
    QTest::newRow("T4 50") << 161001.0 << 50.0 << 3.75;
    QTest::newRow("T4 1000") << 500000.0 << 1000.0 << 3.75;
}

void Ieee519Test::tddLimits() {
    QFETCH(double, volts);
    QFETCH(double, iscToIl);
    QFETCH(double, tdd);
    QCOMPARE(Ieee519TddLimitPct(volts, iscToIl), tdd);
}

// Odd orders take their band's limit in both editions; even orders 25 % of it in 2014,
// and in 2022 50 % up to the 6th and 100 % above it.
void Ieee519Test::currentLimits_data() {
    QTest::addColumn<Ieee519Edition>("edition");
    QTest::addColumn<double>("volts");
    QTest::addColumn<double>("iscToIl");
    QTest::addColumn<int>("order");
    QTest::addColumn<double>("limit");
    // Table 2, row 100 … < 1000: 12, 5.5, 5, 2, 1.
    for (const Ieee519Edition e : kIeee519Editions) {
        const QByteArray y = e == Y2014 ? "2014 " : "2022 ";
        QTest::newRow(y + "h3") << e << 480.0 << 100.0 << 3 << 12.0;
        QTest::newRow(y + "h9") << e << 480.0 << 100.0 << 9 << 12.0;
        QTest::newRow(y + "h11") << e << 480.0 << 100.0 << 11 << 5.5;
        QTest::newRow(y + "h15") << e << 480.0 << 100.0 << 15 << 5.5;
        QTest::newRow(y + "h17") << e << 480.0 << 100.0 << 17 << 5.0;
        QTest::newRow(y + "h21") << e << 480.0 << 100.0 << 21 << 5.0;
        QTest::newRow(y + "h23") << e << 480.0 << 100.0 << 23 << 2.0;
        QTest::newRow(y + "h33") << e << 480.0 << 100.0 << 33 << 2.0;
        QTest::newRow(y + "h35") << e << 480.0 << 100.0 << 35 << 1.0;
        QTest::newRow(y + "h49") << e << 480.0 << 100.0 << 49 << 1.0;
        QTest::newRow(y + "h1") << e << 480.0 << 100.0 << 1 << 0.0;
        QTest::newRow(y + "h51") << e << 480.0 << 100.0 << 51 << 0.0;
    }
    QTest::newRow("2014 h2") << Y2014 << 480.0 << 100.0 << 2 << 3.0;
    QTest::newRow("2022 h2") << Y2022 << 480.0 << 100.0 << 2 << 6.0;
    QTest::newRow("2014 h6") << Y2014 << 480.0 << 100.0 << 6 << 3.0;
    QTest::newRow("2022 h6") << Y2022 << 480.0 << 100.0 << 6 << 6.0;
    QTest::newRow("2014 h8") << Y2014 << 480.0 << 100.0 << 8 << 3.0;
    QTest::newRow("2022 h8") << Y2022 << 480.0 << 100.0 << 8 << 12.0;
    QTest::newRow("2022 h10") << Y2022 << 480.0 << 100.0 << 10 << 12.0;
    QTest::newRow("2014 h12") << Y2014 << 480.0 << 100.0 << 12 << 1.375;
    QTest::newRow("2022 h12") << Y2022 << 480.0 << 100.0 << 12 << 5.5;
    QTest::newRow("2022 h16") << Y2022 << 480.0 << 100.0 << 16 << 5.5;
    QTest::newRow("2022 h22") << Y2022 << 480.0 << 100.0 << 22 << 5.0;
    QTest::newRow("2014 h34") << Y2014 << 480.0 << 100.0 << 34 << 0.5;
    QTest::newRow("2022 h36") << Y2022 << 480.0 << 100.0 << 36 << 1.0;
    QTest::newRow("2014 h50") << Y2014 << 480.0 << 100.0 << 50 << 0.25;
    // Rows at their lower bounds, other tables.
    QTest::newRow("T2 <20 h5") << Y2014 << 480.0 << 19.99 << 5 << 4.0;
    QTest::newRow("T2 20 h35") << Y2014 << 480.0 << 20.0 << 35 << 0.5;
    QTest::newRow("T2 50 h17") << Y2014 << 480.0 << 50.0 << 17 << 4.0;
    QTest::newRow("T2 1000 h11") << Y2014 << 480.0 << 1000.0 << 11 << 7.0;
    QTest::newRow("T2 1000 h35") << Y2014 << 69000.0 << 1000.0 << 35 << 1.4;
    QTest::newRow("T3 <20 h5") << Y2014 << 69001.0 << 10.0 << 5 << 2.0;
    QTest::newRow("T3 50 h35") << Y2014 << 161000.0 << 50.0 << 35 << 0.35;
    QTest::newRow("T3 1000 h23") << Y2014 << 100000.0 << 1000.0 << 23 << 1.25;
    QTest::newRow("T3 2022 h4") << Y2022 << 100000.0 << 100.0 << 4 << 3.0;
    QTest::newRow("T4 <25 h17") << Y2014 << 161001.0 << 24.99 << 17 << 0.38;
    QTest::newRow("T4 <25 h35") << Y2014 << 161001.0 << 0.0 << 35 << 0.1;
    QTest::newRow("T4 25 h5") << Y2014 << 161001.0 << 25.0 << 5 << 2.0;
    QTest::newRow("T4 25 h23") << Y2014 << 161001.0 << 25.0 << 23 << 0.3;
    QTest::newRow("T4 50 h17") << Y2014 << 161001.0 << 50.0 << 17 << 1.15;
    QTest::newRow("T4 50 h35") << Y2014 << 161001.0 << 50.0 << 35 << 0.22;
    QTest::newRow("T4 50 2014 h2") << Y2014 << 161001.0 << 50.0 << 2 << 0.75;
    QTest::newRow("T4 50 2022 h8") << Y2022 << 161001.0 << 50.0 << 8 << 3.0;
}

void Ieee519Test::currentLimits() {
    QFETCH(Ieee519Edition, edition);
    QFETCH(double, volts);
    QFETCH(double, iscToIl);
    QFETCH(int, order);
    QFETCH(double, limit);
    QCOMPARE(Ieee519CurrentLimitPct(edition, volts, iscToIl, order), limit);
}

// A value equal to its limit passes; the next larger double fails.
void Ieee519Test::valueEqualToLimitPasses_data() {
    QTest::addColumn<Ieee519Edition>("edition");
    QTest::addColumn<double>("busVolts");
    QTest::addColumn<double>("iscToIl");
    for (const Ieee519Edition e : kIeee519Editions) {
        const QByteArray y = e == Y2014 ? "2014 " : "2022 ";
        QTest::newRow(y + "480 V, Isc/IL 20") << e << 480.0 << 20.0;
        QTest::newRow(y + "69 kV, Isc/IL 100") << e << 69000.0 << 100.0;
        QTest::newRow(y + "161 kV, Isc/IL 1000") << e << 161000.0 << 1000.0;
        QTest::newRow(y + "230 kV, Isc/IL 25") << e << 230000.0 << 25.0;
    }
}

void Ieee519Test::valueEqualToLimitPasses() {
    QFETCH(Ieee519Edition, edition);
    QFETCH(double, busVolts);
    QFETCH(double, iscToIl);
    Ieee519Inputs in = cleanInputs(busVolts, iscToIl);
    in.voltageThdPct = Ieee519VoltageThdLimitPct(busVolts);
    in.tddPct = Ieee519TddLimitPct(busVolts, iscToIl);
    in.voltagePct[4] = Ieee519VoltageIndividualLimitPct(busVolts);
    // Currents in amps of a 100 A fundamental: order h at exactly its limit in %.
    for (const int h : {2, 5, 8, 11, 23, 35, 50})
        in.currentAmps[static_cast<std::size_t>(h - 1)] =
            Ieee519CurrentLimitPct(edition, busVolts, iscToIl, h);
    const Ieee519PointResult atLimit = AssessIeee519Point(edition, in);
    QVERIFY(atLimit.pass);
    QVERIFY(atLimit.failures.empty());
    QCOMPARE(atLimit.voltageThd.ratio(), 1.0);
    QCOMPARE(atLimit.tdd.ratio(), 1.0);
    QCOMPARE(atLimit.voltageWorst.order, 5);
    QCOMPARE(atLimit.currentWorst.order, 2);  // every ratio is 1: the lowest order
    QCOMPARE(atLimit.currentWorst.ratio(), 1.0);

    Ieee519Inputs above = in;
    above.voltageThdPct = std::nextafter(in.voltageThdPct, 100.0);
    above.tddPct = std::nextafter(in.tddPct, 100.0);
    above.voltagePct[4] = std::nextafter(in.voltagePct[4], 100.0);
    above.currentAmps[10] = std::nextafter(in.currentAmps[10], 100.0);
    const Ieee519PointResult r = AssessIeee519Point(edition, above);
    QVERIFY(!r.pass);
    QVERIFY(!r.voltageThd.pass);
    QVERIFY(!r.tdd.pass);
    QVERIFY(!r.voltageWorst.pass);
    QVERIFY(!r.currentWorst.pass);
    QCOMPARE(r.currentWorst.order, 11);
    QCOMPARE(r.failures.size(), std::size_t{2});
}

void Ieee519Test::worstOrderIsLargestRatioLowestOnTie() {
    // 480 V, Table 2 row 100 … < 1000: h5 limit 12, h11 5.5, h13 5.5.
    Ieee519Inputs in = cleanInputs(480.0, 150.0);
    in.currentAmps[4] = 6.0;    // h5: 6 % of 12: ratio 0.5
    in.currentAmps[10] = 2.75;  // h11: 2.75 % of 5.5: ratio 0.5, a tie with h5
    in.currentAmps[12] = 2.0;   // h13: smaller ratio
    in.voltagePct[4] = 4.0;     // h5: the largest value, ratio 0.8 …
    in.voltagePct[6] = 4.0;     // … and h7 ties with it
    for (const Ieee519Edition e : kIeee519Editions) {
        const Ieee519PointResult r = AssessIeee519Point(e, in);
        QCOMPARE(r.currentWorst.order, 5);
        QCOMPARE(r.currentWorst.value, 6.0);
        QCOMPARE(r.voltageWorst.order, 5);
    }
    // A smaller value with a smaller limit is worse: h11 at 3 % (ratio 0.545) beats h5.
    in.currentAmps[10] = 3.0;
    QCOMPARE(AssessIeee519Point(Y2014, in).currentWorst.order, 11);
    // A 2nd harmonic of 2 %: 2014 limit 3 (ratio 0.667, the worst), 2022 limit 6 (0.333).
    in.currentAmps[1] = 2.0;
    QCOMPARE(AssessIeee519Point(Y2014, in).currentWorst.order, 2);
    QCOMPARE(AssessIeee519Point(Y2022, in).currentWorst.order, 11);
}

void Ieee519Test::failuresListVoltageThenCurrentOrders() {
    Ieee519Inputs in = cleanInputs(480.0, 10.0);  // Table 2 row < 20: 4, 2, 1.5, 0.6, 0.3
    in.currentAmps[12] = 2.5;                     // h13 over 2
    in.currentAmps[2] = 4.5;                      // h3 over 4
    in.currentAmps[4] = 4.0;                      // h5 at its limit: passes
    in.voltagePct[10] = 5.5;                      // h11 over 5
    in.voltagePct[6] = 6.0;                       // h7 over 5
    in.voltageThdPct = 9.0;                       // THD is not an order: not listed
    const Ieee519PointResult r = AssessIeee519Point(Y2022, in);
    QVERIFY(!r.pass);
    QCOMPARE(r.failures.size(), std::size_t{4});
    const std::pair<bool, int> expected[] = {{true, 7}, {true, 11}, {false, 3}, {false, 13}};
    for (std::size_t i = 0; i < r.failures.size(); ++i) {
        QCOMPARE(r.failures[i].voltage, expected[i].first);
        QCOMPARE(r.failures[i].order, expected[i].second);
    }
    QCOMPARE(r.failures[2].value, 4.5);
    QCOMPARE(r.failures[2].limit, 4.0);
    QCOMPARE(r.failures[3].limit, 2.0);
}

void Ieee519Test::noFundamentalCurrentPassesWithoutDividing() {
    Ieee519Inputs in = cleanInputs(480.0, 0.0);
    in.fundamentalAmps = 0.0;
    in.currentAmps.fill(0.0);
    in.currentAmps[4] = 5.0;  // no IL to relate it to: counts as 0
    for (const Ieee519Edition e : kIeee519Editions) {
        const Ieee519PointResult r = AssessIeee519Point(e, in);
        QVERIFY(r.pass);
        QVERIFY(r.failures.empty());
        QCOMPARE(r.currentWorst.order, 2);
        QCOMPARE(r.currentWorst.value, 0.0);
        QVERIFY(std::isfinite(r.currentWorst.ratio()));
        QCOMPARE(r.tdd.limit, 5.0);
    }
    // An engine that computed no project gives the same.
    Engine engine;
    feed(engine, workedExampleSupply());
    engine.ReadSupplyInputs();
    const Ieee519Assessment a = AssessIeee519(engine, Y2014, true);
    QVERIFY(a.pcc2.pass);
    QVERIFY(a.pcc1 && a.pcc1->pass);
}

// The worked example's drive with a pre-existing load (V THD 2 %): the inputs are the
// engine's figures at each point, and PCC1 is judged only when it is specified.
void Ieee519Test::inputsFromComputedProject() {
    Engine engine;
    feed(engine, workedExampleSupply(), {"2.0", "30", "100"});
    engine.ReadSupplyInputs();
    QVERIFY(!engine.ComputeProjectTotals(systemTable({workedExampleDrive()})).failed);
    const ProjectTotals& t = engine.projectTotals();
    const HarmonicStore& store = engine.harmonicStore();
    const double ratio = d(engine.transformerModel().VoltageRatio);
    for (const Pcc point : {Pcc1, Pcc2}) {
        const Ieee519Inputs in = Ieee519InputsAt(engine, point);
        QCOMPARE(in.busVolts, point == Pcc1 ? 13800.0 : 480.0);
        QCOMPARE(in.iscToIl, d(t.IscToIl[point]));
        QCOMPARE(in.tddPct, d(t.CurrentThdPct[point]));
        QCOMPARE(in.fundamentalAmps, d(t.FundamentalAmps[point]));
        // The displayed V THD: the pre-existing 2 % folded in, at PCC1 through the ratio.
        const double pre = point == Pcc1 ? 2.0 * ratio : 2.0;
        QCOMPARE(in.voltageThdPct, std::hypot(d(t.VoltageThdPct[point]), pre));
        QCOMPARE(in.voltageThdPct, DisplayedVoltageThdPct(engine, point));
        for (const int h : {1, 5, 7, 11, 49}) {
            const auto i = static_cast<std::size_t>(h - 1);
            QCOMPARE(in.currentAmps[i], d(store.at(Quantity::CurrentAmps, point, TotalSlot, h)));
            QCOMPARE(in.voltagePct[i], d(store.at(Quantity::VoltagePct, point, TotalSlot, h)));
        }
        QVERIFY(in.currentAmps[4] > 0.0);
    }

    const Ieee519Assessment both = AssessIeee519(engine, Y2022, true);
    QVERIFY(both.pcc1.has_value());
    QCOMPARE(both.pcc1->tdd.limit, Ieee519TddLimitPct(13800.0, d(t.IscToIl[Pcc1])));
    // 89 % TDD fails everywhere; the 6-pulse 5th is the worst current order.
    QVERIFY(!both.pcc2.pass && !both.pcc2.tdd.pass);
    QCOMPARE(both.pcc2.currentWorst.order, 5);
    QCOMPARE(both.pcc2.currentWorst.value, d(store.at(Quantity::CurrentAmps, Pcc2, TotalSlot, 5)) *
                                               100.0 / d(t.FundamentalAmps[Pcc2]));
    const Ieee519Assessment pcc2Only = AssessIeee519(engine, Y2022, false);
    QVERIFY(!pcc2Only.pcc1.has_value());
    QCOMPARE(pcc2Only.pcc2.currentWorst.value, both.pcc2.currentWorst.value);
}

// Each folder of tests/data/assessment with inputs.json: hand-made inputs of one point and
// the result expected in each edition (derived in the folder's README).
void Ieee519Test::pointCases_data() {
    QTest::addColumn<QString>("folder");
    const QDir cases(QStringLiteral(QUORVANE_ASSESSMENT_CASES_DIR));
    int count = 0;
    for (const QString& name : cases.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!QDir(cases.filePath(name)).exists(QStringLiteral("inputs.json")))
            continue;
        QTest::newRow(qPrintable(name)) << cases.filePath(name);
        ++count;
    }
    QVERIFY2(count > 0, "no point cases");
}

void Ieee519Test::pointCases() {
    QFETCH(QString, folder);
    const QDir dir(folder);
    const QJsonObject inputs = readJson(dir.filePath(QStringLiteral("inputs.json")));
    const QJsonObject expected = readJson(dir.filePath(QStringLiteral("expected.json")));
    QVERIFY2(!inputs.isEmpty() && !expected.isEmpty(), "inputs.json or expected.json unreadable");

    Ieee519Inputs in;
    in.busVolts = inputs.value("busVolts").toDouble();
    in.iscToIl = inputs.value("iscToIl").toDouble();
    in.voltageThdPct = inputs.value("voltageThdPct").toDouble();
    in.tddPct = inputs.value("tddPct").toDouble();
    in.fundamentalAmps = inputs.value("fundamentalAmps").toDouble();
    in.currentAmps[0] = in.fundamentalAmps;
    in.voltagePct[0] = 100.0;
    readOrders(inputs.value("voltagePct").toObject(), in.voltagePct);
    readOrders(inputs.value("currentAmps").toObject(), in.currentAmps);

    for (const Ieee519Edition e : kIeee519Editions) {
        const QString key = QString::fromLatin1(Ieee519EditionKey(e));
        QStringList differences;
        quorvane::tests::compare(toJson(AssessIeee519Point(e, in)), expected.value(key), key,
                                 differences);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("\n  "))));
    }
}

QTEST_APPLESS_MAIN(Ieee519Test)
#include "test_ieee519.moc"
