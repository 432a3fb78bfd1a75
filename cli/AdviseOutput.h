// What `quorvane-cli advise` prints: the advice as one JSON object, or as text.
#pragma once

#include <QByteArray>
#include <QString>

#include "engine/MitigationAdvisor.h"

namespace quorvane::project {
class Workspace;
}

namespace quorvane::cli {

QByteArray AdviseJson(const QString& file, const project::Workspace& workspace,
                      const engine::AdvisorOptions& options, const engine::AdvisorResult& result);

QByteArray AdviseSummary(const QString& file, const project::Workspace& workspace,
                         const engine::AdvisorOptions& options,
                         const engine::AdvisorResult& result);

}  // namespace quorvane::cli
