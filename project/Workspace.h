// One world of the program's state: the form, the parameters, the systems, the project
// and the engine, wired together. The desktop program, the command line and the tests
// each build their own.
#pragma once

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

// The estimate part of the wizard's refresh: the supply fields into the engine, the
// transformer model, the project totals, the current system again, the customer fields
// into CurrentProject and the problem message. Returns the first calculation error
// raised, if any.
std::optional<engine::CalcError> RefreshEstimate(Project& project, engine::Engine& engine);

}  // namespace quorvane::project
