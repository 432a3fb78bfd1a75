// The report's content: the step-5 choices, the checks before a report, and the pages
// with every named object filled from the figures on screen. The summary is read from the
// step-4 page and the project's figures; each system's pages from its own calculation,
// made when the system's turn comes, as the "Harmonics Contribution" tab shows it.
#include <QImageReader>
#include <QRegularExpression>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/Limits.h"
#include "project/FormModel.h"
#include "project/Messages.h"
#include "project/ParameterTable.h"
#include "project/Project.h"
#include "project/ReportChoiceSettings.h"
#include "project/Settings.h"
#include "project/SystemsList.h"
#include "project/Workspace.h"
#include "report/ReportDocument.h"
#include "results/ResultsDisplay.h"

namespace quorvane::report {

using engine::Pcc;
using engine::Pcc1;
using engine::Pcc2;
using results::ChartId;

QString ReportPage::text(const QString& name) const {
    const auto it = fields.constFind(name);
    return it == fields.cend() ? QString() : it->text;
}

bool ReportPage::isVisible(const QString& name) const {
    const auto it = fields.constFind(name);
    return it == fields.cend() || it->visible;
}

namespace {

// --- the choices ---

// Applies one stored or shown choice to the report's choices by its control's name.
void applyChoice(ReportChoices& choices, const QString& control, bool checked) {
    static const QString kGraphs[] = {QStringLiteral("G1"), QStringLiteral("G2"),
                                      QStringLiteral("G3"), QStringLiteral("G4"),
                                      QStringLiteral("G5"), QStringLiteral("G6")};
    for (std::size_t i = 0; i < choices.graphs.size(); ++i)
        if (control == kGraphs[i])
            choices.graphs[i] = checked;
    if (control == u"PAGE_R1")
        choices.summaryOnly = checked;
    else if (control == u"PAGE_R2B")
        choices.systemData = checked;
    else if (control == u"PAGE_R2C")
        choices.chartPages = checked;
    else if (control == u"PAGE_R2D")
        choices.assessment = checked;
    // "PAGE_R2" is the other side of "PAGE_R1" and adds nothing.
}

// --- the checks ---

// Preview and export end it with ".!", print and e-mail with "!".
const QString kNoActiveProject = QStringLiteral(
    "There is currently no active project, click on New under the File menu to start a project");
// A problem line longer than this stops every report path.
constexpr qsizetype kLongestHarmlessProblemLine = 10;

// --- cells ---

const QString kPcc1Caption = QStringLiteral("PCC1");
const QString kPcc2Caption = QStringLiteral("PCC2");

QString twoLines(const QString& pcc1, const QString& pcc2) {
    return pcc1 + u'\r' + pcc2;
}

// A cell that shows PCC1 only when the utility transformer is specified.
QString pointsCell(bool pcc1Specified, const QString& pcc1, const QString& pcc2) {
    return pcc1Specified ? twoLines(pcc1, pcc2) : pcc2;
}

// A memo's lines, whatever ends them, as the report's lines ("\r" between them).
QString memoLines(const QString& memo) {
    static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
    return memo.split(kLineEnd).join(u'\r');
}

class FieldWriter {
  public:
    explicit FieldWriter(QHash<QString, ReportField>& fields) : m_fields(fields) {}
    void text(const char* name, const QString& text) {
        m_fields.insert(QString::fromLatin1(name), ReportField{text, true});
    }
    void visible(const char* name, bool visible) {
        m_fields.insert(QString::fromLatin1(name), ReportField{QString(), visible});
    }
    // A text that is shown only when `visible`; empty while hidden.
    void textIf(const char* name, bool visible, const QString& text) {
        m_fields.insert(QString::fromLatin1(name),
                        ReportField{visible ? text : QString(), visible});
    }

  private:
    QHash<QString, ReportField>& m_fields;
};

// --- the summary page ---

// The PCC1 and PCC2 texts of a step-4 field pair, e.g. "lblStep5ITdd%1Value".
struct FieldTexts {
    QString pcc1, pcc2;
};
FieldTexts formPair(const project::FormModel& form, const char* pattern) {
    const QString base = QString::fromLatin1(pattern);
    return {form.text(base.arg(QStringLiteral("Pcc1"))),
            form.text(base.arg(QStringLiteral("Pcc2")))};
}

// The company logo, when the file exists and loads; a null image otherwise.
QImage loadLogo(const QString& fileName) {
    if (fileName.isEmpty())
        return {};
    QImageReader reader(fileName);
    return reader.read();
}

ReportPage summaryPage(const project::Workspace& w, const results::ResultsDisplay& display,
                       QImage& logo) {
    const project::FormModel& form = w.form;
    const project::ProgramOptions& options = w.options;
    const engine::Engine& engine = w.engine;
    const bool pcc1 = options.SpecifyPcc1;
    auto f0 = [&display](double v) { return display.format(v, 0); };
    auto f1 = [&display](double v) { return display.format(v, 1); };
    auto f2 = [&display](double v) { return display.format(v, 2); };
    auto d = [](float v) { return static_cast<double>(v); };

    ReportPage page;
    page.role = PageRole::Summary;
    FieldWriter out(page.fields);

    // The pre-existing system. The note line follows the step-4 note panel, which is
    // hidden until the display shows it.
    const QString notePanel = QStringLiteral("pnlStep5Note");
    out.visible("Line2", form.hasVisible(notePanel) && form.isVisible(notePanel));
    const engine::PreExistingSystem& pre = engine.preExisting();
    const bool preExisting = pre.Irms != 0.0 || pre.IthdPct != 0.0 || pre.VthdPct != 0.0;
    for (const char* name : {"PRE1", "PRE2", "PRE3", "PRE4", "PRE5", "PRESENT_TDD_SUMMARY"})
        out.visible(name, preExisting);
    out.textIf("IRMS_SUMMARY", pre.Irms != 0.0, QStringLiteral("I (RMS): ") + f0(pre.Irms) + u'A');
    out.textIf("ITHD_SUMMARY", pre.IthdPct != 0.0,
               QStringLiteral("I (THD): ") + f1(pre.IthdPct) + u'%');
    out.textIf("VTHD_SUMMARY", pre.VthdPct != 0.0,
               QStringLiteral("V (THD): ") + f1(pre.VthdPct) + u'%');

    // The project and its supply.
    const QString projectName = form.text(QStringLiteral("ProjectName"));
    out.text("PROJECT_NAME_FIELD", projectName);
    out.text("PROJECT_NO_FIELD", projectName);
    out.text("SUMMARY_PAGE_UTILITY_LABEL", form.text(QStringLiteral("UtilityName")));
    out.text("SUMMARY_TOTAL_POWER",
             f0(std::round(d(display.ProjectTotalPower()))) +
                 (options.UseKilowatts ? QStringLiteral(" kW") : QStringLiteral(" HP")));

    const engine::SupplyInputs& s = engine.supplyInputs();
    const engine::TransformerModel& t = engine.transformerModel();
    out.text("XFMR_FREQ_DATA_M1", twoLines(f0(d(s.SourceFrequency)), f0(d(s.SourceFrequency))));
    out.text("XFMR_RATING_DATA_M1", twoLines(f0(d(s.Pcc1Kva)), f0(d(s.Pcc2Kva))));
    out.text("XFMR_IMPEDANCE_DATA_M1",
             twoLines(f2(d(s.Pcc1ImpedancePct)), f2(d(s.Pcc2ImpedancePct))));
    out.text("XFMR_SECVOLT_DATA_M1", twoLines(f0(d(s.Pcc1Volts)), f0(d(s.Pcc2Volts))));
    const auto both = [&form](const char* pattern) {
        const FieldTexts texts = formPair(form, pattern);
        return twoLines(texts.pcc1, texts.pcc2);
    };
    const auto conditional = [&form, pcc1](const char* pattern) {
        const FieldTexts texts = formPair(form, pattern);
        return pointsCell(pcc1, texts.pcc1, texts.pcc2);
    };
    out.text("XFMR_ISC_DATA_M1", both("lblStep5Isc%1Value"));

    // Currents.
    out.text("XFMR_RATED_AMPS_DATA_M1",
             twoLines(f0(d(t.Pcc1FullLoadAmps)), f0(d(t.Pcc2FullLoadAmps))));
    out.text("XFMR_FUND_AMPS_DATA_M1", both("lblStep5AmpsFundamental%1Value"));
    out.text("XMFR_HARM_AMPS_DATA_M1", both("lblStep5AmpsHarmonics%1Value"));
    const engine::ProjectTotals& totals = engine.projectTotals();
    out.text("XFMR_TOTAL_AMPS_DATA_M1",
             twoLines(f1(d(totals.RmsAmps[Pcc1])), f1(d(totals.RmsAmps[Pcc2]))));

    // The harmonic summary.
    const QString locations = pointsCell(pcc1, kPcc1Caption, kPcc2Caption);
    out.text("LOCATION_PCC_01", locations);
    out.text("LOCATION_PCC_02", locations);
    out.text("ITHD_DATA_PCT_M1", conditional("lblStep5ITdd%1Value"));
    out.text("VTHD_DATA_PCT_M1", conditional("lblStep5VThd%1Value"));
    out.text("ISCILOAD_DATA_M1", conditional("lblStep5IscLoad%1Value"));
    const engine::TransformerLoad& load = engine.transformerLoad();
    const bool showLoad = options.ReportTransformerLoad;
    out.textIf("TRANSFORMER_LOAD", showLoad,
               pointsCell(pcc1, f1(d(load.Pcc1.LoadPct)), f1(d(load.Pcc2.LoadPct))));
    out.visible("TRANSFORMER_LOAD_LABEL", showLoad);
    // One decimal without grouping, whatever the user's separators.
    const double limit = engine::IeeeTddLimitPct(engine::IeeeBand(d(totals.IscToIl[Pcc2])));
    const results::NumberSeparators ungrouped{QString(), display.separators().decimal};
    out.text("DISTORTIONLIMITS",
             results::FormatNumber(limit, 1, ungrouped) + QStringLiteral("% TDD"));

    // Compliance.
    out.text("COMPLIANCE_SPECIAL_M1", conditional("lblStep5Special%1Value"));
    out.text("COMPLIANCE_GENERAL_M1", conditional("lblStep5General%1Value"));
    out.text("COMPLIANCE_DEDICATED_M1", conditional("lblStep5Dedicated%1Value"));
    out.text("COMPLIANCE_IEC_M1", conditional("lblStep5Iec%1Value"));

    // The company, the author and the customer.
    out.text("COMPANY_INFO_FIELD", memoLines(options.CompanyInfo));
    out.text("PREPBY_INFO_FIELD", memoLines(options.PreparedBy));
    logo = loadLogo(options.LogoFileName);
    out.visible("COMPANY_LOGO_FIELD", !logo.isNull());
    const bool customer = options.ShowCustomerBlock;
    out.text("CUSTOMER_INFO_FIELD", customer ? display.CustomerLines().join(u'\r') : QString());
    out.visible("TO_Field", customer);
    out.visible("SHAPE2", customer);
    return page;
}

// --- the total-system chart page ---

ReportPage totalChartsPage(const results::ChartSet& charts, const ReportChoices& choices) {
    const bool current = choices.graphs[0];
    const bool voltage = choices.graphs[1];
    ReportPage page;
    page.role = PageRole::TotalSystemCharts;
    // PICTURE_HARMONIC_CURRENT holds the voltage chart when it is the only one chosen.
    std::optional<results::ChartData> first;
    if (current)
        first = charts.chart(ChartId::Pcc2CurrentTotal);
    else if (voltage)
        first = charts.chart(ChartId::Pcc2VoltageTotal);
    std::optional<results::ChartData> second;
    if (current && voltage)
        second = charts.chart(ChartId::Pcc2VoltageTotal);
    page.pictures = {std::move(first), std::move(second)};
    return page;
}

const QString kAssessmentNote = QStringLiteral(
    "These assessments against IEEE 519-2014 and IEEE 519-2022 are additions beside the IEEE "
    "519-1992 verdicts of the summary, which they do not change.");

// --- the pages of each system ---

// Which of a system's pages the choices show.
struct SystemPagePlan {
    bool dataPage = false;
    std::vector<ChartId> charts;  // the chosen charts, in slot order
    int chartPageCount = 0;       // 0, 1 (Page4) or 2 (Page4 and Page5)
};

constexpr int kSlotsPerChartPage = 2;

SystemPagePlan planSystemPages(const ReportChoices& choices) {
    SystemPagePlan plan;
    plan.dataPage = choices.systemData || !choices.chartPages;
    if (!choices.chartPages)
        return plan;
    static constexpr ChartId kSystemCharts[] = {ChartId::Pcc1Current, ChartId::Pcc1Voltage,
                                                ChartId::Pcc2Current, ChartId::Pcc2Voltage};
    for (std::size_t i = 0; i < std::size(kSystemCharts); ++i)
        if (choices.graphs[i + 2])
            plan.charts.push_back(kSystemCharts[i]);
    plan.chartPageCount =
        (static_cast<int>(plan.charts.size()) + kSlotsPerChartPage - 1) / kSlotsPerChartPage;
    return plan;
}

// The engine's hand-offs go to the display, all but the calculation errors: the
// preparation shows no message.
class SilentObserver : public engine::EngineObserver {
  public:
    explicit SilentObserver(engine::EngineObserver& display) : m_display(display) {}
    void systemResultsReady(const engine::Engine& e) override { m_display.systemResultsReady(e); }
    void systemSupplyReady(const engine::Engine& e) override { m_display.systemSupplyReady(e); }
    void transformerLoadReady(const engine::Engine& e) override {
        m_display.transformerLoadReady(e);
    }
    void projectTotalsReady(const engine::Engine& e) override { m_display.projectTotalsReady(e); }
    void projectSupplyReady(const engine::Engine& e) override { m_display.projectSupplyReady(e); }
    void projectVerdictsReady(const engine::Engine& e) override {
        m_display.projectVerdictsReady(e);
    }
    void problemMessageChanged(const std::string& message) override {
        m_display.problemMessageChanged(message);
    }
    void calculationError(engine::CalcError) override {}

  private:
    engine::EngineObserver& m_display;
};

// Hands the engine to an observer for a scope, then back to the display.
class ObserverScope {
  public:
    ObserverScope(engine::Engine& engine, engine::EngineObserver& during,
                  engine::EngineObserver& after)
        : m_engine(engine), m_after(after) {
        m_engine.setObserver(&during);
    }
    ~ObserverScope() { m_engine.setObserver(&m_after); }
    ObserverScope(const ObserverScope&) = delete;
    ObserverScope& operator=(const ObserverScope&) = delete;

  private:
    engine::Engine& m_engine;
    engine::EngineObserver& m_after;
};

// Shows system `n` as the wizard does: its record in the system inputs, its calculation on
// the "Harmonics Contribution" tab and its charts. True when the calculation reached the
// tab (an arithmetic failure ends it before).
bool showSystem(project::Workspace& w, results::ResultsDisplay& display, int n) {
    w.project.Transfer_Record_To_System(n);
    project::set_fields(0, w.parameters, w.form);
    const engine::CalcStatus status = w.engine.Calculate_Single_System(w.systems, n);
    display.ShowSystemCharts(n);
    // The tab is written at the calculation's last step, before the transformer loading.
    constexpr int kDisplayStep = 12;
    return !status.failed || status.step >= kDisplayStep;
}

QString motorPowerText(const engine::SystemRecord& record, bool kilowatts,
                       const results::ResultsDisplay& display) {
    const double power = static_cast<double>(record.Quantity) *
                         static_cast<double>(kilowatts ? record.MotorKw : record.MotorHp);
    // One decimal while the figure stays below 1000 at one decimal, none from there on.
    const bool small = std::abs(std::round(power * 10.0) / 10.0) < 1000.0;
    const QString figure = display.format(power, small ? 1 : 0);
    return figure + (kilowatts ? QStringLiteral(" kW") : QStringLiteral("HP"));
}

// The per-system variables of system `n`, just calculated; `tabWritten` says whether its
// calculation wrote the "Harmonics Contribution" tab.
QHash<QString, ReportField> systemFields(const project::Workspace& w,
                                         const results::ResultsDisplay& display, int n,
                                         bool tabWritten) {
    const project::FormModel& form = w.form;
    const engine::Engine& engine = w.engine;
    const engine::SystemRecord& record = w.systems.slot(n);
    const bool pcc1 = w.options.SpecifyPcc1;
    const bool linear =
        engine::GetSystemCategory(record.ApplicationType) == engine::SystemCategory::Linear;
    auto f1 = [&display](double v) { return display.format(v, 1); };
    auto d = [](float v) { return static_cast<double>(v); };

    QHash<QString, ReportField> fields;
    FieldWriter out(fields);
    const QString title = w.project.SystemTitle(n);
    for (const char* name :
         {"Application_Name", "Application_Name2", "Application_Name3", "System_ID01"})
        out.text(name, title);
    const std::string_view type = engine::ApplicationTypeCaption(record.ApplicationType);
    out.text("System_ID02", QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size())));
    const QString catalog = QString::fromLatin1(record.CatalogNumber.str().c_str());
    out.text("Field_Catalog01", catalog.isEmpty() ? QStringLiteral("N/A") : catalog);

    out.text("Field_MotorData_Label_01",
             linear ? QStringLiteral("Total Linear Power:") : QStringLiteral("Total Motor Power:"));
    out.text("Field_MotorData01", motorPowerText(record, w.options.UseKilowatts, display));
    out.text("Field_MotorData_Label_02", QStringLiteral("Motor Efficiency:"));
    out.text("Field_MotorData02", display.format(d(record.MotorEfficiency), 2));
    out.text("Field_MotorData_Label_03", linear ? QStringLiteral("Motor Power Factor:")
                                                : QStringLiteral("Drive Power Factor:"));
    out.text("Field_MotorData03",
             display.format(linear ? engine::LinearLoadPowerFactor(d(record.MotorHp))
                                   : engine::kDrivePowerFactor,
                            2));

    const engine::TransformerModel& t = engine.transformerModel();
    const engine::SystemResults& r = engine.systemResults();
    out.text("XFMR_RATED_AMPS_DATA", twoLines(display.format(d(t.Pcc1FullLoadAmps), 0),
                                              display.format(d(t.Pcc2FullLoadAmps), 0)));
    out.text("XFMR_FUND_AMPS_DATA",
             twoLines(f1(d(r.FundamentalAmps[Pcc1])), f1(d(r.FundamentalAmps[Pcc2]))));
    out.text("XMFR_HARM_AMPS_DATA",
             twoLines(f1(d(r.HarmonicAmps[Pcc1])), f1(d(r.HarmonicAmps[Pcc2]))));
    const auto total = [&r, d](Pcc p) {
        return std::hypot(d(r.FundamentalAmps[p]), d(r.HarmonicAmps[p]));
    };
    out.text("XFMR_TOTAL_AMPS_DATA", twoLines(f1(total(Pcc1)), f1(total(Pcc2))));

    const QString locations = pointsCell(pcc1, kPcc1Caption, kPcc2Caption);
    out.text("LOCATION_PCC_03", locations);
    out.text("LOCATION_PCC_04", locations);
    const auto figures = [&](const std::array<float, engine::kPointCount>& values) {
        return pointsCell(pcc1, f1(d(values[Pcc1])), f1(d(values[Pcc2])));
    };
    out.text("ITHD_DATA_PCT", figures(r.CurrentThdPct));
    out.text("VTHD_DATA_PCT", figures(r.VoltageThdPct));
    out.text("ISCILOAD_DATA", figures(r.IscToIl));

    // The verdicts as the tab shows them; a calculation that ended before the tab has the
    // verdicts it was reset to.
    const engine::ComplianceVerdicts& v = engine.systemVerdicts();
    struct Verdict {
        const char* variable;
        const char* tabField;  // "%1" is Pcc1 or Pcc2
        bool engine::PointVerdicts::*complies;
    };
    static constexpr Verdict kVerdicts[] = {
        {"COMPLIANCE_SPECIAL", "lblSpecial%1Ieee519", &engine::PointVerdicts::Special},
        {"COMPLIANCE_GENERAL", "lblGeneral%1Ieee519", &engine::PointVerdicts::General},
        {"COMPLIANCE_DEDICATED", "lblDedicated%1Ieee519", &engine::PointVerdicts::Dedicated},
        {"COMPLIANCE_IEC", "lblIec%1Iec", &engine::PointVerdicts::Iec},
    };
    for (const Verdict& verdict : kVerdicts) {
        FieldTexts texts;
        if (tabWritten) {
            texts = formPair(form, verdict.tabField);
        } else {
            auto yesNo = [](bool complies) {
                return complies ? QStringLiteral("Yes") : QStringLiteral("No");
            };
            texts = {yesNo(v[Pcc1].*verdict.complies), yesNo(v[Pcc2].*verdict.complies)};
        }
        out.text(verdict.variable, pointsCell(pcc1, texts.pcc1, texts.pcc2));
    }
    return fields;
}

}  // namespace

// Per point and edition the four criteria, and the orders that fail, voltage and current
// apart, each as "h5 61.2/12.0" (%).
ReportPage AssessmentReportPage(const results::Ieee519Assessments& assessments,
                                const results::NumberSeparators& separators) {
    ReportPage page;
    page.role = PageRole::Assessment;
    FieldWriter out(page.fields);
    out.text("ASSESSMENT_TITLE", QStringLiteral("IEEE 519-2014 / 2022 Assessment"));
    out.text("ASSESSMENT_NOTE", kAssessmentNote);

    ReportTable criteria{QStringLiteral("Criteria per point and edition"),
                         {QStringLiteral("Point"), QStringLiteral("Edition"),
                          QStringLiteral("Criterion"), QStringLiteral("Value %"),
                          QStringLiteral("Limit %"), QStringLiteral("Ratio"),
                          QStringLiteral("Result")},
                         {}};
    ReportTable failing{QStringLiteral("Orders over their limits (order value/limit, %)"),
                        {QStringLiteral("Point"), QStringLiteral("Edition"),
                         QStringLiteral("Voltage orders"), QStringLiteral("Current orders")},
                        {}};
    QStringList voltage;
    QStringList current;
    const auto closeGroup = [&](const QString& point, const QString& edition) {
        const QString none = QStringLiteral("None");
        failing.rows.append({point, edition, voltage.isEmpty() ? none : voltage.join(u", "),
                             current.isEmpty() ? none : current.join(u", ")});
        voltage.clear();
        current.clear();
    };
    const QList<results::Ieee519Row> rows = results::Ieee519Rows(assessments, separators);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const results::Ieee519Row& row = rows[i];
        if (row.failingOrder) {
            // "V h5" / "I h5" as "h5" in its column.
            (row.voltage ? voltage : current)
                .append(row.criterion.section(u' ', 1) + u' ' + row.value + u'/' + row.limit);
        } else {
            criteria.rows.append({row.point, row.edition, row.criterion, row.value, row.limit,
                                  row.ratio, row.result});
        }
        const bool last = i + 1 == rows.size() || rows[i + 1].point != row.point ||
                          rows[i + 1].edition != row.edition;
        if (last)
            closeGroup(row.point, row.edition);
    }
    page.tables = {std::move(criteria), std::move(failing)};
    return page;
}

ReportChoices ReportChoicesFromForm(const project::FormModel& form) {
    ReportChoices choices;
    for (const project::ReportChoiceSetting& setting : project::kReportChoiceSettings) {
        const QString control = QString::fromLatin1(setting.control);
        // A control the wizard never set shows its default.
        const bool checked =
            form.hasSelection(control) ? form.selection(control) == 1 : setting.defaultValue;
        applyChoice(choices, control, checked);
    }
    return choices;
}

ReportChoices ReportChoicesFromSettings(const project::TReg& settings) {
    ReportChoices choices;
    const QString section = QString::fromLatin1(project::kReportChoicesSection);
    for (const project::ReportChoiceSetting& setting : project::kReportChoiceSettings)
        applyChoice(
            choices, QString::fromLatin1(setting.control),
            settings.ReadBoolean(section, QString::fromLatin1(setting.key), setting.defaultValue));
    return choices;
}

bool CheckReportAllowed(ReportPath path, bool projectActive, const project::Workspace& workspace,
                        project::MessageSink& messages) {
    using project::MessageButtons;
    using project::MessageKind;
    if (!projectActive) {
        const bool withStop = path == ReportPath::Preview || path == ReportPath::Export;
        messages.showMessage(MessageKind::Information,
                             kNoActiveProject +
                                 (withStop ? QStringLiteral(".!") : QStringLiteral("!")),
                             MessageButtons::Ok);
        return false;
    }
    if (workspace.systems.count() == 0) {
        // As the save command says it of a project without systems.
        messages.showMessage(MessageKind::Confirmation,
                             QStringLiteral("Project does not contain any systems!"),
                             MessageButtons::Ok);
        return false;
    }
    const QString problem = workspace.form.text(QStringLiteral("ErrorMessage"));
    if (problem.size() > kLongestHarmlessProblemLine) {
        messages.showMessage(MessageKind::Error, problem, MessageButtons::Ok);
        return false;
    }
    return true;
}

std::optional<ReportDocument> PrepareReport(project::Workspace& workspace,
                                            results::ResultsDisplay& display,
                                            const ReportChoices& choices, const QDate& date,
                                            const PrepareProgress& progress) {
    ReportDocument document;
    document.date = date;
    document.projectName = workspace.form.text(QStringLiteral("ProjectName"));
    // The assessment as the step-4 panel shows it, when there is one.
    const std::optional<results::Ieee519Assessments>& assessments = display.assessment().last();
    const bool assessment = choices.assessment && assessments.has_value();
    if (choices.summaryOnly) {
        document.pages.append(summaryPage(workspace, display, document.logo));
        if (assessment)
            document.pages.append(AssessmentReportPage(*assessments, display.separators()));
        return document;
    }

    // The total-system charts stand as the refresh drew them; the systems below do not
    // touch them.
    if (choices.graphs[0] || choices.graphs[1])
        document.pages.append(totalChartsPage(display.charts(), choices));
    if (assessment)
        document.pages.append(AssessmentReportPage(*assessments, display.separators()));

    const SystemPagePlan plan = planSystemPages(choices);
    const std::vector<int> order = project::SaveOrder(workspace.project);
    const int total = static_cast<int>(order.size());
    SilentObserver silent(display);
    const ObserverScope scope(workspace.engine, silent, display);
    int done = 0;
    for (const int n : order) {
        const bool tabWritten = showSystem(workspace, display, n);
        const QHash<QString, ReportField> fields = systemFields(workspace, display, n, tabWritten);
        if (plan.dataPage) {
            ReportPage page;
            page.role = PageRole::SystemData;
            page.fields = fields;
            page.systemNumber = n;
            document.pages.append(std::move(page));
        }
        const results::ChartSet& charts = display.charts();
        for (int p = 0; p < plan.chartPageCount; ++p) {
            ReportPage page;
            page.role = PageRole::SystemCharts;
            page.fields = fields;
            page.systemNumber = n;
            for (int slot = 0; slot < kSlotsPerChartPage; ++slot) {
                const std::size_t i = static_cast<std::size_t>(p * kSlotsPerChartPage + slot);
                if (i < plan.charts.size())
                    page.pictures.append(charts.chart(plan.charts[i]));
                else
                    page.pictures.append(std::nullopt);
            }
            document.pages.append(std::move(page));
        }
        ++done;
        if (progress && !progress(done, total))
            return std::nullopt;
    }
    return document;
}

}  // namespace quorvane::report
