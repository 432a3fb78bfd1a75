#include "project/SystemsOrder.h"

#include <algorithm>

namespace quorvane::project {

using engine::SystemCategory;

namespace {
constexpr SystemCategory kCategories[] = {
    SystemCategory::Linear, SystemCategory::SixPulse, SystemCategory::TwelvePulse,
    SystemCategory::EighteenPulse, SystemCategory::TwentyFourPulse};
}  // namespace

void SystemsOrder::reset() {
    m_order.clear();
    for (int n = 1; n <= m_systems.count(); ++n)
        m_order.push_back(n);
}

void SystemsOrder::appended(int slot) {
    if (!m_systems.isValid(slot) || std::ranges::find(m_order, slot) != m_order.end())
        return;
    m_order.push_back(slot);
}

void SystemsOrder::updated(int slot, SystemCategory oldCategory) {
    if (!m_systems.isValid(slot) || categoryOf(slot) == oldCategory)
        return;
    const auto it = std::ranges::find(m_order, slot);
    if (it == m_order.end())
        return;
    m_order.erase(it);
    m_order.push_back(slot);
}

void SystemsOrder::removed(int slot) {
    std::erase(m_order, slot);
    for (int& n : m_order)
        if (n > slot)
            --n;
}

bool SystemsOrder::move(int source, int target) {
    if (source == target || !m_systems.isValid(source) || !m_systems.isValid(target))
        return false;
    const SystemCategory category = categoryOf(source);
    if (category == SystemCategory::None || categoryOf(target) != category)
        return false;
    // Within one category the display order is the stored order.
    const bool sourceAbove =
        std::ranges::find(m_order, source) < std::ranges::find(m_order, target);
    std::erase(m_order, source);
    auto at = std::ranges::find(m_order, target);
    if (at == m_order.end())
        return false;
    if (sourceAbove)
        ++at;
    m_order.insert(at, source);
    return true;
}

std::vector<int> SystemsOrder::displayOrder() const {
    std::vector<int> order;
    order.reserve(m_order.size());
    for (const SystemCategory category : kCategories)
        for (const int n : m_order)
            if (categoryOf(n) == category)
                order.push_back(n);
    return order;
}

std::vector<int> SystemsOrder::inCategory(SystemCategory category) const {
    std::vector<int> order;
    for (const int n : m_order)
        if (categoryOf(n) == category)
            order.push_back(n);
    return order;
}

SystemCategory SystemsOrder::categoryOf(int slot) const {
    if (!m_systems.isValid(slot))
        return SystemCategory::None;
    return engine::GetSystemCategory(m_systems.slot(slot).ApplicationType);
}

}  // namespace quorvane::project
