#include "shell/ReportOutput.h"

#include <QComboBox>
#include <QDate>
#include <QLocale>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <algorithm>
#include <exception>

#include "project/ProjectSession.h"
#include "project/UserInterface.h"
#include "project/Workspace.h"
#include "report/ReportPainter.h"
#include "shell/EmailReportDialog.h"

namespace quorvane::shell {

namespace {

const QString kPreviewError = QStringLiteral("An error has occurred during print preview.");
const QString kPrintError = QStringLiteral("An error occurred while printing.");
const QString kEmailError = QStringLiteral("An error occurred while e-mailing.");

// The preview opens at 100 %, through its own zoom list so that its fit buttons and the
// zoom shown agree with the view.
void zoomToActualSize(QPrintPreviewDialog& dialog) {
    if (auto* zoom = dialog.findChild<QComboBox*>()) {
        const int index = zoom->findText(QStringLiteral("100%"));
        if (index >= 0) {
            zoom->setCurrentIndex(index);
            return;
        }
    }
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
        view->setZoomFactor(1.0);
}

// A printer with the report's paper and margins.
void setUpPrinter(QPrinter& printer) {
    printer.setPageLayout(report::DefaultReportPageLayout(QLocale::system()));
    printer.setDocName(QStringLiteral("Quorvane Report"));
}

}  // namespace

// --- the progress dialog ---

ProgressDialogReporter::ProgressDialogReporter(QWidget* parent) : m_parent(parent) {}

ProgressDialogReporter::~ProgressDialogReporter() = default;

bool ProgressDialogReporter::progress(Stage stage, int done, int total) {
    if (!m_dialog) {
        m_dialog = std::make_unique<QProgressDialog>(m_parent.data());
        m_dialog->setWindowTitle(QStringLiteral("Quorvane"));
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(kShowAfterMs);
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
    }
    m_dialog->setLabelText(stage == Stage::Preparing ? QStringLiteral("Preparing report...")
                                                     : QStringLiteral("Writing report..."));
    const int maximum = std::max(total, 1);
    if (m_dialog->maximum() != maximum)
        m_dialog->setMaximum(maximum);
    // A modal progress dialog handles the events here, the cancel button among them.
    m_dialog->setValue(std::clamp(done, 0, maximum));
    m_cancelled = m_dialog->wasCanceled();
    return !m_cancelled;
}

void ProgressDialogReporter::finish() {
    m_dialog.reset();
}

// --- the three outputs ---

ReportOutput::ReportOutput(project::Workspace& workspace, project::ProjectSession& session,
                           project::UserInterface& ui, results::ResultsDisplay& display,
                           QWidget* parent)
    : m_workspace(workspace), m_session(session), m_ui(ui), m_display(display), m_parent(parent) {}

report::ReportSource ReportOutput::source() const {
    return {m_workspace,
            m_display,
            m_session.ProjectActive(),
            m_session.ProjectFileName,
            m_session.dialogDirectory(),
            QDate::currentDate()};
}

std::optional<report::ReportDocument> ReportOutput::prepare(report::ReportPath path) {
    ProgressDialogReporter progress(m_parent.data());
    return report::PrepareCheckedReport(path, source(), m_ui, &progress);
}

void ReportOutput::showError(const QString& text) {
    m_ui.showMessage(project::MessageKind::Error, text, project::MessageButtons::Ok);
}

void ReportOutput::PreviewReport() {
    try {
        const std::optional<report::ReportDocument> document = prepare(report::ReportPath::Preview);
        if (!document)
            return;
        QPrinter printer(QPrinter::HighResolution);
        setUpPrinter(printer);
        QPrintPreviewDialog dialog(&printer, m_parent.data());
        dialog.setObjectName(QString::fromLatin1(kPreviewName));
        if (m_parent)
            dialog.resize(m_parent->size());
        // The preview paints on its own printer; its print button paints on the chosen one.
        bool failed = false;
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&dialog, &document, &failed](QPrinter* target) {
                             if (report::PaintReport(*target, *document))
                                 return;
                             failed = true;
                             QMetaObject::invokeMethod(&dialog, &QDialog::reject,
                                                       Qt::QueuedConnection);
                         });
        zoomToActualSize(dialog);
        dialog.exec();
        if (failed)
            showError(kPreviewError);
    } catch (const std::exception&) {
        showError(kPreviewError);
    }
}

void ReportOutput::PrintReport() {
    try {
        const std::optional<report::ReportDocument> document = prepare(report::ReportPath::Print);
        if (!document)
            return;
        QPrinter printer(QPrinter::HighResolution);
        setUpPrinter(printer);
        QPrintDialog dialog(&printer, m_parent.data());
        if (dialog.exec() != QDialog::Accepted)
            return;
        ProgressDialogReporter progress(m_parent.data());
        const bool printed =
            report::PaintReport(printer, *document, [&progress](int done, int total) {
                return progress.progress(report::ReportProgress::Stage::Writing, done, total);
            });
        progress.finish();
        if (printed)
            return;
        // Nothing half-painted goes to the printer.
        printer.abort();
        if (!progress.cancelled())
            showError(kPrintError);
    } catch (const std::exception&) {
        showError(kPrintError);
    }
}

void ReportOutput::ExportReport() {
    ProgressDialogReporter progress(m_parent.data());
    report::ExportReport(source(), report::ExportFormatFromForm(m_workspace.form),
                         report::DefaultReportPageLayout(QLocale::system()), m_ui, &progress);
}

void ReportOutput::EmailReport(EmailReportDialog& dialog) {
    try {
        if (!report::CheckReportAllowed(report::ReportPath::Email, m_session.ProjectActive(),
                                        m_workspace, m_ui))
            return;
        dialog.Open(report::EmailRecipient(m_workspace.form));
    } catch (const std::exception&) {
        showError(kEmailError);
    }
}

void ReportOutput::CreateEmail(const report::EmailFields& fields, const report::EmailStatus& status,
                               QWidget* dialog) {
    ProgressDialogReporter progress(dialog ? dialog : m_parent.data());
    report::CreateEmail(
        source(), fields, m_mailFolder.isEmpty() ? report::DefaultMailFolder() : m_mailFolder,
        report::DefaultReportPageLayout(QLocale::system()), *m_mail, m_ui, status, &progress);
}

}  // namespace quorvane::shell
