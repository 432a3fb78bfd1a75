// Lists whose entries carry an integer id next to the caption (the converter type list
// carries each type's code), and the helpers that select and read them by id.
#pragma once

#include <QList>
#include <QString>

namespace quorvane::project {

// What the helpers need of a list; a drop-down list implements it. Positions count
// from 0.
class ItemList {
  public:
    virtual ~ItemList() = default;

    virtual int count() const = 0;
    virtual int idAt(int position) const = 0;
    virtual QString captionAt(int position) const = 0;
    // -1 when nothing is selected.
    virtual int currentIndex() const = 0;
    // A position outside the list selects nothing.
    virtual void setCurrentIndex(int position) = 0;

  protected:
    ItemList() = default;
    ItemList(const ItemList&) = default;
    ItemList& operator=(const ItemList&) = default;
};

// A list held in memory, for the logic without a window.
class SimpleItemList final : public ItemList {
  public:
    int count() const override;
    int idAt(int position) const override;
    QString captionAt(int position) const override;
    int currentIndex() const override { return m_current; }
    void setCurrentIndex(int position) override;

    void addItem(const QString& caption, int id);
    // Removes every entry; nothing is selected afterwards.
    void clear();

  private:
    struct Entry {
        QString caption;
        int id = 0;
    };
    bool contains(int position) const { return position >= 0 && position < count(); }

    QList<Entry> m_entries;
    int m_current = -1;
};

// A null list stands for a list that does not exist.

// The list exists and 0 <= position < its number of entries.
bool IsValidItemIndex(const ItemList* list, int position);
// The id at the position; 0 when the position is not valid; the default when the
// entry carries the id -1.
int ItemIdAt(const ItemList* list, int position, int defaultId);
// ItemIdAt at the selected position (so 0 when nothing is selected); the default when
// there is no list.
int SelectedItemId(const ItemList* list, int defaultId);
// The first position whose entry carries the id; -1 when none does, and for the id -1.
int IndexOfItemId(const ItemList* list, int id);
// Selects the position when it is valid; true when the list now shows it selected.
bool SelectItemIndex(ItemList* list, int position);
// Selects the first entry carrying the id; false, selection unchanged, when none does.
bool SelectItemId(ItemList* list, int id);
// The caption at the position, or the default when the position is not valid.
QString ItemCaptionAt(const ItemList* list, int position, const QString& defaultCaption);
// The caption of the first entry carrying the id, or the default.
QString ItemCaptionForId(const ItemList* list, int id, const QString& defaultCaption);

}  // namespace quorvane::project
