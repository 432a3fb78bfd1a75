// The report's PDF file as a reader sees it: poppler's tools count its pages, extract its
// text and list its fonts and pictures. The figures on the summary page are those of the
// step-4 page, each system's pages carry that system's title, every font is embedded.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "project/FormModel.h"
#include "report/ReportPainter.h"
#include "tests/common/Ieee519Fixture.h"
#include "tests/common/Poppler.h"
#include "tests/common/ReportWorld.h"

using namespace quorvane;
using report::PageRole;
using tests::choicesOf;
using tests::kEverything;
using tests::kSummaryOnly;
using tests::pdfPageCount;
using tests::pdfText;
using tests::World;

namespace {

// Text as pdftotext gives it: runs of white space of any kind as one blank, so that a
// figure's text is found wherever the layout breaks its line.
QString simplified(const QString& text) {
    return text.simplified();
}

}  // namespace

class ReportPdfTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_written = 0;

    // Prepares `world`'s report with `choices` and writes it; the file's path.
    QString write(World& world, const report::ReportChoices& choices) {
        const QString path = m_dir.filePath(QStringLiteral("report-%1.pdf").arg(++m_written));
        const report::ReportDocument document = world.prepare(choices);
        QString error;
        const report::ExportResult result = report::WriteReportPdf(
            document, path, report::DefaultReportPageLayout(tests::kUs), {}, &error);
        if (result != report::ExportResult::Written)
            qFatal("the report was not written: %s", qPrintable(error));
        return path;
    }

  private slots:
    void pageCount_data();
    void pageCount();
    void summaryShowsTheEstimate_data();
    void summaryShowsTheEstimate();
    void systemPagesShowTheirSystem();
    void totalSystemCharts_data();
    void totalSystemCharts();
    void assessmentPage_data();
    void assessmentPage();
    void fontsEmbedded();
    void documentInformation();
    void logo_data();
    void logo();
};

void ReportPdfTest::pageCount_data() {
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<QString>("choices");
    QTest::addColumn<int>("pages");

    QTest::newRow("summary") << "worked_example"
                             << "S11111111" << 1;
    QTest::newRow("summary, 5 systems") << "kw_mixed_drives"
                                        << "S11111111" << 1;
    // The total-system chart page, then a data page and two chart pages a system.
    QTest::newRow("full, 1 system") << "worked_example"
                                    << "F11111111" << 1 + 3;
    QTest::newRow("full, 5 systems") << "kw_mixed_drives"
                                     << "F11111111" << 1 + 3 * 5;
    // One chart: one chart page a system.
    QTest::newRow("only G5") << "kw_mixed_drives"
                             << "F11000010" << 2 * 5;
    QTest::newRow("G1, G2 and G5") << "kw_mixed_drives"
                                   << "F11110010" << 1 + 2 * 5;
    QTest::newRow("data pages only") << "kw_mixed_drives"
                                     << "F10000000" << 5;
    QTest::newRow("summary and assessment") << "worked_example"
                                            << "S11111111A" << 2;
    QTest::newRow("full, 5 systems, assessment") << "kw_mixed_drives"
                                                 << "F11111111A" << 2 + 3 * 5;
}

void ReportPdfTest::pageCount() {
    QFETCH(QString, caseName);
    QFETCH(QString, choices);
    QFETCH(int, pages);
    World world;
    world.open(caseName);
    QCOMPARE(pdfPageCount(write(world, choicesOf(choices))), pages);
}

void ReportPdfTest::summaryShowsTheEstimate_data() {
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<bool>("pcc1Specified");

    QTest::newRow("worked example") << "worked_example" << true;
    QTest::newRow("pre-existing load") << "two_systems_preexisting" << true;
    QTest::newRow("kW, 50 Hz") << "kw_mixed_drives" << true;
    QTest::newRow("PCC1 not specified") << "worked_example" << false;
}

// Every figure and verdict of the step-4 page stands on the summary page as the page shows
// it; the pre-existing system's line only when it has one.
void ReportPdfTest::summaryShowsTheEstimate() {
    QFETCH(QString, caseName);
    QFETCH(bool, pcc1Specified);
    project::ProgramOptions options;
    options.SpecifyPcc1 = pcc1Specified;
    World world(options);
    world.open(caseName);
    const QString text = simplified(pdfText(write(world, kSummaryOnly)));

    QStringList points{QStringLiteral("Pcc2")};
    if (pcc1Specified)
        points << QStringLiteral("Pcc1");
    for (const QString& point : points)
        for (const char* field :
             {"lblStep5AmpsFundamental%1Value", "lblStep5AmpsHarmonics%1Value",
              "lblStep5IscLoad%1Value", "lblStep5VThd%1Value", "lblStep5ITdd%1Value",
              "lblStep5Special%1Value", "lblStep5General%1Value", "lblStep5Dedicated%1Value",
              "lblStep5Iec%1Value", "lblStep5Isc%1Value"}) {
            const QString name = QString::fromLatin1(field).arg(point);
            const QString figure = world.text(name);
            QVERIFY2(!figure.isEmpty(), qPrintable(name));
            QVERIFY2(text.contains(figure), qPrintable(name + QStringLiteral(": ") + figure));
        }
    const report::ReportPage summary = world.summary();
    for (const char* field : {"DISTORTIONLIMITS", "PROJECT_NAME_FIELD", "SUMMARY_TOTAL_POWER"})
        QVERIFY2(text.contains(summary.text(QString::fromLatin1(field))), field);
    const bool preExisting = caseName == u"two_systems_preexisting";
    QCOMPARE(text.contains(QStringLiteral("I (RMS):")), preExisting);
    if (preExisting)
        QVERIFY(text.contains(summary.text(QStringLiteral("IRMS_SUMMARY"))));
}

// Each system's data page is titled from the system, in tree order; a system without a
// name from its number; its motor power in the report's own format.
void ReportPdfTest::systemPagesShowTheirSystem() {
    World world;
    world.open(QStringLiteral("worked_example"));
    tests::UseTwelveSystems(world);
    // The worked example counts in kW; this system in HP, two motors of 600 HP.
    engine::SystemTable& systems = world.w.systems;
    world.w.options.UseKilowatts = false;
    systems.slot(2).Quantity = 2;
    systems.slot(2).MotorHp = 600.0f;
    systems.slot(2).MotorKw = 600.0f * 0.746f;
    world.display.RefreshResults();

    const report::ReportDocument document = world.prepare(choicesOf(QStringLiteral("F10000000")));
    const QString path = write(world, choicesOf(QStringLiteral("F10000000")));
    QCOMPARE(pdfPageCount(path), 12);
    for (int i = 0; i < document.pages.size(); ++i) {
        const QString page = simplified(pdfText(path, i + 1));
        const report::ReportPage& expected = document.pages.at(i);
        QVERIFY2(page.contains(expected.text(QStringLiteral("System_ID01"))), qPrintable(page));
        QVERIFY2(page.contains(expected.text(QStringLiteral("Field_MotorData01"))),
                 qPrintable(page));
    }
    QVERIFY(simplified(pdfText(path, 1)).contains(QStringLiteral("Load System: 012")));
    QVERIFY(pdfText(path).contains(QStringLiteral("1,200HP")));

    // In kW, one motor of 7.5 kW.
    world.w.options.UseKilowatts = true;
    systems.slot(2).Quantity = 1;
    systems.slot(2).MotorKw = 7.5f;
    world.display.RefreshResults();
    QVERIFY(pdfText(write(world, choicesOf(QStringLiteral("F10000000"))))
                .contains(QStringLiteral("7.5 kW")));
}

void ReportPdfTest::totalSystemCharts_data() {
    QTest::addColumn<QString>("choices");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("voltage");

    QTest::newRow("G1 and G2") << "F11110000" << true << true;
    QTest::newRow("G2 alone") << "F11010000" << false << true;
    QTest::newRow("G1 alone") << "F11100000" << true << false;
}

// The total-system chart page shows the charts chosen, whichever stands in the first place.
void ReportPdfTest::totalSystemCharts() {
    QFETCH(QString, choices);
    QFETCH(bool, current);
    QFETCH(bool, voltage);
    World world;
    world.open(QStringLiteral("worked_example"));
    const QString page = simplified(pdfText(write(world, choicesOf(choices)), 1));
    QCOMPARE(page.contains(QStringLiteral("Harmonic Current Graph at PCC2 (Total System)")),
             current);
    QCOMPARE(page.contains(QStringLiteral("Harmonic Voltage Graph at PCC2 (Total System)")),
             voltage);
}

void ReportPdfTest::assessmentPage_data() {
    QTest::addColumn<QString>("choices");
    QTest::addColumn<int>("page");  // the assessment's, 1-based
    QTest::newRow("after the summary") << "S11111111A" << 2;
    QTest::newRow("after the total-system charts") << "F11111111A" << 2;
}

// The assessment page reads as the step-4 panel's assessment: each criterion's value,
// limit, ratio and result, and the orders over their limits.
void ReportPdfTest::assessmentPage() {
    QFETCH(QString, choices);
    QFETCH(int, page);
    World world;
    world.open(QStringLiteral("worked_example"));
    world.display.assessment().show(tests::Ieee519Fixture());
    const QString pdf = write(world, choicesOf(choices));
    const QString text = simplified(pdfText(pdf, page));
    for (const QString& expected :
         {QStringLiteral("IEEE 519-2014 / 2022 Assessment"),
          QStringLiteral("additions beside the IEEE 519-1992 verdicts"),
          QStringLiteral("IEEE 519-2014"), QStringLiteral("IEEE 519-2022"),
          QStringLiteral("TDD 89.1 15.0 5.94 Fail"), QStringLiteral("I h24 0.0500 0.0375 1.33"),
          QStringLiteral("V h5 1.9 5.0 0.38 Pass"),
          QStringLiteral("h2 4.0/3.0, h5 61.2/12.0, h7 40.3/12.0")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
    QVERIFY(!simplified(pdfText(pdf, page - 1)).contains(QStringLiteral("IEEE 519-2022")));
}

// Every font the report uses travels inside the file.
void ReportPdfTest::fontsEmbedded() {
    World world;
    world.open(QStringLiteral("two_systems_preexisting"));
    const QStringList lines =
        tests::runPoppler(QStringLiteral("pdffonts"), {write(world, kEverything)})
            .split(u'\n', Qt::SkipEmptyParts);
    // A heading, a rule, then a font a line: name, type, encoding, then "emb sub uni" and
    // the object's number and generation.
    QVERIFY2(lines.size() > 2, qPrintable(lines.join(u'\n')));
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(columns.size() >= 6, qPrintable(line));
        QCOMPARE(columns.at(columns.size() - 5), QStringLiteral("yes"));
    }
}

// The file names its project and its maker; the author is left out.
void ReportPdfTest::documentInformation() {
    World world;
    world.open(QStringLiteral("kw_mixed_drives"));
    const QString info = tests::runPoppler(QStringLiteral("pdfinfo"), {write(world, kEverything)});
    QVERIFY2(info.contains(QStringLiteral("Title:           ") +
                           world.text(QStringLiteral("ProjectName")) + u'\n'),
             qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Creator:         Quorvane\n")), qPrintable(info));
    QVERIFY2(!info.contains(QStringLiteral("Author:")), qPrintable(info));
}

void ReportPdfTest::logo_data() {
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("a picture") << true;
    QTest::newRow("missing file") << false;
}

// The company logo is the one picture of the summary page; a missing file leaves it out.
void ReportPdfTest::logo() {
    QFETCH(bool, fileExists);
    project::ProgramOptions options;
    options.LogoFileName = m_dir.filePath(QStringLiteral("logo.png"));
    QFile::remove(options.LogoFileName);
    if (fileExists) {
        QImage picture(120, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        QVERIFY(picture.save(options.LogoFileName, "PNG"));
    }
    World world(options);
    world.open(QStringLiteral("worked_example"));
    const QStringList images =
        tests::runPoppler(QStringLiteral("pdfimages"),
                          {QStringLiteral("-list"), write(world, kSummaryOnly)})
            .split(u'\n', Qt::SkipEmptyParts);
    // Two heading lines, then one line a picture.
    QCOMPARE(images.size() - 2, fileExists ? 1 : 0);
    QVERIFY(world.ui.messages.isEmpty());
}

QTEST_MAIN(ReportPdfTest)
#include "test_report_pdf.moc"
