#include "project/Workspace.h"

namespace quorvane::project {

Workspace::Workspace(const ProgramOptions& programOptions)
    : options(programOptions), engine(engine::EngineOptions{programOptions.VoltageLimits}),
      inputs(parameters, form, options.UseKilowatts),
      project(form, parameters, inputs, systems, options) {
    // Leaving a checked field refreshes whatever refresh the project has been given.
    inputs.setHooks({[this] {
                         if (project.refreshResults)
                             project.refreshResults();
                     },
                     {}});
    m_startupError = parameters.RegisterParameterTable();
    if (!m_startupError)
        m_startupError = BindParameterTags(parameters, form);
    if (!m_startupError)
        m_startupError = set_fields(0, parameters, form);
    form.setSelection(QStringLiteral("KVA_ISC"),
                      TransformerSpecItem(engine::TransformerSpecMode::KvaVsecZ));
    form.setSelection(QStringLiteral("AppType"), 0);
    project.MarkUnmodified();
}

namespace {

// Notes the first calculation error and passes every hand-off on to the display, if any.
class FirstErrorObserver : public engine::EngineObserver {
  public:
    explicit FirstErrorObserver(engine::EngineObserver* display) : m_display(display) {}
    std::optional<engine::CalcError> error;

    void systemResultsReady(const engine::Engine& e) override {
        if (m_display)
            m_display->systemResultsReady(e);
    }
    void systemSupplyReady(const engine::Engine& e) override {
        if (m_display)
            m_display->systemSupplyReady(e);
    }
    void transformerLoadReady(const engine::Engine& e) override {
        if (m_display)
            m_display->transformerLoadReady(e);
    }
    void projectTotalsReady(const engine::Engine& e) override {
        if (m_display)
            m_display->projectTotalsReady(e);
    }
    void projectSupplyReady(const engine::Engine& e) override {
        if (m_display)
            m_display->projectSupplyReady(e);
    }
    void projectVerdictsReady(const engine::Engine& e) override {
        if (m_display)
            m_display->projectVerdictsReady(e);
    }
    void problemMessageChanged(const std::string& message) override {
        if (m_display)
            m_display->problemMessageChanged(message);
    }
    void calculationError(engine::CalcError e) override {
        if (!error)
            error = e;
        if (m_display)
            m_display->calculationError(e);
    }

  private:
    engine::EngineObserver* m_display;
};

}  // namespace

void ReadEstimateInputs(const Project& project, engine::Engine& engine) {
    const FormModel& form = project.form();
    engine.setSupplyFields(SupplyFieldsFromForm(form));
    engine.setPreExistingFields(PreExistingFieldsFromForm(form));
    engine.ReadSupplyInputs();
    engine.ComputeTransformerModel();
    engine.Update_Transformer_Error();
}

std::optional<engine::CalcError> RefreshEstimate(Project& project, engine::Engine& engine,
                                                 const RefreshDisplay& display) {
    engine::EngineObserver* const previous = engine.observer();
    FirstErrorObserver observer(display.showProjectResults ? previous : nullptr);
    engine.setObserver(&observer);

    ReadEstimateInputs(project, engine);
    if (display.showProjectResults)
        display.showProjectResults();
    else if (project.systems().count() > 0)
        engine.ComputeProjectTotals(project.systems());
    if (display.showTotalSystemCharts)
        display.showTotalSystemCharts();
    if (project.systems().isValid(project.CurrentSystemIndex))
        engine.Calculate_Single_System(project.systems(), project.CurrentSystemIndex);
    project.CollectProjectInfo();
    engine.Update_Transformer_Error();

    engine.setObserver(previous);
    return observer.error;
}

}  // namespace quorvane::project
