// The advisor's costs and margin in the settings store: defaults, a round trip, the keys
// and text they are kept as, and odd stored values that keep their defaults.
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "project/AdvisorSettings.h"
#include "project/Settings.h"

using namespace quorvane;
using namespace quorvane::project;

namespace {
const QString kKeyBase = QStringLiteral("SOFTWARE/TESSALY/ZEZEVE/SETUP/ADVISOR/");
}

class AdvisorSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void defaultsWhenNothingIsStored();
    void roundTrip();
    void storedAsDecimalText();
    void oddValuesKeepTheirDefaults_data();
    void oddValuesKeepTheirDefaults();

  private:
    void storeRaw(const QString& key, const QString& value) {
        m_settings->setValue(kKeyBase + key, value);
        m_settings->sync();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<TReg> m_reg;
};

void AdvisorSettingsTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<QSettings>(m_dir->filePath(QStringLiteral("settings.ini")),
                                             QSettings::IniFormat);
    m_reg = std::make_unique<TReg>(*m_settings);
}

void AdvisorSettingsTest::cleanup() {
    m_reg.reset();
    m_settings.reset();
    m_dir.reset();
}

void AdvisorSettingsTest::defaultsWhenNothingIsStored() {
    const engine::AdvisorOptions read = ReadAdvisorOptions(*m_reg);
    QVERIFY(read.costPerKw == engine::DefaultFrontEndCosts());
    QCOMPARE(read.marginPct, 10.0);
    // Other fields come from the given defaults untouched.
    engine::AdvisorOptions defaults;
    defaults.target = engine::AdvisorTarget::Ieee519_1992;
    defaults.includeIec = true;
    defaults.marginPct = 7.5;
    const engine::AdvisorOptions kept = ReadAdvisorOptions(*m_reg, defaults);
    QCOMPARE(kept.target, engine::AdvisorTarget::Ieee519_1992);
    QVERIFY(kept.includeIec);
    QCOMPARE(kept.marginPct, 7.5);
}

void AdvisorSettingsTest::roundTrip() {
    engine::AdvisorOptions options;
    for (std::size_t i = 0; i < options.costPerKw.size(); ++i)
        options.costPerKw[i] = 0.1 * static_cast<double>(i) + 1.0 / 3.0;
    options.marginPct = 12.25;
    WriteAdvisorOptions(*m_reg, options);
    QSettings other(m_settings->fileName(), QSettings::IniFormat);
    TReg otherReg(other);
    const engine::AdvisorOptions read = ReadAdvisorOptions(otherReg);
    QVERIFY(read.costPerKw == options.costPerKw);  // exact: shortest round-trip text
    QCOMPARE(read.marginPct, 12.25);
}

void AdvisorSettingsTest::storedAsDecimalText() {
    engine::AdvisorOptions options;
    options.costPerKw[12] = 2.5;
    options.marginPct = 0.0;
    WriteAdvisorOptions(*m_reg, options);
    QCOMPARE(m_settings->value(kKeyBase + "COST12").toString(), QStringLiteral("2.5"));
    QCOMPARE(m_settings->value(kKeyBase + "COST13").toString(), QStringLiteral("16"));
    QCOMPARE(m_settings->value(kKeyBase + "COST0").toString(), QStringLiteral("0"));
    QCOMPARE(m_settings->value(kKeyBase + "MARGIN").toString(), QStringLiteral("0"));
    QVERIFY(!m_settings->contains(kKeyBase + "COST14"));
}

void AdvisorSettingsTest::oddValuesKeepTheirDefaults_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    const double cost5 = engine::DefaultFrontEndCosts()[5];
    QTest::newRow("cost, text") << "COST5"
                                << "cheap" << cost5;
    QTest::newRow("cost, comma") << "COST5"
                                 << "3,5" << cost5;
    QTest::newRow("cost, negative") << "COST5"
                                    << "-1" << cost5;
    QTest::newRow("cost, infinite") << "COST5"
                                    << "inf" << cost5;
    QTest::newRow("cost, not a number") << "COST5"
                                        << "nan" << cost5;
    QTest::newRow("cost, empty") << "COST5"
                                 << "" << cost5;
    QTest::newRow("cost, blanks around") << "COST5"
                                         << " 4.75 " << 4.75;
    QTest::newRow("cost, zero") << "COST5"
                                << "0" << 0.0;
    QTest::newRow("margin, above 50") << "MARGIN"
                                      << "50.5" << 10.0;
    QTest::newRow("margin, 50") << "MARGIN"
                                << "50" << 50.0;
    QTest::newRow("margin, negative") << "MARGIN"
                                      << "-5" << 10.0;
    QTest::newRow("margin, text") << "MARGIN"
                                  << "ten" << 10.0;
}

void AdvisorSettingsTest::oddValuesKeepTheirDefaults() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(double, expected);
    storeRaw(key, text);
    const engine::AdvisorOptions read = ReadAdvisorOptions(*m_reg);
    QCOMPARE(key == u"MARGIN" ? read.marginPct : read.costPerKw[5], expected);
    // The other values are unaffected.
    QCOMPARE(read.costPerKw[12], engine::DefaultFrontEndCosts()[12]);
}

QTEST_APPLESS_MAIN(AdvisorSettingsTest)
#include "test_advisor_settings.moc"
