/*
 * Ties the wizard's systems tree to the project. Each list operation (add, update, remove, drop,
 * select) first changes the project, then rebuilds or reselects the tree with m_rebuilding set,
 * and only afterwards runs SelectionChanged once. SelectionChanged reads the highlighted node into
 * project.CurrentSystemIndex through TakeSelectedSystem. It then picks the overview tabs and fills
 * the form for a system, a category or the root, and refills the defined-systems list.
 * CurrentSystemIndex is the state shared with the SystemsTree functions, which both read and write
 * it.
 */
#include "shell/SystemsStep.h"

#include <QComboBox>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "project/FormModel.h"
#include "project/SystemsList.h"
#include "project/SystemsOverview.h"
#include "project/Workspace.h"

namespace quorvane::shell {

namespace {

// Form names of the overview tabs; a value outside the listed enumerators gets an empty name.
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

// Kept in enum order, so showTabs visits every tab once and each enum value is its tab's index in
// pgcOverview.
constexpr OverviewTab kOverviewTabs[] = {OverviewTab::Navigation, OverviewTab::MainSystemData,
                                         OverviewTab::HarmonicsContribution,
                                         OverviewTab::HarmonicData, OverviewTab::Category};

}  // namespace

SystemsStep::SystemsStep(QTreeWidget* tree, QComboBox* definedSystems,
                         project::Workspace& workspace, project::MessageSink& messages,
                         QObject* parent)
    : QObject(parent), m_view(tree, this), m_definedSystems(definedSystems), m_workspace(workspace),
      m_messages(messages) {
    // However the highlight moved (a click, a right click, the keys, a program), the
    // highlighted system is the current one.
    if (tree)
        connect(tree, &QTreeWidget::currentItemChanged, this, [this] {
            // A rebuild moves the current item several times (the root in Create, then each
            // selected system), and each move would otherwise run SelectionChanged. The caller
            // runs it once afterwards.
            if (!m_rebuilding)
                SelectionChanged();
        });
    connect(&m_view, &TTsyTreeView::systemDropped, this, [this](int source, int target) {
        // A failed move leaves the project and tree untouched. After a move the tree is rebuilt
        // from the project, highlighting the node whose slot number equals the index made current
        // here; the drag never rearranges items itself.
        if (!project::MoveSystem(m_workspace.project, source, target))
            return;
        m_workspace.project.CurrentSystemIndex = source;
        showTree();
    });
    // A system stored from its page while the overview is hidden shows as it now is.
    connect(&m_workspace.project, &project::Project::systemStored, this, [this] {
        // Skipped while this class's own operations run, since each of them ends in its own
        // showTree.
        if (!m_rebuilding)
            showTree();
    });
}

void SystemsStep::showTree(bool lastCurrent) {
    {
        // QScopedValueRollback restores the previous value, not false, so a nested guard leaves an
        // outer one in force.
        const QScopedValueRollback<bool> rebuilding(m_rebuilding, true);
        if (lastCurrent)
            shell::BuildSystemsTree(m_view, m_workspace.project);
        else
            ShowSystemsTree(m_view, m_workspace.project);
    }
    // Runs after the guard ends, once, for whatever node the rebuild left highlighted.
    SelectionChanged();
    ShowSystemCount();
}

void SystemsStep::BuildSystemsTree() {
    showTree(true);
}

bool SystemsStep::AddSystem() {
    {
        const QScopedValueRollback<bool> rebuilding(m_rebuilding, true);
        // A failed add returns false with the tree unchanged; the guard still resets on that early
        // return.
        if (!project::AddSystemToList(m_workspace.project, m_messages))
            return false;
    }
    showTree();
    return true;
}

void SystemsStep::UpdateSystem(int systemIndex) {
    {
        const QScopedValueRollback<bool> rebuilding(m_rebuilding, true);
        if (!project::UpdateSelectedSystem(m_workspace.project, systemIndex))
            return;
    }
    // Made current after a successful store, so the rebuilt tree highlights this system even when
    // its application type moved it to another category.
    m_workspace.project.CurrentSystemIndex = systemIndex;
    showTree();
}

bool SystemsStep::RemoveSystem() {
    if (!project::RemoveCurrentSystem(m_workspace.project, m_messages))
        return false;
    showTree();
    return true;
}

void SystemsStep::SelectSystem(int systemIndex) {
    {
        const QScopedValueRollback<bool> rebuilding(m_rebuilding, true);
        // Qualified so that the free function from SystemsTree is called, not this member of the
        // same name; the same holds for BuildSystemsTree and RefreshRootTitle.
        shell::SelectSystem(m_view, m_workspace.project, systemIndex);
    }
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
    // Also rewrites CurrentSystemIndex: the highlighted system's slot, or -1 for the root, a
    // category or no highlight.
    const TTsyTreeNode node = TakeSelectedSystem(m_view, m_workspace.project);
    const int current = m_workspace.project.CurrentSystemIndex;
    // With no highlighted node at all, only the defined-systems list is refreshed and the tabs
    // stay as they were.
    if (TTsyTreeNode probe; !m_view.Selected(probe)) {
        fillDefinedSystems();
        return;
    }
    // A positive index means a system node is highlighted. Its main data tab is active, with the
    // two harmonics tabs also shown, and the chart callback is skipped until the window sets it.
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
        // A category node while systems exist shows its totals. With no systems the tree holds
        // only the placeholder category (index 0), and the count check sends it to Navigation
        // instead.
        showTabs(OverviewTab::Category, {});
        project::ShowCategoryTotals(m_workspace.project, node.Category);
    } else {
        showTabs(OverviewTab::Navigation, {});
    }
    fillDefinedSystems();
}

void SystemsStep::OverviewTabChanged() {
    project::FormModel& form = m_workspace.form;
    // Acts only when the Harmonic Data tab became active; other tab changes leave the chart
    // selection alone.
    if (form.selection(QStringLiteral("pgcOverview")) !=
        static_cast<int>(OverviewTab::HarmonicData))
        return;
    // Tabs of pgcSystemGraphs: Irms (PCC1), Vrms (PCC1), Irms (PCC2), Vrms (PCC2).
    form.setSelection(QStringLiteral("pgcSystemGraphs"), m_workspace.project.SpecifyPcc1 ? 0 : 2);
}

void SystemsStep::showTabs(OverviewTab active, std::initializer_list<OverviewTab> visible) {
    project::FormModel& form = m_workspace.form;
    for (const OverviewTab tab : kOverviewTabs) {
        // A tab is visible when it is active or listed, so showTabs(Category, {}) shows only
        // tsCategory.
        bool shown = tab == active;
        for (const OverviewTab other : visible)
            shown = shown || tab == other;
        form.setVisible(overviewTabName(tab), shown);
    }
    // Selected after the visibility pass, so the chosen tab is already shown.
    form.setSelection(QStringLiteral("pgcOverview"), static_cast<int>(active));
}

void SystemsStep::fillDefinedSystems() {
    const QList<project::DefinedSystemEntry> entries = project::DefinedSystems(m_workspace.project);
    const int current = m_workspace.project.CurrentSystemIndex;
    // The current system is preselected when the list holds it, else the first entry. An empty
    // list gives -1: the empty combo then has no current row, and the form receives -1.
    int selected = entries.isEmpty() ? -1 : entries.first().systemIndex;
    for (const project::DefinedSystemEntry& entry : entries)
        if (entry.systemIndex == current)
            selected = current;
    if (m_definedSystems) {
        // Blocked so that listeners see none of the intermediate index changes from clear and
        // addItem.
        const QSignalBlocker blocker(m_definedSystems);
        m_definedSystems->clear();
        for (const project::DefinedSystemEntry& entry : entries)
            m_definedSystems->addItem(entry.title, entry.systemIndex);
        m_definedSystems->setCurrentIndex(m_definedSystems->findData(selected));
    }
    project::FormModel& form = m_workspace.form;
    form.setSelection(QStringLiteral("cboDefinedSystems"), selected);
    // The list is hidden while no system is defined.
    form.setVisible(QStringLiteral("cboDefinedSystems"), !entries.isEmpty());
}

}  // namespace quorvane::shell
