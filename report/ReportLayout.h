// The report's pages laid out on paper, in points: every text, rule, table cell, picture
// and chart of a page as a box, worked out from the page's fields and measured with the
// report's fonts. Painting only draws what the layout placed, so the boxes can be checked.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QList>
#include <QLocale>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace quorvane::report {

struct ReportDocument;

// The report's type faces: one sans-serif family in a few sizes and weights.
enum class TextStyle {
    Product,      // the product name in the title line
    TitleLine,    // the date and page number beside it
    PageTitle,    // a page's title (a system's name)
    Project,      // the project name on the summary
    Heading,      // a section heading
    Body,         // running text
    BodyBold,     // its captions ("To:", "Prepared by:")
    TableHeader,  // a table's column captions
    Cell,         // a table's cells
    Note,         // the notes under a section
    Disclaimer,   // the estimation disclaimer on every page
    Footer,       // the footer line
};

// The font of `style` for a device of `dpi` dots per inch, sized so that its glyphs are
// as many units high as the style has points: a painter that draws in points on that
// device then shows the style's point size. At 72 dpi the font is measured in points.
QFont ReportFont(TextStyle style, double dpi);

// One thing the layout placed on a page.
struct ReportItem {
    enum class Kind {
        Text,           // `lines` from `baselines`, in `style` and `colour`
        Rule,           // `line`, `width` points wide, in `colour`
        Frame,          // the outline of `rect` (the middle of the stroke), `width` points wide,
                        // in `colour`
        Fill,           // `rect` filled with `colour`
        Logo,           // the document's logo scaled into `rect`
        Chart,          // the page's chart in picture slot `slot`, painted into `rect`
        SupplyDiagram,  // the supply's one-line diagram with `lines` (the total load)
    };
    Kind kind = Kind::Text;
    QRectF rect;        // where it goes on the paper, in points; a text's whole box
    QString field;      // the named object it shows; empty for the page's own captions and lines
    QStringList lines;  // Text: the lines, wrapped and elided to fit the box
    QList<QPointF> baselines;  // Text: where each line starts, on its baseline
    TextStyle style = TextStyle::Body;
    QColor colour;
    QLineF line;         // Rule
    double width = 0.0;  // Rule, Frame: the pen width, points
    int slot = -1;       // Chart
};

struct ReportPageLayout {
    QRectF paper;             // the sheet, in points, its top left corner at (0, 0)
    QRectF printable;         // inside the margins: everything the page draws stays inside it
    QRectF body;              // between the title line and the disclaimer: the page's own content
    QList<ReportItem> items;  // in painting order
};

// The margins kept on every side of the paper, in points (15 mm), or the device's own
// when they are wider.
double ReportMarginPoints();

// Lays out page `index` (0-based) of `document` on paper `paper` points large with
// `margins` points kept clear. The date is written in `locale`'s short form. An index
// outside the document gives an empty layout.
ReportPageLayout LayOutReportPage(const ReportDocument& document, int index, const QSizeF& paper,
                                  const QMarginsF& margins, const QLocale& locale = QLocale());

// `text` broken into lines no wider than `width` in `font` as measured by `metrics`:
// at line breaks ("\r\n", "\r" or "\n"), between words, and inside a word too long for a
// line. Beyond `maxLines` the last line kept ends with an ellipsis.
QStringList WrapText(const QString& text, const QFontMetricsF& metrics, double width, int maxLines);

}  // namespace quorvane::report
