// Step 3 of the wizard around the systems tree: the systems-list operations followed by
// what the wizard shows for the selection (the overview tabs, the main system data, the
// category totals, the defined-systems list and the number of systems).
#pragma once

#include <QObject>
#include <functional>

#include "shell/SystemsTree.h"

class QComboBox;
class QTreeWidget;

namespace quorvane::project {
class MessageSink;
class Workspace;
}  // namespace quorvane::project

namespace quorvane::shell {

// Indexes of the overview's tabs (pgcOverview).
enum class OverviewTab {
    Navigation = 0,
    MainSystemData,
    HarmonicsContribution,
    HarmonicData,
    Category
};

class SystemsStep : public QObject {
    Q_OBJECT

  public:
    // `definedSystems` is the step-4 list cboDefinedSystems; it may be null.
    SystemsStep(QTreeWidget* tree, QComboBox* definedSystems, project::Workspace& workspace,
                project::MessageSink& messages, QObject* parent = nullptr);

    TTsyTreeView& view() { return m_view; }

    // Charts of one system; set by the window once charts exist.
    std::function<void(int)> showSystemCharts;

    // Rebuilds the tree from the project's systems, the last one selected.
    void BuildSystemsTree();
    // "&Add System" on the system page; true when the system was added.
    bool AddSystem();
    // "&Update System": stores the system page into system n.
    void UpdateSystem(int systemIndex);
    // "&Remove System"; true when a system was removed.
    bool RemoveSystem();
    void SelectSystem(int systemIndex);
    void RefreshRootTitle();
    // Shows what belongs to the selected node.
    void SelectionChanged();
    // The overview's tab changed: the "Harmonic Data:" tab opens on the first chart whose
    // transformer is shown.
    void OverviewTabChanged();
    // lblStep3NumberOfSystemsValue.
    void ShowSystemCount();

  private:
    // The tree again from the project, the current system selected (the last one with
    // `lastCurrent`), then what belongs to the selection.
    void showTree(bool lastCurrent = false);
    void recalculateCurrent();
    void showTabs(OverviewTab active, std::initializer_list<OverviewTab> visible);
    void fillDefinedSystems();

    TTsyTreeView m_view;
    QComboBox* m_definedSystems;
    project::Workspace& m_workspace;
    project::MessageSink& m_messages;
    // Set while the tree is rebuilt or selected by a program: its intermediate
    // highlights are not selections.
    bool m_rebuilding = false;
};

}  // namespace quorvane::shell
