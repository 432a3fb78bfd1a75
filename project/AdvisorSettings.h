// The mitigation advisor's options the user can edit, kept in the settings store under
// "ADVISOR": the relative cost per kW of each converter type ("COST0" … "COST13") and the
// margin below the limits ("MARGIN"), both as decimal text with "." separators.
#pragma once

#include "engine/MitigationAdvisor.h"

namespace quorvane::project {

class TReg;

// The stored costs and margin over the defaults of `defaults`; a value that is missing,
// not a number, negative or not finite keeps its default (the margin at most 50 %).
engine::AdvisorOptions ReadAdvisorOptions(const TReg& settings,
                                          engine::AdvisorOptions defaults = {});
// Stores the costs and the margin of `options`.
void WriteAdvisorOptions(TReg& settings, const engine::AdvisorOptions& options);

}  // namespace quorvane::project
