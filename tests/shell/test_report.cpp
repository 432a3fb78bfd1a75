// Step 5's ways out on the real wizard: which outputs are offered, the checks every path
// runs first, the preview window, the print dialog, the export's save dialog, the e-mail
// dialog, and Program Setup opened from "&Edit Report" and "Edit contact information".
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "project/FormModel.h"
#include "project/ProjectSession.h"
#include "project/Settings.h"
#include "project/Workspace.h"
#include "report/Mail.h"
#include "report/ReportPainter.h"
#include "results/ChartData.h"
#include "shell/DesktopProgram.h"
#include "shell/EmailReportDialog.h"
#include "shell/ProgramSetupDialog.h"
#include "shell/WizardDialog.h"
#include "tests/common/DesktopFixture.h"
#include "tests/common/Poppler.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;
using tests::ScriptedUserInterface;

namespace {

constexpr int kReportStep = 4;

const QString kUserOverload =
    QStringLiteral("User transformer is overloaded to support defined systems.");

// Answers every dialog the program opens over the wizard once its modal loop runs: hands
// it to `answer`, then closes it if it is still open. Records the class of each.
class DialogAnswerer : public QObject {
  public:
    explicit DialogAnswerer(QWidget& wizard) : m_wizard(wizard) { qApp->installEventFilter(this); }
    ~DialogAnswerer() override { qApp->removeEventFilter(this); }

    std::function<void(QDialog*)> answer;
    QStringList seen;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || !dialog || dialog == &m_wizard ||
            !dialog->isWindow() || dialog->inherits("QProgressDialog"))
            return false;
        QPointer<QDialog> open = dialog;
        QMetaObject::invokeMethod(
            this,
            [this, open] {
                QDialog* const shown = open.data();
                if (shown == nullptr)
                    return;
                seen << QString::fromLatin1(shown->metaObject()->className());
                if (answer)
                    answer(shown);
                if (!open.isNull() && shown->isVisible())
                    shown->reject();
            },
            Qt::QueuedConnection);
        return false;
    }

  private:
    QWidget& m_wizard;
};

// The mail program: records what it is handed and what the e-mail dialog shows meanwhile.
class RecordingMail : public report::MailClient {
  public:
    struct Call {
        QString subject, body, attachment, to;
        QString status;      // MAILSTAT while the mail program has the message
        bool buttonEnabled;  // "Create &E-Mail" meanwhile
    };
    shell::EmailReportDialog* dialog = nullptr;
    QList<Call> calls;

    int SendMail(const QString& subject, const QString& body, const QString& attachmentPath,
                 const QString& toAddress, const QString&, const QString&,
                 const QString&) override {
        calls.append({subject, body, attachmentPath, toAddress, dialog->status(),
                      dialog->findChild<QPushButton*>(QStringLiteral("CreateMail"))->isEnabled()});
        return 0;
    }
};

struct World : tests::DesktopFixture {
    project::Workspace& workspace = program.workspace;
    shell::WizardDialog& wizard = program.wizard;
    DialogAnswerer dialogs{wizard};

    RecordingMail mail;
    QString mailFolder = dir.filePath(QStringLiteral("cache/reports"));

    World() {
        settings.setPath(QString::fromLatin1(project::kSettingsRoot));
        mail.dialog = &program.email;
        program.report.setMailClient(&mail);
        program.report.setMailFolder(mailFolder);
    }

    // Opens a copy of a golden case as `name`, the 1500 kVA user transformer replaced by
    // `userKva`, and shows the wizard.
    bool open(const char* caseName, const QString& name = QStringLiteral("plant.QVRProj"),
              const QByteArray& userKva = "1500") {
        QFile source(QStringLiteral(QUORVANE_TEST_DATA_DIR "/cases/") +
                     QString::fromLatin1(caseName) + QStringLiteral("/project.QVRProj"));
        if (!source.open(QIODevice::ReadOnly))
            return false;
        QByteArray bytes = source.readAll();
        bytes.replace("[XK2]\r\n1500", "[XK2]\r\n" + userKva);
        const QString path = dir.filePath(name);
        QFile copy(path);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size())
            return false;
        copy.close();
        program.session.Openfile(path, false);
        if (!program.session.ProjectActive())
            return false;
        wizard.show();
        return QTest::qWaitForWindowExposed(&wizard);
    }

    template <typename T = QWidget> T* find(const QString& name) {
        T* widget = wizard.findChild<T*>(name);
        if (!widget)
            qWarning("missing control %s", qPrintable(name));
        return widget;
    }
    void toStep(int step) {
        find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(step);
    }
    int step() { return find<QTabWidget>(QStringLiteral("PageControl"))->currentIndex(); }
    void click(const QString& name) {
        auto* button = find<QAbstractButton>(name);
        QVERIFY2(button && button->isVisible() && button->isEnabled(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
};

}  // namespace

class ShellReportTest : public QObject {
    Q_OBJECT

  private slots:
    void outputsOffered();
    void everyExportFormatOffered();
    void problemLineStopsEveryPath_data();
    void problemLineStopsEveryPath();
    void previewAtActualSize();
    void printDialogCancelled_data();
    void printDialogCancelled();
    void printToPdfPrinter();
    void exportProposesProjectName();
    void programSetupFromTheWizard_data();
    void programSetupFromTheWizard();
    void emailDialog();
    void emailDialogKeepsTheMessage();
    void emailDialogClosedOnFailure();
};

// Preview, print, export, e-mail, "Print Project" and "&Edit Report" are offered.
void ShellReportTest::outputsOffered() {
    World w;
    QVERIFY(w.open("worked_example"));
    w.toStep(kReportStep);
    for (const char* name : {"PreviewReport", "PrintReport", "ExportButton", "ExportSelection",
                             "EmailButton", "EditReportButton"})
        QVERIFY2(w.find(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(w.find(QStringLiteral("PrintProject"))->isEnabled());
    for (const char* name : {"lblPreviewWait", "lblPrintWait", "lblEmailWait"}) {
        auto* label = w.find<QLabel>(QString::fromLatin1(name));
        QVERIFY2(label && label->isHidden(), name);
        QCOMPARE(label->text(), QStringLiteral("Please wait preparing report...."));
    }
}

// Every format can be chosen, in its place; the choice is the export's format.
void ShellReportTest::everyExportFormatOffered() {
    World w;
    QVERIFY(w.open("worked_example"));
    w.toStep(kReportStep);
    auto* formats = w.find<QComboBox>(QStringLiteral("ExportSelection"));
    const QStringList texts = {"PDF File (Adobe Acrobat Reader)", "RTF (MS-Word)",
                               "HTML File (Web Browser)",         "GIF (Graphics Program)",
                               "BMP (Graphics Program)",          "JPG (Graphics Program)",
                               "TIF (Graphics Program)"};
    QCOMPARE(formats->count(), texts.size());
    const auto* items = qobject_cast<QStandardItemModel*>(formats->model());
    QVERIFY(items);
    for (int i = 0; i < formats->count(); ++i) {
        QCOMPARE(formats->itemText(i), texts.at(i));
        QVERIFY(items->item(i)->isEnabled());
    }
    QCOMPARE(formats->currentIndex(), 0);

    // Chosen with the keyboard, as a user would: the save dialog offers that format.
    formats->setFocus();
    QTest::keyClick(formats, Qt::Key_Down);
    QTest::keyClick(formats, Qt::Key_Down);
    QCOMPARE(formats->currentIndex(), 2);
    w.click(QStringLiteral("ExportButton"));
    QCOMPARE(w.ui.saveRequests.size(), 1);
    QCOMPARE(w.ui.saveRequests.first().filters.first().patterns, QStringLiteral("*.html *.htm"));
}

// The problem line is shown by every path, which then stops: no dialog, no file.
void ShellReportTest::problemLineStopsEveryPath_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("button");
    QTest::newRow("preview") << kReportStep << "PreviewReport";
    QTest::newRow("print") << kReportStep << "PrintReport";
    QTest::newRow("export") << kReportStep << "ExportButton";
    QTest::newRow("e-mail") << kReportStep << "EmailButton";
    QTest::newRow("print project") << 2 << "PrintProject";
}

void ShellReportTest::problemLineStopsEveryPath() {
    QFETCH(int, step);
    QFETCH(QString, button);
    World w;
    QVERIFY(w.open("worked_example", QStringLiteral("plant.QVRProj"), "50"));
    QCOMPARE(w.workspace.form.text(QStringLiteral("ErrorMessage")), kUserOverload);
    w.toStep(step);

    w.click(button);

    QCOMPARE(w.ui.messageTexts(), QStringList{kUserOverload});
    QCOMPARE(w.ui.messages.first().kind, project::MessageKind::Error);
    QCOMPARE(w.dialogs.seen, QStringList{});
    QVERIFY(w.ui.saveRequests.isEmpty());
    QVERIFY(w.mail.calls.isEmpty());
    QCOMPARE(w.step(), kReportStep);
}

// The preview window: the report on the locale's paper at 100 %, the wait label gone.
void ShellReportTest::previewAtActualSize() {
    World w;
    QVERIFY(w.open("worked_example"));
    w.toStep(kReportStep);
    qreal zoom = 0;
    int pages = 0;
    QPageLayout layout;
    w.dialogs.answer = [&](QDialog* dialog) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
        QVERIFY(preview);
        const auto* view = preview->findChild<QPrintPreviewWidget*>();
        QVERIFY(view);
        zoom = view->zoomFactor();
        pages = view->pageCount();
        layout = preview->printer()->pageLayout();
    };

    w.click(QStringLiteral("PreviewReport"));

    QCOMPARE(w.dialogs.seen, QStringList{"QPrintPreviewDialog"});
    QCOMPARE(zoom, 1.0);
    // The full report with every section, the stored choices' defaults: the total-system
    // charts, then the system's data page and two chart pages.
    QCOMPARE(pages, 1 + 3);
    const QPageLayout expected = report::DefaultReportPageLayout(QLocale::system());
    QVERIFY(layout.pageSize().isEquivalentTo(expected.pageSize()));
    QCOMPARE(layout.orientation(), expected.orientation());
    QCOMPARE(w.ui.messageTexts(), QStringList{});
    QVERIFY(w.find(QStringLiteral("lblPreviewWait"))->isHidden());
}

// Printing shows the print dialog; cancelling it prints nothing and says nothing. "Print
// Project" on step 3 first moves to step 5.
void ShellReportTest::printDialogCancelled_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("button");
    QTest::newRow("print") << kReportStep << "PrintReport";
    QTest::newRow("print project") << 2 << "PrintProject";
}

void ShellReportTest::printDialogCancelled() {
    QFETCH(int, step);
    QFETCH(QString, button);
    World w;
    QVERIFY(w.open("worked_example"));
    w.toStep(step);
    int stepWhilePrinting = -1;
    w.dialogs.answer = [&](QDialog*) { stepWhilePrinting = w.step(); };

    w.click(button);

    QCOMPARE(w.dialogs.seen, QStringList{"QPrintDialog"});
    QCOMPARE(stepWhilePrinting, kReportStep);
    QCOMPARE(w.ui.messageTexts(), QStringList{});
    QVERIFY(w.find(QStringLiteral("lblPrintWait"))->isHidden());
}

// Printed on a printer that writes PDF, the report has its pages; "Print Project" on step 3
// prints the same.
void ShellReportTest::printToPdfPrinter() {
    World w;
    QVERIFY(w.open("kw_mixed_drives"));
    w.toStep(2);
    const QString pdf = w.dir.filePath(QStringLiteral("printed.pdf"));
    w.dialogs.answer = [&](QDialog* dialog) {
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        QVERIFY(print);
        // What the user types into the dialog's file field (its only printer here).
        auto* file = print->findChild<QLineEdit*>(QStringLiteral("filename"));
        QVERIFY(file);
        file->setText(pdf);
        print->accept();
    };

    w.click(QStringLiteral("PrintProject"));

    QCOMPARE(w.ui.messageTexts().join(u'|'), QString());
    QCOMPARE(tests::pdfPageCount(pdf), 1 + 3 * 5);
    QVERIFY(tests::pdfText(pdf, 2).contains(QStringLiteral("Conveyor motors")));
}

// The export asks for the file under the project file's name, in its folder.
void ShellReportTest::exportProposesProjectName() {
    World w;
    QVERIFY(w.open("worked_example", QStringLiteral("Mill 7.QVRProj")));
    w.toStep(kReportStep);

    w.click(QStringLiteral("ExportButton"));

    QCOMPARE(w.ui.saveRequests.size(), 1);
    QCOMPARE(w.ui.saveRequests.first().proposedName, QStringLiteral("Mill 7"));
    QCOMPARE(w.ui.saveRequests.first().directory, w.dir.path());
    QCOMPARE(w.ui.messageTexts(), QStringList{});
    QCOMPARE(QDir(w.dir.path()).entryList({QStringLiteral("*.pdf")}), QStringList{});

    // A project never saved: the open and save dialogs' folder, never the program's.
    w.program.session.ProjectFileName.clear();
    w.program.session.ProgramDirectory = w.dir.filePath(QStringLiteral("program"));
    w.click(QStringLiteral("ExportButton"));
    QCOMPARE(w.ui.saveRequests.size(), 2);
    QCOMPARE(w.ui.saveRequests.last().proposedName, QStringLiteral("Quorvane Project"));
    QCOMPARE(w.ui.saveRequests.last().directory, w.program.session.dialogDirectory());
    QVERIFY(w.ui.saveRequests.last().directory != w.program.session.ProgramDirectory);
}

// Program Setup opens on the button's page; what it changed shows at once: the PCC1 part
// of step 2 and the charts' value resolution.
void ShellReportTest::programSetupFromTheWizard_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::newRow("edit report") << kReportStep << "EditReportButton"
                                 << int(shell::ProgramSetupDialog::PreferencesPage);
    QTest::newRow("edit contact information")
        << 0 << "ReportSetup" << int(shell::ProgramSetupDialog::ReportLayoutPage);
}

void ShellReportTest::programSetupFromTheWizard() {
    QFETCH(int, step);
    QFETCH(QString, button);
    QFETCH(int, page);
    World w;
    QVERIFY(w.open("worked_example"));
    // Left on another page the last time it was open.
    w.program.setup.showPage(page == 0 ? 2 : 0);
    const bool pcc1Before = w.workspace.options.SpecifyPcc1;
    QCOMPARE(w.find(QStringLiteral("A101"))->isEnabled(), pcc1Before);
    w.toStep(step);
    int shownPage = -1;
    w.dialogs.answer = [&](QDialog* dialog) {
        auto* setup = qobject_cast<shell::ProgramSetupDialog*>(dialog);
        QVERIFY(setup);
        shownPage = setup->currentPage();
        setup->findChild<QCheckBox*>(QStringLiteral("chkSpecifyPcc1"))->setChecked(!pcc1Before);
        setup->findChild<QComboBox*>(QStringLiteral("PCC1RESOLUTION"))->setCurrentIndex(3);
        QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    };

    w.click(button);

    QCOMPARE(w.dialogs.seen, QStringList{"quorvane::shell::ProgramSetupDialog"});
    QCOMPARE(shownPage, page);
    QCOMPARE(w.workspace.options.SpecifyPcc1, !pcc1Before);
    QCOMPARE(w.find<QCheckBox>(QStringLiteral("PCC1_ENABLE"))->isChecked(), !pcc1Before);
    QCOMPARE(w.find(QStringLiteral("A101"))->isEnabled(), !pcc1Before);
    QCOMPARE(w.step(), step);
    QCOMPARE(w.wizard.charts().chart(results::ChartId::Pcc1Current).valueFormat,
             QStringLiteral("#,##0.000"));
}

namespace {

template <typename T> T* child(QDialog* dialog, const char* name) {
    T* widget = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qWarning("missing control %s", name);
    return widget;
}

}  // namespace

// "E-mail Quorvane Report" opens "E-mail Report" with the customer's address from step 1,
// the subject and an empty status; "Create &E-Mail" greys itself, writes the attachment
// and hands it to the mail program with what the user wrote, then the dialog closes.
void ShellReportTest::emailDialog() {
    World w;
    QVERIFY(w.open("worked_example"));
    auto* address = w.find<QLineEdit>(QStringLiteral("EmailFor"));
    address->clear();
    QTest::keyClicks(address, QStringLiteral("dana@northgate.example"));
    w.toStep(kReportStep);
    QString to, subject, status, title;
    bool createEnabled = false;
    w.dialogs.answer = [&](QDialog* dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("TEMAILREPORT"));
        title = dialog->windowTitle();
        to = child<QLineEdit>(dialog, "Addr")->text();
        subject = child<QLineEdit>(dialog, "SUBJECT")->text();
        status = child<QLabel>(dialog, "MAILSTAT")->text();
        auto* create = child<QPushButton>(dialog, "CreateMail");
        createEnabled = create->isEnabled();
        QTest::keyClicks(child<QPlainTextEdit>(dialog, "Memo1"), QStringLiteral("Dear Dana,"));
        QTest::mouseClick(create, Qt::LeftButton);
    };

    w.click(QStringLiteral("EmailButton"));

    QCOMPARE(w.dialogs.seen, QStringList{"quorvane::shell::EmailReportDialog"});
    QCOMPARE(title, QStringLiteral("E-mail Report"));
    QCOMPARE(to, QStringLiteral("dana@northgate.example"));
    QCOMPARE(subject, QStringLiteral("Quorvane Report"));
    QCOMPARE(status, QString());
    QVERIFY(createEnabled);
    QCOMPARE(w.mail.calls.size(), 1);
    const RecordingMail::Call& call = w.mail.calls.first();
    QCOMPARE(call.to, QStringLiteral("dana@northgate.example"));
    QCOMPARE(call.subject, QStringLiteral("Quorvane Report"));
    QCOMPARE(call.body, QStringLiteral("Dear Dana,"));
    QCOMPARE(call.attachment, QDir(w.mailFolder).filePath(QStringLiteral("plant.pdf")));
    QCOMPARE(call.status, QStringLiteral("Opening mail program..."));
    QVERIFY(!call.buttonEnabled);
    QCOMPARE(tests::pdfPageCount(call.attachment), 1 + 3);
    QCOMPARE(w.program.email.status(), QStringLiteral("OK"));
    QVERIFY(w.program.email.findChild<QPushButton*>(QStringLiteral("CreateMail"))->isEnabled());
    QVERIFY(w.program.email.isHidden());
    QVERIFY(w.find(QStringLiteral("lblEmailWait"))->isHidden());
    QCOMPARE(w.ui.messageTexts(), QStringList{});
}

// Opened again, the dialog keeps the message but sets "To:" and "Subject:" afresh and
// empties the status; "&Close" closes it without mailing.
void ShellReportTest::emailDialogKeepsTheMessage() {
    World w;
    QVERIFY(w.open("worked_example"));
    w.toStep(kReportStep);
    QStringList seen;
    int use = 0;
    w.dialogs.answer = [&](QDialog* dialog) {
        auto* subject = child<QLineEdit>(dialog, "SUBJECT");
        auto* message = child<QPlainTextEdit>(dialog, "Memo1");
        seen << subject->text() + u'|' + message->toPlainText() + u'|' +
                    child<QLabel>(dialog, "MAILSTAT")->text() + u'|' +
                    child<QLineEdit>(dialog, "Addr")->text();
        if (use++ == 0) {
            subject->setText(QStringLiteral("Plant 7"));
            child<QLineEdit>(dialog, "Addr")->setText(QStringLiteral("eve@example.com"));
            QTest::keyClicks(message, QStringLiteral("See the report."));
            QTest::mouseClick(child<QPushButton>(dialog, "CreateMail"), Qt::LeftButton);
        } else {
            QTest::mouseClick(child<QPushButton>(dialog, "CloseButton"), Qt::LeftButton);
        }
    };

    w.click(QStringLiteral("EmailButton"));
    w.click(QStringLiteral("EmailButton"));

    QCOMPARE(seen, (QStringList{"Quorvane Report|||a@example.com",
                                "Quorvane Report|See the report.||a@example.com"}));
    QCOMPARE(w.mail.calls.size(), 1);
    QCOMPARE(w.mail.calls.first().subject, QStringLiteral("Plant 7"));
    QCOMPARE(w.mail.calls.first().to, QStringLiteral("eve@example.com"));
    QVERIFY(w.program.email.isHidden());
}

// A failure on the way shows its warning and the dialog still closes.
void ShellReportTest::emailDialogClosedOnFailure() {
    World w;
    QVERIFY(w.open("worked_example"));
    QVERIFY(QDir().mkpath(QFileInfo(w.mailFolder).absolutePath()));
    QFile file(w.mailFolder);  // where the folder should be
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    w.toStep(kReportStep);
    w.dialogs.answer = [&](QDialog* dialog) {
        QTest::mouseClick(child<QPushButton>(dialog, "CreateMail"), Qt::LeftButton);
    };

    w.click(QStringLiteral("EmailButton"));

    QCOMPARE(w.ui.messageTexts(),
             QStringList{"An error occurred during the e-mail / export process.."});
    QCOMPARE(w.ui.messages.first().kind, project::MessageKind::Warning);
    QVERIFY(w.mail.calls.isEmpty());
    QVERIFY(w.program.email.isHidden());
    QVERIFY(w.program.email.findChild<QPushButton*>(QStringLiteral("CreateMail"))->isEnabled());
}

QTEST_MAIN(ShellReportTest)
#include "test_report.moc"
