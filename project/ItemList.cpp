#include "project/ItemList.h"

namespace quorvane::project {

int SimpleItemList::count() const {
    return static_cast<int>(m_entries.size());
}

int SimpleItemList::idAt(int position) const {
    return contains(position) ? m_entries.at(position).id : 0;
}

QString SimpleItemList::captionAt(int position) const {
    return contains(position) ? m_entries.at(position).caption : QString();
}

void SimpleItemList::setCurrentIndex(int position) {
    m_current = contains(position) ? position : -1;
}

void SimpleItemList::addItem(const QString& caption, int id) {
    m_entries.append({caption, id});
}

void SimpleItemList::clear() {
    m_entries.clear();
    m_current = -1;
}

bool IsValidItemIndex(const ItemList* list, int position) {
    return list != nullptr && position >= 0 && position < list->count();
}

int ItemIdAt(const ItemList* list, int position, int defaultId) {
    if (!IsValidItemIndex(list, position)) {
        return 0;
    }
    const int id = list->idAt(position);
    return id == -1 ? defaultId : id;
}

int SelectedItemId(const ItemList* list, int defaultId) {
    return list == nullptr ? defaultId : ItemIdAt(list, list->currentIndex(), defaultId);
}

int IndexOfItemId(const ItemList* list, int id) {
    if (list == nullptr || id == -1) {
        return -1;
    }
    const int entries = list->count();
    for (int position = 0; position < entries; ++position) {
        if (list->idAt(position) == id) {
            return position;
        }
    }
    return -1;
}

bool SelectItemIndex(ItemList* list, int position) {
    if (!IsValidItemIndex(list, position)) {
        return false;
    }
    list->setCurrentIndex(position);
    return list->currentIndex() == position;
}

bool SelectItemId(ItemList* list, int id) {
    return SelectItemIndex(list, IndexOfItemId(list, id));
}

QString ItemCaptionAt(const ItemList* list, int position, const QString& defaultCaption) {
    return IsValidItemIndex(list, position) ? list->captionAt(position) : defaultCaption;
}

QString ItemCaptionForId(const ItemList* list, int id, const QString& defaultCaption) {
    return ItemCaptionAt(list, IndexOfItemId(list, id), defaultCaption);
}

}  // namespace quorvane::project
