// Golden cases: every folder in tests/data/cases holds a project file and the output of
// `quorvane-cli estimate project.QVRProj --json` expected for it (where each figure comes
// from is in the README there). One row per folder, found when the test runs, so a new
// case needs no code. Numbers may differ by a relative 1e-6 (a few steps of a 32-bit
// float); keys, texts, booleans and nulls must match exactly.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "JsonCompare.h"
#include "tests/common/CliRun.h"

namespace {

using quorvane::tests::compare;

constexpr qsizetype kShownDifferences = 20;

const QString kProjectFile = QStringLiteral("project.QVRProj");
const QString kExpectedFile = QStringLiteral("expected.json");

}  // namespace

class GoldenCasesTest : public QObject {
    Q_OBJECT

  private:
    QDir m_cases{QStringLiteral(QUORVANE_GOLDEN_CASES_DIR)};
    QTemporaryDir m_config;

    QStringList caseNames() const {
        return m_cases.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

  private slots:
    void initTestCase();
    void estimateMatchesExpected_data();
    void estimateMatchesExpected();
    void comparisonCatchesDrift_data();
    void comparisonCatchesDrift();
};

void GoldenCasesTest::initTestCase() {
    QVERIFY(m_config.isValid());
    QVERIFY2(!caseNames().isEmpty(),
             qPrintable(QStringLiteral("no case folders in ") + m_cases.path()));
}

void GoldenCasesTest::estimateMatchesExpected_data() {
    QTest::addColumn<QString>("folder");
    for (const QString& name : caseNames())
        QTest::newRow(qPrintable(name)) << m_cases.filePath(name);
}

void GoldenCasesTest::estimateMatchesExpected() {
    QFETCH(QString, folder);
    const QDir dir(folder);
    QVERIFY2(dir.exists(kProjectFile),
             qPrintable(dir.filePath(kProjectFile) + QStringLiteral(" is missing")));
    QFile expectedFile(dir.filePath(kExpectedFile));
    QVERIFY2(expectedFile.open(QIODevice::ReadOnly),
             qPrintable(expectedFile.fileName() + QStringLiteral(" cannot be read")));
    QJsonParseError parseError;
    const QJsonDocument expected = QJsonDocument::fromJson(expectedFile.readAll(), &parseError);
    QVERIFY2(parseError.error == QJsonParseError::NoError && expected.isObject(),
             qPrintable(expectedFile.fileName() + QStringLiteral(": ") + parseError.errorString()));

    // Run in the case folder with the file's bare name, so "file" is the same everywhere;
    // an empty settings folder keeps the user's own options out.
    const quorvane::tests::CliRun run = quorvane::tests::RunCli(
        QStringLiteral(QUORVANE_CLI),
        {QStringLiteral("estimate"), kProjectFile, QStringLiteral("--json")}, m_config.path(),
        folder);
    QVERIFY2(run.finished, "quorvane-cli did not finish");
    const QByteArray& out = run.out;
    const QByteArray& err = run.err;

    const QJsonDocument actual = QJsonDocument::fromJson(out, &parseError);
    QVERIFY2(parseError.error == QJsonParseError::NoError && actual.isObject(),
             qPrintable(QStringLiteral("output is not a JSON object: ") + parseError.errorString() +
                        QStringLiteral("\n") + QString::fromUtf8(err)));
    // A calculation error is reported both ways: in "error" and by exit code 1.
    const int expectedExit = expected.object().value(QStringLiteral("error")).isNull() ? 0 : 1;
    QVERIFY2(run.exitCode == expectedExit,
             qPrintable(QStringLiteral("exit code %1, expected %2; standard error: %3")
                            .arg(run.exitCode)
                            .arg(expectedExit)
                            .arg(QString::fromUtf8(err))));

    QStringList differences;
    compare(QJsonValue(actual.object()), QJsonValue(expected.object()), QString(), differences);
    if (!differences.isEmpty()) {
        const qsizetype total = differences.size();
        if (total > kShownDifferences) {
            differences.resize(kShownDifferences);
            differences << QStringLiteral("... and %1 more").arg(total - kShownDifferences);
        }
        QFAIL(qPrintable(QStringLiteral("%1 difference(s) from %2:\n  ")
                             .arg(total)
                             .arg(expectedFile.fileName()) +
                         differences.join(QStringLiteral("\n  "))));
    }
}

// The comparison itself: what must count as a difference and what must not.
void GoldenCasesTest::comparisonCatchesDrift_data() {
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("differences");

    QTest::newRow("same") << QByteArray(R"({"a": 1.5, "b": [true, null, "x"]})")
                          << QByteArray(R"({"b": [true, null, "x"], "a": 1.5})") << QStringList{};
    QTest::newRow("within tolerance")
        << QByteArray(R"({"a": 121.17652})") << QByteArray(R"({"a": 121.17660})") << QStringList{};
    QTest::newRow("zero is exact")
        << QByteArray(R"({"a": 0})") << QByteArray(R"({"a": 0.0})") << QStringList{};
    QTest::newRow("beyond tolerance")
        << QByteArray(R"({"a": {"b": 121.17652}})") << QByteArray(R"({"a": {"b": 121.1768}})")
        << QStringList{QStringLiteral("a.b: 121.17652, expected 121.1768")};
    QTest::newRow("nonzero where zero expected")
        << QByteArray(R"({"a": 1e-30})") << QByteArray(R"({"a": 0})")
        << QStringList{QStringLiteral("a: 1e-30, expected 0")};
    QTest::newRow("sign") << QByteArray(R"({"a": -2})") << QByteArray(R"({"a": 2})")
                          << QStringList{QStringLiteral("a: -2, expected 2")};
    QTest::newRow("array entry") << QByteArray(R"({"s": [100, 0, 3]})")
                                 << QByteArray(R"({"s": [100, 0, 4]})")
                                 << QStringList{QStringLiteral("s[2]: 3, expected 4")};
    QTest::newRow("array length") << QByteArray(R"({"s": [1, 2]})")
                                  << QByteArray(R"({"s": [1, 2, 3]})")
                                  << QStringList{QStringLiteral("s: 2 entries, expected 3")};
    QTest::newRow("boolean") << QByteArray(R"({"iec": true})") << QByteArray(R"({"iec": false})")
                             << QStringList{QStringLiteral("iec: true, expected false")};
    QTest::newRow("text") << QByteArray(R"({"problem": "x"})") << QByteArray(R"({"problem": ""})")
                          << QStringList{QStringLiteral(R"(problem: "x", expected "")")};
    QTest::newRow("type") << QByteArray(R"({"error": "Calculation Error Code: 0001"})")
                          << QByteArray(R"({"error": null})")
                          << QStringList{QStringLiteral(
                                 R"(error: "Calculation Error Code: 0001", expected null)")};
    QTest::newRow("number as text") << QByteArray(R"({"a": "1"})") << QByteArray(R"({"a": 1})")
                                    << QStringList{QStringLiteral(R"(a: "1", expected 1)")};
    QTest::newRow("missing and extra keys")
        << QByteArray(R"({"a": 1, "c": 3})") << QByteArray(R"({"a": 1, "b": 2})")
        << QStringList{QStringLiteral("b: missing"), QStringLiteral("c: not expected (3)")};
}

void GoldenCasesTest::comparisonCatchesDrift() {
    QFETCH(QByteArray, actual);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, differences);
    QStringList found;
    compare(QJsonValue(QJsonDocument::fromJson(actual).object()),
            QJsonValue(QJsonDocument::fromJson(expected).object()), QString(), found);
    QCOMPARE(found, differences);
}

QTEST_GUILESS_MAIN(GoldenCasesTest)
#include "test_golden_cases.moc"
