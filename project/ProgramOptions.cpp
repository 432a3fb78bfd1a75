#include "project/ProgramOptions.h"

#include "project/ParameterTable.h"
#include "project/Settings.h"

namespace quorvane::project {

namespace {
// The three limits as stored, each with its default when missing or not a number.
engine::VoltageThdLimits readVoltageLimits(const TReg& settings) {
    const QString section = QStringLiteral("LIMITS");
    return {
        ParseVoltageLimit(
            settings.ReadString(section, QStringLiteral("VL_SPECIAL"), QStringLiteral("3.0")), 3.0),
        ParseVoltageLimit(
            settings.ReadString(section, QStringLiteral("VL_GENERAL"), QStringLiteral("5.0")), 5.0),
        ParseVoltageLimit(
            settings.ReadString(section, QStringLiteral("VL_DEDICATED"), QStringLiteral("10.0")),
            10.0)};
}
}  // namespace

double ParseVoltageLimit(const QString& text, double defaultValue) {
    return ParseDecimalText(text).value_or(defaultValue);
}

ProgramOptions LoadProgramOptions(const TReg& settings) {
    ProgramOptions o;
    const QString program = QStringLiteral("PROGRAM");
    o.LogoFileName = settings.ReadString(QStringLiteral("CUSTOMREP"), QStringLiteral("LOGOFN"), {});
    o.ShowCustomerBlock = settings.ReadBoolean(program, QStringLiteral("L1"), true);
    o.ShowIntroScreen = settings.ReadBoolean(program, QStringLiteral("L2"), true);
    o.ChartsInRealValues = settings.ReadBoolean(program, QStringLiteral("L3"), false);
    o.ScaleWithFundamental = settings.ReadBoolean(program, QStringLiteral("L4"), false);
    o.SpecifyPcc1 = settings.ReadBoolean(program, QStringLiteral("L51"), true);
    o.ReportTransformerLoad = settings.ReadBoolean(program, QStringLiteral("L7"), true);
    o.PreparedBy = settings.ReadString(QStringLiteral("USER"), QStringLiteral("PREP"), {});
    o.CompanyInfo = settings.ReadString(QStringLiteral("USER"), QStringLiteral("CPINFO"), {});
    o.UseKilowatts = settings.ReadBoolean(program, QStringLiteral("PS"), false);
    o.Pcc1Resolution = settings.ReadInteger(program, QStringLiteral("PCC1RESOLUTION"), 0,
                                            kMinResolution, kMaxResolution);
    o.Pcc2Resolution = settings.ReadInteger(program, QStringLiteral("PCC2RESOLUTION"), 0,
                                            kMinResolution, kMaxResolution);
    o.VoltageLimits = readVoltageLimits(settings);
    return o;
}

void SaveProgramOptions(TReg& settings, ProgramOptions& options, const VoltageLimitTexts& limits) {
    settings.WriteString(QStringLiteral("CUSTOMREP"), QStringLiteral("LOGOFN"),
                         options.LogoFileName);
    settings.WriteString(QStringLiteral("USER"), QStringLiteral("PREP"), options.PreparedBy);
    settings.WriteString(QStringLiteral("USER"), QStringLiteral("CPINFO"), options.CompanyInfo);

    const QString program = QStringLiteral("PROGRAM");
    settings.WriteBoolean(program, QStringLiteral("L1"), options.ShowCustomerBlock);
    settings.WriteBoolean(program, QStringLiteral("L2"), options.ShowIntroScreen);
    settings.WriteBoolean(program, QStringLiteral("L3"), options.ChartsInRealValues);
    settings.WriteBoolean(program, QStringLiteral("L4"), options.ScaleWithFundamental);
    settings.WriteBoolean(program, QStringLiteral("L51"), options.SpecifyPcc1);
    settings.WriteBoolean(program, QStringLiteral("L7"), options.ReportTransformerLoad);
    settings.WriteInteger(program, QStringLiteral("PCC1RESOLUTION"), options.Pcc1Resolution,
                          kMinResolution, kMaxResolution);
    settings.WriteInteger(program, QStringLiteral("PCC2RESOLUTION"), options.Pcc2Resolution,
                          kMinResolution, kMaxResolution);

    // The limits go through the store as text, so what is read back is what a later
    // start will read.
    const QString section = QStringLiteral("LIMITS");
    settings.WriteString(section, QStringLiteral("VL_SPECIAL"), limits.Special);
    settings.WriteString(section, QStringLiteral("VL_GENERAL"), limits.General);
    settings.WriteString(section, QStringLiteral("VL_DEDICATED"), limits.Dedicated);
    options.VoltageLimits = readVoltageLimits(settings);

    settings.WriteBoolean(program, QStringLiteral("PS"), options.UseKilowatts);
}

void AdoptPowerUnit(ProgramOptions& options, bool useKilowatts, TReg* settings) {
    options.UseKilowatts = useKilowatts;
    if (settings)
        settings->WriteBoolean(QStringLiteral("PROGRAM"), QStringLiteral("PS"), useKilowatts);
}

}  // namespace quorvane::project
