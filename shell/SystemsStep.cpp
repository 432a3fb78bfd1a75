#include "shell/SystemsStep.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "project/FormModel.h"
#include "project/SystemsOverview.h"
#include "project/Workspace.h"

namespace quorvane::shell {

namespace {

QString overviewTabName(OverviewTab tab) {
    switch (tab) {
    case OverviewTab::Navigation:
        return QStringLiteral("tsNavigation");
    case OverviewTab::MainSystemData:
        return QStringLiteral("tsMainSystemData");
    case OverviewTab::HarmonicsContribution:
        return QStringLiteral("tsHarmonicsContribution");
    case OverviewTab::HarmonicData:
        return QStringLiteral("tsHarmonicData");
    case OverviewTab::Category:
        return QStringLiteral("tsCategory");
    }
    return {};
}

constexpr OverviewTab kOverviewTabs[] = {OverviewTab::Navigation, OverviewTab::MainSystemData,
                                         OverviewTab::HarmonicsContribution,
                                         OverviewTab::HarmonicData, OverviewTab::Category};

}  // namespace

SystemsStep::SystemsStep(QTreeWidget* tree, QComboBox* definedSystems,
                         project::Workspace& workspace, project::MessageSink& messages,
                         QObject* parent)
    : QObject(parent), m_view(tree, this), m_definedSystems(definedSystems), m_workspace(workspace),
      m_messages(messages) {
    if (tree)
        connect(tree, &QTreeWidget::itemClicked, this, [this] { SelectionChanged(); });
    connect(&m_view, &TTsyTreeView::systemDropped, this, [this] {
        // The tree's order is the saved order: a reordering is a change to save.
        m_workspace.project.ProjectModified = true;
        SelectionChanged();
        emit systemsReordered();
    });
}

void SystemsStep::BuildSystemsTree() {
    shell::BuildSystemsTree(m_view, m_workspace.project);
    if (m_view.tree())
        m_view.tree()->expandAll();
    SelectionChanged();
    ShowSystemCount();
}

bool SystemsStep::AddSystem() {
    const bool first = m_workspace.systems.count() == 0;
    if (!AddSystemToList(m_view, m_workspace.project, m_messages))
        return false;
    if (first && m_view.tree())
        m_view.tree()->expandAll();
    SelectionChanged();
    recalculateCurrent();
    ShowSystemCount();
    return true;
}

void SystemsStep::UpdateSystem(int systemIndex) {
    if (!UpdateSelectedSystem(m_view, m_workspace.project, systemIndex))
        return;
    if (m_view.tree())
        m_view.tree()->expandAll();
    SelectionChanged();
    recalculateCurrent();
    ShowSystemCount();
}

bool SystemsStep::RemoveSystem() {
    if (!RemoveCurrentSystem(m_view, m_workspace.project, m_messages))
        return false;
    ShowSystemCount();
    recalculateCurrent();
    if (m_workspace.systems.count() == 0 && m_view.tree())
        m_view.tree()->expandAll();
    SelectionChanged();
    return true;
}

void SystemsStep::SelectSystem(int systemIndex) {
    shell::SelectSystem(m_view, m_workspace.project, systemIndex);
    SelectionChanged();
}

void SystemsStep::RefreshRootTitle() {
    shell::RefreshRootTitle(m_view, m_workspace.project);
}

void SystemsStep::ShowSystemCount() {
    m_workspace.form.setText(QStringLiteral("lblStep3NumberOfSystemsValue"),
                             QString::number(m_workspace.systems.count()));
}

void SystemsStep::recalculateCurrent() {
    const int current = m_workspace.project.CurrentSystemIndex;
    if (m_workspace.systems.isValid(current))
        m_workspace.engine.Calculate_Single_System(m_workspace.systems, current);
}

void SystemsStep::SelectionChanged() {
    const TTsyTreeNode node = TakeSelectedSystem(m_view, m_workspace.project);
    const int current = m_workspace.project.CurrentSystemIndex;
    if (TTsyTreeNode probe; !m_view.Selected(probe)) {
        fillDefinedSystems();
        return;
    }
    if (current > 0) {
        showTabs(OverviewTab::MainSystemData,
                 {OverviewTab::HarmonicsContribution, OverviewTab::HarmonicData});
        project::ShowMainSystemData(m_workspace.project, current);
        m_workspace.form.setSelection(QStringLiteral("AppType"),
                                      m_workspace.systems.slot(current).ApplicationType);
        recalculateCurrent();
        if (showSystemCharts)
            showSystemCharts(current);
    } else if (node.Category >= 0 && m_workspace.systems.count() > 0) {
        showTabs(OverviewTab::Category, {});
        project::ShowCategoryTotals(m_workspace.project, node.Category);
    } else {
        showTabs(OverviewTab::Navigation, {});
    }
    fillDefinedSystems();
}

void SystemsStep::OverviewTabChanged() {
    project::FormModel& form = m_workspace.form;
    if (form.selection(QStringLiteral("pgcOverview")) !=
        static_cast<int>(OverviewTab::HarmonicData))
        return;
    // Tabs of pgcSystemGraphs: Irms (PCC1), Vrms (PCC1), Irms (PCC2), Vrms (PCC2).
    form.setSelection(QStringLiteral("pgcSystemGraphs"), m_workspace.project.SpecifyPcc1 ? 0 : 2);
}

void SystemsStep::showTabs(OverviewTab active, std::initializer_list<OverviewTab> visible) {
    project::FormModel& form = m_workspace.form;
    for (const OverviewTab tab : kOverviewTabs) {
        bool shown = tab == active;
        for (const OverviewTab other : visible)
            shown = shown || tab == other;
        form.setVisible(overviewTabName(tab), shown);
    }
    form.setSelection(QStringLiteral("pgcOverview"), static_cast<int>(active));
}

void SystemsStep::fillDefinedSystems() {
    const QList<DefinedSystemEntry> entries = DefinedSystems(m_view, m_workspace.project);
    const int current = m_workspace.project.CurrentSystemIndex;
    int selected = entries.isEmpty() ? -1 : entries.first().systemIndex;
    for (const DefinedSystemEntry& entry : entries)
        if (entry.systemIndex == current)
            selected = current;
    if (m_definedSystems) {
        const QSignalBlocker blocker(m_definedSystems);
        m_definedSystems->clear();
        for (const DefinedSystemEntry& entry : entries)
            m_definedSystems->addItem(entry.title, entry.systemIndex);
        m_definedSystems->setCurrentIndex(m_definedSystems->findData(selected));
    }
    project::FormModel& form = m_workspace.form;
    form.setSelection(QStringLiteral("cboDefinedSystems"), selected);
    form.setVisible(QStringLiteral("cboDefinedSystems"), !entries.isEmpty());
}

}  // namespace quorvane::shell
