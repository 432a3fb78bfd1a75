#include "project/SystemsOverview.h"

#include <array>

#include "engine/SystemRecord.h"
#include "project/FormModel.h"
#include "project/Project.h"
#include "project/SingleByteText.h"

namespace quorvane::project {

namespace {

int categoryOf(int applicationType) {
    return static_cast<int>(engine::GetSystemCategory(applicationType));
}

// Reactor sizes of the converter types that have reactors (codes 2 … 10), in %.
QString dcLinkReactor(int code) {
    switch (code) {
    case 3:
    case 5:
    case 6:
    case 8:
    case 9:
    case 10:
        return QStringLiteral("3");
    default:
        return QStringLiteral("N/A");
    }
}

QString acLineReactor(int code) {
    switch (code) {
    case 2:
    case 5:
        return QStringLiteral("3");
    case 4:
    case 6:
        return QStringLiteral("5");
    case 7:
        return QStringLiteral("8");
    default:
        return QStringLiteral("N/A");
    }
}

QString powerUnit(const Project& project) {
    return project.UseKilowatts ? QStringLiteral("kW") : QStringLiteral("HP");
}

}  // namespace

QString SystemCategoryName(int category) {
    static constexpr std::array<const char*, 5> names = {"Linear Load", "6 Pulse", "12 Pulse",
                                                         "18 Pulse", "24 Pulse"};
    if (category < 0 || category >= static_cast<int>(names.size()))
        return {};
    return QString::fromLatin1(names[static_cast<std::size_t>(category)]);
}

CategoryTotals CategoryTotalsOf(const Project& project, int category) {
    CategoryTotals totals;
    const QString name = SystemCategoryName(category);
    if (name.isEmpty())
        return totals;
    totals.caption = name + QStringLiteral(" Systems:");
    totals.unit = powerUnit(project);
    const engine::SystemTable& systems = project.systems();
    for (int n = 1; n <= systems.count(); ++n) {
        const engine::SystemRecord& system = systems.slot(n);
        if (categoryOf(system.ApplicationType) != category)
            continue;
        const double power = project.UseKilowatts ? system.MotorKw : system.MotorHp;
        totals.systems += system.Quantity;
        totals.power += system.Quantity * power;
    }
    return totals;
}

void ShowCategoryTotals(Project& project, int category, const NumberSeparators& separators) {
    const CategoryTotals totals = CategoryTotalsOf(project, category);
    FormModel& form = project.form();
    form.setText(QStringLiteral("lblCategoryCaption"), totals.caption);
    form.setText(QStringLiteral("lblCategorySystemsValue"),
                 FormatNumber(totals.systems, 0, separators));
    form.setText(QStringLiteral("lblCategoryPowerValue"),
                 FormatNumber(totals.power, 1, separators));
    form.setText(QStringLiteral("lblCategoryPowerUnits"), totals.unit);
}

QString CatalogNumberText(const engine::SystemRecord& system) {
    const QString catalog = fromCp1252(system.CatalogNumber.str());
    return catalog.isEmpty() ? QStringLiteral("N/A") : catalog;
}

void ShowMainSystemData(Project& project, int systemIndex, const NumberSeparators& separators) {
    if (!project.systems().isValid(systemIndex))
        return;
    const engine::SystemRecord& system = project.systems().slot(systemIndex);
    const int code = system.ApplicationType;
    const int category = categoryOf(code);
    if (category < 0)
        return;
    FormModel& form = project.form();
    form.setText(QStringLiteral("lblSystemIdentificationValue"), project.SystemTitle(systemIndex));
    const std::string_view caption = engine::ApplicationTypeCaption(code);
    form.setText(QStringLiteral("lblSystemTypeValue"),
                 caption.empty()
                     ? QStringLiteral("N/A")
                     : QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())));
    const bool reactors = code >= 2 && code <= 10;
    for (const char* name : {"lblDcLinkChoke", "lblDcLinkChokeValue", "lblDcLinkChokeUnits",
                             "lblAcLineReactor", "lblAcLineReactorValue", "lblAcLineReactorUnits"})
        form.setVisible(QString::fromLatin1(name), reactors);
    if (reactors) {
        form.setText(QStringLiteral("lblDcLinkChokeValue"), dcLinkReactor(code));
        form.setText(QStringLiteral("lblAcLineReactorValue"), acLineReactor(code));
        // A reactor the type does not have reads "N/A", without a "%" after it.
        form.setVisible(QStringLiteral("lblDcLinkChokeUnits"),
                        dcLinkReactor(code) != QStringLiteral("N/A"));
        form.setVisible(QStringLiteral("lblAcLineReactorUnits"),
                        acLineReactor(code) != QStringLiteral("N/A"));
    }
    const float power = project.UseKilowatts ? system.MotorKw : system.MotorHp;
    form.setText(QStringLiteral("lblPowerValue"),
                 FormatNumber(static_cast<double>(power), 1, separators));
    form.setText(QStringLiteral("lblPowerUnits"), powerUnit(project));
    form.setText(QStringLiteral("lblEfficiency"),
                 category == 0 ? QStringLiteral("Efficiency") : QStringLiteral("Efficiency:"));
    form.setText(QStringLiteral("lblEfficiencyValue"),
                 FormatNumber(static_cast<double>(system.MotorEfficiency), 2, separators));
    form.setText(QStringLiteral("lblNumberOfSystemsValue"),
                 FormatNumber(system.Quantity, 0, separators));
    const QString catalog = CatalogNumberText(system);
    form.setText(QStringLiteral("lblCatalogNumberValue"), catalog);
    form.setText(QStringLiteral("CatalogNo"), catalog);
}

}  // namespace quorvane::project
