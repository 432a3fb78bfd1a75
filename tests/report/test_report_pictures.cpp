// The report as pictures, as other programs read them: ImageMagick's identify reads every
// GIF, BMP and JPG file and the multi-page TIFF with the expected pages, size and
// resolution; tiffinfo shows the TIFF's compression and page numbers; the GIF's and BMP's
// palette keeps the report's own colours exact. A series of files is written whole or not
// at all: a failure or a cancel leaves the folder as it was.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "report/ReportExport.h"
#include "report/ReportLayout.h"
#include "report/ReportPainter.h"
#include "tests/common/Poppler.h"
#include "tests/common/ReportWorld.h"

using namespace quorvane;
using report::ExportFormat;
using report::ExportResult;
using tests::kEverything;
using tests::kSummaryOnly;
using tests::World;

namespace {

constexpr int kDpi = 150;

// The colours the report paints with: pixels of these colours keep them in a palette
// picture.
const QList<QRgb> kReportColours{
    0xffffff, 0x000000, 0x1a1a1a, 0x555555, 0x2b3a4a, 0xb4b4b4, 0xe8ecf1,
    0xf4f6f8, 0xdcefdc, 0xf7d9d9, 0xff0000, 0xb00000, 0x202020, 0x808080,
};

const QLocale kGermany(QLocale::German, QLocale::Germany);

QString formatName(ExportFormat format) {
    return report::ExportSuffix(format).mid(1);
}

// A folder's files, hidden ones too, with a digest of each file's bytes.
std::map<QString, QByteArray> snapshot(const QString& folder) {
    std::map<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files[name] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
        else
            files[name] = "unreadable";
    }
    return files;
}

QStringList names(const std::map<QString, QByteArray>& files) {
    QStringList list;
    for (const auto& [name, digest] : files)
        list.append(name);
    return list;
}

// The page as the writer renders it, at the pictures' resolution.
QImage renderPage(const report::ReportDocument& document, int index, const QPageLayout& layout) {
    QImage image(layout.fullRectPixels(kDpi).size(), QImage::Format_RGB32);
    const int dotsPerMetre = qRound(kDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    report::PaintReportPage(painter, QRectF(QPointF(0, 0), QSizeF(image.size())), document, index);
    return image;
}

// Where the page shows its logo in `picture`'s pixels.
QRect logoPixels(const report::ReportDocument& document, int index, const QSize& picture) {
    const QSizeF paper = QSizeF(picture) * 72.0 / kDpi;
    const double margin = report::ReportMarginPoints();
    const report::ReportPageLayout layout =
        report::LayOutReportPage(document, index, paper, QMarginsF(margin, margin, margin, margin));
    for (const report::ReportItem& item : layout.items)
        if (item.kind == report::ReportItem::Kind::Logo) {
            const double scale = picture.width() / paper.width();
            return QRectF(item.rect.topLeft() * scale, item.rect.size() * scale).toAlignedRect();
        }
    return {};
}

QRgb rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xffffffu;
}

// A logo of smooth colours, as a photograph has them.
QImage colourfulLogo() {
    QImage logo(240, 96, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, qRgb(x * 255 / logo.width(), 40 + y, 255 - x * 200 / logo.width()));
    return logo;
}

// A small file system of its own for this process, mounted over `folder` in a private mount
// namespace so that it goes with the process; needs root.
class OwnDisk {
  public:
    explicit OwnDisk(const QString& folder) : m_folder(folder.toLocal8Bit()) {}
    ~OwnDisk() {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    OwnDisk(const OwnDisk&) = delete;
    OwnDisk& operator=(const OwnDisk&) = delete;

    // Empty when mounted, else why not.
    QString mount(qint64 bytes) {
        if (::geteuid() != 0)
            return QStringLiteral("not root");
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("no private mount namespace: ") + qt_error_string(errno);
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.constData()) != 0)
            return QStringLiteral("cannot mount a tmpfs: ") + qt_error_string(errno);
        m_mounted = true;
        return {};
    }

    bool makeReadOnly() {
        return ::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) ==
               0;
    }

  private:
    QByteArray m_folder;
    bool m_mounted = false;
};

}  // namespace

class ReportPicturesTest : public QObject {
    Q_OBJECT

    // The reports of the tests: the summary alone (with a colourful logo) and the full
    // report of five systems (16 pages), each prepared once.
    report::ReportDocument m_summary;
    report::ReportDocument m_full;
    report::ReportDocument m_plain;  // a system chart page with its charts hidden
    QTemporaryDir m_dir;

    const report::ReportDocument& document(bool full) const { return full ? m_full : m_summary; }

    // Writes `document` and requires it written.
    static void write(const report::ReportDocument& document, ExportFormat format,
                      const QString& path, const QPageLayout& layout) {
        QString error;
        const ExportResult result =
            report::WriteReportPictures(document, format, path, layout, {}, &error);
        QVERIFY2(result == ExportResult::Written, qPrintable(error));
        QVERIFY(error.isEmpty());
    }

  private slots:
    void initTestCase();
    void fileNames_data();
    void fileNames();
    void otherProgramsReadThem_data();
    void otherProgramsReadThem();
    void tiffIsLzwWithPageNumbers();
    void paletteKeepsTheReportColours_data();
    void paletteKeepsTheReportColours();
    void failureLeavesTheFolderAsItWas_data();
    void failureLeavesTheFolderAsItWas();
    void diskFullOrReadOnly_data();
    void diskFullOrReadOnly();
    void cancelLeavesTheFolderAsItWas_data();
    void cancelLeavesTheFolderAsItWas();
    void refusals_data();
    void refusals();
};

void ReportPicturesTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    project::ProgramOptions options;
    options.LogoFileName = m_dir.filePath(QStringLiteral("logo.png"));
    QVERIFY(colourfulLogo().save(options.LogoFileName, "PNG"));
    World world(options);
    world.open(QStringLiteral("kw_mixed_drives"));
    m_summary = world.prepare(kSummaryOnly);
    m_full = world.prepare(kEverything);
    QVERIFY(!m_summary.logo.isNull());
    QCOMPARE(m_summary.pages.size(), 1);
    QCOMPARE(m_full.pages.size(), 16);
    m_plain = m_full;
    m_plain.pages = {m_full.pages[2]};
    QCOMPARE(m_plain.pages[0].role, report::PageRole::SystemCharts);
    m_plain.pages[0].pictures = {std::nullopt, std::nullopt};
}

void ReportPicturesTest::fileNames_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("expected");

    const auto gif = static_cast<int>(ExportFormat::Gif);
    const auto jpg = static_cast<int>(ExportFormat::Jpg);
    const auto tif = static_cast<int>(ExportFormat::Tif);
    QTest::newRow("one page: the name chosen")
        << gif << "/out/plant.gif" << 1 << QStringList{"/out/plant.gif"};
    QTest::newRow("one page without a suffix: as chosen")
        << gif << "/out/plant" << 1 << QStringList{"/out/plant"};
    QTest::newRow("pages: stem, number, suffix")
        << gif << "/out/plant.gif" << 3
        << QStringList{"/out/plant-001.gif", "/out/plant-002.gif", "/out/plant-003.gif"};
    QTest::newRow("the suffix as written")
        << static_cast<int>(ExportFormat::Bmp) << "/out/Plant.BMP" << 2
        << QStringList{"/out/Plant-001.BMP", "/out/Plant-002.BMP"};
    QTest::newRow("JPG's other suffix")
        << jpg << "/out/plant.jpeg" << 2
        << QStringList{"/out/plant-001.jpeg", "/out/plant-002.jpeg"};
    QTest::newRow("no suffix: the format's added")
        << jpg << "/out/plant" << 2 << QStringList{"/out/plant-001.jpg", "/out/plant-002.jpg"};
    QTest::newRow("another suffix is part of the stem")
        << gif << "/out/plant.png" << 2
        << QStringList{"/out/plant.png-001.gif", "/out/plant.png-002.gif"};
    QTest::newRow("dots in the name")
        << gif << "/out/v1.2 plant.gif" << 2
        << QStringList{"/out/v1.2 plant-001.gif", "/out/v1.2 plant-002.gif"};
    QTest::newRow("a folder with a dot")
        << gif << "/out.gif/plant" << 2
        << QStringList{"/out.gif/plant-001.gif", "/out.gif/plant-002.gif"};
    QTest::newRow("only a suffix")
        << gif << "/out/.gif" << 2 << QStringList{"/out/.gif-001.gif", "/out/.gif-002.gif"};
    QTest::newRow("TIF: one file of all pages")
        << tif << "/out/plant.tiff" << 751 << QStringList{"/out/plant.tiff"};
}

void ReportPicturesTest::fileNames() {
    QFETCH(int, format);
    QFETCH(QString, path);
    QFETCH(int, pages);
    QFETCH(QStringList, expected);
    QCOMPARE(report::ReportPictureFiles(static_cast<ExportFormat>(format), path, pages), expected);
}

void ReportPicturesTest::otherProgramsReadThem_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("full");
    QTest::addColumn<QLocale>("locale");

    for (const ExportFormat format :
         {ExportFormat::Gif, ExportFormat::Bmp, ExportFormat::Jpg, ExportFormat::Tif}) {
        const QString name = formatName(format);
        QTest::addRow("%s, summary, Letter", qPrintable(name))
            << static_cast<int>(format) << false << tests::kUs;
        QTest::addRow("%s, full report, A4", qPrintable(name))
            << static_cast<int>(format) << true << kGermany;
    }
}

// identify reads every file, each of one page (the TIFF of as many as the PDF file of the
// same report), the paper's size at 150 dpi, and the resolution where the format has one.
// The folder holds the files named and nothing else.
void ReportPicturesTest::otherProgramsReadThem() {
    QFETCH(int, format);
    QFETCH(bool, full);
    QFETCH(QLocale, locale);
    const auto picture = static_cast<ExportFormat>(format);
    const report::ReportDocument& report = document(full);
    const QPageLayout layout = report::DefaultReportPageLayout(locale);
    const QSize size = layout.fullRectPixels(kDpi).size();
    QCOMPARE(size, locale == tests::kUs ? QSize(1275, 1650) : QSize(1240, 1754));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant") + report::ExportSuffix(picture));
    int progressCalls = 0;
    const ExportResult result =
        report::WriteReportPictures(report, picture, path, layout, [&](int done, int total) {
            ++progressCalls;
            return done == progressCalls && total == report.pages.size();
        });
    QCOMPARE(result, ExportResult::Written);
    QCOMPARE(qsizetype(progressCalls), report.pages.size());

    const auto pages = static_cast<int>(report.pages.size());
    const QStringList files = report::ReportPictureFiles(picture, path, pages);
    QStringList expectedNames;
    for (const QString& file : files)
        expectedNames.append(QFileInfo(file).fileName());
    QCOMPARE(names(snapshot(dir.path())), expectedNames);

    int expectedPages = 1;
    if (picture == ExportFormat::Tif) {
        const QString pdf = dir.filePath(QStringLiteral("plant.pdf"));
        QCOMPARE(report::WriteReportPdf(report, pdf, layout), ExportResult::Written);
        expectedPages = tests::pdfPageCount(pdf);
        QCOMPARE(expectedPages, pages);
    }
    const QString identifiedAs = picture == ExportFormat::Gif   ? QStringLiteral("GIF")
                                 : picture == ExportFormat::Bmp ? QStringLiteral("BMP3")
                                 : picture == ExportFormat::Jpg ? QStringLiteral("JPEG")
                                                                : QStringLiteral("TIFF");
    static const QRegularExpression kLine(
        QStringLiteral("^(\\w+) (\\d+) (\\d+) ([\\d.]+) ([\\d.]+) (\\w+)$"));
    for (const QString& file : files) {
        const QStringList lines = tests::runPoppler(QStringLiteral("identify"),
                                                    {QStringLiteral("-format"),
                                                     QStringLiteral("%m %w %h %x %y %U\\n"), file})
                                      .split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), expectedPages);
        for (const QString& line : lines) {
            const QRegularExpressionMatch match = kLine.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            QCOMPARE(match.captured(1), identifiedAs);
            QCOMPARE(QSize(match.captured(2).toInt(), match.captured(3).toInt()), size);
            if (picture == ExportFormat::Gif)
                continue;  // GIF keeps no resolution
            const double perCentimetre = match.captured(6) == u"PixelsPerCentimeter" ? 2.54 : 1.0;
            QVERIFY2(match.captured(6) == u"PixelsPerInch" || perCentimetre > 1.0,
                     qPrintable(line));
            QCOMPARE(qRound(match.captured(4).toDouble() * perCentimetre), kDpi);
            QCOMPARE(qRound(match.captured(5).toDouble() * perCentimetre), kDpi);
        }
    }
}

// Every page of the TIFF file LZW-compressed, with its resolution and its page number of
// the whole.
void ReportPicturesTest::tiffIsLzwWithPageNumbers() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant.tif"));
    write(m_full, ExportFormat::Tif, path, report::DefaultReportPageLayout(tests::kUs));
    const QString info = tests::runPoppler(QStringLiteral("tiffinfo"), {path});
    const auto pages = static_cast<int>(m_full.pages.size());
    QCOMPARE(info.count(QStringLiteral("Compression Scheme: LZW")), pages);
    QCOMPARE(info.count(QStringLiteral("Resolution: 150, 150 pixels/inch")), pages);
    QCOMPARE(info.count(QStringLiteral("Image Width: 1275 Image Length: 1650")), pages);
    for (int page = 0; page < pages; ++page)
        QVERIFY2(info.contains(QStringLiteral("Page Number: %1-%2").arg(page).arg(pages)),
                 qPrintable(QString::number(page)));
}

void ReportPicturesTest::paletteKeepsTheReportColours_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("fewColours");

    for (const ExportFormat format : {ExportFormat::Gif, ExportFormat::Bmp}) {
        const QString name = formatName(format);
        const auto f = static_cast<int>(format);
        QTest::addRow("%s, total-system charts", qPrintable(name)) << f << "full" << 0 << false;
        QTest::addRow("%s, a system's data", qPrintable(name)) << f << "full" << 1 << false;
        QTest::addRow("%s, a system's charts", qPrintable(name)) << f << "full" << 3 << false;
        QTest::addRow("%s, summary with a logo", qPrintable(name)) << f << "summary" << 0 << false;
        QTest::addRow("%s, a page of few colours", qPrintable(name)) << f << "plain" << 0 << true;
    }
}

// The GIF and BMP pictures have 8 bits a pixel. Read back, a page of at most 256 colours is
// the page as rendered; on a page of more every pixel of the report's own colours (the red
// bars, the black and dark texts, the grey rules, the cell fills) keeps its colour, every
// other pixel is near its own, and the logo keeps its colours on the average.
void ReportPicturesTest::paletteKeepsTheReportColours() {
    QFETCH(int, format);
    QFETCH(QString, which);
    QFETCH(int, page);
    QFETCH(bool, fewColours);
    const auto picture = static_cast<ExportFormat>(format);
    const report::ReportDocument& report = which == u"full"      ? m_full
                                           : which == u"summary" ? m_summary
                                                                 : m_plain;
    const QPageLayout layout = report::DefaultReportPageLayout(tests::kUs);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant") + report::ExportSuffix(picture));
    write(report, picture, path, layout);
    const QString file =
        report::ReportPictureFiles(picture, path, static_cast<int>(report.pages.size()))[page];
    const QImage read(file);
    QVERIFY(!read.isNull());
    if (picture == ExportFormat::Bmp)
        QCOMPARE(read.format(), QImage::Format_Indexed8);  // GIF has no other
    const QImage expected = renderPage(report, page, layout);
    QCOMPARE(read.size(), expected.size());

    QSet<QRgb> colours;
    std::map<QRgb, int> reportPixels;
    const QRect logo = logoPixels(report, page, expected.size());
    QCOMPARE(logo.isEmpty(), which != u"summary");
    int worst = 0;
    std::array<qint64, 3> logoSum{};
    std::array<qint64, 3> logoExpectedSum{};
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb want = rgb(expected, x, y);
            const QRgb got = rgb(read, x, y);
            colours.insert(want);
            if (logo.contains(x, y)) {
                for (std::size_t c = 0; c < 3; ++c) {
                    const auto shift = 16 - 8 * static_cast<int>(c);
                    logoSum[c] += (got >> shift) & 0xff;
                    logoExpectedSum[c] += (want >> shift) & 0xff;
                }
                continue;
            }
            if (kReportColours.contains(want)) {
                ++reportPixels[want];
                if (got != want)
                    QFAIL(qPrintable(QStringLiteral("(%1, %2): #%3 for #%4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(got, 6, 16, QLatin1Char('0'))
                                         .arg(want, 6, 16, QLatin1Char('0'))));
            }
            for (int shift : {16, 8, 0})
                worst = std::max(
                    worst, std::abs(int((got >> shift) & 0xff) - int((want >> shift) & 0xff)));
        }
    QCOMPARE(colours.size() <= 256, fewColours);
    if (fewColours)
        QCOMPARE(worst, 0);
    else
        QVERIFY2(worst <= 16, qPrintable(QString::number(worst)));
    // The colours that matter are there to be checked.
    QVERIFY(reportPixels[0x1a1a1a] > 1000);  // texts
    if (report.pages[page].role == report::PageRole::SystemData)
        QVERIFY(reportPixels[0xdcefdc] > 1000);  // "Yes" cells
    const QList<std::optional<results::ChartData>>& charts = report.pages[page].pictures;
    if (std::any_of(charts.begin(), charts.end(), [](const auto& chart) { return chart; })) {
        QVERIFY(reportPixels[0xff0000] > 100);  // bars
        QVERIFY(reportPixels[0x000000] > 100);  // the charts' titles and labels
        QVERIFY(reportPixels[0x808080] > 100);  // their axes
    }
    if (!logo.isEmpty()) {
        const qint64 area = qint64(logo.width()) * logo.height();
        for (std::size_t c = 0; c < 3; ++c)
            QVERIFY2(std::abs(logoSum[c] - logoExpectedSum[c]) <= 4 * area,
                     qPrintable(QStringLiteral("channel %1: %2 for %3")
                                    .arg(c)
                                    .arg(logoSum[c] / area)
                                    .arg(logoExpectedSum[c] / area)));
    }
}

void ReportPicturesTest::failureLeavesTheFolderAsItWas_data() {
    QTest::addColumn<int>("format");
    for (const ExportFormat format :
         {ExportFormat::Gif, ExportFormat::Bmp, ExportFormat::Jpg, ExportFormat::Tif})
        QTest::addRow("%s", qPrintable(formatName(format))) << static_cast<int>(format);
}

// A missing folder, a folder that is a file, and a name taken by a folder, found only
// when the files take their names: Failed, the file named, the folder as it was (an
// earlier export's files unchanged, no new or temporary file left).
void ReportPicturesTest::failureLeavesTheFolderAsItWas() {
    QFETCH(int, format);
    const auto picture = static_cast<ExportFormat>(format);
    const QPageLayout layout = report::DefaultReportPageLayout(tests::kUs);
    const QString suffix = report::ExportSuffix(picture);
    QTemporaryDir dir;

    const auto refused = [&](const QString& path, const QString& named) {
        QString error;
        QCOMPARE(report::WriteReportPictures(m_full, picture, path, layout, {}, &error),
                 ExportResult::Failed);
        QVERIFY2(error.startsWith(QStringLiteral("The report could not be written to \"%1\": ")
                                      .arg(QDir::toNativeSeparators(named))),
                 qPrintable(error));
    };

    const QString missing = dir.filePath(QStringLiteral("missing/plant") + suffix);
    refused(missing, report::ReportPictureFiles(picture, missing, 16).first());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));

    QFile notAFolder(dir.filePath(QStringLiteral("file")));
    QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QString inFile = dir.filePath(QStringLiteral("file/plant") + suffix);
    refused(inFile, report::ReportPictureFiles(picture, inFile, 16).first());

    // An earlier export in a folder of its own, and its last file's name taken by a folder:
    // the series fails on its last file, when all the others are in place.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
    const QString path = dir.filePath(QStringLiteral("out/plant") + suffix);
    write(m_full, picture, path, layout);
    const QString taken = report::ReportPictureFiles(picture, path, 16).last();
    QVERIFY(QFile::remove(taken));
    QVERIFY(QDir().mkdir(taken));
    const std::map<QString, QByteArray> before = snapshot(dir.filePath(QStringLiteral("out")));
    QCOMPARE(int(before.size()), picture == ExportFormat::Tif ? 0 : 15);
    refused(path, taken);
    QCOMPARE(snapshot(dir.filePath(QStringLiteral("out"))), before);
    QVERIFY(QFileInfo(taken).isDir());
}

void ReportPicturesTest::diskFullOrReadOnly_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("readOnly");
    for (const ExportFormat format :
         {ExportFormat::Gif, ExportFormat::Bmp, ExportFormat::Jpg, ExportFormat::Tif}) {
        const auto f = static_cast<int>(format);
        QTest::addRow("%s, disk full", qPrintable(formatName(format))) << f << false;
        QTest::addRow("%s, read-only", qPrintable(formatName(format))) << f << true;
    }
}

// A disk that fills up during the series, or a folder that cannot be written to, holding
// an earlier export: Failed with the system's reason, the earlier files unchanged and
// nothing else left. As root (who may write into any folder) both on a small file system
// of the test's own, the read-only one mounted so; a full disk needs root.
void ReportPicturesTest::diskFullOrReadOnly() {
    QFETCH(int, format);
    QFETCH(bool, readOnly);
    const auto picture = static_cast<ExportFormat>(format);
    const QPageLayout layout = report::DefaultReportPageLayout(tests::kUs);

    QTemporaryDir dir;
    OwnDisk disk(dir.path());
    // Room for the summary and two to three pages of the full report, in any format.
    const qint64 room = picture == ExportFormat::Bmp ? 7'000'000 : 700'000;
    const QString why = disk.mount(room);
    if (!why.isEmpty() && (!readOnly || ::geteuid() == 0))
        QSKIP(qPrintable("needs a file system of its own: " + why));
    const QString path = dir.filePath(QStringLiteral("plant") + report::ExportSuffix(picture));
    write(m_summary, picture, path, layout);
    QString reason = QStringLiteral("No space left on device");
    if (readOnly && why.isEmpty()) {
        QVERIFY(disk.makeReadOnly());
        reason = QStringLiteral("Read-only file system");
    } else if (readOnly) {
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        reason = QStringLiteral("Permission denied");
    }
    const std::map<QString, QByteArray> before = snapshot(dir.path());

    QString error;
    int pagesWritten = 0;
    const ExportResult result = report::WriteReportPictures(
        m_full, picture, path, layout,
        [&](int done, int) {
            pagesWritten = done;
            return true;
        },
        &error);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(result, ExportResult::Failed);
    QVERIFY2(error.endsWith(reason), qPrintable(error));
    if (!readOnly)
        QVERIFY2(pagesWritten >= 1, qPrintable(error));
    QCOMPARE(snapshot(dir.path()), before);
}

void ReportPicturesTest::cancelLeavesTheFolderAsItWas_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("cancelAfter");
    for (const ExportFormat format :
         {ExportFormat::Gif, ExportFormat::Bmp, ExportFormat::Jpg, ExportFormat::Tif}) {
        for (const int pages : {1, 7, 16})
            QTest::addRow("%s, after %d pages", qPrintable(formatName(format)), pages)
                << static_cast<int>(format) << pages;
    }
}

// An export cancelled after some pages (or at the last) leaves an earlier export of the
// same name as it was and no file of its own; done again without a cancel, it replaces
// the earlier files and leaves nothing else.
void ReportPicturesTest::cancelLeavesTheFolderAsItWas() {
    QFETCH(int, format);
    QFETCH(int, cancelAfter);
    const auto picture = static_cast<ExportFormat>(format);
    const QPageLayout layout = report::DefaultReportPageLayout(tests::kUs);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant") + report::ExportSuffix(picture));

    // Nothing there before.
    int calls = 0;
    const auto cancelling = [&](int done, int) {
        ++calls;
        return done < cancelAfter;
    };
    QCOMPARE(report::WriteReportPictures(m_full, picture, path, layout, cancelling),
             ExportResult::Cancelled);
    QCOMPARE(calls, cancelAfter);
    QVERIFY(snapshot(dir.path()).empty());

    // An earlier export of the same report on the other paper.
    write(m_full, picture, path, report::DefaultReportPageLayout(kGermany));
    const std::map<QString, QByteArray> earlier = snapshot(dir.path());
    QCOMPARE(int(earlier.size()), picture == ExportFormat::Tif ? 1 : 16);
    calls = 0;
    QCOMPARE(report::WriteReportPictures(m_full, picture, path, layout, cancelling),
             ExportResult::Cancelled);
    QCOMPARE(snapshot(dir.path()), earlier);

    write(m_full, picture, path, layout);
    const std::map<QString, QByteArray> replaced = snapshot(dir.path());
    QCOMPARE(names(replaced), names(earlier));
    for (const auto& [name, digest] : replaced)
        QVERIFY2(digest != earlier.at(name), qPrintable(name));
    const QImage first(dir.filePath(names(replaced).first()));
    QCOMPARE(first.size(), QSize(1275, 1650));
}

void ReportPicturesTest::refusals_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("noPages");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no pages") << static_cast<int>(ExportFormat::Gif) << true
                              << "the report has no pages.";
    QTest::newRow("not a picture")
        << static_cast<int>(ExportFormat::Pdf) << false << "the format is not a picture format.";
}

void ReportPicturesTest::refusals() {
    QFETCH(int, format);
    QFETCH(bool, noPages);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant.gif"));
    QString error;
    QCOMPARE(report::WriteReportPictures(noPages ? report::ReportDocument{} : m_summary,
                                         static_cast<ExportFormat>(format), path,
                                         report::DefaultReportPageLayout(tests::kUs), {}, &error),
             ExportResult::Failed);
    QCOMPARE(error, QStringLiteral("The report could not be written to \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), reason));
    QVERIFY(snapshot(dir.path()).empty());
}

QTEST_MAIN(ReportPicturesTest)
#include "test_report_pictures.moc"
