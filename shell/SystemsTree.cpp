/*
 * Shows the project's systems as a three-level tree in a QTreeWidget: a root for the project, one
 * node per category, and one node per system carrying its slot number. TTsyTreeView copies plain
 * TTsyTreeNode descriptions into items through item data roles and back. It keeps a cursor,
 * m_nodCurrentChild, that GetFirst, GetNext and FindFirst move and UpdateCurrent and DeleteCurrent
 * act on, and it turns context-menu choices and internal drags into signals. Create must succeed
 * before nodes are added or the cursor is used. The free functions below build that tree from a
 * project and keep project.CurrentSystemIndex equal to the highlighted system.
 */
#include "shell/SystemsTree.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <array>

#include "engine/SystemRecord.h"
#include "project/Messages.h"
#include "project/Project.h"
#include "project/SystemsList.h"
#include "project/SystemsOverview.h"

namespace quorvane::shell {

namespace {

// All roles are stored in column 0. Data's absent value is 0 and the picture indexes' is -1,
// matching the fallbacks given to roleInt.
constexpr int kDataRole = Qt::UserRole;               // slot number of a system node
constexpr int kImageRole = Qt::UserRole + 1;          // ImageIndex
constexpr int kSelectedImageRole = Qt::UserRole + 2;  // SelectedIndex
constexpr const char* kDragMimeType = "application/x-quorvane-system-node";
constexpr int kIconSize = 16;

int roleInt(const QTreeWidgetItem* node, int role, int fallback) {
    const QVariant value = node->data(0, role);
    // An absent role reads as the fallback, so a node never given a value behaves as if it held
    // the default.
    return value.isValid() ? value.toInt() : fallback;
}

void setRoleInt(QTreeWidgetItem* node, int role, int value, int none) {
    if (roleInt(node, role, none) == value)
        return;
    // Unchanged values are not written, and the "none" value is stored as an empty QVariant. For
    // example, Data 0 on a category leaves the role empty, and roleInt with fallback 0 still reads
    // 0.
    node->setData(0, role, value == none ? QVariant() : QVariant(value));
}

// Simple vector pictures: 0 project, 1 linear load, 2 … 5 the 6-, 12-, 18- and 24-pulse
// branches (one to four pulses of a square wave), 6 a drive system (a motor).
QPixmap drawPicture(int index, bool selected) {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Ink and fill differ for the selected pixmap, which the icon uses in Selected mode.
    const QColor ink = selected ? QColor(0, 60, 160) : QColor(40, 40, 40);
    const QColor fill = selected ? QColor(150, 190, 255) : QColor(230, 200, 120);
    p.setPen(QPen(ink, 1.2));
    if (index == 0) {
        QPainterPath folder;
        folder.moveTo(1.5, 4.5);
        folder.lineTo(6.0, 4.5);
        folder.lineTo(7.5, 6.0);
        folder.lineTo(14.5, 6.0);
        folder.lineTo(14.5, 13.5);
        folder.lineTo(1.5, 13.5);
        folder.closeSubpath();
        p.setBrush(fill);
        p.drawPath(folder);
    } else if (index == 1) {
        QPainterPath wave;
        wave.moveTo(1.0, 8.0);
        wave.cubicTo(4.0, 1.0, 5.0, 1.0, 8.0, 8.0);
        wave.cubicTo(11.0, 15.0, 12.0, 15.0, 15.0, 8.0);
        p.drawLine(QPointF(1.0, 8.0), QPointF(15.0, 8.0));
        p.setPen(QPen(selected ? ink : QColor(0, 120, 0), 1.6));
        p.drawPath(wave);
    } else if (index >= 2 && index <= 5) {
        const int pulses = index - 1;
        // The pulses share 14 px. For index 3, pulses is 2 and width 3.5: the pulses rise at x = 1
        // and x = 8, each stays high for 3.5 and low for 3.5, and the path ends at x = 15.
        const double width = 14.0 / (2.0 * pulses);
        QPainterPath square;
        square.moveTo(1.0, 12.0);
        for (int i = 0; i < pulses; ++i) {
            const double x = 1.0 + 2.0 * width * i;
            square.lineTo(x, 4.0);
            square.lineTo(x + width, 4.0);
            square.lineTo(x + width, 12.0);
            square.lineTo(x + 2.0 * width, 12.0);
        }
        p.setPen(QPen(selected ? ink : QColor(160, 40, 0), 1.4));
        p.drawPath(square);
    } else if (index == 6) {
        p.setBrush(fill);
        p.drawEllipse(QRectF(2.5, 2.5, 11.0, 11.0));
        p.drawLine(QPointF(5.5, 11.0), QPointF(5.5, 5.5));
        p.drawLine(QPointF(5.5, 5.5), QPointF(8.0, 9.0));
        p.drawLine(QPointF(8.0, 9.0), QPointF(10.5, 5.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(10.5, 11.0));
    }
    return pixmap;
}

int systemCategory(const project::Project& project, int systemIndex) {
    // The category follows the system's application type; AddSystemNode leaves out a system whose
    // result is negative.
    return static_cast<int>(
        engine::GetSystemCategory(project.systems().slot(systemIndex).ApplicationType));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TTsyTreeView

TTsyTreeView::TTsyTreeView(QTreeWidget* tree, QObject* parent) : QObject(parent) {
    // Both pixmaps of every picture are drawn once here; applyIcon later builds each node's icon
    // from them.
    for (int i = 0; i < kImageCount; ++i) {
        QIcon icon;
        icon.addPixmap(drawPicture(i, false), QIcon::Normal);
        icon.addPixmap(drawPicture(i, true), QIcon::Selected);
        m_images.append(icon);
    }
    attach(tree);
}

TTsyTreeView::~TTsyTreeView() {
    // Removes the viewport filter and deletes the context-menu actions before the view goes.
    detach();
}

void TTsyTreeView::attach(QTreeWidget* tree) {
    // Attaching the same tree again does nothing. Any other tree first releases the old one along
    // with all cursor and drag state.
    if (tree == m_tvwTree)
        return;
    detach();
    m_tvwTree = tree;
    if (!tree)
        return;

    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setIconSize(QSize(kIconSize, kIconSize));
    // Drags are started and handled here, so the view's own move never runs.
    tree->setDragEnabled(false);
    // Drops are accepted so that drag events reach the viewport filter, which accepts or ignores
    // them itself.
    tree->setAcceptDrops(true);
    tree->viewport()->setAcceptDrops(true);
    tree->setDragDropMode(QAbstractItemView::DropOnly);

    // The selection stays as visible as with focus.
    QPalette palette = tree->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    tree->setPalette(palette);

    // Every action added to the tree below appears in its right-click menu, in order.
    tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto addAction = [&](const QString& text, const QString& name, void (TTsyTreeView::*signal)()) {
        auto* action = new QAction(text, tree);
        action->setObjectName(name);
        // The action emits the signal passed in as a member pointer, so one lambda serves every
        // menu entry.
        connect(action, &QAction::triggered, this, [this, signal] { emit(this->*signal)(); });
        tree->addAction(action);
        m_menuActions.append(action);
    };
    addAction(QStringLiteral("&Add System"), QStringLiteral("mnuAddSystem"),
              &TTsyTreeView::addSystemRequested);
    addAction(QStringLiteral("&Edit System"), QStringLiteral("mnuEditSystem"),
              &TTsyTreeView::editSystemRequested);
    auto* separator = new QAction(tree);
    separator->setSeparator(true);
    tree->addAction(separator);
    m_menuActions.append(separator);
    addAction(QStringLiteral("Remove System"), QStringLiteral("mnuRemoveSystem"),
              &TTsyTreeView::removeSystemRequested);
    // The Delete key on the tree removes, with the same question as the menu.
    QAction* remove = m_menuActions.last();
    // With WidgetShortcut, Delete acts only while the tree has focus.
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetShortcut);

    connect(tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) {
        // Collapsing is false only for a top-level node, so the root is expanded again at once
        // while categories may stay collapsed.
        if (!Collapsing(node) && m_tvwTree)
            m_tvwTree->expandItem(node);
    });
    m_viewport = tree->viewport();
    // Mouse and drag events go to the viewport, not to the tree itself, so the filter sits there.
    m_viewport->installEventFilter(this);
}

void TTsyTreeView::detach() {
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_viewport = nullptr;
    if (m_tvwTree) {
        // Drops every connection from this tree to this view, such as the collapse handler; other
        // receivers' connections stay.
        disconnect(m_tvwTree, nullptr, this, nullptr);
        // Deleting the menu actions also takes them off the old tree's menu.
        qDeleteAll(m_menuActions);
    }
    m_menuActions.clear();
    m_tvwTree = nullptr;
    m_nodCategories.clear();
    m_nodCurrentChild = nullptr;
    m_nodLastAddedChild = nullptr;
    m_dragSource = -1;
    // After detaching, every call that needs initialized() fails until Create runs on a tree.
    m_tcsClassState = TTsyClassState::Uninitialized;
}

bool TTsyTreeView::Create(const TTsyTreeViewSettings& Settings) {
    return Create(Settings, m_tvwTree);
}

bool TTsyTreeView::Create(const TTsyTreeViewSettings& Settings, QTreeWidget* tree) {
    if (!tree) {
        // A null tree leaves the view unusable. With a tree, attach comes first so the settings
        // apply to it.
        m_tcsClassState = TTsyClassState::Uninitialized;
        return false;
    }
    attach(tree);
    m_tcsClassState = TTsyClassState::Initializing;
    m_nodCategories.clear();
    m_nodCurrentChild = nullptr;
    m_nodLastAddedChild = nullptr;
    m_dragSource = -1;
    // The tree is cleared even when the title then proves empty, leaving an empty, uninitialized
    // view.
    tree->clear();
    if (Settings.Title.isEmpty()) {
        m_tcsClassState = TTsyClassState::Uninitialized;
        return false;
    }

    TTsyTreeNode rootDescription;
    Clone(Settings, rootDescription);
    QTreeWidgetItem* root = makeNode(rootDescription);
    tree->addTopLevelItem(root);
    // Category i of the settings becomes m_nodCategories[i]; that position is the Category number
    // every system node refers to.
    for (const TTsyTreeCategory& category : Settings.Categories) {
        TTsyTreeNode description;
        Clone(category, description);
        QTreeWidgetItem* node = makeNode(description);
        root->addChild(node);
        m_nodCategories.append(node);
    }
    tree->expandItem(root);
    // A fresh tree starts with the root highlighted, not a system.
    tree->setCurrentItem(root);
    m_tcsClassState = TTsyClassState::Initialized;
    return true;
}

QTreeWidgetItem* TTsyTreeView::makeNode(const TTsyTreeNode& description) const {
    auto* node = new QTreeWidgetItem;
    // Only enabled and selectable, with no item drag or edit flags, since the viewport filter runs
    // drags.
    node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // The new item is not yet in a tree, so Clone ignores Selected here; callers set the current
    // item after inserting.
    Clone(description, node);
    return node;
}

void TTsyTreeView::applyIcon(QTreeWidgetItem* node) const {
    const int image = roleInt(node, kImageRole, -1);
    const int selectedImage = roleInt(node, kSelectedImageRole, -1);
    auto pixmaps = [this](int index, QIcon::Mode mode) {
        return index >= 0 && index < m_images.size()
                   ? m_images[index].pixmap(kIconSize, kIconSize, mode)
                   : QPixmap();
    };
    QIcon icon;
    // A picture index outside the images leaves that mode without a pixmap.
    if (image >= 0 && image < m_images.size())
        icon.addPixmap(pixmaps(image, QIcon::Normal), QIcon::Normal);
    if (selectedImage >= 0 && selectedImage < m_images.size())
        icon.addPixmap(pixmaps(selectedImage, QIcon::Selected), QIcon::Selected);
    node->setIcon(0, icon);
}

bool TTsyTreeView::AddChild(const TTsyTreeNode& Child) {
    // Refused before Create has succeeded, for a category outside the list, or for an empty title.
    if (!initialized())
        return false;
    if (Child.Category < 0 || Child.Category >= m_nodCategories.size())
        return false;
    if (Child.Title.isEmpty())
        return false;
    QTreeWidgetItem* parentNode = m_nodCategories[Child.Category];
    QTreeWidgetItem* node = makeNode(Child);
    parentNode->addChild(node);
    m_tvwTree->expandItem(parentNode);
    if (Child.Selected)
        m_tvwTree->setCurrentItem(node);
    // Remembered for AddChildBeneathLastAdded.
    m_nodLastAddedChild = node;
    return true;
}

bool TTsyTreeView::AddChildBeneathLastAdded(const TTsyTreeNode& Child) {
    // Needs only a state other than Uninitialized, so it also works while Create runs. Each call
    // nests under the previous one, so three calls give a chain three levels deep.
    if (m_tcsClassState == TTsyClassState::Uninitialized || !m_tvwTree)
        return false;
    if (!m_nodLastAddedChild || Child.Title.isEmpty())
        return false;
    QTreeWidgetItem* node = makeNode(Child);
    m_nodLastAddedChild->addChild(node);
    if (Child.Selected)
        m_tvwTree->setCurrentItem(node);
    m_nodLastAddedChild = node;
    return true;
}

void TTsyTreeView::Clear(TTsyTreeNode& Node) {
    Node = TTsyTreeNode{};
}

void TTsyTreeView::Clear(TTsyTreeViewSettings& Settings) {
    Settings = TTsyTreeViewSettings{};
}

void TTsyTreeView::Clone(const TTsyTreeCategory& from, TTsyTreeNode& to) {
    to.ImageIndex = from.ImageIndex;
    to.SelectedIndex = from.SelectedIndex;
    to.Title = from.Title;
}

void TTsyTreeView::Clone(const TTsyTreeViewSettings& from, TTsyTreeNode& to) {
    to.ImageIndex = from.ImageIndex;
    to.SelectedIndex = from.SelectedIndex;
    to.Title = from.Title;
}

void TTsyTreeView::Clone(const TTsyTreeNode& from, QTreeWidgetItem* to) const {
    if (!to)
        return;
    if (to->text(0) != from.Title)
        to->setText(0, from.Title);
    setRoleInt(to, kDataRole, from.Data, 0);
    // Only the differing parts are written. The icon is rebuilt when either picture index changes
    // or the item has none yet, as a new item does.
    const bool pictures = roleInt(to, kImageRole, -1) != from.ImageIndex ||
                          roleInt(to, kSelectedImageRole, -1) != from.SelectedIndex;
    setRoleInt(to, kImageRole, from.ImageIndex, -1);
    setRoleInt(to, kSelectedImageRole, from.SelectedIndex, -1);
    if (pictures || to->icon(0).isNull())
        applyIcon(to);
    QTreeWidget* tree = to->treeWidget();
    // Selected only ever sets the highlight: false never clears one, and an item outside any tree
    // is never highlighted.
    if (from.Selected && tree && tree->currentItem() != to)
        tree->setCurrentItem(to);
}

void TTsyTreeView::Clone(const QTreeWidgetItem* from, QTreeWidgetItem* to) const {
    if (!from || !to)
        return;
    TTsyTreeNode description = describe(from);
    // Copies the look and data, but never moves the highlight to the copy.
    description.Selected = false;
    Clone(description, to);
}

TTsyTreeNode TTsyTreeView::describe(const QTreeWidgetItem* node) const {
    TTsyTreeNode description;
    if (!node)
        return description;
    // With MustBeChild false, a system node reports its parent's category, a category node its own
    // index, and the root -1.
    description.Category = GetCategory(node, false);
    description.Data = roleInt(node, kDataRole, 0);
    description.ImageIndex = roleInt(node, kImageRole, -1);
    description.SelectedIndex = roleInt(node, kSelectedImageRole, -1);
    description.Selected = m_tvwTree && m_tvwTree->currentItem() == node;
    description.Title = node->text(0);
    return description;
}

bool TTsyTreeView::GetFirst(TTsyTreeNode& Node) {
    Clear(Node);
    // The cursor is reset first, so a failed GetFirst also stops GetNext and UpdateCurrent.
    m_nodCurrentChild = nullptr;
    if (!initialized())
        return false;
    for (int c = 0; c < m_nodCategories.size(); ++c) {
        // Empty categories are skipped; the walk starts at the first system of the first non-empty
        // category.
        if (m_nodCategories[c]->childCount() == 0)
            continue;
        m_nodCurrentChild = m_nodCategories[c]->child(0);
        Node = describe(m_nodCurrentChild);
        Node.Category = c;
        return true;
    }
    return false;
}

bool TTsyTreeView::GetNext(TTsyTreeNode& Node) {
    Clear(Node);
    if (!initialized() || !m_nodCurrentChild)
        return false;
    QTreeWidgetItemIterator it(m_nodCurrentChild);
    // Pre-order walk from the cursor through the whole tree, counting only direct children of a
    // category. After category 0's last system the walk meets category 1's node, whose parent is
    // the root, so it is skipped, and stops at its first child. Nodes nested through
    // AddChildBeneathLastAdded are skipped as well.
    for (++it; *it; ++it) {
        const int category = GetCategory(*it, true);
        if (category < 0)
            continue;
        m_nodCurrentChild = *it;
        Node = describe(m_nodCurrentChild);
        Node.Category = category;
        return true;
    }
    return false;
}

bool TTsyTreeView::FindFirst(int Data, TTsyTreeNode& Node) {
    // Linear scan on the shared cursor. On success the cursor rests on the match, ready for
    // UpdateCurrent; a miss clears Node.
    for (bool found = GetFirst(Node); found; found = GetNext(Node))
        if (Node.Data == Data)
            return true;
    Clear(Node);
    return false;
}

int TTsyTreeView::GetCategory(const QTreeWidgetItem* node, bool MustBeChild) const {
    if (!node)
        return -1;
    // A node under a category node is a system, and its category is the parent's position in
    // m_nodCategories.
    if (node->parent()) {
        const int index = static_cast<int>(m_nodCategories.indexOf(node->parent()));
        if (index >= 0)
            return index;
    }
    // const_cast: the list holds non-const pointers; nothing is modified.
    if (!MustBeChild)
        return static_cast<int>(m_nodCategories.indexOf(const_cast<QTreeWidgetItem*>(node)));
    return -1;
}

bool TTsyTreeView::Selected(TTsyTreeNode& Node) const {
    Clear(Node);
    if (!initialized())
        return false;
    const QTreeWidgetItem* node = m_tvwTree->currentItem();
    if (!node)
        return false;
    Node = describe(node);
    return true;
}

bool TTsyTreeView::isSystemNode(const QTreeWidgetItem* node) const {
    return node && GetCategory(node, true) >= 0;
}

bool TTsyTreeView::UpdateCurrent(const TTsyTreeNode& Changes) {
    if (!initialized() || !m_nodCurrentChild)
        return false;
    const int category = GetCategory(m_nodCurrentChild, true);
    // In the same category the item is updated in place and keeps its position.
    if (Changes.Category == category) {
        Clone(Changes, m_nodCurrentChild);
        return true;
    }
    // In another category the node is recreated at the end of that category and the old item
    // deleted. m_nodLastAddedChild, the cursor and the highlight move to the new item, so none of
    // them points at the deleted one.
    if (Changes.Category < 0 || Changes.Category >= m_nodCategories.size() ||
        Changes.Title.isEmpty())
        return false;
    QTreeWidgetItem* old = m_nodCurrentChild;
    const bool wasSelected = m_tvwTree->currentItem() == old;
    QTreeWidgetItem* node = makeNode(Changes);
    QTreeWidgetItem* parentNode = m_nodCategories[Changes.Category];
    parentNode->addChild(node);
    m_tvwTree->expandItem(parentNode);
    if (m_nodLastAddedChild == old)
        m_nodLastAddedChild = node;
    delete old;
    m_nodCurrentChild = node;
    if (Changes.Selected || wasSelected)
        m_tvwTree->setCurrentItem(node);
    return true;
}

bool TTsyTreeView::DeleteCurrent() {
    if (!initialized() || !m_nodCurrentChild)
        return false;
    QTreeWidgetItem* old = m_nodCurrentChild;
    // Deleting an item deletes its children too, so the last-added pointer is dropped when it is
    // the deleted node or lies beneath it.
    for (QTreeWidgetItem* n = m_nodLastAddedChild; n; n = n->parent())
        if (n == old) {
            m_nodLastAddedChild = nullptr;
            break;
        }
    m_nodCurrentChild = nullptr;
    // The drag source is an absolute position, which shifts after a deletion, so a pending drag is
    // cancelled.
    m_dragSource = -1;
    delete old;
    return true;
}

bool TTsyTreeView::UpdateRoot(const TTsyTreeNode& Changes) {
    if (!initialized() || m_tvwTree->topLevelItemCount() == 0)
        return false;
    if (Changes.Title.isEmpty())
        return false;
    QTreeWidgetItem* root = m_tvwTree->topLevelItem(0);
    // Starts from the root's current description so its Data stays. Only the pictures and title
    // change, and Selected false leaves the highlight where it is.
    TTsyTreeNode description = describe(root);
    description.ImageIndex = Changes.ImageIndex;
    description.SelectedIndex = Changes.SelectedIndex;
    description.Title = Changes.Title;
    description.Selected = false;
    Clone(description, root);
    return true;
}

bool TTsyTreeView::Collapsing(const QTreeWidgetItem* node) const {
    return node && node->parent() != nullptr;
}

int TTsyTreeView::absoluteIndex(const QTreeWidgetItem* node) const {
    if (!m_tvwTree || !node)
        return -1;
    // Position in a pre-order walk of the whole tree: root 0, first category 1, its first system
    // 2. The position is looked up again at each use, so no item pointer is held across a drag.
    int index = 0;
    for (QTreeWidgetItemIterator it(m_tvwTree); *it; ++it, ++index)
        if (*it == node)
            return index;
    return -1;
}

QTreeWidgetItem* TTsyTreeView::itemAtAbsoluteIndex(int index) const {
    if (!m_tvwTree || index < 0)
        return nullptr;
    int i = 0;
    for (QTreeWidgetItemIterator it(m_tvwTree); *it; ++it, ++i)
        if (i == index)
            return *it;
    return nullptr;
}

bool TTsyTreeView::MouseDown(Qt::MouseButton button, const QPoint& position) {
    // Every press cancels any previous drag source; only a left press on a system node sets a new
    // one.
    m_dragSource = -1;
    if (!initialized() || button != Qt::LeftButton)
        return false;
    const QTreeWidgetItem* node = m_tvwTree->itemAt(position);
    if (!isSystemNode(node))
        return false;
    m_dragSource = absoluteIndex(node);
    return true;
}

bool TTsyTreeView::DragOver(const QTreeWidgetItem* target) const {
    if (!initialized())
        return false;
    const QTreeWidgetItem* source = itemAtAbsoluteIndex(m_dragSource);
    // Only a sibling of the source under the same category is a valid target. The root and
    // category nodes never are, since their parents differ from a system's.
    return source && target && target->parent() && target->parent() == source->parent();
}

bool TTsyTreeView::DragDrop(QTreeWidgetItem* target) {
    const QTreeWidgetItem* source = initialized() ? itemAtAbsoluteIndex(m_dragSource) : nullptr;
    if (!source || !target || target == source || !DragOver(target))
        return false;
    // The signal carries slot numbers (Data), not tree positions. The source is cleared before
    // emitting because a receiver may rebuild the tree.
    const int sourceData = roleInt(source, kDataRole, 0);
    const int targetData = roleInt(target, kDataRole, 0);
    m_dragSource = -1;
    // The order is the project's: its owner moves the system and shows the result.
    emit systemDropped(sourceData, targetData);
    return true;
}

void TTsyTreeView::startDrag() {
    auto* mime = new QMimeData;
    // The payload is the absolute index, but the drop handlers read m_dragSource; on entry only
    // the format is checked.
    mime->setData(QString::fromLatin1(kDragMimeType), QByteArray::number(m_dragSource));
    auto* drag = new QDrag(m_tvwTree);
    drag->setMimeData(mime);
    // exec() runs its own event loop and returns after the drop or cancellation, so the state is
    // reset only once the drag is over.
    drag->exec(Qt::MoveAction);
    m_dragSource = -1;
    m_pressed = false;
}

bool TTsyTreeView::eventFilter(QObject* watched, QEvent* event) {
    // Compared as plain objects: while the tree is being destroyed it is no longer a
    // QTreeWidget, and its viewport's last events still pass through here.
    if (watched == nullptr || watched != static_cast<QObject*>(m_viewport.data()))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_pressPosition = mouse->position().toPoint();
        // Records where the press happened and whether it armed a drag. Returning false lets the
        // tree select the node as usual.
        m_pressed = MouseDown(mouse->button(), m_pressPosition);
        return false;  // the press still selects
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressed || m_dragSource < 0 || !(mouse->buttons() & Qt::LeftButton))
            return false;
        // Moves shorter than the platform's drag distance are swallowed, so the tree does not act
        // on them while a drag may start. With a distance of 10, a move 4 right and 5 down
        // (Manhattan length 9) is swallowed without a drag.
        if ((mouse->position().toPoint() - m_pressPosition).manhattanLength() <
            QApplication::startDragDistance())
            return true;
        startDrag();
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        return false;
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        // Only a drag started from this tree, with a source set and the system format, is let in.
        if (drag->source() == m_tvwTree && m_dragSource >= 0 &&
            drag->mimeData()->hasFormat(QString::fromLatin1(kDragMimeType)))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Re-checked at every move: accepted only over a sibling system of the source.
        if (drag->source() == m_tvwTree &&
            DragOver(m_tvwTree->itemAt(drag->position().toPoint()))) {
            drag->setDropAction(Qt::MoveAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Consumed in every case, so the QTreeWidget's own drop handling never runs.
        if (drop->source() == m_tvwTree &&
            DragDrop(m_tvwTree->itemAt(drop->position().toPoint()))) {
            drop->setDropAction(Qt::MoveAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    case QEvent::DragLeave:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// Systems-list operations

QString SystemsCategoryTitle(int category) {
    const QString name = project::SystemCategoryName(category);
    // A category without a name gets an empty title rather than " Systems" alone.
    return name.isEmpty() ? QString() : name + QStringLiteral(" Systems");
}

bool CreateSystemsTree(TTsyTreeView& view, project::Project& project) {
    if (view.tree())
        view.tree()->clear();
    TTsyTreeViewSettings settings;
    settings.ImageIndex = 0;
    settings.SelectedIndex = 0;
    settings.Title = project.ProjectTitle();
    if (project.systems().count() > 0) {
        // Five categories, c = 0 to 4, each using picture c + 1; a system's category must fall in
        // this range for AddChild to accept it. Without systems, a single placeholder category
        // holds the kNoSystemsDefined title.
        for (int c = 0; c < 5; ++c)
            settings.Categories.append({c + 1, c + 1, SystemsCategoryTitle(c)});
    } else {
        settings.Categories.append({1, 1, QString::fromLatin1(kNoSystemsDefined)});
    }
    return view.Create(settings, view.tree());
}

bool AddSystemNode(TTsyTreeView& view, project::Project& project, int SystemIndex) {
    const engine::SystemTable& systems = project.systems();
    if (!systems.isValid(SystemIndex))
        return false;
    // With no current system, the last slot becomes current and is highlighted; with 3 systems,
    // that is slot 3.
    if (project.CurrentSystemIndex <= 0)
        project.CurrentSystemIndex = systems.count();
    TTsyTreeNode node;
    node.ImageIndex = TTsyTreeView::kSystemImage;
    node.SelectedIndex = TTsyTreeView::kSystemImage;
    node.Category = systemCategory(project, SystemIndex);
    if (node.Category < 0)
        return false;
    node.Data = SystemIndex;
    node.Selected = SystemIndex == project.CurrentSystemIndex;
    node.Title = project.SystemTitle(SystemIndex);
    return view.AddChild(node);
}

void ShowSystemsTree(TTsyTreeView& view, project::Project& project) {
    QTreeWidget* tree = view.tree();
    // Categories the user collapsed stay collapsed.
    QList<int> collapsed;
    // Collapsed categories are recorded by position before the rebuild destroys their items.
    if (tree && tree->topLevelItemCount() > 0) {
        const QTreeWidgetItem* root = tree->topLevelItem(0);
        for (int c = 0; c < root->childCount(); ++c)
            if (!root->child(c)->isExpanded())
                collapsed.append(c);
    }
    // Saved because AddSystemNode may change it during the rebuild.
    const int current = project.CurrentSystemIndex;
    if (!CreateSystemsTree(view, project))
        return;
    // Systems are added in the project's save order, which also becomes their order within each
    // category.
    for (const int n : project::SaveOrder(project))
        AddSystemNode(view, project, n);
    // AddSystemNode picks the last system when none is current; keep "none".
    project.CurrentSystemIndex = current;
    if (tree) {
        tree->expandAll();
        // Restored only when systems exist. With none, the tree holds just the placeholder
        // category, so a recorded position would refer to a different node.
        if (project.systems().count() > 0)
            for (const int c : collapsed)
                if (c < tree->topLevelItem(0)->childCount())
                    tree->topLevelItem(0)->child(c)->setExpanded(false);
        if (tree->currentItem())
            tree->scrollToItem(tree->currentItem());
    }
    // Finally CurrentSystemIndex is taken from whatever node the rebuild left highlighted; if only
    // the root is highlighted it becomes -1.
    TakeSelectedSystem(view, project);
}

void BuildSystemsTree(TTsyTreeView& view, project::Project& project) {
    const int count = project.systems().count();
    // Making the last slot current means the rebuilt tree highlights the last system; with no
    // systems the index is left as it was.
    if (count > 0)
        project.CurrentSystemIndex = count;
    ShowSystemsTree(view, project);
}

bool SelectSystem(TTsyTreeView& view, project::Project& project, int SystemIndex) {
    if (!project.systems().isValid(SystemIndex))
        return false;
    TTsyTreeNode node;
    // Moves the view's cursor onto the node holding this slot number; a slot missing from the tree
    // returns false.
    if (!view.FindFirst(SystemIndex, node))
        return false;
    node.Selected = true;
    // The category is unchanged, so UpdateCurrent updates in place and Selected highlights the
    // node.
    const bool selected = view.UpdateCurrent(node);
    if (selected && view.tree())
        view.tree()->scrollToItem(view.tree()->currentItem());
    // Synced whether or not the highlight moved, once the node was found.
    TakeSelectedSystem(view, project);
    return selected;
}

TTsyTreeNode TakeSelectedSystem(TTsyTreeView& view, project::Project& project) {
    // Reset first: only a highlighted system node with a valid slot makes a system current, and
    // the root, a category or no highlight leave -1.
    project.CurrentSystemIndex = -1;
    TTsyTreeNode node;
    if (!view.Selected(node))
        return node;
    const bool systemNode = view.tree() && view.GetCategory(view.tree()->currentItem(), true) >= 0;
    if (systemNode && project.systems().isValid(node.Data))
        project.CurrentSystemIndex = node.Data;
    return node;
}

void RefreshRootTitle(TTsyTreeView& view, const project::Project& project) {
    TTsyTreeNode root;
    root.ImageIndex = 0;
    root.SelectedIndex = 0;
    root.Title = project.ProjectTitle();
    // UpdateRoot keeps the root's Data and highlight; an empty project title is refused and leaves
    // the root as it was.
    view.UpdateRoot(root);
}

}  // namespace quorvane::shell
