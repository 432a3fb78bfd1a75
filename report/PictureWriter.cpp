// The report as pictures: every page rendered once at kPictureDpi into an RGB image and
// written as a GIF (giflib), BMP or JPG file of its own, or as one page of a multi-page,
// LZW-compressed TIFF file (libtiff). GIF and BMP pages are 8-bit pictures with a palette
// chosen for the page (see PageQuantizer). All files are written under temporary names
// beside their final ones and take those names together at the end (see PendingFiles).
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryFile>
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <future>
#include <gif_lib.h>
#include <memory>
#include <system_error>
#include <tiffio.h>
#include <unistd.h>
#include <vector>

#include "report/ExportSupport.h"
#include "report/ReportDocument.h"
#include "report/ReportExport.h"
#include "report/ReportLayout.h"

namespace quorvane::report {

namespace {

// 150 dpi keeps the report's smallest texts (6.5 to 7 pt, 14 pixels a line) legible and
// an A4 or Letter page near two million pixels.
constexpr int kPictureDpi = 150;
constexpr double kInchesPerMetre = 1.0 / 0.0254;
constexpr double kPointsPerInch = 72.0;
constexpr int kJpegQuality = 90;
constexpr int kPaletteSize = 256;
constexpr QRgb kWhite = 0xffffffu;

// ---------------------------------------------------------------------------------------
// File names

bool IsPictureFormat(ExportFormat format) {
    return format == ExportFormat::Gif || format == ExportFormat::Bmp ||
           format == ExportFormat::Jpg || format == ExportFormat::Tif;
}

// ---------------------------------------------------------------------------------------
// Files that take their names together

// Puts what was written to the file of `handle` on the disk, as QSaveFile does.
void Sync(int handle) {
#ifdef Q_OS_UNIX
    ::fsync(handle);
#else
    Q_UNUSED(handle);
#endif
}

// Each file of a series put on the disk on a thread of its own while the next page is
// painted and encoded (the wait for the disk is most of a small file's time), then closed;
// one file at a time.
class FileSync {
  public:
    FileSync() = default;
    FileSync(const FileSync&) = delete;
    FileSync& operator=(const FileSync&) = delete;
    ~FileSync() { finish(nullptr, nullptr); }

    // Starts on `file` (written and open), the file named `name`, after finishing the one
    // before: false, with that file's name and the reason, when closing it found an error.
    bool start(std::unique_ptr<QFile> file, const QString& name, QString* failed, QString* reason) {
        if (!finish(failed, reason))
            return false;
        m_file = std::move(file);
        m_name = name;
        try {
            m_synced = std::async(std::launch::async, Sync, m_file->handle());
        } catch (const std::system_error&) {
            Sync(m_file->handle());  // no thread to be had
        }
        return true;
    }

    // Waits for the file being put on the disk and closes it.
    bool finish(QString* failed, QString* reason) {
        if (!m_file)
            return true;
        if (m_synced.valid())
            m_synced.wait();
        m_file->close();
        const bool closed = m_file->error() == QFileDevice::NoError;
        if (!closed && failed) {
            *failed = m_name;
            *reason = m_file->errorString();
        }
        m_file.reset();
        return closed;
    }

  private:
    std::unique_ptr<QFile> m_file;
    QString m_name;
    std::future<void> m_synced;
};

std::filesystem::path FsPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

QString Reason(const std::error_code& code) {
    return QString::fromLocal8Bit(code.message().c_str());
}

// Files written under temporary names in their target folders; commit() gives all of them
// their final names, or none: an earlier file of the same name is kept until every new
// file is in place, and put back when one cannot be. Whatever is not committed is removed
// when the object goes.
class PendingFiles {
  public:
    PendingFiles() = default;
    PendingFiles(const PendingFiles&) = delete;
    PendingFiles& operator=(const PendingFiles&) = delete;
    ~PendingFiles() { discard(); }

    // A new, open temporary file for `target`; null (and `reason` set) when it cannot be
    // created.
    std::unique_ptr<QFile> create(const QString& target, QString* reason) {
        const QFileInfo info(target);
        auto file = std::make_unique<QTemporaryFile>(
            info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
        file->setAutoRemove(false);
        // Unbuffered: each write reaches the system, which says why one fails.
        if (!static_cast<QFile&>(*file).open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            *reason = file->errorString();
            return nullptr;
        }
        m_files.push_back({FsPath(target), FsPath(file->fileName()), {}, Backup::None, false});
        return file;
    }

    // Gives every file its final name; false with the file concerned and the reason when
    // that failed, everything as it was before.
    bool commit(QString* failedTarget, QString* reason) {
        std::error_code code;
        // Each earlier file is kept under a second name first: a hard link, so that it stays
        // in place meanwhile, else (a file system without links) by renaming it.
        for (Entry& entry : m_files) {
            const auto status = std::filesystem::symlink_status(entry.target, code);
            if (code && status.type() != std::filesystem::file_type::not_found)
                return rollBack(entry, code, failedTarget, reason);
            code.clear();
            // A folder of that name stays; the file cannot replace it (below).
            if (status.type() == std::filesystem::file_type::not_found ||
                status.type() == std::filesystem::file_type::directory)
                continue;
            entry.backup = entry.temporary;
            entry.backup += ".old";
            std::filesystem::create_hard_link(entry.target, entry.backup, code);
            if (!code) {
                entry.kept = Backup::Linked;
                continue;
            }
            code.clear();
            std::filesystem::rename(entry.target, entry.backup, code);
            if (code)
                return rollBack(entry, code, failedTarget, reason);
            entry.kept = Backup::Moved;
        }
        // The new files replace the earlier ones, each in one step.
        for (Entry& entry : m_files) {
            std::filesystem::rename(entry.temporary, entry.target, code);
            if (code)
                return rollBack(entry, code, failedTarget, reason);
            entry.placed = true;
        }
        for (Entry& entry : m_files)
            if (entry.kept != Backup::None)
                std::filesystem::remove(entry.backup, code);
        m_files.clear();
        return true;
    }

  private:
    enum class Backup { None, Linked, Moved };
    struct Entry {
        std::filesystem::path target;
        std::filesystem::path temporary;
        std::filesystem::path backup;
        Backup kept;
        bool placed;
    };

    bool rollBack(const Entry& failed, const std::error_code& code, QString* failedTarget,
                  QString* reason) {
        *failedTarget = QString::fromStdU16String(failed.target.u16string());
        *reason = Reason(code);
        discard();
        return false;
    }

    // Removes the new files and puts every earlier file back under its name.
    void discard() {
        std::error_code ignored;
        for (const Entry& entry : m_files) {
            if (entry.placed) {
                if (entry.kept != Backup::None)
                    std::filesystem::rename(entry.backup, entry.target, ignored);
                else
                    std::filesystem::remove(entry.target, ignored);
                continue;
            }
            if (entry.kept == Backup::Moved)
                std::filesystem::rename(entry.backup, entry.target, ignored);
            else if (entry.kept == Backup::Linked)
                std::filesystem::remove(entry.backup, ignored);
            std::filesystem::remove(entry.temporary, ignored);
        }
        m_files.clear();
    }

    std::vector<Entry> m_files;
};

// ---------------------------------------------------------------------------------------
// Pages as pictures

// The page's paper in points, as PaintReportPage takes an image of `pixels` at the dpi.
QSizeF PaperPoints(const QSize& pixels) {
    return QSizeF(pixels) * kPointsPerInch / kPictureDpi;
}

// Paints page `index` over `image` (cleared to white first); the image keeps its size.
void RenderPage(QImage& image, const ReportDocument& document, int index) {
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintReportPage(painter, QRectF(QPointF(0.0, 0.0), QSizeF(image.size())), document, index);
}

// Where page `index` shows the logo, in pixels of an image of `pixels`; empty when it
// shows none. Only the summary has a place for the logo; the other pages are not laid out
// a second time.
QRect LogoPixels(const ReportDocument& document, int index, const QSize& pixels) {
    if (document.logo.isNull() || document.pages[index].role != PageRole::Summary)
        return {};
    const QSizeF paper = PaperPoints(pixels);
    const double margin = ReportMarginPoints();
    const ReportPageLayout layout =
        LayOutReportPage(document, index, paper, QMarginsF(margin, margin, margin, margin));
    const double scale = pixels.width() / paper.width();
    QRect logo;
    for (const ReportItem& item : layout.items)
        if (item.kind == ReportItem::Kind::Logo)
            logo |= QRectF(item.rect.topLeft() * scale, item.rect.size() * scale).toAlignedRect();
    return logo & QRect(QPoint(0, 0), pixels);
}

// The colours the report paints with (the page layout's inks, rules and cell fills, the
// charts' bars, texts and axes, the diagrams' ink): a page's pixels of these colours keep
// them exactly in a palette picture.
constexpr std::array<QRgb, 14> kReportColours{
    0xffffff, 0x000000,                      // paper, chart texts
    0x1a1a1a, 0x555555, 0x2b3a4a, 0xb4b4b4,  // ink, muted texts, title rule and frame, grid
    0xe8ecf1, 0xf4f6f8, 0xdcefdc, 0xf7d9d9,  // header, label, "Yes" and "No" cells
    0xff0000, 0xb00000,                      // the bars and their shaded side
    0x202020, 0x808080,                      // value labels and diagrams, chart axes
};

int Channel(QRgb colour, int shift) {
    return static_cast<int>((colour >> shift) & 0xffu);
}

// Perceived distance: green weighs most, blue least.
int Distance(int r1, int g1, int b1, QRgb colour) {
    const int dr = r1 - Channel(colour, 16);
    const int dg = g1 - Channel(colour, 8);
    const int db = b1 - Channel(colour, 0);
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

int Distance(QRgb a, QRgb b) {
    return Distance(Channel(a, 16), Channel(a, 8), Channel(a, 0), b);
}

// An RGB image turned into 8 bits a pixel with a palette of its own. A page of at most 256
// colours keeps every colour. Otherwise the palette holds the report's own colours found
// on the page, then the page's other colours that reduce the error most (frequent ones
// far from the entries so far: the antialiased edges' blends); every pixel takes the
// nearest entry, so the report's colours stay exact. A logo (a picture of any colours) is
// dithered, against a palette that also holds a small colour cube.
class PageQuantizer {
  public:
    PageQuantizer() : m_table(std::size_t{1} << 24, 0u) {}

    QImage quantize(const QImage& page, const QRect& dithered) {
        count(page);
        choosePalette(!dithered.isEmpty());
        QImage out(page.size(), QImage::Format_Indexed8);
        out.setDotsPerMeterX(page.dotsPerMeterX());
        out.setDotsPerMeterY(page.dotsPerMeterY());
        QList<QRgb> table;
        table.reserve(static_cast<qsizetype>(m_palette.size()));
        for (const QRgb colour : m_palette)
            table.append(0xff000000u | colour);
        out.setColorTable(table);
        map(page, out);
        if (!dithered.isEmpty() && m_seen.size() > kPaletteSize)
            dither(page, out, dithered);
        for (const QRgb colour : m_seen)
            m_table[colour] = 0u;
        m_seen.clear();
        return out;
    }

  private:
    // Counts each colour's pixels; m_seen lists the colours found.
    void count(const QImage& page) {
        for (int y = 0; y < page.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
            QRgb run = line[0] & 0xffffffu;
            std::uint32_t length = 0;
            for (int x = 0; x < page.width(); ++x) {
                const QRgb colour = line[x] & 0xffffffu;
                if (colour == run) {
                    ++length;
                    continue;
                }
                add(run, length);
                run = colour;
                length = 1;
            }
            add(run, length);
        }
    }

    void add(QRgb colour, std::uint32_t pixels) {
        if (m_table[colour] == 0u)
            m_seen.push_back(colour);
        m_table[colour] += pixels;
    }

    // The palette; afterwards m_table holds each seen colour's palette index plus one.
    void choosePalette(bool withCube) {
        m_palette.clear();
        if (m_seen.size() <= kPaletteSize) {
            m_palette = m_seen;
        } else {
            for (const QRgb colour : kReportColours)
                if (m_table[colour] != 0u)
                    m_palette.push_back(colour);
            if (withCube)
                for (const QRgb r : {0u, 0x55u, 0xaau, 0xffu})
                    for (const QRgb g : {0u, 0x55u, 0xaau, 0xffu})
                        for (const QRgb b : {0u, 0x55u, 0xaau, 0xffu})
                            if (const QRgb colour = r << 16 | g << 8 | b;
                                std::find(m_palette.begin(), m_palette.end(), colour) ==
                                m_palette.end())
                                m_palette.push_back(colour);
            // Then, one at a time, the colour the palette serves worst: the most pixels
            // times their distance from the nearest entry.
            std::vector<int> distance(m_seen.size());
            for (std::size_t i = 0; i < m_seen.size(); ++i)
                distance[i] = Distance(m_seen[i], m_palette[nearest(m_seen[i])]);
            while (m_palette.size() < kPaletteSize) {
                std::size_t worst = 0;
                std::int64_t worstError = 0;
                for (std::size_t i = 0; i < m_seen.size(); ++i) {
                    const std::int64_t error =
                        std::int64_t{m_table[m_seen[i]]} * std::int64_t{distance[i]};
                    if (error > worstError) {
                        worstError = error;
                        worst = i;
                    }
                }
                if (worstError == 0)
                    break;
                const QRgb added = m_seen[worst];
                m_palette.push_back(added);
                for (std::size_t i = 0; i < m_seen.size(); ++i)
                    distance[i] = std::min(distance[i], Distance(m_seen[i], added));
            }
        }
        for (const QRgb colour : m_seen)
            m_table[colour] = static_cast<std::uint32_t>(nearest(colour)) + 1u;
    }

    std::size_t nearest(QRgb colour) const {
        const int r = Channel(colour, 16);
        const int g = Channel(colour, 8);
        const int b = Channel(colour, 0);
        std::size_t best = 0;
        int bestDistance = Distance(r, g, b, m_palette[0]);
        for (std::size_t i = 1; i < m_palette.size() && bestDistance > 0; ++i) {
            const int distance = Distance(r, g, b, m_palette[i]);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        return best;
    }

    void map(const QImage& page, QImage& out) const {
        for (int y = 0; y < page.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
            uchar* indices = out.scanLine(y);
            QRgb last = line[0] & 0xffffffu;
            auto index = static_cast<uchar>(m_table[last] - 1u);
            for (int x = 0; x < page.width(); ++x) {
                const QRgb colour = line[x] & 0xffffffu;
                if (colour != last) {
                    last = colour;
                    index = static_cast<uchar>(m_table[colour] - 1u);
                }
                indices[x] = index;
            }
        }
    }

    // Floyd-Steinberg error diffusion inside `area`.
    void dither(const QImage& page, QImage& out, const QRect& area) {
        const auto width = static_cast<std::size_t>(area.width()) + 2u;
        std::vector<std::array<int, 3>> error(width, {0, 0, 0});
        std::vector<std::array<int, 3>> below(width, {0, 0, 0});
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
            uchar* indices = out.scanLine(y);
            for (int x = area.left(); x <= area.right(); ++x) {
                const auto k = static_cast<std::size_t>(x - area.left()) + 1u;
                std::array<int, 3> wanted{};
                for (std::size_t c = 0; c < 3; ++c)
                    wanted[c] = std::clamp(
                        Channel(line[x], static_cast<int>(16 - 8 * c)) + error[k][c] / 16, 0, 255);
                const QRgb colour = static_cast<QRgb>(wanted[0] << 16 | wanted[1] << 8 | wanted[2]);
                if (m_table[colour] == 0u) {
                    m_table[colour] = static_cast<std::uint32_t>(nearest(colour)) + 1u;
                    m_seen.push_back(colour);
                }
                const std::uint32_t index = m_table[colour] - 1u;
                indices[x] = static_cast<uchar>(index);
                const QRgb got = m_palette[index];
                for (std::size_t c = 0; c < 3; ++c) {
                    const int miss = wanted[c] - Channel(got, static_cast<int>(16 - 8 * c));
                    error[k + 1][c] += 7 * miss;
                    below[k - 1][c] += 3 * miss;
                    below[k][c] += 5 * miss;
                    below[k + 1][c] += miss;
                }
            }
            std::swap(error, below);
            std::fill(below.begin(), below.end(), std::array<int, 3>{0, 0, 0});
        }
    }

    std::vector<std::uint32_t> m_table;  // by RGB: pixel count, then palette index + 1
    std::vector<QRgb> m_seen;            // the colours m_table holds something for
    std::vector<QRgb> m_palette;
};

// ---------------------------------------------------------------------------------------
// Encoders: each makes one page's file in memory; false with `reason` on failure.

QString GifError(int code) {
    const char* text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("the GIF file could not be written.");
}

int AppendGifBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

// An 8-bit picture as a GIF file's bytes.
bool EncodeGif(QByteArray& bytes, const QImage& picture, QString* reason) {
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendGifBytes, &code);
    if (!gif) {
        *reason = GifError(code);
        return false;
    }
    // The colour table's length is a power of two.
    const QList<QRgb> table = picture.colorTable();
    int bits = 1;
    while ((1 << bits) < table.size())
        ++bits;
    std::vector<GifColorType> colours(std::size_t{1} << bits, GifColorType{0, 0, 0});
    for (qsizetype i = 0; i < table.size(); ++i)
        colours[static_cast<std::size_t>(i)] = {static_cast<GifByteType>(qRed(table[i])),
                                                static_cast<GifByteType>(qGreen(table[i])),
                                                static_cast<GifByteType>(qBlue(table[i]))};
    ColorMapObject* map = GifMakeMapObject(1 << bits, colours.data());
    const auto background =
        static_cast<int>(std::max<qsizetype>(0, table.indexOf(0xff000000u | kWhite)));
    bool ok =
        map &&
        EGifPutScreenDesc(gif, picture.width(), picture.height(), 8, background, map) == GIF_OK &&
        EGifPutImageDesc(gif, 0, 0, picture.width(), picture.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < picture.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(picture.constScanLine(y)),
                         picture.width()) == GIF_OK;
    if (!ok)
        code = gif->Error;
    GifFreeMapObject(map);
    int closeCode = 0;
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
        ok = false;
        code = closeCode;
    }
    if (!ok)
        *reason = GifError(code);
    return ok;
}

bool EncodeWithQt(QByteArray& bytes, const QImage& picture, const char* format, int quality,
                  QString* reason) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (writer.write(picture))
        return true;
    *reason = writer.errorString();
    return false;
}

// Writes all of `data`, repeating a write that stopped short for the rest, so that a full
// disk ends with the system's reason in the file's error.
bool WriteAll(QIODevice& file, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// libtiff's file access through a QFile.
tmsize_t TiffRead(thandle_t handle, void* data, tmsize_t size) {
    return static_cast<tmsize_t>(static_cast<QFile*>(handle)->read(static_cast<char*>(data), size));
}
tmsize_t TiffWrite(thandle_t handle, void* data, tmsize_t size) {
    return WriteAll(*static_cast<QFile*>(handle), static_cast<const char*>(data), size) ? size : -1;
}
toff_t TiffSeek(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<QFile*>(handle);
    qint64 position = static_cast<qint64>(offset);
    if (whence == SEEK_CUR)
        position += file->pos();
    else if (whence == SEEK_END)
        position += file->size();
    if (position < 0 || !file->seek(position))
        return static_cast<toff_t>(-1);
    return static_cast<toff_t>(position);
}
int TiffClose(thandle_t) {
    return 0;
}
toff_t TiffSize(thandle_t handle) {
    return static_cast<toff_t>(static_cast<QFile*>(handle)->size());
}
int TiffMap(thandle_t, void**, toff_t*) {
    return 0;
}
void TiffUnmap(thandle_t, void*, toff_t) {}

// libtiff's messages about a file, kept as the reason of a failure.
__attribute__((format(printf, 4, 0))) int KeepTiffError(TIFF*, void* reason, const char*,
                                                        const char* format, va_list arguments) {
    std::array<char, 512> text{};
    std::vsnprintf(text.data(), text.size(), format, arguments);
    auto* kept = static_cast<QString*>(reason);
    if (kept->isEmpty())
        *kept = QString::fromLocal8Bit(text.data());
    return 1;
}

__attribute__((format(printf, 4, 0))) int IgnoreTiffWarning(TIFF*, void*, const char*, const char*,
                                                            va_list) {
    return 1;
}

// A multi-page TIFF file: each page an RGB picture, LZW-compressed, with its resolution
// and its number.
class TiffFile {
  public:
    explicit TiffFile(QFile& file) : m_file(file) {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(options, KeepTiffError, &m_error);
        TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreTiffWarning, nullptr);
        m_tiff = TIFFClientOpenExt("report.tif", "w", &file, TiffRead, TiffWrite, TiffSeek,
                                   TiffClose, TiffSize, TiffMap, TiffUnmap, options);
        TIFFOpenOptionsFree(options);
    }
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;
    ~TiffFile() {
        if (m_tiff)
            TIFFClose(m_tiff);
    }

    bool isOpen() const { return m_tiff != nullptr; }

    // Why the file could not be written: the file's error, else libtiff's.
    QString error() const {
        if (m_file.error() != QFileDevice::NoError)
            return m_file.errorString();
        return m_error.isEmpty() ? QStringLiteral("the TIFF file could not be written.") : m_error;
    }

    bool addPage(const QImage& page, int number, int total) {
        const QImage rgb = page.convertToFormat(QImage::Format_RGB888);
        const auto width = static_cast<std::uint32_t>(rgb.width());
        const auto height = static_cast<std::uint32_t>(rgb.height());
        const auto dpi = static_cast<float>(kPictureDpi);
        // Strips of about 256 KiB: LZW starts afresh in each strip.
        const std::uint32_t rowsPerStrip = std::max(1u, 262144u / (3u * width));
        bool ok = TIFFSetField(m_tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE) &&
                  TIFFSetField(m_tiff, TIFFTAG_IMAGEWIDTH, width) &&
                  TIFFSetField(m_tiff, TIFFTAG_IMAGELENGTH, height) &&
                  TIFFSetField(m_tiff, TIFFTAG_BITSPERSAMPLE, 8) &&
                  TIFFSetField(m_tiff, TIFFTAG_SAMPLESPERPIXEL, 3) &&
                  TIFFSetField(m_tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
                  TIFFSetField(m_tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
                  TIFFSetField(m_tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
                  TIFFSetField(m_tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip) &&
                  TIFFSetField(m_tiff, TIFFTAG_XRESOLUTION, dpi) &&
                  TIFFSetField(m_tiff, TIFFTAG_YRESOLUTION, dpi) &&
                  TIFFSetField(m_tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
                  TIFFSetField(m_tiff, TIFFTAG_PAGENUMBER, static_cast<std::uint16_t>(number),
                               static_cast<std::uint16_t>(total)) &&
                  TIFFSetField(m_tiff, TIFFTAG_SOFTWARE, "Quorvane");
        for (std::uint32_t y = 0; ok && y < height; ++y)
            ok = TIFFWriteScanline(
                     m_tiff, const_cast<uchar*>(rgb.constScanLine(static_cast<int>(y))), y, 0) == 1;
        return ok && TIFFWriteDirectory(m_tiff);
    }

    bool close() {
        const bool ok = TIFFFlush(m_tiff) == 1;
        TIFFClose(m_tiff);
        m_tiff = nullptr;
        return ok;
    }

  private:
    QFile& m_file;
    QString m_error;
    TIFF* m_tiff = nullptr;
};

}  // namespace

QStringList ReportPictureFiles(ExportFormat format, const QString& path, int pages) {
    if (format == ExportFormat::Tif || pages <= 1)
        return {path};
    QString stem = path;
    QString suffix = ExportSuffix(format);
    const QString name = QFileInfo(path).fileName();
    for (const QString& own : ExportSuffixes(format))
        if (name.size() > own.size() && name.endsWith(own, Qt::CaseInsensitive)) {
            suffix = path.right(own.size());
            stem.chop(own.size());
            break;
        }
    const int digits = std::max(3, static_cast<int>(QString::number(pages).size()));
    QStringList names;
    names.reserve(pages);
    for (int n = 1; n <= pages; ++n)
        names.append(stem + QStringLiteral("-%1").arg(n, digits, 10, QLatin1Char('0')) + suffix);
    return names;
}

ExportResult WriteReportPictures(const ReportDocument& document, ExportFormat format,
                                 const QString& path, const QPageLayout& layout,
                                 const PaintProgress& progress, QString* error) {
    const auto fail = [&](const QString& file, const QString& reason) {
        if (error)
            *error = ExportFailure(file, reason);
        return ExportResult::Failed;
    };
    if (!IsPictureFormat(format))
        return fail(path, QStringLiteral("the format is not a picture format."));
    if (const QString problem = ReportWriteProblem(document, layout); !problem.isEmpty())
        return fail(path, problem);

    const auto total = static_cast<int>(document.pages.size());
    const QStringList names = ReportPictureFiles(format, path, total);
    const QSize size = layout.fullRectPixels(kPictureDpi).size();
    QImage page(size, QImage::Format_RGB32);
    if (page.isNull())
        return fail(path, QStringLiteral("there is not enough memory for a page."));
    const int dotsPerMetre = qRound(kPictureDpi * kInchesPerMetre);
    page.setDotsPerMeterX(dotsPerMetre);
    page.setDotsPerMeterY(dotsPerMetre);

    PendingFiles files;
    FileSync sync;  // gone before `files`, which removes what was not committed
    QString reason;
    std::unique_ptr<PageQuantizer> quantizer;
    if (format == ExportFormat::Gif || format == ExportFormat::Bmp)
        quantizer = std::make_unique<PageQuantizer>();
    std::unique_ptr<QFile> tiffFile;
    std::unique_ptr<TiffFile> tiff;
    if (format == ExportFormat::Tif) {
        tiffFile = files.create(path, &reason);
        if (!tiffFile)
            return fail(path, reason);
        tiff = std::make_unique<TiffFile>(*tiffFile);
        if (!tiff->isOpen())
            return fail(path, tiff->error());
    }

    for (int i = 0; i < total; ++i) {
        RenderPage(page, document, i);
        if (tiff) {
            if (!tiff->addPage(page, i, total))
                return fail(path, tiff->error());
        } else {
            const QString& name = names[i];
            std::unique_ptr<QFile> file = files.create(name, &reason);
            if (!file)
                return fail(name, reason);
            QByteArray bytes;
            bool encoded = false;
            switch (format) {
            case ExportFormat::Gif:
                encoded = EncodeGif(bytes, quantizer->quantize(page, LogoPixels(document, i, size)),
                                    &reason);
                break;
            case ExportFormat::Bmp:
                encoded =
                    EncodeWithQt(bytes, quantizer->quantize(page, LogoPixels(document, i, size)),
                                 "bmp", -1, &reason);
                break;
            default:
                encoded = EncodeWithQt(bytes, page, "jpg", kJpegQuality, &reason);
                break;
            }
            if (!encoded)
                return fail(name, reason);
            if (!WriteAll(*file, bytes.constData(), bytes.size()))
                return fail(name, file->errorString());
            QString failed;
            if (!sync.start(std::move(file), name, &failed, &reason))
                return fail(failed, reason);
        }
        if (progress && !progress(i + 1, total))
            return ExportResult::Cancelled;
    }
    QString failed;
    if (tiff) {
        if (!tiff->close())
            return fail(path, tiff->error());
        if (!sync.start(std::move(tiffFile), path, &failed, &reason))
            return fail(failed, reason);
    }
    if (!sync.finish(&failed, &reason) || !files.commit(&failed, &reason))
        return fail(failed, reason);
    return ExportResult::Written;
}

}  // namespace quorvane::report
