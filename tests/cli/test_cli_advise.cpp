// quorvane-cli advise end to end: usage and exit codes, the JSON's shape, the advisor's
// options from the settings store, and that the proposed changes, written into the file's
// ATP= lines, estimate to the `after` figures with passing verdicts.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "tests/common/CliRun.h"
#include "tests/common/Files.h"

using quorvane::tests::ReadFile;
using quorvane::tests::WriteFile;

namespace {

using Run = quorvane::tests::CliRun;

QString dataFile(const char* name) {
    return QStringLiteral(QUORVANE_TEST_DATA_DIR "/") + QString::fromLatin1(name);
}

// The file with the ATP= line of each changed system (the n-th such line is system n)
// set to the change's type.
QByteArray withChanges(const QByteArray& data, const QJsonArray& changes) {
    QList<QByteArray> lines = data.split('\n');
    for (const QJsonValue& value : changes) {
        const QJsonObject change = value.toObject();
        int seen = 0;
        for (QByteArray& line : lines) {
            if (!line.startsWith("ATP="))
                continue;
            if (++seen == change.value("system").toInt()) {
                const bool cr = line.endsWith('\r');
                line = "ATP=" + QByteArray::number(change.value("to").toInt()) + (cr ? "\r" : "");
                break;
            }
        }
    }
    return lines.join('\n');
}

// A section's value line replaced: "[ITHD]\n30.0" → "[ITHD]\n0.0".
QByteArray withSection(QByteArray data, const QByteArray& section, const QByteArray& value) {
    const qsizetype at = data.indexOf("[" + section + "]");
    if (at < 0)
        return data;
    const qsizetype start = data.indexOf('\n', at) + 1;
    qsizetype end = data.indexOf('\n', start);
    if (end > start && data.at(end - 1) == '\r')
        --end;
    return data.replace(start, end - start, value);
}

}  // namespace

class CliAdviseTest : public QObject {
    Q_OBJECT

  public:
    // Every run reads the settings of its own empty folder, unless a test writes them.
    Run run(const QStringList& arguments) {
        return quorvane::tests::RunCli(QStringLiteral(QUORVANE_CLI), arguments, m_config->path());
    }

    QJsonObject json(const QByteArray& out) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
        if (error.error != QJsonParseError::NoError)
            qWarning() << out;
        return doc.object();
    }

    // The advisor's values in the settings store the command reads.
    void storeAdvisorSetting(const QString& key, const QString& value) {
        QSettings store(m_config->filePath(QStringLiteral("Tessaly/Quorvane.conf")),
                        QSettings::IniFormat);
        store.setValue(QStringLiteral("SOFTWARE/TESSALY/ZEZEVE/SETUP/ADVISOR/") + key, value);
        store.sync();
    }

  private:
    std::unique_ptr<QTemporaryDir> m_config;
    QTemporaryDir m_files;

  private slots:
    void init() { m_config = std::make_unique<QTemporaryDir>(); }
    void usageAndExitCodes_data();
    void usageAndExitCodes();
    void jsonShape();
    void changesEstimateToTheAfterFigures_data();
    void changesEstimateToTheAfterFigures();
    void alreadyPassing();
    void nothingIsEnough();
    void optionsFromTheSettings();
    void textOutput();
    void currentEditionsPassAfterTheChanges_data();
    void currentEditionsPassAfterTheChanges();
};

void CliAdviseTest::usageAndExitCodes_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    const QString good = dataFile("worked_example.QVRProj");
    QTest::newRow("missing file") << QStringList{"advise"} << 2;
    QTest::newRow("unknown target") << QStringList{"advise", good, "--target", "519-1999"} << 2;
    QTest::newRow("target without value") << QStringList{"advise", good, "--target"} << 2;
    QTest::newRow("target with estimate")
        << QStringList{"estimate", good, "--target", "519-1992"} << 2;
    QTest::newRow("target with check") << QStringList{"check", good, "--target", "519-1992"} << 2;
    QTest::newRow("report option") << QStringList{"advise", good, "--summary"} << 2;
    QTest::newRow("two files") << QStringList{"advise", good, good} << 2;
    QTest::newRow("file not there") << QStringList{"advise", dataFile("absent.QVRProj")} << 1;
    QTest::newRow("refused file") << QStringList{"advise", dataFile("bad_efficiency.QVRProj")} << 1;
    QTest::newRow("calculation error")
        << QStringList{"advise", dataFile("zero_efficiency.QVRProj"), "--target", "519-1992"} << 1;
    QTest::newRow("changes found") << QStringList{"advise", good, "--target", "519-1992"} << 0;
}

void CliAdviseTest::usageAndExitCodes() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    const Run r = run(arguments);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.err.isEmpty(), exitCode == 0);
    if (exitCode == 2)
        QVERIFY(r.out.isEmpty());
    if (QByteArray(QTest::currentDataTag()) == "calculation error") {
        QCOMPARE(r.err, QByteArray("Calculation Error Code: 0001\n"));
        QVERIFY(r.out.isEmpty());
    }
}

// The keys and their order as the command line promises them.
void CliAdviseTest::jsonShape() {
    const QString file = dataFile("worked_example.QVRProj");
    const Run r = run({"advise", file, "--target", "519-1992", "--json"});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject o = json(r.out);
    QCOMPARE(o.keys().size(), 7);
    QStringList order;
    for (const char* key : {"\"file\"", "\"target\"", "\"feasible\"", "\"changes\"",
                            "\"relativeCost\"", "\"before\"", "\"after\""})
        order << QString::number(r.out.indexOf(key));
    for (int i = 1; i < order.size(); ++i)
        QVERIFY2(order[i - 1].toInt() < order[i].toInt() && order[i - 1].toInt() >= 0,
                 qPrintable(order.join(u' ')));
    QCOMPARE(o.value("file").toString(), file);
    QCOMPARE(o.value("target").toString(), QStringLiteral("519-1992"));
    QCOMPARE(o.value("feasible").toBool(), true);
    const QJsonArray changes = o.value("changes").toArray();
    QCOMPARE(changes.size(), 1);
    const QJsonObject change = changes.at(0).toObject();
    QCOMPARE(change.keys(), (QStringList{"from", "system", "title", "to"}));
    QCOMPARE(change.value("system").toInt(), 1);
    QCOMPARE(change.value("title").toString(), QStringLiteral("Main fan drive"));
    QCOMPARE(change.value("from").toInt(), 1);
    QVERIFY(change.value("to").toInt() >= 2 && change.value("to").toInt() <= 13);
    QVERIFY(o.value("relativeCost").toDouble() > 0.0);
    for (const char* when : {"before", "after"}) {
        const QJsonObject figures = o.value(when).toObject();
        QCOMPARE(figures.keys(), (QStringList{"pcc1", "pcc2"}));
        for (const char* point : {"pcc1", "pcc2"})
            QCOMPARE(figures.value(point).toObject().keys(),
                     (QStringList{"currentThdPct", "pass", "voltageThdPct"}));
    }
    QCOMPARE(o.value("before").toObject().value("pcc2").toObject().value("pass").toBool(), false);
    QCOMPARE(o.value("after").toObject().value("pcc2").toObject().value("pass").toBool(), true);
}

void CliAdviseTest::changesEstimateToTheAfterFigures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("ithd");  // the pre-existing load's I THD, empty: as it is
    QTest::newRow("worked example") << dataFile("worked_example.QVRProj") << QByteArray();
    QTest::newRow("two systems, pre-existing V THD")
        << dataFile("two_systems_preexisting.QVRProj") << QByteArray("0.0");
}

// The changes written into a copy of the file: its estimate shows the `after` figures
// byte for byte and passes the program's general verdicts.
void CliAdviseTest::changesEstimateToTheAfterFigures() {
    QFETCH(QString, file);
    QFETCH(QByteArray, ithd);
    QString source = file;
    if (!ithd.isEmpty()) {
        source = m_files.filePath(QStringLiteral("source.QVRProj"));
        QVERIFY(WriteFile(source, withSection(ReadFile(file), "ITHD", ithd)));
    }
    const Run r = run({"advise", source, "--target", "519-1992", "--json"});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject advice = json(r.out);
    const QJsonArray changes = advice.value("changes").toArray();
    QVERIFY(!changes.isEmpty());
    for (const QJsonValue& c : changes)
        QVERIFY(c.toObject().value("to").toInt() != 12);  // no residual: exact figures

    const QString changed = m_files.filePath(QStringLiteral("changed.QVRProj"));
    QVERIFY(WriteFile(changed, withChanges(ReadFile(source), changes)));
    const Run estimate = run({"estimate", changed, "--json"});
    QCOMPARE(estimate.exitCode, 0);
    const QJsonObject project = json(estimate.out).value("project").toObject();
    const QJsonObject after = advice.value("after").toObject();
    for (const char* point : {"pcc1", "pcc2"}) {
        const QJsonObject estimated = project.value(point).toObject();
        const QJsonObject advised = after.value(point).toObject();
        QCOMPARE(advised.value("currentThdPct").toDouble(),
                 estimated.value("currentThdPct").toDouble());
        QCOMPARE(advised.value("voltageThdPct").toDouble(),
                 estimated.value("displayedVoltageThdPct").toDouble());
        QVERIFY(advised.value("pass").toBool());
        QVERIFY(estimated.value("general").toBool());
    }
    // And the figures before are the file's own estimate.
    const Run original = run({"estimate", source, "--json"});
    const QJsonObject before =
        json(original.out).value("project").toObject().value("pcc2").toObject();
    const QJsonObject advisedBefore = advice.value("before").toObject().value("pcc2").toObject();
    QCOMPARE(advisedBefore.value("currentThdPct").toDouble(),
             before.value("currentThdPct").toDouble());
    QCOMPARE(advisedBefore.value("pass").toBool(), before.value("general").toBool());
}

void CliAdviseTest::alreadyPassing() {
    const Run r =
        run({"advise", dataFile("twenty_four_pulse.QVRProj"), "--target", "519-1992", "--json"});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject o = json(r.out);
    QVERIFY(o.value("feasible").toBool());
    QVERIFY(o.value("changes").toArray().isEmpty());
    QCOMPARE(o.value("relativeCost").toDouble(), 0.0);
    QCOMPARE(o.value("before"), o.value("after"));
    QVERIFY(r.out.contains("\"changes\": [],"));
}

// A pre-existing load with 30 % current THD keeps the TDD above every limit, whatever the
// systems' front ends: exit 1, with the best reachable figures.
void CliAdviseTest::nothingIsEnough() {
    const Run r = run(
        {"advise", dataFile("two_systems_preexisting.QVRProj"), "--target", "519-1992", "--json"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.isEmpty());
    const QJsonObject o = json(r.out);
    QVERIFY(!o.value("feasible").toBool());
    const QJsonObject before = o.value("before").toObject().value("pcc2").toObject();
    const QJsonObject after = o.value("after").toObject().value("pcc2").toObject();
    QVERIFY(!after.value("pass").toBool());
    QVERIFY(after.value("currentThdPct").toDouble() < before.value("currentThdPct").toDouble());

    const Run text =
        run({"advise", dataFile("two_systems_preexisting.QVRProj"), "--target", "519-1992"});
    QCOMPARE(text.exitCode, 1);
    QVERIFY(text.out.contains("No front-end change is enough."));
}

// The margin and the costs come from the settings store.
void CliAdviseTest::optionsFromTheSettings() {
    const QStringList arguments = {"advise", dataFile("worked_example.QVRProj"), "--target",
                                   "519-1992", "--json"};
    const QJsonObject plain = json(run(arguments).out);
    const int to = plain.value("changes").toArray().at(0).toObject().value("to").toInt();
    // Its front end at twice the cost: the relative cost doubles or another is chosen.
    storeAdvisorSetting(QStringLiteral("COST%1").arg(to), QStringLiteral("100"));
    const QJsonObject dear = json(run(arguments).out);
    QVERIFY(dear.value("relativeCost").toDouble() > plain.value("relativeCost").toDouble());
    storeAdvisorSetting(QStringLiteral("COST%1").arg(to), QStringLiteral("not a number"));
    QCOMPARE(json(run(arguments).out), plain);

    // A margin of 50 %: the TDD after the changes stays at half its limit or below.
    storeAdvisorSetting(QStringLiteral("MARGIN"), QStringLiteral("50"));
    const Run strict = run(arguments);
    const QJsonObject o = json(strict.out);
    const double tdd =
        o.value("after").toObject().value("pcc2").toObject().value("currentThdPct").toDouble();
    if (strict.exitCode == 0) {
        const QJsonObject estimate =
            json(run({"estimate", dataFile("worked_example.QVRProj"), "--json"}).out);
        QVERIFY(tdd <= 0.5 * estimate.value("project").toObject().value("tddLimitPct").toDouble());
    } else {
        QCOMPARE(strict.exitCode, 1);
        QVERIFY(!o.value("feasible").toBool());
    }
    QVERIFY(
        tdd <
        plain.value("after").toObject().value("pcc2").toObject().value("currentThdPct").toDouble());
}

void CliAdviseTest::textOutput() {
    const Run r = run({"advise", dataFile("worked_example.QVRProj"), "--target", "519-1992"});
    QCOMPARE(r.exitCode, 0);
    const QString text = QString::fromUtf8(r.out);
    QVERIFY(text.contains(u"System 1 \"Main fan drive\": 6 Pulse -> "));
    QVERIFY(text.contains(u"Total relative cost: "));
    QVERIFY(text.contains(u"10.0 % below its limit"));
    QVERIFY(text.contains(u"PCC2 I (TDD), %       89.12"));
    QVERIFY(text.contains(u"PCC1 verdict          fails       passes"));
}

void CliAdviseTest::currentEditionsPassAfterTheChanges_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("edition");
    QTest::newRow("2014") << "519-2014"
                          << "ieee519-2014";
    QTest::newRow("2022") << "519-2022"
                          << "ieee519-2022";
}

// With the target an edition of the current standard, the changed file's assessment in
// `estimate --json` passes at both points, and its figures are the `after` ones.
void CliAdviseTest::currentEditionsPassAfterTheChanges() {
    QFETCH(QString, target);
    QFETCH(QString, edition);
    const QString file = dataFile("worked_example.QVRProj");
    const Run r = run({"advise", file, "--target", target, "--json"});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject advice = json(r.out);
    QVERIFY(advice.value("feasible").toBool());
    const QJsonArray changes = advice.value("changes").toArray();
    QVERIFY(!changes.isEmpty());
    const QString changed = m_files.filePath(QStringLiteral("changed-%1.QVRProj").arg(target));
    QVERIFY(WriteFile(changed, withChanges(ReadFile(file), changes)));
    const QJsonObject estimate = json(run({"estimate", changed, "--json"}).out);
    const QJsonObject assessment =
        estimate.value("assessments").toObject().value(edition).toObject();
    bool filter = false;
    for (const QJsonValue& c : changes)
        filter = filter || c.toObject().value("to").toInt() == 12;
    for (const char* point : {"pcc1", "pcc2"}) {
        QVERIFY2(assessment.value(point).toObject().value("pass").toBool(), point);
        const QJsonObject advised = advice.value("after").toObject().value(point).toObject();
        const QJsonObject estimated = estimate.value("project").toObject().value(point).toObject();
        QVERIFY(advised.value("pass").toBool());
        if (filter) {
            QVERIFY(advised.value("currentThdPct").toDouble() >=
                    estimated.value("currentThdPct").toDouble());
        } else {
            QCOMPARE(advised.value("currentThdPct").toDouble(),
                     estimated.value("currentThdPct").toDouble());
        }
    }
}

QTEST_APPLESS_MAIN(CliAdviseTest)
#include "test_cli_advise.moc"
