// Golden cases: every folder in tests/data/cases holds a project file and the output of
// `quorvane-cli estimate project.QVRProj --json` expected for it (where each figure comes
// from is in the README there). One row per folder, found when the test runs, so a new
// case needs no code. Numbers may differ by a relative 1e-6 (a few steps of a 32-bit
// float); keys, texts, booleans and nulls must match exactly.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kRelativeTolerance = 1e-6;
constexpr qsizetype kShownDifferences = 20;

const QString kProjectFile = QStringLiteral("project.QVRProj");
const QString kExpectedFile = QStringLiteral("expected.json");

QString describe(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QString::number(value.toDouble(), 'g', 9);
    case QJsonValue::String:
        return u'"' + value.toString() + u'"';
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

bool numbersMatch(double actual, double expected) {
    return std::fabs(actual - expected) <=
           kRelativeTolerance * std::max(std::fabs(actual), std::fabs(expected));
}

// Appends to `differences` one line per place where `actual` departs from `expected`,
// named by its path in the document (e.g. "project.pcc2.harmonicAmps", "spectra.pcc1.
// currentPct[4]").
void compare(const QJsonValue& actual, const QJsonValue& expected, const QString& path,
             QStringList& differences) {
    const QString where = path.isEmpty() ? QStringLiteral("(document)") : path;
    if (actual.type() != expected.type()) {
        differences << where + QStringLiteral(": ") + describe(actual) +
                           QStringLiteral(", expected ") + describe(expected);
        return;
    }
    switch (expected.type()) {
    case QJsonValue::Double:
        if (!numbersMatch(actual.toDouble(), expected.toDouble()))
            differences << where + QStringLiteral(": ") + describe(actual) +
                               QStringLiteral(", expected ") + describe(expected);
        return;
    case QJsonValue::Array: {
        const QJsonArray a = actual.toArray();
        const QJsonArray e = expected.toArray();
        if (a.size() != e.size()) {
            differences
                << where + QStringLiteral(": %1 entries, expected %2").arg(a.size()).arg(e.size());
            return;
        }
        for (qsizetype i = 0; i < e.size(); ++i)
            compare(a.at(i), e.at(i), path + QStringLiteral("[%1]").arg(i), differences);
        return;
    }
    case QJsonValue::Object: {
        const QJsonObject a = actual.toObject();
        const QJsonObject e = expected.toObject();
        const QString prefix = path.isEmpty() ? QString() : path + u'.';
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (!a.contains(it.key()))
                differences << prefix + it.key() + QStringLiteral(": missing");
            else
                compare(a.value(it.key()), it.value(), prefix + it.key(), differences);
        }
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!e.contains(it.key()))
                differences << prefix + it.key() + QStringLiteral(": not expected (") +
                                   describe(it.value()) + u')';
        return;
    }
    default:
        if (actual != expected)
            differences << where + QStringLiteral(": ") + describe(actual) +
                               QStringLiteral(", expected ") + describe(expected);
        return;
    }
}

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
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
    env.insert(QStringLiteral("HOME"), m_config.path());
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(QUORVANE_CLI),
                  {QStringLiteral("estimate"), kProjectFile, QStringLiteral("--json")});
    QVERIFY2(process.waitForFinished(60000), "quorvane-cli did not finish");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QByteArray out = process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();

    const QJsonDocument actual = QJsonDocument::fromJson(out, &parseError);
    QVERIFY2(parseError.error == QJsonParseError::NoError && actual.isObject(),
             qPrintable(QStringLiteral("output is not a JSON object: ") + parseError.errorString() +
                        QStringLiteral("\n") + QString::fromUtf8(err)));
    // A calculation error is reported both ways: in "error" and by exit code 1.
    const int expectedExit = expected.object().value(QStringLiteral("error")).isNull() ? 0 : 1;
    QVERIFY2(process.exitCode() == expectedExit,
             qPrintable(QStringLiteral("exit code %1, expected %2; standard error: %3")
                            .arg(process.exitCode())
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
