#include "report/ReportPainter.h"

#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include "report/ReportDocument.h"

namespace quorvane::report {

// Placeholder until the layout is built.
QPageLayout DefaultReportPageLayout(const QLocale&) {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

void PaintReportPage(QPainter& painter, const QRectF& page, const ReportDocument&, int index) {
    painter.drawText(page, QStringLiteral("page %1").arg(index + 1));
}

bool PaintReport(QPagedPaintDevice& device, const ReportDocument& document,
                 const PaintProgress& progress) {
    QPainter painter(&device);
    if (!painter.isActive())
        return false;
    for (int i = 0; i < document.pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        PaintReportPage(painter, QRectF(0, 0, device.width(), device.height()), document, i);
        if (progress && !progress(i + 1, static_cast<int>(document.pages.size())))
            return false;
    }
    return true;
}

ExportResult WriteReportPdf(const ReportDocument&, const QString&, const QPageLayout&,
                            const PaintProgress&, QString* error) {
    if (error)
        *error = QStringLiteral("not built yet");
    return ExportResult::Failed;
}

}  // namespace quorvane::report
