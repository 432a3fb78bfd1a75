#include "report/ReportDocument.h"

#include "project/FormModel.h"
#include "project/Messages.h"
#include "project/Settings.h"
#include "project/Workspace.h"
#include "results/ResultsDisplay.h"

namespace quorvane::report {

QString ReportPage::text(const QString& name) const {
    const auto it = fields.constFind(name);
    return it == fields.cend() ? QString() : it->text;
}

bool ReportPage::isVisible(const QString& name) const {
    const auto it = fields.constFind(name);
    return it == fields.cend() || it->visible;
}

// Placeholder until the content is built.
ReportChoices ReportChoicesFromForm(const project::FormModel&) {
    return {};
}

ReportChoices ReportChoicesFromSettings(const project::TReg&) {
    return {};
}

bool CheckReportAllowed(ReportPath, bool, const project::Workspace&, project::MessageSink&) {
    return true;
}

std::optional<ReportDocument> PrepareReport(project::Workspace&, results::ResultsDisplay&,
                                            const ReportChoices&, const QDate& date,
                                            const PrepareProgress&) {
    ReportDocument document;
    document.date = date;
    document.pages.append(ReportPage{});
    return document;
}

}  // namespace quorvane::report
