#include "results/AssessmentDisplay.h"

#include <cmath>

#include "engine/Engine.h"
#include "project/FormModel.h"

namespace quorvane::results {

using engine::Ieee519Criterion;
using engine::Ieee519Edition;
using engine::Ieee519PointResult;

namespace {

constexpr Ieee519CriterionKind kCriteria[] = {
    Ieee519CriterionKind::VoltageThd, Ieee519CriterionKind::VoltageWorst, Ieee519CriterionKind::Tdd,
    Ieee519CriterionKind::CurrentWorst};

bool isVoltage(Ieee519CriterionKind kind) {
    return kind == Ieee519CriterionKind::VoltageThd || kind == Ieee519CriterionKind::VoltageWorst;
}

QString latin(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString editionYear(Ieee519Edition edition) {
    return edition == Ieee519Edition::Y2014 ? QStringLiteral("Y2014") : QStringLiteral("Y2022");
}

// A value and its limit in the decimals the limit needs, and their ratio in two.
struct Figures {
    QString value, limit, ratio;
};
Figures figures(const Ieee519Criterion& c, const NumberSeparators& separators) {
    const int decimals = Ieee519Decimals(c.limit);
    return {FormatNumber(c.value, decimals, separators),
            FormatNumber(c.limit, decimals, separators), FormatNumber(c.ratio(), 2, separators)};
}

}  // namespace

QString Ieee519CriterionCaption(Ieee519CriterionKind kind, int order) {
    switch (kind) {
    case Ieee519CriterionKind::VoltageThd:
        return QStringLiteral("V THD");
    case Ieee519CriterionKind::Tdd:
        return QStringLiteral("TDD");
    case Ieee519CriterionKind::VoltageWorst:
    case Ieee519CriterionKind::CurrentWorst:
        break;
    }
    const QString quantity = isVoltage(kind) ? QStringLiteral("V") : QStringLiteral("I");
    return order > 0 ? quantity + QStringLiteral(" h") + QString::number(order) : quantity;
}

const Ieee519Criterion& Ieee519CriterionOf(const Ieee519PointResult& result,
                                           Ieee519CriterionKind kind) {
    switch (kind) {
    case Ieee519CriterionKind::VoltageThd:
        return result.voltageThd;
    case Ieee519CriterionKind::VoltageWorst:
        return result.voltageWorst;
    case Ieee519CriterionKind::Tdd:
        return result.tdd;
    case Ieee519CriterionKind::CurrentWorst:
        break;
    }
    return result.currentWorst;
}

Ieee519CriterionKind WorstIeee519Criterion(const Ieee519PointResult& result) {
    Ieee519CriterionKind worst = kCriteria[0];
    for (const Ieee519CriterionKind kind : kCriteria)
        if (Ieee519CriterionOf(result, kind).ratio() > Ieee519CriterionOf(result, worst).ratio())
            worst = kind;
    return worst;
}

QString Ieee519VerdictText(bool pass) {
    return pass ? QStringLiteral("Pass") : QStringLiteral("Fail");
}

int Ieee519Decimals(double limit) {
    constexpr int kMost = 4;
    for (int decimals = 1; decimals < kMost; ++decimals) {
        const double scaled = limit * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6)
            return decimals;
    }
    return kMost;
}

QString Ieee519WorstText(const Ieee519PointResult& result, const NumberSeparators& separators) {
    const Ieee519CriterionKind kind = WorstIeee519Criterion(result);
    const Ieee519Criterion& c = Ieee519CriterionOf(result, kind);
    const Figures f = figures(c, separators);
    return Ieee519CriterionCaption(kind, c.order) + u' ' + f.value + QStringLiteral(" % / ") +
           f.limit + QStringLiteral(" % (") + f.ratio + QStringLiteral("\u00d7)");
}

QList<Ieee519Row> Ieee519Rows(const Ieee519Assessments& assessments,
                              const NumberSeparators& separators) {
    QList<Ieee519Row> rows;
    for (const engine::Pcc point : {engine::Pcc1, engine::Pcc2}) {
        for (std::size_t e = 0; e < assessments.size(); ++e) {
            const engine::Ieee519Assessment& a = assessments[e];
            const Ieee519PointResult* result =
                point == engine::Pcc1 ? (a.pcc1 ? &*a.pcc1 : nullptr) : &a.pcc2;
            if (!result)
                continue;
            const QString pointName =
                point == engine::Pcc1 ? QStringLiteral("PCC1") : QStringLiteral("PCC2");
            const QString edition = latin(engine::Ieee519EditionName(engine::kIeee519Editions[e]));
            auto row = [&](const QString& caption, const Ieee519Criterion& c, bool failing,
                           bool voltage) {
                const Figures f = figures(c, separators);
                rows.append({pointName, edition, caption, f.value, f.limit, f.ratio,
                             Ieee519VerdictText(c.pass), c.pass, failing, voltage});
            };
            for (const Ieee519CriterionKind kind : kCriteria) {
                const Ieee519Criterion& c = Ieee519CriterionOf(*result, kind);
                row(Ieee519CriterionCaption(kind, c.order), c, false, isVoltage(kind));
            }
            for (const engine::Ieee519Failure& failure : result->failures) {
                const Ieee519CriterionKind kind = failure.voltage
                                                      ? Ieee519CriterionKind::VoltageWorst
                                                      : Ieee519CriterionKind::CurrentWorst;
                row(Ieee519CriterionCaption(kind, failure.order),
                    Ieee519Criterion{failure.order, failure.value, failure.limit, false}, true,
                    failure.voltage);
            }
        }
    }
    return rows;
}

QString Ieee519PanelField(Ieee519Edition edition, engine::Pcc point, bool worst) {
    return QStringLiteral("lblStep5Ieee519") + editionYear(edition) +
           (point == engine::Pcc1 ? QStringLiteral("Pcc1") : QStringLiteral("Pcc2")) +
           (worst ? QStringLiteral("Worst") : QStringLiteral("Value"));
}

AssessmentDisplay::AssessmentDisplay(project::FormModel& form, const NumberSeparators& separators)
    : m_form(form), m_separators(separators) {}

void AssessmentDisplay::show(const engine::Engine& engine, bool pcc1Specified) {
    Ieee519Assessments assessments;
    for (std::size_t e = 0; e < assessments.size(); ++e)
        assessments[e] = engine::AssessIeee519(engine, engine::kIeee519Editions[e], pcc1Specified);
    show(assessments);
}

void AssessmentDisplay::show(const Ieee519Assessments& assessments) {
    m_last = assessments;
    for (std::size_t e = 0; e < assessments.size(); ++e) {
        const Ieee519Edition edition = engine::kIeee519Editions[e];
        const engine::Ieee519Assessment& a = assessments[e];
        for (const engine::Pcc point : {engine::Pcc1, engine::Pcc2}) {
            const Ieee519PointResult* result =
                point == engine::Pcc1 ? (a.pcc1 ? &*a.pcc1 : nullptr) : &a.pcc2;
            m_form.setText(Ieee519PanelField(edition, point, false),
                           result ? Ieee519VerdictText(result->pass) : QString());
            m_form.setText(Ieee519PanelField(edition, point, true),
                           result ? Ieee519WorstText(*result, m_separators) : QString());
        }
    }
    showPcc1Row(assessments[0].pcc1.has_value());
    m_form.setEnabled(kIeee519DetailsButton, true);
}

void AssessmentDisplay::clear(bool pcc1Specified) {
    m_last.reset();
    for (const Ieee519Edition edition : engine::kIeee519Editions)
        for (const engine::Pcc point : {engine::Pcc1, engine::Pcc2})
            for (const bool worst : {false, true})
                m_form.setText(Ieee519PanelField(edition, point, worst), QString());
    showPcc1Row(pcc1Specified);
    m_form.setEnabled(kIeee519DetailsButton, false);
}

void AssessmentDisplay::showPcc1Row(bool visible) {
    m_form.setVisible(kIeee519Pcc1Caption, visible);
    for (const Ieee519Edition edition : engine::kIeee519Editions)
        for (const bool worst : {false, true})
            m_form.setVisible(Ieee519PanelField(edition, engine::Pcc1, worst), visible);
}

}  // namespace quorvane::results
