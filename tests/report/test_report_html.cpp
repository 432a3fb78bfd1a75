// The report as an HTML file with its picture folder: its text escaping, the file itself
// (well-formed, no script, every picture with its text and its file), the file as headless
// Chromium loads it (its DOM holds every figure, nothing on the console) and prints it
// (the report's pages and paper, its pictures loaded, every word the layout placed on each
// page), and an export written whole or not at all, its picture folder included.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include "report/ExportSupport.h"
#include "report/ReportExport.h"
#include "tests/report/ExportCases.h"
#include "tests/report/ReportFixture.h"

using namespace quorvane;
using namespace quorvane::report;
using quorvane::tests::Entries;
using quorvane::tests::Paper;
using quorvane::tests::pdfPageCount;
using quorvane::tests::pdfText;
using quorvane::tests::ReadAll;
using quorvane::tests::runPoppler;
using quorvane::tests::runProgram;
using quorvane::tests::Words;

namespace {

void WriteFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

// Every file under `folder` with its content, by relative path.
QMap<QString, QByteArray> Tree(const QString& folder) {
    QMap<QString, QByteArray> tree;
    const QDir dir(folder);
    for (const QString& name : Entries(folder))
        tree.insert(name, ReadAll(dir.filePath(name)));
    return tree;
}

struct Picture {
    QString src;
    QString alt;
};

// The pictures of an HTML file read as XML; fails the test when it is not well-formed or
// holds a script.
QList<Picture> CheckedPictures(const QString& html) {
    QList<Picture> pictures;
    QXmlStreamReader xml(ReadAll(html));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"script") {
            QTest::qFail("the page holds a script", __FILE__, __LINE__);
            return {};
        }
        if (xml.name() == u"img")
            pictures.append({xml.attributes().value(QLatin1String("src")).toString(),
                             xml.attributes().value(QLatin1String("alt")).toString()});
    }
    if (xml.hasError()) {
        QTest::qFail(qPrintable(QStringLiteral("not well-formed at line %1: %2")
                                    .arg(xml.lineNumber())
                                    .arg(xml.errorString())),
                     __FILE__, __LINE__);
        return {};
    }
    return pictures;
}

// The local file a picture's address refers to, from the page at `html`.
QString PictureFile(const QString& html, const QString& src) {
    return QUrl::fromLocalFile(html).resolved(QUrl(src, QUrl::StrictMode)).toLocalFile();
}

// Each page's text of a DOM Chromium dumped: its section's elements without their tags.
QStringList SectionTexts(const QString& dom) {
    static const QRegularExpression section(QStringLiteral("<section[^>]*>(.*?)</section>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QStringList texts;
    auto matches = section.globalMatch(dom);
    while (matches.hasNext()) {
        QString text = matches.next().captured(1);
        text.replace(tag, QStringLiteral(" "));
        text.replace(QLatin1String("&nbsp;"), QString(QChar(0xA0)))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&#39;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        texts.append(text);
    }
    return texts;
}

}  // namespace

class ReportHtmlTest : public QObject {
    Q_OBJECT

    // Runs headless Chromium on `html`; its standard output. What it logged from the page's
    // console fails the test.
    static QString chromium(const QStringList& arguments, const QString& html) {
        QString errors;
        const QString out = runProgram(
            QStringLiteral("chromium"),
            QStringList{QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                        QStringLiteral("--disable-gpu"), QStringLiteral("--enable-logging=stderr"),
                        QStringLiteral("--v=0")} +
                arguments + QStringList{QUrl::fromLocalFile(html).toString(QUrl::FullyEncoded)},
            &errors);
        const QStringList console =
            errors.split(u'\n').filter(QStringLiteral("CONSOLE"), Qt::CaseInsensitive);
        if (!console.isEmpty())
            QTest::qFail(qPrintable(console.join(u'\n')), __FILE__, __LINE__);
        return out;
    }

  private slots:
    void escape_data();
    void escape();
    void chromiumLoadsAndPrintsTheReport();
    void textsKeepTheirLinesAndCharacters();
    void progressAfterEachPage();
    void newExportReplacesTheWholeFolder();
    void lateFailureKeepsTheEarlierFolder();
    void cancelKeepsTheEarlierExport();
};

void ReportHtmlTest::escape_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");

    QTest::newRow("plain") << "Load System: 012"
                           << "Load System: 012";
    QTest::newRow("markup") << "<b>&amp;</b>"
                            << "&lt;b&gt;&amp;amp;&lt;/b&gt;";
    QTest::newRow("quotes") << "\"Pump\" 'A'"
                            << "&quot;Pump&quot; &#39;A&#39;";
    QTest::newRow("beyond ASCII") << QStringLiteral("é € Ω 中 \U0001F600")
                                  << QStringLiteral("é € Ω 中 \U0001F600");
    QTest::newRow("control characters") << QStringLiteral("a\x01\x7f\tb") << "a\tb";
    QTest::newRow("lone surrogate") << QString(QChar(0xDC00)) << QString(QChar(0xFFFD));
}

void ReportHtmlTest::escape() {
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(HtmlEscape(text), html);
}

// The worked example on Letter and the case with a pre-existing system on A4, each in a
// file whose name needs encoding in an address.
void ReportHtmlTest::chromiumLoadsAndPrintsTheReport() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const auto& [name, paperId] :
         {std::pair{QStringLiteral("worked_example"), QPageSize::Letter},
          std::pair{QStringLiteral("two_systems_preexisting"), QPageSize::A4}}) {
        const std::unique_ptr<tests::World> world = tests::OpenCase(name, folder.path());
        const ReportDocument document = tests::ExportDocument(*world);
        const QStringList figures = tests::SummaryFigures(*world, document.pages.first());
        const QPageLayout paper = Paper(paperId);
        const QString html = folder.filePath(name + QStringLiteral(" 100% #1.html"));
        const QString exported = folder.filePath(name + QStringLiteral(".pdf"));
        QString error;
        QCOMPARE(WriteReport(document, ExportFormat::Html, html, paper, {}, &error),
                 ExportResult::Written);
        QCOMPARE(WriteReportPdf(document, exported, paper), ExportResult::Written);
        const auto pages = static_cast<int>(document.pages.size());

        // The file: every picture with a text and a file in the folder named after it,
        // and nothing else in that folder.
        const QList<Picture> pictures = CheckedPictures(html);
        QCOMPARE(pictures.size(), tests::PictureCount(document, paper));
        QSet<QString> files;
        for (const Picture& picture : pictures) {
            QVERIFY2(!picture.alt.trimmed().isEmpty(), qPrintable(picture.src));
            const QString file = PictureFile(html, picture.src);
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
            files.insert(QFileInfo(file).fileName());
        }
        const QStringList inFolder =
            Entries(folder.filePath(name + QStringLiteral(" 100% #1_files")));
        QCOMPARE(QSet<QString>(inFolder.cbegin(), inFolder.cend()), files);

        // The DOM Chromium builds: a section a page, every figure on the summary, and the
        // pictures' addresses resolve to their files.
        const QString dom = chromium({QStringLiteral("--dump-dom")}, html);
        const QStringList sections = SectionTexts(dom);
        QCOMPARE(sections.size(), pages);
        const QString summary = sections.first().simplified();
        const QString exportedSummary = pdfText(exported, 1).simplified();
        for (const QString& figure : figures) {
            QVERIFY2(exportedSummary.contains(figure.simplified()), qPrintable(figure));
            QVERIFY2(summary.contains(figure.simplified()),
                     qPrintable(name + QStringLiteral(": ") + figure));
        }
        // The project's name, its characters beyond Windows-1252 and the BMP included.
        const QString projectName =
            document.pages.first().text(QStringLiteral("PROJECT_NAME_FIELD"));
        QVERIFY(projectName.endsWith(tests::kNameSuffix));
        QVERIFY2(summary.contains(projectName), qPrintable(summary));
        QVERIFY2(summary.contains(tests::kCustomerLine), qPrintable(summary));
        static const QRegularExpression src(QStringLiteral("<img [^>]*src=\"([^\"]*)\""));
        auto sources = src.globalMatch(dom);
        int shown = 0;
        while (sources.hasNext()) {
            const QString file = PictureFile(html, sources.next().captured(1));
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
            ++shown;
        }
        QCOMPARE(shown, pictures.size());

        // Printed: the report's pages on its paper, the pictures loaded, every word of each
        // page's texts and no other.
        const QString printed = folder.filePath(name + QStringLiteral(" printed.pdf"));
        chromium(
            {QStringLiteral("--no-pdf-header-footer"), QStringLiteral("--print-to-pdf=") + printed},
            html);
        QCOMPARE(pdfPageCount(printed), pages);
        const QSizeF size = paper.fullRect(QPageLayout::Point).size();
        static const QRegularExpression pageSize(
            QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
        const QRegularExpressionMatch match =
            pageSize.match(runPoppler(QStringLiteral("pdfinfo"), {printed}));
        QVERIFY(match.hasMatch());
        QVERIFY(std::abs(match.captured(1).toDouble() - size.width()) < 1.0);
        QVERIFY(std::abs(match.captured(2).toDouble() - size.height()) < 1.0);
        const QStringList images =
            runPoppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), printed})
                .split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(images.size() - 2, pictures.size());
        for (int i = 0; i < pages; ++i) {
            const QStringList words = Words(tests::LayoutText(document, i, paper));
            QCOMPARE(Words(pdfText(printed, i + 1)), words);
            QCOMPARE(Words(sections[i]), words);
        }
    }
}

// A text's lines, its empty ones too, in one element, its characters as they were.
void ReportHtmlTest::textsKeepTheirLinesAndCharacters() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ReportDocument document = fixture::Document(0);
    const QString customer = QStringLiteral("Line one\n\nA & B <c> \"d\" 'e'\n\nLine five");
    fixture::Set(document.pages[0], QStringLiteral("CUSTOMER_INFO_FIELD"),
                 QString(customer).replace(u'\n', QStringLiteral("\r\n")));
    const QString path = folder.filePath(QStringLiteral("r.html"));
    QCOMPARE(WriteReportHtml(document, path, Paper(QPageSize::Letter)), ExportResult::Written);

    QStringList texts;  // of the paragraphs, their line breaks as \n
    QXmlStreamReader xml(ReadAll(path));
    bool inside = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"p") {
            texts.append(QString());
            inside = true;
        } else if (inside && xml.isCharacters()) {
            texts.last() += xml.text();
        } else if (inside && xml.isStartElement() && xml.name() == u"br") {
            texts.last() += u'\n';
        } else if (xml.isEndElement() && xml.name() == u"p") {
            inside = false;
        }
    }
    QVERIFY(!xml.hasError());
    QVERIFY2(texts.contains(customer), qPrintable(texts.join(u'|')));
}

void ReportHtmlTest::progressAfterEachPage() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QList<QPair<int, int>> calls;
    const QString path = folder.filePath(QStringLiteral("r.html"));
    QCOMPARE(WriteReportHtml(fixture::Document(1), path, Paper(QPageSize::Letter),
                             [&](int done, int total) {
                                 calls.append({done, total});
                                 return true;
                             }),
             ExportResult::Written);
    QCOMPARE(calls, (QList<QPair<int, int>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
    // Identical charts share a file: the logo, the diagram and six charts.
    QCOMPARE(Entries(folder.filePath(QStringLiteral("r_files"))).size(), 8);
    QCOMPARE(Entries(folder.path()),
             (QStringList{QStringLiteral("r.html"), QStringLiteral("r_files")}));
}

// An earlier export's folder is replaced as a whole: what it held alone is gone.
void ReportHtmlTest::newExportReplacesTheWholeFolder() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("report.html"));
    const QString pictures = folder.filePath(QStringLiteral("report_files"));
    QCOMPARE(WriteReportHtml(fixture::Document(2), path, Paper(QPageSize::Letter)),
             ExportResult::Written);
    WriteFile(QDir(pictures).filePath(QStringLiteral("stale.png")), "stale");

    QCOMPARE(WriteReportHtml(fixture::Document(0, false), path, Paper(QPageSize::A4)),
             ExportResult::Written);
    QCOMPARE(Entries(folder.path()),
             (QStringList{QStringLiteral("report.html"), QStringLiteral("report_files")}));
    QCOMPARE(Entries(pictures),
             (QStringList{QStringLiteral("picture-0001.png"), QStringLiteral("picture-0002.png")}));
    for (const Picture& picture : CheckedPictures(path))
        QVERIFY(QFileInfo(PictureFile(path, picture.src)).isFile());
}

// The file cannot take its name once the pages are written (a folder took it): the new
// picture folder goes and the earlier one is back as it was.
void ReportHtmlTest::lateFailureKeepsTheEarlierFolder() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("report.html"));
    const QString pictures = folder.filePath(QStringLiteral("report_files"));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("report_files")));
    WriteFile(QDir(pictures).filePath(QStringLiteral("picture-0001.png")), "earlier");

    QString error;
    const ExportResult result = WriteReportHtml(
        fixture::Document(1), path, Paper(QPageSize::Letter),
        [&](int done, int total) {
            if (done == total) {
                QDir(folder.path()).mkdir(QStringLiteral("report.html"));
                QFile inTheWay(QDir(path).filePath(QStringLiteral("in the way")));
                return inTheWay.open(QIODevice::WriteOnly);
            }
            return true;
        },
        &error);
    QCOMPARE(result, ExportResult::Failed);
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QCOMPARE(Entries(folder.path()),
             (QStringList{QStringLiteral("report.html"), QStringLiteral("report_files")}));
    QCOMPARE(Tree(pictures), (QMap<QString, QByteArray>{
                                 {QStringLiteral("picture-0001.png"), QByteArray("earlier")}}));
}

void ReportHtmlTest::cancelKeepsTheEarlierExport() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("report.html"));
    const QString pictures = folder.filePath(QStringLiteral("report_files"));
    QCOMPARE(WriteReportHtml(fixture::Document(0), path, Paper(QPageSize::Letter)),
             ExportResult::Written);
    const QByteArray earlier = ReadAll(path);
    const QMap<QString, QByteArray> earlierPictures = Tree(pictures);

    int asked = 0;
    QCOMPARE(WriteReportHtml(fixture::Document(2), path, Paper(QPageSize::A4),
                             [&](int done, int) {
                                 ++asked;
                                 return done < 3;
                             }),
             ExportResult::Cancelled);
    QCOMPARE(asked, 3);  // no page written after the cancel
    QCOMPARE(ReadAll(path), earlier);
    QCOMPARE(Tree(pictures), earlierPictures);
    QCOMPARE(Entries(folder.path()),
             (QStringList{QStringLiteral("report.html"), QStringLiteral("report_files")}));
}

QTEST_MAIN(ReportHtmlTest)
#include "test_report_html.moc"
