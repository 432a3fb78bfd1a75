// The desktop program as one object: the workspace, the project session, the main window,
// the wizard and the dialogs, and the connections between them. The program's entry
// point builds one; so do the tests, with their own user interface and settings.
#pragma once

#include "project/ProjectSession.h"
#include "project/Workspace.h"
#include "shell/AboutDialog.h"
#include "shell/CompanyLogoDialog.h"
#include "shell/EmailReportDialog.h"
#include "shell/Help.h"
#include "shell/LimitsInfoDialog.h"
#include "shell/MainWindow.h"
#include "shell/ProgramSetupDialog.h"
#include "shell/ReportOutput.h"
#include "shell/WizardDialog.h"

namespace quorvane::project {
class TReg;
class UserInterface;
}  // namespace quorvane::project

namespace quorvane::shell {

class DesktopProgram {
  public:
    // The options are loaded from `settings`; every question, message box and file dialog
    // goes through `ui`. Both must outlive the program.
    DesktopProgram(project::TReg& settings, project::UserInterface& ui);
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    // Declared in the order they are built; the windows are hidden until shown.
    project::Workspace workspace;
    project::ProjectSession session;
    MainWindow window;
    AboutDialog about;
    ProgramSetupDialog setup;
    CompanyLogoDialog logo;
    TLimInfo limits;
    THelp help;
    WizardDialog wizard;
    ReportOutput report;
    EmailReportDialog email;

  private:
    WizardServices wizardServices();
};

}  // namespace quorvane::shell
