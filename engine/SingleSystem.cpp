// Single-system calculation.
//
// Method: a system group is a set of harmonic current sources. Its fundamental line
// current follows from the motor power, efficiency and quantity (with the drive's
// power factor 0.96 and efficiency 0.97, or a power factor by motor size for a linear
// load). Each harmonic current is a percentage of the fundamental taken from the
// converter's spectrum at the system's short-circuit ratio. Currents at PCC1 are the
// PCC2 currents scaled by the transformer voltage ratio. Harmonic voltages are those
// currents through each point's source inductance, whose reactance grows with the
// harmonic order. Stored figures are 32-bit floats, intermediates double.
//
// Steps, as reported in CalcStatus::step:
//   1 reset, 2 locate the record, 3 transformer model, 4 converter type check,
//   5 line current, 6 short-circuit ratio and spectrum columns, 7 current spectrum,
//   8 K-factors, 9 voltage spectrum, 10 Isc/IL, 11 compliance, 12 display and
//   transformer loading; the problem message is refreshed in any case.
#include <cstddef>
#include <cstring>

#include "engine/CheckedMath.h"
#include "engine/Engine.h"
#include "engine/Harmonics.h"

namespace quorvane::engine {

using detail::ArithmeticFailure;
using detail::div;
using detail::kFactor;
using detail::kPi;
using detail::kSqrt3;
using detail::sqrtChecked;
using detail::store;

namespace {

constexpr double kDriveEfficiency = 0.97;
constexpr double kPercent = 0.01;
constexpr double kMicro = 1e-6;

std::size_t at(int order) {
    return static_cast<std::size_t>(order - 1);
}

}  // namespace

double LinearLoadPowerFactor(double motorHp) {
    if (motorHp <= 5)
        return 0.84;
    if (motorHp < 20)
        return 0.86;
    if (motorHp < 100)
        return 0.89;
    return 0.91;
}

void Engine::computeTransformerModel(int& step) {
    step = 3;
    // Same inputs, same model: reuse the last one (compared bit for bit).
    if (m_modelMemo.valid && m_modelMemo.mode == m_transformerSpecMode &&
        std::memcmp(&m_modelMemo.input, &m_supply, sizeof(SupplyInputs)) == 0) {
        m_supply = m_modelMemo.output;
        m_transformer = m_modelMemo.model;
        return;
    }
    m_modelMemo.valid = false;
    const SupplyInputs input = m_supply;
    SupplyInputs& s = m_supply;
    TransformerModel& t = m_transformer;
    const double f = s.SourceFrequency;
    auto inductanceUh = [f](double volts, double shortCircuitAmps) {
        return div(volts * 1e6, kSqrt3 * shortCircuitAmps * 2 * kPi * f);
    };

    if (m_transformerSpecMode != TransformerSpecMode::VsecZIsc) {
        store(t.Pcc1FullLoadAmps, div(s.Pcc1Kva * 1000.0, kSqrt3 * s.Pcc1Volts));
        store(t.Pcc1ShortCircuitAmps, div(t.Pcc1FullLoadAmps, kPercent * s.Pcc1ImpedancePct));
        store(t.Pcc1InductanceUh, inductanceUh(s.Pcc1Volts, t.Pcc1ShortCircuitAmps));
        store(t.Pcc2FullLoadAmps, div(s.Pcc2Kva * 1000.0, kSqrt3 * s.Pcc2Volts));
        store(t.Pcc2ShortCircuitAmps, div(t.Pcc2FullLoadAmps, kPercent * s.Pcc2ImpedancePct));
        store(t.Pcc2InductanceUh, inductanceUh(s.Pcc2Volts, t.Pcc2ShortCircuitAmps));
    } else {
        t.Pcc1ShortCircuitAmps = s.Pcc1Isc;
        store(t.Pcc1FullLoadAmps, kPercent * s.Pcc1ImpedancePct * t.Pcc1ShortCircuitAmps);
        store(t.Pcc1InductanceUh, inductanceUh(s.Pcc1Volts, t.Pcc1ShortCircuitAmps));
        t.Pcc2ShortCircuitAmps = s.Pcc2Isc;
        store(t.Pcc2FullLoadAmps, kPercent * s.Pcc2ImpedancePct * t.Pcc2ShortCircuitAmps);
        store(t.Pcc2InductanceUh, inductanceUh(s.Pcc2Volts, t.Pcc2ShortCircuitAmps));
        store(s.Pcc1Kva, kSqrt3 * s.Pcc1Volts * t.Pcc1FullLoadAmps / 1000.0);
        store(s.Pcc2Kva, kSqrt3 * s.Pcc2Volts * t.Pcc2FullLoadAmps / 1000.0);
    }
    store(t.VoltageRatio, div(s.Pcc2Volts, s.Pcc1Volts));
    m_modelMemo = {true, m_transformerSpecMode, input, m_supply, m_transformer};
}

CalcStatus Engine::ComputeTransformerModel() {
    int step = 0;
    try {
        computeTransformerModel(step);
    } catch (const ArithmeticFailure&) {
        return {true, step};
    }
    return {false, step};
}

CalcStatus Engine::Calculate_Single_System(const SystemTable& table, int systemIndex) {
    if (!table.isValid(systemIndex))
        return {true, 0};
    m_calculatedSystemIndex = systemIndex;

    CalcStatus status;
    int step = 1;
    try {
        m_systemVerdicts = {};
        ClearCategoryStore();
        ClearSystemTotals();
        ReadSupplyInputs();
        step = 2;
        calculateSystem(table.slot(systemIndex), step);
    } catch (const ArithmeticFailure&) {
        status.failed = true;
    }
    status.step = step;
    Update_Transformer_Error();
    return status;
}

void Engine::calculateSystem(const SystemRecord& record, int& step) {
    computeTransformerModel(step);

    step = 4;
    const int type = record.ApplicationType;
    const int slot = ResultSlot(type);
    if (slot >= 0) {
        const SupplyInputs& s = m_supply;
        const TransformerModel& t = m_transformer;
        SystemResults& r = m_system;
        const std::vector<int>& orders = m_tables.harmonicOrders(type);

        step = 5;
        double power = div(record.MotorKw, record.MotorEfficiency);
        power = power * record.Quantity;
        store(r.InputKw, power);
        const double denominator =
            type == 0 ? kSqrt3 * s.Pcc2Volts * LinearLoadPowerFactor(record.MotorHp)
                      : kSqrt3 * s.Pcc2Volts * kDrivePowerFactor * kDriveEfficiency;
        store(r.LineAmps, div(power * 1000, denominator));

        step = 6;
        const double shortCircuitAmps =
            div(s.Pcc2Volts, 2 * kPi * s.SourceFrequency * kSqrt3 * t.Pcc2InductanceUh * kMicro);
        store(r.ShortCircuitRatio, div(shortCircuitAmps, r.LineAmps));
        const SpectrumColumns columns = m_tables.FindSpectrumColumns(type, r.ShortCircuitRatio);

        step = 7;
        HarmonicStore::Row& amps1 = m_store.writable(Quantity::CurrentAmps, Pcc1, slot);
        HarmonicStore::Row& amps2 = m_store.writable(Quantity::CurrentAmps, Pcc2, slot);
        HarmonicStore::Row& amps3 = m_store.writable(Quantity::CurrentAmps, Pcc3, slot);
        HarmonicStore::Row& pct1 = m_store.writable(Quantity::CurrentPct, Pcc1, slot);
        HarmonicStore::Row& pct2 = m_store.writable(Quantity::CurrentPct, Pcc2, slot);
        HarmonicStore::Row& pct3 = m_store.writable(Quantity::CurrentPct, Pcc3, slot);
        HarmonicStore::Row& weighted1 = m_store.writable(Quantity::WeightedCurrent, Pcc1, slot);
        HarmonicStore::Row& weighted2 = m_store.writable(Quantity::WeightedCurrent, Pcc2, slot);
        HarmonicStore::Row& weighted3 = m_store.writable(Quantity::WeightedCurrent, Pcc3, slot);

        const double lineAmps = r.LineAmps;
        amps2[0] = r.LineAmps;
        amps3[0] = r.LineAmps;
        store(amps1[0], lineAmps * t.VoltageRatio);
        pct1[0] = pct2[0] = pct3[0] = 100.0f;
        // Orders absent from the converter's table stay 0. A zero PCC1 fundamental fails
        // even when the table has no harmonics.
        // Percentages scale by a reciprocal: one division per point, not per order.
        const double pct1Scale = div(100.0, amps1[0]);
        for (int h : orders) {
            const std::size_t i = at(h);
            const double pct = m_tables.SpectrumPct(type, h, columns);
            store(pct2[i], pct);
            pct3[i] = pct2[i];
            store(amps2[i], pct * lineAmps / 100);
            amps3[i] = amps2[i];
            store(amps1[i], static_cast<double>(t.VoltageRatio) * amps2[i]);
            store(pct1[i], amps1[i] * pct1Scale);
            store(weighted1[i], h * (static_cast<double>(pct1[i]) * pct1[i]));
            store(weighted2[i], h * (static_cast<double>(pct2[i]) * pct2[i]));
            weighted3[i] = weighted2[i];
        }
        for (const std::size_t p : {std::size_t{Pcc1}, std::size_t{Pcc2}}) {
            const HarmonicStore::Row& amps = p == Pcc1 ? amps1 : amps2;
            double sum = 0;
            for (int h : orders)
                sum += static_cast<double>(amps[at(h)]) * amps[at(h)];
            store(r.HarmonicAmps[p], sqrtChecked(sum));
            store(r.CurrentThdPct[p], div(r.HarmonicAmps[p] * 100.0, amps[0]));
            r.FundamentalAmps[p] = amps[0];
        }
        r.HarmonicAmps[Pcc3] = r.HarmonicAmps[Pcc2];
        r.CurrentThdPct[Pcc3] = r.CurrentThdPct[Pcc2];
        r.FundamentalAmps[Pcc3] = r.FundamentalAmps[Pcc2];

        step = 8;
        store(r.KFactor[Pcc1], kFactor(amps1, orders));
        store(r.KFactor[Pcc2], kFactor(amps2, orders));

        step = 9;
        detail::voltageDistortion(m_store, slot, s, t, orders, detail::Pcc3OrderOne::CopyPcc2,
                                  r.VoltageThdPct);

        step = 10;
        store(r.IscToIl[Pcc1], div(t.Pcc1ShortCircuitAmps, amps1[0]));
        store(r.IscToIl[Pcc2], div(t.Pcc2ShortCircuitAmps, amps2[0]));
        r.IscToIl[Pcc3] = r.IscToIl[Pcc2];

        step = 11;
        m_systemVerdicts = detail::slotCompliance(m_store, slot, r, m_options.voltageLimits);
    }

    step = 12;
    if (m_observer)
        m_observer->systemResultsReady(*this);
    ComputeTransformerLoad();
    if (m_observer)
        m_observer->systemSupplyReady(*this);
}

}  // namespace quorvane::engine
