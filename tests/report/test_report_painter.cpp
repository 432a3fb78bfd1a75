// The report on paper: the paper of each locale, the layout of every page role (all of it
// inside the printable area, no two texts on top of each other, long texts wrapped or
// elided, hidden objects left out), painting at any resolution, and the PDF file with its
// pages, texts and embedded fonts, written whole or not at all.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "report/ReportDocument.h"
#include "report/ReportExport.h"
#include "report/ReportLayout.h"
#include "report/ReportPainter.h"
#include "report/SupplyDiagram.h"
#include "tests/common/Poppler.h"
#include "tests/report/ReportFixture.h"

using namespace quorvane::report;
using namespace quorvane::report::fixture;

Q_DECLARE_METATYPE(quorvane::report::ExportFormat)

namespace {

constexpr double kTolerance = 0.01;  // points

using quorvane::tests::pdfPageCount;
using quorvane::tests::runPoppler;

// pdftotext's text of `pdf` in its page layout, its lines' runs of blanks squeezed to one.
QString PdfText(const QString& pdf) {
    QString text = runPoppler(QStringLiteral("pdftotext"),
                              {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    return text.replace(blanks, QStringLiteral(" "));
}

QString Write(const ReportDocument& document, const QString& path,
              const QPageLayout& layout = DefaultReportPageLayout(QLocale(QLocale::English,
                                                                          QLocale::UnitedStates))) {
    QString error;
    const ExportResult result = WriteReportPdf(document, path, layout, {}, &error);
    return result == ExportResult::Written ? QString() : QStringLiteral("failed: ") + error;
}

QSizeF PaperPoints(QPageSize::PageSizeId id) {
    return QPageSize(id).size(QPageSize::Point);
}

QMarginsF Margins() {
    const double m = ReportMarginPoints();
    return {m, m, m, m};
}

QList<ReportPageLayout> LayOut(const ReportDocument& document, QPageSize::PageSizeId paper) {
    QList<ReportPageLayout> layouts;
    for (int i = 0; i < document.pages.size(); ++i)
        layouts.append(LayOutReportPage(document, i, PaperPoints(paper), Margins()));
    return layouts;
}

QList<ReportItem> ItemsOf(const ReportPageLayout& layout, ReportItem::Kind kind,
                          const QString& field = {}) {
    QList<ReportItem> items;
    for (const ReportItem& item : layout.items)
        if (item.kind == kind && (field.isEmpty() || item.field == field))
            items.append(item);
    return items;
}

QString AllText(const ReportPageLayout& layout) {
    QStringList lines;
    for (const ReportItem& item : ItemsOf(layout, ReportItem::Kind::Text))
        lines.append(item.lines);
    return lines.join(QLatin1Char('\n'));
}

bool Overlap(const QRectF& a, const QRectF& b) {
    const QRectF common = a.intersected(b);
    return common.width() > kTolerance && common.height() > kTolerance;
}

QString Describe(const ReportItem& item) {
    return QStringLiteral("%1 \"%2\" at (%3, %4, %5 × %6)")
        .arg(item.field.isEmpty() ? QStringLiteral("caption") : item.field,
             item.lines.join(QLatin1Char('|')).left(40))
        .arg(item.rect.x(), 0, 'f', 1)
        .arg(item.rect.y(), 0, 'f', 1)
        .arg(item.rect.width(), 0, 'f', 1)
        .arg(item.rect.height(), 0, 'f', 1);
}

// Every box inside the printable area, every text line no wider than its box, and no
// text on another text or on a picture; an empty string when all is well.
QString CheckGeometry(const ReportPageLayout& layout) {
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(2835);  // 72 dpi: a pixel is a point
    device.setDotsPerMeterY(2835);
    const QRectF printable =
        layout.printable.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance);
    QList<ReportItem> texts;
    QList<ReportItem> pictures;
    for (const ReportItem& item : layout.items) {
        const QRectF box = item.kind == ReportItem::Kind::Frame
                               ? item.rect.adjusted(-item.width / 2, -item.width / 2,
                                                    item.width / 2, item.width / 2)
                               : item.rect;
        if (box.left() < printable.left() || box.top() < printable.top() ||
            box.right() > printable.right() || box.bottom() > printable.bottom())
            return QStringLiteral("outside the printable area: ") + Describe(item);
        if (item.kind == ReportItem::Kind::Text) {
            const QFontMetricsF metrics(ReportFont(item.style, 72.0), &device);
            if (item.lines.isEmpty() || item.lines.size() != item.baselines.size())
                return QStringLiteral("a text without lines: ") + Describe(item);
            for (qsizetype i = 0; i < item.lines.size(); ++i) {
                const double left = item.baselines[i].x();
                const double right = left + metrics.horizontalAdvance(item.lines[i]);
                if (left < item.rect.left() - kTolerance || right > item.rect.right() + kTolerance)
                    return QStringLiteral("a line wider than its box: ") + Describe(item);
                if (item.baselines[i].y() - metrics.ascent() < item.rect.top() - kTolerance ||
                    item.baselines[i].y() + metrics.descent() > item.rect.bottom() + kTolerance)
                    return QStringLiteral("a line higher than its box: ") + Describe(item);
            }
            texts.append(item);
        } else if (item.kind == ReportItem::Kind::Chart || item.kind == ReportItem::Kind::Logo ||
                   item.kind == ReportItem::Kind::SupplyDiagram) {
            pictures.append(item);
        }
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            if (Overlap(texts[i].rect, texts[j].rect))
                return QStringLiteral("%1 overlaps %2").arg(Describe(texts[i]), Describe(texts[j]));
        for (const ReportItem& picture : pictures)
            if (Overlap(texts[i].rect, picture.rect))
                return QStringLiteral("%1 overlaps a picture").arg(Describe(texts[i]));
    }
    for (qsizetype i = 0; i < pictures.size(); ++i)
        for (qsizetype j = i + 1; j < pictures.size(); ++j)
            if (Overlap(pictures[i].rect, pictures[j].rect))
                return QStringLiteral("pictures overlap: ") + Describe(pictures[i]);
    return {};
}

QString Lines(int count, const QString& line) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("%1 %2").arg(line).arg(i));
    return lines.join(QStringLiteral("\r\n"));
}

// The longest texts each field can bring: many-line memos, 60-character names, long
// numbers.
ReportDocument LongDocument(int systems) {
    ReportDocument document = Document(systems);
    ReportPage& summary = document.pages[0];
    Set(summary, QStringLiteral("CUSTOMER_INFO_FIELD"),
        Lines(9, QStringLiteral("Customer line with a long name and a longer address, Suite")));
    Set(summary, QStringLiteral("PREPBY_INFO_FIELD"),
        Lines(6, QStringLiteral("Prepared by a long-titled principal engineer")));
    Set(summary, QStringLiteral("COMPANY_INFO_FIELD"),
        Lines(16, QStringLiteral("Company address line of considerable length, Building")));
    const QString name =
        QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    for (const char* field : {"PROJECT_NAME_FIELD", "PROJECT_NO_FIELD"})
        Set(summary, QString::fromLatin1(field), name + QStringLiteral(" ") + name);
    Set(summary, QStringLiteral("SUMMARY_PAGE_UTILITY_LABEL"), name);
    Set(summary, QStringLiteral("SUMMARY_TOTAL_POWER"), QStringLiteral("1,234,567,890 HP"));
    for (const char* field : {"XFMR_RATING_DATA_M1", "XFMR_ISC_DATA_M1", "XFMR_FUND_AMPS_DATA_M1",
                              "ITHD_DATA_PCT_M1", "ISCILOAD_DATA_M1", "TRANSFORMER_LOAD"})
        Set(summary, QString::fromLatin1(field),
            QStringLiteral("1,234,567,890.12\r1,234,567,890.12"));
    Set(summary, QStringLiteral("DISTORTIONLIMITS"), QStringLiteral("20.0% TDD"));
    for (ReportPage& page : document.pages) {
        for (const char* field : {"System_ID01", "Application_Name", "Application_Name2",
                                  "Application_Name3", "System_ID02", "Field_Catalog01"})
            if (page.fields.contains(QString::fromLatin1(field)))
                Set(page, QString::fromLatin1(field), name);
    }
    return document;
}

QImage PaintToImage(const ReportDocument& document, int index, double dpi,
                    QPageSize::PageSizeId paper = QPageSize::Letter) {
    const QSize size = QPageSize(paper).sizePixels(static_cast<int>(dpi));
    QImage image(size, QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::red);
    QPainter painter(&image);
    PaintReportPage(painter, QRectF(QPointF(0, 0), QSizeF(size)), document, index);
    painter.end();
    return image;
}

// The bounding box of the dark pixels, in inches.
QRectF InkInches(const QImage& image, double dpi) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(line[x]) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return {left / dpi, top / dpi, (right - left + 1) / dpi, (bottom - top + 1) / dpi};
}

}  // namespace

class ReportPainterTest : public QObject {
    Q_OBJECT

  private slots:
    void pageLayoutOfLocale_data();
    void pageLayoutOfLocale();
    void wrapText_data();
    void wrapText();
    void layoutFitsThePaper_data();
    void layoutFitsThePaper();
    void longTextsAreWrappedOrElided();
    void assessmentPageFits_data();
    void assessmentPageFits();
    void titleLineAndFooter();
    void hiddenObjectsAreLeftOut_data();
    void hiddenObjectsAreLeftOut();
    void singleLineCellsArePcc2s();
    void logoKeepsItsProportions_data();
    void logoKeepsItsProportions();
    void emptyChartSlotStaysBlank();
    void frameFollowsTheDocument();
    void supplyDiagramStaysInsideItsArea_data();
    void supplyDiagramStaysInsideItsArea();
    void paintingIsTheSameAtAnyResolution();
    void pdfPagesTextsAndFonts();
    void pdfTextKeepsItsPointSize();
    void widerDeviceMarginsAreKept();
    void progressAfterEachPage();
    void failedWriteLeavesNoFile_data();
    void failedWriteLeavesNoFile();
    void cancelKeepsThePreviousFile();
};

void ReportPainterTest::pageLayoutOfLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    const auto row = [](QLocale::Language language, QLocale::Territory territory,
                        QPageSize::PageSizeId paper) {
        const QLocale locale(language, territory);
        QTest::addRow("%s", qPrintable(locale.name())) << locale << paper;
    };
    row(QLocale::English, QLocale::UnitedStates, QPageSize::Letter);
    row(QLocale::Spanish, QLocale::UnitedStates, QPageSize::Letter);
    row(QLocale::French, QLocale::Canada, QPageSize::Letter);
    row(QLocale::Spanish, QLocale::Mexico, QPageSize::Letter);
    row(QLocale::Filipino, QLocale::Philippines, QPageSize::Letter);
    row(QLocale::Spanish, QLocale::Chile, QPageSize::Letter);
    row(QLocale::Spanish, QLocale::Colombia, QPageSize::Letter);
    row(QLocale::English, QLocale::UnitedKingdom, QPageSize::A4);
    row(QLocale::German, QLocale::Germany, QPageSize::A4);
    row(QLocale::Spanish, QLocale::Spain, QPageSize::A4);
    row(QLocale::Japanese, QLocale::Japan, QPageSize::A4);
    row(QLocale::English, QLocale::Australia, QPageSize::A4);
    QTest::newRow("C") << QLocale::c() << QPageSize::A4;
}

void ReportPainterTest::pageLayoutOfLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QPageSize::PageSizeId, paper);
    const QPageLayout layout = DefaultReportPageLayout(locale);
    QVERIFY(layout.isValid());
    QCOMPARE(layout.pageSize().id(), paper);
    QCOMPARE(layout.orientation(), QPageLayout::Portrait);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    for (const double margin : {margins.left(), margins.top(), margins.right(), margins.bottom()})
        QVERIFY2(qAbs(margin - 15.0) < 0.1, qPrintable(QString::number(margin)));
}

void ReportPainterTest::wrapText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<QStringList>("expected");  // the lines, or the start of the first only
    QTest::addColumn<bool>("elided");

    const QString longWord(80, QLatin1Char('W'));
    QTest::newRow("fits") << "Dayton, OH" << 200.0 << 3 << QStringList{"Dayton, OH"} << false;
    QTest::newRow("line breaks of every kind")
        << "one\r\ntwo\rthree\nfour" << 200.0 << 5 << QStringList{"one", "two", "three", "four"}
        << false;
    QTest::newRow("blank lines kept, trailing ones dropped")
        << "one\r\n\r\nthree\r\n\r\n"
        << 200.0 << 5 << QStringList{"one", "", "three"} << false;
    QTest::newRow("between words") << "alpha beta gamma delta epsilon zeta eta theta" << 60.0 << 20
                                   << QStringList{"alpha beta"} << false;
    QTest::newRow("a word wider than the line")
        << longWord << 100.0 << 20 << QStringList{"WWWWW"} << false;
    QTest::newRow("a long word starts on the line it meets")
        << "Pump " + longWord << 100.0 << 20 << QStringList{"Pump WW"} << false;
    QTest::newRow("more lines than allowed: the next one starts anew")
        << "one\rtwo\rthree\rfour" << 200.0 << 2 << QStringList{"one", "two\u2026"} << true;
    QTest::newRow("one line allowed: filled with the rest")
        << "alpha beta gamma delta epsilon zeta eta theta" << 60.0 << 1 << QStringList{"alpha"}
        << true;
    QTest::newRow("empty") << QString() << 100.0 << 3 << QStringList{} << false;
}

void ReportPainterTest::wrapText() {
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(int, maxLines);
    QFETCH(QStringList, expected);
    QFETCH(bool, elided);
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    const QFontMetricsF metrics(ReportFont(TextStyle::Body, 72.0), &device);
    const QStringList lines = WrapText(text, metrics, width, maxLines);

    if (expected.size() > 1 || text.isEmpty())
        QCOMPARE(lines, expected);
    else
        QVERIFY2(lines.value(0).startsWith(expected.value(0)), qPrintable(lines.value(0)));
    QVERIFY(lines.size() <= maxLines);
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= width + kTolerance, qPrintable(line));
    QCOMPARE(!lines.isEmpty() && lines.last().endsWith(QChar(0x2026)), elided);
    if (!elided && !text.isEmpty()) {
        // Nothing lost: the words (or, for a broken word, its letters) all come through.
        QString joined = lines.join(QString());
        QString original = text;
        static const QRegularExpression space(QStringLiteral("\\s"));
        QCOMPARE(joined.remove(space), original.remove(space));
    }
}

void ReportPainterTest::layoutFitsThePaper_data() {
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<bool>("longTexts");
    QTest::addColumn<bool>("pcc1");  // the utility's transformer specified

    for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4}) {
        const char* name = paper == QPageSize::Letter ? "Letter" : "A4";
        QTest::addRow("%s, usual texts", name) << paper << false << true;
        QTest::addRow("%s, longest texts", name) << paper << true << true;
        QTest::addRow("%s, longest texts, PCC2 only", name) << paper << true << false;
    }
}

void ReportPainterTest::layoutFitsThePaper() {
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(bool, longTexts);
    QFETCH(bool, pcc1);
    const int systems = longTexts ? 250 : 2;
    ReportDocument document = longTexts ? LongDocument(systems) : Document(systems);
    if (!pcc1) {
        for (ReportPage& page : document.pages)
            for (auto it = page.fields.begin(); it != page.fields.end(); ++it)
                if (it.key().startsWith(QLatin1String("LOCATION_PCC")) ||
                    it.key().startsWith(QLatin1String("COMPLIANCE")) ||
                    it.key().contains(QLatin1String("THD_DATA_PCT")) ||
                    it.key().startsWith(QLatin1String("ISCILOAD")))
                    it->text = it->text.section(QLatin1Char('\r'), -1);
    }
    QCOMPARE(document.pages.size(), 2 + 3 * systems);

    const QList<ReportPageLayout> layouts = LayOut(document, paper);
    for (int i = 0; i < layouts.size(); ++i) {
        const ReportPageLayout& layout = layouts[i];
        QVERIFY(!layout.items.isEmpty());
        const QString fault = CheckGeometry(layout);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(fault)));
    }
    // The summary keeps its tables whatever the memos above them bring.
    const ReportPageLayout& summary = layouts.first();
    QCOMPARE(ItemsOf(summary, ReportItem::Kind::Text, QStringLiteral("COMPLIANCE_IEC_M1")).size(),
             pcc1 ? 2 : 1);
    QCOMPARE(ItemsOf(summary, ReportItem::Kind::SupplyDiagram).size(), 1);
    QCOMPARE(ItemsOf(summary, ReportItem::Kind::Logo).size(), 1);
    QCOMPARE(ItemsOf(layouts[1], ReportItem::Kind::Chart).size(), 2);
}

void ReportPainterTest::assessmentPageFits_data() {
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::newRow("Letter") << QPageSize::Letter;
    QTest::newRow("A4") << QPageSize::A4;
}

// The longest assessment page: every order 2 … 50 over its four-decimal limit, voltage and
// current, at both points in both editions. It stays on its page above the disclaimer,
// its tables whole, the lists of orders ending in an ellipsis.
void ReportPainterTest::assessmentPageFits() {
    QFETCH(QPageSize::PageSizeId, paper);
    quorvane::engine::Ieee519PointResult point;
    point.voltageThd = {0, 123.4567, 0.0375, false};
    point.voltageWorst = {49, 123.4567, 0.0375, false};
    point.tdd = {0, 123.4567, 0.0375, false};
    point.currentWorst = {49, 123.4567, 0.0375, false};
    point.pass = false;
    for (const bool voltage : {true, false})
        for (int order = 2; order <= 50; ++order)
            point.failures.push_back({voltage, order, 123.4567, 0.0375});
    quorvane::results::Ieee519Assessments assessments;
    for (quorvane::engine::Ieee519Assessment& a : assessments) {
        a.pcc1 = point;
        a.pcc2 = point;
    }
    ReportDocument document;
    document.pages.append(AssessmentReportPage(assessments, quorvane::results::NumberSeparators{}));

    const ReportPageLayout layout = LayOut(document, paper).constFirst();
    const QString fault = CheckGeometry(layout);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    double bottom = 0.0;
    for (const ReportItem& item : layout.items)
        if (item.kind == ReportItem::Kind::Frame)
            bottom = std::max(bottom, item.rect.bottom());
    QVERIFY2(bottom <= layout.body.bottom(), qPrintable(QString::number(bottom)));
    // 16 rows of criteria, 4 of orders, each under its captions.
    int failCells = 0;
    int elided = 0;
    for (const ReportItem& item : ItemsOf(layout, ReportItem::Kind::Text)) {
        failCells += item.lines == QStringList{QStringLiteral("Fail")} ? 1 : 0;
        elided += !item.lines.isEmpty() && item.lines.last().endsWith(QChar(0x2026)) ? 1 : 0;
    }
    QCOMPARE(failCells, 16);
    QCOMPARE(elided, 8);
}

void ReportPainterTest::longTextsAreWrappedOrElided() {
    const ReportDocument document = LongDocument(1);
    const QList<ReportPageLayout> layouts = LayOut(document, QPageSize::A4);
    const ReportPageLayout& summary = layouts[0];

    // Memos longer than their block end with an ellipsis on the last line shown.
    for (const char* field : {"CUSTOMER_INFO_FIELD", "COMPANY_INFO_FIELD"}) {
        const QList<ReportItem> items =
            ItemsOf(summary, ReportItem::Kind::Text, QString::fromLatin1(field));
        QCOMPARE(items.size(), 1);
        QVERIFY2(items[0].lines.size() >= 3, field);
        QVERIFY2(items[0].lines.last().endsWith(QChar(0x2026)), field);
        QVERIFY(items[0].lines.first().startsWith(QLatin1String("C")));
    }
    // A system's 60-character name takes two lines of the title, whole.
    const QList<ReportItem> title =
        ItemsOf(layouts[2], ReportItem::Kind::Text, QStringLiteral("System_ID01"));
    QCOMPARE(title.size(), 1);
    QCOMPARE(title[0].lines.join(QString()), document.pages[2].text(QStringLiteral("System_ID01")));
    // A project name of 121 characters takes the two lines it has, elided.
    const QList<ReportItem> project =
        ItemsOf(summary, ReportItem::Kind::Text, QStringLiteral("PROJECT_NAME_FIELD"));
    QCOMPARE(project.size(), 1);
    QCOMPARE(project[0].lines.size(), 2);
    QVERIFY(project[0].lines.last().endsWith(QChar(0x2026)));
}

void ReportPainterTest::titleLineAndFooter() {
    const ReportDocument document = Document(1);
    const QLocale locale(QLocale::German, QLocale::Germany);
    const ReportPageLayout layout =
        LayOutReportPage(document, 2, PaperPoints(QPageSize::A4), Margins(), locale);
    const QString text = AllText(layout);
    QVERIFY(text.contains(QStringLiteral("Quorvane")));
    QVERIFY(text.contains(locale.toString(document.date, QLocale::ShortFormat)));
    QVERIFY(text.contains(QStringLiteral("Page 3")));
    QVERIFY(text.contains(QStringLiteral("page 3 of 5")));
    QVERIFY(text.contains(QStringLiteral("NOTE: The results of this estimation may not")));
    // The disclaimer and the footer close the page, under everything else.
    double lowestOther = 0.0;
    double disclaimerTop = 0.0;
    for (const ReportItem& item : ItemsOf(layout, ReportItem::Kind::Text)) {
        if (item.lines.first().startsWith(QLatin1String("NOTE:")))
            disclaimerTop = item.rect.top();
        else if (!item.lines.first().startsWith(QLatin1String("page ")) &&
                 item.lines.first() != QLatin1String("Quorvane"))
            lowestOther = std::max(lowestOther, item.rect.bottom());
    }
    QVERIFY(disclaimerTop > lowestOther);
}

void ReportPainterTest::hiddenObjectsAreLeftOut_data() {
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("absent");   // texts no longer on the page
    QTest::addColumn<QStringList>("present");  // texts still there

    QTest::newRow("customer block")
        << QStringList{"TO_Field", "SHAPE2", "CUSTOMER_INFO_FIELD"}
        << QStringList{"To:", "Dana Whitfield"} << QStringList{"Prepared by:", "R. Okafor, P.E."};
    QTest::newRow("no pre-existing system")
        << QStringList{"PRE1",         "PRE2",         "PRE3",
                       "PRE4",         "PRE5",         "PRESENT_TDD_SUMMARY",
                       "IRMS_SUMMARY", "ITHD_SUMMARY", "VTHD_SUMMARY",
                       "Line2"}
        << QStringList{"Pre-existing system", "I (RMS): 10A", "V (THD): 2.0%",
                       "Total system and IEEE 519"}
        << QStringList{"Compliance"};
    QTest::newRow("one pre-existing figure")
        << QStringList{"ITHD_SUMMARY"} << QStringList{"I (THD): 5.0%"}
        << QStringList{"I (RMS): 10A", "Pre-existing system"};
    QTest::newRow("transformer load")
        << QStringList{"TRANSFORMER_LOAD", "TRANSFORMER_LOAD_LABEL"}
        << QStringList{"Transformer load", "88.7"} << QStringList{"Isc/Load", "26.5"};
    QTest::newRow("project and utility")
        << QStringList{"PROJECT_NAME_FIELD", "PROJECT_NO_FIELD", "SUMMARY_PAGE_UTILITY_LABEL"}
        << QStringList{"North Pump Station", "Springfield Power"} << QStringList{"Project:"};
    QTest::newRow("a two-line cell") << QStringList{"XFMR_RATING_DATA_M1"}
                                     << QStringList{"2,500", "1,500"} << QStringList{"4,160"};
    QTest::newRow("TDD limit") << QStringList{"DISTORTIONLIMITS"} << QStringList{"8.0% TDD"}
                               << QStringList{"Harmonic summary"};
    QTest::newRow("total load") << QStringList{"SUMMARY_TOTAL_POWER"} << QStringList{"1,250 HP"}
                                << QStringList{"PCC2", "Load"};
}

void ReportPainterTest::hiddenObjectsAreLeftOut() {
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, absent);
    QFETCH(QStringList, present);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("summary.pdf"));

    ReportDocument document = Document(0);
    document.pages.resize(1);
    QCOMPARE(Write(document, pdf), QString());
    const QString shown = PdfText(pdf);
    for (const QString& text : absent + present)
        QVERIFY2(shown.contains(text), qPrintable(text));
    for (const QString& name : hidden)
        document.pages[0].fields[name].visible = false;
    QCOMPARE(Write(document, pdf), QString());
    const QString text = PdfText(pdf);
    for (const QString& gone : absent)
        QVERIFY2(!text.contains(gone), qPrintable(gone));
    for (const QString& kept : present)
        QVERIFY2(text.contains(kept), qPrintable(kept));
}

void ReportPainterTest::singleLineCellsArePcc2s() {
    ReportDocument document = Document(0);
    document.pages.resize(1);
    ReportPage& page = document.pages[0];
    // The utility's transformer not specified: the conditional cells hold PCC2 alone,
    // the supply cells both lines.
    Set(page, QStringLiteral("LOCATION_PCC_01"), QStringLiteral("PCC2"));
    Set(page, QStringLiteral("LOCATION_PCC_02"), QStringLiteral("PCC2"));
    Set(page, QStringLiteral("ITHD_DATA_PCT_M1"), QStringLiteral("18.8"));
    Set(page, QStringLiteral("VTHD_DATA_PCT_M1"), QStringLiteral("4.6"));
    Set(page, QStringLiteral("ISCILOAD_DATA_M1"), QStringLiteral("26.5"));
    Set(page, QStringLiteral("TRANSFORMER_LOAD"), QStringLiteral("88.7"));
    Set(page, QStringLiteral("COMPLIANCE_IEC_M1"), QStringLiteral("No"));
    for (const char* kind : {"SPECIAL", "GENERAL", "DEDICATED"})
        Set(page, QStringLiteral("COMPLIANCE_%1_M1").arg(QLatin1String(kind)),
            QStringLiteral("Yes"));
    Set(page, QStringLiteral("XFMR_ISC_DATA_M1"), QStringLiteral("32,800"));  // one line: PCC2's

    const ReportPageLayout layout =
        LayOutReportPage(document, 0, PaperPoints(QPageSize::Letter), Margins());
    QCOMPARE(CheckGeometry(layout), QString());
    for (const char* field : {"LOCATION_PCC_01", "LOCATION_PCC_02"}) {
        const QList<ReportItem> rows =
            ItemsOf(layout, ReportItem::Kind::Text, QString::fromLatin1(field));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].lines, QStringList{QStringLiteral("PCC2")});
    }
    const QList<ReportItem> tdd =
        ItemsOf(layout, ReportItem::Kind::Text, QStringLiteral("ITHD_DATA_PCT_M1"));
    QCOMPARE(tdd.size(), 1);
    const QList<ReportItem> location =
        ItemsOf(layout, ReportItem::Kind::Text, QStringLiteral("LOCATION_PCC_01"));
    QVERIFY(qAbs(tdd[0].rect.center().y() - location[0].rect.center().y()) < 1.0);
    // Both transformers stay in the supply table; a single line goes to PCC2's column.
    QCOMPARE(ItemsOf(layout, ReportItem::Kind::Text, QStringLiteral("XFMR_RATING_DATA_M1")).size(),
             2);
    const QList<ReportItem> isc =
        ItemsOf(layout, ReportItem::Kind::Text, QStringLiteral("XFMR_ISC_DATA_M1"));
    const QList<ReportItem> rating =
        ItemsOf(layout, ReportItem::Kind::Text, QStringLiteral("XFMR_RATING_DATA_M1"));
    QCOMPARE(isc.size(), 1);
    QVERIFY(qAbs(isc[0].rect.center().x() - rating[1].rect.center().x()) < 1.0);
    QCOMPARE(ItemsOf(layout, ReportItem::Kind::SupplyDiagram).size(), 1);
}

void ReportPainterTest::logoKeepsItsProportions_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("shown");
    QTest::newRow("wide") << QSize(1200, 100) << true;
    QTest::newRow("tall") << QSize(100, 900) << true;
    QTest::newRow("tiny") << QSize(12, 6) << true;
    QTest::newRow("huge") << QSize(6000, 3000) << true;
    QTest::newRow("none") << QSize() << false;
}

void ReportPainterTest::logoKeepsItsProportions() {
    QFETCH(QSize, size);
    QFETCH(bool, shown);
    ReportDocument document = Document(0);
    document.pages.resize(1);
    document.logo = size.isValid() ? Logo(size) : QImage();
    const ReportPageLayout layout =
        LayOutReportPage(document, 0, PaperPoints(QPageSize::A4), Margins());
    QCOMPARE(CheckGeometry(layout), QString());
    const QList<ReportItem> logos = ItemsOf(layout, ReportItem::Kind::Logo);
    QCOMPARE(logos.size(), shown ? 1 : 0);
    if (shown) {
        const QRectF box = logos[0].rect;
        QVERIFY(box.width() <= 130.0 + kTolerance && box.height() <= 50.0 + kTolerance);
        QVERIFY(qAbs(box.width() / box.height() - double(size.width()) / size.height()) <
                0.01 * size.width() / size.height());
        // It fills its box (at most 130 × 50 points, narrower on a narrow column) one way.
        QVERIFY(box.width() >= 100.0 || qAbs(box.height() - 50.0) < kTolerance);
    }
    // The logo's own switch hides it too.
    document.logo = Logo();
    document.pages[0].fields[QStringLiteral("COMPANY_LOGO_FIELD")].visible = false;
    QVERIFY(ItemsOf(LayOutReportPage(document, 0, PaperPoints(QPageSize::A4), Margins()),
                    ReportItem::Kind::Logo)
                .isEmpty());
}

void ReportPainterTest::emptyChartSlotStaysBlank() {
    ReportDocument document = Document(1);
    ReportPage& charts = document.pages[1];
    const auto second = charts.pictures[1];
    charts.pictures[0].reset();
    const ReportPageLayout layout =
        LayOutReportPage(document, 1, PaperPoints(QPageSize::Letter), Margins());
    const QList<ReportItem> pictures = ItemsOf(layout, ReportItem::Kind::Chart);
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures[0].slot, 1);
    // It keeps its place in the lower half: the upper half stays white.
    QVERIFY(pictures[0].rect.top() > layout.paper.height() / 2.0 - 50.0);
    const QImage image = PaintToImage(document, 1, 72.0);
    const QRect upper =
        QRectF(layout.printable.left(), layout.printable.top() + 60.0, layout.printable.width(),
               pictures[0].rect.top() - layout.printable.top() - 80.0)
            .toAlignedRect();
    for (int y = upper.top(); y <= upper.bottom(); ++y)
        for (int x = upper.left(); x <= upper.right(); ++x)
            QVERIFY2(image.pixel(x, y) == qRgb(255, 255, 255),
                     qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    // A page whose slots are both empty has no charts and is still a page.
    charts.pictures = {std::nullopt, std::nullopt};
    QVERIFY(ItemsOf(LayOutReportPage(document, 1, PaperPoints(QPageSize::Letter), Margins()),
                    ReportItem::Kind::Chart)
                .isEmpty());
    Q_UNUSED(second);
}

void ReportPainterTest::frameFollowsTheDocument() {
    ReportDocument document = Document(1);
    const auto frames = [&] {
        QList<int> counts;
        for (const ReportPageLayout& layout : LayOut(document, QPageSize::Letter))
            counts.append(static_cast<int>(
                ItemsOf(layout, ReportItem::Kind::Frame, QStringLiteral("FRAME1")).size()));
        return counts;
    };
    QCOMPARE(frames(), (QList<int>{1, 0, 0, 0, 0}));
    document.frameVisible = false;
    QCOMPARE(frames(), (QList<int>{0, 0, 0, 0, 0}));
}

void ReportPainterTest::supplyDiagramStaysInsideItsArea_data() {
    QTest::addColumn<QRectF>("area");
    QTest::newRow("its own size") << QRectF(QPointF(20, 20), SupplyDiagramSize());
    QTest::newRow("large") << QRectF(20, 20, 700, 500);
    QTest::newRow("wide and low") << QRectF(20, 20, 600, 60);
    QTest::newRow("tiny") << QRectF(20, 20, 9, 12);
    QTest::newRow("fractional placement") << QRectF(20.5, 20.25, 133.3, 181.1);
    QTest::newRow("empty") << QRectF(20, 20, 0, 0);
}

void ReportPainterTest::supplyDiagramStaysInsideItsArea() {
    QFETCH(QRectF, area);
    QImage image(760, 560, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    PaintSupplyDiagram(painter, area, QStringLiteral("1,234,567,890 HP and a long tail of text"));
    painter.end();
    const QRect inside = area.isValid() ? area.toAlignedRect() : QRect();
    QImage outside = image;
    QPainter(&outside).fillRect(inside.adjusted(-1, -1, 1, 1), Qt::blue);
    QImage untouched(image.size(), image.format());
    untouched.fill(Qt::blue);
    QVERIFY(outside == untouched);
    if (area.height() >= 100.0) {
        int dark = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        QVERIFY2(dark > 500, qPrintable(QString::number(dark)));
    }
}

void ReportPainterTest::paintingIsTheSameAtAnyResolution() {
    // Laid out in points, a page looks the same at 75 and at 150 dpi, texts and charts
    // included, and covers the whole sheet.
    const ReportDocument document = Document(1);
    for (const int index : {0, 1, 2}) {
        const QImage low = PaintToImage(document, index, 75.0);
        const QImage high = PaintToImage(document, index, 150.0);
        QCOMPARE(low.pixel(0, 0), qRgb(255, 255, 255));  // the red background is painted over
        const QImage reduced =
            high.scaled(low.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double difference = 0.0;
        for (int y = 0; y < low.height(); ++y)
            for (int x = 0; x < low.width(); ++x)
                difference += qAbs(qGray(low.pixel(x, y)) - qGray(reduced.pixel(x, y)));
        difference /= 255.0 * low.width() * low.height();
        QVERIFY2(
            difference < 0.03,
            qPrintable(QStringLiteral("page %1 differs by %2").arg(index + 1).arg(difference)));
        // The ink stays inside the 15 mm margins.
        const QRectF ink = InkInches(high, 150.0);
        const double margin = 15.0 / 25.4;
        const double pixel = 1.0 / 150.0;
        QVERIFY(ink.left() >= margin - pixel && ink.top() >= margin - pixel);
        QVERIFY(ink.right() <= 8.5 - margin + pixel && ink.bottom() <= 11.0 - margin + pixel);
    }
}

void ReportPainterTest::pdfPagesTextsAndFonts() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    const ReportDocument document = Document(2);
    QCOMPARE(Write(document, pdf), QString());

    QCOMPARE(pdfPageCount(pdf), 8);
    const QString info = runPoppler(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Quorvane\\n"))),
             qPrintable(info));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Title:\\s+North Pump Station"))));
    QVERIFY(!info.contains(QRegularExpression(QStringLiteral("Author:\\s+\\S"))));
    QVERIFY(!info.contains(QRegularExpression(QStringLiteral("Subject:\\s+\\S"))));
    QVERIFY(info.contains(QStringLiteral("612 x 792 pts (letter)")));

    const QString text = PdfText(pdf);
    for (const QString& expected :
         {QStringLiteral("Quorvane"), QStringLiteral("Page 1"), QStringLiteral("page 1 of 8"),
          QStringLiteral("page 8 of 8"), QStringLiteral("North Pump Station Upgrade"),
          QStringLiteral("Springfield Power"), QStringLiteral("1,250 HP"),
          QStringLiteral("Rating (kVA) 2,500 1,500"), QStringLiteral("PCC2 18.8 4.6 26.5 88.7"),
          QStringLiteral("8.0% TDD"), QStringLiteral("PCC2 No No Yes No"),
          QStringLiteral("I (RMS): 10A"), QStringLiteral("NOTE: The results of this estimation"),
          QStringLiteral("Load System: 002"), QStringLiteral("6 Pulse with DC Choke"),
          QStringLiteral("Harmonic Current Graph at PCC2 (Total System)"),
          QStringLiteral("Harmonic Voltage Graph at PCC2 (Vrms)")})
        QVERIFY2(text.contains(expected), qPrintable(expected));

    // Every font is embedded (the "emb" column).
    const QStringList fonts = runPoppler(QStringLiteral("pdffonts"), {pdf})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .mid(2);
    QVERIFY(!fonts.isEmpty());
    static const QRegularExpression embedded(
        QStringLiteral("(?:Identity-H|Custom|Builtin|WinAnsi|Standard)\\s+yes\\s"));
    for (const QString& font : fonts)
        QVERIFY2(font.contains(embedded), qPrintable(font));
}

void ReportPainterTest::pdfTextKeepsItsPointSize() {
    // Written at 1200 dpi, the product name is still 13 pt text: its word box is about
    // that high, in points.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    ReportDocument document = Document(0);
    document.pages.resize(1);
    QCOMPARE(Write(document, pdf), QString());
    const QString boxes = runPoppler(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">Quorvane<"));
    const QRegularExpressionMatch match = word.match(boxes);
    QVERIFY2(match.hasMatch(), qPrintable(boxes.left(400)));
    const double height = match.captured(2).toDouble() - match.captured(1).toDouble();
    QVERIFY2(height > 12.0 && height < 18.0, qPrintable(QString::number(height)));
}

void ReportPainterTest::widerDeviceMarginsAreKept() {
    // A printer set to 30 mm margins on A4: every word stays 30 mm from each edge.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        QVERIFY(
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(30, 30, 30, 30), QPageLayout::Millimeter)));
        QVERIFY(PaintReport(writer, Document(1)));
    }
    QCOMPARE(pdfPageCount(pdf), 5);
    const QString boxes = runPoppler(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QVERIFY(boxes.contains(QStringLiteral("<page width=\"595.")));  // A4, in whole points
    static const QRegularExpression word(QStringLiteral(
        "xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\""));
    const double margin = 30.0 * 72.0 / 25.4 - 0.5;
    int words = 0;
    for (QRegularExpressionMatchIterator it = word.globalMatch(boxes); it.hasNext(); ++words) {
        const QRegularExpressionMatch match = it.next();
        QVERIFY2(match.captured(1).toDouble() >= margin && match.captured(2).toDouble() >= margin &&
                     match.captured(3).toDouble() <= 595.0 - margin &&
                     match.captured(4).toDouble() <= 842.0 - margin,
                 qPrintable(match.captured(0)));
    }
    QVERIFY(words > 500);
}

void ReportPainterTest::progressAfterEachPage() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QList<QPair<int, int>> calls;
    const ExportResult result =
        WriteReportPdf(Document(1), folder.filePath(QStringLiteral("r.pdf")),
                       DefaultReportPageLayout(QLocale::c()), [&](int done, int total) {
                           calls.append({done, total});
                           return true;
                       });
    QCOMPARE(result, ExportResult::Written);
    QCOMPARE(calls, (QList<QPair<int, int>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
    QCOMPARE(pdfPageCount(folder.filePath(QStringLiteral("r.pdf"))), 5);
}

void ReportPainterTest::failedWriteLeavesNoFile_data() {
    QTest::addColumn<ExportFormat>("format");
    QTest::addColumn<QString>("relative");  // the target, in a fresh folder
    for (const auto& [format, name] :
         {std::pair{ExportFormat::Pdf, "report.pdf"}, std::pair{ExportFormat::Rtf, "report.rtf"},
          std::pair{ExportFormat::Html, "report.html"}}) {
        const QString file = QString::fromLatin1(name);
        QTest::addRow("%s, folder does not exist", name) << format << "missing/" + file;
        QTest::addRow("%s, folder is a file", name) << format << "file.txt/" + file;
        QTest::addRow("%s, target is a folder", name) << format << "folder";
    }
}

// A file that cannot be written: Failed, the reason names the file, nothing is left.
void ReportPainterTest::failedWriteLeavesNoFile() {
    QFETCH(ExportFormat, format);
    QFETCH(QString, relative);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    const QStringList before =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    QString error;
    const QString path = folder.filePath(relative);
    QCOMPARE(
        WriteReport(Document(1), format, path, DefaultReportPageLayout(QLocale::c()), {}, &error),
        ExportResult::Failed);
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             before);
    QVERIFY(QDir(folder.filePath(QStringLiteral("folder"))).isEmpty());
}

void ReportPainterTest::cancelKeepsThePreviousFile() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the previous report");
    old.close();

    int asked = 0;
    const ExportResult result = WriteReportPdf(
        Document(2), path, DefaultReportPageLayout(QLocale::c()), [&](int done, int) {
            ++asked;
            return done < 3;
        });
    QCOMPARE(result, ExportResult::Cancelled);
    QCOMPARE(asked, 3);  // no page painted after the cancel
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the previous report"));
    old.close();
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("report.pdf")});

    // Written in full, the new report replaces it.
    QCOMPARE(Write(Document(2), path), QString());
    QCOMPARE(pdfPageCount(path), 8);
}

QTEST_MAIN(ReportPainterTest)
#include "test_report_painter.moc"
