// The report's ways out of the desktop program, started from step 5 of the wizard: the
// preview window, the printer, the export to a file and the e-mail, each after the common
// checks and with a progress dialog the user can cancel.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "report/EmailReport.h"
#include "report/Mail.h"
#include "report/ReportCommands.h"

class QProgressDialog;

namespace quorvane::project {
class ProjectSession;
class UserInterface;
class Workspace;
}  // namespace quorvane::project

namespace quorvane::results {
class ResultsDisplay;
}

namespace quorvane::shell {

class EmailReportDialog;

class ReportOutput {
  public:
    // Nothing is owned; all must outlive this. The dialogs belong to `parent`.
    ReportOutput(project::Workspace& workspace, project::ProjectSession& session,
                 project::UserInterface& ui, results::ResultsDisplay& display,
                 QWidget* parent = nullptr);

    // "View Quorvane Report": the report in a print preview window at 100 %.
    void PreviewReport();
    // "Print Quorvane Report": the print dialog, then the report on the chosen printer.
    void PrintReport();
    // "Export Quorvane Report" in the format chosen in "ExportSelection".
    void ExportReport();
    // "E-mail Quorvane Report": the common checks, then `dialog` opened with the
    // customer's e-mail address. A failure shows "An error occurred while e-mailing.".
    void EmailReport(EmailReportDialog& dialog);
    // The e-mail dialog's "Create &E-Mail" (report::CreateEmail), with a progress dialog
    // over `dialog`.
    void CreateEmail(const report::EmailFields& fields, const report::EmailStatus& status,
                     QWidget* dialog);

    // The mail program the e-mail is handed to (the desktop's unless set; not owned) and the
    // folder its attachment is written to (DefaultMailFolder unless set).
    void setMailClient(report::MailClient* mail) { m_mail = mail ? mail : &m_desktopMail; }
    void setMailFolder(const QString& folder) { m_mailFolder = folder; }

    // The preview window's name, for whoever looks for it.
    static constexpr const char* kPreviewName = "ReportPreview";

  private:
    report::ReportSource source() const;
    // The checks and the preparation, with a progress dialog that is gone afterwards.
    std::optional<report::ReportDocument> prepare(report::ReportPath path);
    void showError(const QString& text);

    project::Workspace& m_workspace;
    project::ProjectSession& m_session;
    project::UserInterface& m_ui;
    results::ResultsDisplay& m_display;
    QPointer<QWidget> m_parent;
    report::DesktopMailClient m_desktopMail;
    report::MailClient* m_mail = &m_desktopMail;
    QString m_mailFolder;
};

// Progress as a modal progress dialog over `parent`, created when the first step is
// reported (so a dialog before it, e.g. the save dialog, is not covered) and shown only
// when the work takes a while.
class ProgressDialogReporter : public report::ReportProgress {
  public:
    explicit ProgressDialogReporter(QWidget* parent);
    ~ProgressDialogReporter() override;
    ProgressDialogReporter(const ProgressDialogReporter&) = delete;
    ProgressDialogReporter& operator=(const ProgressDialogReporter&) = delete;

    bool progress(Stage stage, int done, int total) override;
    void finish() override;
    bool cancelled() const { return m_cancelled; }

    // Shown after this long, in ms.
    static constexpr int kShowAfterMs = 500;

  private:
    QPointer<QWidget> m_parent;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_cancelled = false;
};

}  // namespace quorvane::shell
