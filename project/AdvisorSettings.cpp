#include "project/AdvisorSettings.h"

#include <QLocale>
#include <cmath>
#include <cstddef>

#include "project/Settings.h"

namespace quorvane::project {

namespace {

const QString kSection = QStringLiteral("ADVISOR");
const QString kMargin = QStringLiteral("MARGIN");
constexpr double kMaxMarginPct = 50.0;

QString costKey(std::size_t type) {
    return QStringLiteral("COST%1").arg(type);
}

// The stored decimal ("." separator), when it is a finite number of at least 0.
std::optional<double> readValue(const TReg& settings, const QString& key) {
    const QString text = settings.ReadString(kSection, key, QString()).trimmed();
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value) || value < 0.0)
        return std::nullopt;
    return value;
}

QString text(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

engine::AdvisorOptions ReadAdvisorOptions(const TReg& settings, engine::AdvisorOptions defaults) {
    engine::AdvisorOptions options = defaults;
    for (std::size_t type = 0; type < options.costPerKw.size(); ++type)
        if (const auto cost = readValue(settings, costKey(type)))
            options.costPerKw[type] = *cost;
    if (const auto margin = readValue(settings, kMargin); margin && *margin <= kMaxMarginPct)
        options.marginPct = *margin;
    return options;
}

void WriteAdvisorOptions(TReg& settings, const engine::AdvisorOptions& options) {
    for (std::size_t type = 0; type < options.costPerKw.size(); ++type)
        settings.WriteString(kSection, costKey(type), text(options.costPerKw[type]));
    settings.WriteString(kSection, kMargin, text(options.marginPct));
}

}  // namespace quorvane::project
