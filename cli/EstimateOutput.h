// What `quorvane-cli estimate` prints: the estimate as one JSON object, or the step-4
// page as text.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "engine/Engine.h"

namespace quorvane::project {
class Workspace;
}

namespace quorvane::cli {

// Everything the refresh computed, with each system's own single-system figures.
// Runs the single-system calculation of every system, so call it after the refresh.
QByteArray EstimateJson(const QString& file, project::Workspace& workspace,
                        const std::optional<engine::CalcError>& error);

// The step-4 page as the wizard shows it: the display's own texts, read from the form
// after the refresh.
QByteArray EstimateSummary(const QString& file, project::Workspace& workspace,
                           const std::optional<engine::CalcError>& error);

}  // namespace quorvane::cli
