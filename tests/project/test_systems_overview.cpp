// What the systems overview shows for a category and for one system, read from the form.
#include <QTest>

#include "project/FormModel.h"
#include "project/SystemsOverview.h"
#include "project/Workspace.h"

using namespace quorvane;
using namespace quorvane::project;

namespace {

struct World {
    Workspace workspace;

    // Slot n (1-based, in the order given): type code, quantity, power in HP.
    void add(const char* name, int code, int quantity, float hp, float efficiency = 0.95f) {
        engine::SystemTable& table = workspace.systems;
        const int n = table.count() + 1;
        table.setCount(n);
        engine::SystemRecord& r = table.slot(n);
        r.SystemName = name;
        r.ApplicationType = code;
        r.Quantity = static_cast<std::uint16_t>(quantity);
        r.MotorHp = hp;
        r.MotorKw = hp * 0.746f;
        r.MotorEfficiency = efficiency;
    }
    QString text(const char* field) const {
        return workspace.form.text(QString::fromLatin1(field));
    }
    bool visible(const char* field) const {
        return workspace.form.isVisible(QString::fromLatin1(field));
    }
};

}  // namespace

class SystemsOverviewTest : public QObject {
    Q_OBJECT

  private slots:
    void categoryTotals_data();
    void categoryTotals();
    void mainSystemData_data();
    void mainSystemData();
    void invalidSystemWritesNothing();
    void figuresByFormatNumber_data();
    void figuresByFormatNumber();
    void catalogNumber_data();
    void catalogNumber();
};

void SystemsOverviewTest::categoryTotals_data() {
    QTest::addColumn<bool>("kilowatts");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("systems");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("unit");
    QTest::newRow("6 pulse, HP") << false << 1 << "6 Pulse Systems:"
                                 << "5"
                                 << "500.0"
                                 << "HP";
    QTest::newRow("6 pulse, kW") << true << 1 << "6 Pulse Systems:"
                                 << "5"
                                 << "373.0"
                                 << "kW";
    QTest::newRow("linear") << false << 0 << "Linear Load Systems:"
                            << "4"
                            << "200.0"
                            << "HP";
    QTest::newRow("empty category") << false << 4 << "24 Pulse Systems:"
                                    << "0"
                                    << "0.0"
                                    << "HP";
}

void SystemsOverviewTest::categoryTotals() {
    QFETCH(bool, kilowatts);
    QFETCH(int, category);
    QFETCH(QString, caption);
    QFETCH(QString, systems);
    QFETCH(QString, power);
    QFETCH(QString, unit);
    World w;
    w.workspace.options.UseKilowatts = kilowatts;
    w.add("A", 1, 2, 100.0f);
    w.add("B", 4, 3, 100.0f);  // also 6 pulse
    w.add("L", 0, 4, 50.0f);

    ShowCategoryTotals(w.workspace.project, category);
    QCOMPARE(w.text("lblCategoryCaption"), caption);
    QCOMPARE(w.text("lblCategorySystemsValue"), systems);
    QCOMPARE(w.text("lblCategoryPowerValue"), power);
    QCOMPARE(w.text("lblCategoryPowerUnits"), unit);
}

void SystemsOverviewTest::mainSystemData_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("reactorsShown");
    QTest::addColumn<QString>("dcLink");
    QTest::addColumn<QString>("acLine");
    QTest::addColumn<QString>("efficiencyCaption");
    QTest::newRow("linear load") << 0 << false << ""
                                 << ""
                                 << "Efficiency";
    QTest::newRow("6 pulse") << 1 << false << ""
                             << ""
                             << "Efficiency:";
    QTest::newRow("3% line reactor") << 2 << true << "N/A"
                                     << "3"
                                     << "Efficiency:";
    QTest::newRow("3% DC link") << 3 << true << "3"
                                << "N/A"
                                << "Efficiency:";
    QTest::newRow("5% line and DC link") << 6 << true << "3"
                                         << "5"
                                         << "Efficiency:";
    QTest::newRow("8% line reactor") << 7 << true << "N/A"
                                     << "8"
                                     << "Efficiency:";
    QTest::newRow("18 pulse") << 10 << true << "3"
                              << "N/A"
                              << "Efficiency:";
    QTest::newRow("24 pulse") << 11 << false << ""
                              << ""
                              << "Efficiency:";
    QTest::newRow("active filter") << 12 << false << ""
                                   << ""
                                   << "Efficiency:";
}

void SystemsOverviewTest::mainSystemData() {
    QFETCH(int, code);
    QFETCH(bool, reactorsShown);
    QFETCH(QString, dcLink);
    QFETCH(QString, acLine);
    QFETCH(QString, efficiencyCaption);
    World w;
    w.add("", code, 3, 75.0f, 0.935f);

    ShowMainSystemData(w.workspace.project, 1);
    QCOMPARE(w.text("lblSystemIdentificationValue"), "Load System: 001");
    QCOMPARE(w.text("lblSystemTypeValue"),
             QString::fromLatin1(engine::ApplicationTypeCaption(code).data()));
    QCOMPARE(w.visible("lblDcLinkChokeValue"), reactorsShown);
    QCOMPARE(w.visible("lblAcLineReactor"), reactorsShown);
    QCOMPARE(w.text("lblDcLinkChokeValue"), dcLink);
    QCOMPARE(w.text("lblAcLineReactorValue"), acLine);
    // A percentage follows a reactor's size, never "N/A".
    QCOMPARE(w.visible("lblDcLinkChokeUnits"), reactorsShown && dcLink != "N/A");
    QCOMPARE(w.visible("lblAcLineReactorUnits"), reactorsShown && acLine != "N/A");
    QCOMPARE(w.text("lblPowerValue"), "75.0");
    QCOMPARE(w.text("lblPowerUnits"), "HP");
    QCOMPARE(w.text("lblEfficiency"), efficiencyCaption);
    QCOMPARE(w.text("lblEfficiencyValue"), "0.94");
    QCOMPARE(w.text("lblNumberOfSystemsValue"), "3");
    QCOMPARE(w.text("lblCatalogNumberValue"), "N/A");
}

void SystemsOverviewTest::invalidSystemWritesNothing() {
    World w;
    w.add("Fan", 1, 1, 10.0f);
    w.add("Odd", 14, 1, 10.0f);  // a type outside every category
    for (const int n : {0, 2, 3})
        ShowMainSystemData(w.workspace.project, n);
    QVERIFY(!w.workspace.form.hasText(QStringLiteral("lblSystemIdentificationValue")));
}

// Every figure of the overview is written by FormatNumber: grouped, in the separators
// given (the desktop gives the user's).
void SystemsOverviewTest::figuresByFormatNumber_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QStringList>("expected");  // power, efficiency, quantity, totals
    QTest::newRow("US") << ","
                        << "." << QStringList{"1,500.0", "0.94", "1,200", "1,200", "1,800,000.0"};
    QTest::newRow("German") << "."
                            << ","
                            << QStringList{"1.500,0", "0,94", "1.200", "1.200", "1.800.000,0"};
}

void SystemsOverviewTest::figuresByFormatNumber() {
    QFETCH(QString, group);
    QFETCH(QString, decimal);
    QFETCH(QStringList, expected);
    World w;
    w.add("Mill", 1, 1200, 1500.0f, 0.935f);
    const NumberSeparators separators{group, decimal};

    ShowMainSystemData(w.workspace.project, 1, separators);
    ShowCategoryTotals(w.workspace.project, 1, separators);
    QCOMPARE(QStringList({w.text("lblPowerValue"), w.text("lblEfficiencyValue"),
                          w.text("lblNumberOfSystemsValue"), w.text("lblCategorySystemsValue"),
                          w.text("lblCategoryPowerValue")}),
             expected);
}

// The catalog number of the system shown, on the overview and on the (read-only) field
// of the system page.
void SystemsOverviewTest::catalogNumber_data() {
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << ""
                          << "N/A";
    QTest::newRow("given") << "AB-123"
                           << "AB-123";
}

void SystemsOverviewTest::catalogNumber() {
    QFETCH(QString, catalog);
    QFETCH(QString, shown);
    World w;
    w.add("Fan", 1, 1, 10.0f);
    w.workspace.systems.slot(1).CatalogNumber = catalog.toLatin1().constData();
    w.workspace.form.setText(QStringLiteral("CatalogNo"), QStringLiteral("typed earlier"));

    ShowMainSystemData(w.workspace.project, 1);
    QCOMPARE(w.text("lblCatalogNumberValue"), shown);
    QCOMPARE(w.text("CatalogNo"), shown);
}

QTEST_GUILESS_MAIN(SystemsOverviewTest)
#include "test_systems_overview.moc"
