// Step 4 of the wizard: the pre-existing system, the totals of the project, the supply and
// the defined systems.
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "results/AssessmentDisplay.h"
#include "shell/wizard/WizardSteps.h"
#include "shell/wizard/WizardWidgets.h"

namespace quorvane::shell::wizard {

namespace {

// The IEEE 519-2014 / 2022 assessment beside the program's own verdicts: a row per point,
// for each edition its pass or fail and its worst criterion; "Details…" lists every
// failing order.
QGroupBox* buildIeee519Panel(QWidget* parent) {
    QGroupBox* panel = group(parent, "IEEE 519-2014 / 2022", "grpStep5Ieee519");
    auto* grid = new QGridLayout(panel);
    int column = 1;
    for (const engine::Ieee519Edition edition : engine::kIeee519Editions) {
        const std::string_view name = engine::Ieee519EditionName(edition);
        QLabel* caption = heading(panel, std::string(name).c_str());
        grid->addWidget(caption, 0, column, 1, 2);
        column += 2;
    }
    for (const engine::Pcc point : {engine::Pcc1, engine::Pcc2}) {
        const int row = point == engine::Pcc1 ? 1 : 2;
        const QByteArray captionName = results::kIeee519Pcc1Caption.toLatin1();
        grid->addWidget(point == engine::Pcc1 ? label(panel, "PCC1", captionName.constData())
                                              : label(panel, "PCC2"),
                        row, 0);
        column = 1;
        for (const engine::Ieee519Edition edition : engine::kIeee519Editions) {
            for (const bool worst : {false, true}) {
                const QByteArray name =
                    results::Ieee519PanelField(edition, point, worst).toLatin1();
                QLabel* value = textValue(panel, name.constData());
                if (!worst)
                    value->setMinimumWidth(textWidth(value, QStringLiteral("Fail")));
                grid->addWidget(value, row, column++);
            }
        }
    }
    const QByteArray detailsName = results::kIeee519DetailsButton.toLatin1();
    QPushButton* details = button(panel, detailsName.constData(), "");
    details->setText(QStringLiteral("&Details\u2026"));
    details->setToolTip(QStringLiteral("Every order that fails, with its value and limit"));
    details->setEnabled(false);  // until there is an assessment to show
    // The editions side by side at the left, "Details…" at the right.
    grid->setColumnStretch(column, 1);
    grid->addWidget(details, 1, column + 1, 2, 1, Qt::AlignVCenter);
    grid->setHorizontalSpacing(12);
    // Room for a usual worst criterion, so that the columns stay put from one project to
    // the next.
    const int worstWidth = textWidth(panel, QStringLiteral("TDD 99.9 % / 15.0 % (9.99\u00d7)"));
    for (const int worstColumn : {2, 4})
        grid->setColumnMinimumWidth(worstColumn, worstWidth);
    return panel;
}

}  // namespace

QWidget* buildEstimationPage() {
    QWidget* step = page("tsStep4");
    QWidget* content = scrollingPage(step);
    auto* layout = new QVBoxLayout(content);

    auto* title = new QHBoxLayout;
    QLabel* caption = heading(content, "Harmonics Estimation");
    QFont large = caption->font();
    large.setPointSizeF(large.pointSizeF() * 1.3);
    caption->setFont(large);
    title->addWidget(caption);
    QLabel* projectName = heading(content, "", "lblStep5ProjectIdentificationValue");
    projectName->setFont(large);
    title->addWidget(projectName, 1);
    layout->addLayout(title);

    QGroupBox* existing = group(content, "Pre-existing System");
    auto* existingLayout = new QHBoxLayout(existing);
    struct Field {
        const char* name;
        const char* caption;
        const char* unit;
    };
    const Field fields[] = {
        {"A116", "I rms:", "A"}, {"A114", "V THD:", "%"}, {"A115", "I THD:", "%"}};
    for (const Field& field : fields) {
        QLineEdit* input = edit(existing, field.name, 6);
        QLabel* fieldCaption = label(existing, field.caption);
        fieldCaption->setBuddy(input);
        existingLayout->addWidget(fieldCaption);
        existingLayout->addWidget(input);
        existingLayout->addWidget(label(existing, field.unit));
        existingLayout->addSpacing(16);
    }
    existingLayout->addStretch(1);
    layout->addWidget(existing);

    auto* notePanel = new QFrame(content);
    setName(notePanel, "pnlStep5Note");
    notePanel->setFrameShape(QFrame::StyledPanel);
    auto* noteLayout = new QVBoxLayout(notePanel);
    noteLayout->addWidget(note(notePanel,
                               "Note: Total system and IEEE 519 compliance calculation includes "
                               "pre-existing system defined above. Pre-existing system is not "
                               "taken into account for IEC compliance."));
    notePanel->setHidden(true);
    layout->addWidget(notePanel);

    QGroupBox* total = group(content, "Total System");
    auto* totalLayout = new QVBoxLayout(total);
    totalLayout->addWidget(
        buildResultTables(total,
                          {"shpStep5HideContributionPcc1",
                           {"lblStep5AmpsFundamentalPcc1Value", "lblStep5AmpsFundamentalPcc2Value"},
                           {"lblStep5AmpsHarmonicsPcc1Value", "lblStep5AmpsHarmonicsPcc2Value"},
                           {"lblStep5IscLoadPcc1Value", "lblStep5IscLoadPcc2Value"},
                           {"lblStep5VThdPcc1Value", "lblStep5VThdPcc2Value"},
                           {"lblStep5ITddPcc1Value", "lblStep5ITddPcc2Value"},
                           "shpStep5HideCompliancePcc1",
                           {"lblStep5SpecialPcc1Value", "lblStep5SpecialPcc2Value"},
                           {"lblStep5GeneralPcc1Value", "lblStep5GeneralPcc2Value"},
                           {"lblStep5DedicatedPcc1Value", "lblStep5DedicatedPcc2Value"},
                           "lblStep5ComplianceIec",
                           {"lblStep5IecPcc1Value", "lblStep5IecPcc2Value"}},
                          true));
    layout->addWidget(total);
    layout->addWidget(buildIeee519Panel(content));

    layout->addWidget(
        buildSupply(content, {"lblStep5FrequencyValue",
                              "lblStep5FrequencyUnits",
                              {"lblStep5KvaPcc1Value", "lblStep5KvaPcc2Value"},
                              {"lblStep5VoltagePcc1Value", "lblStep5VoltagePcc2Value"},
                              {"lblStep5ZPcc1Value", "lblStep5ZPcc2Value"},
                              {"lblStep5IscPcc1Value", "lblStep5IscPcc2Value"},
                              "lblStep5LoadValue",
                              "lblStep5LoadUnits",
                              true}));

    QGroupBox* systems = group(content, "Systems");
    auto* systemsGrid = new QGridLayout(systems);
    auto* defined = new QComboBox(systems);
    setName(defined, "cboDefinedSystems");
    setHint(defined, "Select individual system");
    defined->setMinimumContentsLength(30);
    defined->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QLabel* definedCaption = label(systems, "Defined Systems");
    definedCaption->setBuddy(defined);
    systemsGrid->addWidget(definedCaption, 0, 0);
    systemsGrid->addWidget(defined, 0, 1, 1, 2);
    systemsGrid->addWidget(button(systems, "btnStep5SystemCalculation", "&System Calculation",
                                  "Show selected system calculation"),
                           1, 1);
    systemsGrid->addWidget(
        button(systems, "btnStep5EditSystem", "&Edit System", "Edit/View selected system"), 1, 2);
    systemsGrid->addWidget(button(systems, "btnHarmonicGraphs", "&Harmonic Graphs Total System"), 2,
                           1);
    systemsGrid->addWidget(button(systems, "btnViewLimits", "View Limits"), 2, 2);
    QPushButton* mitigation = button(systems, "btnSuggestMitigation", "",
                                     "Front-end changes that make the project pass, at the "
                                     "lowest relative cost");
    mitigation->setText(QStringLiteral("Suggest mi&tigation\u2026"));
    systemsGrid->addWidget(mitigation, 3, 1);
    systemsGrid->setColumnStretch(3, 1);
    layout->addWidget(systems);

    layout->addWidget(note(content,
                           "NOTE: The results of this estimation may not represent the actual "
                           "installed system due to insufficient system data and / or limits of "
                           "the estimating software."));
    layout->addStretch(1);
    return step;
}

}  // namespace quorvane::shell::wizard
