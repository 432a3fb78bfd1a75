#include "shell/WizardDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "project/OverloadBlinker.h"
#include "project/ParameterTable.h"
#include "project/Settings.h"
#include "project/UserInterface.h"
#include "project/Wizard.h"
#include "project/Workspace.h"
#include "results/ChartData.h"
#include "results/ResultsDisplay.h"
#include "shell/AssessmentDetailsDialog.h"
#include "shell/ChartPanel.h"
#include "shell/FormBinder.h"
#include "shell/MitigationDialog.h"
#include "shell/OneLineDiagram.h"
#include "shell/SystemsStep.h"
#include "shell/WizardPages.h"

namespace quorvane::shell {

QSize FitWizardSize(QSize stored, QSize preferred, QSize minimum, const QRect& available,
                    const QMargins& frame) {
    const QSize wanted = stored.isValid() && !stored.isEmpty() ? stored : preferred;
    const QSize room = available.size().shrunkBy(frame);
    return wanted.expandedTo(minimum).boundedTo(room.expandedTo(QSize(1, 1)));
}

WizardDialog::WizardDialog(project::Workspace& workspace, project::TReg& settings,
                           project::UserInterface& messages, WizardServices services,
                           QWidget* parent)
    : QDialog(parent), m_workspace(workspace), m_settings(settings),
      m_services(std::move(services)) {
    setObjectName(QStringLiteral("Fan"));
    setWindowTitle(QStringLiteral("Quorvane"));
    setModal(true);

    const WizardPages pages = BuildWizardPages(this);
    m_systems = new SystemsStep(pages.systemsTree,
                                findChild<QComboBox*>(QStringLiteral("cboDefinedSystems")),
                                workspace, messages, this);
    m_blinker = std::make_unique<project::OverloadBlinker>(workspace.form);
    m_charts = std::make_unique<results::ChartSet>();
    m_display = std::make_unique<results::ResultsDisplay>(workspace, *m_blinker, messages,
                                                          *m_charts, QLocale::system());
    m_systems->showSystemCharts = [this](int n) { m_display->ShowSystemCharts(n); };
    InstallChartViews(this, *m_charts);
    m_controller = std::make_unique<project::Wizard>(workspace, settings, messages);
    m_binder = new FormBinder(workspace.form, this, this);
    m_binder->setKeyFilter(&project::Wizard::keyAccepted);
    m_binder->setTextFilter(&project::Wizard::textAccepted);

    project::WizardHooks hooks;
    hooks.systems.buildTree = [this] { m_systems->BuildSystemsTree(); };
    hooks.systems.add = [this] { m_systems->AddSystem(); };
    hooks.systems.update = [this](int n) { m_systems->UpdateSystem(n); };
    hooks.systems.removeCurrent = [this] { m_systems->RemoveSystem(); };
    hooks.systems.select = [this](int n) { m_systems->SelectSystem(n); };
    hooks.systems.refreshRootTitle = [this] { m_systems->RefreshRootTitle(); };
    hooks.charts.showSystem = [this](int n) { m_display->ShowSystemCharts(n); };
    hooks.charts.showTotalSystem = [this] { m_display->ShowTotalSystemCharts(); };
    hooks.charts.showMini = [this] { m_display->ShowMiniChart(); };
    hooks.charts.showPage = [this](const engine::Engine& engine, int type) {
        m_display->ShowPageCharts(engine, type);
    };
    hooks.charts.printPage = [this] { printChartPage(); };
    if (m_services.spectraExportPlace) {
        hooks.charts.exportSpectra = [this, &messages] {
            results::ExportSpectraCsv(m_workspace, 0, m_services.spectraExportPlace(), messages);
        };
        hooks.charts.exportSystemSpectra = [this, &messages](int n) {
            results::ExportSpectraCsv(m_workspace, n, m_services.spectraExportPlace(), messages);
        };
    }
    hooks.tools.showHelp = m_services.showHelp;
    hooks.tools.startCalculator = m_services.startCalculator;
    hooks.tools.editContactInformation = [this] {
        if (m_services.editContactInformation)
            m_services.editContactInformation();
        m_display->ShowAllValues();
    };
    hooks.tools.viewLimits = m_services.viewLimits;
    m_mitigation = std::make_unique<project::MitigationCommand>(workspace, settings);
    hooks.tools.suggestMitigation = [this, &messages] { return suggestMitigation(messages); };
    hooks.tools.viewAssessmentDetails = [this] {
        if (const auto& assessments = m_display->assessment().last()) {
            AssessmentDetailsDialog details(*assessments, m_display->separators(), this);
            details.exec();
        }
    };
    // "Print Project" on step 3 is the printer's way out too.
    hooks.report.preview = m_services.previewReport;
    hooks.report.print = m_services.printReport;
    hooks.report.printProject = m_services.printReport;
    hooks.report.exportFile = m_services.exportReport;
    hooks.report.email = m_services.emailReport;
    // A resolution changed in Program Setup reaches the charts' value labels.
    if (m_services.editReportLayout)
        hooks.report.editLayout = [this] {
            m_services.editReportLayout();
            m_display->ShowAllValues();
        };
    hooks.file.save = m_services.saveProject;
    hooks.file.saveAs = m_services.saveProjectAs;
    // The dialog's own reject() hides the window (and ends a modal exec).
    hooks.window.hide = [this] { QDialog::reject(); };
    hooks.window.focusProjectName = [this] {
        if (auto* field = findChild<QLineEdit*>(QStringLiteral("ProjectName")))
            field->setFocus(Qt::OtherFocusReason);
    };
    hooks.window.updateStatusBar = m_services.updateStatusBar;
    m_controller->setHooks(std::move(hooks));
    workspace.project.refreshResults = [this] { refreshResults(); };

    connectSignals();
    // Ctrl+Tab and Ctrl+Shift+Tab move between the steps' tabs (QTabWidget's own keys);
    // Ctrl+PgDown and Ctrl+PgUp do the same.
    auto* nextStep = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this);
    connect(nextStep, &QShortcut::activated, this, [this] { moveStep(1); });
    auto* previousStep = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this);
    connect(previousStep, &QShortcut::activated, this, [this] { moveStep(-1); });
    for (const char* name : {"btnCalculator", "btnContinue", "btnClose"})
        if (auto* button = findChild<QPushButton*>(QLatin1String(name)))
            button->installEventFilter(this);
    m_controller->FormCreate();
    // The system page shows one small chart, the one its "Voltage" box chooses, from the
    // first visit on.
    m_display->ShowMiniChart();
    fitToScreen();
}

WizardDialog::~WizardDialog() {
    m_workspace.project.refreshResults = {};
}

void WizardDialog::connectSignals() {
    project::Wizard& wizard = *m_controller;
    connect(m_binder, &FormBinder::clicked, this,
            [&wizard](const QString& name) { wizard.click(name); });
    connect(m_binder, &FormBinder::userChanged, this, [this, &wizard](const QString& name) {
        if (name == QLatin1String("pgcOverview"))
            m_systems->OverviewTabChanged();
        else if (name == QLatin1String("PageControl"))
            wizard.TabChanged(m_workspace.form.selection(name));
        else if (!m_display->ShowValues(name))
            wizard.userChanged(name);
    });
    connect(m_binder, &FormBinder::entered, this,
            [&wizard](const QString& name) { wizard.fieldEntered(name); });
    connect(m_binder, &FormBinder::exited, this,
            [&wizard](const QString& name) { wizard.fieldExited(name); });
    connect(&m_workspace.form, &project::FormModel::beeped, this, [] { QApplication::beep(); });

    if (auto* diagram = findChild<OneLineDiagramView*>(QStringLiteral("OneLineDiagramView"))) {
        connect(&m_workspace.form, &project::FormModel::changed, diagram,
                [this, diagram](const QString& name) {
                    if (name == QLatin1String("OneLineDiagram"))
                        diagram->setGroup(report::DiagramGroupOf(m_workspace.form.selection(name)));
                });
    }

    TTsyTreeView& view = m_systems->view();
    connect(&view, &TTsyTreeView::addSystemRequested, this,
            [&wizard] { wizard.click(QStringLiteral("AddSystem")); });
    connect(&view, &TTsyTreeView::editSystemRequested, this,
            [&wizard] { wizard.click(QStringLiteral("EditSystem")); });
    connect(&view, &TTsyTreeView::removeSystemRequested, this,
            [&wizard] { wizard.click(QStringLiteral("RemoveSystem")); });
    if (QTreeWidget* tree = view.tree())
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, &wizard] {
            m_systems->SelectionChanged();
            wizard.EditSelectedSystem(true);
        });
}

QPushButton* WizardDialog::defaultButton() const {
    const auto shown = [this](const char* name) -> QPushButton* {
        auto* button = findChild<QPushButton*>(QLatin1String(name));
        return button && button->isVisibleTo(this) && button->isEnabled() ? button : nullptr;
    };
    const QWidget* systemPage = findChild<QWidget*>(QStringLiteral("pnlSystemPage"));
    if (systemPage && systemPage->isVisibleTo(this)) {
        QPushButton* update = shown("BitBtn2");
        return update ? update : shown("bibAddSystem");
    }
    const QWidget* intro = findChild<QWidget*>(QStringLiteral("pnlIntro"));
    if (intro && intro->isVisibleTo(this))
        return shown("btnStartProject");
    return shown("btnContinue");
}

void WizardDialog::moveStep(int offset) {
    auto* steps = findChild<QTabWidget*>(QStringLiteral("PageControl"));
    if (!steps || !steps->isVisibleTo(this))
        return;
    const int step = steps->currentIndex() + offset;
    if (step >= 0 && step < steps->count())
        steps->setCurrentIndex(step);
}

void WizardDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        // A focused button is pressed itself; elsewhere the page's default action runs.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        QPushButton* button =
            focused && focused->isVisible() && focused->isEnabled() ? focused : defaultButton();
        if (button) {
            // As a click would: the field being typed in is left first.
            button->setFocus(Qt::OtherFocusReason);
            button->click();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool WizardDialog::eventFilter(QObject* watched, QEvent* event) {
    // The captions are fixed and "&Calculator" shares its letter with "&Continue" (and on
    // the last step with "&Close"); on its own each button would only take the focus (an
    // ambiguous mnemonic). Alt+C runs the button bar's way on: "&Continue", or "&Close" on
    // the last step. Only those three buttons are watched.
    if (event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        for (const char* name : {"btnContinue", "btnClose"}) {
            auto* next = findChild<QPushButton*>(QLatin1String(name));
            if (next && next->isVisible() && next->isEnabled()) {
                next->setFocus(Qt::ShortcutFocusReason);
                next->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void WizardDialog::printChartPage() {
    // The graph panel's tabs hold the project's charts in ChartId order.
    const int tab = m_workspace.form.selection(QStringLiteral("pgcGraphs"));
    if (tab < 0 || tab > static_cast<int>(results::ChartId::Pcc2VoltageTotal))
        return;
    QPrinter printer;
    PrintChartPage(m_charts->chart(static_cast<results::ChartId>(tab)), printer,
                   PageSetupDialog(this));
}

bool WizardDialog::suggestMitigation(project::MessageSink& messages) {
    MitigationDialog dialog(*m_mitigation, messages, this);
    dialog.applyToCopy = m_services.applyMitigation;
    dialog.showHelp = [this] {
        if (m_services.showHelpTopic)
            m_services.showHelpTopic(QLatin1String(kMitigationHelpTopic));
    };
    return dialog.exec() == QDialog::Accepted;
}

void WizardDialog::refreshResults() {
    m_display->RefreshResults();
}

void WizardDialog::reject() {
    m_controller->Close();
}

void WizardDialog::fitToScreen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr)
        return;
    const QString section = QLatin1String(kWizardSizeSection);
    const QSize stored(m_settings.ReadInteger(section, QLatin1String(kWizardWidthKey), 0),
                       m_settings.ReadInteger(section, QLatin1String(kWizardHeightKey), 0));
    resize(FitWizardSize(stored, kWizardPreferredSize, minimumSizeHint(),
                         screen->availableGeometry()));
}

void WizardDialog::storeSize() {
    const QSize size = isMaximized() || isFullScreen() ? normalGeometry().size() : this->size();
    if (size.isEmpty())
        return;
    const QString section = QLatin1String(kWizardSizeSection);
    m_settings.WriteInteger(section, QLatin1String(kWizardWidthKey), size.width());
    m_settings.WriteInteger(section, QLatin1String(kWizardHeightKey), size.height());
}

void WizardDialog::setVisible(bool visible) {
    // Sized before QDialog centres it, so that it is placed inside the screen.
    if (visible && !isVisible())
        fitToScreen();
    QDialog::setVisible(visible);
}

void WizardDialog::hideEvent(QHideEvent* event) {
    if (!event->spontaneous())
        storeSize();
    QDialog::hideEvent(event);
}

void WizardDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        m_controller->FormShow(m_services.projectReopened && m_services.projectReopened());
}

void WizardDialog::closeEvent(QCloseEvent* event) {
    // The controller hides the window itself once it has stored its settings.
    event->ignore();
    reject();
}

void WizardDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Losing the focus copies every input into the parameters.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        project::set_fields(1, m_workspace.parameters, m_workspace.form);
}

}  // namespace quorvane::shell
