#include "shell/WizardPages.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "shell/wizard/WizardSteps.h"
#include "shell/wizard/WizardWidgets.h"

namespace quorvane::shell {

namespace {

using namespace wizard;

// ---- Introduction panel ----------------------------------------------------------------

QFrame* buildIntro(QWidget* root) {
    auto* panel = new QFrame(root);
    setName(panel, "pnlIntro");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel);

    QLabel* welcome = heading(panel, "Welcome to the Quorvane");
    QFont large = welcome->font();
    large.setPointSizeF(large.pointSizeF() * 1.6);
    welcome->setFont(large);
    layout->addWidget(welcome);
    layout->addWidget(note(panel, "Follow each step to complete your harmonics estimation."));

    auto* steps = new QGridLayout;
    const char* captions[] = {"Project and Customer Information", "Utility Information",
                              "Define System(s) / Project Overview", "Harmonics Estimation",
                              "View, Print or E-mail Harmonics Report"};
    int row = 0;
    for (const char* caption : captions) {
        QLabel* number = heading(panel, "");
        number->setText(QString::number(row + 1));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        steps->addWidget(number, row, 0);
        steps->addWidget(label(panel, caption), row, 1);
        ++row;
    }
    steps->setColumnStretch(1, 1);
    steps->setHorizontalSpacing(12);
    layout->addSpacing(12);
    layout->addLayout(steps);
    layout->addStretch(1);

    layout->addWidget(checkBox(panel, "ShowIntro", "Show introduction screen"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button(panel, "btnStartProject", "&Start Project", "Proceed to Step 1."));
    buttons->addWidget(button(panel, "btnIntroHelp", "&Help", "Get Help!"));
    buttons->addWidget(button(panel, "btnMainMenu", "&Main Menu", "Go back to the main menu"));
    layout->addLayout(buttons);

    panel->setHidden(true);
    return panel;
}

// ---- Button bar, problem line, chart panel ---------------------------------------------

QWidget* buildButtonBar(QWidget* root) {
    auto* bar = new QWidget(root);
    setName(bar, "pnlButtons");
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button(bar, "btnHelp", "&Help"));
    layout->addWidget(button(bar, "btnCalculator", "&Calculator", "Use calculator"));
    layout->addStretch(1);
    layout->addWidget(button(bar, "btnGoBack", "&Go Back", "Go back one step"));
    layout->addWidget(button(bar, "btnContinue", "&Continue", "Continue to next step!"));
    QPushButton* close = button(bar, "btnClose", "&Close");
    close->setHidden(true);
    layout->addWidget(close);
    return bar;
}

QWidget* buildGraphs(QWidget* root) {
    auto* panel = new QWidget(root);
    setName(panel, "pnlGraphs");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QTabWidget(panel);
    setName(tabs, "pgcGraphs");
    tabs->addTab(chartPage("PCC1_GR01", "PCC1_MAIN_ITHD_CHART_M1", "PCC1_MAIN_ITHDValues", "%Irms",
                           "FUND_APMS_PCC1", ""),
                 QStringLiteral("Irms (PCC1)"));
    tabs->addTab(chartPage("PCC1_GR02", "PCC1_MAIN_VTHD_CHART_M1", "PCC1_MAIN_VTHDValues", "%Vrms",
                           "FUND_VOLTS_PCC1", ""),
                 QStringLiteral("Vrms (PCC1)"));
    tabs->addTab(chartPage("PCC2_GR01", "PCC2_MAIN_ITHD_CHART_M1", "PCC2_MAIN_ITHDValues", "%Irms",
                           "FUND_APMS_PCC2", ""),
                 QStringLiteral("Irms (PCC2)"));
    tabs->addTab(chartPage("PCC2_GR02", "PCC2_MAIN_VTHD_CHART_M1", "PCC2_MAIN_VTHDValues", "%Vrms",
                           "FUND_VOLTS_PCC2", ""),
                 QStringLiteral("Vrms (PCC2)"));
    layout->addWidget(tabs, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button(panel, "btnGraphGoBack", "&Go Back", "Go back to previous screen"));
    QPushButton* exportSpectra = button(panel, "btnExportSpectra", "",
                                        "Save the spectra of the project and of every system as "
                                        "a CSV table");
    exportSpectra->setText(QStringLiteral("Export Spectra (CSV)\u2026"));
    buttons->addWidget(exportSpectra);
    buttons->addWidget(button(panel, "btnPrintPage", "&Print Page", "Print graph"));
    layout->addLayout(buttons);
    panel->setHidden(true);
    return panel;
}

}  // namespace

WizardPages BuildWizardPages(QWidget* root) {
    WizardPages pages;
    if (root == nullptr || root->layout() != nullptr) {
        return pages;
    }
    pages.root = root;
    auto* layout = new QVBoxLayout(root);

    pages.intro = buildIntro(root);
    layout->addWidget(pages.intro, 1);

    auto* steps = new QTabWidget(root);
    setName(steps, "PageControl");
    steps->addTab(buildCustomerPage(), QStringLiteral("Step 1. Project and Customer Information"));
    steps->addTab(buildUtilityPage(), QStringLiteral("Step 2. Utility Information"));
    steps->addTab(buildSystemsPage(pages),
                  QStringLiteral("Step 3. Define System(s) / Project Overview"));
    steps->addTab(buildEstimationPage(), QStringLiteral("Step 4. Harmonics Estimation"));
    steps->addTab(buildReportPage(), QStringLiteral("Step 5. Final Report"));
    // Five long captions: let the tab bar scroll rather than widen the window.
    steps->setUsesScrollButtons(true);
    steps->setElideMode(Qt::ElideNone);
    pages.pageControl = steps;
    layout->addWidget(steps, 1);

    pages.graphs = buildGraphs(root);
    layout->addWidget(pages.graphs, 1);

    pages.buttonBar = buildButtonBar(root);
    layout->addWidget(pages.buttonBar);

    auto* problem = new QLabel(root);
    setName(problem, "ErrorMessage");
    paintRed(problem);
    problem->setMinimumHeight(problem->fontMetrics().height());
    problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pages.errorMessage = problem;
    layout->addWidget(problem);
    return pages;
}

}  // namespace quorvane::shell
