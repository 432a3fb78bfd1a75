// Engine state, field reading, resets and the problem message.
#include "engine/Engine.h"

#include <cmath>
#include <limits>

#include "engine/CheckedMath.h"
#include "engine/DecimalParser.h"

namespace quorvane::engine {

std::string_view CalcErrorText(CalcError error) {
    switch (error) {
    case CalcError::Code0001:
        return "Calculation Error Code: 0001";
    case CalcError::Code0002:
        return "Calculation Error Code: 0002";
    }
    return {};
}

Engine::Engine(EngineOptions options)
    : m_options(options), m_tables(SpectrumTables::BuildSpectrumTables()) {
    ClearCategoryStore();
    ClearSystemTotals();
}

void Engine::setSupplyFields(const SupplyFields& fields) {
    const std::string* texts[] = {&fields.A101, &fields.A102, &fields.A103,
                                  &fields.A104, &fields.A105, &fields.A106,
                                  &fields.A107, &fields.A108, &fields.A111D};
    for (std::size_t i = 0; i < m_supplyFieldValues.size(); ++i) {
        std::optional<double> value = ParseDecimal(*texts[i]);
        // A value that does not fit a float does not parse either.
        if (value && std::fabs(*value) > std::numeric_limits<float>::max())
            value.reset();
        m_supplyFieldValues[i] = value;
    }
    // The frequency is used as a whole number (halves to even).
    std::optional<double>& frequency = m_supplyFieldValues.back();
    if (frequency)
        frequency = std::nearbyint(static_cast<float>(*frequency));
    m_transformerSpecMode = fields.transformerSpecMode;
}

void Engine::setPreExistingFields(const PreExistingFields& fields) {
    m_preExistingFieldValues = {ParseDecimal(fields.A114), ParseDecimal(fields.A115),
                                ParseDecimal(fields.A116)};
}

void Engine::ReadSupplyInputs() {
    float* targets[] = {&m_supply.Pcc1Kva,          &m_supply.Pcc1Volts, &m_supply.Pcc1ImpedancePct,
                        &m_supply.Pcc1Isc,          &m_supply.Pcc2Kva,   &m_supply.Pcc2Volts,
                        &m_supply.Pcc2ImpedancePct, &m_supply.Pcc2Isc,   &m_supply.SourceFrequency};
    for (std::size_t i = 0; i < m_supplyFieldValues.size(); ++i)
        if (const std::optional<double>& value = m_supplyFieldValues[i])
            *targets[i] = static_cast<float>(*value);

    // A rating field shows its minimum of 0.1 kVA with no decimals, so it can read back
    // as "0": a rating below 0.1 kVA is taken as 0.1 kVA.
    constexpr float kMinimumKva = 0.1f;
    if (!(m_supply.Pcc1Kva >= kMinimumKva))
        m_supply.Pcc1Kva = kMinimumKva;
    if (!(m_supply.Pcc2Kva >= kMinimumKva))
        m_supply.Pcc2Kva = kMinimumKva;
}

void Engine::ClearCategoryStore() {
    m_store.clearCategorySlots();
}

void Engine::ClearSystemTotals() {
    m_system = SystemResults{};
}

void Engine::ClearProjectTotals() {
    m_store.clearTotalSlot();
    m_project = ProjectTotals{};
}

void Engine::reportError(CalcError error) {
    if (m_observer)
        m_observer->calculationError(error);
}

void Engine::Update_Transformer_Error() {
    std::string_view message;
    if (!(m_supply.Pcc1Kva >= m_supply.Pcc2Kva))
        message = kSizingMessage;
    else if (m_load.Pcc1.overloaded())
        message = kUtilityOverloadMessage;
    else if (m_load.Pcc2.overloaded())
        message = kUserOverloadMessage;
    m_problemMessage.assign(message);
    if (m_observer)
        m_observer->problemMessageChanged(m_problemMessage);
}

double DisplayedVoltageThdPct(double estimatedPct, double preExistingPct) {
    return std::sqrt(estimatedPct * estimatedPct + preExistingPct * preExistingPct);
}

double DisplayedVoltageThdPct(const Engine& engine, Pcc point) {
    double pre = engine.preExisting().VthdPct;
    if (point == Pcc1)
        pre *= static_cast<double>(engine.transformerModel().VoltageRatio);
    return DisplayedVoltageThdPct(static_cast<double>(engine.projectTotals().VoltageThdPct[point]),
                                  pre);
}

}  // namespace quorvane::engine
