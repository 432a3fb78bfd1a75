#include "report/ReportPainter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "report/ExportSupport.h"
#include "report/ReportDocument.h"
#include "report/ReportLayout.h"
#include "report/SupplyDiagram.h"
#include "results/ChartPainter.h"

namespace quorvane::report {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kChartPixelsPerInch = 96.0;  // the chart painter lays out in screen pixels
constexpr int kPdfResolution = 1200;
constexpr double kLogoResolution = 300.0;  // dots per inch kept of a large logo

// Territories whose usual paper is Letter; A4 everywhere else.
bool UsesLetter(QLocale::Territory territory) {
    switch (territory) {
    case QLocale::Belize:
    case QLocale::Canada:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::CostaRica:
    case QLocale::ElSalvador:
    case QLocale::Guatemala:
    case QLocale::Mexico:
    case QLocale::Nicaragua:
    case QLocale::Panama:
    case QLocale::Philippines:
    case QLocale::PuertoRico:
    case QLocale::UnitedStates:
    case QLocale::UnitedStatesMinorOutlyingIslands:
    case QLocale::UnitedStatesVirginIslands:
    case QLocale::Venezuela:
        return true;
    default:
        return false;
    }
}

// The scale of a transform along x (no shear or rotation expected).
double ScaleOf(const QTransform& transform) {
    return std::hypot(transform.m11(), transform.m12());
}

struct Paper {
    QSizeF size;  // points
    QMarginsF margins;
};

// The paper `page` stands for: a printer's or PDF writer's own page layout, else `page`
// taken at the device's resolution; its height always follows `page`'s proportions.
Paper PaperOf(const QPainter& painter, const QRectF& page) {
    const double margin = ReportMarginPoints();
    Paper paper{{}, QMarginsF(margin, margin, margin, margin)};
    double width = 0.0;
    const QPaintDevice* device = painter.device();
    if (const auto* paged = dynamic_cast<const QPagedPaintDevice*>(device)) {
        const QPageLayout layout = paged->pageLayout();
        width = layout.fullRect(QPageLayout::Point).width();
        const QMarginsF own = layout.margins(QPageLayout::Point);
        paper.margins = QMarginsF(std::max(margin, own.left()), std::max(margin, own.top()),
                                  std::max(margin, own.right()), std::max(margin, own.bottom()));
    }
    if (width <= 0.0) {
        const double dpi = device && device->logicalDpiX() > 0 ? device->logicalDpiX() : 72.0;
        width = page.width() * ScaleOf(painter.combinedTransform()) * kPointsPerInch / dpi;
    }
    paper.size = QSizeF(width, page.height() * width / page.width());
    return paper;
}

// Paints a chart into `rect` (points): the chart painter lays its chart out in screen
// pixels and scales them to the device's resolution, so it gets the device's own
// coordinates, in which `rect` is as many of its pixels as the chart's size on paper.
void PaintChart(QPainter& painter, const QRectF& rect, const results::ChartData& data) {
    const QTransform toDevice = painter.combinedTransform();
    const QRectF onDevice = toDevice.mapRect(rect);
    if (onDevice.isEmpty() || rect.isEmpty())
        return;
    const QPaintDevice* device = painter.device();
    const double dpi = device && device->logicalDpiX() > 0 ? device->logicalDpiX() : 96.0;
    const double chartScale = std::max(1.0, dpi / kChartPixelsPerInch);
    const double devicePerPoint = onDevice.width() / rect.width();
    const double devicePerChartPixel = devicePerPoint * kPointsPerInch / kChartPixelsPerInch;

    painter.save();
    painter.resetTransform();
    QTransform chart;
    chart.translate(onDevice.left(), onDevice.top());
    chart.scale(devicePerChartPixel / chartScale, devicePerChartPixel / chartScale);
    painter.setWorldTransform(chart);
    const double pixels = kChartPixelsPerInch / kPointsPerInch * chartScale;
    results::PaintHarmonicChart(
        painter, QRectF(0.0, 0.0, rect.width() * pixels, rect.height() * pixels), data);
    painter.restore();
}

void PaintLogo(QPainter& painter, const QRectF& rect, const QImage& logo) {
    // A large picture is kept at a print resolution, not at its own.
    const QSize enough = (rect.size() * kLogoResolution / kPointsPerInch).toSize();
    const bool large = logo.width() > 2 * enough.width() || logo.height() > 2 * enough.height();
    const QImage shown =
        large ? logo.scaled(enough, Qt::KeepAspectRatio, Qt::SmoothTransformation) : logo;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(rect, shown);
    painter.restore();
}

void PaintItems(QPainter& painter, const ReportPageLayout& layout, const ReportDocument& document,
                const ReportPage& page) {
    const QPaintDevice* device = painter.device();
    const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72.0;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(layout.paper, Qt::white);
    int currentStyle = -1;
    for (const ReportItem& item : layout.items) {
        switch (item.kind) {
        case ReportItem::Kind::Text:
            if (static_cast<int>(item.style) != currentStyle) {
                painter.setFont(ReportFont(item.style, dpi));
                currentStyle = static_cast<int>(item.style);
            }
            painter.setPen(item.colour);
            for (qsizetype i = 0; i < item.lines.size() && i < item.baselines.size(); ++i)
                painter.drawText(item.baselines[i], item.lines[i]);
            break;
        case ReportItem::Kind::Rule:
            painter.setPen(QPen(item.colour, item.width, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(item.line);
            break;
        case ReportItem::Kind::Frame:
            painter.setPen(
                QPen(item.colour, item.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect);
            break;
        case ReportItem::Kind::Fill:
            painter.fillRect(item.rect, item.colour);
            break;
        case ReportItem::Kind::Logo:
            PaintLogo(painter, item.rect, document.logo);
            break;
        case ReportItem::Kind::Chart:
            if (item.slot >= 0 && item.slot < page.pictures.size() && page.pictures[item.slot])
                PaintChart(painter, item.rect, *page.pictures[item.slot]);
            break;
        case ReportItem::Kind::SupplyDiagram:
            PaintSupplyDiagram(painter, item.rect, item.lines.value(0));
            currentStyle = -1;
            break;
        }
    }
}

// The report's title in the PDF file: its project's name.
QString DocumentTitle(const ReportDocument& document) {
    const QString name = document.projectName.trimmed();
    return name.isEmpty() ? QStringLiteral("Quorvane Report") : name;
}

}  // namespace

QPageLayout DefaultReportPageLayout(const QLocale& locale) {
    const QPageSize size(UsesLetter(locale.territory()) ? QPageSize::Letter : QPageSize::A4);
    const double margin = ReportMarginPoints();
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(margin, margin, margin, margin),
                       QPageLayout::Point);
}

void PaintReportPage(QPainter& painter, const QRectF& page, const ReportDocument& document,
                     int index) {
    if (index < 0 || index >= document.pages.size() || !page.isValid() ||
        !std::isfinite(page.width()) || !std::isfinite(page.height()))
        return;
    const Paper paper = PaperOf(painter, page);
    if (!paper.size.isValid())
        return;
    const ReportPageLayout layout = LayOutReportPage(document, index, paper.size, paper.margins);

    painter.save();
    painter.translate(page.topLeft());
    painter.scale(page.width() / paper.size.width(), page.height() / paper.size.height());
    PaintItems(painter, layout, document, document.pages[index]);
    painter.restore();
}

bool PaintReport(QPagedPaintDevice& device, const ReportDocument& document,
                 const PaintProgress& progress) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The painter starts at the printable area's corner; the pages are laid out on the
    // whole sheet.
    const QPageLayout layout = device.pageLayout();
    const int dpi = device.logicalDpiX();
    const QRectF full = layout.fullRectPixels(dpi);
    const QRect printable = layout.paintRectPixels(dpi);
    const QRectF page = full.translated(-QPointF(printable.topLeft()));
    const auto total = static_cast<int>(document.pages.size());
    for (int i = 0; i < total; ++i) {
        if (i > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        PaintReportPage(painter, page, document, i);
        if (progress && !progress(i + 1, total)) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}

ExportResult WriteReportPdf(const ReportDocument& document, const QString& path,
                            const QPageLayout& layout, const PaintProgress& progress,
                            QString* error) {
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = ExportFailure(path, reason);
        return ExportResult::Failed;
    };
    if (const QString problem = ReportWriteProblem(document, layout); !problem.isEmpty())
        return fail(problem);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());

    bool cancelled = false;
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("Quorvane"));
        writer.setTitle(DocumentTitle(document));
        if (!writer.setPageLayout(layout)) {
            file.cancelWriting();
            return fail(QStringLiteral("the paper size is not valid."));
        }
        painted = PaintReport(writer, document, [&](int done, int total) {
            if (progress && !progress(done, total)) {
                cancelled = true;
                return false;
            }
            return true;
        });
    }
    if (cancelled) {
        file.cancelWriting();
        return ExportResult::Cancelled;
    }
    if (!painted) {
        file.cancelWriting();
        return fail(QStringLiteral("the pages could not be painted."));
    }
    if (!file.commit())
        return fail(file.errorString());
    return ExportResult::Written;
}

}  // namespace quorvane::report
