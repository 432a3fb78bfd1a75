// quorvane-cli end to end: exit codes, messages on standard error, and the estimate as
// JSON for small project files.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/stat.h>

#include "tests/common/CliRun.h"

namespace {

using Run = quorvane::tests::CliRun;

QString dataFile(const char* name) {
    return QStringLiteral(QUORVANE_TEST_DATA_DIR "/") + QString::fromLatin1(name);
}

}  // namespace

class CliTest : public QObject {
    Q_OBJECT

  public:
    // Every run gets an empty settings folder, so the user's own options never count.
    Run run(const QStringList& arguments) {
        return quorvane::tests::RunCli(QStringLiteral(QUORVANE_CLI), arguments, m_config.path());
    }

    QJsonObject estimateJson(const QString& file, const QStringList& extra = {}) {
        const Run r =
            run(QStringList{QStringLiteral("estimate"), file, QStringLiteral("--json")} + extra);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
        if (error.error != QJsonParseError::NoError)
            qWarning() << r.out << r.err;
        return doc.object();
    }

  private:
    QTemporaryDir m_config;

  private slots:
    void usageAndExitCodes_data();
    void usageAndExitCodes();
    void checkReportsReaderMessage();
    void tooManySystems();
    void workedExampleJson();
    void noSystems();
    void preExistingLoadAndSecondSystem();
    void calculationErrorExitsOne();
    void voltageLimitsOverride();
    void textSummary();
    void refusedFiles_data();
    void refusedFiles();
    void summaryOfHugeFigures();
    void projectWithoutName();

  private:
    // A copy of a data file in `dir`, changed by `edit`.
    static QString editedCopy(const QTemporaryDir& dir, const char* name,
                              const std::function<QByteArray(QByteArray)>& edit) {
        QFile source(dataFile(name));
        if (!source.open(QIODevice::ReadOnly))
            return {};
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(edit(source.readAll())) < 0)
            return {};
        return path;
    }
};

void CliTest::usageAndExitCodes_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("stderrEmpty");
    const QString good = dataFile("worked_example.QVRProj");
    QTest::newRow("no arguments") << QStringList{} << 2 << false;
    QTest::newRow("unknown command") << QStringList{"frobnicate", good} << 2 << false;
    QTest::newRow("unknown option") << QStringList{"estimate", good, "--fast"} << 2 << false;
    QTest::newRow("missing file") << QStringList{"estimate"} << 2 << false;
    QTest::newRow("bad limits") << QStringList{"estimate", good, "--voltage-limits", "3,5"} << 2
                                << false;
    QTest::newRow("help") << QStringList{"--help"} << 0 << true;
    QTest::newRow("version") << QStringList{"--version"} << 0 << true;
    QTest::newRow("check good") << QStringList{"check", good} << 0 << true;
    QTest::newRow("file not there")
        << QStringList{"check", dataFile("absent.QVRProj")} << 1 << false;
}

void CliTest::usageAndExitCodes() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(bool, stderrEmpty);
    const Run r = run(arguments);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.err.isEmpty(), stderrEmpty);
}

void CliTest::checkReportsReaderMessage() {
    const Run r = run({QStringLiteral("check"), dataFile("bad_efficiency.QVRProj")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err, QByteArray("MOTOR EFFICIENCY ERROR : LINE 72 !\n"));
}

void CliTest::tooManySystems() {
    QFile source(dataFile("worked_example.QVRProj"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray data = source.readAll();
    const qsizetype start = data.indexOf("[SYSTEM ITEM START]");
    const QByteArray item = data.mid(start);
    data = data.left(start);
    for (int i = 0; i < 251; ++i)
        data += item;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.QVRProj"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();

    const Run r = run({QStringLiteral("check"), path});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QByteArray("more than 250 system items\n"));
}

void CliTest::workedExampleJson() {
    const QString file = dataFile("worked_example.QVRProj");
    const QJsonObject json = estimateJson(file);
    QCOMPARE(json.value("file").toString(), file);
    QCOMPARE(json.value("powerUnit").toString(), QStringLiteral("kW"));
    QVERIFY(json.value("error").isNull());
    QCOMPARE(json.value("problem").toString(), QString());

    const QJsonObject supply = json.value("supply").toObject();
    QCOMPARE(supply.value("frequencyHz").toDouble(), 60.0);
    QCOMPARE(supply.value("pcc2").toObject().value("impedancePct").toDouble(), 5.75);

    const QJsonObject transformer = json.value("transformer").toObject();
    QCOMPARE(qRound(transformer.value("pcc2").toObject().value("fullLoadAmps").toDouble() * 100),
             180422);

    const QJsonArray systems = json.value("systems").toArray();
    QCOMPARE(systems.size(), 1);
    const QJsonObject system = systems.at(0).toObject();
    QCOMPARE(system.value("number").toInt(), 1);
    QCOMPARE(system.value("title").toString(), QStringLiteral("Main fan drive"));
    QCOMPARE(qRound(system.value("lineAmps").toDouble() * 100), 13597);
    const QJsonObject pcc2 = system.value("pcc2").toObject();
    QCOMPARE(qRound(pcc2.value("currentThdPct").toDouble() * 100), 8912);
    QCOMPARE(qRound(pcc2.value("voltageThdPct").toDouble() * 1000), 2611);
    QCOMPARE(pcc2.value("general").toBool(), false);

    const QJsonObject project = json.value("project").toObject();
    QCOMPARE(qRound(project.value("pcc2").toObject().value("harmonicAmps").toDouble() * 100),
             12118);
    QCOMPARE(project.value("tddLimitPct").toDouble(), 15.0);
    QCOMPARE(qRound(project.value("totalPower").toDouble()), 100);

    const QJsonObject spectrum = json.value("spectra").toObject().value("pcc2").toObject();
    for (const char* key : {"currentAmps", "currentPct", "voltageVolts", "voltagePct"})
        QCOMPARE(spectrum.value(key).toArray().size(), 50);
    QCOMPARE(spectrum.value("currentPct").toArray().at(0).toDouble(), 100.0);
}

void CliTest::noSystems() {
    const Run r =
        run({QStringLiteral("estimate"), dataFile("no_systems.QVRProj"), QStringLiteral("--json")});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(json.value("systems").toArray().size(), 0);
    const QJsonObject pcc2 = json.value("project").toObject().value("pcc2").toObject();
    QCOMPARE(pcc2.value("fundamentalAmps").toDouble(), 0.0);
    QCOMPARE(pcc2.value("currentThdPct").toDouble(), 0.0);
}

void CliTest::preExistingLoadAndSecondSystem() {
    const QJsonObject json = estimateJson(dataFile("two_systems_preexisting.QVRProj"));
    QCOMPARE(json.value("powerUnit").toString(), QStringLiteral("HP"));
    const QJsonObject pre = json.value("supply").toObject().value("preExisting").toObject();
    QCOMPARE(pre.value("irms").toDouble(), 100.0);
    QCOMPARE(pre.value("ithdPct").toDouble(), 30.0);
    const QJsonArray systems = json.value("systems").toArray();
    QCOMPARE(systems.size(), 2);
    QCOMPARE(systems.at(1).toObject().value("title").toString(),
             QStringLiteral("Load System: 002"));
    QCOMPARE(systems.at(1).toObject().value("quantity").toInt(), 2);

    // The project's PCC2 fundamental is the systems' plus the pre-existing 95.39 A.
    const double fundamental = json.value("project")
                                   .toObject()
                                   .value("pcc2")
                                   .toObject()
                                   .value("fundamentalAmps")
                                   .toDouble();
    double systemsSum = 0;
    for (const QJsonValue& s : systems)
        systemsSum += s.toObject().value("pcc2").toObject().value("fundamentalAmps").toDouble();
    QCOMPARE(qRound((fundamental - systemsSum) * 100), 9539);
    // V THD shown folds in the pre-existing 2 %.
    const QJsonObject pcc2 = json.value("project").toObject().value("pcc2").toObject();
    const double estimated = pcc2.value("voltageThdPct").toDouble();
    QVERIFY(qAbs(pcc2.value("displayedVoltageThdPct").toDouble() -
                 std::sqrt(estimated * estimated + 4)) < 1e-4);
}

void CliTest::calculationErrorExitsOne() {
    const Run r = run({QStringLiteral("estimate"), dataFile("zero_efficiency.QVRProj"),
                       QStringLiteral("--json")});
    QCOMPARE(r.exitCode, 1);
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(json.value("error").toString(), QStringLiteral("Calculation Error Code: 0001"));
    QVERIFY(r.err.contains("Calculation Error Code: 0001"));
}

void CliTest::voltageLimitsOverride() {
    // A 24-pulse drive complies everywhere with the default limits; with tighter
    // voltage limits its PCC2 voltage THD decides the special and general verdicts.
    const QString file = dataFile("twenty_four_pulse.QVRProj");
    auto pcc2 = [](const QJsonObject& json) {
        return json.value("project").toObject().value("pcc2").toObject();
    };
    const QJsonObject defaults = pcc2(estimateJson(file));
    for (const char* verdict : {"special", "general", "dedicated", "iec"})
        QVERIFY2(defaults.value(verdict).toBool(), verdict);

    const double vthd = defaults.value("voltageThdPct").toDouble();
    const QString limits = QStringLiteral("%1,%2,%3").arg(vthd / 4).arg(vthd / 2).arg(vthd * 2);
    const QJsonObject tight =
        pcc2(estimateJson(file, {QStringLiteral("--voltage-limits"), limits}));
    QCOMPARE(tight.value("special").toBool(), false);
    QCOMPARE(tight.value("general").toBool(), false);
    QCOMPARE(tight.value("dedicated").toBool(), true);

    // The override is for that run only.
    QCOMPARE(pcc2(estimateJson(file)).value("special").toBool(), true);
}

void CliTest::textSummary() {
    const Run r = run({QStringLiteral("estimate"), dataFile("worked_example.QVRProj")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.err.isEmpty());
    // The step-4 page's own texts, PCC1 then PCC2.
    for (const char* pattern :
         {R"(Amps Fundamental:\s+4\.7 A\s+136\.0 A)", R"(Isc/ILoad:\s+5,528\.9\s+230\.8)",
          R"(V \(THD\):\s+0\.1 %\s+2\.6 %)", R"(I \(TDD\):\s+89\.1 %\s+89\.1 %)",
          R"(Special\s+No\s+No)", R"(IEC\s+No\s+No)", R"(Rating:\s+50,000 kVA\s+1,500 kVA)",
          R"(Isc:\s+26,148 A\s+31,378 A)", R"(Load: 100 kW)"})
        QVERIFY2(QRegularExpression(QString::fromLatin1(pattern))
                     .match(QString::fromUtf8(r.out))
                     .hasMatch(),
                 pattern);
}

void CliTest::refusedFiles_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("empty name") << QString() << QByteArray("No file name specified\n");
    QTest::newRow("endless device") << "/dev/zero" << QByteArray("Not a regular file\n");
    QTest::newRow("pipe") << "fifo" << QByteArray("Not a regular file\n");
    QTest::newRow("directory") << "dir" << QByteArray("Not a regular file\n");
}

// Only regular files are read: a pipe would block and /dev/zero eat memory for ever. The
// message is the only line on standard error (no warning of Qt's besides).
void CliTest::refusedFiles() {
    QFETCH(QString, path);
    QFETCH(QByteArray, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (path == "fifo") {
        path = dir.filePath(QStringLiteral("pipe.QVRProj"));
        QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    } else if (path == "dir") {
        path = dir.path();
    }
    for (const char* command : {"check", "estimate"}) {
        const Run r = run({QString::fromLatin1(command), path});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, message);
        QVERIFY(r.out.isEmpty());
    }
}

// Figures of ten digits and more still stand apart in their columns.
void CliTest::summaryOfHugeFigures() {
    QTemporaryDir dir;
    // 250 systems of 250 motors of 10,000 HP on a 100 V transformer: billions of amperes.
    const QString path = editedCopy(dir, "worked_example.QVRProj", [](QByteArray data) {
        const qsizetype start = data.indexOf("[SYSTEM ITEM START]");
        const QByteArray item =
            data.mid(start).replace("MHP=134.05", "MHP=10000").replace("NSY=1\r", "NSY=250\r");
        data = data.left(start).replace("[XV2]\r\n480\r\n", "[XV2]\r\n100\r\n");
        for (int i = 0; i < 250; ++i)
            data += item;
        return data;
    });
    QVERIFY(!path.isEmpty());
    const Run r = run({QStringLiteral("estimate"), path});
    const QString out = QString::fromUtf8(r.out);
    QVERIFY2(
        QRegularExpression(
            QStringLiteral(
                R"(\n  Amps Fundamental: +\d{2},\d{3},\d{3}\.\d A +\d,\d{3},\d{3},\d{3}\.\d A\n)"))
            .match(out)
            .hasMatch(),
        r.out.constData());
    // No figure runs into the unit or figure before it.
    QVERIFY2(!QRegularExpression(QStringLiteral(R"((A|%|V|kVA)\d)")).match(out).hasMatch(),
             r.out.constData());
}

void CliTest::projectWithoutName() {
    QTemporaryDir dir;
    const QString path = editedCopy(dir, "worked_example.QVRProj", [](QByteArray data) {
        return data.replace("[PROJECT]\r\nWorked example\r\n", "[PROJECT]\r\n\r\n");
    });
    QVERIFY(!path.isEmpty());
    const Run r = run({QStringLiteral("estimate"), path});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains("\nProject: <No Name>\n"), r.out.constData());
    QVERIFY(!r.out.contains("Project: Project:"));
}

QTEST_GUILESS_MAIN(CliTest)
#include "test_cli.moc"
