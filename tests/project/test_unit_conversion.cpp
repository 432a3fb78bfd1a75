// Motor power between HP and kW: 0.746 kW per HP, 0.7457 for the fine selector.
#include <QTest>

#include "project/UnitConversion.h"

using namespace quorvane::project;

class UnitConversionTest : public QObject {
    Q_OBJECT

  private slots:
    void conversion_data();
    void conversion();
};

void UnitConversionTest::conversion_data() {
    QTest::addColumn<double>("hp");
    QTest::addColumn<double>("kw");

    QTest::newRow("10 HP") << 10.0 << 7.46;
    QTest::newRow("100 HP") << 100.0 << 74.6;
    QTest::newRow("zero") << 0.0 << 0.0;
}

void UnitConversionTest::conversion() {
    QFETCH(double, hp);
    QFETCH(double, kw);

    QCOMPARE(TsyUnitConversion::HpToKw(hp), kw);
    QCOMPARE(TsyUnitConversion::KwToHp(kw), hp);
}

QTEST_GUILESS_MAIN(UnitConversionTest)
#include "test_unit_conversion.moc"
