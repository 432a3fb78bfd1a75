/*
 * Runs the report commands: the shared checks, preparing a report with its wait label or progress,
 * and exporting it to a file. ExportReport chains the steps: the check, a range check on the
 * format index, chooseExportFile (save dialog, then the overwrite question when ExistingExportFile
 * finds a file), then writeExport, which prepares, writes, finishes the progress and shows the
 * outcome. PrepareCheckedReport shows the path's wait label around the same prepare helper. The
 * preparing and writing helpers turn an optional ReportProgress into the stage callbacks that
 * PrepareReport and WriteReport take.
 */
#include "report/ReportCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <exception>

#include "project/FormModel.h"
#include "project/UserInterface.h"
#include "project/Workspace.h"

namespace quorvane::report {

namespace {

// Proposed file name for a project never saved, returned by ReportBaseName.
const QString kUnsavedBaseName = QStringLiteral("Quorvane Project");
const QString kExportSelection = QStringLiteral("ExportSelection");

// Shown by writeExport when preparing or writing fails; kExportError covers a bad format index and
// exceptions from the earlier steps of ExportReport.
const QString kExportFailed = QStringLiteral("An error occurred during export of the report !");
const QString kExportError = QStringLiteral("An error occurred exporting the active report!");

// Puts the application's display name back however the export ends.
class KeepApplicationTitle {
  public:
    // Takes the display name at construction; the destructor sets it back only when it differs.
    KeepApplicationTitle() : m_title(QGuiApplication::applicationDisplayName()) {}
    ~KeepApplicationTitle() {
        if (QGuiApplication::applicationDisplayName() != m_title)
            QGuiApplication::setApplicationDisplayName(m_title);
    }
    // Not copyable, so exactly one guard restores the title.
    KeepApplicationTitle(const KeepApplicationTitle&) = delete;
    KeepApplicationTitle& operator=(const KeepApplicationTitle&) = delete;

  private:
    QString m_title;
};

// A null progress gives an empty callback; otherwise each call is forwarded with the Preparing
// stage, and its bool is passed back so a cancel can stop the preparation.
PrepareProgress preparing(ReportProgress* progress) {
    if (!progress)
        return {};
    return [progress](int done, int total) {
        return progress->progress(ReportProgress::Stage::Preparing, done, total);
    };
}

// Same as preparing, but reports the Writing stage to WriteReport.
PaintProgress writing(ReportProgress* progress) {
    if (!progress)
        return {};
    return [progress](int done, int total) {
        return progress->progress(ReportProgress::Stage::Writing, done, total);
    };
}

// Reads the report choices from the form again on each call, so the current form state is used.
std::optional<ReportDocument> prepare(const ReportSource& source, ReportProgress* progress) {
    return PrepareReport(source.workspace, source.display,
                         ReportChoicesFromForm(source.workspace.form), source.date,
                         preparing(progress));
}

// Formats written as one picture per page; Tif is not among them, so ExistingExportFile checks
// only the path itself for it.
bool isPictureSeries(ExportFormat format) {
    return format == ExportFormat::Gif || format == ExportFormat::Bmp ||
           format == ExportFormat::Jpg;
}

void showError(project::MessageSink& messages, const QString& text) {
    messages.showMessage(project::MessageKind::Error, text, project::MessageButtons::Ok);
}

// The save dialog and the overwrite question; empty when the user gave up.
QString chooseExportFile(const ReportSource& source, ExportFormat format,
                         project::UserInterface& ui) {
    // The dialog starts in the saved project's folder, or in saveDirectory for a project never
    // saved.
    const QString directory = source.projectFileName.isEmpty()
                                  ? source.saveDirectory
                                  : QFileInfo(source.projectFileName).absolutePath();
    const QString chosen =
        ui.getSaveFileName(QStringLiteral("Export Quorvane Report"), {ExportFilter(format)},
                           directory, ReportBaseName(source.projectFileName));
    // An empty name means the user closed the dialog.
    if (chosen.isEmpty())
        return {};
    const QString path = ExportFilePath(chosen, format);
    // The file dialog does not ask (see QtUserInterface): this is the one question.
    const QString existing = ExistingExportFile(path, format);
    // Parsed as (empty || confirmed) ? path : empty, so the overwrite question is asked only when
    // a file was found.
    return existing.isEmpty() || project::ConfirmOverwrite(ui, existing) ? path : QString();
}

// Prepares and writes the report; a failure in either shows its message. A written RTF
// file is opened.
ExportResult writeExport(const ReportSource& source, ExportFormat format, const QString& path,
                         const QPageLayout& layout, project::UserInterface& ui,
                         ReportProgress* progress) {
    // Stays Failed only if an exception skips the assignment.
    ExportResult result = ExportResult::Failed;
    try {
        // A nullopt from prepare means the preparation was cancelled, so the result is Cancelled
        // rather than Failed.
        const std::optional<ReportDocument> document = prepare(source, progress);
        // WriteReport leaves the summary's frame out of the RTF on a copy: the prepared
        // report, and every later one, keep it.
        result = document ? WriteReport(*document, format, path, layout, writing(progress))
                          : ExportResult::Cancelled;
    } catch (const std::exception&) {
        // Caught here so a preparing or writing error shows kExportFailed and not ExportReport's
        // kExportError.
        result = ExportResult::Failed;
    }
    // Finished before the message below, so the progress closes before any error appears.
    if (progress)
        progress->finish();
    if (result == ExportResult::Failed)
        showError(ui, kExportFailed);
    else if (result == ExportResult::Written && format == ExportFormat::Rtf)
        ui.openFile(path);
    return result;
}

}  // namespace

// completeBaseName strips only the last suffix, e.g. "Site.old.ext" gives "Site.old".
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
        // Export has no wait label; break reaches the empty return.
        break;
    }
    return {};
}

std::optional<ReportDocument> PrepareCheckedReport(ReportPath path, const ReportSource& source,
                                                   project::MessageSink& messages,
                                                   ReportProgress* progress) {
    // A refusing check returns nullopt; the check itself shows its message.
    if (!CheckReportAllowed(path, source.projectActive, source.workspace, messages))
        return std::nullopt;
    project::FormModel& form = source.workspace.form;
    const QString label = ReportWaitLabel(path);
    // Skipped for Export, whose label is empty.
    if (!label.isEmpty())
        form.setVisible(label, true);
    // If this throws, finish and the label hiding below are skipped and the exception passes on.
    std::optional<ReportDocument> document = prepare(source, progress);
    if (progress)
        progress->finish();
    if (!label.isEmpty())
        form.setVisible(label, false);
    return document;
}

// A missing or negative selection (e.g. -1) gives Pdf; an index above the range passes through,
// and ExportReport rejects it.
int ExportFormatFromForm(const project::FormModel& form) {
    return form.hasSelection(kExportSelection) && form.selection(kExportSelection) >= 0
               ? form.selection(kExportSelection)
               : static_cast<int>(ExportFormat::Pdf);
}

project::FileFilter ExportFilter(ExportFormat format) {
    QString label;
    switch (format) {
    case ExportFormat::Pdf:
        label = QStringLiteral("PDF File");
        break;
    case ExportFormat::Rtf:
        label = QStringLiteral("RTF File");
        break;
    case ExportFormat::Html:
        label = QStringLiteral("HTML File");
        break;
    case ExportFormat::Gif:
        label = QStringLiteral("GIF Picture");
        break;
    case ExportFormat::Bmp:
        label = QStringLiteral("BMP Picture");
        break;
    case ExportFormat::Jpg:
        label = QStringLiteral("JPG Picture");
        break;
    case ExportFormat::Tif:
        label = QStringLiteral("TIF Picture");
        break;
    }
    // Each suffix becomes a pattern; for Jpg with ".jpg" and ".jpeg" this gives "*.jpg *.jpeg",
    // and the filter is "JPG Picture (*.jpg *.jpeg)".
    QStringList patterns;
    for (const QString& suffix : ExportSuffixes(format))
        patterns.append(QLatin1Char('*') + suffix);
    const QString joined = patterns.join(QLatin1Char(' '));
    return {label + QStringLiteral(" (") + joined + QLatin1Char(')'), joined};
}

QString ExportFilePath(const QString& chosen, ExportFormat format) {
    // The match ignores case: "Plan.PDF" is kept as it is, while "Plan" becomes "Plan" plus
    // ExportSuffix(Pdf).
    for (const QString& suffix : ExportSuffixes(format)) {
        if (chosen.endsWith(suffix, Qt::CaseInsensitive))
            return chosen;
    }
    return chosen + ExportSuffix(format);
}

QString ExistingExportFile(const QString& path, ExportFormat format) {
    const QFileInfo target(path);
    // An existing target file is named first, for every format.
    if (target.exists())
        return path;
    if (!isPictureSeries(format))
        return {};
    // Matches the base name, a dash, three or more digits and the same suffix: for "Plan.gif" it
    // accepts "Plan-001.gif" and "Plan-1234.gif" but not "Plan-01.gif".
    const QRegularExpression page(QStringLiteral("^%1-\\d{3,}\\.%2$")
                                      .arg(QRegularExpression::escape(target.completeBaseName()),
                                           QRegularExpression::escape(target.suffix())));
    const QDir folder = target.dir();
    // Hidden files are listed too; the first match in name order is returned.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (page.match(name).hasMatch())
            return folder.filePath(name);
    }
    return {};
}

ExportResult ExportReport(const ReportSource& source, int format, const QPageLayout& layout,
                          project::UserInterface& ui, ReportProgress* progress) {
    // Restores the display name on every return and on any exception.
    const KeepApplicationTitle keepTitle;
    try {
        if (!CheckReportAllowed(ReportPath::Export, source.projectActive, source.workspace, ui))
            return ExportResult::Cancelled;
        // The index is checked against kExportFormatCount before the cast, so no out-of-range enum
        // value is made.
        if (format < 0 || format >= kExportFormatCount) {
            showError(ui, kExportError);
            return ExportResult::Failed;
        }
        const auto chosenFormat = static_cast<ExportFormat>(format);
        const QString path = chooseExportFile(source, chosenFormat, ui);
        if (path.isEmpty())
            return ExportResult::Cancelled;
        return writeExport(source, chosenFormat, path, layout, ui, progress);
    } catch (const std::exception&) {
        showError(ui, kExportError);
        return ExportResult::Failed;
    }
}

}  // namespace quorvane::report
