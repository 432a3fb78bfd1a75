// quorvane-cli: the estimate and the report without a window, through the same reader,
// transfer and refresh as the desktop program.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>
#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "cli/AdviseOutput.h"
#include "cli/EstimateOutput.h"
#include "engine/MitigationAdvisor.h"
#include "project/AdvisorSettings.h"
#include "project/Messages.h"
#include "project/OverloadBlinker.h"
#include "project/ParameterTable.h"
#include "project/ProgramOptions.h"
#include "project/ProjectFile.h"
#include "project/Settings.h"
#include "project/Workspace.h"
#include "report/ReportDocument.h"
#include "report/ReportExport.h"
#include "report/ReportPainter.h"
#include "results/ChartData.h"
#include "results/HarmonicsCsv.h"
#include "results/ResultsDisplay.h"

using namespace quorvane;
using project::ReadMode;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

void printErr(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

void printOut(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

// Messages the reader shows become lines on standard error.
class StderrMessages : public project::MessageSink {
  public:
    project::MessageAnswer showMessage(project::MessageKind, const QString& text,
                                       project::MessageButtons) override {
        printErr(text);
        return project::MessageAnswer::Ok;
    }
};

// Reads a file in check mode or, for `load`, in load mode. A load changes nothing unless
// the whole file reads, and tells the same faults as a check, so one pass does what the
// Open command's check and load passes do. Prints why a file is refused.
bool readProject(const QString& path, bool load, project::Workspace& w) {
    StderrMessages messages;
    const project::ReadResult result = project::ReadProjectFile(
        path, load ? ReadMode::Load : ReadMode::Check, w.project, messages);
    if (!result.ok && result.tooManySystems)
        printErr(QStringLiteral("more than 250 system items"));
    return result.ok;
}

std::optional<engine::VoltageThdLimits> parseLimits(const QString& text) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 3)
        return std::nullopt;
    double values[3];
    for (int i = 0; i < 3; ++i) {
        const auto value = project::ParseDecimalText(parts[i].trimmed());
        if (!value || *value < 0)
            return std::nullopt;
        values[i] = *value;
    }
    return engine::VoltageThdLimits{values[0], values[1], values[2]};
}

int usageError(const QString& message) {
    printErr(QStringLiteral("quorvane-cli: %1").arg(message));
    printErr(QStringLiteral("Try 'quorvane-cli --help'."));
    return kExitUsage;
}

// Answers every box with OK and shows nothing: the caller prints what matters once.
class Silent : public project::MessageSink {
  public:
    project::MessageAnswer showMessage(project::MessageKind, const QString&,
                                       project::MessageButtons) override {
        return project::MessageAnswer::Ok;
    }
};

// The report's options, mirroring the step-5 choices.
struct ReportOptions {
    QCommandLineOption output{QStringLiteral("output"),
                              QStringLiteral("report: the file to write (required)."),
                              QStringLiteral("PATH")};
    QCommandLineOption format{
        QStringLiteral("format"),
        QStringLiteral("report: the file's format, one of pdf (the default), rtf, html, gif, "
                       "bmp, jpg or tif. gif, bmp and jpg write one picture a page, several "
                       "pages as NAME-001.SUFFIX, NAME-002.SUFFIX ... beside PATH."),
        QStringLiteral("FORMAT")};
    QCommandLineOption summary{QStringLiteral("summary"),
                               QStringLiteral("report: the summary page only.")};
    QCommandLineOption full{QStringLiteral("full"), QStringLiteral("report: the full report.")};
    QCommandLineOption systemData{QStringLiteral("system-data"),
                                  QStringLiteral("report: with the systems' data pages.")};
    QCommandLineOption noSystemData{QStringLiteral("no-system-data"),
                                    QStringLiteral("report: without the systems' data pages.")};
    QCommandLineOption chartPages{QStringLiteral("chart-pages"),
                                  QStringLiteral("report: with the systems' chart pages.")};
    QCommandLineOption noChartPages{QStringLiteral("no-chart-pages"),
                                    QStringLiteral("report: without the systems' chart pages.")};
    QCommandLineOption assessment{
        QStringLiteral("assessment"),
        QStringLiteral("report: with the IEEE 519-2014/2022 assessment page.")};
    QCommandLineOption noAssessment{
        QStringLiteral("no-assessment"),
        QStringLiteral("report: without the IEEE 519-2014/2022 assessment page.")};
    QCommandLineOption graphs{
        QStringLiteral("graphs"),
        QStringLiteral("report: the graphs to include, e.g. 1,2,5, or none: 1/2 total system "
                       "current/voltage, 3/4 PCC1 current/voltage, 5/6 PCC2 current/voltage."),
        QStringLiteral("LIST")};

    QList<QCommandLineOption> all() const {
        return {output,       summary, full,       systemData,   noSystemData, chartPages,
                noChartPages, graphs,  assessment, noAssessment, format};
    }
};

// The export format named by --format, in any case; std::nullopt for an unknown name.
std::optional<report::ExportFormat> parseFormat(const QString& text) {
    for (int index = 0; index < report::kExportFormatCount; ++index) {
        const auto format = static_cast<report::ExportFormat>(index);
        // The suffix without its dot is the format's name: "pdf", "rtf", "html" …
        if (text.compare(report::ExportSuffix(format).mid(1), Qt::CaseInsensitive) == 0)
            return format;
    }
    return std::nullopt;
}

// "1,2,5" or "none" as the six graph choices; std::nullopt for anything else.
std::optional<std::array<bool, 6>> parseGraphs(const QString& text) {
    std::array<bool, 6> graphs{};
    if (text.trimmed() == u"none")
        return graphs;
    for (const QString& part : text.split(u',')) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        if (!ok || number < 1 || number > 6)
            return std::nullopt;
        graphs[static_cast<std::size_t>(number - 1)] = true;
    }
    return graphs;
}

// The stored step-5 choices changed by the options, with the rules of step 5: a chart page
// needs one of the graphs 3 to 6, and a full report one of its two sections. An empty
// error when they make a report.
report::ReportChoices reportChoices(const QCommandLineParser& parser, const ReportOptions& o,
                                    const project::TReg& settings, QString& error) {
    report::ReportChoices choices = report::ReportChoicesFromSettings(settings);
    const std::pair<const QCommandLineOption*, const QCommandLineOption*> pairs[] = {
        {&o.summary, &o.full},
        {&o.systemData, &o.noSystemData},
        {&o.chartPages, &o.noChartPages},
        {&o.assessment, &o.noAssessment}};
    for (const auto& [on, off] : pairs) {
        if (parser.isSet(*on) && parser.isSet(*off)) {
            error = QStringLiteral("--%1 and --%2 exclude each other")
                        .arg(on->names().constFirst(), off->names().constFirst());
            return choices;
        }
    }
    if (parser.isSet(o.summary) || parser.isSet(o.full))
        choices.summaryOnly = parser.isSet(o.summary);
    if (parser.isSet(o.systemData) || parser.isSet(o.noSystemData))
        choices.systemData = parser.isSet(o.systemData);
    if (parser.isSet(o.chartPages) || parser.isSet(o.noChartPages))
        choices.chartPages = parser.isSet(o.chartPages);
    if (parser.isSet(o.assessment) || parser.isSet(o.noAssessment))
        choices.assessment = parser.isSet(o.assessment);
    if (parser.isSet(o.graphs)) {
        const auto graphs = parseGraphs(parser.value(o.graphs));
        if (!graphs) {
            error = QStringLiteral("--graphs takes numbers 1 to 6 separated by commas, or none");
            return choices;
        }
        choices.graphs = *graphs;
    }
    if (choices.summaryOnly)
        return choices;

    const auto& g = choices.graphs;
    const bool anyChartPageGraph = g[2] || g[3] || g[4] || g[5];
    if (choices.chartPages && !anyChartPageGraph) {
        if (parser.isSet(o.chartPages) && parser.isSet(o.graphs)) {
            error = QStringLiteral("--chart-pages needs one of the graphs 3 to 6");
            return choices;
        }
        // As on step 5: unticking the last chart-page graph drops the chart pages, and
        // ticking the chart pages without one ticks all four.
        if (parser.isSet(o.graphs))
            choices.chartPages = false;
        else
            choices.graphs = {g[0], g[1], true, true, true, true};
    }
    if (!choices.systemData && !choices.chartPages)
        error = QStringLiteral("Atleast one report section has to be selected!");
    return choices;
}

// Checks and prepares the report of the refreshed project as the export does, and writes
// it in `format` by the export's own writers.
int writeReport(project::Workspace& w, results::ResultsDisplay& display,
                const report::ReportChoices& choices, report::ExportFormat format,
                const QString& output) {
    StderrMessages messages;
    if (!report::CheckReportAllowed(report::ReportPath::Export, true, w, messages))
        return kExitRefused;
    const std::optional<report::ReportDocument> document =
        report::PrepareReport(w, display, choices, QDate::currentDate());
    if (!document)
        return kExitRefused;
    QString error;
    const report::ExportResult result = report::WriteReport(
        *document, format, output, report::DefaultReportPageLayout(QLocale::system()), {}, &error);
    if (result == report::ExportResult::Written)
        return kExitOk;
    printErr(error);  // it names the file and the reason
    return kExitRefused;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setOrganizationName(QStringLiteral("Tessaly"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_DISPLAY_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Harmonic estimate and report of a project file without a window.\n\n"
        "Commands:\n"
        "  check FILE                  check a project file; prints nothing when it is sound\n"
        "  estimate FILE               print the estimate of a project file; --csv prints\n"
        "                              every spectrum (orders 1 to 50 at PCC1 and PCC2, of\n"
        "                              the project and of each system alone) as one CSV\n"
        "                              table\n"
        "  report FILE --output PATH   write the project's report as a file, a PDF file\n"
        "                              unless --format names another format\n"
        "  advise FILE                 the cheapest front-end changes that make the project\n"
        "                              pass --target (519-2014 unless given), each figure the\n"
        "                              advisor's margin below its limit; an active filter is\n"
        "                              counted with 5 % current THD, not as ideal. Exit 0 when\n"
        "                              changes were found or none are needed, 1 when none are\n"
        "                              enough"));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("estimate, advise: print one JSON object."));
    const QCommandLineOption csvOption(
        QStringLiteral("csv"),
        QStringLiteral("estimate: print the spectra as one CSV table (RFC 4180, UTF-8, CR LF, "
                       "a header row, '.' as the decimal point) with the JSON's figures."));
    const QCommandLineOption targetOption(
        QStringLiteral("target"),
        QStringLiteral("advise: the verdicts to pass, one of 519-1992 (the program's general "
                       "verdicts), 519-2014 (the default) or 519-2022."),
        QStringLiteral("TARGET"));
    const QCommandLineOption limitsOption(
        QStringLiteral("voltage-limits"),
        QStringLiteral(
            "estimate, report, advise: IEEE voltage THD limits (special, general, dedicated, "
            "%) for this run only."),
        QStringLiteral("S,G,D"));
    const ReportOptions reportOptions;
    parser.addOption(jsonOption);
    parser.addOption(csvOption);
    parser.addOption(limitsOption);
    parser.addOption(targetOption);
    parser.addOptions(reportOptions.all());
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("check, estimate, report or advise"));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("a project file"));

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    const QStringList args = parser.positionalArguments();
    const QString command = args.isEmpty() ? QString() : args.first();
    const bool reportCommand = command == u"report";

    // The report paints text, which takes the GUI's fonts. A server has no display: there
    // the offscreen platform serves, unless the caller chose a platform.
    std::unique_ptr<QCoreApplication> app;
    if (reportCommand) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    if (parser.isSet(helpOption)) {
        printOut(parser.helpText().toLocal8Bit());
        return kExitOk;
    }
    if (parser.isSet(versionOption)) {
        printOut(QStringLiteral("quorvane-cli %1\n")
                     .arg(QCoreApplication::applicationVersion())
                     .toLocal8Bit());
        return kExitOk;
    }

    if (args.isEmpty())
        return usageError(QStringLiteral("missing command"));
    const bool estimate = command == u"estimate";
    const bool advise = command == u"advise";
    if (command != u"check" && !estimate && !reportCommand && !advise)
        return usageError(QStringLiteral("unknown command '%1'").arg(command));
    if (args.size() < 2)
        return usageError(QStringLiteral("missing FILE"));
    if (args.size() > 2)
        return usageError(QStringLiteral("too many arguments"));
    const QString file = args.at(1);
    const QList<QCommandLineOption> reportOptionList = reportOptions.all();
    const bool reportOptionSet =
        std::any_of(reportOptionList.cbegin(), reportOptionList.cend(),
                    [&parser](const QCommandLineOption& o) { return parser.isSet(o); });
    if (command == u"check" &&
        (parser.isSet(jsonOption) || parser.isSet(csvOption) || parser.isSet(limitsOption) ||
         parser.isSet(targetOption) || reportOptionSet))
        return usageError(QStringLiteral("check takes no options"));
    if ((estimate || advise) && reportOptionSet)
        return usageError(QStringLiteral("the report's options go with the report command"));
    if (!estimate && parser.isSet(csvOption))
        return usageError(QStringLiteral("--csv goes with the estimate command"));
    if (parser.isSet(csvOption) && parser.isSet(jsonOption))
        return usageError(QStringLiteral("--csv and --json exclude each other"));
    if (!advise && parser.isSet(targetOption))
        return usageError(QStringLiteral("--target goes with the advise command"));
    engine::AdvisorTarget target = engine::AdvisorTarget::Ieee519_2014;
    if (parser.isSet(targetOption)) {
        const QByteArray key = parser.value(targetOption).toLatin1();
        const auto named = engine::AdvisorTargetFromKey(std::string_view(key.constData()));
        if (!named)
            return usageError(QStringLiteral("--target takes 519-1992, 519-2014 or 519-2022, "
                                             "not '%1'")
                                  .arg(parser.value(targetOption)));
        target = *named;
    }
    if (reportCommand && parser.isSet(jsonOption))
        return usageError(QStringLiteral("report takes no --json"));
    if (reportCommand && parser.value(reportOptions.output).isEmpty())
        return usageError(QStringLiteral("report needs --output PATH"));

    // Program options and report choices from the user's settings, as the desktop program
    // reads them.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope,
                    QCoreApplication::organizationName(), QCoreApplication::applicationName());
    project::TReg settings(store);
    project::ProgramOptions options = project::LoadProgramOptions(settings);
    if (parser.isSet(limitsOption)) {
        const auto limits = parseLimits(parser.value(limitsOption));
        if (!limits)
            return usageError(QStringLiteral("--voltage-limits takes three numbers S,G,D"));
        options.VoltageLimits = *limits;
    }
    report::ReportChoices choices;
    report::ExportFormat format = report::ExportFormat::Pdf;
    if (reportCommand) {
        if (parser.isSet(reportOptions.format)) {
            const auto named = parseFormat(parser.value(reportOptions.format));
            if (!named)
                return usageError(QStringLiteral("--format takes pdf, rtf, html, gif, bmp, jpg "
                                                 "or tif, not '%1'")
                                      .arg(parser.value(reportOptions.format)));
            format = *named;
        }
        QString error;
        choices = reportChoices(parser, reportOptions, settings, error);
        if (!error.isEmpty())
            return usageError(error);
    }

    project::Workspace w(options);
    if (w.startupError()) {
        printErr(*w.startupError());
        return kExitRefused;
    }
    if (!readProject(file, estimate || reportCommand || advise, w))
        return kExitRefused;
    if (command == u"check")
        return kExitOk;

    // As the Open command, system 1 on the system page (the file's unit is taken for this
    // run only, the settings keep theirs); then the refresh of a wizard being shown. The
    // wizard's own error box goes to standard error below, once. The report shows the
    // figures in the user's number format, as the desktop's report does; the estimate in
    // one format everywhere.
    project::AdoptLoadedProject(w, nullptr, project::OpenedSystemPage::FirstSystem);
    Silent silent;
    project::OverloadBlinker blinker(w.form);
    results::ChartSet charts;
    results::ResultsDisplay display(w, blinker, silent, charts,
                                    reportCommand ? QLocale::system() : QLocale::c());
    display.RefreshResults();
    const std::optional<engine::CalcError> error = display.lastRefreshError();

    if (reportCommand) {
        // A report of figures the calculation could not finish would mislead.
        if (error) {
            printErr(QString::fromLatin1(engine::CalcErrorText(*error)));
            return kExitRefused;
        }
        return writeReport(w, display, choices, format, parser.value(reportOptions.output));
    }

    if (advise) {
        // Advice on figures the calculation could not finish would mislead.
        if (error) {
            printErr(QString::fromLatin1(engine::CalcErrorText(*error)));
            return kExitRefused;
        }
        engine::AdvisorOptions defaults;
        defaults.target = target;
        defaults.pcc1Specified = w.options.SpecifyPcc1;
        const engine::AdvisorOptions advisorOptions =
            project::ReadAdvisorOptions(settings, defaults);
        const engine::AdvisorResult result =
            engine::AdviseMitigation(w.engine, w.systems, advisorOptions);
        printOut(parser.isSet(jsonOption) ? cli::AdviseJson(file, w, advisorOptions, result)
                                          : cli::AdviseSummary(file, w, advisorOptions, result));
        return result.feasible ? kExitOk : kExitRefused;
    }

    if (parser.isSet(csvOption))
        printOut(results::SpectraCsv(w));
    else
        printOut(parser.isSet(jsonOption) ? cli::EstimateJson(file, w, error)
                                          : cli::EstimateSummary(file, w, error));
    if (error)
        printErr(QString::fromLatin1(engine::CalcErrorText(*error)));
    return error ? kExitRefused : kExitOk;
}
