// The IEEE 519-2014 / 2022 assessment as the user sees it: the step-4 panel's texts in the
// form model, the rows of its details window and of the report's assessment page, and the
// last assessment kept for them. These figures stand beside the 1992 verdicts and never
// change them.
#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "engine/Ieee519.h"
#include "results/FormatNumber.h"

namespace quorvane::engine {
class Engine;
}

namespace quorvane::project {
class FormModel;
}

namespace quorvane::results {

// Both editions' assessments of the project, in the order of engine::kIeee519Editions.
using Ieee519Assessments = std::array<engine::Ieee519Assessment, engine::kIeee519Editions.size()>;

// The four criteria of a point, in the order a tie between them is settled.
enum class Ieee519CriterionKind { VoltageThd, VoltageWorst, Tdd, CurrentWorst };

// "V THD", "V h5", "TDD", "I h7" (the orders of the worst criteria), "V" or "I" alone
// when no order was named.
QString Ieee519CriterionCaption(Ieee519CriterionKind kind, int order);
// The point's criterion with the largest value / limit: the failing one furthest over its
// limit, or the passing one closest to it.
Ieee519CriterionKind WorstIeee519Criterion(const engine::Ieee519PointResult& result);
const engine::Ieee519Criterion& Ieee519CriterionOf(const engine::Ieee519PointResult& result,
                                                   Ieee519CriterionKind kind);

// "Pass" or "Fail".
QString Ieee519VerdictText(bool pass);
// The decimals a limit in % needs to be read exactly: one, up to four (an even order's
// 0.0375 %). The value beside it takes as many.
int Ieee519Decimals(double limit);
// The worst criterion in a line: "TDD 89.1 % / 15.0 % (5.94×)".
QString Ieee519WorstText(const engine::Ieee519PointResult& result,
                         const NumberSeparators& separators);

// One row of the details: one of the four criteria of a point and edition, or an order
// that fails its limit. Value and limit are in %, ratio is value / limit.
struct Ieee519Row {
    QString point;      // "PCC1", "PCC2"
    QString edition;    // "IEEE 519-2014"
    QString criterion;  // "V THD", "V h5", "TDD", "I h7"
    QString value;
    QString limit;
    QString ratio;
    QString result;  // "Pass" or "Fail"
    bool pass = true;
    bool failingOrder = false;  // a failing order, not one of the four criteria
    bool voltage = false;       // a voltage criterion or order, else a current one
};

// Per point (PCC1 first when it was assessed) and edition: the four criteria, then every
// failing order, voltage orders first.
QList<Ieee519Row> Ieee519Rows(const Ieee519Assessments& assessments,
                              const NumberSeparators& separators);

// The step-4 panel's field of an edition and point: its "Pass"/"Fail" label or, with
// `worst`, the label of its worst criterion, e.g. "lblStep5Ieee519Y2014Pcc2Worst".
QString Ieee519PanelField(engine::Ieee519Edition edition, engine::Pcc point, bool worst);
// The PCC1 row's caption, hidden with the row.
inline const QString kIeee519Pcc1Caption = QStringLiteral("lblStep5Ieee519Pcc1Caption");
// "Details…": enabled while there is an assessment to show.
inline const QString kIeee519DetailsButton = QStringLiteral("btnStep5Ieee519Details");

// Writes the panel's texts into the form model and keeps the assessment they show.
class AssessmentDisplay {
  public:
    // Neither is owned; both must outlive the display.
    AssessmentDisplay(project::FormModel& form, const NumberSeparators& separators);

    // Assesses the engine's project totals in both editions (PCC1 only when specified)
    // and shows the result.
    void show(const engine::Engine& engine, bool pcc1Specified);
    // Shows a given assessment; a point without a result (PCC1 unspecified) is blank and
    // hidden.
    void show(const Ieee519Assessments& assessments);
    // Nothing assessed (no systems, or before the project's figures): every text empty,
    // the PCC1 row shown as `pcc1Specified` says, nothing kept.
    void clear(bool pcc1Specified);

    // The assessment the panel shows; none after clear().
    const std::optional<Ieee519Assessments>& last() const { return m_last; }

  private:
    void showPcc1Row(bool visible);

    project::FormModel& m_form;
    const NumberSeparators& m_separators;
    std::optional<Ieee519Assessments> m_last;
};

}  // namespace quorvane::results
