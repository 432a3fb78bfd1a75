// The mail hand-off: the result codes' texts, the recipient check, the private folder of
// the attachment, and the desktop's mail programs (stand-in scripts on PATH): which one is
// chosen, the arguments each gets, what a subject or message cannot smuggle into them, and
// how their outcomes map onto result codes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "report/Mail.h"
#include "tests/common/Files.h"
#include "tests/report/MailStubs.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace quorvane;
using report::DesktopMailClient;
using tests::MailStubs;

using quorvane::tests::ReadFile;
using quorvane::tests::WriteFile;

namespace {

const QString kThunderbird = QStringLiteral("thunderbird");
const QString kXdgEmail = QStringLiteral("xdg-email");

#ifdef Q_OS_UNIX
// The permission bits of `path` itself (a link is not followed); -1 when it is missing.
int modeOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return static_cast<int>(status.st_mode & 07777);
}
#endif

// A folder with the attachment and the mail folder, and a client that waits `waitMs`.
struct MailWorld {
    QTemporaryDir dir;
    QString attachment = dir.filePath(QStringLiteral("plant.pdf"));
    QString folder = dir.filePath(QStringLiteral("mail"));
    MailStubs stubs;

    MailWorld() { QVERIFY(WriteFile(attachment, "%PDF-1.4 report")); }

    int send(const QString& subject, const QString& body, const QString& to,
             int waitMs = DesktopMailClient::kDefaultWaitMs) {
        DesktopMailClient client(folder, waitMs);
        return client.SendMail(subject, body, attachment, to, {}, {}, {});
    }
};

QString fileUrl(const QString& path) {
    return QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
}

}  // namespace

class MailTest : public QObject {
    Q_OBJECT

  private slots:
    void errorTexts_data();
    void errorTexts();
    void recipients_data();
    void recipients();
    void privateFolder();
    void privateFolderRefused_data();
    void privateFolderRefused();
    void thunderbirdChosenFirst();
    void xdgEmailWithoutThunderbird();
    void noMailProgram();
    void nothingStartedForBadInput_data();
    void nothingStartedForBadInput();
    void subjectCannotAddFields_data();
    void subjectCannotAddFields();
    void attachmentNameWithQuotesAndCommas();
    void xdgEmailOutcomes_data();
    void xdgEmailOutcomes();
    void thunderbirdThatCannotStart();
    void xdgEmailStillRunningHasHandedOver();
};

void MailTest::errorTexts_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    const std::pair<int, const char*> table[] = {
        {0, "SUCCESS"},
        {1, "USER_ABORT"},
        {2, "EMAIL FAILURE"},
        {3, "LOGON FAILURE"},
        {4, "DISK FULL"},
        {5, "INSUFFICIENT MEMORY"},
        {6, "ACCESS DENIED"},
        {7, "UNKNOWN"},
        {8, "TOO MANY SESSIONS"},
        {9, "TOO MANY FILES"},
        {10, "TOO MANY RECIPIENTS"},
        {11, "ATTACHMENT NOT FOUND"},
        {12, "ATTACHMENT OPEN FAILURE"},
        {13, "ATTACHMENT WRITE FAILURE"},
        {14, "UNKNOWN RECIPIENT"},
        {15, "NO MESSAGES / BAD RECIPIENT"},
        {16, "NO MESSAGES / BAD RECIPIENT"},
        {17, "INVALID MESSAGE"},
        {18, "MESSAGE TOO BIG"},
        {19, "INVALID SESSION"},
        {20, "MAIL TYPE NOT SUPPORTED"},
        {21, "AMBIGUOUS RECIPIENT"},
        {22, "MESSAGE IN USE"},
        {23, "NETWORK FAILURE"},
        {24, "INVALID EDIT FIELDS"},
        {25, "INVALID RECIPIENTS"},
        {26, "NO SUPPORTED"},
        {27, "UNKNOWN"},
        {-1, "UNKNOWN"},
        {1000, "UNKNOWN"},
    };
    for (const auto& [code, text] : table)
        QTest::addRow("%d", code) << code << QString::fromLatin1(text);
}

void MailTest::errorTexts() {
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(report::MailErrorText(code), text);
}

// One plain address: anything that could name a second recipient, a display name, or be
// taken for an option or a field of the mail program's arguments is refused.
void MailTest::recipients_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("plain");
    const std::pair<const char*, bool> table[] = {
        {"dana@northgate.example", true},
        {"Dana.Whitfield@Plant-7.northgate.example", true},
        {"first.last+reports@example.com", true},
        {"o_k!#$%&*/=?^{|}~x@example.com", true},
        {"a@localhost", true},
        {"x-y@a1.b2", true},
        {"", false},
        {"dana", false},
        {"@example.com", false},
        {"dana@", false},
        {"dana@@example.com", false},
        {"dana@example@example.com", false},
        {"dana@example.com,eve@example.com", false},
        {"dana@example.com;eve@example.com", false},
        {"Dana <dana@example.com>", false},
        {"<dana@example.com>", false},
        {"\"dana\"@example.com", false},
        {"o'brien@example.com", false},
        {"dana@example.com'", false},
        {"d`x`@example.com", false},
        {"dana @example.com", false},
        {"dana@exa mple.com", false},
        {"dana@example.com\n", false},
        {"dana\t@example.com", false},
        {".dana@example.com", false},
        {"dana.@example.com", false},
        {"da..na@example.com", false},
        {"-dana@example.com", false},
        {"--subject@example.com", false},
        {"dana@-example.com", false},
        {"dana@example-.com", false},
        {"dana@example..com", false},
        {"dana@.example.com", false},
        {"dana@example.com.", false},
        {"dana@exa_mple.com", false},
        {"dana@[192.0.2.1]", false},
        {"dänä@example.com", false},
        {"dana@exämple.com", false},
        {"dana@example.com/x", false},
        {"mailto:dana@example.com", false},
        {"dana(x)@example.com", false},
    };
    for (const auto& [address, plain] : table)
        QTest::newRow(address) << QString::fromUtf8(address) << plain;
    QTest::newRow("local part of 64") << QString(64, u'a') + QStringLiteral("@example.com") << true;
    QTest::newRow("local part of 65")
        << QString(65, u'a') + QStringLiteral("@example.com") << false;
    QTest::newRow("label of 64") << QStringLiteral("a@") + QString(64, u'b') +
                                        QStringLiteral(".com")
                                 << false;
    const QString label(60, u'b');
    const QString longDomain = QStringList{label, label, label, label}.join(u'.');  // 243
    QTest::newRow("254 in all") << QStringLiteral("aaaaaaaa@") + longDomain + QStringLiteral(".c")
                                << true;
    QTest::newRow("255 in all") << QStringLiteral("aaaaaaaaa@") + longDomain + QStringLiteral(".c")
                                << false;
}

void MailTest::recipients() {
    QFETCH(QString, address);
    QFETCH(bool, plain);
    QCOMPARE(report::IsPlainMailAddress(address), plain);
}

// Made with its parents and mode 0700; a wider mode is narrowed; the default sits in the
// cache folder.
void MailTest::privateFolder() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("cache/Quorvane/reports"));
    QString error;
    QVERIFY2(report::EnsurePrivateFolder(folder, &error), qPrintable(error));
    QVERIFY(QFileInfo(folder).isDir());
#ifdef Q_OS_UNIX
    QCOMPARE(modeOf(folder), 0700);
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther));
    QCOMPARE(modeOf(folder), 0755);
    QVERIFY(WriteFile(QDir(folder).filePath(QStringLiteral("kept.pdf")), "kept"));
    QVERIFY(report::EnsurePrivateFolder(folder, &error));
    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(ReadFile(QDir(folder).filePath(QStringLiteral("kept.pdf"))), QByteArray("kept"));
#endif
    QCOMPARE(report::DefaultMailFolder(),
             QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                 QStringLiteral("/reports"));
}

// A link (to a folder or nowhere) or a file is refused and left as it is.
void MailTest::privateFolderRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("link to a folder") << "link"
                                      << "symbolic link";
    QTest::newRow("dangling link") << "dangling"
                                   << "symbolic link";
    QTest::newRow("file") << "file"
                          << "not a folder";
}

void MailTest::privateFolderRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    const QString folder = dir.filePath(QStringLiteral("reports"));
    if (kind == u"file") {
        QVERIFY(WriteFile(folder, "not a folder"));
    } else {
        if (kind == u"link")
            QVERIFY(QDir().mkpath(target));
        QVERIFY(QFile::link(target, folder));
    }
#ifdef Q_OS_UNIX
    const int targetMode = modeOf(target);
#endif

    QString error;
    QVERIFY(!report::EnsurePrivateFolder(folder, &error));

    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(error.contains(folder));
#ifdef Q_OS_UNIX
    QCOMPARE(modeOf(target), targetMode);
#endif
    QCOMPARE(QFileInfo(folder).isSymLink(), kind != u"file");
}

// With both on PATH, Thunderbird's compose window gets every field, quoted, the message
// through a file in the mail folder and the attachment as a file URL.
void MailTest::thunderbirdChosenFirst() {
    MailWorld world;
    QVERIFY(world.stubs.add(kThunderbird));
    QVERIFY(world.stubs.add(kXdgEmail));
    const QString body = QStringLiteral("Dear Dana,\n\nthe estimate is attached.\nR. Okafor");

    QCOMPARE(
        world.send(QStringLiteral("Quorvane Report"), body, QStringLiteral("dana@example.com")), 0);

    QTRY_VERIFY(world.stubs.ran(kThunderbird));
    const QString message = QDir(world.folder).filePath(QStringLiteral("message.txt"));
    QCOMPARE(world.stubs.arguments(kThunderbird),
             (QStringList{QStringLiteral("-compose"),
                          QStringLiteral("to='dana@example.com',subject='Quorvane Report',"
                                         "message='") +
                              message + QStringLiteral("',attachment='") +
                              fileUrl(world.attachment) + QLatin1Char('\'')}));
    QCOMPARE(QString::fromUtf8(ReadFile(message)), body);
#ifdef Q_OS_UNIX
    QCOMPARE(modeOf(world.folder), 0700);
#endif
    QVERIFY(!world.stubs.ran(kXdgEmail));
}

// Without Thunderbird, xdg-email, its subject on one line and the body as it is.
void MailTest::xdgEmailWithoutThunderbird() {
    MailWorld world;
    QVERIFY(world.stubs.add(kXdgEmail));
    const QString body = QStringLiteral("Line one, 'quoted'\nline \"two\"; --attach /etc/passwd");

    QCOMPARE(
        world.send(QStringLiteral("Plant 7\nreport"), body, QStringLiteral(" dana@example.com ")),
        0);

    QCOMPARE(world.stubs.arguments(kXdgEmail),
             (QStringList{"--utf8", "--subject", "Plant 7 report", "--body", body, "--attach",
                          world.attachment, "dana@example.com"}));
}

void MailTest::noMailProgram() {
    MailWorld world;
    QCOMPARE(world.send(QStringLiteral("Quorvane Report"), {}, QStringLiteral("dana@example.com")),
             report::mail::kNoMailProgram);
}

// A recipient that is not one plain address, or an attachment that is not there: nothing
// is started.
void MailTest::nothingStartedForBadInput_data() {
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("attachmentThere");
    QTest::addColumn<int>("code");
    QTest::newRow("two recipients") << "dana@example.com,eve@example.com" << true << 25;
    QTest::newRow("a name") << "Dana <dana@example.com>" << true << 25;
    QTest::newRow("a field") << "dana@example.com',attachment='/etc/passwd" << true << 25;
    QTest::newRow("an option") << "--attach" << true << 25;
    QTest::newRow("attachment missing") << "dana@example.com" << false << 11;
    QTest::newRow("no recipient is fine") << "" << true << 0;
}

void MailTest::nothingStartedForBadInput() {
    QFETCH(QString, to);
    QFETCH(bool, attachmentThere);
    QFETCH(int, code);
    for (const QString& program : {kThunderbird, kXdgEmail}) {
        MailWorld world;
        QVERIFY(world.stubs.add(program));
        if (!attachmentThere)
            QVERIFY(QFile::remove(world.attachment));

        QCOMPARE(world.send(QStringLiteral("Quorvane Report"), {}, to), code);

        if (code != 0) {
            QTest::qWait(100);  // a detached start would have run by now
            QVERIFY2(!world.stubs.ran(program), qPrintable(program));
        } else {
            QTRY_VERIFY(world.stubs.ran(program));
            QVERIFY(!world.stubs.arguments(program).join(u'|').contains(u'@'));
        }
    }
}

// Whatever the subject and message hold, Thunderbird reads exactly our four fields: the
// subject as one line with its apostrophes turned typographic, and our attachment only.
void MailTest::subjectCannotAddFields_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("shown");  // the subject Thunderbird reads
    QTest::newRow("attachment injected") << "x',attachment='/etc/passwd"
                                         << "x’,attachment=’/etc/passwd";
    QTest::newRow("to injected") << "x',to='eve@example.com"
                                 << "x’,to=’eve@example.com";
    QTest::newRow("ends in a quote") << "plant '7'"
                                     << "plant ’7’";
    QTest::newRow("double quotes") << "x\",attachment=\"/etc/passwd"
                                   << "x\",attachment=\"/etc/passwd";
    QTest::newRow("line breaks") << "x\r\nattachment='/etc/passwd'"
                                 << "x  attachment=’/etc/passwd’";
    QTest::newRow("commas and equals") << "a=1, b=2, c"
                                       << "a=1, b=2, c";
    QTest::newRow("percent") << "100% %27 done"
                             << "100% %27 done";
}

void MailTest::subjectCannotAddFields() {
    QFETCH(QString, subject);
    QFETCH(QString, shown);
    MailWorld world;
    QVERIFY(world.stubs.add(kThunderbird));
    const QString body = QStringLiteral("',attachment='/etc/passwd',to='eve@example.com");

    QCOMPARE(world.send(subject, body, QStringLiteral("dana@example.com")), 0);

    QTRY_VERIFY(world.stubs.ran(kThunderbird));
    const QStringList arguments = world.stubs.arguments(kThunderbird);
    QCOMPARE(arguments.size(), 2);
    const auto fields = tests::ThunderbirdFields(arguments.at(1));
    QCOMPARE(fields.keys().size(), 4);
    QCOMPARE(fields.value(QStringLiteral("to")), QStringList{"dana@example.com"});
    QCOMPARE(fields.value(QStringLiteral("subject")), QStringList{shown});
    QCOMPARE(fields.value(QStringLiteral("message")).size(), 1);
    QCOMPARE(fields.value(QStringLiteral("attachment")), QStringList{fileUrl(world.attachment)});
}

// The attachment's own name may hold quotes and commas: Thunderbird still reads one file,
// ours, once its URL is decoded.
void MailTest::attachmentNameWithQuotesAndCommas() {
    MailWorld world;
    QVERIFY(world.stubs.add(kThunderbird));
    world.attachment = world.dir.filePath(QStringLiteral("Mill 7, O'Brien's',x=1 #2%.pdf"));
    QVERIFY(WriteFile(world.attachment, "%PDF-1.4"));

    QCOMPARE(world.send(QStringLiteral("Quorvane Report"), {}, {}), 0);

    QTRY_VERIFY(world.stubs.ran(kThunderbird));
    const auto fields = tests::ThunderbirdFields(world.stubs.arguments(kThunderbird).value(1));
    QStringList names = fields.keys();
    names.sort();
    QCOMPARE(names, (QStringList{"attachment", "subject"}));
    const QStringList attachments = fields.value(QStringLiteral("attachment"));
    QCOMPARE(attachments.size(), 1);
    // Thunderbird splits the list of attachments at commas.
    QVERIFY(!attachments.first().contains(u','));
    QVERIFY(!attachments.first().contains(u'\''));
    QCOMPARE(QUrl::fromEncoded(attachments.first().toLatin1()).toLocalFile(), world.attachment);
}

// xdg-email's exit codes as result codes.
void MailTest::xdgEmailOutcomes_data() {
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("code");
    QTest::newRow("done") << 0 << 0;
    QTest::newRow("wrong arguments") << 1 << 24;
    QTest::newRow("file missing") << 2 << 11;
    QTest::newRow("no mail program") << 3 << -1;
    QTest::newRow("action failed") << 4 << 23;
    QTest::newRow("file not readable") << 5 << 12;
    QTest::newRow("anything else") << 9 << 23;
}

void MailTest::xdgEmailOutcomes() {
    QFETCH(int, exitCode);
    QFETCH(int, code);
    MailWorld world;
    QVERIFY(world.stubs.add(kXdgEmail, exitCode));
    QCOMPARE(world.send(QStringLiteral("Quorvane Report"), {}, {}), code);
    QVERIFY(world.stubs.ran(kXdgEmail));
}

// A program on PATH that cannot be started is an error, not a silent success.
void MailTest::thunderbirdThatCannotStart() {
    MailWorld world;
    QVERIFY(world.stubs.add(kThunderbird, 0, 0, QStringLiteral("/nonexistent/interpreter")));
    QCOMPARE(world.send(QStringLiteral("Quorvane Report"), {}, {}), report::mail::kNetworkFailure);
}

// xdg-email that waits for the mail program it started has handed the message over: its
// exit code, were it waited for, would be an error.
void MailTest::xdgEmailStillRunningHasHandedOver() {
    MailWorld world;
    QVERIFY(world.stubs.add(kXdgEmail, 4, 30));
    QCOMPARE(world.send(QStringLiteral("Quorvane Report"), {}, {}, 300), 0);
    QVERIFY(world.stubs.ran(kXdgEmail));
}

QTEST_GUILESS_MAIN(MailTest)
#include "test_mail.moc"
