#include "shell/MitigationDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "project/Messages.h"
#include "project/Project.h"
#include "project/Workspace.h"
#include "shell/WizardDialog.h"

namespace quorvane::shell {

namespace {

constexpr engine::AdvisorTarget kTargets[] = {engine::AdvisorTarget::Ieee519_1992,
                                              engine::AdvisorTarget::Ieee519_2014,
                                              engine::AdvisorTarget::Ieee519_2022};

const QString kNoLongerFits =
    QStringLiteral("The project has changed since this suggestion was made. Click \"Suggest\" "
                   "to make a new one.");

QString typeCaption(int code) {
    const std::string_view text = engine::ApplicationTypeCaption(code);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QTableWidget* resultTable(QWidget* parent, const char* name, const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(QLatin1String(name));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    return table;
}

void setRow(QTableWidget* table, int row, const QStringList& cells) {
    for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        item->setToolTip(cells[column]);
        table->setItem(row, column, item);
    }
}

QString beforeAfter(const QString& before, const QString& after) {
    return before + QStringLiteral(" \u2192 ") + after;
}

// Tall enough for `rows` rows without a scroll bar.
void fitRows(QTableWidget* table, int rows) {
    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
    for (int row = 0; row < rows; ++row)
        height += table->rowHeight(row);
    table->setFixedHeight(height);
}

}  // namespace

MitigationDialog::MitigationDialog(project::MitigationCommand& command,
                                   project::MessageSink& messages, QWidget* parent)
    : QDialog(parent), m_command(command), m_messages(messages) {
    // Filling the controls stores nothing.
    m_loading = true;
    setObjectName(QStringLiteral("MitigationDialog"));
    setWindowTitle(QStringLiteral("Suggest Mitigation"));
    setModal(true);

    // What to aim for.
    auto* choices = new QGroupBox(QStringLiteral("Target"), this);
    m_target = new QComboBox(choices);
    m_target->setObjectName(QStringLiteral("cboTarget"));
    for (const engine::AdvisorTarget target : kTargets)
        m_target->addItem(project::AdvisorTargetCaption(target), static_cast<int>(target));
    m_includeIec = new QCheckBox(QStringLiteral("&Include IEC 61000-3-12"), choices);
    m_includeIec->setObjectName(QStringLiteral("chkIncludeIec"));
    m_margin = new QDoubleSpinBox(choices);
    m_margin->setObjectName(QStringLiteral("spnMargin"));
    m_margin->setRange(0.0, 50.0);
    m_margin->setDecimals(1);
    m_margin->setSingleStep(1.0);
    m_margin->setSuffix(QStringLiteral(" %"));
    m_margin->setToolTip(QStringLiteral("How far below each limit every figure is aimed"));
    auto* choicesLayout = new QFormLayout(choices);
    choicesLayout->addRow(QStringLiteral("S&tandard:"), m_target);
    choicesLayout->addRow(QString(), m_includeIec);
    choicesLayout->addRow(QStringLiteral("Mar&gin below limits:"), m_margin);

    // The relative cost per kW of each front end, in the system page's order.
    auto* costs = new QGroupBox(QStringLiteral("Relative cost per kW"), this);
    auto* costTable = new QTableWidget(0, 2, costs);
    costTable->setObjectName(QStringLiteral("tblCosts"));
    costTable->setHorizontalHeaderLabels({QStringLiteral("Front end"), QStringLiteral("Cost")});
    costTable->verticalHeader()->setVisible(false);
    costTable->setSelectionMode(QAbstractItemView::NoSelection);
    costTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    costTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    costTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    costTable->setWordWrap(false);
    for (const int code : project::AppTypeListOrder()) {
        if (engine::GetSystemCategory(code) == engine::SystemCategory::Linear)
            continue;  // linear loads never change
        const int row = costTable->rowCount();
        costTable->insertRow(row);
        auto* name = new QTableWidgetItem(typeCaption(code));
        name->setToolTip(name->text());
        costTable->setItem(row, 0, name);
        auto* cost = new QDoubleSpinBox(costTable);
        cost->setObjectName(QStringLiteral("spnCost%1").arg(code));
        cost->setRange(0.0, 1.0e6);
        cost->setDecimals(2);
        cost->setAccessibleName(name->text());
        costTable->setCellWidget(row, 1, cost);
        m_costs[static_cast<std::size_t>(code)] = cost;
        connect(cost, &QDoubleSpinBox::valueChanged, this, [this] { storeOptions(); });
    }
    auto* restore = new QPushButton(QStringLiteral("&Restore defaults"), costs);
    restore->setObjectName(QStringLiteral("btnRestoreCosts"));
    restore->setAutoDefault(false);
    connect(restore, &QPushButton::clicked, this, &MitigationDialog::restoreDefaultCosts);
    auto* costsLayout = new QVBoxLayout(costs);
    costsLayout->addWidget(costTable, 1);
    costsLayout->addWidget(restore, 0, Qt::AlignRight);

    auto* suggestButton = new QPushButton(QStringLiteral("&Suggest"), this);
    suggestButton->setObjectName(QStringLiteral("btnSuggest"));
    suggestButton->setAutoDefault(false);
    connect(suggestButton, &QPushButton::clicked, this, &MitigationDialog::suggest);

    auto* settingsColumn = new QVBoxLayout;
    settingsColumn->addWidget(choices);
    settingsColumn->addWidget(costs, 1);
    settingsColumn->addWidget(suggestButton);

    // The result.
    auto* resultBox = new QGroupBox(QStringLiteral("Result"), this);
    m_summary = new QLabel(resultBox);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_summary->setWordWrap(true);
    m_changes = resultTable(resultBox, "tblChanges",
                            {QStringLiteral("System"), QStringLiteral("From"), QStringLiteral("To"),
                             QStringLiteral("Relative cost")});
    // The long captions of the front ends wrap rather than hide behind a scroll bar.
    m_changes->setWordWrap(true);
    m_changes->horizontalHeader()->setStretchLastSection(false);
    m_changes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_changes->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    auto* figuresCaption = new QLabel(QStringLiteral("Before \u2192 after:"), resultBox);
    m_figures = resultTable(resultBox, "tblFigures",
                            {QStringLiteral("Point"), QStringLiteral("TDD (%)"),
                             QStringLiteral("V THD (%)"), QStringLiteral("Verdict")});
    m_figures->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_figures->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_figures->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_figures->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totalCost = new QLabel(resultBox);
    m_totalCost->setObjectName(QStringLiteral("lblTotalCost"));
    m_assumptions = new QLabel(resultBox);
    m_assumptions->setObjectName(QStringLiteral("lblAssumptions"));
    m_assumptions->setWordWrap(true);
    auto* resultLayout = new QVBoxLayout(resultBox);
    resultLayout->addWidget(m_summary);
    resultLayout->addWidget(m_changes, 1);
    resultLayout->addWidget(figuresCaption);
    resultLayout->addWidget(m_figures);
    resultLayout->addWidget(m_totalCost);
    resultLayout->addWidget(m_assumptions);

    auto* columns = new QHBoxLayout;
    columns->addLayout(settingsColumn, 2);
    columns->addWidget(resultBox, 3);

    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp();
    });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, help, &QPushButton::click);
    m_apply = new QPushButton(QStringLiteral("&Apply to a copy"), this);
    m_apply->setObjectName(QStringLiteral("btnApplyCopy"));
    m_apply->setToolTip(QStringLiteral("A new, unsaved project with these changes; the open "
                                       "project stays as it is"));
    m_apply->setAutoDefault(false);
    connect(m_apply, &QPushButton::clicked, this, &MitigationDialog::applyCopy);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(m_apply);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    // The stored costs and margin; the target starts at the current edition.
    const engine::AdvisorOptions stored =
        m_command.options(engine::AdvisorTarget::Ieee519_2014, false);
    m_target->setCurrentIndex(m_target->findData(static_cast<int>(stored.target)));
    m_margin->setValue(stored.marginPct);
    for (std::size_t code = 0; code < m_costs.size(); ++code)
        if (m_costs[code])
            m_costs[code]->setValue(stored.costPerKw[code]);
    m_loading = false;
    connect(m_margin, &QDoubleSpinBox::valueChanged, this, [this] { storeOptions(); });

    // As the wizard: a comfortable size, within the screen's free area.
    if (const QScreen* screen = this->screen())
        resize(FitWizardSize({}, kPreferredSize, minimumSizeHint(), screen->availableGeometry()));
    suggest();
}

engine::AdvisorOptions MitigationDialog::chosenOptions() const {
    const auto target = static_cast<engine::AdvisorTarget>(m_target->currentData().toInt());
    engine::AdvisorOptions options = m_command.options(target, m_includeIec->isChecked());
    options.marginPct = m_margin->value();
    for (std::size_t code = 0; code < m_costs.size(); ++code)
        if (m_costs[code])
            options.costPerKw[code] = m_costs[code]->value();
    return options;
}

void MitigationDialog::storeOptions() {
    if (!m_loading)
        m_command.storeOptions(chosenOptions());
}

void MitigationDialog::restoreDefaultCosts() {
    const auto defaults = engine::DefaultFrontEndCosts();
    m_loading = true;
    for (std::size_t code = 0; code < m_costs.size(); ++code)
        if (m_costs[code])
            m_costs[code]->setValue(defaults[code]);
    m_loading = false;
    storeOptions();
}

void MitigationDialog::suggest() {
    m_options = chosenOptions();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_result = m_command.advise(m_options);
    QApplication::restoreOverrideCursor();
    showResult();
}

void MitigationDialog::showResult() {
    const project::MitigationTexts texts =
        project::FormatMitigation(m_command.workspace().project, m_result, m_options);
    m_summary->setText(texts.summary);
    m_changes->setRowCount(static_cast<int>(texts.changes.size()));
    int row = 0;
    for (const project::MitigationChangeRow& change : texts.changes)
        setRow(m_changes, row++, {change.system, change.from, change.to, change.cost});
    m_changes->resizeRowsToContents();
    m_changes->setVisible(!texts.changes.empty());
    m_figures->setRowCount(static_cast<int>(texts.figures.size()));
    row = 0;
    for (const project::MitigationFigureRow& f : texts.figures)
        setRow(m_figures, row++,
               {f.point, beforeAfter(f.tddBefore, f.tddAfter),
                beforeAfter(f.voltageThdBefore, f.voltageThdAfter),
                beforeAfter(f.verdictBefore, f.verdictAfter)});
    fitRows(m_figures, m_figures->rowCount());
    m_totalCost->setText(texts.totalCost);
    m_totalCost->setVisible(!texts.totalCost.isEmpty());
    m_assumptions->setText(texts.assumptions);
    m_apply->setEnabled(m_result.needed && m_result.feasible && !m_result.changes.empty());
}

void MitigationDialog::applyCopy() {
    if (!applyToCopy)
        return;
    switch (applyToCopy(m_result)) {
    case project::CopyOutcome::Applied:
        accept();
        break;
    case project::CopyOutcome::Cancelled:
        break;  // the open project stays, and so does the window
    case project::CopyOutcome::Unusable:
        m_messages.showMessage(project::MessageKind::Information, kNoLongerFits,
                               project::MessageButtons::Ok);
        break;
    }
}

}  // namespace quorvane::shell
