// One copy at a time: the lock itself (held, refused, taken over from a dead owner or
// when its owner cannot be read, refused with a reason when no lock can be had) and the
// built program started twice, the second handing its file to the first and ending.
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "project/Settings.h"
#include "shell/SingleInstance.h"

using quorvane::project::TReg;
using quorvane::shell::SingleInstance;

namespace {

const QString kDataDir = QStringLiteral(QUORVANE_TEST_DATA_DIR);
const QString kApp = QStringLiteral(QUORVANE_APP);
constexpr int kProcessWaitMs = 60000;  // a generous bound for a sanitizer build's start

// The id of a process that has ended and been reaped.
qint64 deadProcessId() {
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("true")), {});
    if (!process.waitForStarted(kProcessWaitMs))
        return -1;
    const qint64 pid = process.processId();
    process.kill();
    process.waitForFinished(kProcessWaitMs);
    return pid;
}

// Writes at `path` a lock file as QLockFile writes it, owned by process `pid`.
bool writeLockOwnedBy(const QString& path, qint64 pid) {
    const QString model = path + QStringLiteral(".model");
    QByteArray contents;
    {
        QLockFile lock(model);
        if (!lock.tryLock(0))
            return false;
        QFile file(model);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        contents = file.readAll();
    }
    const qsizetype lineEnd = contents.indexOf('\n');
    if (lineEnd < 0)
        return false;
    contents = QByteArray::number(pid) + contents.mid(lineEnd);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A user of its own: home, settings and runtime folders in one temporary folder.
struct Desktop {
    QTemporaryDir dir;
    QString runtime() const { return dir.filePath(QStringLiteral("runtime")); }
    QString config() const { return dir.filePath(QStringLiteral("config")); }

    bool prepare() {
        return dir.isValid() && QDir().mkpath(runtime()) && QDir().mkpath(config()) &&
               QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
    }

    void setUp(QProcess& process) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUORVANE_TEST_ECHO_CAPTION"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
    }

    // Waits until the process printed `line` on its own line.
    static bool waitForLine(QProcess& process, QByteArray& seen, const QByteArray& line) {
        QElapsedTimer clock;
        clock.start();
        while (!seen.split('\n').contains(line)) {
            if (clock.elapsed() > kProcessWaitMs || process.state() == QProcess::NotRunning)
                return false;
            process.waitForReadyRead(200);
            seen += process.readAllStandardOutput();
        }
        return true;
    }

    QString handOffValue(const QString& name) const {
        QSettings store(QDir(config()).filePath(QStringLiteral("Tessaly/Quorvane.conf")),
                        QSettings::IniFormat);
        TReg settings(store);
        return settings.ReadString(QStringLiteral("OpenFile"), name, QStringLiteral("<none>"));
    }
};

QByteArray captionLine(const QString& fileName) {
    return "caption: Tessaly Quorvane: " + fileName.toLocal8Bit();
}

}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

  private slots:
    void lockFileName_data();
    void lockFileName();
    void liveCopyKeepsTheLock();
    void staleLockIsTakenOver();
    void brokenLockIsTakenOver_data();
    void brokenLockIsTakenOver();
    void liveCopyWithBrokenLockKeepsIt();
    void noLockPossible_data();
    void noLockPossible();
    void secondStartHandsItsFileOver();
    void startsOverBrokenLock();
    void saysWhenItCannotStart();
};

void TestSingleInstance::lockFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("program") << QStringLiteral("Tessaly Quorvane")
                             << QStringLiteral("Tessaly-Quorvane.lock");
    QTest::newRow("separators") << QStringLiteral("a/b\\c") << QStringLiteral("a-b-c.lock");
    QTest::newRow("empty") << QString() << QStringLiteral("lock.lock");
}

void TestSingleInstance::lockFileName() {
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    QCOMPARE(SingleInstance::lockFileName(name), fileName);
    QVERIFY(SingleInstance::lockFileName(name) ==
            QFileInfo(SingleInstance::lockFileName(name)).fileName());
}

void TestSingleInstance::liveCopyKeepsTheLock() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("made/on/demand"));
    SingleInstance first(folder);
    QVERIFY(first.tryAcquire());
    QVERIFY(first.tryAcquire());
    QVERIFY(QFileInfo::exists(first.lockFilePath()));

    // However old the lock looks, its owner is alive: refused.
    QFile lockFile(first.lockFilePath());
    QVERIFY(lockFile.open(QIODevice::ReadWrite));
    QVERIFY(lockFile.setFileTime(QDateTime::currentDateTimeUtc().addYears(-5),
                                 QFileDevice::FileModificationTime));
    lockFile.close();
    SingleInstance second(folder);
    QVERIFY(!second.tryAcquire());
    QVERIFY(QFileInfo::exists(first.lockFilePath()));
}

void TestSingleInstance::staleLockIsTakenOver() {
    QTemporaryDir dir;
    const qint64 dead = deadProcessId();
    QVERIFY(dead > 0);
    SingleInstance instance(dir.path());
    QVERIFY(writeLockOwnedBy(instance.lockFilePath(), dead));

    QVERIFY(instance.tryAcquire());
    QLockFile probe(instance.lockFilePath());
    qint64 owner = 0;
    QString host;
    QString app;
    QVERIFY(probe.getLockInfo(&owner, &host, &app));
    QCOMPARE(owner, QCoreApplication::applicationPid());
}

void TestSingleInstance::brokenLockIsTakenOver_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("readable");

    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("not a lock") << QByteArray("garbage\n\xff\n") << true;
    QTest::newRow("no owner line") << QByteArray("\nQuorvane\nhost\n") << true;
    // No permission to read it (root reads it all the same, and finds no owner).
    QTest::newRow("unreadable") << QByteArray("garbage\n") << false;
}

// A lock whose owner cannot be read (left by a crash or a full disk) does not keep every
// later start out: it is taken over.
void TestSingleInstance::brokenLockIsTakenOver() {
    QFETCH(QByteArray, contents);
    QFETCH(bool, readable);

    QTemporaryDir dir;
    SingleInstance instance(dir.path());
    {
        QFile file(instance.lockFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
    }
    if (!readable)
        QVERIFY(QFile::setPermissions(instance.lockFilePath(), QFileDevice::Permissions()));

    QCOMPARE(instance.acquire(), SingleInstance::Status::Acquired);
    QVERIFY(instance.errorString().isEmpty());
    QLockFile probe(instance.lockFilePath());
    qint64 owner = 0;
    QString host;
    QString app;
    QVERIFY(probe.getLockInfo(&owner, &host, &app));
    QCOMPARE(owner, QCoreApplication::applicationPid());
}

// A running copy whose lock file lost its contents still holds it: the next start hands
// over instead of taking it.
void TestSingleInstance::liveCopyWithBrokenLockKeepsIt() {
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.acquire(), SingleInstance::Status::Acquired);
    {
        QFile file(first.lockFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }

    SingleInstance second(dir.path());
    QCOMPARE(second.acquire(), SingleInstance::Status::HeldElsewhere);
    QVERIFY(second.errorString().isEmpty());
    QVERIFY(QFileInfo::exists(first.lockFilePath()));
    QCOMPARE(first.acquire(), SingleInstance::Status::Acquired);
}

void TestSingleInstance::noLockPossible_data() {
    QTest::addColumn<QString>("obstacle");

    QTest::newRow("the lock is a folder") << "lock";
    QTest::newRow("the folder is a file") << "folder";
}

// When no lock can be had nor checked, the start says so instead of passing for a
// second copy.
void TestSingleInstance::noLockPossible() {
    QFETCH(QString, obstacle);

    QTemporaryDir dir;
    QString folder = dir.path();
    if (obstacle == "folder") {
        folder = dir.filePath("file");
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    SingleInstance instance(folder);
    if (obstacle == "lock")
        QVERIFY(QDir().mkpath(QDir(instance.lockFilePath()).filePath("inside")));

    QCOMPARE(instance.acquire(), SingleInstance::Status::Unavailable);
    QVERIFY(!instance.tryAcquire());
    QVERIFY2(instance.errorString().contains(obstacle == "lock" ? instance.lockFilePath() : folder),
             qPrintable(instance.errorString()));
}

void TestSingleInstance::secondStartHandsItsFileOver() {
    Desktop desktop;
    QVERIFY(desktop.prepare());
    const QString first = QDir(kDataDir).filePath(QStringLiteral("worked_example.QVRProj"));
    // A path with a blank, handed over unquoted in two pieces.
    const QString blankFolder = desktop.dir.filePath(QStringLiteral("my projects"));
    QVERIFY(QDir().mkpath(blankFolder));
    const QString second = QDir(blankFolder).filePath(QStringLiteral("mill two.QVRProj"));
    QVERIFY(QFile::copy(QDir(kDataDir).filePath(QStringLiteral("two_systems_preexisting.QVRProj")),
                        second));

    QProcess running;
    desktop.setUp(running);
    running.start(kApp, {first});
    QVERIFY(running.waitForStarted(kProcessWaitMs));
    QByteArray output;
    QVERIFY2(Desktop::waitForLine(running, output,
                                  captionLine(QStringLiteral("worked_example.QVRProj"))),
             output.constData());

    QProcess handOff;
    desktop.setUp(handOff);
    handOff.start(kApp, second.split(QChar(u' ')));
    QVERIFY(handOff.waitForFinished(kProcessWaitMs));
    QCOMPARE(handOff.exitStatus(), QProcess::NormalExit);
    QCOMPARE(handOff.exitCode(), 0);
    QCOMPARE(handOff.readAllStandardOutput(), QByteArray());  // no window, no caption
    QVERIFY2(Desktop::waitForLine(running, output, captionLine(QStringLiteral("mill two.QVRProj"))),
             output.constData());
    QCOMPARE(desktop.handOffValue(QStringLiteral("Active")), QStringLiteral("0"));  // consumed

    // Without arguments the second copy hands over nothing.
    QProcess empty;
    desktop.setUp(empty);
    empty.start(kApp, {});
    QVERIFY(empty.waitForFinished(kProcessWaitMs));
    QCOMPARE(empty.exitCode(), 0);
    QCOMPARE(desktop.handOffValue(QStringLiteral("FileName")), QString());

    // Killed, the first copy leaves its lock behind; the next start takes it over.
    running.kill();
    QVERIFY(running.waitForFinished(kProcessWaitMs));
    QVERIFY(QFileInfo::exists(
        QDir(desktop.runtime())
            .filePath(SingleInstance::lockFileName(QStringLiteral("Tessaly Quorvane")))));
    QProcess next;
    desktop.setUp(next);
    next.start(kApp, {first});
    QByteArray nextOutput;
    QVERIFY2(Desktop::waitForLine(next, nextOutput,
                                  captionLine(QStringLiteral("worked_example.QVRProj"))),
             nextOutput.constData());
    next.kill();
    QVERIFY(next.waitForFinished(kProcessWaitMs));
}

// An empty lock file in the runtime folder, as a crash or a full disk leaves it: the
// program still starts and shows its window.
void TestSingleInstance::startsOverBrokenLock() {
    Desktop desktop;
    QVERIFY(desktop.prepare());
    const QString lockPath =
        QDir(desktop.runtime())
            .filePath(SingleInstance::lockFileName(QStringLiteral("Tessaly Quorvane")));
    {
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly));
    }
    const QString file = QDir(kDataDir).filePath(QStringLiteral("worked_example.QVRProj"));

    QProcess program;
    desktop.setUp(program);
    program.start(kApp, {file});
    QByteArray output;
    QVERIFY2(Desktop::waitForLine(program, output,
                                  captionLine(QStringLiteral("worked_example.QVRProj"))),
             output.constData());
    QVERIFY(QFileInfo(lockPath).size() > 0);
    program.kill();
    QVERIFY(program.waitForFinished(kProcessWaitMs));
}

// A lock that cannot be made at all (a folder in its place): the start says why instead
// of ending without a word.
void TestSingleInstance::saysWhenItCannotStart() {
    Desktop desktop;
    QVERIFY(desktop.prepare());
    QVERIFY(QDir(desktop.runtime())
                .mkpath(SingleInstance::lockFileName(QStringLiteral("Tessaly Quorvane"))));

    QProcess program;
    desktop.setUp(program);
    program.start(kApp, {});
    QByteArray errors;
    QElapsedTimer clock;
    clock.start();
    while (!errors.contains("Tessaly Quorvane cannot start: ") &&
           clock.elapsed() < kProcessWaitMs && program.state() != QProcess::NotRunning) {
        program.waitForReadyRead(200);
        errors += program.readAllStandardError();
    }
    errors += program.readAllStandardError();
    QVERIFY2(errors.contains("Tessaly Quorvane cannot start: "), errors.constData());
    // It waits for the user to read the message box.
    program.kill();
    QVERIFY(program.waitForFinished(kProcessWaitMs));
}

QTEST_GUILESS_MAIN(TestSingleInstance)

#include "test_single_instance.moc"
