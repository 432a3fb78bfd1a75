#include "results/ChartData.h"

namespace quorvane::results {

namespace {

struct ChartSetUp {
    ChartId id;
    const char* name;
    const char* title;
    bool voltage;
    bool total;
};

constexpr ChartSetUp kSetUp[kChartCount] = {
    {ChartId::Pcc1CurrentTotal, "PCC1_MAIN_ITHD_CHART_M1",
     "Harmonic Current Graph at PCC1 (Total System)", false, true},
    {ChartId::Pcc1VoltageTotal, "PCC1_MAIN_VTHD_CHART_M1",
     "Harmonic Voltage Graph at PCC1 (Total System)", true, true},
    {ChartId::Pcc2CurrentTotal, "PCC2_MAIN_ITHD_CHART_M1",
     "Harmonic Current Graph at PCC2 (Total System)", false, true},
    {ChartId::Pcc2VoltageTotal, "PCC2_MAIN_VTHD_CHART_M1",
     "Harmonic Voltage Graph at PCC2 (Total System)", true, true},
    {ChartId::Pcc1Current, "PCC1_MAIN_ITHD_CHART", "Harmonic Current Graph at PCC1 (Irms)", false,
     false},
    {ChartId::Pcc1Voltage, "PCC1_MAIN_VTHD_CHART", "Harmonic Voltage Graph at PCC1 (Vrms)", true,
     false},
    {ChartId::Pcc2Current, "PCC2_MAIN_ITHD_CHART", "Harmonic Current Graph at PCC2 (Irms)", false,
     false},
    {ChartId::Pcc2Voltage, "PCC2_MAIN_VTHD_CHART", "Harmonic Voltage Graph at PCC2 (Vrms)", true,
     false},
    {ChartId::CurrentMini, "ITHD_CHART_MINI", "Harmonic Current Graph at PCC2 (Irms)", false,
     false},
    {ChartId::VoltageMini, "VTHD_CHART_MINI", "Harmonic Voltage Graph at PCC2 (Vrms)", true, false},
};

}  // namespace

ChartSet::ChartSet(QObject* parent) : QObject(parent) {
    for (const ChartSetUp& s : kSetUp) {
        ChartData& c = m_charts[index(s.id)];
        c.name = QString::fromLatin1(s.name);
        c.title = QString::fromLatin1(s.title);
        c.voltage = s.voltage;
        c.leftAxisTitle = s.voltage ? QStringLiteral("Harmonic Voltage (%)")
                                    : QStringLiteral("Harmonic Current (%)");
        c.minimumIncrement = s.voltage ? 0.01 : 0.0;
        c.axisLabelFormat = s.voltage ? QString() : QStringLiteral("#,##0.##");
        c.valueFormat = s.total ? QStringLiteral("#,##0") : QStringLiteral("#,##0.#");
    }
}

std::optional<ChartId> ChartSet::find(const QString& name) {
    for (const ChartSetUp& s : kSetUp)
        if (name == QLatin1String(s.name))
            return s.id;
    return std::nullopt;
}

}  // namespace quorvane::results
