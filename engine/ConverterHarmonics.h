// Converter harmonic spectra: the working table of every converter type, built once,
// and the lookup of a harmonic percentage by short-circuit ratio.
#pragma once

#include <array>
#include <vector>

#include "engine/SystemRecord.h"

namespace quorvane::engine {

// Two bracketing columns (1-based) of a converter's working table and the weight
// between them, for one short-circuit ratio.
struct SpectrumColumns {
    int lo = 0;
    int hi = 0;
    double fraction = 0.0;
};

// The working tables, in % of the fundamental current, per converter type code.
class SpectrumTables {
  public:
    static constexpr int kMaxColumns = 8;
    using Column = std::array<float, kHarmonicOrders>;  // index 0 is order 1

    // Derives every working table from the base tables.
    static SpectrumTables BuildSpectrumTables();

    // Number of columns (8, or 6 for codes 8 … 11); 0 for a code outside 0 … 13.
    int columnCount(int applicationType) const;
    // Short-circuit ratio of column n (1-based).
    double breakpoint(int applicationType, int column) const;
    // Working-table entry of order h (1 … 50) in column n (1-based).
    float entry(int applicationType, int order, int column) const;

    // The two columns bracketing a ratio and the interpolation fraction. A ratio equal
    // to a breakpoint falls in the interval that ends there; above the last breakpoint
    // (or below 0) both columns are the last one. A code outside 0 … 13 gives lo = hi = 0.
    SpectrumColumns FindSpectrumColumns(int applicationType, double ratio) const;

    // Interpolated percentage of order h (2 … 50) between the columns of a lookup.
    double SpectrumPct(int applicationType, int order, const SpectrumColumns& columns) const {
        if (columns.lo == 0)
            return 0.0;
        const Table& table = m_tables[static_cast<std::size_t>(applicationType)];
        const auto h = static_cast<std::size_t>(order - 1);
        const double low = table.values[static_cast<std::size_t>(columns.lo - 1)][h];
        const double high = table.values[static_cast<std::size_t>(columns.hi - 1)][h];
        return low + (high - low) * columns.fraction;
    }

    // Orders 2 … 50 that are non-zero in some column of a code's table, increasing.
    // Every other order is 0 % at any ratio.
    const std::vector<int>& harmonicOrders(int applicationType) const;

  private:
    struct Table {
        int columns = 0;
        const double* breakpoints = nullptr;
        std::array<Column, kMaxColumns> values{};  // values[column - 1][order - 1]
        std::vector<int> orders;
    };
    std::array<Table, kApplicationTypeCount> m_tables{};
};

}  // namespace quorvane::engine
