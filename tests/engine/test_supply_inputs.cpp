// Reading the supply fields: the strict decimal parser, keeping the last good value of a
// field that does not parse, the whole-number frequency and the smallest rating.
#include <QTest>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "EngineFixture.h"
#include "engine/DecimalParser.h"

using namespace quorvane::engine;
using namespace quorvane::engine::test;

namespace {

// The SupplyInputs field of each supply text, in the order A101 … A108, A111D.
constexpr std::array<float SupplyInputs::*, 9> kSupplyValues = {
    &SupplyInputs::Pcc1Kva,          &SupplyInputs::Pcc1Volts, &SupplyInputs::Pcc1ImpedancePct,
    &SupplyInputs::Pcc1Isc,          &SupplyInputs::Pcc2Kva,   &SupplyInputs::Pcc2Volts,
    &SupplyInputs::Pcc2ImpedancePct, &SupplyInputs::Pcc2Isc,   &SupplyInputs::SourceFrequency};

// Index i here names the text that feeds kSupplyValues[i]; the loops below rely on the two arrays
// staying in the same order.
constexpr std::array<std::string SupplyFields::*, 9> kSupplyTexts = {
    &SupplyFields::A101, &SupplyFields::A102, &SupplyFields::A103,
    &SupplyFields::A104, &SupplyFields::A105, &SupplyFields::A106,
    &SupplyFields::A107, &SupplyFields::A108, &SupplyFields::A111D};

}  // namespace

// Most slots read fields through ReadSupplyInputs, which keeps a field's last good value when its
// text does not parse; parseDecimal tests the parser alone.
class SupplyInputsTest : public QObject {
    Q_OBJECT

  private slots:
    void parseDecimal_data();
    void parseDecimal();
    void unparsableTextsKeepLastValues_data();
    void unparsableTextsKeepLastValues();
    void eachFieldKeepsItsOwnValue_data();
    void eachFieldKeepsItsOwnValue();
    void frequencyIsWholeNumber_data();
    void frequencyIsWholeNumber();
    void smallestRating_data();
    void smallestRating();
};

void SupplyInputsTest::parseDecimal_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");

    // Accepted forms include surrounding blanks, a leading sign, a missing integer part or
    // fraction, and exponents.
    QTest::newRow("whole number") << "50000" << true << 50000.0;
    QTest::newRow("decimals") << "5.75" << true << 5.75;
    QTest::newRow("trailing zeros") << "8.00" << true << 8.0;
    QTest::newRow("zero") << "0" << true << 0.0;
    QTest::newRow("blanks around") << "  13800 " << true << 13800.0;
    QTest::newRow("minus sign") << "-3.5" << true << -3.5;
    QTest::newRow("plus sign") << "+2.5" << true << 2.5;
    QTest::newRow("no integer digits") << ".5" << true << 0.5;
    QTest::newRow("no decimal digits") << "5." << true << 5.0;
    QTest::newRow("exponent") << "1e3" << true << 1000.0;
    QTest::newRow("signed exponent") << "1.5E-2" << true << 0.015;

    // Rejected forms include a comma separator, inner blanks, hexadecimal, inf, nan, and "1e999",
    // which is out of double range. The value column is ignored for these rows.
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks only") << "   " << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("comma as decimal separator") << "12,5" << false << 0.0;
    QTest::newRow("trailing letter") << "12a" << false << 0.0;
    QTest::newRow("blank inside") << "1 2" << false << 0.0;
    QTest::newRow("point only") << "." << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("exponent without digits") << "1e" << false << 0.0;
    QTest::newRow("hexadecimal") << "0x10" << false << 0.0;
    QTest::newRow("infinity") << "inf" << false << 0.0;
    QTest::newRow("not a number") << "nan" << false << 0.0;
    QTest::newRow("out of range") << "1e999" << false << 0.0;
}

void SupplyInputsTest::parseDecimal() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, value);

    // ParseDecimal returns an empty optional when it rejects the text.
    const std::optional<double> parsed = ParseDecimal(text.toStdString());
    QCOMPARE(parsed.has_value(), accepted);
    if (accepted)
        QCOMPARE(*parsed, value);
}

void SupplyInputsTest::unparsableTextsKeepLastValues_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("letters") << "abc";
    QTest::newRow("two points") << "1.2.3";
}

// Every supply field keeps its last good value, so the estimate is that of the worked example.
void SupplyInputsTest::unparsableTextsKeepLastValues() {
    QFETCH(QString, text);

    Engine engine;
    feed(engine, workedExampleSupply());
    // This first read with good fields sets the last good values that the bad texts must leave in
    // place.
    engine.ReadSupplyInputs();
    const SupplyInputs before = engine.supplyInputs();

    SupplyFields bad = workedExampleSupply();
    // All nine texts get the same unparsable text at once.
    for (std::string SupplyFields::*field : kSupplyTexts)
        bad.*field = text.toStdString();
    engine.setSupplyFields(bad);
    engine.ReadSupplyInputs();
    for (float SupplyInputs::*value : kSupplyValues)
        QCOMPARE(engine.supplyInputs().*value, before.*value);

    const SystemTable table = systemTable({workedExampleDrive()});
    // Since every field kept its value, the estimate reproduces the worked example's 135.97 A and
    // ratio 230.78.
    QVERIFY(!engine.Calculate_Single_System(table, 1).failed);
    QUORVANE_COMPARE_PRINTED(engine.systemResults().LineAmps, "135.97");
    QUORVANE_COMPARE_PRINTED(engine.systemResults().ShortCircuitRatio, "230.78");
}

void SupplyInputsTest::eachFieldKeepsItsOwnValue_data() {
    QTest::addColumn<int>("field");
    // The names follow the order of kSupplyTexts, so the row index selects the matching member.
    const char* names[] = {"A101", "A102", "A103", "A104", "A105", "A106", "A107", "A108", "A111D"};
    for (int field = 0; field < 9; ++field)
        QTest::newRow(names[field]) << field;
}

// One field does not parse while the others change: only that field keeps its value.
void SupplyInputsTest::eachFieldKeepsItsOwnValue() {
    QFETCH(int, field);

    Engine engine;
    feed(engine, workedExampleSupply());
    engine.ReadSupplyInputs();
    const SupplyInputs before = engine.supplyInputs();

    // All nine fields are given good values that differ from the worked example, so a kept value
    // cannot be mistaken for a new one.
    SupplyFields changed;
    changed.A101 = "40000";
    changed.A102 = "12470";
    changed.A103 = "7.5";
    changed.A104 = "12000";
    changed.A105 = "1000";
    changed.A106 = "600";
    changed.A107 = "6";
    changed.A108 = "15000";
    changed.A111D = "50";
    const std::array<float, 9> changedValues = {40000.0f, 12470.0f, 7.5f,     12000.0f, 1000.0f,
                                                600.0f,   6.0f,     15000.0f, 50.0f};
    const auto index = static_cast<std::size_t>(field);
    changed.*kSupplyTexts[index] = "abc";
    engine.setSupplyFields(changed);
    engine.ReadSupplyInputs();

    for (std::size_t i = 0; i < kSupplyValues.size(); ++i) {
        // The unparsable field must still hold its value from before; every other field must take
        // its new value.
        const float expected = i == index ? before.*kSupplyValues[i] : changedValues[i];
        QCOMPARE(engine.supplyInputs().*kSupplyValues[i], expected);
    }
}

void SupplyInputsTest::frequencyIsWholeNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("frequency");

    // The frequency is rounded to the nearest whole number: 59.6 and 60.4 give 60, and 49.6 and
    // 50.4 give 50.
    QTest::newRow("59.6") << "59.6" << 60.0f;
    QTest::newRow("60") << "60" << 60.0f;
    QTest::newRow("60.4") << "60.4" << 60.0f;
    QTest::newRow("50.4") << "50.4" << 50.0f;
    QTest::newRow("49.6") << "49.6" << 50.0f;
}

void SupplyInputsTest::frequencyIsWholeNumber() {
    QFETCH(QString, text);
    QFETCH(float, frequency);

    SupplyFields supply = workedExampleSupply();
    supply.A111D = text.toStdString();
    Engine engine;
    feed(engine, supply);
    engine.ReadSupplyInputs();
    QCOMPARE(engine.supplyInputs().SourceFrequency, frequency);
}

void SupplyInputsTest::smallestRating_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("rating");

    // Zero, 0.05 and negative readings all become 0.1; 0.1 itself and anything above are kept.
    QTest::newRow("0") << "0" << 0.1f;
    QTest::newRow("0.05") << "0.05" << 0.1f;
    QTest::newRow("negative") << "-5" << 0.1f;
    QTest::newRow("0.1") << "0.1" << 0.1f;
    QTest::newRow("0.2") << "0.2" << 0.2f;
}

// A rating field reading below 0.1 kVA is taken as 0.1 kVA, and a system can still be
// estimated on such a transformer.
void SupplyInputsTest::smallestRating() {
    QFETCH(QString, text);
    QFETCH(float, rating);

    // The PCC1 and PCC2 rating fields are tested one at a time, each with a fresh engine.
    for (std::string SupplyFields::*field : {&SupplyFields::A101, &SupplyFields::A105}) {
        SupplyFields supply = workedExampleSupply();
        supply.*field = text.toStdString();
        Engine engine;
        feed(engine, supply);
        engine.ReadSupplyInputs();
        const SupplyInputs& inputs = engine.supplyInputs();
        QCOMPARE(field == &SupplyFields::A101 ? inputs.Pcc1Kva : inputs.Pcc2Kva, rating);

        const SystemTable table = systemTable({workedExampleDrive()});
        QVERIFY(!engine.Calculate_Single_System(table, 1).failed);
        const SystemResults& r = engine.systemResults();
        // With a 0.1 kVA transformer, the ratio and the voltage THD must still be finite, and the
        // ratio positive.
        QVERIFY(std::isfinite(r.ShortCircuitRatio) && r.ShortCircuitRatio > 0.0f);
        QVERIFY(std::isfinite(r.VoltageThdPct[Pcc1]) && std::isfinite(r.VoltageThdPct[Pcc2]));
        // The line current depends only on the drive, so it stays at the worked example's 135.97
        // A.
        QUORVANE_COMPARE_PRINTED(r.LineAmps, "135.97");
    }
}

QTEST_GUILESS_MAIN(SupplyInputsTest)
#include "test_supply_inputs.moc"
