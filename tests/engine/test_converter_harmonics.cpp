// Converter spectra: the working table of each converter type and the lookup of a
// harmonic percentage by short-circuit ratio.
#include <QList>
#include <QTest>

#include "EngineFixture.h"
#include "engine/ConverterHarmonics.h"

using namespace quorvane::engine;
using namespace quorvane::engine::test;

namespace {

// The sixteen orders 6k ± 1 for k = 1 … 8, in ascending order, because producedOrders compares
// whole lists element by element.
const QList<int> kSixPulseOrders{5, 7, 11, 13, 17, 19, 23, 25, 29, 31, 35, 37, 41, 43, 47, 49};

}  // namespace

// Each test function reads the one set of tables held in m_tables.
class SpectrumTest : public QObject {
    Q_OBJECT

  private slots:
    // QTest runs this once before the first test function.
    void initTestCase() { m_tables = SpectrumTables::BuildSpectrumTables(); }

    void spectrumPct_data();
    void spectrumPct();
    void findSpectrumColumns_data();
    void findSpectrumColumns();
    void passiveFilterMultiplesOfFifth_data();
    void passiveFilterMultiplesOfFifth();
    void producedOrders_data();
    void producedOrders();
    void harmonicFreeTablesAreZero_data();
    void harmonicFreeTablesAreZero();

  private:
    SpectrumTables m_tables;
};

// The allowed error comes from the printed digits: "27.05" allows 0.005 plus 2e-6 × 27.05, and
// "42.3888" allows 0.00005 plus the same relative allowance.
void SpectrumTest::spectrumPct_data() {
    QTest::addColumn<int>("applicationType");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("printed");

    // Six-pulse: 0.9 × the plain six-pulse table.
    QTest::newRow("6 Pulse, ratio 0 reads column 1") << 1 << 0.0 << 5 << "27.05";
    // Ratio 10 reads the first interval at weight 0.5587, yet it prints the same as ratio 0. So
    // the first two columns must hold the same 5th-harmonic entry.
    QTest::newRow("6 Pulse, first interval, ratio 10") << 1 << 10.0 << 5 << "27.05";
    // 49.7 closes the interval from column 4 to column 5 at weight 1, so this is column 5 alone.
    // At 74.55 the weight is 0.5, so the next row is the mean of columns 5 and 6.
    QTest::newRow("6 Pulse, at breakpoint 49.7") << 1 << 49.7 << 5 << "42.3888";
    QTest::newRow("6 Pulse, halfway 49.7 to 99.4") << 1 << 74.55 << 5 << "51.00";
    // The worked-example ratio falls between columns 7 and 8 at weight 0.1073, so the result lies
    // close to column 7.
    QTest::newRow("6 Pulse, worked example ratio, 5th") << 1 << 230.77566 << 5 << "68.72";
    QTest::newRow("6 Pulse, worked example ratio, 7th") << 1 << 230.77566 << 7 << "51.39";
    QTest::newRow("6 Pulse, worked example ratio, 11th") << 1 << 230.77566 << 11 << "19.28";
    QTest::newRow("6 Pulse, last breakpoint, 5th") << 1 << 496.9 << 5 << "75.53";
    QTest::newRow("6 Pulse, last breakpoint, 7th") << 1 << 496.9 << 7 << "63.37";
    // Ratios past 496.9, and negative ratios, read column 8 unweighted and so match the
    // last-breakpoint rows.
    QTest::newRow("6 Pulse, above last breakpoint, 5th") << 1 << 1000.0 << 5 << "75.53";
    QTest::newRow("6 Pulse, above last breakpoint, 7th") << 1 << 1000.0 << 7 << "63.37";
    QTest::newRow("6 Pulse, negative ratio uses last column") << 1 << -5.0 << 5 << "75.53";
    // Order 3 is not among the six-pulse orders. Printed "0" has no decimals, so the allowed error
    // here is 0.5.
    QTest::newRow("6 Pulse, order not produced") << 1 << 100.0 << 3 << "0";

    // Reactor variants at a stiff source (last column), 5th harmonic.
    QTest::newRow("3% line reactor") << 2 << 1000.0 << 5 << "28.9627";
    QTest::newRow("3% DC-link reactor shares its table") << 3 << 1000.0 << 5 << "28.9627";
    QTest::newRow("5% line reactor") << 4 << 1000.0 << 5 << "23.6857";
    QTest::newRow("3% line and 3% DC-link reactor") << 5 << 1000.0 << 5 << "23.2213";
    QTest::newRow("5% line and 3% DC-link reactor") << 6 << 1000.0 << 5 << "22.1418";
    QTest::newRow("8% line reactor shares its table") << 7 << 1000.0 << 5 << "22.1418";

    // Passive filter: 3% reactor table / 12, fixed multiples of the 5th.
    QTest::newRow("Passive filter, ratio 10, 5th") << 13 << 10.0 << 5 << "2.3009";
    QTest::newRow("Passive filter, ratio 10, 7th") << 13 << 10.0 << 7 << "4.1415";
    QTest::newRow("Passive filter, ratio 10, 21st") << 13 << 10.0 << 21 << "0.2991";
    QTest::newRow("Passive filter, ratio 10, 35th") << 13 << 10.0 << 35 << "0.0486";

    // Twelve-, eighteen- and twenty-four-pulse: six columns, own breakpoints.
    QTest::newRow("12 Pulse isolation, ratio 1000, 11th") << 8 << 1000.0 << 11 << "6.118";
    QTest::newRow("12 Pulse auto, ratio 1000, 11th") << 9 << 1000.0 << 11 << "6.916";
    QTest::newRow("12 Pulse isolation, ratio 10, 11th") << 8 << 10.0 << 11 << "5.658";
    QTest::newRow("12 Pulse isolation, at breakpoint 93.9") << 8 << 93.9 << 11 << "5.635";
    QTest::newRow("12 Pulse isolation, at last breakpoint 469.6") << 8 << 469.6 << 11 << "6.118";
    QTest::newRow("18 Pulse, ratio 1000, 17th") << 10 << 1000.0 << 17 << "5.741";
    QTest::newRow("24 Pulse, ratio 1000, 23rd") << 11 << 1000.0 << 23 << "4.305";
}

// The columns and weight found for this ratio feed straight into SpectrumPct, which blends the two
// columns' entries for the order.
void SpectrumTest::spectrumPct() {
    QFETCH(int, applicationType);
    QFETCH(double, ratio);
    QFETCH(int, order);
    QFETCH(QString, printed);

    const SpectrumColumns columns = m_tables.FindSpectrumColumns(applicationType, ratio);
    QUORVANE_COMPARE_PRINTED(m_tables.SpectrumPct(applicationType, order, columns), printed);
}

// A ratio equal to a breakpoint closes the interval below it with weight 1, and any larger ratio
// moves on to the next pair. The fraction column is left empty wherever lo equals hi.
void SpectrumTest::findSpectrumColumns_data() {
    QTest::addColumn<int>("applicationType");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<QString>("fraction");  // empty: the weight does not matter (lo = hi)

    // Ratio 0 opens the first interval with weight 0.
    QTest::newRow("ratio 0") << 1 << 0.0 << 1 << 2 << "0";
    // The first interval runs from 0 to 17.9, so 10 / 17.9 = 0.5587.
    QTest::newRow("ratio 10") << 1 << 10.0 << 1 << 2 << "0.5587";
    QTest::newRow("second breakpoint ends the first interval") << 1 << 17.9 << 1 << 2 << "1";
    QTest::newRow("breakpoint 49.7 ends its interval") << 1 << 49.7 << 4 << 5 << "1";
    // The interval from 49.7 to 99.4 is 49.7 wide, so 0.1 / 49.7 = 0.0020.
    QTest::newRow("just above 49.7") << 1 << 49.8 << 5 << 6 << "0.0020";
    QTest::newRow("halfway 49.7 to 99.4") << 1 << 74.55 << 5 << 6 << "0.5";
    QTest::newRow("worked example ratio 230.78") << 1 << 230.77566 << 7 << 8 << "0.1073";
    QTest::newRow("last breakpoint 496.9") << 1 << 496.9 << 7 << 8 << "1";
    // Only a ratio strictly above the last breakpoint collapses to the last column. Every negative
    // ratio collapses there too.
    QTest::newRow("above the last breakpoint") << 1 << 496.91 << 8 << 8 << "";
    QTest::newRow("negative ratio") << 1 << -1.0 << 8 << 8 << "";
    QTest::newRow("linear load uses eight columns") << 0 << 1000.0 << 8 << 8 << "";
    // The multi-pulse types keep six columns and their own breakpoints: 17.5, 47 and 93.9 close
    // the first three intervals, and 469.6 closes the last.
    QTest::newRow("12 Pulse, breakpoint 17.5") << 8 << 17.5 << 1 << 2 << "1";
    QTest::newRow("12 Pulse, breakpoint 47") << 9 << 47.0 << 2 << 3 << "1";
    QTest::newRow("18 Pulse, between 93.9 and 187.9") << 10 << 140.9 << 4 << 5 << "0.5";
    QTest::newRow("24 Pulse, breakpoint 469.6") << 11 << 469.6 << 5 << 6 << "1";
    QTest::newRow("12 Pulse, above 469.6") << 8 << 1000.0 << 6 << 6 << "";
    // Codes with no table give column 0 for both lo and hi.
    QTest::newRow("code 14") << 14 << 100.0 << 0 << 0 << "";
    QTest::newRow("code 99") << 99 << 100.0 << 0 << 0 << "";
    QTest::newRow("code -1") << -1 << 100.0 << 0 << 0 << "";
}

// The weight is checked only when the row gives one, since it cannot change a reading whose lo and
// hi are the same column.
void SpectrumTest::findSpectrumColumns() {
    QFETCH(int, applicationType);
    QFETCH(double, ratio);
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(QString, fraction);

    const SpectrumColumns columns = m_tables.FindSpectrumColumns(applicationType, ratio);
    QCOMPARE(columns.lo, lo);
    QCOMPARE(columns.hi, hi);
    if (!fraction.isEmpty())
        QUORVANE_COMPARE_PRINTED(columns.fraction, fraction);
}

// The passive filter's entry for each order is a fixed multiple of its own 5th in the same column.
// The 21st gets a value here although the 3% reactor table has none for it.
void SpectrumTest::passiveFilterMultiplesOfFifth_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<double>("multiple");

    QTest::newRow("7th") << 7 << 1.8;
    QTest::newRow("11th") << 11 << 1.42;
    QTest::newRow("13th") << 13 << 0.42;
    QTest::newRow("17th") << 17 << 0.57;
    QTest::newRow("19th") << 19 << 0.39;
    QTest::newRow("21st, absent from the reactor table") << 21 << 0.13;
    QTest::newRow("23rd") << 23 << 0.34;
    QTest::newRow("25th") << 25 << 0.31;
    QTest::newRow("29th") << 29 << 0.21;
    QTest::newRow("31st") << 31 << 0.21;
}

void SpectrumTest::passiveFilterMultiplesOfFifth() {
    QFETCH(int, order);
    QFETCH(double, multiple);

    // The 5th of each column is the 3% reactor table's entry / 12.
    const double reactorFifth[8] = {27.610327, 27.610327, 28.184332, 29.862219,
                                    31.152243, 32.176304, 32.24585,  32.180737};
    constexpr int kPassiveFilter = 13;
    // The passive filter keeps the eight six-pulse columns, so each of them is checked against its
    // own reactor entry.
    QCOMPARE(m_tables.columnCount(kPassiveFilter), 8);
    for (int column = 1; column <= 8; ++column) {
        const double p5 = reactorFifth[column - 1] / 12.0;
        QUORVANE_COMPARE_CLOSE(m_tables.entry(kPassiveFilter, 5, column), p5, 1e-6);
        // Both checks use a relative tolerance of 1e-6, with no allowance for printed digits.
        QUORVANE_COMPARE_CLOSE(m_tables.entry(kPassiveFilter, order, column), multiple * p5, 1e-6);
    }
}

// Gives, per code, the column count and the produced orders in ascending order.
void SpectrumTest::producedOrders_data() {
    QTest::addColumn<int>("applicationType");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("orders");

    QList<int> passiveOrders = kSixPulseOrders;
    // The 21st goes just before the 23rd, between the 19th and the 23rd, so the list stays
    // ascending as harmonicOrders must return it.
    passiveOrders.insert(passiveOrders.indexOf(23), 21);

    QTest::newRow("Linear Load") << 0 << 8 << QList<int>{};
    QTest::newRow("6 Pulse") << 1 << 8 << kSixPulseOrders;
    QTest::newRow("6 Pulse with 3% Input Line Reactor") << 2 << 8 << kSixPulseOrders;
    QTest::newRow("6 Pulse with 3% DC-Link Reactor") << 3 << 8 << kSixPulseOrders;
    QTest::newRow("6 Pulse with 5% Input Line Reactor") << 4 << 8 << kSixPulseOrders;
    QTest::newRow("6 Pulse, 3% line and 3% DC-link reactor") << 5 << 8 << kSixPulseOrders;
    QTest::newRow("6 Pulse, 5% line and 3% DC-link reactor") << 6 << 8 << kSixPulseOrders;
    QTest::newRow("6 Pulse with 8% Input Line Reactor") << 7 << 8 << kSixPulseOrders;
    // The twelve-pulse types produce only the five orders listed and, like the other multi-pulse
    // types, keep six columns.
    QTest::newRow("12 Pulse isolation transformer") << 8 << 6 << QList<int>{11, 13, 23, 25, 35};
    QTest::newRow("12 Pulse auto transformer") << 9 << 6 << QList<int>{11, 13, 23, 25, 35};
    QTest::newRow("18 Pulse") << 10 << 6 << QList<int>{17, 19};
    QTest::newRow("24 Pulse") << 11 << 6 << QList<int>{23, 25};
    QTest::newRow("6 Pulse with Active Filter") << 12 << 8 << QList<int>{};
    QTest::newRow("6 Pulse with Passive Filter") << 13 << 8 << passiveOrders;
}

void SpectrumTest::producedOrders() {
    QFETCH(int, applicationType);
    QFETCH(int, columns);
    QFETCH(QList<int>, orders);

    QCOMPARE(m_tables.columnCount(applicationType), columns);
    const std::vector<int>& produced = m_tables.harmonicOrders(applicationType);
    QCOMPARE(QList<int>(produced.begin(), produced.end()), orders);

    // Every other order is 0 % in every column; every listed one is not.
    for (int order = 2; order <= kHarmonicOrders; ++order) {
        bool nonZero = false;
        for (int column = 1; column <= columns; ++column)
            nonZero = nonZero || m_tables.entry(applicationType, order, column) != 0.0f;
        QVERIFY2(nonZero == orders.contains(order), qPrintable(QString::number(order)));
    }
}

// Codes 0 and 12 are checked at ratios inside the first interval, mid-range, at the last
// breakpoint and past it, so each way of choosing columns is covered.
void SpectrumTest::harmonicFreeTablesAreZero_data() {
    QTest::addColumn<int>("applicationType");
    QTest::addColumn<double>("ratio");

    for (const double ratio : {0.0, 10.0, 100.0, 496.9, 5000.0}) {
        QTest::addRow("Linear Load at %g", ratio) << 0 << ratio;
        QTest::addRow("6 Pulse with Active Filter at %g", ratio) << 12 << ratio;
    }
}

// Every order from 2 to kHarmonicOrders must read 0, whatever columns the ratio selects.
void SpectrumTest::harmonicFreeTablesAreZero() {
    QFETCH(int, applicationType);
    QFETCH(double, ratio);

    const SpectrumColumns columns = m_tables.FindSpectrumColumns(applicationType, ratio);
    for (int order = 2; order <= kHarmonicOrders; ++order)
        QCOMPARE(m_tables.SpectrumPct(applicationType, order, columns), 0.0);
}

QTEST_GUILESS_MAIN(SpectrumTest)
#include "test_converter_harmonics.moc"
