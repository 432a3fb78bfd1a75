// The program options the user sets in Program Setup, kept in the settings store and
// read by the wizard, the engine, the charts and the report.
#pragma once

#include <QString>

#include "engine/EngineState.h"

namespace quorvane::project {

class TReg;

struct ProgramOptions {
    bool ShowCustomerBlock = true;      // PROGRAM / L1
    bool ShowIntroScreen = true;        // PROGRAM / L2
    bool ChartsInRealValues = false;    // PROGRAM / L3
    bool ScaleWithFundamental = false;  // PROGRAM / L4
    bool SpecifyPcc1 = true;            // PROGRAM / L51
    bool ReportTransformerLoad = true;  // PROGRAM / L7
    bool UseKilowatts = false;          // PROGRAM / PS
    // Decimals of the chart value labels of PCC1 and PCC2: 0 "None", 1 "0.1", 2 "0.01",
    // 3 "0.001" (the list index of "Harmonic Graph Values Resolution").
    int Pcc1Resolution = 0;                  // PROGRAM / PCC1RESOLUTION
    int Pcc2Resolution = 0;                  // PROGRAM / PCC2RESOLUTION
    engine::VoltageThdLimits VoltageLimits;  // LIMITS / VL_SPECIAL, VL_GENERAL, VL_DEDICATED, %
    QString LogoFileName;                    // CUSTOMREP / LOGOFN
    QString PreparedBy;                      // USER / PREP
    QString CompanyInfo;                     // USER / CPINFO
};

// Bounds of Pcc1Resolution and Pcc2Resolution.
inline constexpr int kMinResolution = 0;
inline constexpr int kMaxResolution = 3;

// A voltage limit's stored text, or its default when the text is not a number.
double ParseVoltageLimit(const QString& text, double defaultValue);

// Reads every option from the settings store, with the defaults above.
ProgramOptions LoadProgramOptions(const TReg& settings);

// The three voltage limits as the user typed them into Program Setup, in %.
struct VoltageLimitTexts {
    QString Special;
    QString General;
    QString Dedicated;
};

// Stores every option of `options` (the limits as the given texts, unchecked), then reads
// the three limits back into `options`: a text that is not a number gives that limit's
// default. Writes that fail are skipped, as every write of the store.
void SaveProgramOptions(TReg& settings, ProgramOptions& options, const VoltageLimitTexts& limits);

// An opened project file's power unit becomes the program's: UseKilowatts, and stored as
// "PROGRAM" / "PS" when a store is given.
void AdoptPowerUnit(ProgramOptions& options, bool useKilowatts, TReg* settings);

}  // namespace quorvane::project
