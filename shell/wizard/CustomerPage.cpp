// Step 1 of the wizard: the project and customer fields.
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/wizard/WizardSteps.h"
#include "shell/wizard/WizardWidgets.h"

namespace quorvane::shell::wizard {

QWidget* buildCustomerPage() {
    QWidget* step = page("tsStep1");
    QWidget* content = scrollingPage(step);
    auto* layout = new QVBoxLayout(content);
    QGroupBox* box = group(content, "Project and Customer Information");
    QFormLayout* form = formLayout(box);
    struct Field {
        const char* name;
        int maxLength;
        const char* caption;
    };
    const Field fields[] = {
        {"ProjectName", 45, "Project:"}, {"ContactFor", 45, "Contact:"},
        {"Titlefor", 25, "Title:"},      {"Companyfor", 45, "Company:"},
        {"AddressFor", 45, "Address:"},  {"CityFor", 45, "City:"},
        {"StateFor", 2, "State:"},       {"ZipFor", 5, "Zip:"},
        {"CountryFor", 45, "Country:"},  {"AreaCodeFor", 3, "Area Code:"},
        {"TelFor", 25, "Telephone:"},    {"FaxFor", 25, "Fax:"},
        {"EmailFor", 45, "E-mail:"},
    };
    for (const Field& field : fields) {
        addRow(form, field.caption, edit(box, field.name, field.maxLength));
    }
    layout->addWidget(box);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button(content, "ReportSetup", "Edit contact information",
                              "Edit \"Prepared by\" information"));
    buttons->addStretch(1);
    buttons->addWidget(
        button(content, "ClearInfo", "Clear", "Clear project and customer information"));
    layout->addLayout(buttons);
    layout->addStretch(1);
    return step;
}

}  // namespace quorvane::shell::wizard
