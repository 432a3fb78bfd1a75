// The order in which the project's systems are shown, listed, reported and saved: by
// converter category, then the user's order within each category. It is project data,
// kept beside the systems table and changed by the same operations; the systems tree
// only shows it.
#pragma once

#include <vector>

#include "engine/SystemRecord.h"

namespace quorvane::project {

class SystemsOrder {
  public:
    explicit SystemsOrder(const engine::SystemTable& systems) : m_systems(systems) {}

    // Slot order 1 … count: a project just read from a file, or a new one.
    void reset();
    // A system was added in the last slot: it goes to the end of its category.
    void appended(int slot);
    // System `slot` was stored again; when its category is no longer `oldCategory` it
    // moves to the end of its new category.
    void updated(int slot, engine::SystemCategory oldCategory);
    // System `slot` was removed and the later slots moved down one; call after the
    // table's count has dropped.
    void removed(int slot);
    // A drag of system `source` onto system `target` of the same category: a source
    // above the target lands just after it, one below it just before it. False (and no
    // change) for systems of different categories or the same system.
    bool move(int source, int target);

    // System numbers in display order: categories 0 … 4, then the user's order. Systems
    // of no category are left out (they are never shown).
    std::vector<int> displayOrder() const;
    // The same, within one category.
    std::vector<int> inCategory(engine::SystemCategory category) const;

  private:
    engine::SystemCategory categoryOf(int slot) const;

    const engine::SystemTable& m_systems;
    // Every system number 1 … count exactly once; grouped by category only when read.
    std::vector<int> m_order;
};

}  // namespace quorvane::project
