// The desktop program: one copy at a time; a second start hands its command line to the
// running copy and ends. The first builds every window once, hidden, and runs until the
// main window closes.
#include <QPointer>
#include <QSettings>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

#include "project/ProgramOptions.h"
#include "project/ProjectSession.h"
#include "project/Settings.h"
#include "project/Wizard.h"
#include "project/Workspace.h"
#include "results/ResultsDisplay.h"
#include "shell/AboutDialog.h"
#include "shell/Application.h"
#include "shell/Calculator.h"
#include "shell/CompanyLogoDialog.h"
#include "shell/Help.h"
#include "shell/LimitsInfoDialog.h"
#include "shell/Link.h"
#include "shell/MainWindow.h"
#include "shell/ProgramSetupDialog.h"
#include "shell/QtUserInterface.h"
#include "shell/SingleInstance.h"
#include "shell/SplashScreen.h"
#include "shell/SystemsStep.h"
#include "shell/WizardDialog.h"

using namespace quorvane;

namespace {

// Program Setup loads the options when the main window is first shown; saved options
// reach the engine's voltage limits at once. (The menu command is wired with the wizard.)
void connectProgramSetup(shell::MainWindow& window, shell::ProgramSetupDialog& setup,
                         project::Workspace& workspace) {
    window.onLoadOptions = [&setup] { setup.Load_OPT(); };
    QObject::connect(&setup, &shell::ProgramSetupDialog::optionsSaved, &setup, [&workspace] {
        workspace.engine.setOptions({workspace.options.VoltageLimits});
    });
}

void connectLimits(shell::MainWindow& window, shell::TLimInfo& limits) {
    window.onLimits = [&limits] { limits.exec(); };
}

void connectHelp(shell::MainWindow& window, shell::THelp& help) {
    help.setChmFile(QStringLiteral("QVR_32.chm"));
    window.onHelpContents = [&help] { help.HelpTopic(QStringLiteral("HLP_CONTENTS")); };
}

void connectCalculator(shell::MainWindow& window) {
    window.onCalculator = [] { shell::StartCalculator(); };
}

void connectWebLink(shell::MainWindow& window) {
    window.onVisitWeb = [] {
        shell::OpenWithDesktop(QUrl(QString::fromLatin1(shell::kMakerWebAddress)));
    };
}

void connectAbout(shell::MainWindow& window, shell::AboutDialog& about) {
    window.onAbout = [&about] { about.exec(); };
}

// For the process tests only: with QUORVANE_TEST_ECHO_CAPTION set, every caption the
// main window takes is printed on its own line.
void echoCaptionsForTests(project::ProjectSession& session) {
    if (qEnvironmentVariableIsEmpty("QUORVANE_TEST_ECHO_CAPTION"))
        return;
    QObject::connect(&session, &project::ProjectSession::captionChanged, &session, [&session] {
        std::fputs(("caption: " + session.caption() + "\n").toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
    });
}

// What the wizard asks of the rest of the program.
shell::WizardServices wizardServices(project::ProjectSession& session,
                                     shell::ProgramSetupDialog& setup, shell::TLimInfo& limits,
                                     shell::THelp& help) {
    shell::WizardServices services;
    services.showHelp = [&help] { help.HelpTopic(QStringLiteral("HLP_CONTENTS")); };
    services.startCalculator = [] { shell::StartCalculator(); };
    services.editContactInformation = [&setup, &session] {
        setup.setProjectActive(session.ProjectActive);
        setup.showPage(shell::ProgramSetupDialog::ReportLayoutPage);
        setup.exec();
    };
    services.viewLimits = [&limits] { limits.exec(); };
    services.saveProject = [&session] { session.SaveProject(); };
    services.saveProjectAs = [&session] { session.SaveProjectAs(); };
    services.updateStatusBar = [&session] { session.UpdateStatusBar(); };
    services.projectReopened = [&session] { return session.ProjectReopened; };
    return services;
}

QStringList commandLine(const QStringList& arguments) {
    return arguments.mid(1);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Tessaly"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_DISPLAY_VERSION));

    shell::QuorvaneApplication app(argc, argv);
    const QStringList arguments = commandLine(QCoreApplication::arguments());

    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tessaly"),
                    QStringLiteral("Quorvane"));
    project::TReg settings(store);
    settings.setPath(QString::fromLatin1(project::kSettingsRoot));

    shell::SingleInstance instance;
    switch (instance.acquire()) {
    case shell::SingleInstance::Status::Acquired:
        break;
    case shell::SingleInstance::Status::HeldElsewhere:
        project::ProjectSession::WriteHandOff(settings, arguments);
        return EXIT_SUCCESS;
    case shell::SingleInstance::Status::Unavailable: {
        // Neither the running copy nor able to hand over: say so rather than vanish.
        const QString text =
            QStringLiteral("Tessaly Quorvane cannot start: %1.").arg(instance.errorString());
        std::fprintf(stderr, "%s\n", qPrintable(text));
        shell::QtUserInterface().showMessage(project::MessageKind::Error, text,
                                            project::MessageButtons::Ok);
        return EXIT_FAILURE;
    }
    }

    QPointer<shell::SplashScreen> splash = new shell::SplashScreen(arguments);
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    project::Workspace workspace(project::LoadProgramOptions(settings));
    shell::QtUserInterface ui;
    if (const auto& error = workspace.startupError()) {
        delete splash.data();
        ui.showMessage(project::MessageKind::Error, *error, project::MessageButtons::Ok);
        return EXIT_FAILURE;
    }

    project::ProjectSession session(workspace, settings, ui);
    shell::MainWindow window(session, workspace, settings);
    ui.setParentWidget(&window);
    shell::AboutDialog about(&window);

    shell::ProgramSetupDialog setup(workspace.options, settings, &window);
    shell::CompanyLogoDialog logo(workspace.options, ui, &setup);
    setup.setCompanyLogoDialog(&logo);
    shell::TLimInfo limits(workspace.options, &window);
    shell::THelp help(&window);

    shell::WizardDialog wizard(workspace, settings, ui,
                               wizardServices(session, setup, limits, help), &window);
    window.setWizard(&wizard);
    session.showSystemsStep = [&wizard] { wizard.controller().TabChanged(2); };
    // The charts' value labels follow the resolution chosen in Program Setup.
    window.onProgramSetup = [&setup, &session, &wizard] {
        setup.setProjectActive(session.ProjectActive);
        setup.exec();
        wizard.display().ShowAllValues();
    };

    connectProgramSetup(window, setup, workspace);
    connectLimits(window, limits);
    connectHelp(window, help);
    connectCalculator(window);
    connectWebLink(window);
    connectAbout(window, about);
    echoCaptionsForTests(session);

    window.setSplash(splash.data());
    window.setStartupFileName(splash->startupFileName());
    window.show();
    const int code = QApplication::exec();
    delete splash.data();
    return code;
}
