// "Suggest mitigation…" without its window: the advisor run on the open project with the
// stored costs and margin, its result as the texts the dialog shows, and "Apply to a copy",
// which replaces the open project by a new, unsaved one holding its data with the changes.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "engine/MitigationAdvisor.h"
#include "project/FormatNumber.h"

namespace quorvane::engine {
class Engine;
}

namespace quorvane::project {

class Project;
class ProjectSession;
class TReg;
class Workspace;

// The advisor as the command calls it; tests put their own in its place.
using AdviseFunction = std::function<engine::AdvisorResult(
    const engine::Engine&, const engine::SystemTable&, const engine::AdvisorOptions&)>;

// "IEEE 519-1992 (program verdicts)", "IEEE 519-2014", "IEEE 519-2022".
QString AdvisorTargetCaption(engine::AdvisorTarget target);

// One change as the result lists it.
struct MitigationChangeRow {
    QString system;  // the system's title
    QString from;    // converter type captions
    QString to;
    QString cost;  // relative
};

// The figures of one point before and after the changes.
struct MitigationFigureRow {
    QString point;  // "PCC1", "PCC2"
    QString tddBefore, voltageThdBefore, verdictBefore;
    QString tddAfter, voltageThdAfter, verdictAfter;  // "Pass" / "Fail"
};

// The result as the user reads it.
struct MitigationTexts {
    QString summary;  // what the result is, in one or two sentences
    std::vector<MitigationChangeRow> changes;
    std::vector<MitigationFigureRow> figures;  // PCC1 (when judged) first, then PCC2
    QString totalCost;                         // empty when nothing is needed
    QString assumptions;                       // always stated

    // Everything above as plain lines, for a copy to the clipboard and for tests.
    QString plainText() const;
};

// The texts of `result`, found with `options` in `project` (whose systems give the titles);
// figures in the program's format (one decimal) with `separators`.
MitigationTexts FormatMitigation(const Project& project, const engine::AdvisorResult& result,
                                 const engine::AdvisorOptions& options,
                                 const NumberSeparators& separators = UserSeparators());

// Whether every change of `result` fits `systems` as they are now: each names an existing
// system that still has the type the change starts from and goes to another converter type.
bool MitigationChangesFit(const engine::SystemTable& systems, const engine::AdvisorResult& result);

// Makes the changes of `result` in the workspace's systems: each changed system takes its new
// type and, as after an edit, moves to the end of its new category. Nothing changes unless
// every change fits (MitigationChangesFit); false then.
bool ApplyMitigationChanges(Workspace& workspace, const engine::AdvisorResult& result);

// What "Apply to a copy" did.
enum class CopyOutcome {
    Applied,    // the open project is now the unsaved copy with the changes
    Cancelled,  // the user cancelled the save question (or the save failed): nothing changed
    Unusable,   // the result has no changes that make the project pass, or no longer fits it
};

// "Apply to a copy": the session asks about saving the open project exactly as New Project
// does, then the open project's data with the changes of `result` become a new project with
// no file name that counts as modified. Only a feasible result with changes that fit is
// applied.
CopyOutcome ApplyMitigationToCopy(ProjectSession& session, Workspace& workspace,
                                  const engine::AdvisorResult& result);

// The advisor on the open project.
class MitigationCommand {
  public:
    // Neither is owned; both must outlive the command.
    MitigationCommand(Workspace& workspace, TReg& settings);

    // The options for `target`: the stored costs and margin, PCC1 judged when the program
    // options specify it.
    engine::AdvisorOptions options(engine::AdvisorTarget target, bool includeIec) const;
    // Stores the costs and the margin of `options`.
    void storeOptions(const engine::AdvisorOptions& options);

    // Recomputes the estimate (as the wizard's refresh does), then runs the advisor on the
    // engine and the systems. The project is not changed.
    engine::AdvisorResult advise(const engine::AdvisorOptions& options);

    Workspace& workspace() { return m_workspace; }

    AdviseFunction advisor = &engine::AdviseMitigation;

  private:
    Workspace& m_workspace;
    TReg& m_settings;
};

}  // namespace quorvane::project
