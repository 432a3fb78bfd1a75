#include "shell/DesktopProgram.h"

#include <QUrl>

#include "project/ProgramOptions.h"
#include "project/Settings.h"
#include "project/Wizard.h"
#include "report/ReportCommands.h"
#include "results/ResultsDisplay.h"
#include "shell/Calculator.h"
#include "shell/Link.h"
#include "shell/SystemsStep.h"

namespace quorvane::shell {

DesktopProgram::DesktopProgram(project::TReg& settings, project::UserInterface& ui)
    : workspace(project::LoadProgramOptions(settings)), session(workspace, settings, ui),
      window(session, workspace, settings), about(&window),
      setup(workspace.options, settings, &window), logo(workspace.options, ui, &setup),
      limits(workspace.options, &window), help(&window),
      wizard(workspace, settings, ui, wizardServices(), &window),
      report(workspace, session, ui, wizard.display(), &wizard), email(&wizard) {
    setup.setCompanyLogoDialog(&logo);
    window.setWizard(&wizard);
    email.setCreate([this](const report::EmailFields& fields, const report::EmailStatus& status) {
        report.CreateEmail(fields, status, &email);
    });
    session.showSystemsStep = [this] { wizard.controller().TabChanged(2); };

    // Program Setup's options are loaded when the main window first shows; saved options
    // reach the engine's voltage limits at once, and the charts' value labels follow the
    // resolution chosen there.
    window.onLoadOptions = [this] { setup.Load_OPT(); };
    QObject::connect(&setup, &ProgramSetupDialog::optionsSaved, &setup,
                     [this] { workspace.engine.setOptions({workspace.options.VoltageLimits}); });
    window.onProgramSetup = [this] {
        setup.setProjectActive(session.ProjectActive());
        setup.exec();
        wizard.display().ShowAllValues();
    };

    window.onLimits = [this] { limits.exec(); };
    help.setChmFile(QStringLiteral("QVR_32.chm"));
    window.onHelpContents = [this] { help.HelpTopic(QStringLiteral("HLP_CONTENTS")); };
    window.onCalculator = [] { StartCalculator(); };
    window.onVisitWeb = [] { OpenWithDesktop(QUrl(QString::fromLatin1(kMakerWebAddress))); };
    window.onAbout = [this] { about.exec(); };
}

// What the wizard asks of the rest of the program. Called while the members are being
// built: the functions only capture `this` and use the members when they run.
WizardServices DesktopProgram::wizardServices() {
    WizardServices services;
    services.showHelp = [this] { help.HelpTopic(QStringLiteral("HLP_CONTENTS")); };
    services.startCalculator = [] { StartCalculator(); };
    services.editContactInformation = [this] {
        setup.setProjectActive(session.ProjectActive());
        setup.showPage(ProgramSetupDialog::ReportLayoutPage);
        setup.exec();
    };
    services.editReportLayout = [this] {
        setup.setProjectActive(session.ProjectActive());
        setup.showPage(ProgramSetupDialog::PreferencesPage);
        setup.exec();
    };
    services.previewReport = [this] { report.PreviewReport(); };
    services.printReport = [this] { report.PrintReport(); };
    services.exportReport = [this] { report.ExportReport(); };
    services.emailReport = [this] { report.EmailReport(email); };
    services.viewLimits = [this] { limits.exec(); };
    services.applyMitigation = [this](const engine::AdvisorResult& result) {
        return project::ApplyMitigationToCopy(session, workspace, result);
    };
    services.showHelpTopic = [this](const QString& topic) { help.HelpTopic(topic); };
    services.saveProject = [this] { session.SaveProject(); };
    services.saveProjectAs = [this] { session.SaveProjectAs(); };
    services.updateStatusBar = [this] { session.UpdateStatusBar(); };
    services.projectReopened = [this] { return session.ProjectReopened; };
    services.spectraExportPlace = [this] {
        // The dialogs' folder is the project's own once it has been saved.
        return results::SpectraExportPlace{session.dialogDirectory(),
                                           report::ReportBaseName(session.ProjectFileName)};
    };
    return services;
}

}  // namespace quorvane::shell
