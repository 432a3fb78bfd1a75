// IEEE 519 and IEC 61000-3-12 limits and the compliance verdicts of the points of
// common coupling.
#include <QTest>

#include "EngineFixture.h"
#include "engine/Limits.h"

using namespace quorvane::engine;
using namespace quorvane::engine::test;

namespace {

// The figures of one point: distortion figures and its percent and weighted spectra.
struct PointRows {
    double iscToIl = 0.0;
    double tddPct = 0.0;
    double vthdPct = 0.0;
    HarmonicStore::Row currentPct{};
    HarmonicStore::Row weightedCurrent{};

    PointRows(double ratio, double tdd, double vthd) : iscToIl(ratio), tddPct(tdd), vthdPct(vthd) {
        currentPct[0] = 100.0f;
    }
    void setPct(int order, float pct) { currentPct[static_cast<std::size_t>(order - 1)] = pct; }
    void setWeighted(int order, float value) {
        weightedCurrent[static_cast<std::size_t>(order - 1)] = value;
    }
    PointFigures figures() const {
        return {iscToIl, tddPct, vthdPct, &currentPct, &weightedCurrent};
    }
};

QString evaluate(const PointRows& rows, const VoltageThdLimits& limits = {}) {
    return verdictPattern(EvaluatePoint(rows.figures(), limits));
}

}  // namespace

class LimitsTest : public QObject {
    Q_OBJECT

  private slots:
    void ieeeBand_data();
    void ieeeBand();
    void ieeeHarmonicLimit_data();
    void ieeeHarmonicLimit();
    void iecLimits_data();
    void iecLimits();
    void ieeeVerdicts_data();
    void ieeeVerdicts();
    void iecVerdict_data();
    void iecVerdict();
    void voltageLimitsFromOptions();
    void pointsJudgedSeparately();
};

void LimitsTest::ieeeBand_data() {
    QTest::addColumn<double>("iscToIl");
    QTest::addColumn<int>("band");
    QTest::addColumn<double>("tddLimit");

    QTest::newRow("0") << 0.0 << 2 << 5.0;
    QTest::newRow("19.99") << 19.99 << 2 << 5.0;
    QTest::newRow("20") << 20.0 << 3 << 8.0;
    QTest::newRow("49.99") << 49.99 << 3 << 8.0;
    QTest::newRow("50") << 50.0 << 4 << 12.0;
    QTest::newRow("99.99") << 99.99 << 4 << 12.0;
    QTest::newRow("100") << 100.0 << 5 << 15.0;
    QTest::newRow("999.9") << 999.9 << 5 << 15.0;
    QTest::newRow("1000") << 1000.0 << 6 << 20.0;
    QTest::newRow("1e6") << 1e6 << 6 << 20.0;
    QTest::newRow("negative") << -0.01 << 6 << 20.0;
}

void LimitsTest::ieeeBand() {
    QFETCH(double, iscToIl);
    QFETCH(int, band);
    QFETCH(double, tddLimit);

    QCOMPARE(IeeeBand(iscToIl), band);
    QCOMPARE(IeeeTddLimitPct(band), tddLimit);
}

void LimitsTest::ieeeHarmonicLimit_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("band");
    QTest::addColumn<double>("limit");

    QTest::newRow("fundamental, band 2") << 1 << 2 << 100.0;
    QTest::newRow("fundamental, band 6") << 1 << 6 << 100.0;
    QTest::newRow("3rd, band 2") << 3 << 2 << 4.0;
    QTest::newRow("9th, band 6") << 9 << 6 << 15.0;
    QTest::newRow("11th, band 6") << 11 << 6 << 7.0;
    QTest::newRow("15th, band 3") << 15 << 3 << 3.5;
    QTest::newRow("17th, band 4") << 17 << 4 << 4.0;
    QTest::newRow("21st, band 5") << 21 << 5 << 5.0;
    QTest::newRow("23rd, band 5") << 23 << 5 << 2.0;
    QTest::newRow("33rd, band 6") << 33 << 6 << 2.5;
    QTest::newRow("35th, band 2") << 35 << 2 << 0.3;
    QTest::newRow("49th, band 6") << 49 << 6 << 1.4;
    QTest::newRow("2nd, band 4") << 2 << 4 << 2.5;
    QTest::newRow("10th, band 6") << 10 << 6 << 3.75;
    QTest::newRow("12th, band 4") << 12 << 4 << 1.13;
    QTest::newRow("16th, band 3") << 16 << 3 << 0.88;
    QTest::newRow("18th, band 5") << 18 << 5 << 1.25;
    QTest::newRow("22nd, band 2") << 22 << 2 << 0.38;
    QTest::newRow("24th, band 3") << 24 << 3 << 0.25;
    QTest::newRow("34th, band 6") << 34 << 6 << 0.63;
    QTest::newRow("36th, band 4") << 36 << 4 << 0.18;
    QTest::newRow("50th, band 6") << 50 << 6 << 0.35;
}

void LimitsTest::ieeeHarmonicLimit() {
    QFETCH(int, order);
    QFETCH(int, band);
    QFETCH(double, limit);

    QCOMPARE(IeeeHarmonicLimitPct(order, band), limit);
}

void LimitsTest::iecLimits_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("thc");
    QTest::addColumn<double>("pwhc");
    QTest::addColumn<double>("i5");
    QTest::addColumn<double>("i7");
    QTest::addColumn<double>("i11");
    QTest::addColumn<double>("i13");

    QTest::newRow("10") << 10.0 << 10.1 << 20.7 << 8.9 << 5.6 << 2.4 << 1.45;
    QTest::newRow("100") << 100.0 << 20.0 << 27.0 << 17.0 << 11.0 << 6.0 << 3.7;
    QTest::newRow("400 takes the values at 350")
        << 400.0 << 48.0 << 45.0 << 40.0 << 25.0 << 15.0 << 10.0;
    QTest::newRow("350 takes the values at 350")
        << 350.0 << 48.0 << 45.0 << 40.0 << 25.0 << 15.0 << 10.0;
    QTest::newRow("349 is on the line")
        << 349.0 << 47.39 << 44.43 << 39.41 << 25.94 << 15.96 << 9.925;
    QTest::newRow("0 is on the line") << 0.0 << 9.0 << 20.0 << 8.0 << 5.0 << 2.0 << 1.2;
    QTest::newRow("negative takes the values at 0")
        << -5.0 << 13.0 << 22.0 << 10.7 << 7.2 << 3.1 << 2.0;
}

void LimitsTest::iecLimits() {
    QFETCH(double, ratio);
    QFETCH(double, thc);
    QFETCH(double, pwhc);
    QFETCH(double, i5);
    QFETCH(double, i7);
    QFETCH(double, i11);
    QFETCH(double, i13);

    const IecLimitSet limits = ComputeIecLimits(ratio);
    QUORVANE_COMPARE_CLOSE(limits.Thc, thc, 1e-9);
    QUORVANE_COMPARE_CLOSE(limits.Pwhc, pwhc, 1e-9);
    QUORVANE_COMPARE_CLOSE(limits.I5, i5, 1e-9);
    QUORVANE_COMPARE_CLOSE(limits.I7, i7, 1e-9);
    QUORVANE_COMPARE_CLOSE(limits.I11, i11, 1e-9);
    QUORVANE_COMPARE_CLOSE(limits.I13, i13, 1e-9);
}

void LimitsTest::ieeeVerdicts_data() {
    QTest::addColumn<double>("iscToIl");
    QTest::addColumn<double>("tdd");
    QTest::addColumn<double>("vthd");
    QTest::addColumn<QString>("verdicts");  // Special, General, Dedicated, IEC

    // Current: a TDD equal to its band's limit complies. IEC THC stays above the TDD here
    // except where said.
    QTest::newRow("TDD at the 12 % limit of Isc/IL 50") << 50.0 << 12.0 << 0.0 << "YYYY";
    QTest::newRow("TDD above the 12 % limit") << 50.0 << 12.01 << 0.0 << "NNNY";
    QTest::newRow("Isc/IL 19.99 allows 5 %") << 19.99 << 5.0 << 0.0 << "YYYY";
    QTest::newRow("Isc/IL 19.99 refuses 8 %") << 19.99 << 8.0 << 0.0 << "NNNY";
    QTest::newRow("Isc/IL 20 allows 8 %") << 20.0 << 8.0 << 0.0 << "YYYY";
    QTest::newRow("Isc/IL 999 refuses 20 %") << 999.0 << 20.0 << 0.0 << "NNNY";
    QTest::newRow("Isc/IL 1000 allows 20 %") << 1000.0 << 20.0 << 0.0 << "YYYY";
    QTest::newRow("negative Isc/IL allows 20 %, IEC THC 13 does not")
        << -1.0 << 20.0 << 0.0 << "YYYN";
    // Voltage, default limits 3, 5 and 10 %: a THD equal to a limit complies.
    QTest::newRow("voltage THD 3.0") << 50.0 << 0.0 << 3.0 << "YYYY";
    QTest::newRow("voltage THD 3.01") << 50.0 << 0.0 << 3.01 << "NYYY";
    QTest::newRow("voltage THD 5.0") << 50.0 << 0.0 << 5.0 << "NYYY";
    QTest::newRow("voltage THD 5.01") << 50.0 << 0.0 << 5.01 << "NNYY";
    QTest::newRow("voltage THD 10.0") << 50.0 << 0.0 << 10.0 << "NNYY";
    QTest::newRow("voltage THD 10.01") << 50.0 << 0.0 << 10.01 << "NNNY";
    QTest::newRow("current and voltage both fail") << 50.0 << 13.0 << 4.0 << "NNNY";
}

void LimitsTest::ieeeVerdicts() {
    QFETCH(double, iscToIl);
    QFETCH(double, tdd);
    QFETCH(double, vthd);
    QFETCH(QString, verdicts);

    const PointRows rows(iscToIl, tdd, vthd);
    QCOMPARE(evaluate(rows), verdicts);
}

void LimitsTest::iecVerdict_data() {
    QTest::addColumn<double>("iscToIl");
    QTest::addColumn<double>("tdd");
    QTest::addColumn<int>("order");  // order of the percentage below (0: none)
    QTest::addColumn<float>("pct");
    QTest::addColumn<int>("weightedOrder");  // order of the weighted entry below (0: none)
    QTest::addColumn<float>("weighted");
    QTest::addColumn<QString>("verdicts");  // Special, General, Dedicated, IEC

    // From Isc/IL 350 on: THC 48, PWHC 45, I5 40, I7 25, I11 15, I13 10; equal complies.
    QTest::newRow("THC at its limit") << 1000.0 << 48.0 << 0 << 0.0f << 0 << 0.0f << "NNNY";
    QTest::newRow("THC above") << 1000.0 << 48.01 << 0 << 0.0f << 0 << 0.0f << "NNNN";
    QTest::newRow("I5 at its limit") << 1000.0 << 0.0 << 5 << 40.0f << 0 << 0.0f << "YYYY";
    QTest::newRow("I5 above") << 1000.0 << 0.0 << 5 << 40.01f << 0 << 0.0f << "YYYN";
    QTest::newRow("I7 at its limit") << 1000.0 << 0.0 << 7 << 25.0f << 0 << 0.0f << "YYYY";
    QTest::newRow("I7 above") << 1000.0 << 0.0 << 7 << 25.01f << 0 << 0.0f << "YYYN";
    QTest::newRow("I11 at its limit") << 1000.0 << 0.0 << 11 << 15.0f << 0 << 0.0f << "YYYY";
    QTest::newRow("I11 above") << 1000.0 << 0.0 << 11 << 15.01f << 0 << 0.0f << "YYYN";
    QTest::newRow("I13 at its limit") << 1000.0 << 0.0 << 13 << 10.0f << 0 << 0.0f << "YYYY";
    QTest::newRow("I13 above") << 1000.0 << 0.0 << 13 << 10.01f << 0 << 0.0f << "YYYN";
    QTest::newRow("I13 above 1.45 at Isc/IL 10")
        << 10.0 << 0.0 << 13 << 1.5f << 0 << 0.0f << "YYYN";
    QTest::newRow("other orders are not IEC limits")
        << 1000.0 << 0.0 << 17 << 30.0f << 0 << 0.0f << "YYYY";
    // Individual IEEE harmonic limits do not decide: the 5th above 4 % at Isc/IL 10.
    QTest::newRow("IEEE 5th above its 4 % limit")
        << 10.0 << 4.5 << 5 << 4.5f << 0 << 0.0f << "YYYY";
    // PWHC: √(Σ h = 14 … 40 of the weighted current); 45² = 2025.
    QTest::newRow("PWHC at its limit") << 1000.0 << 0.0 << 0 << 0.0f << 14 << 2025.0f << "YYYY";
    QTest::newRow("PWHC above, order 14") << 1000.0 << 0.0 << 0 << 0.0f << 14 << 2026.0f << "YYYN";
    QTest::newRow("PWHC above, order 40") << 1000.0 << 0.0 << 0 << 0.0f << 40 << 2026.0f << "YYYN";
    QTest::newRow("PWHC leaves out order 13") << 1000.0 << 0.0 << 0 << 0.0f << 13 << 1e6f << "YYYY";
    QTest::newRow("PWHC leaves out order 41") << 1000.0 << 0.0 << 0 << 0.0f << 41 << 1e6f << "YYYY";
}

void LimitsTest::iecVerdict() {
    QFETCH(double, iscToIl);
    QFETCH(double, tdd);
    QFETCH(int, order);
    QFETCH(float, pct);
    QFETCH(int, weightedOrder);
    QFETCH(float, weighted);
    QFETCH(QString, verdicts);

    PointRows rows(iscToIl, tdd, 0.0);
    if (order > 0)
        rows.setPct(order, pct);
    if (weightedOrder > 0)
        rows.setWeighted(weightedOrder, weighted);
    QCOMPARE(evaluate(rows), verdicts);
}

void LimitsTest::voltageLimitsFromOptions() {
    VoltageThdLimits limits;
    limits.Special = 2.0;
    limits.General = 4.0;
    limits.Dedicated = 6.0;

    QCOMPARE(evaluate(PointRows(50.0, 0.0, 4.0), limits), QStringLiteral("NYYY"));
    QCOMPARE(evaluate(PointRows(50.0, 0.0, 6.5), limits), QStringLiteral("NNNY"));
}

// PCC1 and PCC2 are judged on their own figures; PCC3, which always mirrors PCC2, takes
// PCC2's verdicts.
void LimitsTest::pointsJudgedSeparately() {
    const PointRows pcc1(50.0, 13.0, 0.0);  // above the 12 % TDD limit
    const PointRows pcc2(50.0, 5.0, 4.0);   // voltage THD above the special limit

    const ComplianceVerdicts verdicts = EvaluateCompliance(pcc1.figures(), pcc2.figures(), {});
    QCOMPARE(verdictPattern(verdicts), QStringLiteral("NNNY NYYY NYYY"));
}

QTEST_GUILESS_MAIN(LimitsTest)
#include "test_limits.moc"
