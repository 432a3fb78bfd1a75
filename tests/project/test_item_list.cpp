// The list helpers: ids, selection and captions of lists whose entries carry an id,
// and the answers for a list that does not exist.
#include <QTest>
#include <memory>

#include "project/ItemList.h"

using namespace quorvane::project;

namespace {

enum class ListKind { None, Empty, Sample };

// Positions:    0        1         2           3          4
// Ids:          0        1        -1          12          12
std::unique_ptr<SimpleItemList> makeList(ListKind kind, int selected = -1) {
    if (kind == ListKind::None) {
        return nullptr;
    }
    auto list = std::make_unique<SimpleItemList>();
    if (kind == ListKind::Sample) {
        list->addItem("Linear Load", 0);
        list->addItem("6 Pulse", 1);
        list->addItem("No id", -1);
        list->addItem("12 Pulse", 12);
        list->addItem("12 Pulse again", 12);
    }
    list->setCurrentIndex(selected);
    return list;
}

}  // namespace

Q_DECLARE_METATYPE(ListKind)

class ItemListTest : public QObject {
    Q_OBJECT

  private slots:
    void simpleList();
    void byPosition_data();
    void byPosition();
    void selectedItemId_data();
    void selectedItemId();
    void byId_data();
    void byId();
    void selectItemIndex_data();
    void selectItemIndex();
    void selectItemId_data();
    void selectItemId();
};

void ItemListTest::simpleList() {
    auto list = makeList(ListKind::Sample, 3);
    QCOMPARE(list->count(), 5);
    QCOMPARE(list->idAt(3), 12);
    QCOMPARE(list->captionAt(1), QStringLiteral("6 Pulse"));
    QCOMPARE(list->currentIndex(), 3);

    list->setCurrentIndex(5);
    QCOMPARE(list->currentIndex(), -1);

    list->setCurrentIndex(0);
    list->clear();
    QCOMPARE(list->count(), 0);
    QCOMPARE(list->currentIndex(), -1);
}

void ItemListTest::byPosition_data() {
    QTest::addColumn<ListKind>("kind");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("caption");

    // Default id 77, default caption "N/A".
    QTest::newRow("first") << ListKind::Sample << 0 << true << 0 << "Linear Load";
    QTest::newRow("last") << ListKind::Sample << 4 << true << 12 << "12 Pulse again";
    QTest::newRow("entry with id -1") << ListKind::Sample << 2 << true << 77 << "No id";
    QTest::newRow("past the end") << ListKind::Sample << 5 << false << 0 << "N/A";
    QTest::newRow("negative") << ListKind::Sample << -1 << false << 0 << "N/A";
    QTest::newRow("empty list") << ListKind::Empty << 0 << false << 0 << "N/A";
    QTest::newRow("no list") << ListKind::None << 0 << false << 0 << "N/A";
}

void ItemListTest::byPosition() {
    QFETCH(ListKind, kind);
    QFETCH(int, position);
    QFETCH(bool, valid);
    QFETCH(int, id);
    QFETCH(QString, caption);

    const auto list = makeList(kind);
    QCOMPARE(IsValidItemIndex(list.get(), position), valid);
    QCOMPARE(ItemIdAt(list.get(), position, 77), id);
    QCOMPARE(ItemCaptionAt(list.get(), position, "N/A"), caption);
}

void ItemListTest::selectedItemId_data() {
    QTest::addColumn<ListKind>("kind");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("id");

    QTest::newRow("selected entry") << ListKind::Sample << 3 << 12;
    QTest::newRow("nothing selected gives 0") << ListKind::Sample << -1 << 0;
    QTest::newRow("selected entry with id -1") << ListKind::Sample << 2 << 77;
    QTest::newRow("empty list") << ListKind::Empty << -1 << 0;
    QTest::newRow("no list gives the default") << ListKind::None << -1 << 77;
}

void ItemListTest::selectedItemId() {
    QFETCH(ListKind, kind);
    QFETCH(int, selected);
    QFETCH(int, id);

    const auto list = makeList(kind, selected);
    QCOMPARE(SelectedItemId(list.get(), 77), id);
}

void ItemListTest::byId_data() {
    QTest::addColumn<ListKind>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");

    QTest::newRow("id 0") << ListKind::Sample << 0 << 0 << "Linear Load";
    QTest::newRow("first of two") << ListKind::Sample << 12 << 3 << "12 Pulse";
    QTest::newRow("unknown id") << ListKind::Sample << 13 << -1 << "N/A";
    QTest::newRow("id -1 is never found") << ListKind::Sample << -1 << -1 << "N/A";
    QTest::newRow("empty list") << ListKind::Empty << 0 << -1 << "N/A";
    QTest::newRow("no list") << ListKind::None << 0 << -1 << "N/A";
}

void ItemListTest::byId() {
    QFETCH(ListKind, kind);
    QFETCH(int, id);
    QFETCH(int, position);
    QFETCH(QString, caption);

    const auto list = makeList(kind);
    QCOMPARE(IndexOfItemId(list.get(), id), position);
    QCOMPARE(ItemCaptionForId(list.get(), id, "N/A"), caption);
}

void ItemListTest::selectItemIndex_data() {
    QTest::addColumn<ListKind>("kind");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("selectedAfter");

    // The list starts with position 1 selected.
    QTest::newRow("valid") << ListKind::Sample << 4 << true << 4;
    QTest::newRow("already selected") << ListKind::Sample << 1 << true << 1;
    QTest::newRow("past the end") << ListKind::Sample << 5 << false << 1;
    QTest::newRow("-1 does not clear") << ListKind::Sample << -1 << false << 1;
    QTest::newRow("empty list") << ListKind::Empty << 0 << false << -1;
}

void ItemListTest::selectItemIndex() {
    QFETCH(ListKind, kind);
    QFETCH(int, position);
    QFETCH(bool, result);
    QFETCH(int, selectedAfter);

    const auto list = makeList(kind, 1);
    QCOMPARE(SelectItemIndex(list.get(), position), result);
    QCOMPARE(list->currentIndex(), selectedAfter);
}

void ItemListTest::selectItemId_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("selectedAfter");

    // The list starts with position 1 selected.
    QTest::newRow("first of two") << 12 << true << 3;
    QTest::newRow("id 0") << 0 << true << 0;
    QTest::newRow("unknown id") << 13 << false << 1;
    QTest::newRow("id -1") << -1 << false << 1;
}

void ItemListTest::selectItemId() {
    QFETCH(int, id);
    QFETCH(bool, result);
    QFETCH(int, selectedAfter);

    const auto list = makeList(ListKind::Sample, 1);
    QCOMPARE(SelectItemId(list.get(), id), result);
    QCOMPARE(list->currentIndex(), selectedAfter);

    QVERIFY(!SelectItemIndex(nullptr, 0));
    QVERIFY(!SelectItemId(nullptr, id));
}

QTEST_GUILESS_MAIN(ItemListTest)
#include "test_item_list.moc"
