// What the RTF and HTML writers share: the paper, the styles in points, each format's
// escaping, and the pages' pictures (charts, diagram, logo) as PNG data, each distinct
// one rendered once on worker threads while the pages are written.
#pragma once

#include <QByteArray>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringView>
#include <QThreadPool>
#include <future>
#include <memory>
#include <vector>

#include "report/ReportLayout.h"

namespace quorvane::report {

struct ReportDocument;
struct ReportPage;

// The paper the pages are laid out on, in points: the page layout's sheet, its margins
// where they are wider than the report's own.
struct ExportPaper {
    QSizeF size;
    QMarginsF margins;
};
ExportPaper ExportPaperOf(const QPageLayout& layout);

// The report's styles measured in points, as the layout measured them.
class StyleMetrics {
  public:
    StyleMetrics();
    const QFontMetricsF& operator()(TextStyle style) const;
    // The style's font size, points.
    static double pointSize(TextStyle style);
    // The family every style uses.
    static QString family();

  private:
    std::vector<QFontMetricsF> m_metrics;
};

enum class TextAlign { Left, Centre, Right };

// How a text item's lines stand in its box, read from where the layout started them.
TextAlign AlignmentOf(const ReportItem& item, const StyleMetrics& metrics);

// `text` for an RTF file written in Windows-1252: \, { and } escaped, characters of that
// code page as \'hh, any other as \uN? (N the UTF-16 unit as a signed 16-bit number, "?"
// its fallback for readers without Unicode; a character beyond the BMP is two units), a
// tab as \tab, a line break as \line, other control characters left out.
QByteArray RtfEscape(QStringView text);

// `text` for HTML content or a quoted attribute: &, <, >, " and ' as references, control
// characters other than tab and line breaks left out, a lone surrogate as U+FFFD.
QString HtmlEscape(QStringView text);

// The pictures of a document's laid-out pages as PNG data: charts and the supply diagram
// drawn as the pages draw them at a print resolution, the logo at its own resolution or
// less. Identical pictures share one id and are rendered once, on worker threads, as soon
// as they are added.
class ExportPictures {
  public:
    explicit ExportPictures(const ReportDocument& document);
    ~ExportPictures();  // waits for the renders that have started
    ExportPictures(const ExportPictures&) = delete;
    ExportPictures& operator=(const ExportPictures&) = delete;

    // The picture of a Chart, Logo or SupplyDiagram item of `page`; -1 for an item that
    // shows nothing (an empty chart slot, no logo) and for any other item.
    int add(const ReportItem& item, const ReportPage& page);
    int count() const { return static_cast<int>(m_pictures.size()); }

    // The PNG data of picture `id`, waiting for it to be rendered; empty if it could not be.
    QByteArray png(int id) const;
    // Its size in pixels.
    QSize pixels(int id) const;
    // A short text saying what it shows, for readers that show no pictures.
    QString description(int id) const;

    // Drops the renders that have not started and waits for the others.
    void cancel();

  private:
    struct Picture {
        QByteArray key;
        QSize pixels;
        QString description;
        std::shared_future<QByteArray> png;
    };
    const ReportDocument& m_document;
    std::vector<Picture> m_pictures;
    QHash<QByteArray, int> m_ids;  // by what makes two pictures the same
    QThreadPool m_pool;
};

// Every page of a document laid out for a writer, with its pictures added to `pictures`.
struct ExportLayout {
    ExportPaper paper;
    QList<ReportPageLayout> pages;
    // Per page, per item: the item's picture id, -1 for items without one.
    QList<QList<int>> pictureIds;
};
ExportLayout LayOutForExport(const ReportDocument& document, const QPageLayout& layout,
                             ExportPictures& pictures);

// The message of a failed export: the file and the reason.
QString ExportFailure(const QString& path, const QString& reason);

// Why `document` cannot be written on `layout` ("the report has no pages.", "the paper
// size is not valid."), checked before a writer touches any file; empty when it can.
QString ReportWriteProblem(const ReportDocument& document, const QPageLayout& layout);

}  // namespace quorvane::report
