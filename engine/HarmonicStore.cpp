#include <cstring>

#include "engine/EngineState.h"

namespace quorvane::engine {

HarmonicStore::HarmonicStore() = default;

void HarmonicStore::clearSlot(int slot) {
    // The rows of a slot are contiguous; all-zero bytes are 0.0f.
    std::memset(m_rows[rowIndex(0, slot)].data(), 0, kQuantityRows * sizeof(Row));
    m_written &= ~(1u << slot);
}

void HarmonicStore::clearCategorySlots() {
    for (int slot = 0; slot < TotalSlot; ++slot)
        if (m_written & (1u << slot))
            clearSlot(slot);
}

void HarmonicStore::clearTotalSlot() {
    if (m_written & (1u << TotalSlot))
        clearSlot(TotalSlot);
}

}  // namespace quorvane::engine
