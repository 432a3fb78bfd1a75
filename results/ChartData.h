// What each harmonic spectrum chart shows, without a charting library: the bars, the
// titles, the left axis's scale and the value labels. The results display fills it; a
// chart view draws it on screen, on the printer and in the report.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstddef>
#include <optional>

namespace quorvane::results {

inline constexpr int kHarmonicOrders = 50;  // orders 1 (the fundamental) … 50

// The ten charts: the project's four (the graph panel), the selected system's four
// (the "Harmonic Data:" tab) and the two small charts of the system page.
enum class ChartId {
    Pcc1CurrentTotal,  // PCC1_MAIN_ITHD_CHART_M1
    Pcc1VoltageTotal,  // PCC1_MAIN_VTHD_CHART_M1
    Pcc2CurrentTotal,  // PCC2_MAIN_ITHD_CHART_M1
    Pcc2VoltageTotal,  // PCC2_MAIN_VTHD_CHART_M1
    Pcc1Current,       // PCC1_MAIN_ITHD_CHART
    Pcc1Voltage,       // PCC1_MAIN_VTHD_CHART
    Pcc2Current,       // PCC2_MAIN_ITHD_CHART
    Pcc2Voltage,       // PCC2_MAIN_VTHD_CHART
    CurrentMini,       // ITHD_CHART_MINI
    VoltageMini,       // VTHD_CHART_MINI
};
inline constexpr std::size_t kChartCount = 10;

struct ChartData {
    QString name;   // the chart host's object name, e.g. "PCC1_MAIN_ITHD_CHART_M1"
    QString title;  // e.g. "Harmonic Current Graph at PCC1 (Total System)"
    QString bottomAxisTitle = QStringLiteral("Harmonic Number");
    QString leftAxisTitle;  // "%", "Amps." or "Volt" once drawn
    bool voltage = false;   // a voltage chart (else current)

    // The bars: values[k] is order k + 1; `bars` is 0 after a clear and 50 once filled.
    std::array<double, kHarmonicOrders> values{};
    int bars = 0;

    // Left axis: minimum 0; a fixed maximum, or an automatic one.
    bool automaticMaximum = true;
    double maximum = 0.0;
    double increment = 0.0;         // 0: automatic (the small charts get a tenth of the maximum)
    double minimumIncrement = 0.0;  // 0.01 on the voltage charts, else 0
    QString axisLabelFormat;        // "#,##0.##" on the current charts, else empty (default)

    // Value labels on the bars.
    bool valueLabelsVisible = false;
    QString valueFormat;  // "#,##0", "#,##0.#", "#,##0.0", "#,##0.00" or "#,##0.000"
};

// The ten charts, owned once by the results display; views follow chartChanged.
class ChartSet : public QObject {
    Q_OBJECT

  public:
    explicit ChartSet(QObject* parent = nullptr);

    const ChartData& chart(ChartId id) const { return m_charts[index(id)]; }
    ChartData& edit(ChartId id) { return m_charts[index(id)]; }
    // Tells the views that a chart's data changed (after edit()).
    void notify(ChartId id) { emit chartChanged(id); }

    static constexpr std::size_t index(ChartId id) { return static_cast<std::size_t>(id); }
    // The chart whose host has this object name, e.g. "PCC1_MAIN_ITHD_CHART_M1".
    static std::optional<ChartId> find(const QString& name);

  signals:
    void chartChanged(quorvane::results::ChartId id);

  private:
    std::array<ChartData, kChartCount> m_charts;
};

}  // namespace quorvane::results
