#include "report/ExportSupport.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <array>
#include <cmath>

#include "report/ReportDocument.h"
#include "report/SupplyDiagram.h"
#include "results/ChartPainter.h"

namespace quorvane::report {

namespace {

constexpr double kPointsPerInch = 72.0;
// Charts are many: enough for their smallest labels to read well, and small enough to
// render a thousand quickly. The diagram and the logo come once.
constexpr double kChartDpi = 150.0;
constexpr double kDiagramDpi = 200.0;
constexpr double kLogoDpi = 200.0;
// zlib level 2: a chart's PNG is a few percent larger than at the default level and is
// written twice as fast.
constexpr int kPngQuality = 70;

constexpr std::size_t kStyleCount = static_cast<std::size_t>(TextStyle::Footer) + 1;

// Windows-1252's characters 0x80 … 0x9F (0 where the code page has none).
constexpr std::array<char16_t, 32> kCp1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Windows-1252 byte of `c`, -1 when the code page has none.
int Cp1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

bool IsControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

QByteArray EncodePng(const QImage& image, int quality) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return data;
}

// A white image of `pixels` at `dpi`, ready to be painted on.
QImage Canvas(const QSize& pixels, double dpi) {
    QImage image(pixels, QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    return image;
}

// A drawing of a few colours on white (a chart, the diagram) with 256 colours: a ramp of
// 40 greys for the text and its smoothed edges, and a 6 × 6 × 6 colour cube. A PNG of one
// byte a pixel is a third of the size and written several times faster.
QImage Indexed(const QImage& image) {
    constexpr int kGreys = 40;
    QList<QRgb> table;
    table.reserve(256);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table.append(qRgb(r * 51, g * 51, b * 51));
    for (int i = 0; i < kGreys; ++i) {
        const int v = (i * 255 + (kGreys - 1) / 2) / (kGreys - 1);
        table.append(qRgb(v, v, v));
    }
    const auto index = [](QRgb c) {
        const int r = qRed(c);
        const int g = qGreen(c);
        const int b = qBlue(c);
        if (std::max({r, g, b}) - std::min({r, g, b}) <= 8) {
            const int grey = (r + g + b) / 3;
            return 216 + (grey * (kGreys - 1) + 127) / 255;
        }
        return ((r + 25) / 51) * 36 + ((g + 25) / 51) * 6 + (b + 25) / 51;
    };
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(table);
    indexed.setDotsPerMeterX(image.dotsPerMeterX());
    indexed.setDotsPerMeterY(image.dotsPerMeterY());
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        QRgb last = in[0];
        auto lastIndex = static_cast<uchar>(index(last));
        for (int x = 0; x < rgb.width(); ++x) {
            if (in[x] != last) {
                last = in[x];
                lastIndex = static_cast<uchar>(index(last));
            }
            out[x] = lastIndex;
        }
    }
    return indexed;
}

QByteArray RenderChart(const results::ChartData& data, const QSize& pixels) {
    QImage image = Canvas(pixels, kChartDpi);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        results::PaintHarmonicChart(painter, QRectF(QPointF(0.0, 0.0), QSizeF(pixels)), data);
    }
    return EncodePng(Indexed(image), kPngQuality);
}

QByteArray RenderDiagram(const QString& totalLoad, const QSize& pixels) {
    QImage image = Canvas(pixels, kDiagramDpi);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        PaintSupplyDiagram(painter, QRectF(QPointF(0.0, 0.0), QSizeF(pixels)), totalLoad);
    }
    return EncodePng(Indexed(image), kPngQuality);
}

QByteArray RenderLogo(const QImage& logo, const QSize& pixels) {
    QImage shown = logo.size() == pixels
                       ? logo
                       : logo.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    shown = shown.convertToFormat(shown.hasAlphaChannel() ? QImage::Format_ARGB32
                                                          : QImage::Format_RGB32);
    return EncodePng(shown, -1);
}

QSize PixelsOf(const QSizeF& points, double dpi) {
    const QSizeF size = points * dpi / kPointsPerInch;
    return {std::max(1, static_cast<int>(std::lround(size.width()))),
            std::max(1, static_cast<int>(std::lround(size.height())))};
}

// What makes two charts look the same: everything they are drawn from.
QByteArray ChartKey(const results::ChartData& data, const QSize& pixels) {
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << QByteArrayLiteral("chart") << pixels << data.name << data.title << data.bottomAxisTitle
        << data.leftAxisTitle << data.voltage << data.bars << data.automaticMaximum << data.maximum
        << data.increment << data.minimumIncrement << data.axisLabelFormat
        << data.valueLabelsVisible << data.valueFormat;
    for (const double value : data.values)
        out << value;
    return key;
}

}  // namespace

ExportPaper ExportPaperOf(const QPageLayout& layout) {
    const double margin = ReportMarginPoints();
    const QMarginsF own = layout.margins(QPageLayout::Point);
    return {layout.fullRect(QPageLayout::Point).size(),
            QMarginsF(std::max(margin, own.left()), std::max(margin, own.top()),
                      std::max(margin, own.right()), std::max(margin, own.bottom()))};
}

StyleMetrics::StyleMetrics() {
    // Measured on a 72 dpi image, where a point is a pixel, as the layout measures.
    QImage device(1, 1, QImage::Format_Mono);
    const int dotsPerMetre = static_cast<int>(std::lround(kPointsPerInch / 0.0254));
    device.setDotsPerMeterX(dotsPerMetre);
    device.setDotsPerMeterY(dotsPerMetre);
    m_metrics.reserve(kStyleCount);
    for (std::size_t i = 0; i < kStyleCount; ++i)
        m_metrics.emplace_back(ReportFont(static_cast<TextStyle>(i), kPointsPerInch), &device);
}

const QFontMetricsF& StyleMetrics::operator()(TextStyle style) const {
    return m_metrics[std::min(static_cast<std::size_t>(style), kStyleCount - 1)];
}

double StyleMetrics::pointSize(TextStyle style) {
    return ReportFont(style, kPointsPerInch).pointSizeF();
}

QString StyleMetrics::family() {
    return ReportFont(TextStyle::Body, kPointsPerInch).family();
}

TextAlign AlignmentOf(const ReportItem& item, const StyleMetrics& metrics) {
    constexpr double kSlack = 0.05;  // points
    bool left = true;
    bool centre = true;
    bool right = true;
    const QFontMetricsF& fm = metrics(item.style);
    for (qsizetype i = 0; i < item.lines.size() && i < item.baselines.size(); ++i) {
        const double x = item.baselines[i].x();
        const double advance = fm.horizontalAdvance(item.lines[i]);
        left = left && std::abs(x - item.rect.left()) <= kSlack;
        centre = centre && std::abs(x + advance / 2.0 - item.rect.center().x()) <= kSlack;
        right = right && std::abs(x + advance - item.rect.right()) <= kSlack;
    }
    if (left)
        return TextAlign::Left;
    if (centre)
        return TextAlign::Centre;
    return right ? TextAlign::Right : TextAlign::Left;
}

QByteArray RtfEscape(QStringView text) {
    QByteArray out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += "\\line ";
        } else if (IsControl(c)) {
            continue;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const int byte = Cp1252Byte(c); byte >= 0) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\'";
            out += kHex[(byte >> 4) & 0xF];
            out += kHex[byte & 0xF];
        } else {
            const auto unicode = [&out](char16_t unit) {
                out += "\\u";
                out += QByteArray::number(static_cast<int>(static_cast<std::int16_t>(unit)));
                out += '?';
            };
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                unicode(c);
                unicode(text[++i].unicode());
            } else {
                unicode(QChar::isSurrogate(c) ? char16_t{0xFFFD} : c);
            }
        }
    }
    return out;
}

QString HtmlEscape(QStringView text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            continue;
        case u'<':
            out += QLatin1String("&lt;");
            continue;
        case u'>':
            out += QLatin1String("&gt;");
            continue;
        case u'"':
            out += QLatin1String("&quot;");
            continue;
        case u'\'':
            out += QLatin1String("&#39;");
            continue;
        case u'\t':
        case u'\n':
            out += c;
            continue;
        default:
            break;
        }
        if (IsControl(c.unicode()) || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate()) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += c;
        }
    }
    return out;
}

ExportPictures::ExportPictures(const ReportDocument& document) : m_document(document) {
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

ExportPictures::~ExportPictures() {
    cancel();
}

int ExportPictures::add(const ReportItem& item, const ReportPage& page) {
    if (item.rect.isEmpty())
        return -1;
    Picture picture;
    std::function<QByteArray()> render;
    switch (item.kind) {
    case ReportItem::Kind::Chart: {
        if (item.slot < 0 || item.slot >= page.pictures.size() || !page.pictures[item.slot])
            return -1;
        const results::ChartData& data = *page.pictures[item.slot];
        picture.pixels = PixelsOf(item.rect.size(), kChartDpi);
        picture.key = ChartKey(data, picture.pixels);
        picture.description = data.title.isEmpty() ? QStringLiteral("Harmonic chart") : data.title;
        render = [data, pixels = picture.pixels] { return RenderChart(data, pixels); };
        break;
    }
    case ReportItem::Kind::SupplyDiagram: {
        const QString totalLoad = item.lines.value(0);
        picture.pixels = PixelsOf(item.rect.size(), kDiagramDpi);
        QDataStream key(&picture.key, QIODevice::WriteOnly);
        key << QByteArrayLiteral("diagram") << picture.pixels << totalLoad;
        picture.description = totalLoad.isEmpty()
                                  ? QStringLiteral("Supply diagram")
                                  : QStringLiteral("Supply diagram, total load %1").arg(totalLoad);
        render = [totalLoad, pixels = picture.pixels] { return RenderDiagram(totalLoad, pixels); };
        break;
    }
    case ReportItem::Kind::Logo: {
        if (m_document.logo.isNull())
            return -1;
        const QSize enough = PixelsOf(item.rect.size(), kLogoDpi);
        const QSize own = m_document.logo.size();
        picture.pixels =
            own.width() <= enough.width() && own.height() <= enough.height() ? own : enough;
        QDataStream key(&picture.key, QIODevice::WriteOnly);
        key << QByteArrayLiteral("logo") << picture.pixels;
        picture.description = QStringLiteral("Company logo");
        render = [logo = m_document.logo, pixels = picture.pixels] {
            return RenderLogo(logo, pixels);
        };
        break;
    }
    default:
        return -1;
    }
    if (const auto known = m_ids.constFind(picture.key); known != m_ids.cend())
        return known.value();
    m_ids.insert(picture.key, count());
    auto task = std::make_shared<std::packaged_task<QByteArray()>>(std::move(render));
    picture.png = task->get_future().share();
    m_pool.start([task] { (*task)(); });
    m_pictures.push_back(std::move(picture));
    return static_cast<int>(m_pictures.size()) - 1;
}

QByteArray ExportPictures::png(int id) const {
    if (id < 0 || id >= count())
        return {};
    const std::shared_future<QByteArray>& future = m_pictures[static_cast<std::size_t>(id)].png;
    if (!future.valid())
        return {};
    return future.get();
}

QSize ExportPictures::pixels(int id) const {
    return id >= 0 && id < count() ? m_pictures[static_cast<std::size_t>(id)].pixels : QSize();
}

QString ExportPictures::description(int id) const {
    return id >= 0 && id < count() ? m_pictures[static_cast<std::size_t>(id)].description
                                   : QString();
}

void ExportPictures::cancel() {
    m_pool.clear();
    m_pool.waitForDone();
}

ExportLayout LayOutForExport(const ReportDocument& document, const QPageLayout& layout,
                             ExportPictures& pictures) {
    ExportLayout laidOut;
    laidOut.paper = ExportPaperOf(layout);
    const auto count = static_cast<int>(document.pages.size());
    laidOut.pages.reserve(count);
    laidOut.pictureIds.reserve(count);
    for (int i = 0; i < count; ++i) {
        ReportPageLayout page =
            LayOutReportPage(document, i, laidOut.paper.size, laidOut.paper.margins);
        QList<int> ids(page.items.size(), -1);
        for (qsizetype k = 0; k < page.items.size(); ++k)
            ids[k] = pictures.add(page.items[k], document.pages[i]);
        laidOut.pages.append(std::move(page));
        laidOut.pictureIds.append(std::move(ids));
    }
    return laidOut;
}

QString ExportFailure(const QString& path, const QString& reason) {
    return QStringLiteral("The report could not be written to \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString ReportWriteProblem(const ReportDocument& document, const QPageLayout& layout) {
    if (document.pages.isEmpty())
        return QStringLiteral("the report has no pages.");
    if (!layout.isValid())
        return QStringLiteral("the paper size is not valid.");
    return {};
}

}  // namespace quorvane::report
