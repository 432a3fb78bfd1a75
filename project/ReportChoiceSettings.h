// The step-5 report choices as controls and as stored settings: each control's name, the
// value it is kept under in the settings section "PRG", and its default. The wizard stores
// and restores them; the report reads them.
#pragma once

#include <array>

namespace quorvane::project {

struct ReportChoiceSetting {
    const char* control;  // the step-5 control, e.g. "PAGE_R2B"
    const char* key;      // its stored value, e.g. "PR2B"
    bool defaultValue;
};

inline constexpr char kReportChoicesSection[] = "PRG";

inline constexpr std::array<ReportChoiceSetting, 11> kReportChoiceSettings = {{
    {"G1", "G1", true},
    {"G2", "G2", true},
    {"G3", "G3", true},
    {"G4", "G4", true},
    {"G5", "G5", true},
    {"G6", "G6", true},
    {"PAGE_R1", "PR1", false},
    {"PAGE_R2", "PR2", true},
    {"PAGE_R2B", "PR2B", true},
    {"PAGE_R2C", "PR2C", true},
    {"PAGE_R2D", "PR2D", false},  // the IEEE 519-2014/2022 assessment page
}};

}  // namespace quorvane::project
