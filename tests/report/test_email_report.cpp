// "Create &E-Mail" without its window: the status texts in order, the attachment written
// into a private folder under the project's name and over the last one, the call of the
// mail program, and the message each outcome shows, with a recording mail program and
// with the desktop's (stand-in scripts on PATH).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "project/FormModel.h"
#include "project/OverloadBlinker.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "project/Workspace.h"
#include "report/EmailReport.h"
#include "report/Mail.h"
#include "results/ChartData.h"
#include "results/ResultsDisplay.h"
#include "tests/common/Files.h"
#include "tests/common/ScriptedUserInterface.h"
#include "tests/report/MailStubs.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace quorvane;
using project::MessageKind;
using report::EmailResult;

Q_DECLARE_METATYPE(report::EmailResult)
Q_DECLARE_METATYPE(project::MessageKind)

using quorvane::tests::ReadFile;
using quorvane::tests::WriteFile;

namespace {

const QString kPreparing = QStringLiteral("Preparing Attachement...");
const QString kOpening = QStringLiteral("Opening mail program...");
const QString kEmailFailed =
    QStringLiteral("An error occurred during the e-mail / export process..");

QString caseFile(const char* name) {
    return QStringLiteral(QUORVANE_TEST_DATA_DIR "/cases/") + QString::fromLatin1(name) +
           QStringLiteral("/project.QVRProj");
}

// Records each SendMail and answers with `result`.
class RecordingMail : public report::MailClient {
  public:
    struct Call {
        QStringList arguments;  // subject, body, attachment, to, to name, from, from name
        QByteArray attachment;  // the attachment's bytes when it was called
    };
    int result = 0;
    QList<Call> calls;

    int SendMail(const QString& subject, const QString& body, const QString& attachmentPath,
                 const QString& toAddress, const QString& toName, const QString& fromAddress,
                 const QString& fromName) override {
        calls.append({{subject, body, attachmentPath, toAddress, toName, fromAddress, fromName},
                      ReadFile(attachmentPath)});
        return result;
    }
};

class CancellingProgress : public report::ReportProgress {
  public:
    bool progress(Stage, int, int) override { return false; }
};

struct World {
    World() : blinker(w.form), display(w, blinker, ui, charts, QLocale::c()) {}

    project::Workspace w;
    project::OverloadBlinker blinker;
    tests::ScriptedUserInterface ui;
    results::ChartSet charts;
    results::ResultsDisplay display;
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("cache/reports"));
    QString projectFileName;
    RecordingMail recording;
    QStringList statuses;
    QList<bool> waitLabel;  // lblEmailWait's visibility as it changed

    bool open(const char* caseName) {
        if (!project::ReadProjectFile(caseFile(caseName), project::ReadMode::Load, w.project, ui)
                 .ok)
            return false;
        project::AdoptLoadedProject(w, nullptr, project::OpenedSystemPage::FirstSystem);
        display.RefreshResults();
        QObject::connect(&w.form, &project::FormModel::changed, &w.form,
                         [this](const QString& name) {
                             if (name == u"lblEmailWait")
                                 waitLabel << w.form.isVisible(name);
                         });
        return true;
    }

    EmailResult create(const report::EmailFields& fields, report::MailClient* mail = nullptr,
                       report::ReportProgress* progress = nullptr) {
        const report::ReportSource source{w,          display,           true, projectFileName,
                                          dir.path(), QDate(2026, 3, 14)};
        return report::CreateEmail(
            source, fields, folder, report::DefaultReportPageLayout(QLocale::c()),
            mail ? *mail : recording, ui, [this](const QString& text) { statuses << text; },
            progress);
    }
    report::EmailFields fields() const {
        return {QStringLiteral(" dana@northgate.example "), QStringLiteral("Quorvane Report"),
                QStringLiteral("Dear Dana,\nthe estimate is attached.")};
    }
};

}  // namespace

class EmailReportTest : public QObject {
    Q_OBJECT

  private slots:
    void dialogStartsWithTheCustomersAddress();
    void stepsInOrder();
    void attachmentNamedAfterTheProject_data();
    void attachmentNamedAfterTheProject();
    void attachmentOverwritten();
    void mailResults_data();
    void mailResults();
    void unsafeFolderStopsBeforeTheMail_data();
    void unsafeFolderStopsBeforeTheMail();
    void checksRefuse();
    void progressCancelled();
    void desktopMailPrograms_data();
    void desktopMailPrograms();
};

// "To:" is the customer's e-mail address of step 1; the subject is fixed.
void EmailReportTest::dialogStartsWithTheCustomersAddress() {
    World world;
    QVERIFY(world.open("worked_example"));
    world.w.form.setText(QStringLiteral("EmailFor"), QStringLiteral(" dana@northgate.example "));
    QCOMPARE(report::EmailRecipient(world.w.form), QStringLiteral("dana@northgate.example"));
    QCOMPARE(QString::fromLatin1(report::kEmailSubject), QStringLiteral("Quorvane Report"));
}

// The status texts in order, the wait label around the preparation, a PDF attachment in a
// folder only its owner can enter, then the mail program with the dialog's texts, the
// address trimmed, and no names or sender.
void EmailReportTest::stepsInOrder() {
    World world;
    QVERIFY(world.open("worked_example"));
    world.projectFileName = world.dir.filePath(QStringLiteral("plant.QVRProj"));

    QCOMPARE(world.create(world.fields()), EmailResult::Handed);

    QCOMPARE(world.statuses, (QStringList{kPreparing, kOpening, QStringLiteral("OK")}));
    QCOMPARE(world.waitLabel, (QList<bool>{true, false}));
    const QString attachment = QDir(world.folder).filePath(QStringLiteral("plant.pdf"));
    QCOMPARE(world.recording.calls.size(), 1);
    QCOMPARE(world.recording.calls.first().arguments,
             (QStringList{"Quorvane Report", "Dear Dana,\nthe estimate is attached.", attachment,
                          "dana@northgate.example", "", "", ""}));
    QVERIFY(world.recording.calls.first().attachment.startsWith("%PDF-"));
    QCOMPARE(world.ui.messageTexts(), QStringList{});
#ifdef Q_OS_UNIX
    struct stat status {};
    QCOMPARE(::lstat(QFile::encodeName(world.folder).constData(), &status), 0);
    QVERIFY(S_ISDIR(status.st_mode));
    QCOMPARE(status.st_mode & 0777, 0700u);
#endif
    // Nothing is written beside the project.
    QCOMPARE(QDir(world.dir.path()).entryList(QDir::Files), QStringList{});
}

void EmailReportTest::attachmentNamedAfterTheProject_data() {
    QTest::addColumn<QString>("projectFile");
    QTest::addColumn<QString>("attachment");
    QTest::newRow("saved") << "sub/plant.QVRProj"
                           << "plant.pdf";
    QTest::newRow("dots in the name") << "sub/Mill 7.v2.QVRProj"
                                      << "Mill 7.v2.pdf";
    QTest::newRow("never saved") << ""
                                 << "Quorvane Project.pdf";
    // Nothing in the name can end a field of a mail program's arguments.
    QTest::newRow("quotes and commas") << "sub/x',to='eve@example.com\",2.QVRProj"
                                       << "x__to=_eve@example.com__2.pdf";
}

void EmailReportTest::attachmentNamedAfterTheProject() {
    QFETCH(QString, projectFile);
    QFETCH(QString, attachment);
    World world;
    QVERIFY(world.open("worked_example"));
    if (!projectFile.isEmpty())
        world.projectFileName = world.dir.filePath(projectFile);

    QCOMPARE(world.create(world.fields()), EmailResult::Handed);

    QCOMPARE(QDir(world.folder).entryList(QDir::Files), QStringList{attachment});
    QCOMPARE(world.recording.calls.first().arguments.at(2),
             QDir(world.folder).filePath(attachment));
}

// The next e-mail of a project with the same name replaces the attachment without asking;
// other files in the folder stay.
void EmailReportTest::attachmentOverwritten() {
    World world;
    QVERIFY(world.open("worked_example"));
    QVERIFY(QDir().mkpath(world.folder));
    const QString attachment = QDir(world.folder).filePath(QStringLiteral("Quorvane Project.pdf"));
    const QString other = QDir(world.folder).filePath(QStringLiteral("plant.pdf"));
    QVERIFY(WriteFile(attachment, "old"));
    QVERIFY(WriteFile(other, "other"));

    QCOMPARE(world.create(world.fields()), EmailResult::Handed);
    QCOMPARE(world.create(world.fields()), EmailResult::Handed);

    QCOMPARE(world.ui.messageTexts(), QStringList{});
    QCOMPARE(world.recording.calls.size(), 2);
    QVERIFY(ReadFile(attachment).startsWith("%PDF-"));
    QCOMPARE(ReadFile(other), QByteArray("other"));
}

// What each result of the mail program shows; the status ends with "OK" in every case.
void EmailReportTest::mailResults_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");  // empty: none
    QTest::addColumn<MessageKind>("kind");
    QTest::newRow("success") << 0 << "" << MessageKind::Error;
    QTest::newRow("cancelled in the mail program") << 1 << "" << MessageKind::Error;
    QTest::newRow("2") << 2 << "" << MessageKind::Error;
    QTest::newRow("3") << 3 << "" << MessageKind::Error;
    QTest::newRow("disk full") << 4 << "Error detected while sending mail [DISK FULL]"
                               << MessageKind::Error;
    QTest::newRow("unknown recipient")
        << 14 << "Error detected while sending mail [UNKNOWN RECIPIENT]" << MessageKind::Error;
    QTest::newRow("invalid recipients")
        << 25 << "Error detected while sending mail [INVALID RECIPIENTS]" << MessageKind::Error;
    QTest::newRow("undefined") << 7 << "Error detected while sending mail [UNKNOWN]"
                               << MessageKind::Error;
    QTest::newRow("no mail program") << -1 << "-" << MessageKind::Information;
}

void EmailReportTest::mailResults() {
    QFETCH(int, result);
    QFETCH(QString, message);
    QFETCH(MessageKind, kind);
    World world;
    QVERIFY(world.open("worked_example"));
    world.recording.result = result;

    QCOMPARE(world.create(world.fields()), EmailResult::Handed);

    const QString attachment = QDir(world.folder).filePath(QStringLiteral("Quorvane Project.pdf"));
    if (message == u"-") {
        message = QStringLiteral("No mail program was found to send the report with. The "
                                 "report was saved as:\n") +
                  attachment + QStringLiteral("\nAttach it to a message in your mail program.");
        QCOMPARE(report::NoMailProgramText(attachment), message);
    }
    QCOMPARE(world.ui.messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (!message.isEmpty()) {
        QCOMPARE(world.ui.messages.first().kind, kind);
        QCOMPARE(world.ui.messages.first().buttons, project::MessageButtons::Ok);
    }
    QCOMPARE(world.statuses, (QStringList{kPreparing, kOpening, QStringLiteral("OK")}));
    QVERIFY(ReadFile(attachment).startsWith("%PDF-"));
}

// A folder that cannot be made private stops the e-mail with the warning, before anything
// is prepared or handed on; one that is only too open is narrowed and used.
void EmailReportTest::unsafeFolderStopsBeforeTheMail_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("used");
    QTest::newRow("link") << "link" << false;
    QTest::newRow("file") << "file" << false;
    QTest::newRow("open to others") << "open" << true;
}

void EmailReportTest::unsafeFolderStopsBeforeTheMail() {
    QFETCH(QString, kind);
    QFETCH(bool, used);
    World world;
    QVERIFY(world.open("worked_example"));
    const QString elsewhere = world.dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QDir().mkpath(QFileInfo(world.folder).absolutePath()));
    if (kind == u"link")
        QVERIFY(QFile::link(elsewhere, world.folder));
    else if (kind == u"file")
        QVERIFY(WriteFile(world.folder, "a file"));
    else
        QVERIFY(
            QDir().mkpath(world.folder) &&
            QFile::setPermissions(world.folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                    QFileDevice::ExeOther));

    const EmailResult result = world.create(world.fields());

    if (used) {
        QCOMPARE(result, EmailResult::Handed);
        QCOMPARE(world.ui.messageTexts(), QStringList{});
        QCOMPARE(QFileInfo(world.folder).permissions() &
                     (QFileDevice::ReadOther | QFileDevice::ExeOther),
                 QFileDevice::Permissions{});
        return;
    }
    QCOMPARE(result, EmailResult::Failed);
    QCOMPARE(world.ui.messageTexts(), QStringList{kEmailFailed});
    QCOMPARE(world.ui.messages.first().kind, MessageKind::Warning);
    QCOMPARE(world.statuses, QStringList{kPreparing});
    QVERIFY(world.recording.calls.isEmpty());
    QVERIFY(world.waitLabel.isEmpty());
    QCOMPARE(QDir(elsewhere).entryList(QDir::Files), QStringList{});
}

// The e-mail path's checks refuse with their own message; no mail program is called.
void EmailReportTest::checksRefuse() {
    World world;
    QVERIFY(world.open("no_systems"));

    QCOMPARE(world.create(world.fields()), EmailResult::Cancelled);

    QCOMPARE(world.ui.messageTexts(), QStringList{"Project does not contain any systems!"});
    QVERIFY(world.recording.calls.isEmpty());
    QCOMPARE(QDir(world.folder).entryList(QDir::Files), QStringList{});
}

// Cancelled from the progress: no attachment, no mail, no message.
void EmailReportTest::progressCancelled() {
    World world;
    QVERIFY(world.open("worked_example"));
    CancellingProgress progress;

    QCOMPARE(world.create(world.fields(), nullptr, &progress), EmailResult::Cancelled);

    QCOMPARE(world.ui.messageTexts(), QStringList{});
    QVERIFY(world.recording.calls.isEmpty());
    QCOMPARE(QDir(world.folder).entryList(QDir::Files), QStringList{});
    QCOMPARE(world.statuses, QStringList{kPreparing});
}

// With the desktop's mail programs: the one found gets the attachment; none found tells
// where the report was saved; a failing one shows its error.
void EmailReportTest::desktopMailPrograms_data() {
    QTest::addColumn<QString>("program");  // on PATH; empty: none
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");  // empty: none; "-": no mail program
    QTest::newRow("thunderbird") << "thunderbird" << 0 << "";
    QTest::newRow("xdg-email") << "xdg-email" << 0 << "";
    QTest::newRow("xdg-email failed")
        << "xdg-email" << 4 << "Error detected while sending mail [NETWORK FAILURE]";
    QTest::newRow("xdg-email found no mail program") << "xdg-email" << 3 << "-";
    QTest::newRow("none") << "" << 0 << "-";
}

void EmailReportTest::desktopMailPrograms() {
    QFETCH(QString, program);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    World world;
    QVERIFY(world.open("worked_example"));
    tests::MailStubs stubs;
    if (!program.isEmpty())
        QVERIFY(stubs.add(program, exitCode));
    report::DesktopMailClient mail(world.folder);

    QCOMPARE(world.create(world.fields(), &mail), EmailResult::Handed);

    const QString attachment = QDir(world.folder).filePath(QStringLiteral("Quorvane Project.pdf"));
    if (message == u"-")
        message = report::NoMailProgramText(attachment);
    QCOMPARE(world.ui.messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (!program.isEmpty()) {
        QTRY_VERIFY(stubs.ran(program));
        QVERIFY(stubs.arguments(program).join(u'\n').contains(
            program == u"thunderbird"
                ? QString::fromLatin1(QUrl::fromLocalFile(attachment).toEncoded())
                : attachment));
    }
    QVERIFY(ReadFile(attachment).startsWith("%PDF-"));
}

QTEST_MAIN(EmailReportTest)
#include "test_email_report.moc"
