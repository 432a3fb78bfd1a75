#include "engine/SystemRecord.h"

#include <algorithm>

namespace quorvane::engine {

namespace {
struct TypeInfo {
    std::string_view caption;
    SystemCategory category;
    int resultSlot;
};

// Two pairs of types share a slot; slots 6 and 10 are never written.
constexpr std::array<TypeInfo, kApplicationTypeCount> kTypes{{
    {"Linear Load", SystemCategory::Linear, 0},
    {"6 Pulse", SystemCategory::SixPulse, 1},
    {"6 Pulse with 3% Input Line Reactor", SystemCategory::SixPulse, 2},
    {"6 Pulse with 3% DC-Link Reactor", SystemCategory::SixPulse, 2},
    {"6 Pulse with 5% Input Line Reactor", SystemCategory::SixPulse, 3},
    {"6 Pulse with 3% Input Line Reactor and 3% DC-Link Reactor", SystemCategory::SixPulse, 4},
    {"6 Pulse with 5% Input Line Reactor and 3% DC-Link Reactor", SystemCategory::SixPulse, 5},
    {"6 Pulse with 8% Input Line Reactor", SystemCategory::SixPulse, 5},
    {"12 Pulse with isolation transformer and 3% DC-Link Reactor", SystemCategory::TwelvePulse, 8},
    {"12 Pulse with auto transformer and 3% DC-Link Reactor", SystemCategory::TwelvePulse, 7},
    {"18 Pulse with auto transformer and 3% DC-Link Reactor", SystemCategory::EighteenPulse, 9},
    {"24 Pulse with isolation transformer", SystemCategory::TwentyFourPulse, 11},
    {"6 Pulse with Active Filter", SystemCategory::SixPulse, 12},
    {"6 Pulse with Passive Filter", SystemCategory::SixPulse, 13},
}};

const TypeInfo* typeInfo(int code) {
    if (code < 0 || code >= kApplicationTypeCount)
        return nullptr;
    return &kTypes[static_cast<std::size_t>(code)];
}
}  // namespace

std::string_view ApplicationTypeCaption(int applicationType) {
    const TypeInfo* info = typeInfo(applicationType);
    return info ? info->caption : std::string_view{};
}

SystemCategory GetSystemCategory(int applicationType) {
    const TypeInfo* info = typeInfo(applicationType);
    return info ? info->category : SystemCategory::None;
}

int ResultSlot(int applicationType) {
    const TypeInfo* info = typeInfo(applicationType);
    return info ? info->resultSlot : -1;
}

void SystemTable::setCount(int count) {
    m_count = std::clamp(count, 0, kMaxSystems);
}

void SystemTable::ResetSystemTable() {
    m_slots.fill(SystemRecord{});
    m_count = 0;
}

}  // namespace quorvane::engine
