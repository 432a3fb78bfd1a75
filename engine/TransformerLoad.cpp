// Transformer loading.
//
// Method: harmonic currents heat a transformer through eddy-current losses that grow
// with the square of the harmonic order, summarised by the K-factor. Each transformer
// is derated by √((1 + e) / (K × e + 1)), e being its per-unit eddy-loss factor from
// its rating, and the project's fundamental current is expressed as a percentage of
// the derated capacity. Above 100 % the transformer is overloaded.
//
// Steps, as reported in CalcStatus::step: 1 eddy-loss factors, 2 K-factors and
// currents, 3 derating, capacity and load, 4 load display; the problem message is
// refreshed in any case.
#include "engine/CheckedMath.h"
#include "engine/Engine.h"

namespace quorvane::engine {

using detail::ArithmeticFailure;
using detail::div;
using detail::sqrtChecked;
using detail::store;

namespace {

struct EddyLossEntry {
    float ratingLimitKva;
    float factor;
};
constexpr EddyLossEntry kEddyLossTable[] = {{0, 0.08f}, {1000, 0.12f}, {1500, 0.15f}};
constexpr float kDefaultEddyLoss = 0.15f;

// Factor of the first entry whose limit is not below the rating; 0.15 when none is
// (or the factor found is 0).
float eddyLossFactor(float ratingKva) {
    for (const EddyLossEntry& entry : kEddyLossTable)
        if (ratingKva <= entry.ratingLimitKva)
            return entry.factor != 0 ? entry.factor : kDefaultEddyLoss;
    return kDefaultEddyLoss;
}

}  // namespace

void Engine::computeTransformerLoad(int& step) {
    step = 1;
    m_load.Pcc1.Rating = m_supply.Pcc1Kva;
    m_load.Pcc1.EddyLossFactor = eddyLossFactor(m_load.Pcc1.Rating);
    m_load.Pcc2.Rating = m_supply.Pcc2Kva;
    m_load.Pcc2.EddyLossFactor = eddyLossFactor(m_load.Pcc2.Rating);

    step = 2;
    m_load.Pcc1.KFactor = m_project.KFactor[Pcc1];
    m_load.Pcc1.CurrentAmps = m_project.FundamentalAmps[Pcc1];
    m_load.Pcc2.KFactor = m_project.KFactor[Pcc2];
    m_load.Pcc2.CurrentAmps = m_project.FundamentalAmps[Pcc2];

    step = 3;
    const float fullLoadAmps[] = {m_transformer.Pcc1FullLoadAmps, m_transformer.Pcc2FullLoadAmps};
    TransformerLoadPoint* points[] = {&m_load.Pcc1, &m_load.Pcc2};
    for (int i = 0; i < 2; ++i) {
        TransformerLoadPoint& point = *points[i];
        const double e = point.EddyLossFactor;
        store(point.DeratingFactor, sqrtChecked(div(1 + e, point.KFactor * e + 1)));
        store(point.CapacityAmps, static_cast<double>(point.DeratingFactor) * fullLoadAmps[i]);
        store(point.LoadPct, div(point.CurrentAmps, point.CapacityAmps) * 100);
    }

    step = 4;
    if (m_observer)
        m_observer->transformerLoadReady(*this);
}

CalcStatus Engine::ComputeTransformerLoad() {
    CalcStatus status;
    int step = 0;
    try {
        computeTransformerLoad(step);
    } catch (const ArithmeticFailure&) {
        status.failed = true;
        reportError(CalcError::Code0002);
    }
    status.step = step;
    Update_Transformer_Error();
    return status;
}

}  // namespace quorvane::engine
