// The drive systems of a project as the engine reads them: converter type codes
// with their captions and categories, one system record, and the table of 250 slots.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::engine {

constexpr int kHarmonicOrders = 50;  // orders 1 (fundamental) … 50
constexpr double kKwPerHp = 0.746;   // kW per HP: a system's MotorKw is MotorHp times this
constexpr int kMaxSystems = 250;
constexpr int kApplicationTypeCount = 14;  // codes 0 … 13

// Converter categories as grouped in the systems tree.
enum class SystemCategory : int {
    None = -1,  // code outside 0 … 13
    Linear = 0,
    SixPulse = 1,
    TwelvePulse = 2,
    EighteenPulse = 3,
    TwentyFourPulse = 4,
};

// Caption of a converter type code ("Linear Load" … "6 Pulse with Passive Filter");
// empty for a code outside 0 … 13.
std::string_view ApplicationTypeCaption(int applicationType);

// Category of a converter type code; None for a code outside 0 … 13.
SystemCategory GetSystemCategory(int applicationType);

// Slot of the harmonic store that a converter type writes; -1 for a code outside 0 … 13.
int ResultSlot(int applicationType);

// Keeps at most N single-byte characters: a longer text is cut, never rejected.
template <std::size_t N> class BoundedText {
  public:
    BoundedText() = default;
    BoundedText(std::string_view text) { assign(text); }  // NOLINT: implicit on purpose
    BoundedText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    static constexpr std::size_t width() { return N; }
    const std::string& str() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    bool operator==(const BoundedText&) const = default;

  private:
    void assign(std::string_view text) { m_text.assign(text.substr(0, N)); }
    std::string m_text;
};

// One drive system (a group of `Quantity` identical drives). Texts are single-byte
// (Windows-1252) strings. The engine reads ApplicationType, the motor data and Quantity.
struct SystemRecord {
    BoundedText<20> CatalogNumber;
    BoundedText<45> SystemName;
    std::int32_t ApplicationType = 0;
    float MotorHp = 0.0f;          // HP
    float MotorKw = 0.0f;          // kW
    float MotorEfficiency = 0.0f;  // fraction, 0.95 = 95 %
    std::uint16_t Quantity = 0;    // identical systems in the group
    // Harmonic spectrum carried with the system, % of the fundamental; index 0 is order 1.
    std::array<float, kHarmonicOrders> Spectrum = freeSpectrum();

    static constexpr std::array<float, kHarmonicOrders> freeSpectrum() {
        std::array<float, kHarmonicOrders> s{};
        s[0] = 100.0f;
        return s;
    }
    bool operator==(const SystemRecord&) const = default;
};

// 250 system slots numbered from 1; slots 1 … count() hold the project's systems.
class SystemTable {
  public:
    static constexpr int capacity() { return kMaxSystems; }

    int count() const { return m_count; }
    // Clamped into 0 … 250.
    void setCount(int count);

    // A system number n is valid when 1 ≤ n ≤ count().
    bool isValid(int index) const { return index >= 1 && index <= m_count; }
    // A slot number is in range when 1 ≤ n ≤ 250, in use or not.
    static bool inRange(int index) { return index >= 1 && index <= kMaxSystems; }

    // Slot access by 1-based number; the caller guarantees inRange(index).
    SystemRecord& slot(int index) { return m_slots[static_cast<std::size_t>(index - 1)]; }
    const SystemRecord& slot(int index) const {
        return m_slots[static_cast<std::size_t>(index - 1)];
    }

    // Every slot back to the free-slot values, no systems.
    void ResetSystemTable();

  private:
    std::array<SystemRecord, kMaxSystems> m_slots{};
    int m_count = 0;
};

}  // namespace quorvane::engine
