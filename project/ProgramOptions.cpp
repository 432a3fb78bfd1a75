#include "project/ProgramOptions.h"

#include "project/ParameterTable.h"
#include "project/Settings.h"

namespace quorvane::project {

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
    const QString limits = QStringLiteral("LIMITS");
    o.VoltageLimits.Special = ParseVoltageLimit(
        settings.ReadString(limits, QStringLiteral("VL_SPECIAL"), QStringLiteral("3.0")), 3.0);
    o.VoltageLimits.General = ParseVoltageLimit(
        settings.ReadString(limits, QStringLiteral("VL_GENERAL"), QStringLiteral("5.0")), 5.0);
    o.VoltageLimits.Dedicated = ParseVoltageLimit(
        settings.ReadString(limits, QStringLiteral("VL_DEDICATED"), QStringLiteral("10.0")), 10.0);
    return o;
}

}  // namespace quorvane::project
