#include "project/Wizard.h"

#include <QStringList>
#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/Engine.h"
#include "project/FormModel.h"
#include "project/Messages.h"
#include "project/ParameterTable.h"
#include "project/ReportChoiceSettings.h"
#include "project/Settings.h"
#include "project/Workspace.h"

namespace quorvane::project {

namespace {

constexpr int kSupplyLockIntervalMs = 1000;

const QString kPageControl = QStringLiteral("PageControl");

const QString kNoSystemsQuestion = QStringLiteral(
    "This project does not contain any systems, would you like to add a system to the active "
    "project?");

// The text fields of the customer step (step 1).
const QStringList& customerFields() {
    static const QStringList kFields = [] {
        QStringList fields;
        for (const ProjectTextField& field : kProjectTextFields)
            if (field.customerStep)
                fields << QString::fromLatin1(field.control);
        return fields;
    }();
    return kFields;
}

// The controls of the utility transformer panel that follow "Specify PCC1".
// The fields of the system page that Update_Record_System stores.
const QStringList& systemPageFields() {
    static const QStringList kFields = {QStringLiteral("SystemIndentification"),
                                        QStringLiteral("AppType"), QStringLiteral("A109"),
                                        QStringLiteral("A110"), QStringLiteral("A112")};
    return kFields;
}

const QStringList& pcc1Controls() {
    static const QStringList kControls = {QStringLiteral("pnlPcc1"), QStringLiteral("A101"),
                                          QStringLiteral("A102"), QStringLiteral("A103"),
                                          QStringLiteral("A104")};
    return kControls;
}

// The chart choices that make up "Chart Page(s)".
const QStringList& chartPageGraphs() {
    static const QStringList kGraphs = {QStringLiteral("G3"), QStringLiteral("G4"),
                                        QStringLiteral("G5"), QStringLiteral("G6")};
    return kGraphs;
}

// The options that "Quorvane Summary Page" disables.
const QStringList& fullReportOptions() {
    static const QStringList kOptions = {QStringLiteral("PAGE_R2B"), QStringLiteral("PAGE_R2C"),
                                         QStringLiteral("G1"),       QStringLiteral("G2"),
                                         QStringLiteral("G3"),       QStringLiteral("G4"),
                                         QStringLiteral("G5"),       QStringLiteral("G6")};
    return kOptions;
}

const QString kSectionMessage = QStringLiteral("Atleast one report section has to be selected!");

const QString kProgramSection = QStringLiteral("PROGRAM");
const QString kReportSection = QString::fromLatin1(kReportChoicesSection);

template <typename... Args>
void call(const std::function<void(Args...)>& f, std::type_identity_t<Args>... args) {
    if (f)
        f(args...);
}

}  // namespace

Wizard::Wizard(Workspace& workspace, TReg& settings, MessageSink& messages, QObject* parent)
    : QObject(parent), m_workspace(workspace), m_settings(settings), m_messages(messages),
      m_supplyLock(this) {
    m_supplyLock.setInterval(kSupplyLockIntervalMs);
    connect(&m_supplyLock, &QTimer::timeout, this, &Wizard::SupplyLockTick);
    // The one-line diagram shows whatever type the list shows, however it was chosen.
    connect(&m_workspace.form, &FormModel::changed, this, [this](const QString& name) {
        if (name == u"AppType")
            m_workspace.form.setSelection(QStringLiteral("OneLineDiagram"),
                                          m_workspace.form.selection(name));
    });
    m_previousInputHooks = m_workspace.inputs.hooks();
    setHooks({});
}

void Wizard::setWizardReady(bool ready) {
    if (ready == m_wizardReady)
        return;
    m_wizardReady = ready;
    emit wizardReadyChanged(ready);
}

Wizard::~Wizard() {
    // The input checks outlive the wizard: they must not call back into it.
    m_workspace.inputs.setHooks(std::move(m_previousInputHooks));
}

void Wizard::setHooks(WizardHooks hooks) {
    m_hooks = std::move(hooks);
    // An output the program cannot produce is offered greyed rather than silently ignored.
    FormModel& form = m_workspace.form;
    const WizardHooks::Report& report = m_hooks.report;
    const std::pair<const char*, bool> outputs[] = {
        {"PrintProject", bool(report.printProject)},
        {"PreviewReport", bool(report.preview)},
        {"PrintReport", bool(report.print)},
        {"ExportButton", bool(report.exportFile)},
        {"ExportSelection", bool(report.exportFile)},
        {"EmailButton", bool(report.email)},
        {"EditReportButton", bool(report.editLayout)},
        {"btnPrintPage", bool(m_hooks.charts.printPage)},
        {"btnExportSpectra", bool(m_hooks.charts.exportSpectra)},
        {"btnExportSystemSpectra", bool(m_hooks.charts.exportSystemSpectra)}};
    for (const auto& [name, available] : outputs)
        form.setEnabled(QString::fromLatin1(name), available);
    m_workspace.inputs.setHooks({[this] { refresh(); }, [this] { storeAndRecalculate(); }});
}

WizardStep Wizard::step() const {
    const int index =
        std::clamp(m_workspace.form.selection(kPageControl), static_cast<int>(WizardStep::Customer),
                   static_cast<int>(WizardStep::Report));
    return static_cast<WizardStep>(index);
}

void Wizard::setStep(WizardStep newStep) {
    m_workspace.form.setSelection(kPageControl, static_cast<int>(newStep));
}

void Wizard::afterMove() {
    FormModel& form = m_workspace.form;
    const bool last = step() == WizardStep::Report;
    form.setVisible(QStringLiteral("btnContinue"), !last);
    form.setVisible(QStringLiteral("btnClose"), last);
    form.setText(QStringLiteral("lblStep5ProjectIdentificationValue"),
                 form.text(QStringLiteral("ProjectName")));
}

void Wizard::refresh() {
    call(m_workspace.project.refreshResults);
}

void Wizard::recomputeTransformer() {
    m_workspace.engine.ComputeTransformerModel();
    m_workspace.engine.Update_Transformer_Error();
}

void Wizard::showPages(bool pages) {
    FormModel& form = m_workspace.form;
    form.setVisible(QStringLiteral("pnlIntro"), !pages);
    form.setVisible(kPageControl, pages);
    form.setVisible(QStringLiteral("pnlButtons"), pages);
}

// --- lifecycle ---

void Wizard::FormCreate() {
    FormModel& form = m_workspace.form;
    form.setSelection(QStringLiteral("AppType"), 0);
    form.setSelection(QStringLiteral("KVA_ISC"),
                      TransformerSpecItem(engine::TransformerSpecMode::KvaVsecZ));
    form.setText(QStringLiteral("UtilityName"), QString());
    form.setText(QStringLiteral("SystemIndentification"), QString());
    AppTypeChange();
    m_supplyLock.start();
}

void Wizard::FormShow(bool projectReopened) {
    FormModel& form = m_workspace.form;
    const ProgramOptions& options = m_workspace.options;

    form.setSelection(QStringLiteral("PCC1_ENABLE"), options.SpecifyPcc1 ? 1 : 0);
    form.setSelection(QStringLiteral("AppType"), 0);

    readReportChoices();
    if (isChecked(QStringLiteral("PAGE_R1")))
        runReportRule(QStringLiteral("PAGE_R1"));
    if (isChecked(QStringLiteral("PAGE_R2")))
        runReportRule(QStringLiteral("PAGE_R2"));

    ReturnToEstimation = false;
    setWizardReady(false);
    EditingSystem = false;
    form.setVisible(QStringLiteral("btnContinue"), true);
    form.setVisible(QStringLiteral("btnClose"), false);

    form.setText(QStringLiteral("lblMotorPowerUnits"),
                 options.UseKilowatts ? QStringLiteral("kW") : QStringLiteral("HP"));

    form.setVisible(QStringLiteral("ProjectName"), true);
    ShowSystemsOverview();
    setStep(WizardStep::Customer);
    set_fields(0, m_workspace.parameters, form);

    call(m_hooks.systems.buildTree);
    form.setSelection(QStringLiteral("ShowIntro"), options.ShowIntroScreen ? 1 : 0);

    if (!options.ShowIntroScreen || projectReopened) {
        showPages(true);
        call(m_hooks.window.focusProjectName);
    } else {
        showPages(false);
    }

    afterMove();
    AppTypeChange();
    refresh();
    KVA_ISCChange();
    applySpecifyPcc1();

    const int current = m_workspace.project.CurrentSystemIndex;
    if (m_workspace.systems.isValid(current))
        call(m_hooks.systems.select, current);
    SupplyLockTick();
    setWizardReady(true);
}

void Wizard::Close() {
    recomputeTransformer();
    FormClose();
    call(m_hooks.window.hide);
}

void Wizard::FormClose() {
    FormModel& form = m_workspace.form;
    form.setSelection(QStringLiteral("AppType"), 0);

    const bool showIntro = isChecked(QStringLiteral("ShowIntro"));
    m_settings.WriteBoolean(kProgramSection, QStringLiteral("L2"), showIntro);
    m_settings.WriteInteger(kProgramSection, QStringLiteral("T2"),
                            form.selection(QStringLiteral("KVA_ISC")), 0, 1);
    m_workspace.options.ShowIntroScreen = showIntro;
    writeReportChoices();

    ShowSystemsOverview();
    form.setVisible(kPageControl, true);
    form.setVisible(QStringLiteral("pnlButtons"), true);
    form.setVisible(QStringLiteral("pnlGraphs"), false);
    setStep(WizardStep::Customer);
}

// --- moving between steps ---

void Wizard::ContinueClick() {
    refresh();
    recomputeTransformer();
    if (step() != WizardStep::Report)
        setStep(static_cast<WizardStep>(static_cast<int>(step()) + 1));
    afterMove();
}

void Wizard::GoBackClick() {
    recomputeTransformer();
    refresh();
    if (step() == WizardStep::Customer) {
        Close();
        return;
    }
    setStep(static_cast<WizardStep>(static_cast<int>(step()) - 1));
    afterMove();
}

void Wizard::TabChanged(int newStep) {
    if (!WizardReady())
        return;
    if (newStep < static_cast<int>(WizardStep::Customer) ||
        newStep > static_cast<int>(WizardStep::Report))
        return;
    setStep(static_cast<WizardStep>(newStep));
    refresh();
    if (step() != WizardStep::Systems)
        ShowSystemsOverview();
    afterMove();
}

void Wizard::ShowSystemsOverview() {
    FormModel& form = m_workspace.form;
    form.setVisible(QStringLiteral("pnlOverview"), true);
    form.setVisible(QStringLiteral("pnlSystemPage"), false);
    form.setVisible(QStringLiteral("pnlButtons"), true);
}

void Wizard::showSystemPage(bool addPage) {
    FormModel& form = m_workspace.form;
    if (addPage && !EditingSystem)
        m_workspace.project.CurrentSystemIndex = -1;
    // Only an edit opened from step 4 goes back there.
    if (!EditingSystem)
        ReturnToEstimation = false;
    const bool updateButtons = addPage && EditingSystem;
    SystemPageEdited = false;
    form.setVisible(QStringLiteral("pnlOverview"), false);
    form.setVisible(QStringLiteral("pnlSystemPage"), true);
    form.setVisible(QStringLiteral("bibAddSystem"), !updateButtons);
    form.setVisible(QStringLiteral("bibGoBack"), true);
    form.setVisible(QStringLiteral("BitBtn2"), updateButtons);
    form.setText(QStringLiteral("lblSystemPageTitle"),
                 EditingSystem ? QStringLiteral("Edit System") : QStringLiteral("Add System"));
    form.setVisible(QStringLiteral("pnlButtons"), false);
    setStep(WizardStep::Systems);
    recomputeTransformer();
    if (!EditingSystem)
        previewSystemPage();
}

void Wizard::Show_System_Page() {
    showSystemPage(false);
}

void Wizard::Show_Add_System_Page() {
    showSystemPage(true);
}

// --- systems ---

bool Wizard::askToAddSystem(bool withAbort) {
    if (m_workspace.systems.count() > 0)
        return false;
    const MessageAnswer answer =
        m_messages.showMessage(MessageKind::Confirmation, kNoSystemsQuestion,
                               withAbort ? MessageButtons::YesNoAbort : MessageButtons::YesNo);
    if (answer == MessageAnswer::Yes) {
        // There is nothing to edit: the page adds the first system.
        EditingSystem = false;
        Show_System_Page();
    }
    return true;
}

void Wizard::EditSelectedSystem(bool silent) {
    if (askToAddSystem(true))
        return;
    Project& project = m_workspace.project;
    if (project.CurrentSystemIndex <= 0) {
        if (!silent)
            m_messages.showMessage(
                MessageKind::Information,
                QStringLiteral("Please select a system by clicking on the \"System Name\"."),
                MessageButtons::Ok);
        return;
    }
    project.Transfer_Record_To_System(project.CurrentSystemIndex);
    set_fields(0, m_workspace.parameters, m_workspace.form);
    EditingSystem = true;
    Show_Add_System_Page();
    AppTypeChange();
}

void Wizard::SystemCalculationClick() {
    if (askToAddSystem(true))
        return;
    Project& project = m_workspace.project;
    const int current = project.CurrentSystemIndex;
    // Only an existing system can be calculated; anything else counts as no selection.
    if (!m_workspace.systems.isValid(current)) {
        m_messages.showMessage(
            MessageKind::Information,
            QStringLiteral("Please select a system by clicking on the \"System Title\""),
            MessageButtons::Ok);
        return;
    }
    project.Transfer_Record_To_System(current);
    set_fields(0, m_workspace.parameters, m_workspace.form);
    m_workspace.engine.Calculate_Single_System(m_workspace.systems, current);
    call(m_hooks.charts.showSystem, current);
    setStep(WizardStep::Systems);
    afterMove();
}

void Wizard::takeShownSystem() {
    Project& project = m_workspace.project;
    if (m_workspace.systems.isValid(project.CurrentSystemIndex))
        return;
    const int shown = m_workspace.form.selection(QStringLiteral("cboDefinedSystems"));
    if (!m_workspace.systems.isValid(shown))
        return;
    project.CurrentSystemIndex = shown;
    call(m_hooks.systems.select, shown);
}

void Wizard::HarmonicGraphsClick() {
    if (askToAddSystem(false))
        return;
    FormModel& form = m_workspace.form;
    call(m_hooks.charts.showTotalSystem);
    // The first visible tab: "Irms (PCC1)", or "Irms (PCC2)" when PCC1 is not specified.
    form.setSelection(QStringLiteral("pgcGraphs"), m_workspace.options.SpecifyPcc1 ? 0 : 2);
    form.setVisible(kPageControl, false);
    form.setVisible(QStringLiteral("pnlButtons"), false);
    form.setVisible(QStringLiteral("pnlGraphs"), true);
}

void Wizard::GraphGoBackClick() {
    FormModel& form = m_workspace.form;
    form.setVisible(QStringLiteral("pnlGraphs"), false);
    form.setVisible(kPageControl, true);
    form.setVisible(QStringLiteral("pnlButtons"), true);
}

void Wizard::SuggestMitigationClick() {
    if (askToAddSystem(false))
        return;
    if (!m_hooks.tools.suggestMitigation || !m_hooks.tools.suggestMitigation())
        return;
    // The systems changed under the wizard: the tree, the figures and the step heading
    // follow the copy, as after an edit.
    call(m_hooks.systems.buildTree);
    refresh();
    afterMove();
    const int current = m_workspace.project.CurrentSystemIndex;
    if (m_workspace.systems.isValid(current))
        call(m_hooks.systems.select, current);
    call(m_hooks.window.updateStatusBar);
}

void Wizard::storeAndRecalculate() {
    const FormModel& form = m_workspace.form;
    const int current = m_workspace.project.CurrentSystemIndex;
    // Only the open system page in edit mode holds the current system's data; storing
    // anything else would overwrite the system with another one's values.
    if (!WizardReady() || !EditingSystem || !m_workspace.systems.isValid(current) ||
        step() != WizardStep::Systems || !form.isVisible(QStringLiteral("pnlSystemPage")))
        return;
    // A page the user has not changed is shown, not stored.
    if (SystemPageEdited)
        m_workspace.project.Update_Record_System(current);
    m_workspace.engine.Calculate_Single_System(m_workspace.systems, current);
    call(m_hooks.charts.showSystem, current);
}

void Wizard::previewSystemPage() {
    const FormModel& form = m_workspace.form;
    if (!WizardReady() || step() != WizardStep::Systems ||
        !form.isVisible(QStringLiteral("pnlSystemPage")))
        return;
    const engine::SystemTable& systems = m_workspace.systems;
    const int current = m_workspace.project.CurrentSystemIndex;
    const engine::SystemRecord base =
        EditingSystem && systems.isValid(current) ? systems.slot(current) : engine::SystemRecord{};
    // Both are large: on the heap, and only while the preview is made.
    auto table = std::make_unique<engine::SystemTable>();
    table->setCount(1);
    table->slot(1) = m_workspace.project.SystemFromPage(base);
    auto preview = std::make_unique<engine::Engine>(m_workspace.engine);
    preview->setObserver(nullptr);
    preview->Calculate_Single_System(*table, 1);
    call(m_hooks.charts.showPage, *preview, table->slot(1).ApplicationType);
}

void Wizard::AppTypeChange() {
    // Editing stores the page into its system and shows that; adding shows a preview.
    if (EditingSystem)
        storeAndRecalculate();
    else
        previewSystemPage();
}

// --- step 2 switches and the supply lock ---

void Wizard::applySpecifyPcc1() {
    const bool specified = m_workspace.options.SpecifyPcc1;
    for (const QString& control : pcc1Controls())
        m_workspace.form.setEnabled(control, specified);
}

void Wizard::programSetupClosed() {
    TabChanged(static_cast<int>(step()));
    m_workspace.form.setSelection(QStringLiteral("PCC1_ENABLE"),
                                  m_workspace.options.SpecifyPcc1 ? 1 : 0);
    applySpecifyPcc1();
}

void Wizard::PCC1_ENABLEClick() {
    const bool specified = isChecked(QStringLiteral("PCC1_ENABLE"));
    m_workspace.options.SpecifyPcc1 = specified;
    m_settings.WriteBoolean(kProgramSection, QStringLiteral("L51"), specified);
    applySpecifyPcc1();
    if (!specified)
        m_workspace.project.reset_PCC1_data();
}

void Wizard::KVA_ISCChange() {
    m_workspace.project.KVA_ISCChange();
}

void Wizard::SupplyLockTick() {
    FormModel& form = m_workspace.form;
    const bool unlocked = m_workspace.systems.count() == 0;
    form.setEnabled(QStringLiteral("A106"), unlocked);
    form.setEnabled(QStringLiteral("A111D"), unlocked);
    // A greyed field says why it cannot be changed.
    form.setToolTip(QStringLiteral("A106"),
                    unlocked ? QString()
                             : QStringLiteral("Remove all systems to change the user "
                                              "transformer's secondary voltage."));
    form.setToolTip(QStringLiteral("A111D"),
                    unlocked ? QString()
                             : QStringLiteral("Remove all systems to change the source "
                                              "frequency."));
    form.setEnabled(QStringLiteral("Restore_Button"), form.isEnabled(QStringLiteral("A111D")));
}

// --- step 5 report choices ---

bool Wizard::isChecked(const QString& name) const {
    return m_workspace.form.selection(name) == 1;
}

void Wizard::setChecked(const QString& name, bool checked) {
    if (isChecked(name) == checked)
        return;
    m_workspace.form.setSelection(name, checked ? 1 : 0);
    // A choice changed by a rule runs its own rule, as if the user had clicked it.
    runReportRule(name);
}

void Wizard::setReportOptionsEnabled(bool enabled) {
    for (const QString& option : fullReportOptions())
        m_workspace.form.setEnabled(option, enabled);
}

void Wizard::runReportRule(const QString& name) {
    const bool checked = isChecked(name);
    auto anyChartPage = [this] {
        return std::any_of(chartPageGraphs().begin(), chartPageGraphs().end(),
                           [this](const QString& g) { return isChecked(g); });
    };
    auto noSection = [this] {
        m_messages.showMessage(MessageKind::Information, kSectionMessage, MessageButtons::Ok);
    };

    if (name == u"PAGE_R1") {
        if (!checked)
            return;
        m_workspace.form.setSelection(QStringLiteral("PAGE_R2"), 0);
        setReportOptionsEnabled(false);
    } else if (name == u"PAGE_R2") {
        if (!checked)
            return;
        m_workspace.form.setSelection(QStringLiteral("PAGE_R1"), 0);
        setReportOptionsEnabled(true);
    } else if (name == u"PAGE_R2B") {
        if (checked || isChecked(QStringLiteral("PAGE_R2C")))
            return;
        for (const QString& graph : chartPageGraphs())
            setChecked(graph, true);
        setChecked(QStringLiteral("PAGE_R2C"), true);
        noSection();
    } else if (name == u"PAGE_R2C") {
        if (!checked) {
            if (isChecked(QStringLiteral("PAGE_R2B")))
                return;
            setChecked(QStringLiteral("PAGE_R2B"), true);
            noSection();
        } else if (!anyChartPage()) {
            for (const QString& graph : chartPageGraphs())
                setChecked(graph, true);
        }
    } else if (chartPageGraphs().contains(name)) {
        setChecked(QStringLiteral("PAGE_R2C"), anyChartPage());
    }
}

void Wizard::readReportChoices() {
    for (const ReportChoiceSetting& choice : kReportChoiceSettings) {
        const bool value = m_settings.ReadBoolean(kReportSection, QString::fromLatin1(choice.key),
                                                  choice.defaultValue);
        m_workspace.form.setSelection(QString::fromLatin1(choice.control), value ? 1 : 0);
    }
}

void Wizard::writeReportChoices() {
    for (const ReportChoiceSetting& choice : kReportChoiceSettings)
        m_settings.WriteBoolean(kReportSection, QString::fromLatin1(choice.key),
                                isChecked(QString::fromLatin1(choice.control)));
}

// --- the view's entry points ---

void Wizard::click(const QString& name) {
    FormModel& form = m_workspace.form;
    if (name == u"btnContinue") {
        ContinueClick();
    } else if (name == u"btnGoBack") {
        GoBackClick();
    } else if (name == u"btnClose" || name == u"btnMainMenu") {
        Close();
    } else if (name == u"btnStartProject") {
        showPages(true);
        call(m_hooks.window.focusProjectName);
    } else if (name == u"btnHelp" || name == u"btnIntroHelp") {
        call(m_hooks.tools.showHelp);
    } else if (name == u"btnCalculator") {
        call(m_hooks.tools.startCalculator);
    } else if (name == u"ReportSetup") {
        call(m_hooks.tools.editContactInformation);
        programSetupClosed();
    } else if (name == u"ClearInfo") {
        m_workspace.project.ClearInfoClick();
    } else if (name == u"PCC1_ENABLE") {
        PCC1_ENABLEClick();
    } else if (name == u"Restore_Button") {
        m_workspace.project.Restore_ButtonClick();
    } else if (name == u"AddSystem") {
        EditingSystem = false;
        Show_Add_System_Page();
    } else if (name == u"EditSystem") {
        EditSelectedSystem(false);
    } else if (name == u"RemoveSystem") {
        call(m_hooks.systems.removeCurrent);
        refresh();
    } else if (name == u"PrintProject") {
        setStep(WizardStep::Report);
        afterMove();
        call(m_hooks.report.printProject);
    } else if (name == u"bibAddSystem") {
        ReturnToEstimation = false;
        call(m_hooks.systems.add);
        refresh();
        ShowSystemsOverview();
    } else if (name == u"BitBtn2") {
        // A page the user did not change is not stored: storing it would round the
        // system's power to the page's decimals.
        if (SystemPageEdited)
            call(m_hooks.systems.update, m_workspace.project.CurrentSystemIndex);
        ReturnToEstimation = false;
        refresh();
        ShowSystemsOverview();
    } else if (name == u"bibGoBack") {
        ShowSystemsOverview();
        if (ReturnToEstimation) {
            ReturnToEstimation = false;
            setStep(WizardStep::Estimation);
            afterMove();
        }
    } else if (name == u"chkVoltage") {
        call(m_hooks.charts.showMini);
    } else if (name == u"btnStep5SystemCalculation") {
        takeShownSystem();
        SystemCalculationClick();
    } else if (name == u"btnStep5EditSystem") {
        takeShownSystem();
        EditSelectedSystem(false);
        if (form.isVisible(QStringLiteral("pnlSystemPage")))
            ReturnToEstimation = true;
    } else if (name == u"btnHarmonicGraphs") {
        HarmonicGraphsClick();
    } else if (name == u"btnViewLimits") {
        call(m_hooks.tools.viewLimits);
    } else if (name == u"btnSuggestMitigation") {
        SuggestMitigationClick();
    } else if (name == u"btnStep5Ieee519Details") {
        call(m_hooks.tools.viewAssessmentDetails);
    } else if (name == u"btnGraphGoBack") {
        GraphGoBackClick();
    } else if (name == u"btnPrintPage") {
        call(m_hooks.charts.printPage);
    } else if (name == u"btnExportSpectra") {
        call(m_hooks.charts.exportSpectra);
    } else if (name == u"btnExportSystemSpectra") {
        // The tab shows the current system's charts, and only while a system is selected.
        const int current = m_workspace.project.CurrentSystemIndex;
        if (form.isVisible(QStringLiteral("tsHarmonicData")) &&
            m_workspace.systems.isValid(current))
            call(m_hooks.charts.exportSystemSpectra, current);
    } else if (name == u"PreviewReport") {
        call(m_hooks.report.preview);
    } else if (name == u"PrintReport") {
        call(m_hooks.report.print);
    } else if (name == u"ExportButton") {
        call(m_hooks.report.exportFile);
    } else if (name == u"EmailButton") {
        call(m_hooks.report.email);
    } else if (name == u"EditReportButton") {
        call(m_hooks.report.editLayout);
        programSetupClosed();
    } else if (name == u"btnSave") {
        call(m_hooks.file.save);
    } else if (name == u"btnSaveAs") {
        call(m_hooks.file.saveAs);
    } else if (name == u"PAGE_R1" || name == u"PAGE_R2" || name == u"PAGE_R2B" ||
               name == u"PAGE_R2C" || chartPageGraphs().contains(name)) {
        runReportRule(name);
    }
}

void Wizard::userChanged(const QString& name) {
    if (systemPageFields().contains(name))
        SystemPageEdited = true;
    if (name == u"ProjectName") {
        call(m_hooks.window.updateStatusBar);
    } else if (name == u"AppType") {
        AppTypeChange();
    } else if (name == u"KVA_ISC") {
        KVA_ISCChange();
    } else if (name == u"cboDefinedSystems") {
        const int id = m_workspace.form.selection(name);
        if (m_workspace.systems.isValid(id))
            call(m_hooks.systems.select, id);
    }
}

void Wizard::fieldEntered(const QString& name) {
    if (name == u"A109")
        m_workspace.inputs.A109Enter();
}

void Wizard::fieldExited(const QString& name) {
    ParameterInputs& inputs = m_workspace.inputs;
    static const QStringList kCheckRange = {QStringLiteral("A101"), QStringLiteral("A102"),
                                            QStringLiteral("A103"), QStringLiteral("A104"),
                                            QStringLiteral("A105"), QStringLiteral("A108"),
                                            QStringLiteral("A111")};
    static const QStringList kPreExisting = {QStringLiteral("A114"), QStringLiteral("A115"),
                                             QStringLiteral("A116"), QStringLiteral("A117"),
                                             QStringLiteral("A118"), QStringLiteral("A119")};
    if (kCheckRange.contains(name)) {
        inputs.CheckRange(name);
    } else if (name == u"A106" || name == u"A111D") {
        inputs.CheckRange2(name);
    } else if (name == u"A107") {
        inputs.A107Exit();
    } else if (name == u"A109") {
        inputs.A109Exit();
    } else if (name == u"A110") {
        inputs.A110Exit();
    } else if (name == u"A112") {
        inputs.A112Exit();
    } else if (kPreExisting.contains(name)) {
        inputs.A114Exit(name);
    } else if (name == u"ProjectName") {
        call(m_hooks.systems.refreshRootTitle);
    }
    if (name == u"A109" || name == u"A110" || name == u"A112")
        previewSystemPage();
}

bool Wizard::keyAccepted(const QString& name, QChar key) {
    static const QStringList kTextFields = [] {
        QStringList fields = customerFields();
        fields.removeAll(QStringLiteral("ZipFor"));
        fields << QStringLiteral("UtilityName") << QStringLiteral("SystemIndentification")
               << QStringLiteral("CatalogNo");
        return fields;
    }();
    if (kTextFields.contains(name))
        return ProjectNameKeyPress(key);
    if (name == u"ZipFor")
        return ZipForKeyPress(key);
    if (name == u"A110")
        return A110KeyPress(key);
    if (name == u"AppType" || name == u"cboDefinedSystems")
        return ComboLock(key);
    const auto& numeric = ParameterFieldNames();
    if (name == u"A111" || std::find(numeric.begin(), numeric.end(), name) != numeric.end())
        return KEYLOCK(key);
    return true;
}

bool Wizard::textAccepted(const QString& name, const QString& text) {
    const auto& numeric = ParameterFieldNames();
    const bool number =
        name == u"A111" || std::find(numeric.begin(), numeric.end(), name) != numeric.end();
    if (!number)
        return true;
    // The fields' keys are digits and "." (only digits in the quantity), as typed.
    return text.count(u'.') <= 1 && std::all_of(text.cbegin(), text.cend(),
                                                [&name](QChar c) { return keyAccepted(name, c); });
}

}  // namespace quorvane::project
