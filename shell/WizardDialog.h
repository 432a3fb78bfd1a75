// The estimation wizard "Quorvane": its pages built once, mirrored from the form model
// by the binder, driven by the wizard controller, with the systems tree of step 3.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

namespace quorvane::project {
class MessageSink;
class OverloadBlinker;
class TReg;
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
    std::function<void()> saveProject;
    std::function<void()> saveProjectAs;
    std::function<void()> updateStatusBar;
    std::function<bool()> projectReopened;  // the open project was read from a file
};

class WizardDialog : public QDialog {
    Q_OBJECT

  public:
    WizardDialog(project::Workspace& workspace, project::TReg& settings,
                 project::MessageSink& messages, WizardServices services,
                 QWidget* parent = nullptr);
    ~WizardDialog() override;

    project::Wizard& controller() { return *m_controller; }
    SystemsStep& systems() { return *m_systems; }
    project::OverloadBlinker& blinker() { return *m_blinker; }
    results::ChartSet& charts() { return *m_charts; }
    results::ResultsDisplay& display() { return *m_display; }

    // Every close path (the close buttons, Escape, the main window) stores the wizard's
    // settings before the window hides.
    void reject() override;

    // Recomputes the estimate and shows every figure and chart (RefreshResults).
    void refreshResults();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void connectSignals();
    // "&Print Page": the chart of the graph panel's open tab, on one landscape page.
    void printChartPage();

    project::Workspace& m_workspace;
    WizardServices m_services;
    std::unique_ptr<project::OverloadBlinker> m_blinker;
    std::unique_ptr<results::ChartSet> m_charts;
    std::unique_ptr<results::ResultsDisplay> m_display;
    std::unique_ptr<project::Wizard> m_controller;
    FormBinder* m_binder = nullptr;
    SystemsStep* m_systems = nullptr;
};

}  // namespace quorvane::shell
