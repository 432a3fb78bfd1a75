// Figures as the user reads them: fixed decimals, rounding half away from zero, the
// locale's separators, at most ten significant digits, and the chart value formats.
#include <QLocale>
#include <QTest>
#include <cmath>
#include <limits>

#include "results/FormatNumber.h"

using namespace quorvane::results;

class FormatNumberTest : public QObject {
    Q_OBJECT

  private slots:
    void formatNumber_data();
    void formatNumber();
    void separatorsRule_data();
    void separatorsRule();
    void chartValue_data();
    void chartValue();
};

void FormatNumberTest::formatNumber_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    const QString us = QStringLiteral("en_US");
    QTest::newRow("grouping, one decimal") << 1234.54 << 1 << us << "1,234.5";
    QTest::newRow("millions") << 1234567.891 << 2 << us << "1,234,567.89";
    QTest::newRow("below a thousand") << 999.0 << 0 << us << "999";
    QTest::newRow("zero") << 0.0 << 2 << us << "0.00";
    QTest::newRow("half away from zero") << 2.5 << 0 << us << "3";
    QTest::newRow("negative half away from zero") << -2.5 << 0 << us << "-3";
    QTest::newRow("tie as the user reads it") << 0.15 << 1 << us << "0.2";
    QTest::newRow("tie in the second decimal") << 1.005 << 2 << us << "1.01";
    QTest::newRow("carry into a new group") << 999.96 << 1 << us << "1,000.0";
    QTest::newRow("a 32-bit figure") << static_cast<double>(89.05f) << 1 << us << "89.1";
    QTest::newRow("negative that rounds to zero") << -0.04 << 1 << us << "0.0";
    QTest::newRow("tenth significant digit rounds") << 123456789.87 << 2 << us << "123,456,789.90";
    QTest::newRow("digits past the tenth read as zeros")
        << 12345678901.5 << 1 << us << "12,345,678,900.0";
    QTest::newRow("ten significant digits of a small figure")
        << 0.000123456789012 << 15 << us << "0.000123456789000";
    QTest::newRow("negative decimals taken as none") << 12.6 << -3 << us << "13";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1 << us << "";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 1 << us << "";
    QTest::newRow("German") << 1234.54 << 1 << "de_DE"
                            << "1.234,5";
    QTest::newRow("German millions") << -1234567.5 << 0 << "de_DE"
                                     << "-1.234.568";
    QTest::newRow("French") << 1234.54 << 1 << "fr_FR"
                            << QStringLiteral("1") +
                                   QLocale(QStringLiteral("fr_FR")).groupSeparator() +
                                   QStringLiteral("234,5");
    QTest::newRow("Swiss German") << 1234.54 << 2 << "de_CH"
                                  << QStringLiteral("1") +
                                         QLocale(QStringLiteral("de_CH")).groupSeparator() +
                                         QStringLiteral("234.54");
}

void FormatNumberTest::formatNumber() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    QCOMPARE(FormatNumber(value, decimals, QLocale(locale)), expected);
}

void FormatNumberTest::separatorsRule_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("expected");  // 1234.5 with one decimal

    QTest::newRow("distinct pair kept") << "."
                                        << ","
                                        << "1.234,5";
    QTest::newRow("both points") << "."
                                 << "."
                                 << "1,234.5";
    QTest::newRow("both commas") << ","
                                 << ","
                                 << "1,234.5";
    QTest::newRow("blank group") << " "
                                 << ","
                                 << "1 234,5";
    QTest::newRow("no group separator") << ""
                                        << "."
                                        << "1234.5";
}

// Locales do not come with equal separators, so the rule is checked on the pairs.
void FormatNumberTest::separatorsRule() {
    QFETCH(QString, group);
    QFETCH(QString, decimal);
    QFETCH(QString, expected);

    QCOMPARE(FormatNumber(1234.5, 1, ChooseSeparators(group, decimal)), expected);
}

void FormatNumberTest::chartValue_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    const QString us = QStringLiteral("en_US");
    QTest::newRow("whole numbers with grouping") << 1234.6 << "#,##0" << us << "1,235";
    QTest::newRow("optional decimal shown") << 1234.56 << "#,##0.#" << us << "1,234.6";
    QTest::newRow("optional decimal dropped") << 12.04 << "#,##0.#" << us << "12";
    QTest::newRow("one decimal") << 3.0 << "#,##0.0" << us << "3.0";
    QTest::newRow("two decimals") << 3.0 << "#,##0.00" << us << "3.00";
    QTest::newRow("three decimals") << 1.2345 << "#,##0.000" << us << "1.235";
    QTest::newRow("up to two, one needed") << 2.5 << "#,##0.##" << us << "2.5";
    QTest::newRow("up to two, none needed") << 2.0 << "#,##0.##" << us << "2";
    QTest::newRow("up to two, both needed") << 2.456 << "#,##0.##" << us << "2.46";
    QTest::newRow("German") << 1234.5 << "#,##0.0"
                            << "de_DE"
                            << "1.234,5";
    QTest::newRow("unknown format as whole numbers") << 1234.6 << "0.00" << us << "1,235";
}

void FormatNumberTest::chartValue() {
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    QCOMPARE(FormatChartValue(value, format, QLocale(locale)), expected);
}

QTEST_APPLESS_MAIN(FormatNumberTest)
#include "test_format_number.moc"
