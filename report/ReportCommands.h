// The report's ways out without widgets: the checks every path runs first, the preparation
// with its wait label and progress, and the export to a file in any of the seven formats
// with its save dialog, overwrite question and messages. The desktop adds the preview and
// the printer on top.
#pragma once

#include <QDate>
#include <QPageLayout>
#include <QString>
#include <optional>

#include "project/UserInterface.h"
#include "report/ReportDocument.h"
#include "report/ReportExport.h"
#include "report/ReportPainter.h"

namespace quorvane::project {
class FormModel;
class Workspace;
}  // namespace quorvane::project

namespace quorvane::results {
class ResultsDisplay;
}

namespace quorvane::report {

// Shows how far a report run got and lets the user stop it.
class ReportProgress {
  public:
    enum class Stage { Preparing, Writing };

    virtual ~ReportProgress() = default;
    // `done` of `total` steps of `stage` are complete; false when the user cancelled.
    virtual bool progress(Stage stage, int done, int total) = 0;
    // The run is over; called before its closing message, if any.
    virtual void finish() {}
};

// What a report is made from. Nothing is owned.
struct ReportSource {
    project::Workspace& workspace;
    results::ResultsDisplay& display;  // has shown the estimate (RefreshResults ran)
    bool projectActive = false;
    QString projectFileName;  // empty while the project was never saved
    QString saveDirectory;    // where the save dialog starts for a project never saved
    QDate date;               // the date in the report's title line
};

// The name a report file is proposed under: the project file's name without folder and
// extension, "Quorvane Project" for a project never saved.
QString ReportBaseName(const QString& projectFileName);

// The form field of the "Please wait preparing report...." label under a path's option;
// empty for the export, which shows its progress instead.
QString ReportWaitLabel(ReportPath path);

// The common checks of `path`, then the report prepared from the step-5 choices with the
// path's wait label shown. The label is hidden again when the preparation ran to its end or
// was cancelled; a failure (an exception, passed on) leaves it up. std::nullopt when a check
// refused (its message shown) or the user cancelled.
std::optional<ReportDocument> PrepareCheckedReport(ReportPath path, const ReportSource& source,
                                                   project::MessageSink& messages,
                                                   ReportProgress* progress = nullptr);

// The format chosen in "ExportSelection"; PDF, the first item, while none was chosen.
int ExportFormatFromForm(const project::FormModel& form);

// The save dialog's filter of `format`, e.g. "PDF File (*.pdf)", "JPG Picture (*.jpg *.jpeg)".
project::FileFilter ExportFilter(ExportFormat format);

// The file an export in `format` to the name `chosen` writes: `chosen` when it ends with
// one of the format's suffixes (any case; ".htm", ".jpeg" and ".tiff" count too), else
// `chosen` with ExportSuffix(format) added.
QString ExportFilePath(const QString& chosen, ExportFormat format);

// The file the overwrite question names for an export to `path`, empty when it replaces
// none: `path` itself when it exists. GIF, BMP and JPG write one picture a page, several
// pages as "<name>-001.<suffix>", "<name>-002.<suffix>" … beside `path`, and how many is
// only known once the report is prepared: so for them the first file of that series that
// exists counts too, `path` first, then the lowest number.
QString ExistingExportFile(const QString& path, ExportFormat format);

// "Export Quorvane Report" in `format` (an index of "ExportSelection"): the common checks,
// the save dialog proposing the base name with the format's filter (ExportFilePath adds the
// suffix), the overwrite question when ExistingExportFile names a file, then the report
// prepared and written by WriteReport in `layout`. A written RTF file is handed to
// `ui.openFile`. A failure while preparing or writing shows "An error occurred during export
// of the report !", any other (a format outside 0 … 6) "An error occurred exporting the
// active report!". Written when the file was written; Cancelled when nothing was written and
// nothing failed (a check refused, the user cancelled a dialog, declined to overwrite or
// cancelled the progress); Failed after an error message. The application's display name is
// kept and restored.
ExportResult ExportReport(const ReportSource& source, int format, const QPageLayout& layout,
                          project::UserInterface& ui, ReportProgress* progress = nullptr);

}  // namespace quorvane::report
