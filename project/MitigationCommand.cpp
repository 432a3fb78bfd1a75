#include "project/MitigationCommand.h"

#include <QStringList>

#include "engine/Engine.h"
#include "project/AdvisorSettings.h"
#include "project/Project.h"
#include "project/ProjectSession.h"
#include "project/Workspace.h"

namespace quorvane::project {

namespace {

QString caption(int applicationType) {
    const std::string_view text = engine::ApplicationTypeCaption(applicationType);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString verdict(bool pass) {
    return pass ? QStringLiteral("Pass") : QStringLiteral("Fail");
}

// What the advisor aims for: the target, IEC 61000-3-12 when chosen, and the points judged.
QString goal(const engine::AdvisorOptions& options) {
    QString text = AdvisorTargetCaption(options.target);
    if (options.includeIec)
        text += QStringLiteral(" and IEC 61000-3-12");
    text +=
        options.pcc1Specified ? QStringLiteral(" at PCC1 and PCC2") : QStringLiteral(" at PCC2");
    return text;
}

}  // namespace

QString AdvisorTargetCaption(engine::AdvisorTarget target) {
    switch (target) {
    case engine::AdvisorTarget::Ieee519_1992:
        return QStringLiteral("IEEE 519-1992 (program verdicts)");
    case engine::AdvisorTarget::Ieee519_2014:
        return QStringLiteral("IEEE 519-2014");
    case engine::AdvisorTarget::Ieee519_2022:
        return QStringLiteral("IEEE 519-2022");
    }
    return {};
}

MitigationTexts FormatMitigation(const Project& project, const engine::AdvisorResult& result,
                                 const engine::AdvisorOptions& options,
                                 const NumberSeparators& separators) {
    const auto figure = [&separators](double value) { return FormatNumber(value, 1, separators); };
    const auto percent = [&separators](double value) {
        return FormatNumberTrimmed(value, 0, 1, separators) + QStringLiteral(" %");
    };

    MitigationTexts texts;
    const QString margin = percent(options.marginPct);
    if (!result.needed) {
        texts.summary =
            QStringLiteral("The project already meets %1. No change is needed.").arg(goal(options));
    } else if (result.feasible) {
        texts.summary = QStringLiteral("These front-end changes make the project meet %1, every "
                                       "figure at least %2 below its limit.")
                            .arg(goal(options), margin);
    } else {
        texts.summary = QStringLiteral("No front-end change is enough to meet %1. The best "
                                       "reachable figures are shown, with the changes that "
                                       "reach them.")
                            .arg(goal(options));
    }

    for (const engine::AdvisorChange& change : result.changes) {
        QString title = project.SystemTitle(change.system);
        if (title.isEmpty())
            title = QStringLiteral("System %1").arg(change.system);
        texts.changes.push_back(
            {title, caption(change.from), caption(change.to), figure(change.cost)});
    }

    const auto addPoint = [&](const QString& point, const engine::AdvisorPoint& before,
                              const engine::AdvisorPoint& after) {
        texts.figures.push_back({point, figure(before.currentThdPct), figure(before.voltageThdPct),
                                 verdict(before.pass), figure(after.currentThdPct),
                                 figure(after.voltageThdPct), verdict(after.pass)});
    };
    if (result.before.pcc1 && result.after.pcc1)
        addPoint(QStringLiteral("PCC1"), *result.before.pcc1, *result.after.pcc1);
    addPoint(QStringLiteral("PCC2"), result.before.pcc2, result.after.pcc2);

    if (result.needed)
        texts.totalCost =
            QStringLiteral("Total relative cost: %1").arg(figure(result.relativeCost));

    texts.assumptions =
        QStringLiteral("Assumptions: the program's typical spectrum of each front end, the "
                       "relative costs per kW below, and no resonance. An active filter is "
                       "counted with a %1 current THD residual (its makers' usual guarantee), "
                       "not with the program's ideal spectrum. Every figure is aimed at least "
                       "%2 below its limit. The result is an estimate.")
            .arg(percent(options.activeFilterThdPct), margin);
    if (result.activeFilterResidual)
        texts.assumptions += QStringLiteral(" The active filters proposed here are counted with "
                                            "that residual.");
    return texts;
}

QString MitigationTexts::plainText() const {
    QStringList lines{summary};
    if (!changes.empty()) {
        lines << QString() << QStringLiteral("Changes:");
        for (const MitigationChangeRow& row : changes)
            lines << QStringLiteral("%1: %2 -> %3 (relative cost %4)")
                         .arg(row.system, row.from, row.to, row.cost);
    }
    lines << QString() << QStringLiteral("Figures (before -> after):");
    for (const MitigationFigureRow& row : figures)
        lines << QStringLiteral("%1: TDD %2 % -> %3 %, V THD %4 % -> %5 %, %6 -> %7")
                     .arg(row.point, row.tddBefore, row.tddAfter, row.voltageThdBefore,
                          row.voltageThdAfter, row.verdictBefore, row.verdictAfter);
    if (!totalCost.isEmpty())
        lines << QString() << totalCost;
    lines << QString() << assumptions;
    return lines.join(QLatin1Char('\n'));
}

bool MitigationChangesFit(const engine::SystemTable& systems, const engine::AdvisorResult& result) {
    std::vector<bool> changed(static_cast<std::size_t>(systems.count()) + 1, false);
    for (const engine::AdvisorChange& change : result.changes) {
        // One change a system: a second would start from a type the first has replaced.
        if (!systems.isValid(change.system) || changed[static_cast<std::size_t>(change.system)])
            return false;
        changed[static_cast<std::size_t>(change.system)] = true;
        const int type = systems.slot(change.system).ApplicationType;
        // Linear loads never change; a change goes to another converter.
        if (type != change.from || change.to == change.from ||
            engine::GetSystemCategory(change.from) == engine::SystemCategory::Linear ||
            engine::GetSystemCategory(change.to) == engine::SystemCategory::None ||
            engine::GetSystemCategory(change.to) == engine::SystemCategory::Linear)
            return false;
    }
    return true;
}

bool ApplyMitigationChanges(Workspace& workspace, const engine::AdvisorResult& result) {
    if (!MitigationChangesFit(workspace.systems, result))
        return false;
    Project& project = workspace.project;
    for (const engine::AdvisorChange& change : result.changes) {
        engine::SystemRecord& system = workspace.systems.slot(change.system);
        const engine::SystemCategory oldCategory =
            engine::GetSystemCategory(system.ApplicationType);
        system.ApplicationType = change.to;
        project.order().updated(change.system, oldCategory);
    }
    project.SystemsChanged();
    return true;
}

CopyOutcome ApplyMitigationToCopy(ProjectSession& session, Workspace& workspace,
                                  const engine::AdvisorResult& result) {
    // Checked before the save question: an unusable result asks nothing and changes nothing.
    if (!result.needed || !result.feasible || result.changes.empty() ||
        !MitigationChangesFit(workspace.systems, result))
        return CopyOutcome::Unusable;
    const bool started = session.NewProjectFromCurrent(
        [&result](Workspace& copy) { ApplyMitigationChanges(copy, result); });
    return started ? CopyOutcome::Applied : CopyOutcome::Cancelled;
}

MitigationCommand::MitigationCommand(Workspace& workspace, TReg& settings)
    : m_workspace(workspace), m_settings(settings) {}

engine::AdvisorOptions MitigationCommand::options(engine::AdvisorTarget target,
                                                  bool includeIec) const {
    engine::AdvisorOptions options = ReadAdvisorOptions(m_settings);
    options.target = target;
    options.includeIec = includeIec;
    options.pcc1Specified = m_workspace.options.SpecifyPcc1;
    return options;
}

void MitigationCommand::storeOptions(const engine::AdvisorOptions& options) {
    WriteAdvisorOptions(m_settings, options);
}

engine::AdvisorResult MitigationCommand::advise(const engine::AdvisorOptions& options) {
    Project& project = m_workspace.project;
    // The advisor starts from the figures step 4 shows: the wizard's refresh when it runs
    // one, else the same estimate without a display.
    if (project.refreshResults)
        project.refreshResults();
    else
        RefreshEstimate(project, m_workspace.engine);
    if (!advisor)
        return {};
    return advisor(m_workspace.engine, m_workspace.systems, options);
}

}  // namespace quorvane::project
