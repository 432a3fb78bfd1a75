// The IEEE Information window: its fixed texts, the voltage limits read on every
// showing, and printing an image of it.
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "engine/EngineState.h"
#include "project/ProgramOptions.h"
#include "shell/LimitsInfoDialog.h"

using namespace quorvane;
using namespace quorvane::shell;

namespace {

QString labelText(const QWidget& window, const QString& name) {
    const auto* label = window.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(name);
}

}  // namespace

class LimitsInfoTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();

    void voltageLimits_data();
    void voltageLimits();
    void limitsReadOnEveryShowing();
    void formatFollowsLocale_data();
    void formatFollowsLocale();
    void fixedTexts_data();
    void fixedTexts();
    void buttons();
    void print_data();
    void print();
};

void LimitsInfoTest::initTestCase() {
    QLocale::setDefault(QLocale::c());
}

void LimitsInfoTest::voltageLimits_data() {
    QTest::addColumn<double>("special");
    QTest::addColumn<double>("general");
    QTest::addColumn<double>("dedicated");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("defaults") << 3.0 << 5.0 << 10.0 << QStringList{"3.0 %", "5.0 %", "10.0 %"};
    QTest::newRow("set in the setup")
        << 2.5 << 5.0 << 8.0 << QStringList{"2.5 %", "5.0 %", "8.0 %"};
    QTest::newRow("rounded to one decimal, no grouping")
        << 2.25 << 4.96 << 1234.5 << QStringList{"2.3 %", "5.0 %", "1234.5 %"};
}

void LimitsInfoTest::voltageLimits() {
    QFETCH(double, special);
    QFETCH(double, general);
    QFETCH(double, dedicated);
    QFETCH(QStringList, expected);
    project::ProgramOptions options;
    options.VoltageLimits = {special, general, dedicated};
    TLimInfo window(options);
    window.show();
    QCOMPARE(labelText(window, "lblSpecialLimit"), expected[0]);
    QCOMPARE(labelText(window, "lblGeneralLimit"), expected[1]);
    QCOMPARE(labelText(window, "lblDedicatedLimit"), expected[2]);
}

void LimitsInfoTest::limitsReadOnEveryShowing() {
    engine::VoltageThdLimits limits;
    TLimInfo window(limits);
    window.show();
    QCOMPARE(labelText(window, "lblSpecialLimit"), QStringLiteral("3.0 %"));
    window.hide();

    limits = {2.5, 5.0, 8.0};  // Program Setup changed them meanwhile
    window.show();
    QCOMPARE(labelText(window, "lblSpecialLimit"), QStringLiteral("2.5 %"));
    QCOMPARE(labelText(window, "lblGeneralLimit"), QStringLiteral("5.0 %"));
    QCOMPARE(labelText(window, "lblDedicatedLimit"), QStringLiteral("8.0 %"));
}

void LimitsInfoTest::formatFollowsLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("C") << QLocale::c() << 1234.56 << "1234.6 %";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << 1234.56 << "1234,6 %";
    QTest::newRow("US") << QLocale(QLocale::English, QLocale::UnitedStates) << 10.0 << "10.0 %";
}

void LimitsInfoTest::formatFollowsLocale() {
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatVoltageLimit(value, locale), expected);
}

void LimitsInfoTest::fixedTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("heading") << "lblHeading"
                             << "ANSI / IEEE-519";
    QTest::newRow("section") << "lblCurrentSection"
                             << "Current Distortion Limits";
    QTest::newRow("note") << "lblCurrentNote"
                          << "Harmonic Current Distortion Limits for general distribution "
                             "systems (120V through 69kV)";
    QTest::newRow("ratio caption") << "lblIscIlCaption"
                                   << "Isc/IL";
    QTest::newRow("TDD caption") << "lblTddCaption"
                                 << "TDD";
    const QStringList ratios{"<20", "20 - 50", "50 - 100", "100 - 1000", "> 1000"};
    const QStringList tdd{"5.0 %", "8.0 %", "12.0%", "15.0%", "20.0%"};
    for (int row = 1; row <= 5; ++row) {
        const QByteArray tag = QByteArray::number(row);
        QTest::newRow("ratio row " + tag)
            << QStringLiteral("lblIscIlRow%1").arg(row) << ratios[row - 1];
        QTest::newRow("TDD row " + tag) << QStringLiteral("lblTddRow%1").arg(row) << tdd[row - 1];
    }
    QTest::newRow("TDD note") << "lblTddNote"
                              << "TDD=Total Demand Distortion, in percent of IL";
    QTest::newRow("Isc note")
        << "lblIscNote"
        << "Isc = Maximum short circuit current at PCC (Point of Common Coupling)";
    QTest::newRow("IL note")
        << "lblIlNote"
        << "IL = Maximum demand load current at PCC (Point of Common Coupling)";
    QTest::newRow("voltage section") << "lblVoltageSection"
                                     << "Voltage Distortion Limits *";
    QTest::newRow("special") << "lblSpecialCaption"
                             << "Special";
    QTest::newRow("general") << "lblGeneralCaption"
                             << "General";
    QTest::newRow("dedicated") << "lblDedicatedCaption"
                               << "Dedicated";
    QTest::newRow("voltage note")
        << "lblVoltageNote"
        << "* Voltage Distortion Limits can be modified in the program setup.";
}

void LimitsInfoTest::fixedTexts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    // Whatever the limits, the same texts and the same five rows.
    for (const engine::VoltageThdLimits& limits :
         {engine::VoltageThdLimits{}, engine::VoltageThdLimits{0.5, 80.0, 99.9}}) {
        TLimInfo window(limits);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("IEEE Information"));
        QCOMPARE(labelText(window, name), text);
    }
}

void LimitsInfoTest::buttons() {
    engine::VoltageThdLimits limits;
    TLimInfo window(limits);
    window.show();
    auto* print = window.findChild<QPushButton*>(QStringLiteral("btnPrint"));
    auto* close = window.findChild<QPushButton*>(QStringLiteral("btnClose"));
    QVERIFY(print && close);
    QCOMPARE(print->text(), QStringLiteral("&Print"));
    QCOMPARE(print->toolTip(), QStringLiteral("Print Information"));
    QCOMPARE(close->text(), QStringLiteral("&Close"));
    QCOMPARE(close->toolTip(), QStringLiteral("Close window"));

    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

void LimitsInfoTest::print_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("printed") << true;
    QTest::newRow("print dialog cancelled") << false;
}

void LimitsInfoTest::print() {
    QFETCH(bool, confirmed);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("limits.pdf"));
    engine::VoltageThdLimits limits{2.5, 5.0, 8.0};
    TLimInfo window(limits);
    int dialogs = 0;
    window.setPrinterChooser([&](QWidget* parent) -> std::unique_ptr<QPrinter> {
        ++dialogs;
        if (parent != &window || !confirmed)
            return nullptr;
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });
    window.show();

    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    QCOMPARE(dialogs, 1);
    QCOMPARE(QFile::exists(pdf), confirmed);
    if (confirmed) {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.size() > 1000);
        QVERIFY(file.read(5).startsWith("%PDF"));
    }
    QVERIFY(window.isVisible());  // printing leaves the window open
    QCOMPARE(window.Print(), confirmed);
}

QTEST_MAIN(LimitsInfoTest)
#include "test_limits_info.moc"
