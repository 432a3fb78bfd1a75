// The systems tree of the wizard's step 3 (TTsyTreeView over the tree control
// tvwSystems: the project at the root, one branch per converter category, the systems
// beneath) and the systems-list operations that go through it.
#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTreeWidget>

class QAction;

namespace quorvane::project {
class Project;
}  // namespace quorvane::project

namespace quorvane::shell {

// A node as exchanged with the component.
struct TTsyTreeNode {
    int Category = -1;    // 0 … 4; -1 for the root, outside a category or undetermined
    int Data = 0;         // the system's slot number (1 … 250); 0 for none
    int ImageIndex = -1;  // picture shown for the node
    bool Selected = false;
    int SelectedIndex = -1;  // picture shown while the node is selected
    QString Title;
};

struct TTsyTreeCategory {
    int ImageIndex = -1;
    int SelectedIndex = -1;
    QString Title;
};

struct TTsyTreeViewSettings {
    QList<TTsyTreeCategory> Categories;
    int ImageIndex = -1;  // of the root
    int SelectedIndex = -1;
    QString Title;
};

enum class TTsyClassState { Uninitialized, Initializing, Initialized };

class TTsyTreeView : public QObject {
    Q_OBJECT

  public:
    static constexpr int kImageCount = 7;  // pictures 0 … 6
    static constexpr int kSystemImage = 6;

    // Takes charge of the tree control's behaviour (read-only captions, the root kept
    // expanded, the selection visible without focus, the context menu, drag and drop).
    explicit TTsyTreeView(QTreeWidget* tree, QObject* parent = nullptr);
    ~TTsyTreeView() override;

    TTsyClassState state() const { return m_tcsClassState; }
    QTreeWidget* tree() const { return m_tvwTree; }
    // The node pictures 0 … 6.
    const QList<QIcon>& images() const { return m_images; }

    bool Create(const TTsyTreeViewSettings& Settings);
    bool Create(const TTsyTreeViewSettings& Settings, QTreeWidget* tree);
    bool AddChild(const TTsyTreeNode& Child);
    bool AddChildBeneathLastAdded(const TTsyTreeNode& Child);

    static void Clear(TTsyTreeNode& Node);
    static void Clear(TTsyTreeViewSettings& Settings);
    // Copies a category or the settings' root values onto a description.
    static void Clone(const TTsyTreeCategory& from, TTsyTreeNode& to);
    static void Clone(const TTsyTreeViewSettings& from, TTsyTreeNode& to);
    // Copies a description or another node onto a tree node; a property is written
    // only when it differs.
    void Clone(const TTsyTreeNode& from, QTreeWidgetItem* to) const;
    void Clone(const QTreeWidgetItem* from, QTreeWidgetItem* to) const;

    bool GetFirst(TTsyTreeNode& Node);
    bool GetNext(TTsyTreeNode& Node);
    bool FindFirst(int Data, TTsyTreeNode& Node);
    // Index of the category that is the node's parent; with MustBeChild false, a
    // category node gives its own index. -1 when there is none.
    int GetCategory(const QTreeWidgetItem* node, bool MustBeChild) const;
    bool Selected(TTsyTreeNode& Node) const;
    bool UpdateCurrent(const TTsyTreeNode& Changes);
    bool DeleteCurrent();
    bool UpdateRoot(const TTsyTreeNode& Changes);

    // Event handlers of the tree control; the control's events are routed to them.
    bool Collapsing(const QTreeWidgetItem* node) const;
    // A left press on a system node makes it the drag source; true when it did.
    bool MouseDown(Qt::MouseButton button, const QPoint& position);
    bool DragOver(const QTreeWidgetItem* target) const;
    // A system dropped onto another of its category: asks for the move with
    // systemDropped; true when the drop was taken.
    bool DragDrop(QTreeWidgetItem* target);

    // Reads a tree node into a description (Category from GetCategory(node, false)).
    TTsyTreeNode describe(const QTreeWidgetItem* node) const;

  signals:
    void addSystemRequested();     // "&Add System"
    void editSystemRequested();    // "&Edit System"
    void removeSystemRequested();  // "Remove System"
    // System `source` (a slot number) was dropped onto system `target`: the owner moves it
    // in the project's order (a source above the target lands after it, one below it
    // before it) and shows the tree again.
    void systemDropped(int source, int target);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void attach(QTreeWidget* tree);
    void detach();
    bool initialized() const { return m_tcsClassState == TTsyClassState::Initialized; }
    bool isSystemNode(const QTreeWidgetItem* node) const;
    QTreeWidgetItem* makeNode(const TTsyTreeNode& description) const;
    void applyIcon(QTreeWidgetItem* node) const;
    QTreeWidgetItem* itemAtAbsoluteIndex(int index) const;
    int absoluteIndex(const QTreeWidgetItem* node) const;
    void startDrag();

    TTsyClassState m_tcsClassState = TTsyClassState::Uninitialized;
    QPointer<QTreeWidget> m_tvwTree;
    QPointer<QWidget> m_viewport;  // the tree's viewport, whose events are filtered
    QList<QTreeWidgetItem*> m_nodCategories;
    QTreeWidgetItem* m_nodCurrentChild = nullptr;
    QTreeWidgetItem* m_nodLastAddedChild = nullptr;
    QList<QIcon> m_images;
    QList<QAction*> m_menuActions;
    int m_dragSource = -1;  // absolute index of the node being dragged; -1: none
    QPoint m_pressPosition;
    bool m_pressed = false;
};

// ---- The tree as a view of the project's systems ----

// Category captions 0 … 4 ("Linear Load Systems" …) and the empty-project caption.
QString SystemsCategoryTitle(int category);
inline constexpr const char* kNoSystemsDefined = "No Systems Defined";

bool CreateSystemsTree(TTsyTreeView& view, project::Project& project);
bool AddSystemNode(TTsyTreeView& view, project::Project& project, int SystemIndex);
// Rebuilds the tree from the project's systems in their display order, the current
// system selected (the root when there is none); collapsed categories stay collapsed.
void ShowSystemsTree(TTsyTreeView& view, project::Project& project);
// ShowSystemsTree with the last system current, as when the wizard opens.
void BuildSystemsTree(TTsyTreeView& view, project::Project& project);
bool SelectSystem(TTsyTreeView& view, project::Project& project, int SystemIndex);
// The table part of SelectionChanged: CurrentSystemIndex from the selected node (-1 for
// the root, a category or no selection). Returns the selected node's description.
TTsyTreeNode TakeSelectedSystem(TTsyTreeView& view, project::Project& project);
void RefreshRootTitle(TTsyTreeView& view, const project::Project& project);

}  // namespace quorvane::shell
