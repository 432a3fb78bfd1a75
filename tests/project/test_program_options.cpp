// Program options in the settings store: the chart value resolutions of PCC1 and PCC2.
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "project/ProgramOptions.h"
#include "project/Settings.h"

using namespace quorvane::project;

// Data-driven test: QtTest runs resolutions once for each row that resolutions_data adds, fetching
// that row's columns.
class ProgramOptionsTest : public QObject {
    Q_OBJECT

  private slots:
    void resolutions_data();
    void resolutions();
};

void ProgramOptionsTest::resolutions_data() {
    QTest::addColumn<QString>("stored");  // the same text under both keys; empty: none
    QTest::addColumn<int>("loaded");

    // Rows expect "2" and "3" to load as written, "9" to come back as 3, and "-1" or "fine" as 0,
    // so every row's loaded value lies from 0 to 3.
    QTest::newRow("missing") << "" << 0;
    QTest::newRow("0.01") << "2" << 2;
    QTest::newRow("0.001") << "3" << 3;
    QTest::newRow("above the list") << "9" << 3;
    QTest::newRow("below the list") << "-1" << 0;
    QTest::newRow("not a number") << "fine" << 0;
}

void ProgramOptionsTest::resolutions() {
    QFETCH(QString, stored);
    QFETCH(int, loaded);

    // A fresh INI file in a temporary directory gives each row an empty store.
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    TReg settings(store);
    // An empty row text writes neither key, which is how the missing row reaches the value loaded
    // when nothing is stored.
    if (!stored.isEmpty()) {
        settings.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("PCC1RESOLUTION"), stored);
        settings.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("PCC2RESOLUTION"), stored);
    }
    ProgramOptions options = LoadProgramOptions(settings);
    QCOMPARE(options.Pcc1Resolution, loaded);
    QCOMPARE(options.Pcc2Resolution, loaded);

    // Saved and read back, each key keeps its own value.
    options.Pcc1Resolution = 1;
    // PCC1 gets 1, a value no row loads, so a save or load that swapped or shared the two keys
    // would fail the checks below.
    options.Pcc2Resolution = loaded;
    SaveProgramOptions(settings, options,
                       {QStringLiteral("3.0"), QStringLiteral("5.0"), QStringLiteral("10.0")});
    const ProgramOptions again = LoadProgramOptions(settings);
    QCOMPARE(again.Pcc1Resolution, 1);
    QCOMPARE(again.Pcc2Resolution, loaded);
}

QTEST_GUILESS_MAIN(ProgramOptionsTest)
#include "test_program_options.moc"
