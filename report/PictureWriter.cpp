#include "report/ReportExport.h"

namespace quorvane::report {

// Placeholder until the picture writers are built.
ExportResult WriteReportPictures(const ReportDocument&, ExportFormat, const QString&,
                                 const QPageLayout&, const PaintProgress&, QString* error) {
    if (error)
        *error = QStringLiteral("pictures are not written yet");
    return ExportResult::Failed;
}

}  // namespace quorvane::report
