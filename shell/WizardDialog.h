// The estimation wizard "Quorvane": its pages built once, mirrored from the form model
// by the binder, driven by the wizard controller, with the systems tree of step 3.
#pragma once

#include <QDialog>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>

#include "project/MitigationCommand.h"
#include "results/HarmonicsCsv.h"

class QPushButton;

namespace quorvane::project {
class MessageSink;
class OverloadBlinker;
class TReg;
class UserInterface;
class Wizard;
class Workspace;
}  // namespace quorvane::project

namespace quorvane::results {
class ChartSet;
class ResultsDisplay;
}  // namespace quorvane::results

namespace quorvane::shell {

class FormBinder;
class SystemsStep;

// What the rest of the program does for the wizard; empty functions do nothing.
struct WizardServices {
    std::function<void()> showHelp;  // help topic HLP_CONTENTS
    std::function<void()> startCalculator;
    std::function<void()> editContactInformation;  // Program Setup on "Report Layout", modal
    std::function<void()> editReportLayout;        // Program Setup on its first page, modal
    // The report's outputs; an empty one is offered greyed.
    std::function<void()> previewReport;
    std::function<void()> printReport;
    std::function<void()> exportReport;
    std::function<void()> emailReport;
    std::function<void()> viewLimits;  // the IEEE Information dialog, modal
    // "Apply to a copy" of the mitigation advisor (project::ApplyMitigationToCopy).
    std::function<project::CopyOutcome(const engine::AdvisorResult&)> applyMitigation;
    std::function<void(const QString& topic)> showHelpTopic;
    std::function<void()> saveProject;
    std::function<void()> saveProjectAs;
    std::function<void()> updateStatusBar;
    std::function<bool()> projectReopened;  // the open project was read from a file
    // Where the save dialog of "Export Spectra (CSV)…" starts: the folder and the project's
    // name, as for the report's export. Empty: the spectra's exports are offered greyed.
    std::function<results::SpectraExportPlace()> spectraExportPlace;
};

// The wizard's size: the one the user left it at, 1200 x 780 the first time.
inline constexpr QSize kWizardPreferredSize{1200, 780};
// Room kept for a window manager's title bar and borders, which are not known before the
// window is first shown.
inline constexpr QMargins kWizardFrameAllowance{8, 32, 8, 8};
// Where the size the user chose is kept: "PROGRAM" / "WIZARDWIDTH" and "WIZARDHEIGHT".
inline constexpr char kWizardSizeSection[] = "PROGRAM";
inline constexpr char kWizardWidthKey[] = "WIZARDWIDTH";
inline constexpr char kWizardHeightKey[] = "WIZARDHEIGHT";

// The size the wizard opens at on a screen whose free area is `available`: `stored` (the
// user's, invalid or empty when there is none) or else `preferred`, never below `minimum`
// (what its pages need) and never larger than `available` less the window's `frame`.
QSize FitWizardSize(QSize stored, QSize preferred, QSize minimum, const QRect& available,
                    const QMargins& frame = kWizardFrameAllowance);

class WizardDialog : public QDialog {
    Q_OBJECT

  public:
    // Messages and the save dialog of the spectra's exports go through `messages`.
    WizardDialog(project::Workspace& workspace, project::TReg& settings,
                 project::UserInterface& messages, WizardServices services,
                 QWidget* parent = nullptr);
    ~WizardDialog() override;

    project::Wizard& controller() { return *m_controller; }
    SystemsStep& systems() { return *m_systems; }
    project::OverloadBlinker& blinker() { return *m_blinker; }
    results::ChartSet& charts() { return *m_charts; }
    results::ResultsDisplay& display() { return *m_display; }
    // What "Suggest mitigation…" runs; tests put their own advisor in it.
    project::MitigationCommand& mitigation() { return *m_mitigation; }

    // Every close path (the close buttons, Escape, the main window) stores the wizard's
    // settings before the window hides.
    void reject() override;
    // Before it shows, the window takes its stored size fitted to the free area of its
    // screen.
    void setVisible(bool visible) override;

    // Recomputes the estimate and shows every figure and chart (RefreshResults).
    void refreshResults();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Enter runs the page's default action.
    void keyPressEvent(QKeyEvent* event) override;
    // "&Calculator" and "&Continue" share Alt+C: it continues.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void connectSignals();
    // "&Print Page": the chart of the graph panel's open tab, on one landscape page.
    void printChartPage();
    // "Suggest mitigation…": the advisor's window; true when a copy replaced the project.
    bool suggestMitigation(project::MessageSink& messages);
    void fitToScreen();
    // The button Enter presses: on the system page "&Add System" or "&Update System",
    // on the introduction "&Start Project", on a step "&Continue"; null when none is shown.
    QPushButton* defaultButton() const;
    // The step `offset` steps from the open one, as if its tab were chosen.
    void moveStep(int offset);
    void storeSize();

    project::Workspace& m_workspace;
    project::TReg& m_settings;
    WizardServices m_services;
    std::unique_ptr<project::OverloadBlinker> m_blinker;
    std::unique_ptr<results::ChartSet> m_charts;
    std::unique_ptr<results::ResultsDisplay> m_display;
    std::unique_ptr<project::Wizard> m_controller;
    std::unique_ptr<project::MitigationCommand> m_mitigation;
    FormBinder* m_binder = nullptr;
    SystemsStep* m_systems = nullptr;
};

}  // namespace quorvane::shell
