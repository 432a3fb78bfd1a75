// Step 2 of the wizard: the utility supply, how the transformers are specified, and the
// utility (PCC1) and customer (PCC2) transformer panels.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/wizard/WizardSteps.h"
#include "shell/wizard/WizardWidgets.h"

namespace quorvane::shell::wizard {

namespace {

// One transformer panel: rating (kVA field and Isc field in one place), secondary
// voltage, impedance, load and its "Overloaded" warning.
struct TransformerNames {
    const char* panel;
    const char* title;
    const char* kva;
    const char* isc;
    const char* ratingUnits;
    const char* voltage;
    const char* impedance;
    const char* load;
    const char* overloaded;
};

QGroupBox* buildTransformer(QWidget* parent, const TransformerNames& names, bool voltageList) {
    QGroupBox* panel = group(parent, names.title, names.panel);
    auto* grid = new QGridLayout(panel);

    auto* rating = new QHBoxLayout;
    QLineEdit* kva = edit(panel, names.kva, 6);
    QLineEdit* isc = edit(panel, names.isc, 6);
    isc->setHidden(true);  // kVA mode: the Isc field stands in the kVA field's place
    rating->addWidget(kva);
    rating->addWidget(isc);
    grid->addLayout(rating, 0, 0);
    QLabel* units = label(panel, "kVA", names.ratingUnits);
    units->setBuddy(kva);
    grid->addWidget(units, 0, 1);

    QWidget* voltage = nullptr;
    if (voltageList) {
        voltage = combo(panel, names.voltage, {"240", "480", "575", "2300", "4160", "6600"}, true);
    } else {
        voltage = edit(panel, names.voltage, 6);
    }
    grid->addWidget(voltage, 1, 0);
    QLabel* volts = label(panel, "V.");
    volts->setBuddy(voltage);
    grid->addWidget(volts, 1, 1);

    QLineEdit* impedance = edit(panel, names.impedance, 6);
    grid->addWidget(impedance, 2, 0);
    QLabel* percent = label(panel, "%Z");
    percent->setBuddy(impedance);
    grid->addWidget(percent, 2, 1);

    grid->addWidget(label(panel, "Load: (100.0%)", names.load), 3, 0, 1, 2);
    grid->addWidget(overloaded(panel, names.overloaded), 4, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
    return panel;
}

}  // namespace

QWidget* buildUtilityPage() {
    QWidget* step = page("tsStep2");
    QWidget* content = scrollingPage(step);
    auto* layout = new QVBoxLayout(content);

    QGroupBox* utility = group(content, "Utility Information");
    QFormLayout* form = formLayout(utility);
    addRow(form, "Utility:", edit(utility, "UtilityName", 45));
    QComboBox* frequency = combo(utility, "A111D", {"60", "50"}, true);
    QLineEdit* hiddenFrequency = edit(utility, "A111", 6);
    hiddenFrequency->setHidden(true);
    auto* frequencyRow = withUnit(utility, frequency, label(utility, "Hz"), hiddenFrequency);
    auto* frequencyCaption = new QLabel(QStringLiteral("Source Frequency:"), utility);
    frequencyCaption->setBuddy(frequency);
    form->addRow(frequencyCaption, frequencyRow);
    addRow(form, "Transformer specification based on:",
           combo(utility, "KVA_ISC",
                 {"kVA, Vsec and Impedance (%Z)", "Vsec, Impedance (%Z) and Isc"}, false));
    form->addRow(checkBox(utility, "PCC1_ENABLE", "Specify PCC1"));
    form->addRow(note(utility, "When disabled PCC1 default data will be used and PCC1 "
                               "information will not be shown on the final report."));
    layout->addWidget(utility);

    auto* rating = new QHBoxLayout;
    rating->addWidget(heading(content, "kVA Transformer:", "lblTransformerRating"));
    rating->addWidget(label(content, "Specify transformer kVA rating.", "lblTransformerHint"), 1);
    layout->addLayout(rating);

    auto* transformers = new QHBoxLayout;
    transformers->addWidget(
        buildTransformer(content,
                         {"pnlPcc1", "Utility Transformer (PCC1)", "A101", "A104",
                          "lblPcc1RatingUnits", "A102", "A103", "PCC1_TR_LOAD", "PCC1LOAD_OL"},
                         false));
    transformers->addWidget(
        buildTransformer(content,
                         {"pnlPcc2", "Customer/User Transformer (PCC2)", "A105", "A108",
                          "lblPcc2RatingUnits", "A106", "A107", "PCC2_TR_LOAD", "PCC2LOAD_OL"},
                         true));
    layout->addLayout(transformers);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button(content, "Restore_Button", "Restore",
                              "Restore default values for utility information"));
    layout->addLayout(buttons);
    layout->addStretch(1);
    return step;
}

}  // namespace quorvane::shell::wizard
