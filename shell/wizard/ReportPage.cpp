// Step 5 of the wizard: the report's contents, its outputs and saving the project.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "shell/wizard/WizardSteps.h"
#include "shell/wizard/WizardWidgets.h"

namespace quorvane::shell::wizard {

QWidget* buildReportPage() {
    QWidget* step = page("tsStep5");
    QWidget* content = scrollingPage(step);
    auto* layout = new QHBoxLayout(content);

    QGroupBox* contents = group(content, "Report");
    auto* choices = new QGridLayout(contents);
    auto* summary = new QRadioButton(QStringLiteral("Quorvane Summary Page"), contents);
    setName(summary, "PAGE_R1");
    auto* full = new QRadioButton(QStringLiteral("Full Quorvane Report"), contents);
    setName(full, "PAGE_R2");
    // Both in the same parent: auto-exclusive, one report kind at a time.
    choices->addWidget(summary, 0, 0, 1, 2);
    choices->addWidget(full, 1, 0, 1, 2);
    choices->setColumnMinimumWidth(0, 20);
    int row = 2;
    for (const auto& [name, caption] :
         {std::pair{"PAGE_R2B", "System Data"}, std::pair{"PAGE_R2C", "Chart Page(s)"}}) {
        choices->addWidget(checkBox(contents, name, caption), row++, 1);
    }
    auto* graphs = new QGridLayout;
    graphs->setColumnMinimumWidth(0, 20);
    const std::pair<const char*, const char*> charts[] = {
        {"G1", "Total System: Current Graph"}, {"G2", "Total System: Voltage Graph"},
        {"G3", "PCC1 Harmonic Current Graph"}, {"G4", "PCC1 Harmonic Voltage Graph"},
        {"G5", "PCC2 Harmonic Current Graph"}, {"G6", "PCC2 Harmonic Voltage Graph"}};
    int graphRow = 0;
    for (const auto& [name, caption] : charts) {
        graphs->addWidget(checkBox(contents, name, caption), graphRow++, 1);
    }
    choices->addLayout(graphs, row++, 1);
    // An addition to either kind of report: a page after the summary or the total-system
    // charts.
    choices->addWidget(checkBox(contents, "PAGE_R2D", "IEEE 519-2014/2022 Assessment",
                                "Adds a page assessing the project against IEEE 519-2014 and "
                                "IEEE 519-2022"),
                       row++, 0, 1, 2);
    choices->setColumnStretch(1, 1);
    choices->setRowStretch(row, 1);
    layout->addWidget(contents, 1);

    auto* side = new QVBoxLayout;
    QGroupBox* output = group(content, "Output");
    auto* outputLayout = new QVBoxLayout(output);
    // Under an output, the label its preparation shows while it runs.
    auto addWaitLabel = [output, outputLayout](const char* name) {
        QLabel* wait = label(output, "Please wait preparing report....", name);
        wait->hide();
        outputLayout->addWidget(wait);
    };
    outputLayout->addWidget(action(output, "PreviewReport", "View Quorvane Report"));
    addWaitLabel("lblPreviewWait");
    outputLayout->addWidget(action(output, "PrintReport", "Print Quorvane Report"));
    addWaitLabel("lblPrintWait");
    auto* exportRow = new QHBoxLayout;
    exportRow->addWidget(action(output, "ExportButton", "Export Quorvane Report"));
    exportRow->addWidget(
        combo(output, "ExportSelection",
              {"PDF File (Adobe Acrobat Reader)", "RTF (MS-Word)", "HTML File (Web Browser)",
               "GIF (Graphics Program)", "BMP (Graphics Program)", "JPG (Graphics Program)",
               "TIF (Graphics Program)"},
              false, "Select export format"));
    exportRow->addStretch(1);
    outputLayout->addLayout(exportRow);
    outputLayout->addWidget(action(output, "EmailButton", "E-mail Quorvane Report"));
    addWaitLabel("lblEmailWait");
    outputLayout->addWidget(
        action(output, "EditReportButton", "&Edit Report", "Edit report layout"));
    side->addWidget(output);

    QGroupBox* saving = group(content, "Project");
    auto* savingLayout = new QHBoxLayout(saving);
    savingLayout->addWidget(button(saving, "btnSave", "Save"));
    savingLayout->addWidget(button(saving, "btnSaveAs", "Save as..."));
    savingLayout->addStretch(1);
    side->addWidget(saving);
    side->addStretch(1);
    layout->addLayout(side, 1);
    return step;
}

}  // namespace quorvane::shell::wizard
