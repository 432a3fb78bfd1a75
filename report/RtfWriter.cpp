// The report as an RTF file, written from the laid-out pages. The layout's boxes become a
// flow a word processor can edit, with the same positions: the page's things cut into
// bands from top to bottom, the things side by side in a band into the cells of a
// borderless table row (nested as deep as the page needs), a band of one-line texts into
// one line with tab stops, the layout's tables into table rows of the same cells, fills
// and rules, a frame into a one-cell table with its border, the pictures as PNG at their
// size on the page. Each band keeps its distance from the one above: texts with exact line
// spacing and space before, tables with exact row heights, so every page ends where the
// layout ended it. The title line and the disclaimer and footer are the page header and
// footer, their page numbers as fields; a page whose header or footer differs (the
// summary's) starts a section of its own.
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "report/ExportSupport.h"
#include "report/ReportDocument.h"
#include "report/ReportExport.h"

namespace quorvane::report {

namespace {

constexpr double kEps = 0.5;            // points: edges this close are the same edge
constexpr double kMinimumSpacer = 1.0;  // points: the lowest empty paragraph written
constexpr double kRuleLine = 1.0;       // points: the empty line a rule is the border of
// Points the body may grow into at the bottom of a page (the flow's last paragraph, a
// row grown by a rounding) before a word processor would carry it to another page.
constexpr double kBottomSlack = 4.0;
constexpr int kHexLine = 128;  // hex digits of a picture a line

// Placeholders for a page header's or footer's page numbers, filled in once the section
// they start is known; no escaped text holds a control character.
constexpr char kPagePlaceholder = '\x01';
constexpr char kCountPlaceholder = '\x02';

int Twips(double points) {
    return static_cast<int>(std::lround(points * 20.0));
}

QByteArray Tw(double points) {
    return QByteArray::number(Twips(points));
}

bool IsContainer(const ReportItem& item) {
    return item.kind == ReportItem::Kind::Frame || item.kind == ReportItem::Kind::Fill;
}

bool IsPicture(const ReportItem& item) {
    return item.kind == ReportItem::Kind::Chart || item.kind == ReportItem::Kind::Logo ||
           item.kind == ReportItem::Kind::SupplyDiagram;
}

bool IsHorizontal(const QLineF& line) {
    return std::abs(line.dy()) < kEps;
}

bool IsVertical(const QLineF& line) {
    return std::abs(line.dx()) < kEps;
}

// The extent of an item on the paper: a frame with its stroke, a rule as its stroke.
QRectF OuterRect(const ReportItem& item) {
    const double half = item.width / 2.0;
    switch (item.kind) {
    case ReportItem::Kind::Frame:
        return item.rect.adjusted(-half, -half, half, half);
    case ReportItem::Kind::Rule:
        if (IsHorizontal(item.line))
            return {std::min(item.line.x1(), item.line.x2()), item.line.y1() - half,
                    std::abs(item.line.dx()), item.width};
        if (IsVertical(item.line))
            return {item.line.x1() - half, std::min(item.line.y1(), item.line.y2()), item.width,
                    std::abs(item.line.dy())};
        return item.rect;
    default:
        return item.rect;
    }
}

bool Inside(const QRectF& inner, const QRectF& outer) {
    return inner.left() >= outer.left() - kEps && inner.right() <= outer.right() + kEps &&
           inner.top() >= outer.top() - kEps && inner.bottom() <= outer.bottom() + kEps;
}

bool OnSegment(const QPointF& point, const QLineF& line) {
    const QRectF box = QRectF(line.p1(), line.p2()).normalized();
    return point.x() >= box.left() - kEps && point.x() <= box.right() + kEps &&
           point.y() >= box.top() - kEps && point.y() <= box.bottom() + kEps;
}

// One thing the flow writes: an item of the layout, a table (a frame whose rules divide
// it into cells) or a box (a frame or fill with things inside it).
struct Block {
    enum class Kind { Text, Rule, Picture, Grid, Box };
    Kind kind = Kind::Text;
    QRectF rect;            // where it is on the paper, points
    int item = -1;          // the item, or the frame or fill of a table or box
    QList<Block> children;  // Box: what is inside it
    QList<int> members;     // Grid: the items inside it
};

// A frame is a table when rules divide it: each rule straight, each of its ends on the
// frame's edge or on another rule.
bool IsGrid(const QList<ReportItem>& items, int frame, const QList<int>& members) {
    const QRectF outer = OuterRect(items[frame]);
    QList<QLineF> rules;
    for (const int m : members) {
        const ReportItem& item = items[m];
        if (item.kind != ReportItem::Kind::Rule)
            continue;
        const bool nested = std::any_of(members.cbegin(), members.cend(), [&](int other) {
            return other != m && items[other].kind == ReportItem::Kind::Frame &&
                   Inside(OuterRect(item), OuterRect(items[other]));
        });
        if (!nested)
            rules.append(item.line);
    }
    if (rules.isEmpty())
        return false;
    const auto onEdge = [&](const QPointF& p) {
        return std::abs(p.x() - outer.left()) < kEps || std::abs(p.x() - outer.right()) < kEps ||
               std::abs(p.y() - outer.top()) < kEps || std::abs(p.y() - outer.bottom()) < kEps;
    };
    for (qsizetype i = 0; i < rules.size(); ++i) {
        if (!IsHorizontal(rules[i]) && !IsVertical(rules[i]))
            return false;
        for (const QPointF& end : {rules[i].p1(), rules[i].p2()}) {
            bool held = onEdge(end);
            for (qsizetype j = 0; !held && j < rules.size(); ++j)
                held = j != i && OnSegment(end, rules[j]);
            if (!held)
                return false;
        }
    }
    return true;
}

// The blocks of `indices`: the largest frames and fills first, each taking what lies
// inside it, then what is left as single items.
QList<Block> BuildBlocks(const QList<ReportItem>& items, const QList<int>& indices) {
    QList<int> containers;
    for (const int i : indices)
        if (IsContainer(items[i]) && !OuterRect(items[i]).isEmpty())
            containers.append(i);
    std::stable_sort(containers.begin(), containers.end(), [&](int a, int b) {
        const QRectF ra = OuterRect(items[a]);
        const QRectF rb = OuterRect(items[b]);
        return ra.width() * ra.height() > rb.width() * rb.height();
    });
    QList<bool> taken(items.size(), false);
    QList<Block> blocks;
    for (const int c : containers) {
        if (taken[c])
            continue;
        taken[c] = true;
        const QRectF outer = OuterRect(items[c]);
        QList<int> members;
        for (const int i : indices)
            if (!taken[i] && Inside(OuterRect(items[i]), outer)) {
                taken[i] = true;
                members.append(i);
            }
        Block block;
        block.rect = outer;
        block.item = c;
        if (items[c].kind == ReportItem::Kind::Frame && IsGrid(items, c, members)) {
            block.kind = Block::Kind::Grid;
            block.members = members;
        } else {
            block.kind = Block::Kind::Box;
            block.children = BuildBlocks(items, members);
        }
        blocks.append(block);
    }
    for (const int i : indices) {
        if (taken[i] || IsContainer(items[i]))
            continue;
        const ReportItem& item = items[i];
        Block block;
        block.item = i;
        block.rect = OuterRect(item);
        if (item.kind == ReportItem::Kind::Text) {
            if (item.lines.isEmpty())
                continue;
            block.kind = Block::Kind::Text;
        } else if (item.kind == ReportItem::Kind::Rule) {
            // Only a straight rule across the flow can be written: as the lower border of
            // an empty line just above it.
            if (!IsHorizontal(item.line))
                continue;
            block.kind = Block::Kind::Rule;
            block.rect.setTop(block.rect.top() - kRuleLine);
        } else if (IsPicture(item)) {
            block.kind = Block::Kind::Picture;
        } else {
            continue;
        }
        blocks.append(block);
    }
    return blocks;
}

struct Band {
    QList<const Block*> blocks;
    double top = 0.0;
    double bottom = 0.0;
};

// `blocks` in bands from top to bottom: blocks whose heights overlap share a band.
QList<Band> Bands(QList<const Block*> blocks) {
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Block* a, const Block* b) { return a->rect.top() < b->rect.top(); });
    QList<Band> bands;
    for (const Block* block : blocks) {
        if (bands.isEmpty() || block->rect.top() >= bands.last().bottom - kEps) {
            bands.append({{block}, block->rect.top(), block->rect.bottom()});
        } else {
            bands.last().blocks.append(block);
            bands.last().bottom = std::max(bands.last().bottom, block->rect.bottom());
        }
    }
    return bands;
}

struct Column {
    QList<const Block*> blocks;
    double left = 0.0;
    double right = 0.0;
};

// A band's blocks in columns from left to right: blocks whose widths overlap share one.
QList<Column> Columns(QList<const Block*> blocks) {
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block* a, const Block* b) {
        return a->rect.left() < b->rect.left();
    });
    QList<Column> columns;
    for (const Block* block : blocks) {
        if (columns.isEmpty() || block->rect.left() >= columns.last().right - kEps) {
            columns.append({{block}, block->rect.left(), block->rect.right()});
        } else {
            columns.last().blocks.append(block);
            columns.last().right = std::max(columns.last().right, block->rect.right());
        }
    }
    return columns;
}

struct Section {
    QByteArray properties;  // page size and margins
    QByteArray header;      // with page number placeholders
    QByteArray footer;
    bool operator==(const Section&) const = default;
};

class RtfFlow {
  public:
    RtfFlow(const ReportDocument& document, const ExportLayout& layout,
            const ExportPictures& pictures)
        : m_document(document), m_layout(layout), m_pictures(pictures) {
        for (const ReportPageLayout& page : layout.pages)
            for (const ReportItem& item : page.items)
                if (item.colour.isValid())
                    colour(item.colour);
    }

    // The file's opening: the font and colour tables, the document's title and paper.
    QByteArray prologue() const {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
        out += "{\\fonttbl{\\f0\\fswiss\\fcharset0 " + RtfEscape(StyleMetrics::family()) +
               "{\\*\\falt Arial};}}\n";
        out += "{\\colortbl;";
        for (const QColor& c : m_colours)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" +
                   QByteArray::number(c.green()) + "\\blue" + QByteArray::number(c.blue()) + ';';
        out += "}\n{\\*\\generator Quorvane;}\n";
        const QString title = m_document.projectName.trimmed().isEmpty()
                                  ? QStringLiteral("Quorvane Report")
                                  : m_document.projectName.trimmed();
        out += "{\\info{\\title " + RtfEscape(title) + "}}\n";
        const ExportPaper& paper = m_layout.paper;
        out += "\\paperw" + Tw(paper.size.width()) + "\\paperh" + Tw(paper.size.height()) +
               "\\margl" + Tw(paper.margins.left()) + "\\margr" + Tw(paper.margins.right()) +
               "\\margt" + Tw(paper.margins.top()) + "\\margb" + Tw(paper.margins.bottom()) +
               "\\viewkind1\n";
        return out;
    }

    // Writes page `index` into the buffer; what the buffer held before, the pages before
    // it complete, is handed to `flush` first.
    template <typename Flush> void page(int index, Flush&& flush) {
        const ReportPageLayout& page = m_layout.pages[index];
        m_ids = &m_layout.pictureIds[index];
        m_items = &page.items;
        m_pageNumber = index + 1;
        m_pageCount = static_cast<int>(m_layout.pages.size());

        const QRectF body = page.body.isValid() ? page.body : page.printable;
        QList<int> header;
        QList<int> footer;
        QList<int> content;
        for (int i = 0; i < page.items.size(); ++i) {
            const QRectF rect = OuterRect(page.items[i]);
            if (rect.bottom() <= body.top() + kEps)
                header.append(i);
            else if (rect.top() >= body.bottom() - kEps)
                footer.append(i);
            else
                content.append(i);
        }

        const Section section = sectionOf(page, body, header, footer);
        const bool newSection = index == 0 || !(section == m_section);
        if (newSection && index > 0)
            terminate("\\sect", 0);
        flush(std::exchange(m_out, {}));
        m_parEnd = -1;
        if (newSection) {
            m_section = section;
            const auto numbered = [&](QByteArray part) {
                return part.replace(kPagePlaceholder, QByteArray::number(m_pageNumber))
                    .replace(kCountPlaceholder, QByteArray::number(m_pageCount));
            };
            m_out += "\\sectd\\sbkpage" + section.properties;
            m_out += "{\\header " + numbered(section.header) + "}\n";
            m_out += "{\\footer " + numbered(section.footer) + "}\n";
        }

        const QList<Block> blocks = BuildBlocks(page.items, content);
        QList<const Block*> pointers;
        double top = body.bottom();
        for (const Block& block : blocks) {
            pointers.append(&block);
            top = std::min(top, block.rect.top());
        }
        // The page starts with an empty line as high as the space above its first thing
        // (the section's top margin leaves room for the lowest line there is); after the
        // first page of a section it breaks the page.
        const double gap = pointers.isEmpty() ? 0.0 : std::max(0.0, top - body.top());
        m_out += "\\pard\\plain";
        if (!newSection)
            m_out += "\\pagebb";
        m_out += "\\sl-" + Tw(kMinimumSpacer + gap) + "\\slmult0\\fs2";
        endParagraph();
        stack(pointers, body.left(), body.right(), pointers.isEmpty() ? body.top() : top, 0);
    }

    // The rest of the file, after the last page.
    QByteArray finish() {
        terminate("\\par", 0);
        m_out += "}\n";
        return std::exchange(m_out, {});
    }

  private:
    // The page's size and margins, and its header and footer, as a section has them.
    Section sectionOf(const ReportPageLayout& page, const QRectF& body, const QList<int>& header,
                      const QList<int>& footer) {
        Section section;
        const QRectF& paper = page.paper;
        const QRectF& printable = page.printable;
        section.properties =
            "\\pgwsxn" + Tw(paper.width()) + "\\pghsxn" + Tw(paper.height()) + "\\marglsxn" +
            Tw(printable.left()) + "\\margrsxn" + Tw(paper.right() - printable.right()) +
            "\\margtsxn" + Tw(body.top() - kMinimumSpacer) + "\\margbsxn" +
            Tw(paper.bottom() - body.bottom() - kBottomSlack) + "\\headery" + Tw(printable.top()) +
            "\\footery" + Tw(paper.bottom() - printable.bottom()) + '\n';
        const auto part = [&](const QList<int>& indices, double top) {
            const QByteArray saved = std::exchange(m_out, {});
            m_fields = true;
            const QList<Block> blocks = BuildBlocks(*m_items, indices);
            QList<const Block*> pointers;
            for (const Block& block : blocks) {
                pointers.append(&block);
                top = std::min(top, block.rect.top());
            }
            m_parEnd = -1;
            stack(pointers, printable.left(), printable.right(), top, 0);
            terminate("\\par", 0);
            m_fields = false;
            return std::exchange(m_out, saved);
        };
        section.header = part(header, printable.top());
        section.footer = part(footer, printable.bottom());
        return section;
    }

    int colour(const QColor& c) {
        const QRgb rgb = c.rgb();
        const auto known = m_colourIds.constFind(rgb);
        if (known != m_colourIds.cend())
            return known.value();
        m_colours.append(c);
        const auto id = static_cast<int>(m_colours.size());
        m_colourIds.insert(rgb, id);
        return id;
    }

    QByteArray colourOf(const QColor& c) const {
        return QByteArray::number(m_colourIds.value(c.rgb(), 0));
    }

    static QByteArray paragraph(int level) {
        QByteArray out = "\\pard\\plain";
        if (level > 0)
            out += "\\intbl";
        if (level > 1)
            out += "\\itap" + QByteArray::number(level);
        return out;
    }

    void endParagraph() {
        m_parStart = m_out.size();
        m_out += "\\par\n";
        m_parEnd = m_out.size();
    }

    // Ends what was written last with `terminator` (\cell, \nestcell, \sect, \par): the
    // last paragraph when nothing came after it, else an empty line of its own.
    void terminate(const QByteArray& terminator, int level) {
        if (m_parEnd >= 0 && m_out.size() == m_parEnd) {
            m_out.truncate(m_parStart);
        } else {
            m_out += paragraph(level) + "\\sl-" + Tw(kMinimumSpacer) + "\\slmult0\\fs2";
        }
        m_out += terminator + '\n';
        m_parEnd = -1;
    }

    // An empty line `gap` high before a table; a gap too small for one is carried on.
    void spacer(double gap, int level, double& carry) {
        if (gap < kMinimumSpacer) {
            carry = std::max(0.0, gap);
            return;
        }
        m_out += paragraph(level) + "\\sl-" + Tw(gap) + "\\slmult0\\fs2";
        endParagraph();
    }

    // The characters of `style` in `colour`: the family, size, weight and slant.
    QByteArray characters(TextStyle style, const QColor& colour) const {
        return m_styles[static_cast<std::size_t>(style)] + "\\cf" + colourOf(colour) + ' ';
    }

    static std::vector<QByteArray> Styles() {
        std::vector<QByteArray> styles;
        for (int i = 0; i <= static_cast<int>(TextStyle::Footer); ++i) {
            const auto style = static_cast<TextStyle>(i);
            const QFont font = ReportFont(style, 72.0);
            QByteArray out = "\\f0\\fs" + QByteArray::number(static_cast<int>(
                                              std::lround(StyleMetrics::pointSize(style) * 2.0)));
            if (font.bold())
                out += "\\b";
            if (font.italic())
                out += "\\i";
            styles.push_back(out);
        }
        return styles;
    }

    // A line of text; in a header or footer, its page number and page count as fields.
    QByteArray line(const QString& text) const {
        if (!m_fields)
            return RtfEscape(text);
        static const QRegularExpression pageNumber(
            QStringLiteral("\\bpage\\s+(\\d+)(?:(\\s+of\\s+)(\\d+))?\\b"),
            QRegularExpression::CaseInsensitiveOption);
        QByteArray out;
        qsizetype from = 0;
        auto matches = pageNumber.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            if (match.captured(1).toInt() != m_pageNumber ||
                (match.hasCaptured(3) && match.captured(3).toInt() != m_pageCount))
                continue;
            out += RtfEscape(QStringView(text).mid(from, match.capturedStart(1) - from));
            out += QByteArray("{\\field{\\*\\fldinst PAGE }{\\fldrslt ") + kPagePlaceholder + "}}";
            from = match.capturedEnd(1);
            if (match.hasCaptured(3)) {
                out += RtfEscape(match.captured(2));
                out += QByteArray("{\\field{\\*\\fldinst NUMPAGES }{\\fldrslt ") +
                       kCountPlaceholder + "}}";
                from = match.capturedEnd(3);
            }
        }
        out += RtfEscape(QStringView(text).mid(from));
        return out;
    }

    // The blocks one under the other between `left` and `right`, from `top` down.
    void stack(const QList<const Block*>& blocks, double left, double right, double top,
               int level) {
        double cursor = top;
        double carry = 0.0;
        for (const Band& band : Bands(blocks)) {
            double gap = band.top - cursor + carry;
            carry = 0.0;
            if (band.blocks.size() == 1) {
                leaf(*band.blocks.first(), gap, left, right, level, carry);
            } else if (isTabLine(band)) {
                tabLine(band, gap, left, level);
            } else if (const QList<Column> columns = Columns(band.blocks); columns.size() > 1) {
                row(columns, band, gap, left, level, carry);
            } else {
                // Things on top of each other: written one after the other.
                double y = cursor;
                for (const Block* block : band.blocks) {
                    leaf(*block, std::max(0.0, block->rect.top() - y) + carry, left, right, level,
                         carry);
                    y = std::max(y, block->rect.bottom());
                }
            }
            cursor = band.bottom;
        }
    }

    void leaf(const Block& block, double gap, double left, double right, int level, double& carry) {
        switch (block.kind) {
        case Block::Kind::Text:
            text(block, gap, left, right, level);
            break;
        case Block::Kind::Rule:
            rule(block, gap, left, right, level);
            break;
        case Block::Kind::Picture:
            picture(block, gap, left, level);
            break;
        case Block::Kind::Grid:
            spacer(gap, level, carry);
            grid(block, left, level);
            break;
        case Block::Kind::Box:
            spacer(gap, level, carry);
            box(block, left, level);
            break;
        }
    }

    const ReportItem& itemOf(const Block& block) const { return (*m_items)[block.item]; }

    QByteArray spaceBefore(double gap) const {
        return gap > 0.025 ? "\\sb" + Tw(gap) : QByteArray();
    }

    void text(const Block& block, double gap, double left, double right, int level) {
        const ReportItem& item = itemOf(block);
        m_out += paragraph(level);
        m_out += "\\li" + Tw(std::max(0.0, item.rect.left() - left)) + "\\ri" +
                 Tw(std::max(0.0, right - item.rect.right())) + spaceBefore(gap) + "\\sl-" +
                 Tw(m_metrics(item.style).lineSpacing()) + "\\slmult0";
        switch (AlignmentOf(item, m_metrics)) {
        case TextAlign::Left:
            break;
        case TextAlign::Centre:
            m_out += "\\qc";
            break;
        case TextAlign::Right:
            m_out += "\\qr";
            break;
        }
        m_out += '{' + characters(item.style, item.colour);
        for (qsizetype i = 0; i < item.lines.size(); ++i) {
            if (i > 0)
                m_out += "\\line ";
            m_out += line(item.lines[i]);
        }
        m_out += '}';
        endParagraph();
    }

    // One line of texts side by side on one baseline: a tab stop for each, aligned as
    // its text is.
    bool isTabLine(const Band& band) const {
        double baseline = 0.0;
        double right = -1e9;
        QList<const Block*> blocks = band.blocks;
        std::stable_sort(blocks.begin(), blocks.end(), [](const Block* a, const Block* b) {
            return a->rect.left() < b->rect.left();
        });
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            const Block* block = blocks[i];
            if (block->kind != Block::Kind::Text)
                return false;
            const ReportItem& item = itemOf(*block);
            if (item.lines.size() != 1 || item.baselines.isEmpty())
                return false;
            if (i == 0)
                baseline = item.baselines.first().y();
            else if (std::abs(item.baselines.first().y() - baseline) > kEps)
                return false;
            if (block->rect.left() < right - kEps)
                return false;
            right = block->rect.right();
        }
        return true;
    }

    void tabLine(const Band& band, double gap, double left, int level) {
        QList<const Block*> blocks = band.blocks;
        std::stable_sort(blocks.begin(), blocks.end(), [](const Block* a, const Block* b) {
            return a->rect.left() < b->rect.left();
        });
        QByteArray stops;
        QByteArray content;
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            const ReportItem& item = itemOf(*blocks[i]);
            const TextAlign align = AlignmentOf(item, m_metrics);
            const double at = align == TextAlign::Centre  ? item.rect.center().x() - left
                              : align == TextAlign::Right ? item.rect.right() - left
                                                          : item.rect.left() - left;
            if (i > 0 || align != TextAlign::Left || at > kEps) {
                if (align == TextAlign::Centre)
                    stops += "\\tqc";
                else if (align == TextAlign::Right)
                    stops += "\\tqr";
                stops += "\\tx" + Tw(at);
                content += "\\tab";
            }
            content += '{' + characters(item.style, item.colour) + line(item.lines.first()) + '}';
        }
        m_out += paragraph(level) + spaceBefore(gap) + "\\sl-" + Tw(band.bottom - band.top) +
                 "\\slmult0" + stops + ' ' + content;
        endParagraph();
    }

    void rule(const Block& block, double gap, double left, double right, int level) {
        const ReportItem& item = itemOf(block);
        m_out += paragraph(level) + "\\li" + Tw(std::max(0.0, block.rect.left() - left)) + "\\ri" +
                 Tw(std::max(0.0, right - block.rect.right())) + spaceBefore(gap) + "\\sl-" +
                 Tw(kRuleLine) + "\\slmult0\\fs2\\brdrb\\brdrs\\brdrw" +
                 QByteArray::number(std::max(1, Twips(item.width))) + "\\brdrcf" +
                 colourOf(item.colour) + "\\brsp0";
        endParagraph();
    }

    void picture(const Block& block, double gap, double left, int level) {
        const ReportItem& item = itemOf(block);
        const int id = (*m_ids)[block.item];
        const QByteArray png = m_pictures.png(id);
        m_out += paragraph(level) + spaceBefore(gap);
        if (png.isEmpty()) {
            // A picture that could not be drawn leaves its place empty.
            m_out += "\\sl-" + Tw(std::max(kMinimumSpacer, item.rect.height())) + "\\slmult0\\fs2";
            endParagraph();
            return;
        }
        const QSize pixels = m_pictures.pixels(id);
        m_out += "\\li" + Tw(std::max(0.0, item.rect.left() - left)) +
                 "\\fs2{\\pict\\pngblip\\picw" + QByteArray::number(pixels.width()) + "\\pich" +
                 QByteArray::number(pixels.height()) + "\\picwgoal" + Tw(item.rect.width()) +
                 "\\pichgoal" + Tw(item.rect.height()) + '\n';
        const QByteArray hex = png.toHex();
        for (qsizetype at = 0; at < hex.size(); at += kHexLine) {
            m_out.append(hex.constData() + at, std::min<qsizetype>(kHexLine, hex.size() - at));
            m_out += '\n';
        }
        m_out += '}';
        endParagraph();
    }

    static QByteArray border(const char* side, double width, const QByteArray& colour) {
        return QByteArray("\\clbrdr") + side + "\\brdrs\\brdrw" +
               QByteArray::number(std::max(1, Twips(width))) + "\\brdrcf" + colour;
    }

    static QByteArray rowStart(double left, double height, bool exact) {
        return "\\trowd\\trgaph0\\trleft" + Tw(left) + "\\trrh" + (exact ? "-" : "") + Tw(height) +
               "\\trpaddl0\\trpaddr0\\trpaddt0\\trpaddb0\\trpaddfl3\\trpaddfr3\\trpaddft3"
               "\\trpaddfb3";
    }

    void beginCell() { m_parEnd = -1; }

    void endCell(int level) { terminate(level > 1 ? "\\nestcell" : "\\cell", level); }

    // A row's definition comes before its cells at the top level, and after them (where
    // nested rows must have it) at every level.
    void beginRow(const QByteArray& definition, int level) {
        if (level == 1)
            m_out += definition + '\n';
    }

    void endRow(const QByteArray& definition, int level) {
        if (level == 1)
            m_out += definition + "\\row\n";
        else
            m_out += "{\\*\\nesttableprops" + definition + "\\nestrow}{\\nonesttables\\par}\n";
        m_parEnd = -1;
    }

    // Things side by side: a borderless row, a cell for each column, each cell's things
    // under each other as the page has them.
    void row(const QList<Column>& columns, const Band& band, double gap, double left, int level,
             double& carry) {
        spacer(gap, level, carry);
        const int cellLevel = level + 1;
        QByteArray definition =
            rowStart(columns.first().left - left, band.bottom - band.top, false);
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const double right = c + 1 < columns.size() ? columns[c + 1].left : columns[c].right;
            definition += "\\clvertalt\\cellx" + Tw(right - left);
        }
        beginRow(definition, cellLevel);
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const double right = c + 1 < columns.size() ? columns[c + 1].left : columns[c].right;
            beginCell();
            stack(columns[c].blocks, columns[c].left, right, band.top, cellLevel);
            endCell(cellLevel);
        }
        endRow(definition, cellLevel);
    }

    // A frame or fill around things: a one-cell row with the frame's border or the fill's
    // colour.
    void box(const Block& block, double left, int level) {
        const ReportItem& item = itemOf(block);
        const int cellLevel = level + 1;
        const QRectF outer = block.rect;
        QRectF inner = outer;
        QByteArray definition =
            rowStart(outer.left() - left, outer.height(), false) + "\\clvertalt";
        if (item.kind == ReportItem::Kind::Frame) {
            inner = item.rect.adjusted(item.width / 2.0, item.width / 2.0, -item.width / 2.0,
                                       -item.width / 2.0);
            const QByteArray c = colourOf(item.colour);
            definition += border("t", item.width, c) + border("l", item.width, c) +
                          border("b", item.width, c) + border("r", item.width, c);
        } else {
            definition += "\\clcbpat" + colourOf(item.colour);
        }
        definition += "\\cellx" + Tw(outer.right() - left);
        beginRow(definition, cellLevel);
        QList<const Block*> children;
        for (const Block& child : block.children)
            children.append(&child);
        beginCell();
        stack(children, inner.left(), inner.right(), inner.top(), cellLevel);
        endCell(cellLevel);
        endRow(definition, cellLevel);
    }

    // A table of the layout: its rows between its horizontal rules, each row's cells
    // between the vertical rules across it, each cell with the fill and the things inside
    // it and a border where the layout drew a line.
    void grid(const Block& block, double left, int level) {
        const QList<ReportItem>& items = *m_items;
        const ReportItem& frame = itemOf(block);
        const QRectF outer = block.rect;
        const int cellLevel = level + 1;
        const QByteArray frameColour = colourOf(frame.colour);

        QList<int> horizontal;
        QList<int> vertical;
        QList<double> ys{outer.top(), outer.bottom()};
        for (const int m : block.members) {
            if (items[m].kind != ReportItem::Kind::Rule)
                continue;
            if (IsHorizontal(items[m].line)) {
                horizontal.append(m);
                ys.append(items[m].line.y1());
            } else if (IsVertical(items[m].line)) {
                vertical.append(m);
            }
        }
        std::sort(ys.begin(), ys.end());
        QList<double> rows;
        for (const double y : ys)
            if (y >= outer.top() - kEps && y <= outer.bottom() + kEps &&
                (rows.isEmpty() || y - rows.last() > kEps))
                rows.append(y);

        // The line along an edge, from `from` to `to`: the frame's on its own edges, else a
        // rule covering it.
        const auto edge = [&](const char* side, bool along, double at, double from, double to,
                              bool onFrame) -> QByteArray {
            if (onFrame)
                return border(side, frame.width, frameColour);
            for (const int r : along ? horizontal : vertical) {
                const QLineF& line = items[r].line;
                const double position = along ? line.y1() : line.x1();
                const double lo =
                    along ? std::min(line.x1(), line.x2()) : std::min(line.y1(), line.y2());
                const double hi =
                    along ? std::max(line.x1(), line.x2()) : std::max(line.y1(), line.y2());
                if (std::abs(position - at) < kEps && lo <= from + kEps && hi >= to - kEps)
                    return border(side, items[r].width, colourOf(items[r].colour));
            }
            return {};
        };

        for (qsizetype r = 0; r + 1 < rows.size(); ++r) {
            const double y0 = rows[r];
            const double y1 = rows[r + 1];
            QList<double> xs{outer.left(), outer.right()};
            for (const int v : vertical) {
                const QLineF& line = items[v].line;
                if (std::min(line.y1(), line.y2()) <= y0 + kEps &&
                    std::max(line.y1(), line.y2()) >= y1 - kEps)
                    xs.append(line.x1());
            }
            std::sort(xs.begin(), xs.end());
            QList<double> cells;
            for (const double x : xs)
                if (cells.isEmpty() || x - cells.last() > kEps)
                    cells.append(x);

            QByteArray definition = rowStart(outer.left() - left, y1 - y0, true);
            QList<QList<int>> contents;
            for (qsizetype c = 0; c + 1 < cells.size(); ++c) {
                const QRectF cell(QPointF(cells[c], y0), QPointF(cells[c + 1], y1));
                QList<int> inside;
                QColor fill;
                for (const int m : block.members) {
                    const ReportItem& item = items[m];
                    if (item.kind == ReportItem::Kind::Rule ||
                        !cell.contains(OuterRect(item).center()))
                        continue;
                    if (item.kind == ReportItem::Kind::Fill)
                        fill = item.colour;
                    else
                        inside.append(m);
                }
                contents.append(inside);
                definition += "\\clvertalt";
                definition += edge("t", true, y0, cell.left(), cell.right(), r == 0);
                definition += edge("l", false, cell.left(), y0, y1, c == 0);
                definition += edge("b", true, y1, cell.left(), cell.right(), r + 2 == rows.size());
                definition += edge("r", false, cell.right(), y0, y1, c + 2 == cells.size());
                if (fill.isValid())
                    definition += "\\clcbpat" + colourOf(fill);
                definition += "\\cellx" + Tw(cell.right() - left);
            }
            beginRow(definition, cellLevel);
            for (qsizetype c = 0; c + 1 < cells.size(); ++c) {
                const QList<Block> cellBlocks = BuildBlocks(items, contents[c]);
                QList<const Block*> pointers;
                for (const Block& cellBlock : cellBlocks)
                    pointers.append(&cellBlock);
                beginCell();
                stack(pointers, cells[c], cells[c + 1], y0, cellLevel);
                endCell(cellLevel);
            }
            endRow(definition, cellLevel);
        }
    }

    const ReportDocument& m_document;
    const ExportLayout& m_layout;
    const ExportPictures& m_pictures;
    const StyleMetrics m_metrics;
    const std::vector<QByteArray> m_styles = Styles();
    QList<QColor> m_colours;
    QHash<QRgb, int> m_colourIds;

    const QList<ReportItem>* m_items = nullptr;
    const QList<int>* m_ids = nullptr;
    int m_pageNumber = 0;
    int m_pageCount = 0;
    bool m_fields = false;  // writing a header or footer: page numbers as fields
    Section m_section;

    QByteArray m_out;
    qsizetype m_parStart = -1;  // where the last "\par" starts
    qsizetype m_parEnd = -1;    // the buffer's size after it; -1 when something else came after
};

}  // namespace

ExportResult WriteReportRtf(const ReportDocument& document, const QString& path,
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

    ExportPictures pictures(document);
    const ExportLayout laidOut = LayOutForExport(document, layout, pictures);
    RtfFlow flow(document, laidOut, pictures);
    bool written = file.write(flow.prologue()) >= 0;
    const auto flush = [&](const QByteArray& data) {
        written = written && file.write(data) == data.size();
    };
    const auto total = static_cast<int>(laidOut.pages.size());
    for (int i = 0; i < total && written; ++i) {
        flow.page(i, flush);
        if (progress && !progress(i + 1, total)) {
            pictures.cancel();
            file.cancelWriting();
            return ExportResult::Cancelled;
        }
    }
    flush(flow.finish());
    if (!written) {
        const QString reason = file.errorString();
        pictures.cancel();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return ExportResult::Written;
}

}  // namespace quorvane::report
