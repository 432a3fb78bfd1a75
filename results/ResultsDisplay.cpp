#include "results/ResultsDisplay.h"

#include <cmath>

#include "project/FormModel.h"
#include "project/Messages.h"
#include "project/OverloadBlinker.h"
#include "project/Workspace.h"

namespace quorvane::results {

using engine::Pcc;
using engine::Pcc1;
using engine::Pcc2;
using engine::Quantity;
using engine::TotalSlot;

namespace {

// Field names of one row of a table, PCC1 then PCC2.
using FieldPair = std::array<QString, 2>;

FieldPair pair(const char* prefix, const char* suffix) {
    return {QString::fromLatin1(prefix) + QStringLiteral("Pcc1") + QString::fromLatin1(suffix),
            QString::fromLatin1(prefix) + QStringLiteral("Pcc2") + QString::fromLatin1(suffix)};
}

// The five figure rows and four verdict columns of a contribution table.
struct ContributionFields {
    FieldPair fundamental, harmonics, iscLoad, vThd, iTdd;
    FieldPair special, general, dedicated, iec;
};

const ContributionFields& projectFields() {
    static const ContributionFields fields{pair("lblStep5AmpsFundamental", "Value"),
                                           pair("lblStep5AmpsHarmonics", "Value"),
                                           pair("lblStep5IscLoad", "Value"),
                                           pair("lblStep5VThd", "Value"),
                                           pair("lblStep5ITdd", "Value"),
                                           pair("lblStep5Special", "Value"),
                                           pair("lblStep5General", "Value"),
                                           pair("lblStep5Dedicated", "Value"),
                                           pair("lblStep5Iec", "Value")};
    return fields;
}

const ContributionFields& systemFields() {
    static const ContributionFields fields{pair("lblAmpsFundamental", "Value"),
                                           pair("lblAmpsHarmonics", "Value"),
                                           pair("lblIscLoad", "Value"),
                                           pair("lblVThd", "Value"),
                                           pair("lblITdd", "Value"),
                                           pair("lblSpecial", "Ieee519"),
                                           pair("lblGeneral", "Ieee519"),
                                           pair("lblDedicated", "Ieee519"),
                                           pair("lblIec", "Iec")};
    return fields;
}

QString yesNo(bool complies) {
    return complies ? QStringLiteral("Yes") : QStringLiteral("No");
}

// A "Show values" combo: the chart whose labels it switches and the PCC of its resolution.
struct ValueCombo {
    const char* name;
    ChartId chart;
    int pcc;
};

constexpr ValueCombo kValueCombos[] = {
    {"PCC1_MAIN_ITHDValues", ChartId::Pcc1CurrentTotal, 1},
    {"PCC1_MAIN_VTHDValues", ChartId::Pcc1VoltageTotal, 1},
    {"PCC2_MAIN_ITHDValues", ChartId::Pcc2CurrentTotal, 2},
    {"PCC2_MAIN_VTHDValues", ChartId::Pcc2VoltageTotal, 2},
    {"PCC1ITHDValues", ChartId::Pcc1Current, 1},
    {"PCC1VTHDValues", ChartId::Pcc1Voltage, 1},
    {"PCC2ITHDValues", ChartId::Pcc2Current, 2},
    {"PCC2VTHDValues", ChartId::Pcc2Voltage, 2},
};

QString resolutionFormat(int resolution) {
    switch (resolution) {
    case 1:
        return QStringLiteral("#,##0.0");
    case 2:
        return QStringLiteral("#,##0.00");
    case 3:
        return QStringLiteral("#,##0.000");
    default:
        return QStringLiteral("#,##0");
    }
}

}  // namespace

double DisplayedVoltageThd(double estimatedPct, double preExistingPct) {
    return engine::DisplayedVoltageThdPct(estimatedPct, preExistingPct);
}

double DisplayedVoltageThd(const engine::Engine& engine, engine::Pcc point) {
    return engine::DisplayedVoltageThdPct(engine, point);
}

float ComputeProjectTotalPower(const project::Workspace& workspace) {
    const bool kilowatts = workspace.options.UseKilowatts;
    double total = 0.0;
    const engine::SystemTable& systems = workspace.systems;
    for (int i = 1; i <= systems.count(); ++i) {
        const engine::SystemRecord& r = systems.slot(i);
        total += r.Quantity * static_cast<double>(kilowatts ? r.MotorKw : r.MotorHp);
    }
    const engine::PreExistingSystem& pre = workspace.engine.preExisting();
    total += kilowatts ? pre.Kva : pre.Hp;
    return static_cast<float>(total);
}

ResultsDisplay::ResultsDisplay(project::Workspace& workspace, project::OverloadBlinker& blinker,
                               project::MessageSink& messages, ChartSet& charts,
                               const QLocale& locale)
    : m_workspace(workspace), m_blinker(blinker), m_messages(messages), m_charts(charts),
      m_separators(SeparatorsOf(locale)), m_assessment(workspace.form, m_separators) {
    m_workspace.engine.setObserver(this);
}

ResultsDisplay::~ResultsDisplay() {
    if (m_workspace.engine.observer() == this)
        m_workspace.engine.setObserver(nullptr);
}

void ResultsDisplay::set(const QString& field, const QString& text) {
    m_workspace.form.setText(field, text);
}

QString ResultsDisplay::powerUnit() const {
    return m_workspace.options.UseKilowatts ? QStringLiteral("kW") : QStringLiteral("HP");
}

// --- the refresh ---

void ResultsDisplay::RefreshResults() {
    const project::FormModel& form = m_workspace.form;
    m_customerLines.clear();
    for (const char* field : {"ContactFor", "Titlefor", "Companyfor", "AddressFor"}) {
        const QString text = form.text(QString::fromLatin1(field));
        if (!text.isEmpty())
            m_customerLines << text;
    }
    const QString city = form.text(QStringLiteral("CityFor"));
    if (!city.isEmpty())
        m_customerLines << city + QStringLiteral(", ") + form.text(QStringLiteral("StateFor")) +
                               u' ' + form.text(QStringLiteral("ZipFor"));

    // The engine may have been given another observer meanwhile; the display takes it back.
    m_workspace.engine.setObserver(this);
    project::RefreshDisplay display;
    display.showProjectResults = [this] { ShowProjectResults(); };
    display.showTotalSystemCharts = [this] { ShowTotalSystemCharts(); };
    m_lastError = project::RefreshEstimate(m_workspace.project, m_workspace.engine, display);
}

void ResultsDisplay::ShowProjectResults() {
    project::FormModel& form = m_workspace.form;
    // Covers over the PCC1 columns when PCC1 is not specified; its figures are still
    // written underneath. (The "Compliance IEC" captions stand in front of the covers
    // by the pages' stacking order.) What a cover covers is hidden as well, so that no
    // figure or verdict can show through it, whatever stacks in front.
    const bool specified = m_workspace.options.SpecifyPcc1;
    for (const char* cover : {"shpStep5HideCompliancePcc1", "shpStep5HideContributionPcc1",
                              "shpHidePcc1", "shpStep3HideContributionPcc1"})
        form.setVisible(QString::fromLatin1(cover), !specified);
    for (const ContributionFields* table : {&projectFields(), &systemFields()})
        for (const FieldPair* row :
             {&table->fundamental, &table->harmonics, &table->iscLoad, &table->vThd, &table->iTdd,
              &table->special, &table->general, &table->dedicated, &table->iec})
            form.setVisible((*row)[Pcc1], specified);
    for (const char* tab : {"PCC1_GR01", "PCC1_GR02", "ttsIrmsPcc1", "ttsVrmsPcc1"})
        form.setVisible(QString::fromLatin1(tab), specified);
    set(QStringLiteral("lblContributionLoadUnits"), powerUnit());
    // Filled in again once the project's verdicts are in.
    m_assessment.clear(specified);

    const engine::SystemTable& systems = m_workspace.systems;
    if (systems.count() == 0) {
        writeNoSystems();
        return;
    }
    m_deferring = true;
    m_workspace.engine.ComputeProjectTotals(systems);
    flushPending();
}

void ResultsDisplay::writeNoSystems() {
    const ContributionFields& f = projectFields();
    const QString zero = format(0.0, 1);
    for (const FieldPair* row : {&f.fundamental, &f.harmonics, &f.iscLoad, &f.vThd, &f.iTdd})
        for (const QString& field : *row)
            set(field, zero);
    // No systems, no verdict: a removed system's "No" must not stay on the page.
    for (const FieldPair* column : {&f.special, &f.general, &f.dedicated, &f.iec})
        for (const QString& field : *column)
            set(field, QString());
    writeTransformerLoad(engine::TransformerLoad{});
    set(QStringLiteral("lblContributionLoadValue"), format(0.0, 0));
    m_projectTotalPower = 0.0f;
    // The supply diagram shows the inputs as they are now and no load.
    const engine::Engine& engine = m_workspace.engine;
    writeProjectSupply(engine.supplyInputs(), engine.transformerModel());
}

void ResultsDisplay::flushPending() {
    m_deferring = false;
    Pending pending = std::move(m_pending);
    m_pending = Pending{};
    if (pending.figures)
        writeSystemFigures(*pending.figures);
    if (pending.load)
        writeTransformerLoad(*pending.load);
    if (pending.supply)
        writeSystemSupply(*pending.supply);
    if (pending.problem)
        writeProblemMessage(*pending.problem);
}

// --- a system's figures ---

void ResultsDisplay::systemResultsReady(const engine::Engine& engine) {
    SystemFigures figures{engine.systemResults(), engine.systemVerdicts()};
    if (m_deferring)
        m_pending.figures = figures;
    else
        writeSystemFigures(figures);
}

void ResultsDisplay::writeSystemFigures(const SystemFigures& s) {
    const ContributionFields& f = systemFields();
    const engine::SystemResults& r = s.results;
    for (const Pcc p : {Pcc1, Pcc2}) {
        set(f.fundamental[p], format(static_cast<double>(r.FundamentalAmps[p]), 1));
        set(f.harmonics[p], format(static_cast<double>(r.HarmonicAmps[p]), 1));
        set(f.iscLoad[p], format(static_cast<double>(r.IscToIl[p]), 1));
        set(f.vThd[p], format(static_cast<double>(r.VoltageThdPct[p]), 1));
        set(f.iTdd[p], format(static_cast<double>(r.CurrentThdPct[p]), 1));
        set(f.special[p], yesNo(s.verdicts[p].Special));
        set(f.general[p], yesNo(s.verdicts[p].General));
        set(f.dedicated[p], yesNo(s.verdicts[p].Dedicated));
        set(f.iec[p], yesNo(s.verdicts[p].Iec));
    }
}

void ResultsDisplay::systemSupplyReady(const engine::Engine& engine) {
    SystemSupply supply{engine.supplyInputs(), engine.transformerModel(), 0.0};
    const engine::SystemTable& systems = m_workspace.systems;
    if (const int n = engine.calculatedSystemIndex(); systems.isValid(n)) {
        const engine::SystemRecord& record = systems.slot(n);
        const float power = m_workspace.options.UseKilowatts ? record.MotorKw : record.MotorHp;
        supply.load = record.Quantity * static_cast<double>(power);
    }
    if (m_deferring)
        m_pending.supply = supply;
    else
        writeSystemSupply(supply);
}

void ResultsDisplay::writeSystemSupply(const SystemSupply& s) {
    set(QStringLiteral("lblContributionFrequencyValue"),
        format(static_cast<double>(s.supply.SourceFrequency), 0));
    set(QStringLiteral("lblUtilityKvaValue"), format(static_cast<double>(s.supply.Pcc1Kva), 0));
    set(QStringLiteral("lblUserKvaValue"), format(static_cast<double>(s.supply.Pcc2Kva), 0));
    set(QStringLiteral("lblUtilityVoltageValue"),
        format(static_cast<double>(s.supply.Pcc1Volts), 0));
    set(QStringLiteral("lblUserVoltageValue"), format(static_cast<double>(s.supply.Pcc2Volts), 0));
    set(QStringLiteral("lblUtilityZValue"),
        format(static_cast<double>(s.supply.Pcc1ImpedancePct), 2));
    set(QStringLiteral("lblUserZValue"), format(static_cast<double>(s.supply.Pcc2ImpedancePct), 2));
    set(QStringLiteral("lblUtilityIscValue"),
        format(static_cast<double>(s.transformer.Pcc1ShortCircuitAmps), 0));
    set(QStringLiteral("lblUserIscValue"),
        format(static_cast<double>(s.transformer.Pcc2ShortCircuitAmps), 0));
    set(QStringLiteral("lblContributionLoadValue"), format(s.load, 0));
    set(QStringLiteral("lblContributionLoadUnits"), powerUnit());
}

// --- transformer loads and the problem message ---

void ResultsDisplay::transformerLoadReady(const engine::Engine& engine) {
    if (m_deferring)
        m_pending.load = engine.transformerLoad();
    else
        writeTransformerLoad(engine.transformerLoad());
}

void ResultsDisplay::ShowTransformerLoad() {
    writeTransformerLoad(m_workspace.engine.transformerLoad());
}

void ResultsDisplay::ShowTransformerLoad(const engine::TransformerLoad& load) {
    writeTransformerLoad(load);
}

void ResultsDisplay::writeTransformerLoad(const engine::TransformerLoad& load) {
    const double loads[] = {static_cast<double>(load.Pcc1.LoadPct),
                            static_cast<double>(load.Pcc2.LoadPct)};
    static const QString trLoad[] = {QStringLiteral("PCC1_TR_LOAD"),
                                     QStringLiteral("PCC2_TR_LOAD")};
    static const QString pageLoad[] = {QStringLiteral("PCC1LOAD"), QStringLiteral("PCC2LOAD")};
    for (std::size_t i = 0; i < 2; ++i) {
        const QString figure = format(loads[i], 1);
        set(trLoad[i], QStringLiteral("Load: (") + figure + QStringLiteral(" %)"));
        set(pageLoad[i], figure + QStringLiteral(" %"));
        m_blinker.setLoad(static_cast<int>(i) + 1, loads[i]);
    }
}

void ResultsDisplay::problemMessageChanged(const std::string& message) {
    if (m_deferring)
        m_pending.problem = message;
    else
        writeProblemMessage(message);
}

void ResultsDisplay::writeProblemMessage(const std::string& message) {
    set(QStringLiteral("ErrorMessage"), QString::fromStdString(message));
}

void ResultsDisplay::calculationError(engine::CalcError error) {
    // What the calculation reached is on the form before the box appears.
    if (m_deferring)
        flushPending();
    const std::string_view text = engine::CalcErrorText(error);
    m_messages.showMessage(project::MessageKind::Error,
                           QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())),
                           project::MessageButtons::Ok);
}

// --- the project's figures ---

void ResultsDisplay::projectTotalsReady(const engine::Engine& engine) {
    // The systems' pass is over: what it kept back goes first.
    flushPending();
    const ContributionFields& f = projectFields();
    const engine::ProjectTotals& t = engine.projectTotals();
    const engine::PreExistingSystem& pre = engine.preExisting();
    for (const Pcc p : {Pcc1, Pcc2}) {
        set(f.fundamental[p], format(static_cast<double>(t.FundamentalAmps[p]), 1));
        set(f.harmonics[p], format(static_cast<double>(t.HarmonicAmps[p]), 1));
        set(f.iscLoad[p], format(static_cast<double>(t.IscToIl[p]), 1));
        // The pre-existing voltage THD folded into the estimated one, for display only.
        set(f.vThd[p], format(DisplayedVoltageThd(engine, p), 1));
        set(f.iTdd[p], format(static_cast<double>(t.CurrentThdPct[p]), 1));
    }
    const bool preExisting = std::round(pre.Irms) != 0.0 || std::round(pre.VthdPct) != 0.0 ||
                             std::round(pre.IthdPct) != 0.0;
    m_workspace.form.setVisible(QStringLiteral("pnlStep5Note"), preExisting);
}

void ResultsDisplay::projectSupplyReady(const engine::Engine& engine) {
    m_projectTotalPower = ComputeProjectTotalPower(m_workspace);
    writeProjectSupply(engine.supplyInputs(), engine.transformerModel());
    const engine::TransformerLoad& load = engine.transformerLoad();
    set(QStringLiteral("PCC1LOAD"),
        format(static_cast<double>(load.Pcc1.LoadPct), 1) + QStringLiteral(" %"));
    set(QStringLiteral("PCC2LOAD"),
        format(static_cast<double>(load.Pcc2.LoadPct), 1) + QStringLiteral(" %"));
}

void ResultsDisplay::writeProjectSupply(const engine::SupplyInputs& s,
                                        const engine::TransformerModel& t) {
    set(QStringLiteral("lblStep5FrequencyValue"),
        format(static_cast<double>(s.SourceFrequency), 0));
    set(QStringLiteral("lblStep5KvaPcc1Value"), format(static_cast<double>(s.Pcc1Kva), 0));
    set(QStringLiteral("lblStep5KvaPcc2Value"), format(static_cast<double>(s.Pcc2Kva), 0));
    set(QStringLiteral("lblStep5VoltagePcc1Value"), format(static_cast<double>(s.Pcc1Volts), 0));
    set(QStringLiteral("lblStep5VoltagePcc2Value"), format(static_cast<double>(s.Pcc2Volts), 0));
    set(QStringLiteral("lblStep5ZPcc1Value"), format(static_cast<double>(s.Pcc1ImpedancePct), 2));
    set(QStringLiteral("lblStep5ZPcc2Value"), format(static_cast<double>(s.Pcc2ImpedancePct), 2));
    set(QStringLiteral("lblStep5IscPcc1Value"),
        format(static_cast<double>(t.Pcc1ShortCircuitAmps), 0));
    set(QStringLiteral("lblStep5IscPcc2Value"),
        format(static_cast<double>(t.Pcc2ShortCircuitAmps), 0));
    set(QStringLiteral("lblStep5LoadUnits"), powerUnit());
    set(QStringLiteral("lblStep5LoadValue"),
        format(static_cast<double>(m_projectTotalPower), 0) + u' ' + powerUnit());
}

void ResultsDisplay::projectVerdictsReady(const engine::Engine& engine) {
    const ContributionFields& f = projectFields();
    const engine::ComplianceVerdicts& v = engine.projectVerdicts();
    for (const Pcc p : {Pcc1, Pcc2}) {
        set(f.special[p], yesNo(v[p].Special));
        set(f.general[p], yesNo(v[p].General));
        set(f.dedicated[p], yesNo(v[p].Dedicated));
        set(f.iec[p], yesNo(v[p].Iec));
    }
    m_assessment.show(engine, m_workspace.options.SpecifyPcc1);
}

// --- charts ---

void ResultsDisplay::clearChart(ChartId id) {
    ChartData& c = m_charts.edit(id);
    c.values.fill(0.0);
    c.bars = 0;
}

void ResultsDisplay::setAxisTitles(std::initializer_list<ChartId> ids) {
    const bool real = m_workspace.options.ChartsInRealValues;
    for (const ChartId id : ids) {
        ChartData& c = m_charts.edit(id);
        c.leftAxisTitle = !real ? QStringLiteral("%")
                                : (c.voltage ? QStringLiteral("Volt") : QStringLiteral("Amps."));
    }
}

void ResultsDisplay::fillChart(ChartId id, const std::array<float, engine::kHarmonicOrders>& row,
                               bool tenth) {
    ChartData& c = m_charts.edit(id);
    // The scale search starts at the fundamental only when the option says so.
    const std::size_t first = m_workspace.options.ScaleWithFundamental ? 0 : 1;
    double largest = 0.0;
    for (std::size_t i = first; i < row.size(); ++i)
        largest = std::max(largest, static_cast<double>(row[i]));
    if (largest > 0.0) {
        c.automaticMaximum = false;
        c.maximum = largest;
        if (tenth)
            c.increment = largest / 10;
    } else {
        c.automaticMaximum = true;
    }
    for (std::size_t i = 0; i < row.size(); ++i)
        c.values[i] = static_cast<double>(row[i]);
    c.bars = kHarmonicOrders;
}

void ResultsDisplay::ShowTotalSystemCharts() {
    static constexpr ChartId kTotal[] = {ChartId::Pcc1CurrentTotal, ChartId::Pcc1VoltageTotal,
                                         ChartId::Pcc2CurrentTotal, ChartId::Pcc2VoltageTotal};
    for (const ChartId id : kTotal)
        clearChart(id);
    setAxisTitles({ChartId::Pcc1CurrentTotal, ChartId::Pcc1VoltageTotal, ChartId::Pcc2CurrentTotal,
                   ChartId::Pcc2VoltageTotal});

    const bool real = m_workspace.options.ChartsInRealValues;
    const Quantity current = real ? Quantity::CurrentAmps : Quantity::CurrentPct;
    const Quantity voltage = real ? Quantity::VoltageVolts : Quantity::VoltagePct;
    const engine::HarmonicStore& store = m_workspace.engine.harmonicStore();
    fillChart(ChartId::Pcc1CurrentTotal, store.row(current, Pcc1, TotalSlot), false);
    fillChart(ChartId::Pcc1VoltageTotal, store.row(voltage, Pcc1, TotalSlot), false);
    fillChart(ChartId::Pcc2CurrentTotal, store.row(current, Pcc2, TotalSlot), false);
    fillChart(ChartId::Pcc2VoltageTotal, store.row(voltage, Pcc2, TotalSlot), false);

    project::FormModel& form = m_workspace.form;
    const engine::SupplyInputs& s = m_workspace.engine.supplyInputs();
    const double phaseVolts[] = {static_cast<double>(s.Pcc1Volts) / std::sqrt(3.0),
                                 static_cast<double>(s.Pcc2Volts) / std::sqrt(3.0)};
    const QString fundamental = QStringLiteral("Fundamental (100%): ");
    for (const Pcc p : {Pcc1, Pcc2}) {
        const QString n = QString::number(p + 1);
        QString amps;
        QString volts;
        if (!real) {
            amps = fundamental + form.text(projectFields().fundamental[p]) + QStringLiteral(" A");
            volts =
                fundamental + QString::number(std::llround(phaseVolts[p])) + QStringLiteral(" V.");
        }
        form.setText(QStringLiteral("FUND_APMS_PCC") + n, amps);
        form.setText(QStringLiteral("FUND_VOLTS_PCC") + n, volts);
    }
    for (const ChartId id : kTotal)
        m_charts.notify(id);
}

void ResultsDisplay::ShowMiniChart() {
    const bool voltage = m_workspace.form.selection(QStringLiteral("chkVoltage")) == 1;
    m_workspace.form.setVisible(QStringLiteral("VTHD_CHART_MINI"), voltage);
    m_workspace.form.setVisible(QStringLiteral("ITHD_CHART_MINI"), !voltage);
}

void ResultsDisplay::ShowSystemCharts(int systemIndex) {
    static constexpr ChartId kSelected[] = {ChartId::Pcc1Current, ChartId::Pcc1Voltage,
                                            ChartId::Pcc2Current, ChartId::Pcc2Voltage};
    const engine::SystemTable& systems = m_workspace.systems;
    const int type = systems.isValid(systemIndex) ? systems.slot(systemIndex).ApplicationType : -1;
    ShowPageCharts(m_workspace.engine, type);

    for (const ChartId id : kSelected)
        clearChart(id);
    setAxisTitles(
        {ChartId::Pcc1Current, ChartId::Pcc1Voltage, ChartId::Pcc2Current, ChartId::Pcc2Voltage});
    const int slot = engine::ResultSlot(type);
    if (slot >= 0) {
        const bool real = m_workspace.options.ChartsInRealValues;
        const Quantity current = real ? Quantity::CurrentAmps : Quantity::CurrentPct;
        const Quantity voltage = real ? Quantity::VoltageVolts : Quantity::VoltagePct;
        const engine::HarmonicStore& store = m_workspace.engine.harmonicStore();
        fillChart(ChartId::Pcc1Current, store.row(current, Pcc1, slot), false);
        fillChart(ChartId::Pcc1Voltage, store.row(voltage, Pcc1, slot), false);
        fillChart(ChartId::Pcc2Current, store.row(current, Pcc2, slot), false);
        fillChart(ChartId::Pcc2Voltage, store.row(voltage, Pcc2, slot), false);
    }
    for (const ChartId id : kSelected)
        m_charts.notify(id);
}

void ResultsDisplay::ShowPageCharts(const engine::Engine& engine, int applicationType) {
    clearChart(ChartId::CurrentMini);
    clearChart(ChartId::VoltageMini);
    setAxisTitles({ChartId::CurrentMini, ChartId::VoltageMini});
    ShowMiniChart();
    const int slot = engine::ResultSlot(applicationType);
    if (slot >= 0) {
        const bool real = m_workspace.options.ChartsInRealValues;
        const engine::HarmonicStore& store = engine.harmonicStore();
        fillChart(ChartId::CurrentMini,
                  store.row(real ? Quantity::CurrentAmps : Quantity::CurrentPct, Pcc2, slot), true);
        fillChart(ChartId::VoltageMini,
                  store.row(real ? Quantity::VoltageVolts : Quantity::VoltagePct, Pcc2, slot),
                  true);
    }
    m_charts.notify(ChartId::CurrentMini);
    m_charts.notify(ChartId::VoltageMini);
}

const QStringList& ResultsDisplay::ValueComboNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const ValueCombo& combo : kValueCombos)
            list << QString::fromLatin1(combo.name);
        return list;
    }();
    return names;
}

bool ResultsDisplay::ShowValues(const QString& comboName) {
    for (const ValueCombo& combo : kValueCombos) {
        if (comboName != QLatin1String(combo.name))
            continue;
        ChartData& c = m_charts.edit(combo.chart);
        c.valueLabelsVisible = m_workspace.form.selection(comboName) == 1;
        const project::ProgramOptions& o = m_workspace.options;
        c.valueFormat = resolutionFormat(combo.pcc == 1 ? o.Pcc1Resolution : o.Pcc2Resolution);
        m_charts.notify(combo.chart);
        return true;
    }
    return false;
}

void ResultsDisplay::ShowAllValues() {
    for (const QString& name : ValueComboNames())
        ShowValues(name);
}

}  // namespace quorvane::results
