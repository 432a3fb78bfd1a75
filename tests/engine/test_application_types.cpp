// Converter type codes: captions, categories and the store slot each one writes.
#include <QTest>
#include <string>

#include "EngineFixture.h"

using namespace quorvane::engine;
using namespace quorvane::engine::test;

// Checks the caption, category and store slot of each converter type code in the same data row, so
// a change to any of the three lookups shows against the same code.
class ApplicationTypesTest : public QObject {
    Q_OBJECT

  private slots:
    void applicationType_data();
    void applicationType();
};

void ApplicationTypesTest::applicationType_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("slot");

    // Categories follow the pulse count: 0 for the linear load, 1 for every six-pulse variant
    // including both filters, then 2, 3 and 4 for twelve, eighteen and twenty-four pulse. Slots do
    // not follow code order: codes 2 and 3 share slot 2, codes 6 and 7 share slot 5, code 9 writes
    // slot 7 below code 8's slot 8, and no listed code writes slot 6 or 10.
    QTest::newRow("0") << 0 << "Linear Load" << 0 << 0;
    QTest::newRow("1") << 1 << "6 Pulse" << 1 << 1;
    QTest::newRow("2") << 2 << "6 Pulse with 3% Input Line Reactor" << 1 << 2;
    QTest::newRow("3") << 3 << "6 Pulse with 3% DC-Link Reactor" << 1 << 2;
    QTest::newRow("4") << 4 << "6 Pulse with 5% Input Line Reactor" << 1 << 3;
    QTest::newRow("5") << 5 << "6 Pulse with 3% Input Line Reactor and 3% DC-Link Reactor" << 1
                       << 4;
    QTest::newRow("6") << 6 << "6 Pulse with 5% Input Line Reactor and 3% DC-Link Reactor" << 1
                       << 5;
    QTest::newRow("7") << 7 << "6 Pulse with 8% Input Line Reactor" << 1 << 5;
    QTest::newRow("8") << 8 << "12 Pulse with isolation transformer and 3% DC-Link Reactor" << 2
                       << 8;
    QTest::newRow("9") << 9 << "12 Pulse with auto transformer and 3% DC-Link Reactor" << 2 << 7;
    QTest::newRow("10") << 10 << "18 Pulse with auto transformer and 3% DC-Link Reactor" << 3 << 9;
    QTest::newRow("11") << 11 << "24 Pulse with isolation transformer" << 4 << 11;
    QTest::newRow("12") << 12 << "6 Pulse with Active Filter" << 1 << 12;
    QTest::newRow("13") << 13 << "6 Pulse with Passive Filter" << 1 << 13;
    // Codes past 13 and below 0 give an empty caption and -1 for both category and slot.
    QTest::newRow("14") << 14 << "" << -1 << -1;
    QTest::newRow("-1") << -1 << "" << -1 << -1;
}

void ApplicationTypesTest::applicationType() {
    QFETCH(int, code);
    QFETCH(QString, caption);
    QFETCH(int, category);
    QFETCH(int, slot);

    // The caption passes through toQString as UTF-8 to compare with the column text, and the
    // category is cast to int to match its int column.
    QCOMPARE(toQString(ApplicationTypeCaption(code)), caption);
    QCOMPARE(static_cast<int>(GetSystemCategory(code)), category);
    QCOMPARE(ResultSlot(code), slot);
}

QTEST_GUILESS_MAIN(ApplicationTypesTest)
#include "test_application_types.moc"
