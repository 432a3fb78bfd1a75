// The harmonic estimation engine: one object holds every computed figure of the
// program and runs the single-system, transformer-loading and project calculations.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ConverterHarmonics.h"
#include "engine/EngineState.h"
#include "engine/Limits.h"
#include "engine/SystemRecord.h"

namespace quorvane::engine {

class Engine;

// Power factor of a drive system's line current (every converter type but the linear load).
inline constexpr double kDrivePowerFactor = 0.96;
// Power factor of a linear load by the motor's rating in HP: 0.84 up to 5 HP, 0.86 below
// 20, 0.89 below 100, 0.91 from 100 on.
double LinearLoadPowerFactor(double motorHp);

// Error messages that a calculation shows.
enum class CalcError {
    Code0001,  // project calculation
    Code0002,  // transformer loading
};
std::string_view CalcErrorText(CalcError error);

// How far a calculation got. `step` is the numbered step of the calculation's method
// (see the .cpp files) in which an arithmetic failure ended it, or the last step run.
struct CalcStatus {
    bool failed = false;
    int step = 0;
};

// The texts of the supply fields, as the wizard holds them.
struct SupplyFields {
    std::string A101;   // PCC1 kVA
    std::string A102;   // PCC1 secondary volts
    std::string A103;   // PCC1 %Z
    std::string A104;   // PCC1 Isc, A
    std::string A105;   // PCC2 kVA
    std::string A106;   // PCC2 secondary volts
    std::string A107;   // PCC2 %Z
    std::string A108;   // PCC2 Isc, A
    std::string A111D;  // source frequency, Hz
    TransformerSpecMode transformerSpecMode = TransformerSpecMode::KvaVsecZ;
};

// The texts of the pre-existing system's fields on the estimation page.
struct PreExistingFields {
    std::string A114;  // V THD, %
    std::string A115;  // I THD, %
    std::string A116;  // I rms, A
};

struct EngineOptions {
    VoltageThdLimits voltageLimits;
};

// Hand-offs to the display, in the order the calculations reach them. A failed
// calculation makes no hand-off after its failure point. Every method defaults to
// doing nothing.
class EngineObserver {
  public:
    virtual ~EngineObserver() = default;
    // A system's figures and verdicts are complete (its "Harmonics Contribution").
    virtual void systemResultsReady(const Engine&) {}
    // The system's transformer loading is done: its supply summary may be shown.
    virtual void systemSupplyReady(const Engine&) {}
    // A transformer-load computation reached the load display (ShowTransformerLoad).
    virtual void transformerLoadReady(const Engine&) {}
    // The project's currents, distortion, Isc/IL and K-factors are complete.
    virtual void projectTotalsReady(const Engine&) {}
    // The project's transformer loading is done: the supply diagram may be shown.
    virtual void projectSupplyReady(const Engine&) {}
    // The project's verdicts are complete.
    virtual void projectVerdictsReady(const Engine&) {}
    // Update_Transformer_Error set the one-line problem message.
    virtual void problemMessageChanged(const std::string& /*message*/) {}
    // A calculation error message is to be shown.
    virtual void calculationError(CalcError) {}
};

class Engine {
  public:
    // Builds the spectrum tables and starts with every figure at zero.
    explicit Engine(EngineOptions options = {});

    const EngineOptions& options() const { return m_options; }
    void setOptions(const EngineOptions& options) { m_options = options; }

    // The observer is not owned; nullptr runs the engine without a display.
    void setObserver(EngineObserver* observer) { m_observer = observer; }
    EngineObserver* observer() const { return m_observer; }

    // Field texts that the calculations read. They are parsed once here.
    void setSupplyFields(const SupplyFields& fields);
    void setPreExistingFields(const PreExistingFields& fields);
    TransformerSpecMode transformerSpecMode() const { return m_transformerSpecMode; }

    // --- operations ---

    // Takes the supply field values into SupplyInputs. A field whose text does not
    // parse keeps its previous value; the frequency is rounded to a whole number; a
    // transformer rating below 0.1 kVA is taken as 0.1 kVA.
    void ReadSupplyInputs();

    // Rebuilds the transformer model from SupplyInputs (in transformer mode 1 the kVA
    // ratings are derived and written back). Silent on failure.
    CalcStatus ComputeTransformerModel();

    // Estimates system `systemIndex` (1 … table.count()) alone: its slot of the store,
    // SystemResults and the system verdicts; then the transformer loading with the
    // project figures as they stand. Failures are silent; the problem message is
    // always refreshed at the end.
    CalcStatus Calculate_Single_System(const SystemTable& table, int systemIndex);

    // Derates both transformers by the project K-factors and computes their loads.
    // A failure reports CalcError::Code0002.
    CalcStatus ComputeTransformerLoad();

    // Sets the problem message from the ratings and the last transformer loads.
    void Update_Transformer_Error();

    // Every system and the pre-existing load combined into TotalSlot, ProjectTotals,
    // the project verdicts and the transformer loading. A failure reports
    // CalcError::Code0001. A table without systems computes nothing.
    CalcStatus ComputeProjectTotals(const SystemTable& table);

    // The second half of ComputeProjectTotals, for figuring changed projects quickly:
    // SetSummedCurrents puts the systems' summed current rows (TotalSlot's CurrentAmps at
    // PCC1, PCC2, PCC3) in place, clearing the other project figures and verdicts;
    // ComputeTotalsFromSummedCurrents then adds the pre-existing load and computes every
    // project figure, the verdicts and the transformer loading from them, exactly as
    // ComputeProjectTotals does after its summation (steps 5 … 13), with the pre-existing
    // load and transformer model of the last project calculation. A failure reports
    // CalcError::Code0001.
    void SetSummedCurrents(const std::array<HarmonicStore::Row, kPointCount>& amps);
    CalcStatus ComputeTotalsFromSummedCurrents();

    void ClearCategoryStore();
    void ClearSystemTotals();
    void ClearProjectTotals();

    // --- state ---
    const SpectrumTables& spectrumTables() const { return m_tables; }
    const SupplyInputs& supplyInputs() const { return m_supply; }
    const TransformerModel& transformerModel() const { return m_transformer; }
    const HarmonicStore& harmonicStore() const { return m_store; }
    const SystemResults& systemResults() const { return m_system; }
    const ComplianceVerdicts& systemVerdicts() const { return m_systemVerdicts; }
    const PreExistingSystem& preExisting() const { return m_preExisting; }
    const ProjectTotals& projectTotals() const { return m_project; }
    const ComplianceVerdicts& projectVerdicts() const { return m_projectVerdicts; }
    const TransformerLoad& transformerLoad() const { return m_load; }
    const std::string& problemMessage() const { return m_problemMessage; }
    // The system number of the last single-system calculation (0 before the first).
    int calculatedSystemIndex() const { return m_calculatedSystemIndex; }

    // Texts of the problem message.
    static constexpr std::string_view kSizingMessage =
        "The user transformer is sized incorrectly compared to the utility transformer!";
    static constexpr std::string_view kUtilityOverloadMessage =
        "Utility transformer is overloaded to support defined systems.";
    static constexpr std::string_view kUserOverloadMessage =
        "User transformer is overloaded to support defined systems.";

  private:
    void computeTransformerModel(int& step);
    void calculateSystem(const SystemRecord& record, int& step);
    void computeTransformerLoad(int& step);
    void computeProjectTotals(const SystemTable& table, int& step);
    void computeTotalsFromSummedCurrents(int& step);
    void addSystemToTotal(int applicationType);
    void reportError(CalcError error);

    EngineOptions m_options;
    EngineObserver* m_observer = nullptr;
    SpectrumTables m_tables;

    // Parsed field values; empty where the text did not parse.
    std::array<std::optional<double>, 9> m_supplyFieldValues{};
    std::array<std::optional<double>, 3> m_preExistingFieldValues{};
    TransformerSpecMode m_transformerSpecMode = TransformerSpecMode::KvaVsecZ;

    SupplyInputs m_supply;
    TransformerModel m_transformer;
    // The last successful transformer model: its inputs and what it produced. The
    // project calculation rebuilds the model once per system from the same inputs.
    struct ModelMemo {
        bool valid = false;
        TransformerSpecMode mode = TransformerSpecMode::KvaVsecZ;
        SupplyInputs input;
        SupplyInputs output;
        TransformerModel model;
    } m_modelMemo;
    HarmonicStore m_store;
    SystemResults m_system;
    ComplianceVerdicts m_systemVerdicts{};
    PreExistingSystem m_preExisting;
    ProjectTotals m_project;
    ComplianceVerdicts m_projectVerdicts{};
    TransformerLoad m_load;
    std::string m_problemMessage;
    int m_calculatedSystemIndex = 0;
};

// The voltage THD shown for a point: the estimated one (%) with the pre-existing load's
// (%, at PCC1 already scaled by the voltage ratio) folded in root-sum-square.
double DisplayedVoltageThdPct(double estimatedPct, double preExistingPct);
// The same from the engine's last project figures at one point: the pre-existing V THD
// is taken to PCC1 through the transformer model's voltage ratio.
double DisplayedVoltageThdPct(const Engine& engine, Pcc point);

}  // namespace quorvane::engine
