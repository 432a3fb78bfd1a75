// The report in every export format of step 5: each format a writer of the same prepared
// and laid-out pages. Every writer goes through temporary names in the target folder, so
// a cancel or a failure leaves no partial file and an earlier file as it was.
#pragma once

#include <QPageLayout>
#include <QString>
#include <QStringList>

#include "report/ReportPainter.h"

namespace quorvane::report {

struct ReportDocument;

// The export formats of step 5 ("ExportSelection"), in their order.
enum class ExportFormat { Pdf = 0, Rtf, Html, Gif, Bmp, Jpg, Tif };
inline constexpr int kExportFormatCount = 7;

// The file suffix of a format, with its dot: ".pdf", ".rtf", ".html", ".gif", ".bmp",
// ".jpg", ".tif".
QString ExportSuffix(ExportFormat format);
// Every suffix a file of the format may carry, ExportSuffix first (".htm", ".jpeg" and
// ".tiff" after it).
QStringList ExportSuffixes(ExportFormat format);

// RTF: the pages' texts, tables, pictures (PNG), page breaks, header and footer.
ExportResult WriteReportRtf(const ReportDocument& document, const QString& path,
                            const QPageLayout& layout, const PaintProgress& progress = {},
                            QString* error = nullptr);

// HTML: one UTF-8 HTML5 file; its pictures as PNG files in a folder beside it named after
// the file ("plant.html" → "plant_files").
ExportResult WriteReportHtml(const ReportDocument& document, const QString& path,
                             const QPageLayout& layout, const PaintProgress& progress = {},
                             QString* error = nullptr);

// GIF, BMP and JPG: one picture a page, `path` itself for a single page, else the stem of
// `path` followed by "-001", "-002" … and the suffix. TIF: one multi-page file at `path`.
ExportResult WriteReportPictures(const ReportDocument& document, ExportFormat format,
                                 const QString& path, const QPageLayout& layout,
                                 const PaintProgress& progress = {}, QString* error = nullptr);

// The files WriteReportPictures writes for `pages` pages at `path`: `path` itself for one
// page and for TIF, else the stem of `path` followed by "-001", "-002" … (as many digits
// as the last number needs, at least three) and the suffix. The suffix is that of `path`
// when it is one of the format's (".jpg" or ".jpeg" for JPG, as written), else the
// format's own, added to the whole of `path`.
QStringList ReportPictureFiles(ExportFormat format, const QString& path, int pages);

// Any format, by the writers above (PDF by WriteReportPdf). The RTF is written with the
// summary's frame (FRAME1) hidden; `document` itself is left as it is.
ExportResult WriteReport(const ReportDocument& document, ExportFormat format, const QString& path,
                         const QPageLayout& layout, const PaintProgress& progress = {},
                         QString* error = nullptr);

}  // namespace quorvane::report
