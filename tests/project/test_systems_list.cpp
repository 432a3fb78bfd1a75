// The systems list without a window: the display order by category and the user's order,
// and how adding, retyping, removing and dragging change it.
#include <QTest>
#include <vector>

#include "project/Messages.h"
#include "project/SystemsList.h"
#include "project/Workspace.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;
using namespace quorvane::project;
using quorvane::tests::ScriptedUserInterface;

namespace {

// Slot n holds a system of type types[n - 1].
void fill(Workspace& w, const std::vector<int>& types) {
    w.systems.setCount(static_cast<int>(types.size()));
    for (int n = 1; n <= w.systems.count(); ++n) {
        w.systems.slot(n).ApplicationType = types[static_cast<std::size_t>(n - 1)];
        w.systems.slot(n).SystemName = "S" + std::to_string(n);
        w.systems.slot(n).Quantity = 1;
    }
    w.project.SystemsLoaded();
}

}  // namespace

class SystemsListTest : public QObject {
    Q_OBJECT

  private slots:
    void drag_data();
    void drag();
    void addRetypeRemove();
};

void SystemsListTest::drag_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<std::vector<int>>("order");
    // Slots 1, 3, 4 are 6-pulse, 2 linear, 5 12-pulse: shown as 2 | 1 3 4 | 5.
    QTest::newRow("down onto the last") << 1 << 4 << true << std::vector<int>{2, 3, 4, 1, 5};
    QTest::newRow("down onto the next") << 1 << 3 << true << std::vector<int>{2, 3, 1, 4, 5};
    QTest::newRow("up onto the first") << 4 << 1 << true << std::vector<int>{2, 4, 1, 3, 5};
    QTest::newRow("other category") << 1 << 5 << false << std::vector<int>{2, 1, 3, 4, 5};
    QTest::newRow("itself") << 3 << 3 << false << std::vector<int>{2, 1, 3, 4, 5};
    QTest::newRow("no such system") << 1 << 6 << false << std::vector<int>{2, 1, 3, 4, 5};
}

void SystemsListTest::drag() {
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(bool, moved);
    QFETCH(std::vector<int>, order);
    Workspace w;
    fill(w, {1, 0, 1, 1, 8});

    QCOMPARE(MoveSystem(w.project, source, target), moved);
    QCOMPARE(SaveOrder(w.project), order);
}

void SystemsListTest::addRetypeRemove() {
    Workspace w;
    fill(w, {1, 0, 1});
    ScriptedUserInterface ui;
    QVERIFY(MoveSystem(w.project, 3, 1));
    QCOMPARE(SaveOrder(w.project), (std::vector<int>{2, 3, 1}));

    // Added: the end of its category.
    w.form.setSelection(QStringLiteral("AppType"), 13);
    w.form.setText(QStringLiteral("SystemIndentification"), QStringLiteral("S4"));
    QVERIFY(AddSystemToList(w.project, ui));
    QCOMPARE(w.project.CurrentSystemIndex, 4);
    QCOMPARE(SaveOrder(w.project), (std::vector<int>{2, 3, 1, 4}));

    // Stored again: a new category's end, or the same place.
    auto store = [&w](int n, int type) {
        w.form.setText(QStringLiteral("SystemIndentification"), QStringLiteral("S%1").arg(n));
        w.form.setSelection(QStringLiteral("AppType"), type);
        return UpdateSelectedSystem(w.project, n);
    };
    QVERIFY(store(1, 13));  // another 6-pulse type
    QCOMPARE(SaveOrder(w.project), (std::vector<int>{2, 3, 1, 4}));
    QVERIFY(store(3, 0));  // linear: after S2
    QCOMPARE(SaveOrder(w.project), (std::vector<int>{2, 3, 1, 4}));
    QVERIFY(store(2, 1));  // 6-pulse: after S4
    QCOMPARE(SaveOrder(w.project), (std::vector<int>{3, 1, 4, 2}));

    // Removed: later slots move down one and keep their places.
    w.project.CurrentSystemIndex = 1;
    ui.answers = {MessageAnswer::Yes};  // "Remove system?"
    QVERIFY(RemoveCurrentSystem(w.project, ui));
    QCOMPARE(w.systems.count(), 3);
    QCOMPARE(SaveOrder(w.project), (std::vector<int>{2, 3, 1}));
    QCOMPARE(w.project.CurrentSystemIndex, 1);
    const QList<DefinedSystemEntry> entries = DefinedSystems(w.project);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0].title, QStringLiteral("S3"));  // now in slot 2
    QCOMPARE(entries[0].systemIndex, 2);
}

QTEST_GUILESS_MAIN(SystemsListTest)
#include "test_systems_list.moc"
