#include "report/ReportExport.h"

namespace quorvane::report {

// Placeholder until the RTF writer is built.
ExportResult WriteReportRtf(const ReportDocument&, const QString&, const QPageLayout&,
                            const PaintProgress&, QString* error) {
    if (error)
        *error = QStringLiteral("RTF is not written yet");
    return ExportResult::Failed;
}

}  // namespace quorvane::report
