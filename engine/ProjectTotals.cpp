// Project totals.
//
// Method: every system is calculated alone and its currents are added into the total
// slot order by order, all harmonic currents of one order taken to be in phase. The
// pre-existing non-linear load at PCC2, known only by its rms current and its current
// and voltage THD, adds its fundamental current and, root-sum-square, its harmonic
// current and distortion. From the summed currents follow the percent spectra,
// distortion, K-factors, harmonic voltages, Isc/IL, transformer loading and verdicts.
//
// Steps, as reported in CalcStatus::step: 1 reset, 2 no systems (stop), 3 pre-existing
// load, 4 systems, 5 fundamentals, 6 percent spectra, 7 currents and distortion,
// 8 K-factors, 9 voltages, 10 Isc/IL, 11 display and transformer loading,
// 12 compliance, 13 display of the verdicts and the problem message.
#include <cstddef>

#include "engine/CheckedMath.h"
#include "engine/Engine.h"
#include "engine/Harmonics.h"

namespace quorvane::engine {

using detail::ArithmeticFailure;
using detail::checked;
using detail::div;
using detail::kFactor;
using detail::kSqrt3;
using detail::sqrtChecked;
using detail::store;

namespace {

struct AllHarmonicOrders {
    struct Iterator {
        int order;
        int operator*() const { return order; }
        Iterator& operator++() {
            ++order;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return order != other.order; }
    };
    Iterator begin() const { return {2}; }
    Iterator end() const { return {kHarmonicOrders + 1}; }
};

}  // namespace

CalcStatus Engine::ComputeProjectTotals(const SystemTable& table) {
    ClearProjectTotals();
    m_projectVerdicts = {};
    if (table.count() == 0)
        return {false, 2};

    CalcStatus status;
    int step = 3;
    try {
        computeProjectTotals(table, step);
    } catch (const ArithmeticFailure&) {
        status.failed = true;
        reportError(CalcError::Code0001);
        Update_Transformer_Error();
    }
    status.step = step;
    return status;
}

void Engine::addSystemToTotal(int applicationType) {
    const int slot = ResultSlot(applicationType);
    if (slot < 0)
        return;
    const std::vector<int>& orders = m_tables.harmonicOrders(applicationType);
    for (Pcc p : {Pcc1, Pcc2, Pcc3}) {
        const HarmonicStore::Row& amps = m_store.row(Quantity::CurrentAmps, p, slot);
        HarmonicStore::Row& total = m_store.writable(Quantity::CurrentAmps, p, TotalSlot);
        // Orders absent from the converter's table are 0 in its slot.
        store(total[0], static_cast<double>(total[0]) + amps[0]);
        for (int h : orders) {
            const auto i = static_cast<std::size_t>(h - 1);
            store(total[i], static_cast<double>(total[i]) + amps[i]);
        }
    }
}

void Engine::computeProjectTotals(const SystemTable& table, int& step) {
    step = 3;
    // The pre-existing load's kVA uses the current PCC2 voltage.
    ReadSupplyInputs();
    PreExistingSystem& pre = m_preExisting;
    double* preInputs[] = {&pre.VthdPct, &pre.IthdPct, &pre.Irms};
    for (std::size_t i = 0; i < m_preExistingFieldValues.size(); ++i)
        if (m_preExistingFieldValues[i])
            *preInputs[i] = *m_preExistingFieldValues[i];
    const double harmonicShare = pre.IthdPct / 100 * pre.Irms;
    pre.FundamentalAmps = sqrtChecked(pre.Irms * pre.Irms - harmonicShare * harmonicShare);
    pre.HarmonicAmps = checked(harmonicShare);
    pre.Kva = checked(kSqrt3 * pre.FundamentalAmps * m_supply.Pcc2Volts / 1000);
    pre.Hp = checked(pre.Kva / kKwPerHp);

    step = 4;
    for (int i = 1; i <= table.count(); ++i) {
        Calculate_Single_System(table, i);
        addSystemToTotal(table.slot(i).ApplicationType);
    }

    computeTotalsFromSummedCurrents(step);
}

void Engine::SetSummedCurrents(const std::array<HarmonicStore::Row, kPointCount>& amps) {
    ClearProjectTotals();
    m_projectVerdicts = {};
    for (Pcc p : {Pcc1, Pcc2, Pcc3})
        m_store.writable(Quantity::CurrentAmps, p, TotalSlot) = amps[p];
}

CalcStatus Engine::ComputeTotalsFromSummedCurrents() {
    CalcStatus status;
    int step = 5;
    try {
        computeTotalsFromSummedCurrents(step);
    } catch (const ArithmeticFailure&) {
        status.failed = true;
        reportError(CalcError::Code0001);
        Update_Transformer_Error();
    }
    status.step = step;
    return status;
}

void Engine::computeTotalsFromSummedCurrents(int& step) {
    const PreExistingSystem& pre = m_preExisting;
    const double ip = pre.FundamentalAmps;
    const double hp = pre.HarmonicAmps;
    const TransformerModel& t = m_transformer;
    const SupplyInputs& s = m_supply;
    ProjectTotals& r = m_project;
    using Row = HarmonicStore::Row;
    const Row& amps1 = m_store.row(Quantity::CurrentAmps, Pcc1, TotalSlot);
    const Row& amps2 = m_store.row(Quantity::CurrentAmps, Pcc2, TotalSlot);
    const Row& amps3 = m_store.row(Quantity::CurrentAmps, Pcc3, TotalSlot);
    const Row* amps[] = {&amps1, &amps2, &amps3};

    step = 5;
    store(r.FundamentalAmps[Pcc1], amps1[0] + ip * t.VoltageRatio);
    store(r.FundamentalAmps[Pcc2], amps2[0] + ip);
    store(r.FundamentalAmps[Pcc3], amps3[0] + ip);

    step = 6;
    Row* pct[kPointCount];
    Row* weighted[kPointCount];
    for (std::size_t p = 0; p < kPointCount; ++p) {
        pct[p] = &m_store.writable(static_cast<int>(Quantity::CurrentPct) + static_cast<int>(p),
                                   TotalSlot);
        weighted[p] = &m_store.writable(
            static_cast<int>(Quantity::WeightedCurrent) + static_cast<int>(p), TotalSlot);
        // PCC3 mirrors PCC2, so it takes PCC2's fundamental too.
        const double fundamental = r.FundamentalAmps[p == Pcc1 ? Pcc1 : Pcc2];
        for (int h = 1; h <= kHarmonicOrders; ++h) {
            const auto i = static_cast<std::size_t>(h - 1);
            store((*pct[p])[i], div((*amps[p])[i], fundamental) * 100);
            store((*weighted[p])[i], h * (static_cast<double>((*pct[p])[i]) * (*pct[p])[i]));
        }
    }

    step = 7;
    for (std::size_t p = 0; p < kPointCount; ++p) {
        double ampsSum = 0;
        double pctSum = 0;
        for (int h = 2; h <= kHarmonicOrders; ++h) {
            const auto i = static_cast<std::size_t>(h - 1);
            ampsSum += static_cast<double>((*amps[p])[i]) * (*amps[p])[i];
            pctSum += static_cast<double>((*pct[p])[i]) * (*pct[p])[i];
        }
        store(r.HarmonicAmps[p], sqrtChecked(ampsSum + hp * hp));
        const double fundamental = r.FundamentalAmps[p];
        const double harmonic = r.HarmonicAmps[p];
        store(r.RmsAmps[p], sqrtChecked(fundamental * fundamental + harmonic * harmonic));
        store(r.CurrentThdPct[p], sqrtChecked(pctSum + pre.IthdPct * pre.IthdPct));
    }

    step = 8;
    store(r.KFactor[Pcc1], kFactor(amps1, AllHarmonicOrders{}));
    store(r.KFactor[Pcc2], kFactor(amps2, AllHarmonicOrders{}));

    step = 9;
    // The pre-existing load's voltage distortion is not part of these figures.
    detail::voltageDistortion(m_store, TotalSlot, s, t, AllHarmonicOrders{},
                              detail::Pcc3OrderOne::StayZero, r.VoltageThdPct);

    step = 10;
    // The pre-existing fundamental is added at PCC1 without the voltage ratio here.
    store(r.IscToIl[Pcc1], div(t.Pcc1ShortCircuitAmps, amps1[0] + ip));
    store(r.IscToIl[Pcc2], div(t.Pcc2ShortCircuitAmps, amps2[0] + ip));
    r.IscToIl[Pcc3] = r.IscToIl[Pcc2];

    step = 11;
    if (m_observer)
        m_observer->projectTotalsReady(*this);
    ComputeTransformerLoad();
    if (m_observer)
        m_observer->projectSupplyReady(*this);

    step = 12;
    m_projectVerdicts = detail::slotCompliance(m_store, TotalSlot, r, m_options.voltageLimits);

    step = 13;
    if (m_observer)
        m_observer->projectVerdictsReady(*this);
    Update_Transformer_Error();
}

}  // namespace quorvane::engine
