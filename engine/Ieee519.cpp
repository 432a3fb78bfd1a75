#include "engine/Ieee519.h"

#include <cstddef>

#include "engine/Engine.h"

namespace quorvane::engine {

namespace {

// IEEE Std 519-2014 and IEEE Std 519-2022, Table 1 (the same in both editions): voltage
// distortion limits by the bus voltage at the point, each row up to and including its
// upper voltage.
struct VoltageRow {
    double upToVolts;
    double individualPct;
    double thdPct;
};
constexpr VoltageRow kVoltageRows[] = {
    {1000.0, 5.0, 8.0},    // V ≤ 1.0 kV
    {69000.0, 3.0, 5.0},   // 1 kV < V ≤ 69 kV
    {161000.0, 1.5, 2.5},  // 69 kV < V ≤ 161 kV
};
constexpr VoltageRow kVoltageAbove161kV = {0.0, 1.0, 1.5};  // V > 161 kV

const VoltageRow& voltageRow(double busVolts) {
    for (const VoltageRow& row : kVoltageRows)
        if (busVolts <= row.upToVolts)
            return row;
    return kVoltageAbove161kV;
}

// Current distortion limits in % of IL, the same in both editions. One row per Isc/IL
// range, each from its lower bound (included) up to the next row's bound: the odd-order
// limits of the five order bands (3 ≤ h < 11, 11 ≤ h < 17, 17 ≤ h < 23, 23 ≤ h < 35,
// 35 ≤ h ≤ 50), then TDD.
constexpr std::size_t kBands = 5;
struct CurrentRow {
    double fromIscToIl;
    double bandPct[kBands];
    double tddPct;
};

// IEEE Std 519-2014 / 519-2022, Table 2: 120 V through 69 kV.
constexpr CurrentRow kTable2[] = {
    {0.0, {4.0, 2.0, 1.5, 0.6, 0.3}, 5.0},       // Isc/IL < 20
    {20.0, {7.0, 3.5, 2.5, 1.0, 0.5}, 8.0},      // 20 ≤ Isc/IL < 50
    {50.0, {10.0, 4.5, 4.0, 1.5, 0.7}, 12.0},    // 50 ≤ Isc/IL < 100
    {100.0, {12.0, 5.5, 5.0, 2.0, 1.0}, 15.0},   // 100 ≤ Isc/IL < 1000
    {1000.0, {15.0, 7.0, 6.0, 2.5, 1.4}, 20.0},  // Isc/IL ≥ 1000
};
// IEEE Std 519-2014 / 519-2022, Table 3: above 69 kV through 161 kV (half of Table 2).
constexpr CurrentRow kTable3[] = {
    {0.0, {2.0, 1.0, 0.75, 0.3, 0.15}, 2.5},     // Isc/IL < 20
    {20.0, {3.5, 1.75, 1.25, 0.5, 0.25}, 4.0},   // 20 ≤ Isc/IL < 50
    {50.0, {5.0, 2.25, 2.0, 0.75, 0.35}, 6.0},   // 50 ≤ Isc/IL < 100
    {100.0, {6.0, 2.75, 2.5, 1.0, 0.5}, 7.5},    // 100 ≤ Isc/IL < 1000
    {1000.0, {7.5, 3.5, 3.0, 1.25, 0.7}, 10.0},  // Isc/IL ≥ 1000
};
// IEEE Std 519-2014 / 519-2022, Table 4: above 161 kV.
constexpr CurrentRow kTable4[] = {
    {0.0, {1.0, 0.5, 0.38, 0.15, 0.1}, 1.5},     // Isc/IL < 25
    {25.0, {2.0, 1.0, 0.75, 0.3, 0.15}, 2.5},    // 25 ≤ Isc/IL < 50
    {50.0, {3.0, 1.5, 1.15, 0.45, 0.22}, 3.75},  // Isc/IL ≥ 50
};

template <std::size_t N> const CurrentRow& rowOf(const CurrentRow (&table)[N], double iscToIl) {
    std::size_t row = 0;
    for (std::size_t i = 1; i < N; ++i)
        if (iscToIl >= table[i].fromIscToIl)
            row = i;
    return table[row];
}

const CurrentRow& currentRow(double busVolts, double iscToIl) {
    if (busVolts <= 69000.0)
        return rowOf(kTable2, iscToIl);
    if (busVolts <= 161000.0)
        return rowOf(kTable3, iscToIl);
    return rowOf(kTable4, iscToIl);
}

// Band of an order 2 … 50: 2 ≤ h < 11, 11 ≤ h < 17, 17 ≤ h < 23, 23 ≤ h < 35, 35 ≤ h ≤ 50.
std::size_t bandOf(int order) {
    if (order < 11)
        return 0;
    if (order < 17)
        return 1;
    if (order < 23)
        return 2;
    if (order < 35)
        return 3;
    return 4;
}

// Share of its band's odd-order limit that an even order is allowed: 25 % in the 2014
// edition; 50 % up to the 6th and 100 % above it in the 2022 edition.
double evenOrderShare(Ieee519Edition edition, int order) {
    if (edition == Ieee519Edition::Y2014)
        return 0.25;
    return order <= 6 ? 0.5 : 1.0;
}

Ieee519Criterion criterion(int order, double value, double limit) {
    return {order, value, limit, value <= limit};
}

}  // namespace

std::string_view Ieee519EditionKey(Ieee519Edition edition) {
    return edition == Ieee519Edition::Y2014 ? "ieee519-2014" : "ieee519-2022";
}

std::string_view Ieee519EditionName(Ieee519Edition edition) {
    return edition == Ieee519Edition::Y2014 ? "IEEE 519-2014" : "IEEE 519-2022";
}

double Ieee519VoltageThdLimitPct(double busVolts) {
    return voltageRow(busVolts).thdPct;
}

double Ieee519VoltageIndividualLimitPct(double busVolts) {
    return voltageRow(busVolts).individualPct;
}

double Ieee519TddLimitPct(double busVolts, double iscToIl) {
    return currentRow(busVolts, iscToIl).tddPct;
}

double Ieee519CurrentLimitPct(Ieee519Edition edition, double busVolts, double iscToIl, int order) {
    if (order < 2 || order > kHarmonicOrders)
        return 0.0;
    const double odd = currentRow(busVolts, iscToIl).bandPct[bandOf(order)];
    return order % 2 == 0 ? odd * evenOrderShare(edition, order) : odd;
}

double Ieee519Criterion::ratio() const {
    return limit > 0.0 ? value / limit : 0.0;
}

Ieee519PointResult AssessIeee519Point(Ieee519Edition edition, const Ieee519Inputs& in) {
    Ieee519PointResult result;
    result.voltageThd = criterion(0, in.voltageThdPct, Ieee519VoltageThdLimitPct(in.busVolts));
    result.tdd = criterion(0, in.tddPct, Ieee519TddLimitPct(in.busVolts, in.iscToIl));

    // Orders 2 … 50; the worst is the first with the largest value / limit, so a tie
    // keeps the lower order.
    const double voltageLimit = Ieee519VoltageIndividualLimitPct(in.busVolts);
    // Without a fundamental current (a project without systems) there is no IL to
    // relate the orders to: they count as 0.
    const bool haveIl = in.fundamentalAmps > 0.0;
    std::vector<Ieee519Failure> currentFailures;
    for (int h = 2; h <= kHarmonicOrders; ++h) {
        const auto i = static_cast<std::size_t>(h - 1);
        const Ieee519Criterion v = criterion(h, in.voltagePct[i], voltageLimit);
        const double amps = haveIl ? in.currentAmps[i] * 100.0 / in.fundamentalAmps : 0.0;
        const Ieee519Criterion c =
            criterion(h, amps, Ieee519CurrentLimitPct(edition, in.busVolts, in.iscToIl, h));
        if (h == 2 || v.ratio() > result.voltageWorst.ratio())
            result.voltageWorst = v;
        if (h == 2 || c.ratio() > result.currentWorst.ratio())
            result.currentWorst = c;
        if (!v.pass)
            result.failures.push_back({true, h, v.value, v.limit});
        if (!c.pass)
            currentFailures.push_back({false, h, c.value, c.limit});
    }
    result.failures.insert(result.failures.end(), currentFailures.begin(), currentFailures.end());
    result.pass = result.voltageThd.pass && result.voltageWorst.pass && result.tdd.pass &&
                  result.currentWorst.pass;
    return result;
}

Ieee519Inputs Ieee519InputsAt(const Engine& engine, Pcc point) {
    const SupplyInputs& supply = engine.supplyInputs();
    const ProjectTotals& totals = engine.projectTotals();
    const HarmonicStore& store = engine.harmonicStore();
    Ieee519Inputs in;
    in.busVolts = static_cast<double>(point == Pcc1 ? supply.Pcc1Volts : supply.Pcc2Volts);
    in.iscToIl = static_cast<double>(totals.IscToIl[point]);
    in.voltageThdPct = DisplayedVoltageThdPct(engine, point);
    in.tddPct = static_cast<double>(totals.CurrentThdPct[point]);
    in.fundamentalAmps = static_cast<double>(totals.FundamentalAmps[point]);
    const HarmonicStore::Row& voltage = store.row(Quantity::VoltagePct, point, TotalSlot);
    const HarmonicStore::Row& current = store.row(Quantity::CurrentAmps, point, TotalSlot);
    for (std::size_t i = 0; i < in.voltagePct.size(); ++i) {
        in.voltagePct[i] = static_cast<double>(voltage[i]);
        in.currentAmps[i] = static_cast<double>(current[i]);
    }
    return in;
}

Ieee519Assessment AssessIeee519(const Engine& engine, Ieee519Edition edition, bool pcc1Specified) {
    Ieee519Assessment assessment;
    assessment.pcc2 = AssessIeee519Point(edition, Ieee519InputsAt(engine, Pcc2));
    if (pcc1Specified)
        assessment.pcc1 = AssessIeee519Point(edition, Ieee519InputsAt(engine, Pcc1));
    return assessment;
}

}  // namespace quorvane::engine
