// The report as an RTF file: its text escaping, the file as LibreOffice Writer reads it
// (pages, paper, the figures and titles the PDF export shows, the page numbers of its
// footer, its pictures, every word the layout placed on each page), and a file written
// whole or not at all.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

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

namespace {}  // namespace

class ReportRtfTest : public QObject {
    Q_OBJECT

  private slots:
    void escape_data();
    void escape();
    void libreOfficeReadsTheReport();
    void progressAfterEachPage();
    void cancelKeepsThePreviousFile();
};

void ReportRtfTest::escape_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("rtf");

    QTest::newRow("ASCII") << "Load System: 012 (6 Pulse)"
                           << QByteArray("Load System: 012 (6 Pulse)");
    QTest::newRow("RTF's own characters") << "{}\\" << QByteArray("\\{\\}\\\\");
    QTest::newRow("Windows-1252") << QStringLiteral("é € … ü")
                                  << QByteArray("\\'e9 \\'80 \\'85 \\'fc");
    QTest::newRow("beyond Windows-1252") << QStringLiteral("Ω ő") << QByteArray("\\u937? \\u337?");
    // Above U+7FFF the unit is written as a negative number.
    QTest::newRow("CJK") << QStringLiteral("中") << QByteArray("\\u20013?");
    QTest::newRow("Hangul") << QStringLiteral("가") << QByteArray("\\u-21504?");
    QTest::newRow("surrogate pair")
        << QStringLiteral("\U0001F600") << QByteArray("\\u-10179?\\u-8704?");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("\\u-3?");
    QTest::newRow("tab and line breaks")
        << "a\tb\r\nc\nd" << QByteArray("a\\tab b\\line c\\line d");
    QTest::newRow("control characters") << QStringLiteral("a\x01\x7f\u0085b") << QByteArray("ab");
}

void ReportRtfTest::escape() {
    QFETCH(QString, text);
    QFETCH(QByteArray, rtf);
    QCOMPARE(RtfEscape(text), rtf);
}

// Two cases in one run of LibreOffice: the worked example on Letter, the case with a
// pre-existing system on A4.
void ReportRtfTest::libreOfficeReadsTheReport() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QTemporaryDir profile;
    QVERIFY(profile.isValid());
    struct Case {
        QString name;
        QPageLayout paper;
        ReportDocument document;
        QStringList figures;
    };
    QList<Case> cases;
    QStringList rtfFiles;
    for (const auto& [name, paper] :
         {std::pair{QStringLiteral("worked_example"), QPageSize::Letter},
          std::pair{QStringLiteral("two_systems_preexisting"), QPageSize::A4}}) {
        const std::unique_ptr<tests::World> world = tests::OpenCase(name, folder.path());
        Case c{name, Paper(paper), tests::ExportDocument(*world), {}};
        c.figures = tests::SummaryFigures(*world, c.document.pages.first());
        const QString rtf = folder.filePath(name + QStringLiteral(".rtf"));
        QString error;
        QCOMPARE(WriteReport(c.document, ExportFormat::Rtf, rtf, c.paper, {}, &error),
                 ExportResult::Written);
        QCOMPARE(WriteReportPdf(c.document, folder.filePath(name + QStringLiteral(".pdf")), c.paper,
                                {}, &error),
                 ExportResult::Written);
        rtfFiles.append(rtf);
        cases.append(c);
    }
    const QString converted = folder.filePath(QStringLiteral("converted"));
    runProgram(QStringLiteral("soffice"),
               QStringList{QStringLiteral("--headless"),
                           QStringLiteral("-env:UserInstallation=") +
                               QUrl::fromLocalFile(profile.path()).toString(),
                           QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                           QStringLiteral("--outdir"), converted} +
                   rtfFiles);

    for (const Case& c : cases) {
        const QString pdf = QDir(converted).filePath(c.name + QStringLiteral(".pdf"));
        const QString exported = folder.filePath(c.name + QStringLiteral(".pdf"));
        const auto pages = static_cast<int>(c.document.pages.size());
        QCOMPARE(pdfPageCount(pdf), pages);

        // The paper of the page layout.
        const QSizeF size = c.paper.fullRect(QPageLayout::Point).size();
        static const QRegularExpression pageSize(
            QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
        const QRegularExpressionMatch match =
            pageSize.match(runPoppler(QStringLiteral("pdfinfo"), {pdf}));
        QVERIFY(match.hasMatch());
        QVERIFY(std::abs(match.captured(1).toDouble() - size.width()) < 1.0);
        QVERIFY(std::abs(match.captured(2).toDouble() - size.height()) < 1.0);

        // Every figure of the summary as the PDF export shows it, in characters of any kind.
        const QString summary = pdfText(pdf, 1).simplified();
        const QString exportedSummary = pdfText(exported, 1).simplified();
        for (const QString& figure : c.figures) {
            QVERIFY2(exportedSummary.contains(figure.simplified()), qPrintable(figure));
            QVERIFY2(summary.contains(figure.simplified()),
                     qPrintable(c.name + QStringLiteral(": ") + figure));
        }
        // The project's name, its characters beyond Windows-1252 and the BMP included.
        const QString projectName =
            c.document.pages.first().text(QStringLiteral("PROJECT_NAME_FIELD"));
        QVERIFY(projectName.endsWith(tests::kNameSuffix));
        QVERIFY2(summary.contains(projectName), qPrintable(summary));
        QVERIFY2(summary.contains(tests::kCustomerLine), qPrintable(summary));

        for (int i = 0; i < pages; ++i) {
            const QString page = pdfText(pdf, i + 1).simplified();
            // The footer's page numbers are fields a reader fills in.
            QVERIFY2(page.contains(QStringLiteral("page %1 of %2").arg(i + 1).arg(pages)),
                     qPrintable(page));
            const ReportPage& expected = c.document.pages[i];
            if (expected.role == PageRole::SystemData)
                QVERIFY2(page.contains(expected.text(QStringLiteral("System_ID01"))),
                         qPrintable(page));
            // Every word of the page's texts, and no other.
            QCOMPARE(Words(page), Words(tests::LayoutText(c.document, i, c.paper)));
        }

        // Every chart, the diagram and the logo, as pictures.
        const QStringList images =
            runPoppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                .split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(images.size() - 2, tests::PictureCount(c.document, c.paper));
    }
}

void ReportRtfTest::progressAfterEachPage() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QList<QPair<int, int>> calls;
    const QString path = folder.filePath(QStringLiteral("r.rtf"));
    QCOMPARE(WriteReportRtf(fixture::Document(1), path, Paper(QPageSize::Letter),
                            [&](int done, int total) {
                                calls.append({done, total});
                                return true;
                            }),
             ExportResult::Written);
    QCOMPARE(calls, (QList<QPair<int, int>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
    const QByteArray rtf = ReadAll(path);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QVERIFY(rtf.trimmed().endsWith('}'));
    QCOMPARE(rtf.count("\\pngblip"), 8);  // the logo, the diagram and six charts
}

void ReportRtfTest::cancelKeepsThePreviousFile() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("report.rtf"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the previous report");
    old.close();

    int asked = 0;
    QCOMPARE(WriteReportRtf(fixture::Document(2), path, Paper(QPageSize::Letter),
                            [&](int done, int) {
                                ++asked;
                                return done < 3;
                            }),
             ExportResult::Cancelled);
    QCOMPARE(asked, 3);  // no page written after the cancel
    QCOMPARE(ReadAll(path), QByteArray("the previous report"));
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("report.rtf")});

    // Written in full, the new report replaces it.
    QCOMPARE(WriteReportRtf(fixture::Document(2), path, Paper(QPageSize::Letter)),
             ExportResult::Written);
    QVERIFY(ReadAll(path).startsWith("{\\rtf1"));
}

QTEST_MAIN(ReportRtfTest)
#include "test_report_rtf.moc"
