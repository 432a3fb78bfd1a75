// The report's pages on paper: the page layout, each page painted with QPainter onto any
// paint device (the preview, a printer, a PDF file, an image), and the PDF file itself.
#pragma once

#include <QLocale>
#include <QPageLayout>
#include <QString>
#include <functional>

class QPainter;
class QPagedPaintDevice;
class QRectF;

namespace quorvane::report {

struct ReportDocument;

// Portrait paper of the locale's usual size (Letter where it is the custom, A4
// elsewhere) with margins common printers print.
QPageLayout DefaultReportPageLayout(const QLocale& locale);

// Paints page `index` (0-based) of `document` into `page`, the paper's full rectangle in
// the painter's coordinates (the layout keeps its own margins inside it). The page is laid
// out in points of the paper, so texts keep their point size on any device: the paper is
// a printer's or PDF writer's own page (its margins kept when wider than 15 mm), or, on
// any other device, `page` at the device's resolution (an image of 2550 × 3300 pixels at
// 300 dpi is a Letter sheet; a preview that zooms scales the painter, not `page`).
void PaintReportPage(QPainter& painter, const QRectF& page, const ReportDocument& document,
                     int index);

// Asked after each page is painted; returning false cancels.
using PaintProgress = std::function<bool(int done, int total)>;

// Paints every page onto `device` (a printer or a PDF writer) in its page layout, a new
// page between pages. False when `progress` cancelled (a printer's job is then the
// caller's to abort) or the device could not be painted on.
bool PaintReport(QPagedPaintDevice& device, const ReportDocument& document,
                 const PaintProgress& progress = {});

enum class ExportResult { Written, Cancelled, Failed };

// Writes the report as a PDF file at `path` (creator "Quorvane", title the project's
// name, no author or subject, fonts embedded, text as text and charts as vectors), through
// a temporary file beside it: the previous file is replaced only by a complete one; a
// cancel or a failure leaves it as it was. On failure `error` says why, naming the file.
ExportResult WriteReportPdf(const ReportDocument& document, const QString& path,
                            const QPageLayout& layout, const PaintProgress& progress = {},
                            QString* error = nullptr);

}  // namespace quorvane::report
