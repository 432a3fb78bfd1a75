// Step 3 of the wizard: the systems overview (tree and tabs) and the add/edit system page
// that takes its place while open.
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string_view>

#include "engine/SystemRecord.h"
#include "project/Project.h"
#include "shell/OneLineDiagram.h"
#include "shell/WizardPages.h"
#include "shell/wizard/WizardSteps.h"
#include "shell/wizard/WizardWidgets.h"

namespace quorvane::shell::wizard {

namespace {

// ---- The overview: the systems tree and the tabs that show the selected node ------------

QWidget* buildMainSystemData() {
    QWidget* tab = page("tsMainSystemData");
    QWidget* content = scrollingPage(tab);
    auto* grid = new QGridLayout(content);
    int row = 0;
    auto addLine = [&](QLabel* caption, QLabel* value, QLabel* unit) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        if (unit != nullptr) {
            grid->addWidget(unit, row, 2);
        }
        ++row;
    };
    addLine(label(content, "System Name:"), textValue(content, "lblSystemIdentificationValue"),
            nullptr);
    addLine(label(content, "Converter Type:"), textValue(content, "lblSystemTypeValue"), nullptr);
    addLine(label(content, "DC-Link Choke/Bus Reactor:", "lblDcLinkChoke"),
            figure(content, "lblDcLinkChokeValue"), label(content, "%", "lblDcLinkChokeUnits"));
    addLine(label(content, "AC Line Reactor:", "lblAcLineReactor"),
            figure(content, "lblAcLineReactorValue"), label(content, "%", "lblAcLineReactorUnits"));
    addLine(label(content, "Power:"), figure(content, "lblPowerValue"),
            label(content, "HP", "lblPowerUnits"));
    // A fraction (0.95), so it carries no unit.
    addLine(label(content, "Efficiency:", "lblEfficiency"), figure(content, "lblEfficiencyValue"),
            nullptr);
    addLine(label(content, "Number of Systems:"), figure(content, "lblNumberOfSystemsValue"),
            nullptr);
    addLine(label(content, "Catalog Number:"), textValue(content, "lblCatalogNumberValue"),
            nullptr);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);
    return tab;
}

QWidget* buildContributionTab() {
    QWidget* tab = page("tsHarmonicsContribution");
    QWidget* content = scrollingPage(tab);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(
        buildResultTables(content,
                          {"shpStep3HideContributionPcc1",
                           {"lblAmpsFundamentalPcc1Value", "lblAmpsFundamentalPcc2Value"},
                           {"lblAmpsHarmonicsPcc1Value", "lblAmpsHarmonicsPcc2Value"},
                           {"lblIscLoadPcc1Value", "lblIscLoadPcc2Value"},
                           {"lblVThdPcc1Value", "lblVThdPcc2Value"},
                           {"lblITddPcc1Value", "lblITddPcc2Value"},
                           "shpHidePcc1",
                           {"lblSpecialPcc1Ieee519", "lblSpecialPcc2Ieee519"},
                           {"lblGeneralPcc1Ieee519", "lblGeneralPcc2Ieee519"},
                           {"lblDedicatedPcc1Ieee519", "lblDedicatedPcc2Ieee519"},
                           "lblComplianceIec",
                           {"lblIecPcc1Iec", "lblIecPcc2Iec"}},
                          false));
    layout->addWidget(buildSupply(content, {"lblContributionFrequencyValue",
                                            "lblContributionFrequencyUnits",
                                            {"lblUtilityKvaValue", "lblUserKvaValue"},
                                            {"lblUtilityVoltageValue", "lblUserVoltageValue"},
                                            {"lblUtilityZValue", "lblUserZValue"},
                                            {"lblUtilityIscValue", "lblUserIscValue"},
                                            "lblContributionLoadValue",
                                            "lblContributionLoadUnits"}));
    layout->addStretch(1);
    return tab;
}

QWidget* buildHarmonicDataTab() {
    QWidget* tab = page("tsHarmonicData");
    auto* layout = new QVBoxLayout(tab);
    auto* graphs = new QTabWidget(tab);
    setName(graphs, "pgcSystemGraphs");
    const char* fundamental = "Note: Fundamental (base frequency) is always 100%.";
    graphs->addTab(chartPage("ttsIrmsPcc1", "PCC1_MAIN_ITHD_CHART", "PCC1ITHDValues", "%Irms",
                             "lblSystemGraphNote1", fundamental),
                   QStringLiteral("Irms (PCC1)"));
    graphs->addTab(chartPage("ttsVrmsPcc1", "PCC1_MAIN_VTHD_CHART", "PCC1VTHDValues", "%Vrms",
                             "lblSystemGraphNote2", fundamental),
                   QStringLiteral("Vrms (PCC1)"));
    graphs->addTab(chartPage("ttsIrmsPcc2", "PCC2_MAIN_ITHD_CHART", "PCC2ITHDValues", "%Irms",
                             "lblSystemGraphNote3", fundamental),
                   QStringLiteral("Irms (PCC2)"));
    graphs->addTab(chartPage("ttsVrmsPcc2", "PCC2_MAIN_VTHD_CHART", "PCC2VTHDValues", "%Vrms",
                             "lblSystemGraphNote4", fundamental),
                   QStringLiteral("Vrms (PCC2)"));
    layout->addWidget(graphs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* exportSpectra =
        button(tab, "btnExportSystemSpectra", "", "Save the spectra of this system as a CSV table");
    exportSpectra->setText(QStringLiteral("Export Spectra (CSV)\u2026"));
    buttons->addWidget(exportSpectra);
    layout->addLayout(buttons);
    return tab;
}

QWidget* buildCategoryTab() {
    QWidget* tab = page("tsCategory");
    auto* grid = new QGridLayout(tab);
    grid->addWidget(heading(tab, "", "lblCategoryCaption"), 0, 0, 1, 3);
    grid->addWidget(label(tab, "Number of Systems:"), 1, 0);
    grid->addWidget(figure(tab, "lblCategorySystemsValue"), 1, 1);
    grid->addWidget(label(tab, "Total Power:"), 2, 0);
    grid->addWidget(figure(tab, "lblCategoryPowerValue"), 2, 1);
    grid->addWidget(label(tab, "HP", "lblCategoryPowerUnits"), 2, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);
    return tab;
}

QWidget* buildOverview(QWidget* parent, WizardPages& pages) {
    auto* panel = new QWidget(parent);
    setName(panel, "pnlOverview");
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* systems = new QVBoxLayout;
    auto* count = new QHBoxLayout;
    count->addWidget(label(panel, "Number of Systems:"));
    count->addWidget(figure(panel, "lblStep3NumberOfSystemsValue"));
    count->addStretch(1);
    systems->addLayout(count);
    auto* tree = new QTreeWidget(panel);
    setName(tree, "tvwSystems");
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    tree->setMinimumWidth(220);
    pages.systemsTree = tree;
    systems->addWidget(tree, 1);
    auto* treeButtons = new QGridLayout;
    treeButtons->addWidget(button(panel, "AddSystem", "&Add System"), 0, 0);
    treeButtons->addWidget(button(panel, "EditSystem", "&Edit System"), 0, 1);
    treeButtons->addWidget(button(panel, "RemoveSystem", "&Remove System"), 1, 0);
    treeButtons->addWidget(button(panel, "PrintProject", "Print Project", "Print Project Report"),
                           1, 1);
    systems->addLayout(treeButtons);
    layout->addLayout(systems, 2);

    auto* tabs = new QTabWidget(panel);
    setName(tabs, "pgcOverview");
    QWidget* navigation = page("tsNavigation");
    auto* navigationLayout = new QVBoxLayout(navigation);
    navigationLayout->addWidget(
        note(navigation,
             "Click a system in the tree to show its data, its harmonics contribution and its "
             "harmonic spectra on these tabs; click a category to see its totals.\n\n"
             "Add System defines a new system, Edit System opens the selected system for changes "
             "and Remove System deletes it from the project. Drag a system onto another place to "
             "change the order of the systems."));
    navigationLayout->addStretch(1);
    tabs->addTab(navigation, QStringLiteral("Navigation: "));
    tabs->addTab(buildMainSystemData(), QStringLiteral("Main System Data: "));
    tabs->addTab(buildContributionTab(), QStringLiteral("Harmonics Contribution:"));
    tabs->addTab(buildHarmonicDataTab(), QStringLiteral("Harmonic Data:"));
    tabs->addTab(buildCategoryTab(), QStringLiteral("System Category: "));
    layout->addWidget(tabs, 5);
    return panel;
}

// ---- The add/edit system page ----------------------------------------------------------

QWidget* buildSystemPage(QWidget* parent, WizardPages& pages) {
    auto* panel = new QWidget(parent);
    setName(panel, "pnlSystemPage");
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    QLabel* title = heading(content, "Add System", "lblSystemPageTitle");
    QFont large = title->font();
    large.setPointSizeF(large.pointSizeF() * 1.3);
    title->setFont(large);
    grid->addWidget(title, 0, 0, 1, 2);

    QGroupBox* system = group(content, "System");
    QFormLayout* form = formLayout(system);
    addRow(form, "System Name:", edit(system, "SystemIndentification", 45));
    // The file keeps no catalog number, so the field only shows the system's ("N/A"):
    // text typed here would be dropped without a word.
    QLineEdit* catalog = edit(system, "CatalogNo", 45);
    catalog->setReadOnly(true);
    catalog->setText(QStringLiteral("N/A"));
    addRow(form, "Catalog Number:", catalog);
    auto* types = new QComboBox(system);
    setName(types, "AppType");
    for (const int id : project::AppTypeListOrder()) {
        const std::string_view caption = engine::ApplicationTypeCaption(id);
        types->addItem(QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())),
                       id);
    }
    // Long captions: the closed list may shorten them, its popup shows them whole (Qt
    // makes it as wide as the longest) and the field's tooltip names the one chosen.
    types->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    types->setMinimumContentsLength(24);
    const auto showWholeName = [types] { types->setToolTip(types->currentText()); };
    QObject::connect(types, &QComboBox::currentIndexChanged, types, showWholeName);
    showWholeName();
    pages.appType = types;
    addRow(form, "Converter Type:", types);
    QLineEdit* power = edit(system, "A109", 6);
    auto* powerCaption = new QLabel(QStringLiteral("Motor Power:"), system);
    powerCaption->setBuddy(power);
    form->addRow(powerCaption, withUnit(system, power, label(system, "HP", "lblMotorPowerUnits")));
    addRow(form, "Number of Systems:", edit(system, "A110", 6));
    // A fraction (0.95), so it carries no unit.
    QLineEdit* efficiency = edit(system, "A112", 6);
    auto* efficiencyCaption = new QLabel(QStringLiteral("Motor Efficiency:"), system);
    efficiencyCaption->setBuddy(efficiency);
    form->addRow(efficiencyCaption, efficiency);
    grid->addWidget(system, 1, 0);

    auto* diagram = new QFrame(content);
    setName(diagram, "OneLineDiagram");
    diagram->setFrameShape(QFrame::StyledPanel);
    auto* diagramLayout = new QVBoxLayout(diagram);
    diagramLayout->setContentsMargins(2, 2, 2, 2);
    auto* view = new OneLineDiagramView(diagram);
    setName(view, "OneLineDiagramView");
    diagramLayout->addWidget(view);
    pages.diagramHost = diagram;
    pages.diagramView = view;
    grid->addWidget(diagram, 1, 1);

    QGroupBox* load = group(content, "Total System Load");
    auto* loadGrid = new QGridLayout(load);
    loadGrid->addWidget(label(load, "Utility (PPC1):"), 0, 0);
    loadGrid->addWidget(label(load, "", "PCC1LOAD"), 0, 1);
    loadGrid->addWidget(overloaded(load, "PCC1LOAD_OL2"), 0, 2);
    loadGrid->addWidget(label(load, "User (PCC2):"), 1, 0);
    loadGrid->addWidget(label(load, "", "PCC2LOAD"), 1, 1);
    loadGrid->addWidget(overloaded(load, "PCC2LOAD_OL2"), 1, 2);
    loadGrid->setColumnMinimumWidth(1, textWidth(load, QStringLiteral("9,999.9 %")));
    loadGrid->setColumnStretch(3, 1);
    grid->addWidget(load, 2, 0, Qt::AlignTop);

    // The controller shows one of the two small charts at a time (by "Voltage").
    auto* charts = new QVBoxLayout;
    charts->addWidget(checkBox(content, "chkVoltage", "Voltage",
                               "Check for voltage graph, uncheck for current graph"));
    // Tall enough for the title and the axis labels to leave the plot room for the whole
    // left axis title ("Harmonic Voltage (%)"): the page scrolls before it is squashed.
    charts->addWidget(chartHost(content, "ITHD_CHART_MINI", {240, 260}), 1);
    charts->addWidget(chartHost(content, "VTHD_CHART_MINI", {240, 260}), 1);
    grid->addLayout(charts, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    outer->addWidget(scrolled(panel, content), 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button(panel, "bibAddSystem", "&Add System"));
    buttons->addWidget(button(panel, "bibGoBack", "&Go Back"));
    QPushButton* update = button(panel, "BitBtn2", "&Update System", "Apply changes to system");
    update->setHidden(true);
    buttons->addWidget(update);
    outer->addLayout(buttons);

    panel->setHidden(true);
    return panel;
}

}  // namespace

QWidget* buildSystemsPage(WizardPages& pages) {
    QWidget* step = page("tsStep3");
    auto* layout = new QVBoxLayout(step);
    layout->addWidget(buildOverview(step, pages), 1);
    layout->addWidget(buildSystemPage(step, pages), 1);
    return step;
}

}  // namespace quorvane::shell::wizard
