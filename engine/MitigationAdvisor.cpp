#include "engine/MitigationAdvisor.h"

#include "engine/Engine.h"

namespace quorvane::engine {

std::string_view AdvisorTargetKey(AdvisorTarget target) {
    switch (target) {
    case AdvisorTarget::Ieee519_1992:
        return "519-1992";
    case AdvisorTarget::Ieee519_2014:
        return "519-2014";
    case AdvisorTarget::Ieee519_2022:
        return "519-2022";
    }
    return {};
}

std::optional<AdvisorTarget> AdvisorTargetFromKey(std::string_view key) {
    for (AdvisorTarget t : {AdvisorTarget::Ieee519_1992, AdvisorTarget::Ieee519_2014,
                            AdvisorTarget::Ieee519_2022})
        if (AdvisorTargetKey(t) == key)
            return t;
    return std::nullopt;
}

std::array<double, kApplicationTypeCount> DefaultFrontEndCosts() {
    return {};
}

AdvisorResult AdviseMitigation(const Engine&, const SystemTable&, const AdvisorOptions&) {
    return {};
}

}  // namespace quorvane::engine
