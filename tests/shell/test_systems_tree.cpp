// The systems tree of step 3 on a real tree control: building, adding, retyping,
// removing, selecting and reordering systems, and what the control refuses.
#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "project/SystemsList.h"
#include "project/Workspace.h"
#include "shell/SystemsStep.h"
#include "shell/SystemsTree.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;
using namespace quorvane::project;
using quorvane::shell::TTsyTreeNode;
using quorvane::shell::TTsyTreeView;
using quorvane::tests::ScriptedUserInterface;

namespace {

// A system as typed on the system page: name, converter type code, quantity, power.
struct PageSystem {
    // The name is Latin-1 text, as add() converts it with fromLatin1.
    const char* name;
    int appType;
    // Quantity and power have defaults, so most rows give only a name and a type code.
    int quantity = 1;
    const char* power = "100";
};
using PageSystems = QList<PageSystem>;

// Selection indices for the form's AppType field; the layout checks below show which category each
// one lands in.
constexpr int kLinear = 0;
constexpr int kSixPulse = 1;
constexpr int kTwelvePulse = 8;  // "12 Pulse with isolation transformer and 3% DC-Link Reactor"
constexpr int kEighteenPulse = 10;

// Member order matters: step takes the tree, workspace and ui, so they are declared before it, and
// view is a reference into step, so it comes after it.
struct World {
    Workspace workspace;
    QTreeWidget tree;
    ScriptedUserInterface ui;
    shell::SystemsStep step{&tree, nullptr, workspace, ui};
    TTsyTreeView& view = step.view();

    // The tree is shown at a fixed size so visualItemRect gives real positions for the mouse
    // presses.
    World() {
        tree.setObjectName(QStringLiteral("tvwSystems"));
        tree.resize(300, 600);
        tree.show();
    }
    Project& project() { return workspace.project; }

    // Fills the system page's fields the way a user would type them, with a fixed 0.95 in A112,
    // and returns AddSystem's answer, which is false when the add is refused.
    bool add(const PageSystem& system) {
        FormModel& form = workspace.form;
        form.setText(QStringLiteral("SystemIndentification"), QString::fromLatin1(system.name));
        form.setText(QStringLiteral("A109"), QString::fromLatin1(system.power));
        form.setText(QStringLiteral("A110"), QString::number(system.quantity));
        form.setText(QStringLiteral("A112"), QStringLiteral("0.95"));
        form.setSelection(QStringLiteral("AppType"), system.appType);
        return step.AddSystem();
    }
    void addAll(const PageSystems& systems) {
        // The tree is built before any add, so every system joins an existing tree.
        step.BuildSystemsTree();
        for (const PageSystem& system : systems)
            QVERIFY(add(system));
    }

    QTreeWidgetItem* root() const { return tree.topLevelItem(0); }
    // Searches the whole tree for an exact caption and returns the first match or null, so the
    // tests keep captions unique.
    QTreeWidgetItem* node(const QString& title) const {
        const auto found = tree.findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Captions of level-1 nodes, and "<category>/<system>" for each system, in tree order.
    QStringList layout() const {
        QStringList lines;
        for (int c = 0; c < root()->childCount(); ++c) {
            const QTreeWidgetItem* category = root()->child(c);
            lines << category->text(0);
            for (int s = 0; s < category->childCount(); ++s)
                lines << category->text(0) + u'/' + category->child(s)->text(0);
        }
        return lines;
    }
    // Slots are numbered from 1 up to count; slots past count are not listed even when they still
    // hold data.
    QStringList slotNames() const {
        QStringList names;
        const engine::SystemTable& systems = workspace.systems;
        for (int n = 1; n <= systems.count(); ++n)
            names << QString::fromStdString(systems.slot(n).SystemName.str());
        return names;
    }
    // System numbers as the tree shows them; always the project's own order.
    std::vector<int> treeOrder() {
        std::vector<int> order;
        TTsyTreeNode n;
        for (bool found = view.GetFirst(n); found; found = view.GetNext(n))
            order.push_back(n.Data);
        [&] { QCOMPARE(order, project::SaveOrder(project())); }();
        return order;
    }
    QString selectedTitle() const {
        return tree.currentItem() ? tree.currentItem()->text(0) : QString();
    }
    // Press and release both go to the centre of the item's rectangle in viewport coordinates; a
    // missing title fails the check and returns from the helper only.
    void pressOn(const QString& title, Qt::MouseButton button = Qt::LeftButton) {
        QTreeWidgetItem* item = node(title);
        QVERIFY(item);
        QTest::mousePress(tree.viewport(), button, {}, tree.visualItemRect(item).center());
        QTest::mouseRelease(tree.viewport(), button, {}, tree.visualItemRect(item).center());
    }
};

}  // namespace

// Lets QTest::addColumn and QFETCH carry a PageSystems value.
Q_DECLARE_METATYPE(PageSystems)

class SystemsTreeTest : public QObject {
    Q_OBJECT

  private slots:
    void emptyProject_data();
    void emptyProject();
    void addSystemsOfThreeCategories();
    void changedTypeMovesNodeToEndOfCategory();
    void removeSystem_data();
    void removeSystem();
    void highlightedSystemIsCurrent_data();
    void highlightedSystemIsCurrent();
    void removeRefused_data();
    void removeRefused();
    void dragWithinCategory_data();
    void dragWithinCategory();
    void dropRefused_data();
    void dropRefused();
    void maximumNumberOfSystems();
    void readdingAFreedSystemIsAChange();
    void controlBehaviour();
    void contextMenu_data();
    void contextMenu();
};

void SystemsTreeTest::emptyProject_data() {
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QString>("rootTitle");
    QTest::newRow("no name") << QString() << "Project: <No Name>";
    QTest::newRow("named") << "Mill 7 Pumps"
                           << "Mill 7 Pumps";
}

void SystemsTreeTest::emptyProject() {
    QFETCH(QString, projectName);
    QFETCH(QString, rootTitle);
    World w;
    w.step.BuildSystemsTree();
    QCOMPARE(w.view.state(), shell::TTsyClassState::Initialized);
    // The root shows the placeholder in both rows, because the name is set only after the tree is
    // built.
    QCOMPARE(w.root()->text(0), "Project: <No Name>");
    QCOMPARE(w.layout(), QStringList{"No Systems Defined"});
    QVERIFY(w.root()->isExpanded());
    QCOMPARE(w.tree.currentItem(), w.root());
    // -1 marks that no system is current.
    QCOMPARE(w.project().CurrentSystemIndex, -1);
    QVERIFY(w.treeOrder().empty());

    // Leaving the project name field renames the root.
    w.workspace.form.setText(QStringLiteral("ProjectName"), projectName);
    shell::RefreshRootTitle(w.view, w.project());
    // An empty name keeps the placeholder, while a given name becomes the whole caption with no
    // "Project:" prefix.
    QCOMPARE(w.root()->text(0), rootTitle);
}

void SystemsTreeTest::addSystemsOfThreeCategories() {
    World w;
    w.addAll({{"Fan", kSixPulse}, {"Heater", kLinear}, {"Chiller", kEighteenPulse}});

    // All five categories are listed even when empty, in a fixed order that does not depend on the
    // order of the adds.
    QCOMPARE(w.layout(),
             QStringList({"Linear Load Systems", "Linear Load Systems/Heater", "6 Pulse Systems",
                          "6 Pulse Systems/Fan", "12 Pulse Systems", "18 Pulse Systems",
                          "18 Pulse Systems/Chiller", "24 Pulse Systems"}));
    // The last system added is selected and current.
    QCOMPARE(w.selectedTitle(), "Chiller");
    QCOMPARE(w.project().CurrentSystemIndex, 3);
    // The slots are Fan 1, Heater 2 and Chiller 3; tree order puts Heater first because the linear
    // category comes first, giving {2, 1, 3}.
    QCOMPARE(w.treeOrder(), (std::vector<int>{2, 1, 3}));
    for (const char* title : {"Fan", "Heater", "Chiller"})
        QVERIFY(!w.node(QString::fromLatin1(title))->icon(0).isNull());

    // Rebuilding lists each category's systems in slot order and selects the last one.
    w.step.BuildSystemsTree();
    QCOMPARE(w.layout().size(), 8);
    QCOMPARE(w.selectedTitle(), "Chiller");
    const auto entries = project::DefinedSystems(w.project());
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.first().title, "Heater");
    // DefinedSystems follows tree order, not slot order, so its first entry is Heater in slot 2.
    QCOMPARE(entries.first().systemIndex, 2);
}

void SystemsTreeTest::changedTypeMovesNodeToEndOfCategory() {
    World w;
    w.addAll({{"Fan", kSixPulse}, {"Press", kTwelvePulse}, {"Pump", kSixPulse}});
    w.step.SelectSystem(1);
    QCOMPARE(w.selectedTitle(), "Fan");

    w.workspace.form.setSelection(QStringLiteral("AppType"), kTwelvePulse);
    // The name is set again so UpdateSystem keeps "Fan" while reading the new type.
    w.workspace.form.setText(QStringLiteral("SystemIndentification"), QStringLiteral("Fan"));
    w.step.UpdateSystem(1);

    QCOMPARE(w.node("Fan")->parent()->text(0), "12 Pulse Systems");
    // Index 1 means Fan now sits after Press in the 12-pulse category.
    QCOMPARE(w.node("Fan")->parent()->indexOfChild(w.node("Fan")), 1);
    // Pump (3) stays alone in 6-pulse, then Press (2) and Fan (1) in 12-pulse, giving {3, 2, 1}.
    QCOMPARE(w.treeOrder(), (std::vector<int>{3, 2, 1}));
    QCOMPARE(w.selectedTitle(), "Fan");
    QCOMPARE(w.project().CurrentSystemIndex, 1);
}

void SystemsTreeTest::removeSystem_data() {
    QTest::addColumn<PageSystems>("systems");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QStringList>("slotOrder");  // names by slot after the removal
    QTest::addColumn<QStringList>("treeOrder");  // names in tree order
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("current");

    const PageSystems four = {{"A", kSixPulse}, {"B", kSixPulse}, {"C", kLinear}, {"D", kSixPulse}};
    // Removing B from A, B, C, D moves C and D down to slots 2 and 3; C, in slot 2, becomes
    // current because it now holds the removed number, and linear comes first, so the tree shows
    // C, A, D.
    QTest::newRow("2 of 4") << four << 2 << QStringList{"A", "C", "D"} << QStringList{"C", "A", "D"}
                            << "C" << 2;
    // When the last slot is removed, the new last slot (C, in slot 3) becomes current.
    QTest::newRow("last of 4") << four << 4 << QStringList{"A", "B", "C"}
                               << QStringList{"C", "A", "B"} << "C" << 3;
    // Removing the only system leaves the root selected and no current system.
    QTest::newRow("only system") << PageSystems{{"A", kSixPulse}} << 1 << QStringList{}
                                 << QStringList{} << "Project: <No Name>" << -1;
}

void SystemsTreeTest::removeSystem() {
    QFETCH(PageSystems, systems);
    QFETCH(int, removed);
    QFETCH(QStringList, slotOrder);
    QFETCH(QStringList, treeOrder);
    QFETCH(QString, selected);
    QFETCH(int, current);
    World w;
    w.addAll(systems);
    // Copied before the removal to show below that the vacated last slot keeps its record.
    const engine::SystemRecord lastSlot =
        w.workspace.systems.slot(static_cast<int>(systems.size()));
    w.step.SelectSystem(removed);

    w.ui.answers = {MessageAnswer::Yes};
    // Cleared so the modified check below can only come from the removal.
    w.project().MarkUnmodified();
    QVERIFY(w.step.RemoveSystem());

    QCOMPARE(w.ui.messageTexts(), QStringList{"Remove system?"});
    QVERIFY(w.project().ProjectModified());
    QCOMPARE(w.slotNames(), slotOrder);
    QStringList titles;
    for (const auto& entry : project::DefinedSystems(w.project())) {
        titles << entry.title;
        // Each entry's title matches its renumbered slot, so the data moved along with the slot
        // numbers.
        QCOMPARE(w.project().SystemTitle(entry.systemIndex), entry.title);  // data renumbered
    }
    QCOMPARE(titles, treeOrder);
    QCOMPARE(w.selectedTitle(), selected);
    QCOMPARE(w.project().CurrentSystemIndex, current);
    // The slot vacated at the end keeps its contents.
    QCOMPARE(w.workspace.systems.slot(static_cast<int>(systems.size())), lastSlot);
    if (slotOrder.isEmpty())
        QCOMPARE(w.layout(), QStringList{"No Systems Defined"});
}

void SystemsTreeTest::highlightedSystemIsCurrent_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("left click") << "left";
    QTest::newRow("right click") << "right";
    QTest::newRow("arrow keys") << "keys";
    QTest::newRow("program") << "program";
}

void SystemsTreeTest::highlightedSystemIsCurrent() {
    QFETCH(QString, how);
    World w;
    w.addAll({{"S1", kSixPulse}, {"S2", kSixPulse}, {"S3", kSixPulse}});
    // Pressing S1 first makes 1 current, so the later switch to 3 can be seen.
    w.pressOn(QStringLiteral("S1"));
    QCOMPARE(w.project().CurrentSystemIndex, 1);

    if (how == u"left" || how == u"right") {
        w.pressOn(QStringLiteral("S3"), how == u"left" ? Qt::LeftButton : Qt::RightButton);
    } else if (how == u"keys") {
        w.tree.setFocus();
        // S1, S2 and S3 are siblings in 6-pulse, so two Down presses go from S1 to S3.
        QTest::keyClick(&w.tree, Qt::Key_Down);
        QTest::keyClick(&w.tree, Qt::Key_Down);
    } else {
        w.tree.setCurrentItem(w.node(QStringLiteral("S3")));
    }
    QCOMPARE(w.selectedTitle(), "S3");
    QCOMPARE(w.project().CurrentSystemIndex, 3);
    // What the overview shows follows too.
    QCOMPARE(w.workspace.form.selection(QStringLiteral("AppType")), kSixPulse);
    QCOMPARE(w.workspace.form.text(QStringLiteral("lblSystemIdentificationValue")), "S3");

    // The context menu's "Remove System" removes the highlighted system.
    w.ui.answers = {MessageAnswer::Yes};
    // Removal works on the highlighted system, so S3 goes and S1, S2 remain.
    QVERIFY(w.step.RemoveSystem());
    QCOMPARE(w.slotNames(), (QStringList{"S1", "S2"}));
}

void SystemsTreeTest::removeRefused_data() {
    QTest::addColumn<PageSystems>("systems");
    QTest::addColumn<bool>("selectRoot");
    QTest::addColumn<QList<MessageAnswer>>("answers");
    QTest::addColumn<QString>("message");

    const PageSystems two = {{"A", kSixPulse}, {"B", kLinear}};
    // An empty project is refused before any question, so no answer is queued.
    QTest::newRow("no systems") << PageSystems{} << false << QList<MessageAnswer>{}
                                << "No systems have been defined.";
    QTest::newRow("root selected") << two << true << QList<MessageAnswer>{}
                                   << "Please select a system by clicking on the \"System Name\".";
    // The question is asked, and the No refuses the removal.
    QTest::newRow("answered No") << two << false << QList<MessageAnswer>{MessageAnswer::No}
                                 << "Remove system?";
}

void SystemsTreeTest::removeRefused() {
    QFETCH(PageSystems, systems);
    QFETCH(bool, selectRoot);
    QFETCH(QList<MessageAnswer>, answers);
    QFETCH(QString, message);
    World w;
    w.addAll(systems);
    if (selectRoot)
        w.pressOn(w.root()->text(0));
    const QStringList layout = w.layout();
    const QStringList slotsBefore = w.slotNames();
    const int current = w.project().CurrentSystemIndex;

    w.ui.answers = answers;
    QVERIFY(!w.step.RemoveSystem());
    // Each case shows exactly one message, and nothing in the tree, the slots or the current index
    // changes.
    QCOMPARE(w.ui.messageTexts(), QStringList{message});
    QCOMPARE(w.layout(), layout);
    QCOMPARE(w.slotNames(), slotsBefore);
    QCOMPARE(w.project().CurrentSystemIndex, current);
}

void SystemsTreeTest::dragWithinCategory_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<std::vector<int>>("order");
    // Systems 1 … 3 are 6-pulse, 4 is 12-pulse.
    QTest::newRow("down onto the last") << "P1"
                                        << "P3" << std::vector<int>{2, 3, 1, 4};
    QTest::newRow("down onto the next") << "P1"
                                        << "P2" << std::vector<int>{2, 1, 3, 4};
    QTest::newRow("up onto the first") << "P3"
                                       << "P1" << std::vector<int>{3, 1, 2, 4};
}

void SystemsTreeTest::dragWithinCategory() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(std::vector<int>, order);
    World w;
    w.addAll({{"P1", kSixPulse}, {"P2", kSixPulse}, {"P3", kSixPulse}, {"T4", kTwelvePulse}});
    QSignalSpy dropped(&w.view, &TTsyTreeView::systemDropped);

    // The press selects the source; DragOver and DragDrop are then called directly with the target
    // item instead of simulating a mouse drag.
    w.pressOn(source);
    QVERIFY(w.view.DragOver(w.node(target)));
    QVERIFY(w.view.DragDrop(w.node(target)));

    QCOMPARE(dropped.count(), 1);
    QCOMPARE(w.treeOrder(), order);
    QCOMPARE(w.selectedTitle(), source);
    // The moved node appears exactly once, so it was moved and not copied.
    QCOMPARE(w.tree.findItems(source, Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
    // Checked through the title, since the move may change the source's system number.
    QCOMPARE(w.project().SystemTitle(w.project().CurrentSystemIndex), source);
    // A new order is a change to the file.
    QVERIFY(w.project().ProjectModified());
}

void SystemsTreeTest::dropRefused_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    // Only a drop onto itself is accepted by DragOver, and even that drop returns false and leaves
    // the tree unchanged.
    QTest::addColumn<bool>("accepted");  // DragOver's answer; the drop moves nothing anyway
    QTest::newRow("other category") << "P1"
                                    << "T3" << false;
    QTest::newRow("category node") << "P1"
                                   << "12 Pulse Systems" << false;
    QTest::newRow("own category node") << "P1"
                                       << "6 Pulse Systems" << false;
    QTest::newRow("root") << "P1"
                          << "Project: <No Name>" << false;
    QTest::newRow("itself") << "P1"
                            << "P1" << true;
    QTest::newRow("dragged from a category") << "6 Pulse Systems"
                                             << "P2" << false;
}

void SystemsTreeTest::dropRefused() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, accepted);
    World w;
    w.addAll({{"P1", kSixPulse}, {"P2", kSixPulse}, {"T3", kTwelvePulse}});
    const QStringList layout = w.layout();
    QSignalSpy dropped(&w.view, &TTsyTreeView::systemDropped);

    w.pressOn(source);
    QCOMPARE(w.view.DragOver(w.node(target)), accepted);
    QVERIFY(!w.view.DragDrop(w.node(target)));
    QCOMPARE(w.layout(), layout);
    QCOMPARE(dropped.count(), 0);
}

void SystemsTreeTest::maximumNumberOfSystems() {
    World w;
    w.addAll({{"First", kSixPulse}});
    // The count is raised straight to the maximum, then SystemsLoaded and a rebuild let the
    // project and tree see the full table.
    w.workspace.systems.setCount(engine::kMaxSystems);
    w.project().SystemsLoaded();
    w.step.BuildSystemsTree();
    const QStringList layout = w.layout();
    const engine::SystemRecord last = w.workspace.systems.slot(engine::kMaxSystems);

    // The extra add is refused with one message, and the count, the last slot and the tree all
    // stay as they were.
    QVERIFY(!w.add({"One too many", kLinear}));
    QCOMPARE(w.ui.messageTexts(), QStringList{"Maximum number of systems reached."});
    QCOMPARE(w.workspace.systems.count(), engine::kMaxSystems);
    QCOMPARE(w.workspace.systems.slot(engine::kMaxSystems), last);
    QCOMPARE(w.layout(), layout);
}

// A system added again exactly as the freed slot still holds it is a new system to save.
void SystemsTreeTest::readdingAFreedSystemIsAChange() {
    World w;
    w.addAll({{"A", kSixPulse}, {"B", kSixPulse}});
    w.ui.answers = {MessageAnswer::Yes};
    QVERIFY(w.step.RemoveSystem());  // B, the current one; its slot keeps B
    QCOMPARE(w.slotNames(), QStringList{"A"});
    // Cleared after the removal, so only the new add can set the flag.
    w.project().MarkUnmodified();

    QVERIFY(w.add({"B", kSixPulse}));
    QCOMPARE(w.slotNames(), (QStringList{"A", "B"}));
    // Slot 2 already held an identical B, so the flag must come from the add itself and not from a
    // difference in the slot's data.
    QVERIFY(w.project().ProjectModified());
}

void SystemsTreeTest::controlBehaviour() {
    World w;
    w.addAll({{"Fan", kSixPulse}});
    QTreeWidgetItem* category = w.node("6 Pulse Systems");

    // The root stays expanded when collapsed, while a category can collapse.
    w.tree.collapseItem(w.root());
    QVERIFY(w.root()->isExpanded());
    w.tree.collapseItem(category);
    QVERIFY(!category->isExpanded());

    // Read-only captions.
    QCOMPARE(w.tree.editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!(w.node("Fan")->flags() & Qt::ItemIsEditable));
    // The selection looks the same without focus.
    const QPalette palette = w.tree.palette();
    // Inactive and active highlight colours are equal, so the selection looks the same without
    // focus.
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight),
             palette.color(QPalette::Active, QPalette::Highlight));
}

void SystemsTreeTest::contextMenu_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    // Position is the index in the tree's action list; index 2 is a separator, so Remove sits at
    // 3.
    QTest::newRow("add") << "mnuAddSystem" << 0 << "&Add System";
    QTest::newRow("edit") << "mnuEditSystem" << 1 << "&Edit System";
    QTest::newRow("remove") << "mnuRemoveSystem" << 3 << "Remove System";
}

void SystemsTreeTest::contextMenu() {
    QFETCH(QString, action);
    QFETCH(int, position);
    QFETCH(QString, text);
    World w;
    w.step.BuildSystemsTree();
    QSignalSpy add(&w.view, &TTsyTreeView::addSystemRequested);
    QSignalSpy edit(&w.view, &TTsyTreeView::editSystemRequested);
    QSignalSpy remove(&w.view, &TTsyTreeView::removeSystemRequested);

    // ActionsContextMenu shows the tree's own actions, in their order, as the context menu.
    QCOMPARE(w.tree.contextMenuPolicy(), Qt::ActionsContextMenu);
    const auto actions = w.tree.actions();
    QCOMPARE(actions.size(), 4);
    QVERIFY(actions[2]->isSeparator());
    auto* menuAction = w.tree.findChild<QAction*>(action);
    QVERIFY(menuAction);
    QCOMPARE(actions[position], menuAction);
    QCOMPARE(menuAction->text(), text);

    menuAction->trigger();
    // Each bool becomes 0 or 1, so triggering Remove (position 3) expects counts {0, 0, 1}: only
    // its own request signal fires.
    QCOMPARE((QList<qsizetype>{add.count(), edit.count(), remove.count()}),
             (QList<qsizetype>{position == 0, position == 1, position == 3}));
}

QTEST_MAIN(SystemsTreeTest)
#include "test_systems_tree.moc"
