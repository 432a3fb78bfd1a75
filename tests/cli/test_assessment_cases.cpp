// Assessment cases: every folder in tests/data/assessment that holds a project file also
// holds the `assessments` object that `quorvane-cli estimate project.QVRProj --json` must
// print for it, derived by hand in the folder's README. A folder may hold settings.txt,
// lines of "key=value" written into the settings store before the run (e.g. PCC1 not
// specified). Only the `assessments` key is compared here; the golden cases in
// tests/data/cases pin the whole output.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "JsonCompare.h"
#include "tests/common/CliRun.h"

namespace {

const QString kProjectFile = QStringLiteral("project.QVRProj");
const QString kExpectedFile = QStringLiteral("expected.json");
const QString kSettingsFile = QStringLiteral("settings.txt");

}  // namespace

class AssessmentCasesTest : public QObject {
    Q_OBJECT

  private:
    QDir m_cases{QStringLiteral(QUORVANE_ASSESSMENT_CASES_DIR)};

  private slots:
    void estimateMatchesExpected_data();
    void estimateMatchesExpected();
};

void AssessmentCasesTest::estimateMatchesExpected_data() {
    QTest::addColumn<QString>("folder");
    int cases = 0;
    for (const QString& name : m_cases.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!QDir(m_cases.filePath(name)).exists(kProjectFile))
            continue;  // a case of the engine test, judged on hand-made inputs
        QTest::newRow(qPrintable(name)) << m_cases.filePath(name);
        ++cases;
    }
    QVERIFY2(cases > 0, qPrintable(QStringLiteral("no project folders in ") + m_cases.path()));
}

void AssessmentCasesTest::estimateMatchesExpected() {
    QFETCH(QString, folder);
    const QDir dir(folder);
    QFile expectedFile(dir.filePath(kExpectedFile));
    QVERIFY2(expectedFile.open(QIODevice::ReadOnly),
             qPrintable(expectedFile.fileName() + QStringLiteral(" cannot be read")));
    QJsonParseError parseError;
    const QJsonDocument expected = QJsonDocument::fromJson(expectedFile.readAll(), &parseError);
    QVERIFY2(parseError.error == QJsonParseError::NoError && expected.isObject(),
             qPrintable(expectedFile.fileName() + QStringLiteral(": ") + parseError.errorString()));

    QTemporaryDir config;
    QVERIFY(config.isValid());
    if (QFile settingsFile(dir.filePath(kSettingsFile)); settingsFile.exists()) {
        QVERIFY(settingsFile.open(QIODevice::ReadOnly | QIODevice::Text));
        QSettings store(QDir(config.path()).filePath(QStringLiteral("Tessaly/Quorvane.conf")),
                        QSettings::IniFormat);
        while (!settingsFile.atEnd()) {
            const QString line = QString::fromUtf8(settingsFile.readLine()).trimmed();
            const qsizetype equals = line.indexOf(u'=');
            if (line.isEmpty() || line.startsWith(u'#') || equals < 0)
                continue;
            store.setValue(line.left(equals), line.mid(equals + 1));
        }
        store.sync();
        QCOMPARE(store.status(), QSettings::NoError);
    }

    const quorvane::tests::CliRun run = quorvane::tests::RunCli(
        QStringLiteral(QUORVANE_CLI),
        {QStringLiteral("estimate"), kProjectFile, QStringLiteral("--json")}, config.path(),
        folder);
    QVERIFY2(run.finished, "quorvane-cli did not finish");
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QJsonDocument actual = QJsonDocument::fromJson(run.out, &parseError);
    QVERIFY2(parseError.error == QJsonParseError::NoError && actual.isObject(),
             qPrintable(parseError.errorString()));

    const QString key = QStringLiteral("assessments");
    QStringList differences;
    quorvane::tests::compare(actual.object().value(key), expected.object().value(key), key,
                             differences);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("\n  "))));
}

QTEST_GUILESS_MAIN(AssessmentCasesTest)
#include "test_assessment_cases.moc"
