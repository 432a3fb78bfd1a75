// The results display: the wizard's refresh (RefreshResults) and every figure, verdict,
// load and chart it shows, written as texts into the form model and as data into the
// charts. It is the engine's observer, so a calculation shows its figures as it goes.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "results/AssessmentDisplay.h"
#include "results/ChartData.h"
#include "results/FormatNumber.h"

namespace quorvane::project {
class MessageSink;
class OverloadBlinker;
class Workspace;
}  // namespace quorvane::project

namespace quorvane::results {

// The voltage THD shown for a point: the estimated one (%) with the pre-existing load's
// (%, at PCC1 already scaled by the voltage ratio) folded in root-sum-square. Both forms
// are the engine's DisplayedVoltageThdPct.
double DisplayedVoltageThd(double estimatedPct, double preExistingPct);
// The same from the engine's last project figures, at one point.
double DisplayedVoltageThd(const engine::Engine& engine, engine::Pcc point);

// Sum of quantity × motor power over the systems in the current units (kW or HP), plus
// the pre-existing load's kVA (kW units) or its HP value.
float ComputeProjectTotalPower(const project::Workspace& workspace);

class ResultsDisplay : public engine::EngineObserver {
  public:
    // Nothing is owned; all must outlive the display. Becomes the engine's observer and
    // leaves that place again when destroyed.
    ResultsDisplay(project::Workspace& workspace, project::OverloadBlinker& blinker,
                   project::MessageSink& messages, ChartSet& charts, const QLocale& locale);
    ~ResultsDisplay() override;
    ResultsDisplay(const ResultsDisplay&) = delete;
    ResultsDisplay& operator=(const ResultsDisplay&) = delete;

    // The ten charts as the display last filled them.
    const ChartSet& charts() const { return m_charts; }

    // The separators of every figure, from the locale given (the desktop passes
    // QLocale::system()).
    const NumberSeparators& separators() const { return m_separators; }

    // The wizard's refresh: customer lines, inputs, project, total-system charts, the
    // current system again, the project record and the problem message.
    void RefreshResults();
    // The first calculation error of the last RefreshResults, if any.
    const std::optional<engine::CalcError>& lastRefreshError() const { return m_lastError; }

    // The project part of the refresh: PCC1 covers, units, then the project's figures.
    void ShowProjectResults();
    // The four transformer load labels and the overload blink, from the engine's loads
    // or from the given ones.
    void ShowTransformerLoad();
    void ShowTransformerLoad(const engine::TransformerLoad& load);
    // Refills the four total-system charts and their note labels.
    void ShowTotalSystemCharts();
    // Refills the selected-system and system-page charts with system `systemIndex`
    // (1 … SystemCount), which must have been calculated last of its converter type.
    void ShowSystemCharts(int systemIndex);
    // Refills only the system page's two charts from `engine`, in which a system of
    // converter type `applicationType` was calculated last of its type: the page's
    // preview of the system being chosen.
    void ShowPageCharts(const engine::Engine& engine, int applicationType);
    // The system page shows its voltage chart when "Voltage" (chkVoltage) is ticked,
    // else its current chart; also what a click on "Voltage" runs.
    void ShowMiniChart();
    // The value-label handler of a "Show values" combo, e.g. "PCC1_MAIN_ITHDValues":
    // labels shown when item 1 is selected, in the decimals of the PCC's resolution
    // option. False (and nothing changed) for a name that is not such a combo.
    bool ShowValues(const QString& comboName);
    // All eight handlers in a row (after Program Setup closes).
    void ShowAllValues();
    // The eight combo names, total-system charts first.
    static const QStringList& ValueComboNames();

    // Sum of quantity × motor power in the current units plus the pre-existing load
    // (kW or HP), as of the last project display; 0 without systems.
    float ProjectTotalPower() const { return m_projectTotalPower; }
    // Contact, title, company, address and "city, state zip" lines of the customer,
    // the non-empty ones, as of the last refresh (the report's customer block).
    const QStringList& CustomerLines() const { return m_customerLines; }

    // The IEEE 519-2014 / 2022 panel of step 4 and the assessment it shows.
    const AssessmentDisplay& assessment() const { return m_assessment; }
    AssessmentDisplay& assessment() { return m_assessment; }

    QString format(double value, int decimals) const {
        return FormatNumber(value, decimals, m_separators);
    }

    // engine::EngineObserver
    void systemResultsReady(const engine::Engine& engine) override;
    void systemSupplyReady(const engine::Engine& engine) override;
    void transformerLoadReady(const engine::Engine& engine) override;
    void projectTotalsReady(const engine::Engine& engine) override;
    void projectSupplyReady(const engine::Engine& engine) override;
    void projectVerdictsReady(const engine::Engine& engine) override;
    void problemMessageChanged(const std::string& message) override;
    void calculationError(engine::CalcError error) override;

  private:
    // A system's figures as handed over; during the project's pass only the latest of
    // each is kept and written once (see flushPending()).
    struct SystemFigures {
        engine::SystemResults results;
        engine::ComplianceVerdicts verdicts{};
    };
    struct SystemSupply {
        engine::SupplyInputs supply;
        engine::TransformerModel transformer;
        double load = 0.0;  // quantity × motor power, kW or HP
    };
    struct Pending {
        std::optional<SystemFigures> figures;
        std::optional<SystemSupply> supply;
        std::optional<engine::TransformerLoad> load;
        std::optional<std::string> problem;
    };

    void writeSystemFigures(const SystemFigures& f);
    void writeSystemSupply(const SystemSupply& s);
    // The step-4 supply diagram and total load (ProjectTotalPower as it stands).
    void writeProjectSupply(const engine::SupplyInputs& s, const engine::TransformerModel& t);
    void writeTransformerLoad(const engine::TransformerLoad& load);
    void writeProblemMessage(const std::string& message);
    void writeNoSystems();
    // Writes what the project's pass kept back and stops keeping anything back.
    void flushPending();

    void set(const QString& field, const QString& text);
    QString powerUnit() const;
    // Fills a chart with a spectrum by the scale rule; `tenth` gives the axis an
    // increment of a tenth of its maximum (the system page's charts).
    void fillChart(ChartId id, const std::array<float, engine::kHarmonicOrders>& row, bool tenth);
    void setAxisTitles(std::initializer_list<ChartId> ids);
    void clearChart(ChartId id);

    project::Workspace& m_workspace;
    project::OverloadBlinker& m_blinker;
    project::MessageSink& m_messages;
    ChartSet& m_charts;
    NumberSeparators m_separators;
    AssessmentDisplay m_assessment;

    bool m_deferring = false;  // inside the project's pass, before its own figures
    Pending m_pending;
    std::optional<engine::CalcError> m_lastError;
    float m_projectTotalPower = 0.0f;
    QStringList m_customerLines;
};

}  // namespace quorvane::results
