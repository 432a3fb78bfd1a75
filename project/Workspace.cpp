#include "project/Workspace.h"

namespace quorvane::project {

Workspace::Workspace(const ProgramOptions& programOptions)
    : options(programOptions),
      engine(engine::EngineOptions{programOptions.VoltageLimits}),
      inputs(parameters, form, options.UseKilowatts),
      project(form, parameters, inputs, systems, options) {
    // Leaving a checked field refreshes whatever refresh the project has been given.
    inputs.setHooks({[this] {
                         if (project.refreshResults) project.refreshResults();
                     },
                     {}});
    m_startupError = parameters.RegisterParameterTable();
    if (!m_startupError) m_startupError = BindParameterTags(parameters, form);
    if (!m_startupError) m_startupError = set_fields(0, parameters, form);
    form.setSelection(QStringLiteral("KVA_ISC"), 0);
    form.setSelection(QStringLiteral("AppType"), 0);
    project.ProjectModified = false;
}

std::optional<engine::CalcError> RefreshEstimate(Project& project, engine::Engine& engine) {
    struct FirstError : engine::EngineObserver {
        std::optional<engine::CalcError> error;
        void calculationError(engine::CalcError e) override {
            if (!error) error = e;
        }
    } observer;
    // This run is headless: any display observer is set aside and put back afterwards.
    engine::EngineObserver* display = engine.observer();
    engine.setObserver(&observer);

    const FormModel& form = project.form();
    engine.setSupplyFields(SupplyFieldsFromForm(form));
    engine.setPreExistingFields(PreExistingFieldsFromForm(form));
    engine.ReadSupplyInputs();
    engine.ComputeTransformerModel();
    engine.Update_Transformer_Error();
    if (project.systems().count() > 0) engine.ComputeProjectTotals(project.systems());
    if (project.systems().isValid(project.CurrentSystemIndex))
        engine.Calculate_Single_System(project.systems(), project.CurrentSystemIndex);
    project.CollectProjectInfo();
    engine.Update_Transformer_Error();

    engine.setObserver(display);
    return observer.error;
}

}  // namespace quorvane::project
