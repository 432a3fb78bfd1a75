#include "report/ReportCommands.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <exception>

#include "project/FormModel.h"
#include "project/UserInterface.h"
#include "project/Workspace.h"

namespace quorvane::report {

namespace {

const QString kUnsavedBaseName = QStringLiteral("Quorvane Project");
const QString kExportSelection = QStringLiteral("ExportSelection");
const QString kPdfSuffix = QStringLiteral(".pdf");

const QString kExportFailed = QStringLiteral("An error occurred during export of the report !");
const QString kExportError = QStringLiteral("An error occurred exporting the active report!");

// Puts the application's display name back however the export ends.
class KeepApplicationTitle {
  public:
    KeepApplicationTitle() : m_title(QGuiApplication::applicationDisplayName()) {}
    ~KeepApplicationTitle() {
        if (QGuiApplication::applicationDisplayName() != m_title)
            QGuiApplication::setApplicationDisplayName(m_title);
    }
    KeepApplicationTitle(const KeepApplicationTitle&) = delete;
    KeepApplicationTitle& operator=(const KeepApplicationTitle&) = delete;

  private:
    QString m_title;
};

PrepareProgress preparing(ReportProgress* progress) {
    if (!progress)
        return {};
    return [progress](int done, int total) {
        return progress->progress(ReportProgress::Stage::Preparing, done, total);
    };
}

PaintProgress writing(ReportProgress* progress) {
    if (!progress)
        return {};
    return [progress](int done, int total) {
        return progress->progress(ReportProgress::Stage::Writing, done, total);
    };
}

std::optional<ReportDocument> prepare(const ReportSource& source, ReportProgress* progress) {
    return PrepareReport(source.workspace, source.display,
                         ReportChoicesFromForm(source.workspace.form), source.date,
                         preparing(progress));
}

QString withPdfSuffix(const QString& path) {
    return path.endsWith(kPdfSuffix, Qt::CaseInsensitive) ? path : path + kPdfSuffix;
}

void showError(project::MessageSink& messages, const QString& text) {
    messages.showMessage(project::MessageKind::Error, text, project::MessageButtons::Ok);
}

// The save dialog and the overwrite question; empty when the user gave up.
QString chooseExportFile(const ReportSource& source, project::UserInterface& ui) {
    const QString directory = source.projectFileName.isEmpty()
                                  ? source.saveDirectory
                                  : QFileInfo(source.projectFileName).absolutePath();
    const QString chosen = ui.getSaveFileName(
        QStringLiteral("Export Quorvane Report"),
        {project::FileFilter{QStringLiteral("PDF File (*.pdf)"), QStringLiteral("*.pdf")}},
        directory, ReportBaseName(source.projectFileName));
    if (chosen.isEmpty())
        return {};
    const QString path = withPdfSuffix(chosen);
    // The file dialog does not ask (see QtUserInterface): this is the one question.
    return project::ConfirmOverwrite(ui, path) ? path : QString();
}

// Prepares and writes the report; a failure in either shows its message.
ExportResult writeExport(const ReportSource& source, const QString& path, const QPageLayout& layout,
                         project::UserInterface& ui, ReportProgress* progress) {
    ExportResult result = ExportResult::Failed;
    try {
        const std::optional<ReportDocument> document = prepare(source, progress);
        result = document ? WriteReportPdf(*document, path, layout, writing(progress))
                          : ExportResult::Cancelled;
    } catch (const std::exception&) {
        result = ExportResult::Failed;
    }
    if (progress)
        progress->finish();
    if (result == ExportResult::Failed)
        showError(ui, kExportFailed);
    return result;
}

}  // namespace

QString ReportBaseName(const QString& projectFileName) {
    if (projectFileName.isEmpty())
        return kUnsavedBaseName;
    return QFileInfo(projectFileName).completeBaseName();
}

QString ReportWaitLabel(ReportPath path) {
    switch (path) {
    case ReportPath::Preview:
        return QStringLiteral("lblPreviewWait");
    case ReportPath::Print:
        return QStringLiteral("lblPrintWait");
    case ReportPath::Email:
        return QStringLiteral("lblEmailWait");
    case ReportPath::Export:
        break;
    }
    return {};
}

std::optional<ReportDocument> PrepareCheckedReport(ReportPath path, const ReportSource& source,
                                                   project::MessageSink& messages,
                                                   ReportProgress* progress) {
    if (!CheckReportAllowed(path, source.projectActive, source.workspace, messages))
        return std::nullopt;
    project::FormModel& form = source.workspace.form;
    const QString label = ReportWaitLabel(path);
    if (!label.isEmpty())
        form.setVisible(label, true);
    std::optional<ReportDocument> document = prepare(source, progress);
    if (progress)
        progress->finish();
    if (!label.isEmpty())
        form.setVisible(label, false);
    return document;
}

int ExportFormatFromForm(const project::FormModel& form) {
    return form.hasSelection(kExportSelection) && form.selection(kExportSelection) >= 0
               ? form.selection(kExportSelection)
               : static_cast<int>(ExportFormat::Pdf);
}

ExportResult ExportReport(const ReportSource& source, int format, const QPageLayout& layout,
                          project::UserInterface& ui, ReportProgress* progress) {
    const KeepApplicationTitle keepTitle;
    try {
        if (!CheckReportAllowed(ReportPath::Export, source.projectActive, source.workspace, ui))
            return ExportResult::Cancelled;
        if (format != static_cast<int>(ExportFormat::Pdf)) {
            showError(ui, kExportError);
            return ExportResult::Failed;
        }
        const QString path = chooseExportFile(source, ui);
        if (path.isEmpty())
            return ExportResult::Cancelled;
        return writeExport(source, path, layout, ui, progress);
    } catch (const std::exception&) {
        showError(ui, kExportError);
        return ExportResult::Failed;
    }
}

}  // namespace quorvane::report
