#include "report/ReportExport.h"

#include "report/ReportDocument.h"

namespace quorvane::report {

QString ExportSuffix(ExportFormat format) {
    switch (format) {
    case ExportFormat::Pdf:
        return QStringLiteral(".pdf");
    case ExportFormat::Rtf:
        return QStringLiteral(".rtf");
    case ExportFormat::Html:
        return QStringLiteral(".html");
    case ExportFormat::Gif:
        return QStringLiteral(".gif");
    case ExportFormat::Bmp:
        return QStringLiteral(".bmp");
    case ExportFormat::Jpg:
        return QStringLiteral(".jpg");
    case ExportFormat::Tif:
        return QStringLiteral(".tif");
    }
    return {};
}

QStringList ExportSuffixes(ExportFormat format) {
    switch (format) {
    case ExportFormat::Html:
        return {ExportSuffix(format), QStringLiteral(".htm")};
    case ExportFormat::Jpg:
        return {ExportSuffix(format), QStringLiteral(".jpeg")};
    case ExportFormat::Tif:
        return {ExportSuffix(format), QStringLiteral(".tiff")};
    case ExportFormat::Pdf:
    case ExportFormat::Rtf:
    case ExportFormat::Gif:
    case ExportFormat::Bmp:
        break;
    }
    return {ExportSuffix(format)};
}

ExportResult WriteReport(const ReportDocument& document, ExportFormat format, const QString& path,
                         const QPageLayout& layout, const PaintProgress& progress, QString* error) {
    switch (format) {
    case ExportFormat::Pdf:
        return WriteReportPdf(document, path, layout, progress, error);
    case ExportFormat::Rtf: {
        // The summary's frame stays out of the RTF; the prepared document keeps it.
        ReportDocument withoutFrame = document;
        withoutFrame.frameVisible = false;
        return WriteReportRtf(withoutFrame, path, layout, progress, error);
    }
    case ExportFormat::Html:
        return WriteReportHtml(document, path, layout, progress, error);
    case ExportFormat::Gif:
    case ExportFormat::Bmp:
    case ExportFormat::Jpg:
    case ExportFormat::Tif:
        return WriteReportPictures(document, format, path, layout, progress, error);
    }
    if (error)
        *error = QStringLiteral("unknown export format");
    return ExportResult::Failed;
}

}  // namespace quorvane::report
