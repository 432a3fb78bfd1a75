#include "project/AdvisorSettings.h"

#include "project/Settings.h"

namespace quorvane::project {

engine::AdvisorOptions ReadAdvisorOptions(const TReg&, engine::AdvisorOptions defaults) {
    return defaults;
}

void WriteAdvisorOptions(TReg&, const engine::AdvisorOptions&) {}

}  // namespace quorvane::project
