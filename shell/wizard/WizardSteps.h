// The five step pages of the estimation wizard, one source file each; BuildWizardPages
// adds them to "PageControl" in this order.
#pragma once

class QWidget;

namespace quorvane::shell {

struct WizardPages;

namespace wizard {

// "tsStep1": project and customer information.
QWidget* buildCustomerPage();
// "tsStep2": the utility supply and the two transformers.
QWidget* buildUtilityPage();
// "tsStep3": the systems overview and, in its place while open, the add/edit system page.
// Fills in the controls of `pages` that live there (tree, diagram, converter types).
QWidget* buildSystemsPage(WizardPages& pages);
// "tsStep4": the estimate of the whole project.
QWidget* buildEstimationPage();
// "tsStep5": the report choices, its outputs and saving.
QWidget* buildReportPage();

}  // namespace wizard

}  // namespace quorvane::shell
