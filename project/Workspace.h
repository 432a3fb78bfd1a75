// One world of the program's state: the form, the parameters, the systems, the project
// and the engine, wired together. The desktop program, the command line and the tests
// each build their own.
#pragma once

#include <functional>
#include <optional>

#include "engine/Engine.h"
#include "engine/SystemRecord.h"
#include "project/FormModel.h"
#include "project/ParameterTable.h"
#include "project/ProgramOptions.h"
#include "project/Project.h"

namespace quorvane::project {

class Workspace {
  public:
    // Starts from the given options (the defaults, or those loaded from the settings).
    explicit Workspace(const ProgramOptions& programOptions = {});
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // The message of a failed start-up check of the parameter table; the program shows
    // it and ends.
    const std::optional<QString>& startupError() const { return m_startupError; }

    ProgramOptions options;
    FormModel form;
    ParameterTable parameters;
    engine::SystemTable systems;
    engine::Engine engine;
    ParameterInputs inputs;
    Project project;

  private:
    std::optional<QString> m_startupError;
};

// Step 2 of the wizard's refresh: the supply and pre-existing fields into the engine,
// its supply inputs and transformer model, and the problem message for the new ratings.
void ReadEstimateInputs(const Project& project, engine::Engine& engine);

// The steps of the refresh that show results. Without them the refresh runs headless.
struct RefreshDisplay {
    // Step 3: computes and shows the project (ComputeProjectTotals and its display).
    std::function<void()> showProjectResults;
    // Step 4: redraws the total-system charts.
    std::function<void()> showTotalSystemCharts;
};

// The estimate part of the wizard's refresh, in its order: the inputs (step 2), the
// project (3), the total-system charts (4), the current system again (5), the customer
// fields into CurrentProject (6) and the problem message (7). Headless (no display
// steps), the engine's observer is set aside for the run; with a display it sees every
// hand-off. Returns the first calculation error raised, if any.
std::optional<engine::CalcError> RefreshEstimate(Project& project, engine::Engine& engine,
                                                 const RefreshDisplay& display = {});

}  // namespace quorvane::project
