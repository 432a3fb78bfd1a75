// `quorvane-cli report` end to end: its usage errors, the checks of the export path, and
// the files it writes without a display, in each format.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/common/CliRun.h"
#include "tests/common/Poppler.h"

namespace {

using Run = quorvane::tests::CliRun;

QString caseFile(const char* name) {
    return QStringLiteral(QUORVANE_GOLDEN_CASES_DIR "/") + QString::fromLatin1(name) +
           QStringLiteral("/project.QVRProj");
}

}  // namespace

class CliReportTest : public QObject {
    Q_OBJECT

  public:
    // Every run gets an empty settings folder, so the user's own choices never count, and
    // no display: no platform chosen, no X or Wayland server named.
    Run run(const QStringList& arguments) {
        return quorvane::tests::RunCli(QStringLiteral(QUORVANE_CLI), arguments, m_config.path(), {},
                                       quorvane::tests::CliDisplay::None);
    }

    QString output(const char* name) const { return m_out.filePath(QString::fromLatin1(name)); }

  private:
    QTemporaryDir m_config;
    QTemporaryDir m_out;

  private slots:
    void usageErrors_data();
    void usageErrors();
    void commonChecks_data();
    void commonChecks();
    void pages_data();
    void pages();
    void formats_data();
    void formats();
    void unwritableOutput();
};

// Wrong usage writes nothing and exits 2 with a message.
void CliReportTest::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");  // part of the message
    const QString file = caseFile("worked_example");
    const QString pdf = output("usage.pdf");
    QTest::newRow("no --output") << QStringList{"report", file} << "--output";
    QTest::newRow("empty --output") << QStringList{"report", file, "--output", ""} << "--output";
    QTest::newRow("no file") << QStringList{"report", "--output", pdf} << "missing FILE";
    QTest::newRow("summary and full")
        << QStringList{"report", file, "--output", pdf, "--summary", "--full"}
        << "exclude each other";
    QTest::newRow("graph 7") << QStringList{"report", file, "--output", pdf, "--graphs", "1,7"}
                             << "--graphs";
    QTest::newRow("graph not a number")
        << QStringList{"report", file, "--output", pdf, "--graphs", "1,x"} << "--graphs";
    QTest::newRow("no section") << QStringList{"report",           file,
                                               "--output",         pdf,
                                               "--no-system-data", "--no-chart-pages"}
                                << "Atleast one report section has to be selected!";
    QTest::newRow("assessment and no assessment")
        << QStringList{"report", file, "--output", pdf, "--assessment", "--no-assessment"}
        << "exclude each other";
    QTest::newRow("chart pages without their graphs")
        << QStringList{"report", file, "--output", pdf, "--chart-pages", "--graphs", "1,2"}
        << "graphs 3 to 6";
    QTest::newRow("json") << QStringList{"report", file, "--output", pdf, "--json"} << "--json";
    QTest::newRow("unknown format")
        << QStringList{"report", file, "--output", pdf, "--format", "docx"} << "--format";
    QTest::newRow("empty format") << QStringList{"report", file, "--output", pdf, "--format", ""}
                                  << "--format";
    QTest::newRow("format's suffix with its dot")
        << QStringList{"report", file, "--output", pdf, "--format", ".pdf"} << "--format";
    QTest::newRow("format on estimate")
        << QStringList{"estimate", file, "--format", "pdf"} << "report";
    QTest::newRow("report option on estimate")
        << QStringList{"estimate", file, "--summary"} << "report";
    QTest::newRow("report option on check")
        << QStringList{"check", file, "--output", pdf} << "no options";
}

void CliReportTest::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run r = run(arguments);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QFile::exists(output("usage.pdf")));
}

// The export's checks refuse with their message on standard error, exit 1, and write
// nothing.
void CliReportTest::commonChecks_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no systems") << caseFile("no_systems")
                                << QByteArray("Project does not contain any systems!\n");
    QTest::newRow("absent file") << output("absent.QVRProj") << QByteArray();
}

void CliReportTest::commonChecks() {
    QFETCH(QString, file);
    QFETCH(QByteArray, message);
    QFile::remove(output("refused.pdf"));
    const Run r =
        run({QStringLiteral("report"), file, QStringLiteral("--output"), output("refused.pdf")});
    QCOMPARE(r.exitCode, 1);
    if (!message.isEmpty())
        QVERIFY2(r.err.endsWith(message), r.err.constData());
    QVERIFY(!r.err.isEmpty());
    QVERIFY(!QFile::exists(output("refused.pdf")));
}

void CliReportTest::pages_data() {
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("pages");

    QTest::newRow("summary") << "worked_example" << QStringList{"--summary"} << 1;
    // The stored choices' defaults: everything. The total-system charts, then each
    // system's data page and two chart pages.
    QTest::newRow("full, defaults") << "kw_mixed_drives" << QStringList{} << 1 + 3 * 5;
    QTest::newRow("PCC2 current only")
        << "kw_mixed_drives" << QStringList{"--graphs", "5"} << 2 * 5;
    QTest::newRow("data pages only")
        << "kw_mixed_drives" << QStringList{"--no-chart-pages", "--graphs", "none"} << 5;
    // The assessment page after the summary, or after the total-system charts.
    QTest::newRow("summary and assessment")
        << "worked_example" << QStringList{"--summary", "--assessment"} << 2;
    QTest::newRow("full and assessment")
        << "kw_mixed_drives" << QStringList{"--assessment"} << 2 + 3 * 5;
    QTest::newRow("no assessment")
        << "worked_example" << QStringList{"--summary", "--no-assessment"} << 1;
}

// The report has the pages its choices plan, with the systems' titles on them.
void CliReportTest::pages() {
    QFETCH(QString, caseName);
    QFETCH(QStringList, options);
    QFETCH(int, pages);
    const QString pdf = output("report.pdf");
    const Run r = run(QStringList{QStringLiteral("report"), caseFile(qPrintable(caseName)),
                                  QStringLiteral("--output"), pdf} +
                      options);
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(quorvane::tests::pdfPageCount(pdf), pages);
    const QString text = quorvane::tests::pdfText(pdf);
    if (pages > 1 && caseName == u"kw_mixed_drives")
        QVERIFY(text.contains(QStringLiteral("Conveyor motors")));
    QCOMPARE(text.contains(QStringLiteral("IEEE 519-2014 / 2022 Assessment")),
             options.contains(QStringLiteral("--assessment")));
}

// Each format by the desktop export's writers, at PATH as given. GIF, BMP and JPG write
// one picture a page: a one-page report at PATH itself, a longer one as PATH's name with
// "-001", "-002" … before its suffix.
void CliReportTest::formats_data() {
    QTest::addColumn<QString>("format");  // empty: no --format
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("files");
    // The worked example's full report with the default choices: the total-system charts,
    // then the system's data page and its two chart pages.
    const QStringList fourPages = {"-001", "-002", "-003", "-004"};
    const auto series = [&](const char* suffix) {
        QStringList names;
        for (const QString& page : fourPages)
            names << QStringLiteral("report") + page + QLatin1Char('.') + QLatin1String(suffix);
        return names;
    };
    QTest::newRow("default") << "" << QStringList{} << "report.pdf" << QStringList{"report.pdf"};
    QTest::newRow("pdf") << "pdf" << QStringList{} << "report.pdf" << QStringList{"report.pdf"};
    QTest::newRow("PDF, any case")
        << "PDF" << QStringList{} << "report.pdf" << QStringList{"report.pdf"};
    QTest::newRow("rtf") << "rtf" << QStringList{} << "report.rtf" << QStringList{"report.rtf"};
    QTest::newRow("html") << "html" << QStringList{} << "report.html" << QStringList{"report.html"};
    QTest::newRow("tif") << "tif" << QStringList{} << "report.tif" << QStringList{"report.tif"};
    QTest::newRow("gif, one page")
        << "gif" << QStringList{"--summary"} << "report.gif" << QStringList{"report.gif"};
    QTest::newRow("gif, four pages") << "gif" << QStringList{} << "report.gif" << series("gif");
    QTest::newRow("bmp, four pages") << "bmp" << QStringList{} << "report.bmp" << series("bmp");
    QTest::newRow("jpg, four pages") << "jpg" << QStringList{} << "report.jpg" << series("jpg");
    // PATH is taken as it is: no suffix is added.
    QTest::newRow("pdf without a suffix")
        << "pdf" << QStringList{} << "report" << QStringList{"report"};
}

void CliReportTest::formats() {
    QFETCH(QString, format);
    QFETCH(QStringList, options);
    QFETCH(QString, output);
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    QStringList arguments = {QStringLiteral("report"), caseFile("worked_example"),
                             QStringLiteral("--output"), dir.filePath(output)};
    if (!format.isEmpty())
        arguments << QStringLiteral("--format") << format;

    const Run r = run(arguments + options);

    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY(r.out.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), files);
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly) && file.size() > 0, qPrintable(name));
        if (format.isEmpty() || format.compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0)
            QVERIFY(file.read(5) == "%PDF-");
    }
}

// A file that cannot be written: exit 1 with the reason, nothing left behind.
void CliReportTest::unwritableOutput() {
    const QString pdf = output("missing/summary.pdf");
    const Run r = run({QStringLiteral("report"), caseFile("worked_example"),
                       QStringLiteral("--output"), pdf, QStringLiteral("--summary")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("could not be written to \"" + pdf.toUtf8() + "\""), r.err.constData());
    QVERIFY(!QFile::exists(pdf));
}

QTEST_GUILESS_MAIN(CliReportTest)
#include "test_cli_report.moc"
