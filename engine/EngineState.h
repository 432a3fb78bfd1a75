// The figures the engine reads and writes: supply inputs, transformer model,
// harmonic store, per-system results, project totals, transformer loading and verdicts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/SystemRecord.h"

namespace quorvane::engine {

// Points of common coupling. Pcc3 is a third result column that always mirrors Pcc2.
enum Pcc : std::size_t { Pcc1 = 0, Pcc2 = 1, Pcc3 = 2 };
constexpr std::size_t kPointCount = 3;

// The supply data of a project, read from the supply fields at the start of every
// calculation. All 32-bit floats.
struct SupplyInputs {
    float Pcc1Kva = 0.0f;           // kVA, utility transformer rating
    float Pcc1Volts = 0.0f;         // V line to line, utility transformer secondary
    float Pcc1ImpedancePct = 0.0f;  // %Z
    float Pcc1Isc = 0.0f;           // A, used in transformer mode 1 only
    float Pcc2Kva = 0.0f;           // kVA, user transformer rating
    float Pcc2Volts = 0.0f;         // V line to line
    float Pcc2ImpedancePct = 0.0f;  // %Z
    float Pcc2Isc = 0.0f;           // A, used in transformer mode 1 only
    float SourceFrequency = 0.0f;   // Hz, a whole number
};

// How the transformers are given: 0 by kVA, secondary voltage and %Z;
// 1 by secondary voltage, %Z and short-circuit current.
enum class TransformerSpecMode : int { KvaVsecZ = 0, VsecZIsc = 1 };

struct TransformerModel {
    float Pcc1FullLoadAmps = 0.0f;      // A
    float Pcc1ShortCircuitAmps = 0.0f;  // A
    float Pcc1InductanceUh = 0.0f;      // µH per phase seen at PCC1
    float Pcc2FullLoadAmps = 0.0f;      // A
    float Pcc2ShortCircuitAmps = 0.0f;  // A
    float Pcc2InductanceUh = 0.0f;      // µH per phase seen at PCC2
    float VoltageRatio = 0.0f;          // Pcc2Volts / Pcc1Volts
};

// Quantities of the harmonic store; each has one row per point (quantity + point).
enum class Quantity : int {
    CurrentAmps = 0,       // A
    CurrentPct = 3,        // % of the fundamental current
    VoltagePct = 6,        // % of the fundamental phase voltage
    VoltageVolts = 9,      // V phase to neutral
    WeightedCurrent = 12,  // h × CurrentPct²
};
constexpr int kQuantityRows = 15;
constexpr int kSlotCount = 15;
constexpr int TotalSlot = 14;  // the project sum

// Quantity × slot × harmonic order (1 … 50) of 32-bit floats. Slots 0 … 13 hold the
// last single-system calculation, TotalSlot the project. The rows of one slot are
// contiguous, and clearing only touches slots that were handed out for writing since
// their last clear, so it costs what was written.
class HarmonicStore {
  public:
    using Row = std::array<float, kHarmonicOrders>;  // index 0 is order 1

    HarmonicStore();

    float at(Quantity q, Pcc point, int slot, int order) const {
        return row(q, point, slot)[static_cast<std::size_t>(order - 1)];
    }
    const Row& row(Quantity q, Pcc point, int slot) const {
        return m_rows[rowIndex(static_cast<int>(q) + static_cast<int>(point), slot)];
    }
    const Row& row(int quantityRow, int slot) const { return m_rows[rowIndex(quantityRow, slot)]; }

    // Rows to write into; marks the slot as written.
    Row& writable(Quantity q, Pcc point, int slot) {
        return writable(static_cast<int>(q) + static_cast<int>(point), slot);
    }
    Row& writable(int quantityRow, int slot) {
        m_written |= 1u << slot;
        return m_rows[rowIndex(quantityRow, slot)];
    }

    // Slots 0 … 13 of every quantity back to 0.
    void clearCategorySlots();
    // TotalSlot of every quantity back to 0.
    void clearTotalSlot();

  private:
    static std::size_t rowIndex(int quantityRow, int slot) {
        return static_cast<std::size_t>(slot * kQuantityRows + quantityRow);
    }
    void clearSlot(int slot);

    std::array<Row, kQuantityRows * kSlotCount> m_rows{};
    std::uint32_t m_written = 0;  // bit per slot written since its last clear
};

// IEEE 519 and IEC 61000-3-12 verdicts of one point; true = complies.
struct PointVerdicts {
    bool Special = false;
    bool General = false;
    bool Dedicated = false;
    bool Iec = false;
    bool operator==(const PointVerdicts&) const = default;
};
using ComplianceVerdicts = std::array<PointVerdicts, kPointCount>;

// Scalar results of one single-system calculation.
struct SystemResults {
    float InputKw = 0.0f;            // kW, MotorKw / MotorEfficiency × Quantity
    float LineAmps = 0.0f;           // A, fundamental line current of the group at PCC2
    float ShortCircuitRatio = 0.0f;  // PCC2 short-circuit current / LineAmps
    std::array<float, kPointCount> FundamentalAmps{};  // A
    std::array<float, kPointCount> HarmonicAmps{};     // A, rss of orders 2 … 50
    std::array<float, kPointCount> CurrentThdPct{};    // %
    std::array<float, kPointCount> VoltageThdPct{};    // %
    std::array<float, kPointCount> IscToIl{};
    std::array<float, 2> KFactor{};  // PCC1, PCC2
};

// Voltage THD limits in %, from the program options.
struct VoltageThdLimits {
    double Special = 3.0;
    double General = 5.0;
    double Dedicated = 10.0;
};

// The pre-existing non-linear load at PCC2 (double precision, read at every project run).
struct PreExistingSystem {
    double Irms = 0.0;             // A
    double IthdPct = 0.0;          // %
    double VthdPct = 0.0;          // %
    double FundamentalAmps = 0.0;  // A, √(Irms² − (Ithd/100 × Irms)²)
    double HarmonicAmps = 0.0;     // A, Ithd/100 × Irms
    double Kva = 0.0;              // kVA, √3 × Ip × Pcc2Volts / 1000
    double Hp = 0.0;               // Kva / 0.746
};

struct ProjectTotals {
    std::array<float, kPointCount> FundamentalAmps{};  // A, systems plus pre-existing
    std::array<float, kPointCount> HarmonicAmps{};     // A
    std::array<float, kPointCount> RmsAmps{};          // A
    std::array<float, kPointCount> CurrentThdPct{};    // %, shown as "I (TDD):"
    std::array<float, kPointCount> VoltageThdPct{};    // %, without the pre-existing load
    std::array<float, kPointCount> IscToIl{};
    std::array<float, 2> KFactor{};  // PCC1, PCC2
};

// Harmonic-derated loading of one transformer.
struct TransformerLoadPoint {
    float Rating = 0.0f;          // kVA
    float EddyLossFactor = 0.0f;  // per unit
    float KFactor = 0.0f;
    float DeratingFactor = 0.0f;  // √((1 + e) / (K × e + 1))
    float CapacityAmps = 0.0f;    // A, derating × full-load amps
    float CurrentAmps = 0.0f;     // A, project fundamental current
    float LoadPct = 0.0f;         // %, current / capacity × 100

    bool overloaded() const { return LoadPct > 100.0f; }
};
struct TransformerLoad {
    TransformerLoadPoint Pcc1;
    TransformerLoadPoint Pcc2;
};

}  // namespace quorvane::engine
