// The report's ways out of the desktop program, started from step 5 of the wizard: the
// preview window, the printer and the export to a file, each after the common checks and
// with a progress dialog the user can cancel.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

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
