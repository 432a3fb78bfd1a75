#include "report/ReportExport.h"

namespace quorvane::report {

// Placeholder until the HTML writer is built.
ExportResult WriteReportHtml(const ReportDocument&, const QString&, const QPageLayout&,
                             const PaintProgress&, QString* error) {
    if (error)
        *error = QStringLiteral("HTML is not written yet");
    return ExportResult::Failed;
}

}  // namespace quorvane::report
