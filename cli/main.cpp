// quorvane-cli: the estimate without a window, through the same reader, transfer and
// refresh as the desktop program.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSettings>
#include <QStringList>
#include <cstdio>

#include "cli/EstimateOutput.h"
#include "project/Messages.h"
#include "project/OverloadBlinker.h"
#include "project/ParameterTable.h"
#include "project/ProgramOptions.h"
#include "project/ProjectFile.h"
#include "project/Settings.h"
#include "project/Workspace.h"
#include "results/ChartData.h"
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

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setOrganizationName(QStringLiteral("Tessaly"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_DISPLAY_VERSION));
    QCoreApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Harmonic estimate of a project file without a window.\n\n"
                       "Commands:\n"
                       "  check FILE      check a project file; prints nothing when it is sound\n"
                       "  estimate FILE   print the estimate of a project file"));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("estimate: print one JSON object."));
    const QCommandLineOption limitsOption(
        QStringLiteral("voltage-limits"),
        QStringLiteral("estimate: IEEE voltage THD limits (special, general, dedicated, %) for "
                       "this run only."),
        QStringLiteral("S,G,D"));
    parser.addOption(jsonOption);
    parser.addOption(limitsOption);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("check or estimate"));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("a project file"));

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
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

    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return usageError(QStringLiteral("missing command"));
    const QString command = args.first();
    if (command != QLatin1String("check") && command != QLatin1String("estimate"))
        return usageError(QStringLiteral("unknown command '%1'").arg(command));
    if (args.size() < 2)
        return usageError(QStringLiteral("missing FILE"));
    if (args.size() > 2)
        return usageError(QStringLiteral("too many arguments"));
    const QString file = args.at(1);
    const bool estimate = command == QLatin1String("estimate");
    if (!estimate && (parser.isSet(jsonOption) || parser.isSet(limitsOption)))
        return usageError(QStringLiteral("check takes no options"));

    // Program options from the user's settings, as the desktop program reads them.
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

    project::Workspace w(options);
    if (w.startupError()) {
        printErr(*w.startupError());
        return kExitRefused;
    }
    if (!readProject(file, estimate, w))
        return kExitRefused;
    if (!estimate)
        return kExitOk;

    // As the Open command, system 1 on the system page (the file's unit is taken for this
    // run only, the settings keep theirs); then the refresh of a wizard being shown.
    project::AdoptLoadedProject(w, nullptr, project::OpenedSystemPage::FirstSystem);
    // The wizard's own refresh; its error box goes to standard error below, once.
    class Silent : public project::MessageSink {
      public:
        project::MessageAnswer showMessage(project::MessageKind, const QString&,
                                           project::MessageButtons) override {
            return project::MessageAnswer::Ok;
        }
    } silent;
    project::OverloadBlinker blinker(w.form);
    results::ChartSet charts;
    results::ResultsDisplay display(w, blinker, silent, charts, QLocale::c());
    display.RefreshResults();
    const std::optional<engine::CalcError> error = display.lastRefreshError();

    printOut(parser.isSet(jsonOption) ? cli::EstimateJson(file, w, error)
                                      : cli::EstimateSummary(file, w, error));
    if (error)
        printErr(QString::fromLatin1(engine::CalcErrorText(*error)));
    return error ? kExitRefused : kExitOk;
}
