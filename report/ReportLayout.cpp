#include "report/ReportLayout.h"

#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "report/ReportDocument.h"
#include "report/SupplyDiagram.h"

namespace quorvane::report {

namespace {

constexpr double kPointsPerMillimetre = 72.0 / 25.4;

const QString kProduct = QStringLiteral("Quorvane");
const QString kDisclaimer = QStringLiteral(
    "NOTE: The results of this estimation may not represent the actual installed system due to "
    "insufficient system data and / or limits of the estimating software.");
const QString kPreExistingNote = QStringLiteral(
    "Note: Total system and IEEE 519 compliance calculation includes pre-existing system defined "
    "above. Pre-existing system is not taken into account for IEC compliance.");

const QColor kInk(0x1a, 0x1a, 0x1a);
const QColor kMuted(0x55, 0x55, 0x55);
const QColor kAccent(0x2b, 0x3a, 0x4a);  // the title line's rule, the summary's frame
const QColor kGrid(0xb4, 0xb4, 0xb4);
const QColor kHeaderFill(0xe8, 0xec, 0xf1);
const QColor kLabelFill(0xf4, 0xf6, 0xf8);
const QColor kYesFill(0xdc, 0xef, 0xdc);
const QColor kNoFill(0xf7, 0xd9, 0xd9);

constexpr double kGridWidth = 0.5;
constexpr double kCellPadX = 4.0;
constexpr double kCellPadY = 2.5;
constexpr double kHeadingGap = 3.0;  // under a section heading
constexpr double kSectionGap = 10.0;

// The size and weight of a text style.
struct StyleFace {
    double points;
    bool bold;
    bool italic;
};

StyleFace FaceOf(TextStyle style) {
    switch (style) {
    case TextStyle::Product:
        return {13.0, true, false};
    case TextStyle::TitleLine:
        return {9.0, false, false};
    case TextStyle::PageTitle:
        return {14.0, true, false};
    case TextStyle::Project:
        return {12.0, true, false};
    case TextStyle::Heading:
        return {10.0, true, false};
    case TextStyle::Body:
        return {9.0, false, false};
    case TextStyle::BodyBold:
        return {9.0, true, false};
    case TextStyle::TableHeader:
        return {8.5, true, false};
    case TextStyle::Cell:
        return {8.5, false, false};
    case TextStyle::Note:
        return {8.0, false, true};
    case TextStyle::Disclaimer:
        return {7.0, false, true};
    case TextStyle::Footer:
        return {8.0, false, false};
    }
    return {9.0, false, false};
}

constexpr std::size_t kStyleCount = static_cast<std::size_t>(TextStyle::Footer) + 1;

// The fonts' metrics in points: measured on a 72 dpi image, where a point is a pixel.
class Fonts {
  public:
    Fonts() {
        QImage device(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = static_cast<int>(std::lround(72.0 / 0.0254));
        device.setDotsPerMeterX(dotsPerMetre);
        device.setDotsPerMeterY(dotsPerMetre);
        m_metrics.reserve(kStyleCount);
        for (std::size_t i = 0; i < kStyleCount; ++i)
            m_metrics.emplace_back(ReportFont(static_cast<TextStyle>(i), 72.0), &device);
    }

    const QFontMetricsF& operator()(TextStyle style) const {
        return m_metrics[static_cast<std::size_t>(style)];
    }

  private:
    std::vector<QFontMetricsF> m_metrics;
};

// The lines of a cell: the PCC1 and PCC2 values of a two-line cell, one line of a
// single-line cell, none for an empty or hidden field.
QStringList CellLines(const ReportPage& page, const QString& field) {
    if (!page.isVisible(field))
        return {};
    const QString text = page.text(field);
    if (text.isEmpty())
        return {};
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

QString Shown(const ReportPage& page, const QString& field) {
    return page.isVisible(field) ? page.text(field) : QString();
}

struct Cell {
    QString text;
    QString field;
    TextStyle style = TextStyle::Cell;
    Qt::Alignment align = Qt::AlignHCenter;
    QColor fill;  // none when invalid
    int span = 1;
    int maxLines = 1;  // a header's captions may take two
};
using Row = QList<Cell>;

Cell Caption(const QString& text, Qt::Alignment align = Qt::AlignHCenter, int span = 1) {
    return {text, {}, TextStyle::TableHeader, align, kHeaderFill, span, 2};
}

Cell Label(const QString& text, const QString& field = {}) {
    return {text, field, TextStyle::Cell, Qt::AlignLeft, kLabelFill, 1, 1};
}

Cell Value(const QString& text, const QString& field) {
    QColor fill;
    if (text == QLatin1String("Yes"))
        fill = kYesFill;
    else if (text == QLatin1String("No"))
        fill = kNoFill;
    return {text, field, TextStyle::Cell, Qt::AlignHCenter, fill, 1, 1};
}

class PageBuilder {
  public:
    PageBuilder(const Fonts& fonts, QList<ReportItem>& items) : m_fonts(fonts), m_items(items) {}

    const QFontMetricsF& metrics(TextStyle style) const { return m_fonts(style); }
    double lineSpacing(TextStyle style) const { return m_fonts(style).lineSpacing(); }

    // Places `text` in `box`: wrapped to its width, at most `maxLines` lines and no more
    // than its height holds, the last one kept ending in an ellipsis. Returns the box the
    // lines take (no height when there is nothing to write).
    QRectF text(const QRectF& box, const QString& text, TextStyle style,
                Qt::Alignment align = Qt::AlignLeft, const QString& field = {}, int maxLines = 1,
                const QColor& colour = kInk) {
        const QFontMetricsF& fm = m_fonts(style);
        const double spacing = fm.lineSpacing();
        const int room = static_cast<int>(std::floor((box.height() + 0.01) / spacing));
        const int limit = std::min(maxLines, room);
        if (text.isEmpty() || box.width() <= 0.0 || limit < 1)
            return {box.topLeft(), QSizeF(std::max(0.0, box.width()), 0.0)};
        const QStringList lines = WrapText(text, fm, box.width(), limit);
        const double height = spacing * static_cast<double>(lines.size());
        double top = box.top();
        if (align & Qt::AlignVCenter)
            top += (box.height() - height) / 2.0;
        else if (align & Qt::AlignBottom)
            top = box.bottom() - height;

        ReportItem item;
        item.kind = ReportItem::Kind::Text;
        item.rect = QRectF(box.left(), top, box.width(), height);
        item.field = field;
        item.style = style;
        item.colour = colour;
        item.lines = lines;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const double advance = fm.horizontalAdvance(lines[i]);
            double x = box.left();
            if (align & Qt::AlignHCenter)
                x += (box.width() - advance) / 2.0;
            else if (align & Qt::AlignRight)
                x = box.right() - advance;
            item.baselines.append(QPointF(x, top + fm.ascent() + spacing * static_cast<double>(i)));
        }
        m_items.append(item);
        return item.rect;
    }

    void rule(const QPointF& from, const QPointF& to, double width, const QColor& colour,
              const QString& field = {}) {
        ReportItem item;
        item.kind = ReportItem::Kind::Rule;
        item.line = QLineF(from, to);
        item.rect = QRectF(from, to).normalized();
        item.width = width;
        item.colour = colour;
        item.field = field;
        m_items.append(item);
    }

    // The outline of `rect`, its stroke inside it.
    void frame(const QRectF& rect, double width, const QColor& colour, const QString& field = {}) {
        ReportItem item;
        item.kind = ReportItem::Kind::Frame;
        item.rect = rect.adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0);
        item.width = width;
        item.colour = colour;
        item.field = field;
        m_items.append(item);
    }

    void fill(const QRectF& rect, const QColor& colour) {
        ReportItem item;
        item.kind = ReportItem::Kind::Fill;
        item.rect = rect;
        item.colour = colour;
        m_items.append(item);
    }

    void picture(ReportItem::Kind kind, const QRectF& rect, const QString& field, int slot = -1,
                 const QString& text = {}) {
        ReportItem item;
        item.kind = kind;
        item.rect = rect;
        item.field = field;
        item.slot = slot;
        if (!text.isEmpty())
            item.lines.append(text);
        m_items.append(item);
    }

    // A section heading at `y`; returns the y under it.
    double heading(double left, double y, double width, const QString& text) {
        const QRectF box = this->text(QRectF(left, y, width, lineSpacing(TextStyle::Heading)), text,
                                      TextStyle::Heading);
        return box.bottom() + kHeadingGap;
    }

    // A caption and its value on one line, sharing a baseline: the caption in bold, the
    // value after it, elided to the rest of `width`.
    double captioned(double left, double y, double width, const QString& caption,
                     const QString& value, const QString& field, TextStyle valueStyle) {
        const QFontMetricsF& captionMetrics = m_fonts(TextStyle::BodyBold);
        const QFontMetricsF& valueMetrics = m_fonts(valueStyle);
        const double captionWidth = captionMetrics.horizontalAdvance(caption) + 5.0;
        const double ascent = std::max(captionMetrics.ascent(), valueMetrics.ascent());
        const double height = std::max(captionMetrics.lineSpacing(), valueMetrics.lineSpacing());
        text(QRectF(left, y + ascent - captionMetrics.ascent(), captionWidth,
                    captionMetrics.lineSpacing()),
             caption, TextStyle::BodyBold);
        text(QRectF(left + captionWidth, y + ascent - valueMetrics.ascent(), width - captionWidth,
                    valueMetrics.lineSpacing()),
             value, valueStyle, Qt::AlignLeft, field);
        return y + height;
    }

    // A table of `rows` in columns `widths` wide from (left, top): each cell's text
    // elided to its width, on one line or, for a header's captions, two; a row as high as
    // its tallest cell. Returns its height.
    double table(double left, double top, const QList<double>& widths, const QList<Row>& rows) {
        const double width = std::accumulate(widths.cbegin(), widths.cend(), 0.0);
        QList<ReportItem> lines;
        QList<ReportItem> texts;
        double y = top;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            // The cells' boxes, and the row's height from their lines.
            QList<QRectF> boxes;
            double rowHeight = 0.0;
            double x = left;
            qsizetype column = 0;
            for (const Cell& cell : rows[r]) {
                double cellWidth = 0.0;
                for (int s = 0; s < cell.span && column < widths.size(); ++s, ++column)
                    cellWidth += widths[column];
                boxes.append(QRectF(x, y, cellWidth, 0.0));
                const QFontMetricsF& fm = m_fonts(cell.style);
                const auto count = std::max<qsizetype>(
                    1, WrapText(cell.text, fm, cellWidth - 2.0 * kCellPadX, cell.maxLines).size());
                rowHeight = std::max(rowHeight, fm.lineSpacing() * static_cast<double>(count) +
                                                    2.0 * kCellPadY);
                x += cellWidth;
            }
            for (qsizetype c = 0; c < rows[r].size(); ++c) {
                const Cell& cell = rows[r][c];
                QRectF box = boxes[c];
                box.setHeight(rowHeight);
                if (cell.fill.isValid())
                    fill(box, cell.fill);
                if (box.left() > left)
                    lines.append(Line(QPointF(box.left(), y), QPointF(box.left(), y + rowHeight)));
                const qsizetype before = m_items.size();
                text(box.adjusted(kCellPadX, kCellPadY, -kCellPadX, -kCellPadY), cell.text,
                     cell.style, cell.align | Qt::AlignVCenter, cell.field, cell.maxLines);
                texts.append(m_items.mid(before));
                m_items.resize(before);
            }
            if (r > 0)
                lines.append(Line(QPointF(left, y), QPointF(left + width, y)));
            y += rowHeight;
        }
        m_items.append(lines);
        frame(QRectF(left, top, width, y - top), kGridWidth, kGrid);
        m_items.append(texts);
        return y - top;
    }

  private:
    static ReportItem Line(const QPointF& from, const QPointF& to) {
        ReportItem item;
        item.kind = ReportItem::Kind::Rule;
        item.line = QLineF(from, to);
        item.rect = QRectF(from, to).normalized();
        item.width = kGridWidth;
        item.colour = kGrid;
        return item;
    }

    const Fonts& m_fonts;
    QList<ReportItem>& m_items;
};

// Column widths: `first` for the first column, the rest of `total` shared by `others`.
QList<double> Columns(double total, double first, qsizetype others) {
    QList<double> widths{first};
    for (qsizetype i = 0; i < others; ++i)
        widths.append((total - first) / static_cast<double>(others));
    return widths;
}

struct PccRow {
    QString caption;
    QString field;
};

// A table of PCC1 and PCC2 columns filled from two-line cells; a cell of one line is
// PCC2's.
double PccTable(PageBuilder& b, const ReportPage& page, double left, double top, double width,
                const QList<PccRow>& rows) {
    QList<Row> table{
        {Caption({}), Caption(QStringLiteral("PCC1")), Caption(QStringLiteral("PCC2"))}};
    for (const PccRow& row : rows) {
        const QStringList lines = CellLines(page, row.field);
        const QString pcc1 = lines.size() >= 2 ? lines[0] : QString();
        const QString pcc2 = lines.size() >= 2 ? lines[1] : lines.value(0);
        table.append({Label(row.caption), Value(pcc1, row.field), Value(pcc2, row.field)});
    }
    return b.table(left, top, Columns(width, width * 0.44, 2), table);
}

struct LocationColumn {
    QString caption;
    QString field;
};

// A table with a row per location (PCC1 and PCC2, or PCC2 alone when the utility's
// transformer is not specified): the locations from `locationField`, each column's
// value from its two-line cell, read from the bottom so that a single line is PCC2's.
double LocationTable(PageBuilder& b, const ReportPage& page, double left, double top, double width,
                     const QString& locationField, const QList<LocationColumn>& columns,
                     const Row& group = {}) {
    QStringList locations = CellLines(page, locationField);
    qsizetype rows = locations.size();
    for (const LocationColumn& column : columns)
        rows = std::max(rows, CellLines(page, column.field).size());
    if (locations.size() < rows) {
        const QStringList names = rows == 1
                                      ? QStringList{QStringLiteral("PCC2")}
                                      : QStringList{QStringLiteral("PCC1"), QStringLiteral("PCC2")};
        while (locations.size() < rows)
            locations.prepend(names.value(names.size() - locations.size() - 1));
    }
    Row header{Caption(QStringLiteral("Location"), Qt::AlignLeft)};
    for (const LocationColumn& column : columns)
        header.append(Caption(column.caption));
    QList<Row> table;
    if (!group.isEmpty())
        table.append(group);
    table.append(header);
    for (qsizetype r = 0; r < rows; ++r) {
        Row row{Label(locations.value(r), locationField)};
        for (const LocationColumn& column : columns) {
            const QStringList lines = CellLines(page, column.field);
            const qsizetype index = lines.size() - rows + r;
            row.append(Value(index >= 0 ? lines.value(index) : QString(), column.field));
        }
        table.append(row);
    }
    return b.table(left, top, Columns(width, width * 0.2, columns.size()), table);
}

// The compliance table of `locationField`'s locations, its cells the fields that end in
// `suffix`, under captions grouped by standard.
double ComplianceTable(PageBuilder& b, const ReportPage& page, double left, double top,
                       double width, const QString& locationField, const QString& suffix) {
    const Row group{Caption({}), Caption(QStringLiteral("IEEE 519"), Qt::AlignHCenter, 3),
                    Caption(QStringLiteral("IEC"))};
    return LocationTable(
        b, page, left, top, width, locationField,
        {{QStringLiteral("Special"), QStringLiteral("COMPLIANCE_SPECIAL") + suffix},
         {QStringLiteral("General"), QStringLiteral("COMPLIANCE_GENERAL") + suffix},
         {QStringLiteral("Dedicated"), QStringLiteral("COMPLIANCE_DEDICATED") + suffix},
         {QStringLiteral("61000-3-12"), QStringLiteral("COMPLIANCE_IEC") + suffix}},
        group);
}

// The title line at the top and the disclaimer and footer at the bottom of every page;
// returns the body's box between them.
QRectF PageFrame(PageBuilder& b, const ReportDocument& document, int index, const QRectF& area,
                 const QLocale& locale) {
    const int number = index + 1;
    const auto count = static_cast<int>(document.pages.size());
    const ReportPage& page = document.pages[index];

    const QFontMetricsF& product = b.metrics(TextStyle::Product);
    const QFontMetricsF& small = b.metrics(TextStyle::TitleLine);
    const double third = area.width() / 3.0;
    b.text(QRectF(area.left(), area.top(), third, product.lineSpacing()), kProduct,
           TextStyle::Product);
    const double smallTop = area.top() + product.ascent() - small.ascent();
    if (page.role == PageRole::Summary)
        b.text(QRectF(area.left() + third, smallTop, third, small.lineSpacing()),
               Shown(page, QStringLiteral("PROJECT_NO_FIELD")), TextStyle::TitleLine,
               Qt::AlignHCenter, QStringLiteral("PROJECT_NO_FIELD"));
    const double pageWidth = third * 0.4;
    b.text(QRectF(area.right() - pageWidth, smallTop, pageWidth, small.lineSpacing()),
           QStringLiteral("Page %1").arg(number), TextStyle::TitleLine, Qt::AlignRight);
    const QString date =
        document.date.isValid() ? locale.toString(document.date, QLocale::ShortFormat) : QString();
    b.text(QRectF(area.right() - third, smallTop, third - pageWidth - 8.0, small.lineSpacing()),
           date, TextStyle::TitleLine, Qt::AlignRight);
    const double ruleY = area.top() + product.lineSpacing() + 3.0;
    b.rule(QPointF(area.left(), ruleY), QPointF(area.right(), ruleY), 1.0, kAccent);

    const QFontMetricsF& footer = b.metrics(TextStyle::Footer);
    const double footerTop = area.bottom() - footer.lineSpacing();
    b.text(QRectF(area.left(), footerTop, area.width() / 2.0, footer.lineSpacing()), kProduct,
           TextStyle::Footer, Qt::AlignLeft, {}, 1, kMuted);
    b.text(QRectF(area.center().x(), footerTop, area.width() / 2.0, footer.lineSpacing()),
           QStringLiteral("page %1 of %2").arg(number).arg(count), TextStyle::Footer,
           Qt::AlignRight, {}, 1, kMuted);
    const double footerRule = footerTop - 3.0;
    b.rule(QPointF(area.left(), footerRule), QPointF(area.right(), footerRule), kGridWidth, kGrid);
    const QFontMetricsF& disclaimer = b.metrics(TextStyle::Disclaimer);
    const QStringList lines = WrapText(kDisclaimer, disclaimer, area.width(), 3);
    const double disclaimerHeight = disclaimer.lineSpacing() * static_cast<double>(lines.size());
    const double disclaimerTop = footerRule - 3.0 - disclaimerHeight;
    b.text(QRectF(area.left(), disclaimerTop, area.width(), disclaimerHeight), kDisclaimer,
           TextStyle::Disclaimer, Qt::AlignLeft, {}, 3, kMuted);

    const double top = ruleY + 10.0;
    const double bottom = disclaimerTop - 8.0;
    return {area.left(), top, area.width(), std::max(0.0, bottom - top)};
}

// The "To:" and "Prepared by:" blocks side by side, no higher than `cap`; returns their
// height.
double AddressBlocks(PageBuilder& b, const ReportPage& page, const ReportDocument& document,
                     const QRectF& inner, double y, double cap) {
    const double gap = 18.0;
    const double column = (inner.width() - gap) / 2.0;
    const double spacing = b.lineSpacing(TextStyle::Body);
    const double captionSpacing = b.lineSpacing(TextStyle::BodyBold) + 2.0;
    const auto linesOf = [&](const QString& text, double width) {
        return static_cast<double>(WrapText(text, b.metrics(TextStyle::Body), width, 1000).size());
    };

    // "To:": the customer's lines, in a box when SHAPE2 shows.
    const bool toShown = page.isVisible(QStringLiteral("TO_Field"));
    const bool boxShown = page.isVisible(QStringLiteral("SHAPE2"));
    const QString customer = Shown(page, QStringLiteral("CUSTOMER_INFO_FIELD"));
    const double pad = boxShown ? 6.0 : 0.0;
    const double customerWidth = column - 2.0 * pad;
    const double leftNeed =
        2.0 * pad + (toShown ? captionSpacing : 0.0) + linesOf(customer, customerWidth) * spacing;

    // "Prepared by:": the memo beside the logo, the company's address under both.
    const double right = inner.left() + column + gap;
    const bool logoShown =
        !document.logo.isNull() && page.isVisible(QStringLiteral("COMPANY_LOGO_FIELD"));
    const QSizeF logoBox(std::min(column * 0.45, 130.0), 50.0);
    const QSizeF logoSize =
        logoShown ? QSizeF(document.logo.size()).scaled(logoBox, Qt::KeepAspectRatio) : QSizeF();
    const double besideLogo = column - (logoShown ? logoSize.width() + 8.0 : 0.0);
    const QString preparedBy = Shown(page, QStringLiteral("PREPBY_INFO_FIELD"));
    const double preparedLines =
        std::min(4.0, static_cast<double>(
                          WrapText(preparedBy, b.metrics(TextStyle::Body), besideLogo, 4).size()));
    const double upper =
        std::max(logoShown ? logoSize.height() : 0.0, captionSpacing + preparedLines * spacing);
    const QString company = Shown(page, QStringLiteral("COMPANY_INFO_FIELD"));
    const double rightNeed =
        upper + (company.isEmpty() ? 0.0 : 4.0 + linesOf(company, column) * spacing);

    const double height = std::min(cap, std::max(leftNeed, rightNeed));

    if (boxShown)
        b.frame(QRectF(inner.left(), y, column, height), kGridWidth, kGrid,
                QStringLiteral("SHAPE2"));
    double leftY = y + pad;
    if (toShown)
        leftY = b.text(QRectF(inner.left() + pad, leftY, customerWidth, captionSpacing),
                       QStringLiteral("To:"), TextStyle::BodyBold, Qt::AlignLeft,
                       QStringLiteral("TO_Field"))
                    .bottom() +
                2.0;
    b.text(QRectF(inner.left() + pad, leftY, customerWidth, y + height - pad - leftY), customer,
           TextStyle::Body, Qt::AlignLeft, QStringLiteral("CUSTOMER_INFO_FIELD"), 1000);

    const double captionBottom = b.text(QRectF(right, y, besideLogo, captionSpacing),
                                        QStringLiteral("Prepared by:"), TextStyle::BodyBold)
                                     .bottom() +
                                 2.0;
    b.text(QRectF(right, captionBottom, besideLogo, std::min(upper, height) - (captionBottom - y)),
           preparedBy, TextStyle::Body, Qt::AlignLeft, QStringLiteral("PREPBY_INFO_FIELD"), 4);
    if (logoShown && logoSize.height() <= height)
        b.picture(ReportItem::Kind::Logo,
                  QRectF(QPointF(right + column - logoSize.width(), y), logoSize),
                  QStringLiteral("COMPANY_LOGO_FIELD"));
    const double companyTop = y + upper + 4.0;
    b.text(QRectF(right, companyTop, column, y + height - companyTop), company, TextStyle::Body,
           Qt::AlignLeft, QStringLiteral("COMPANY_INFO_FIELD"), 1000);
    return height;
}

// The summary's body inside `inner`, the address blocks no higher than `addressCap`;
// returns the y under the last thing placed.
double LayOutSummary(PageBuilder& b, const ReportPage& page, const ReportDocument& document,
                     const QRectF& inner, double addressCap) {
    double y = inner.top();
    y += AddressBlocks(b, page, document, inner, y, addressCap) + kSectionGap;

    // The project.
    b.rule(QPointF(inner.left(), y), QPointF(inner.right(), y), kGridWidth, kGrid);
    y += 6.0;
    {
        const QFontMetricsF& caption = b.metrics(TextStyle::BodyBold);
        const QFontMetricsF& name = b.metrics(TextStyle::Project);
        const double captionWidth = caption.horizontalAdvance(QStringLiteral("Project:")) + 6.0;
        b.text(QRectF(inner.left(), y + name.ascent() - caption.ascent(), captionWidth,
                      caption.lineSpacing()),
               QStringLiteral("Project:"), TextStyle::BodyBold);
        const QRectF box =
            b.text(QRectF(inner.left() + captionWidth, y, inner.width() - captionWidth,
                          2.0 * name.lineSpacing()),
                   Shown(page, QStringLiteral("PROJECT_NAME_FIELD")), TextStyle::Project,
                   Qt::AlignLeft, QStringLiteral("PROJECT_NAME_FIELD"), 2);
        y += std::max(box.height(), name.lineSpacing()) + kSectionGap;
    }

    // The supply: its diagram on the left, the transformers and currents beside it.
    {
        const QSizeF canvas = SupplyDiagramSize();
        const double diagramWidth = 150.0;
        const double diagramHeight = diagramWidth * canvas.height() / canvas.width();
        b.picture(ReportItem::Kind::SupplyDiagram,
                  QRectF(inner.left(), y, diagramWidth, diagramHeight),
                  QStringLiteral("SUMMARY_TOTAL_POWER"), -1,
                  Shown(page, QStringLiteral("SUMMARY_TOTAL_POWER")));
        const double left = inner.left() + diagramWidth + 16.0;
        const double width = inner.right() - left;
        double ry = b.captioned(left, y, width, QStringLiteral("Utility:"),
                                Shown(page, QStringLiteral("SUMMARY_PAGE_UTILITY_LABEL")),
                                QStringLiteral("SUMMARY_PAGE_UTILITY_LABEL"), TextStyle::Body) +
                    8.0;
        ry = b.heading(left, ry, width, QStringLiteral("Supply transformers"));
        ry +=
            PccTable(
                b, page, left, ry, width,
                {{QStringLiteral("Frequency (Hz)"), QStringLiteral("XFMR_FREQ_DATA_M1")},
                 {QStringLiteral("Rating (kVA)"), QStringLiteral("XFMR_RATING_DATA_M1")},
                 {QStringLiteral("Impedance (%Z)"), QStringLiteral("XFMR_IMPEDANCE_DATA_M1")},
                 {QStringLiteral("Secondary voltage (V)"), QStringLiteral("XFMR_SECVOLT_DATA_M1")},
                 {QStringLiteral("Short-circuit current (A)"),
                  QStringLiteral("XFMR_ISC_DATA_M1")}}) +
            8.0;
        ry = b.heading(left, ry, width, QStringLiteral("Transformer currents (A)"));
        ry += PccTable(b, page, left, ry, width,
                       {{QStringLiteral("Rated"), QStringLiteral("XFMR_RATED_AMPS_DATA_M1")},
                        {QStringLiteral("Fundamental"), QStringLiteral("XFMR_FUND_AMPS_DATA_M1")},
                        {QStringLiteral("Harmonics"), QStringLiteral("XMFR_HARM_AMPS_DATA_M1")},
                        {QStringLiteral("Total"), QStringLiteral("XFMR_TOTAL_AMPS_DATA_M1")}});
        y = std::max(y + diagramHeight, ry) + kSectionGap + 2.0;
    }

    // The harmonic summary per location, and the TDD limit.
    y = b.heading(inner.left(), y, inner.width(), QStringLiteral("Harmonic summary"));
    QList<LocationColumn> summary{{QStringLiteral("I (TDD) %"), QStringLiteral("ITHD_DATA_PCT_M1")},
                                  {QStringLiteral("V (THD) %"), QStringLiteral("VTHD_DATA_PCT_M1")},
                                  {QStringLiteral("Isc/Load"), QStringLiteral("ISCILOAD_DATA_M1")}};
    if (page.isVisible(QStringLiteral("TRANSFORMER_LOAD")) &&
        page.isVisible(QStringLiteral("TRANSFORMER_LOAD_LABEL"))) {
        QString caption = page.text(QStringLiteral("TRANSFORMER_LOAD_LABEL"));
        if (caption.isEmpty())
            caption = QStringLiteral("Transformer load %");
        summary.append({caption, QStringLiteral("TRANSFORMER_LOAD")});
    }
    y += LocationTable(b, page, inner.left(), y, inner.width(), QStringLiteral("LOCATION_PCC_01"),
                       summary) +
         5.0;
    const QString limit = Shown(page, QStringLiteral("DISTORTIONLIMITS"));
    if (!limit.isEmpty())
        y = b.captioned(inner.left(), y, inner.width(), QStringLiteral("IEEE 519 TDD limit:"),
                        limit, QStringLiteral("DISTORTIONLIMITS"), TextStyle::Body);
    y += kSectionGap;

    // The compliance per location.
    y = b.heading(inner.left(), y, inner.width(), QStringLiteral("Compliance"));
    y += ComplianceTable(b, page, inner.left(), y, inner.width(), QStringLiteral("LOCATION_PCC_02"),
                         QStringLiteral("_M1")) +
         kSectionGap;

    // The pre-existing system, when there is one.
    static const std::array<QString, 6> preExisting{
        QStringLiteral("PRE1"), QStringLiteral("PRE2"), QStringLiteral("PRE3"),
        QStringLiteral("PRE4"), QStringLiteral("PRE5"), QStringLiteral("PRESENT_TDD_SUMMARY")};
    if (std::any_of(preExisting.cbegin(), preExisting.cend(),
                    [&](const QString& name) { return page.isVisible(name); })) {
        y = b.heading(inner.left(), y, inner.width(), QStringLiteral("Pre-existing system"));
        const double third = inner.width() / 3.0;
        const std::array<QString, 3> values{QStringLiteral("IRMS_SUMMARY"),
                                            QStringLiteral("ITHD_SUMMARY"),
                                            QStringLiteral("VTHD_SUMMARY")};
        double x = inner.left();
        for (const QString& name : values) {
            b.text(QRectF(x, y, third - 8.0, b.lineSpacing(TextStyle::Body)), Shown(page, name),
                   TextStyle::Body, Qt::AlignLeft, name);
            x += third;
        }
        y += b.lineSpacing(TextStyle::Body) + kSectionGap;
    }

    // The note on the pre-existing system under its line.
    if (page.isVisible(QStringLiteral("Line2"))) {
        b.rule(QPointF(inner.left(), y), QPointF(inner.right(), y), kGridWidth, kGrid,
               QStringLiteral("Line2"));
        y += 4.0;
        y = b.text(QRectF(inner.left(), y, inner.width(), 3.0 * b.lineSpacing(TextStyle::Note)),
                   kPreExistingNote, TextStyle::Note, Qt::AlignLeft, {}, 3, kMuted)
                .bottom();
    }
    return y;
}

void LayOutSummaryPage(const Fonts& fonts, QList<ReportItem>& items, const ReportPage& page,
                       const ReportDocument& document, const QRectF& body) {
    const QRectF inner = body.adjusted(12.0, 10.0, -12.0, -10.0);
    // The address blocks give way when everything else needs the room.
    double cap = 180.0;
    const qsizetype before = items.size();
    for (int attempt = 0; attempt < 3; ++attempt) {
        PageBuilder b(fonts, items);
        if (document.frameVisible)
            b.frame(body, 0.75, kAccent, QStringLiteral("FRAME1"));
        const double bottom = LayOutSummary(b, page, document, inner, cap);
        if (bottom <= inner.bottom() + 0.01)
            return;
        items.resize(before);
        cap = std::max(20.0, cap - (bottom - inner.bottom()) - 1.0);
    }
    PageBuilder b(fonts, items);
    if (document.frameVisible)
        b.frame(body, 0.75, kAccent, QStringLiteral("FRAME1"));
    LayOutSummary(b, page, document, inner, cap);
}

// The chart slots 0 and 1 of a chart page, under its title.
void LayOutChartPage(PageBuilder& b, const ReportPage& page, const QRectF& body,
                     const QString& title, const QString& titleField) {
    double y = b.text(QRectF(body.left(), body.top(), body.width(),
                             2.0 * b.lineSpacing(TextStyle::PageTitle)),
                      title, TextStyle::PageTitle, Qt::AlignLeft, titleField, 2)
                   .bottom();
    y = std::max(y, body.top() + b.lineSpacing(TextStyle::PageTitle)) + 8.0;
    const double gap = 14.0;
    const double height = std::max(0.0, (body.bottom() - y - gap) / 2.0);
    for (int slot = 0; slot < 2; ++slot) {
        const QRectF box(body.left(), y + (height + gap) * slot, body.width(), height);
        if (slot < page.pictures.size() && page.pictures[slot].has_value() && height > 0.0) {
            b.picture(ReportItem::Kind::Chart, box, {}, slot);
            b.frame(box, kGridWidth, kGrid);
        }
    }
}

void LayOutSystemDataPage(PageBuilder& b, const ReportPage& page, const QRectF& body) {
    const double left = body.left();
    const double width = body.width();
    double y = b.text(QRectF(left, body.top(), width, 2.0 * b.lineSpacing(TextStyle::PageTitle)),
                      Shown(page, QStringLiteral("System_ID01")), TextStyle::PageTitle,
                      Qt::AlignLeft, QStringLiteral("System_ID01"), 2)
                   .bottom();
    y = std::max(y, body.top() + b.lineSpacing(TextStyle::PageTitle)) + kSectionGap;

    y = b.heading(left, y, width, QStringLiteral("System data"));
    const auto label = [&](const QString& field) { return Label(Shown(page, field), field); };
    const auto value = [&](const QString& field) {
        Cell cell = Value(Shown(page, field), field);
        cell.align = Qt::AlignLeft;
        return cell;
    };
    const QList<Row> data{
        {Label(QStringLiteral("Identification:")), value(QStringLiteral("Application_Name"))},
        {Label(QStringLiteral("Converter type:")), value(QStringLiteral("System_ID02"))},
        {label(QStringLiteral("Field_MotorData_Label_01")),
         value(QStringLiteral("Field_MotorData01"))},
        {label(QStringLiteral("Field_MotorData_Label_02")),
         value(QStringLiteral("Field_MotorData02"))},
        {label(QStringLiteral("Field_MotorData_Label_03")),
         value(QStringLiteral("Field_MotorData03"))},
        {Label(QStringLiteral("Catalog number:")), value(QStringLiteral("Field_Catalog01"))}};
    y += b.table(left, y, {width * 0.3, width * 0.7}, data) + kSectionGap + 2.0;

    y = b.heading(left, y, width, QStringLiteral("Source data: currents (A)"));
    y += PccTable(b, page, left, y, width,
                  {{QStringLiteral("Rated"), QStringLiteral("XFMR_RATED_AMPS_DATA")},
                   {QStringLiteral("Fundamental"), QStringLiteral("XFMR_FUND_AMPS_DATA")},
                   {QStringLiteral("Harmonics"), QStringLiteral("XMFR_HARM_AMPS_DATA")},
                   {QStringLiteral("Total"), QStringLiteral("XFMR_TOTAL_AMPS_DATA")}}) +
         kSectionGap + 2.0;

    y = b.heading(left, y, width, QStringLiteral("Harmonic summary"));
    y = b.text(QRectF(left, y, width, b.lineSpacing(TextStyle::Note)),
               QStringLiteral("This system alone, as if all other systems were removed."),
               TextStyle::Note, Qt::AlignLeft, {}, 1, kMuted)
            .bottom() +
        kHeadingGap;
    y += LocationTable(b, page, left, y, width, QStringLiteral("LOCATION_PCC_03"),
                       {{QStringLiteral("I (TDD) %"), QStringLiteral("ITHD_DATA_PCT")},
                        {QStringLiteral("V (THD) %"), QStringLiteral("VTHD_DATA_PCT")},
                        {QStringLiteral("Isc/Load"), QStringLiteral("ISCILOAD_DATA")}}) +
         kSectionGap + 2.0;

    y = b.heading(left, y, width, QStringLiteral("Compliance"));
    ComplianceTable(b, page, left, y, width, QStringLiteral("LOCATION_PCC_04"), {});
}

// The assessment page: its title and note, then each of its tables under its heading. A
// table's "Result" column is coloured by its verdict; the cells of the failing orders wrap
// to a few lines, the last one ending in an ellipsis when they hold more.
void LayOutAssessmentPage(PageBuilder& b, const ReportPage& page, const QRectF& body) {
    const double left = body.left();
    const double width = body.width();
    const QString titleField = QStringLiteral("ASSESSMENT_TITLE");
    double y = b.text(QRectF(left, body.top(), width, 2.0 * b.lineSpacing(TextStyle::PageTitle)),
                      Shown(page, titleField), TextStyle::PageTitle, Qt::AlignLeft, titleField, 2)
                   .bottom();
    y = std::max(y, body.top() + b.lineSpacing(TextStyle::PageTitle)) + 4.0;
    const QString noteField = QStringLiteral("ASSESSMENT_NOTE");
    y = b.text(QRectF(left, y, width, 3.0 * b.lineSpacing(TextStyle::Note)), Shown(page, noteField),
               TextStyle::Note, Qt::AlignLeft, noteField, 3, kMuted)
            .bottom() +
        kSectionGap;

    constexpr int kWrappedLines = 5;
    for (const ReportTable& table : page.tables) {
        const auto columns = table.captions.size();
        if (columns == 0)
            continue;
        y = b.heading(left, y, width, table.heading);
        // Two leading columns (point, edition) of a fixed share; the rest share the width,
        // in a table of lists (no "Result") the last, the current orders, twice as much.
        const qsizetype result = table.captions.indexOf(QStringLiteral("Result"));
        QList<double> widths{width * 0.08, width * 0.15};
        const double rest = width - widths[0] - widths[1];
        const double shares = static_cast<double>(std::max<qsizetype>(1, columns - 2)) +
                              (result < 0 && columns > 2 ? 1.0 : 0.0);
        for (qsizetype c = 2; c < columns; ++c)
            widths.append(rest / shares * (result < 0 && c == columns - 1 ? 2.0 : 1.0));
        QList<Row> rows;
        Row header;
        for (const QString& caption : table.captions)
            header.append(Caption(caption, Qt::AlignHCenter));
        rows.append(header);
        for (const QStringList& cells : table.rows) {
            Row row;
            for (qsizetype c = 0; c < columns; ++c) {
                Cell cell{cells.value(c),
                          {},
                          TextStyle::Cell,
                          c < 2 ? Qt::AlignLeft : Qt::AlignHCenter,
                          {},
                          1,
                          1};
                if (c < 2)
                    cell.fill = kLabelFill;
                if (c == result)
                    cell.fill = cell.text == u"Pass" ? kYesFill : kNoFill;
                if (result < 0 && c >= 2) {
                    cell.align = Qt::AlignLeft;
                    cell.maxLines = kWrappedLines;
                }
                row.append(cell);
            }
            rows.append(row);
        }
        y += b.table(left, y, widths, rows) + kSectionGap;
    }
}

}  // namespace

QFont ReportFont(TextStyle style, double dpi) {
    const StyleFace face = FaceOf(style);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // Unhinted glyphs measure the same at every size, so the layout fits on any device.
    font.setHintingPreference(QFont::PreferNoHinting);
    // A letter spacing, even the neutral 100 %, turns the ligatures off: "fi" stays two
    // letters, so the PDF's text reads, searches and copies as it was written.
    font.setLetterSpacing(QFont::PercentageSpacing, 100.0);
    font.setPointSizeF(face.points * 72.0 / (dpi > 0.0 ? dpi : 72.0));
    font.setBold(face.bold);
    font.setItalic(face.italic);
    return font;
}

double ReportMarginPoints() {
    return 15.0 * kPointsPerMillimetre;
}

namespace {

// One paragraph broken into lines no wider than `width`. Unless `exact`, a line's width
// is taken as the sum of its words' and blanks' widths, which leaves out only the
// kerning across the blanks; the caller checks the lines.
QStringList WrapParagraph(const QString& paragraph, const QFontMetricsF& metrics, double width,
                          bool exact) {
    QStringList lines;
    const double space = metrics.horizontalAdvance(QLatin1Char(' '));
    QString current;
    double currentWidth = 0.0;
    const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        const double wordWidth = metrics.horizontalAdvance(word);
        if (current.isEmpty() && wordWidth <= width) {
            current = word;
            currentWidth = wordWidth;
            continue;
        }
        if (!current.isEmpty()) {
            const QString candidate = current + QLatin1Char(' ') + word;
            const double candidateWidth =
                exact ? metrics.horizontalAdvance(candidate) : currentWidth + space + wordWidth;
            if (candidateWidth <= width) {
                current = candidate;
                currentWidth = candidateWidth;
                continue;
            }
            if (wordWidth <= width) {
                lines.append(current);
                current = word;
                currentWidth = wordWidth;
                continue;
            }
        }
        // A word wider than a line fills the line it starts on and goes on in the next,
        // broken where it reaches the edge.
        QString line = current.isEmpty() ? QString() : current + QLatin1Char(' ');
        for (qsizetype i = 0; i < word.size();) {
            const qsizetype length = word[i].isHighSurrogate() && i + 1 < word.size() ? 2 : 1;
            const QString piece = word.mid(i, length);
            i += length;
            if (line.isEmpty() || metrics.horizontalAdvance(line + piece) <= width) {
                line += piece;
                continue;
            }
            lines.append(line.trimmed());
            line = piece;
        }
        current = line;
        currentWidth = metrics.horizontalAdvance(current);
    }
    lines.append(current);
    return lines;
}

}  // namespace

QStringList WrapText(const QString& text, const QFontMetricsF& metrics, double width,
                     int maxLines) {
    QStringList lines;
    QList<qsizetype> paragraphOf;  // each line's paragraph
    if (text.isEmpty() || maxLines < 1 || width <= 0.0)
        return lines;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList paragraphs = text.split(breaks);
    while (!paragraphs.isEmpty() && paragraphs.last().trimmed().isEmpty())
        paragraphs.removeLast();
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        QStringList wrapped;
        if (metrics.horizontalAdvance(paragraphs[p]) <= width) {
            wrapped.append(paragraphs[p]);
        } else {
            // Measuring each word once is much faster than measuring each line as it
            // grows; should kerning push a line over the edge, it is done again exactly.
            wrapped = WrapParagraph(paragraphs[p], metrics, width, false);
            if (std::any_of(wrapped.cbegin(), wrapped.cend(), [&](const QString& line) {
                    return metrics.horizontalAdvance(line) > width;
                }))
                wrapped = WrapParagraph(paragraphs[p], metrics, width, true);
        }
        lines.append(wrapped);
        paragraphOf.append(QList<qsizetype>(wrapped.size(), p));
    }
    if (lines.size() > maxLines) {
        // The last line kept ends in an ellipsis: filled up with the rest of its paragraph,
        // or after its own text when the next line starts a new one.
        const qsizetype last = maxLines - 1;
        QString rest = lines[last];
        for (qsizetype i = maxLines; i < lines.size() && paragraphOf[i] == paragraphOf[last]; ++i)
            rest += QLatin1Char(' ') + lines[i];
        lines.resize(maxLines);
        lines.last() = metrics.elidedText(rest + QChar(0x2026), Qt::ElideRight, width);
    }
    return lines;
}

ReportPageLayout LayOutReportPage(const ReportDocument& document, int index, const QSizeF& paper,
                                  const QMarginsF& margins, const QLocale& locale) {
    ReportPageLayout layout;
    layout.paper = QRectF(QPointF(0.0, 0.0), paper);
    layout.printable = layout.paper.marginsRemoved(margins);
    if (index < 0 || index >= document.pages.size() || !layout.printable.isValid())
        return layout;

    const Fonts fonts;
    PageBuilder b(fonts, layout.items);
    const QRectF body = PageFrame(b, document, index, layout.printable, locale);
    layout.body = body;
    const ReportPage& page = document.pages[index];
    switch (page.role) {
    case PageRole::Summary:
        LayOutSummaryPage(fonts, layout.items, page, document, body);
        break;
    case PageRole::TotalSystemCharts:
        LayOutChartPage(b, page, body, QStringLiteral("Total System"), {});
        break;
    case PageRole::Assessment:
        LayOutAssessmentPage(b, page, body);
        break;
    case PageRole::SystemData:
        LayOutSystemDataPage(b, page, body);
        break;
    case PageRole::SystemCharts: {
        QString field = QStringLiteral("System_ID01");
        for (const QString& name :
             {QStringLiteral("Application_Name2"), QStringLiteral("Application_Name3")}) {
            if (!Shown(page, name).isEmpty()) {
                field = name;
                break;
            }
        }
        LayOutChartPage(b, page, body, Shown(page, field), field);
        break;
    }
    }
    return layout;
}

}  // namespace quorvane::report
