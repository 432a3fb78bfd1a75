#include "cli/EstimateOutput.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ieee519.h"
#include "engine/Limits.h"
#include "project/FormModel.h"
#include "project/ParameterTable.h"
#include "project/UnitConversion.h"
#include "project/Workspace.h"
#include "results/ExactNumber.h"
#include "results/ResultsDisplay.h"

namespace quorvane::cli {

using namespace quorvane::engine;
using project::Workspace;

namespace {

// A small JSON writer that keeps the order of keys and prints numbers the way the
// command line promises (results::ExactNumber): 32-bit figures in their shortest exact
// form (at most 9 significant digits), doubles with 9 significant digits.
class JsonWriter {
  public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    // An object written on one line: {"a": 1, "b": 2}.
    void beginInlineObject() {
        open('{');
        m_inline.back() = true;
    }
    void endArray() { close(']'); }
    JsonWriter& key(const char* name) {
        separate();
        m_out += '"';
        m_out += name;
        m_out += "\": ";
        m_afterKey = true;
        return *this;
    }
    void value(float v) { raw(results::ExactNumber(v)); }
    void value(double v) { raw(results::ExactNumber(v)); }
    void value(int v) { raw(QByteArray::number(v)); }
    void value(bool v) { raw(v ? "true" : "false"); }
    void value(const QString& text) {
        QByteArray quoted = "\"";
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            if (c == u'"' || c == u'\\') {
                quoted += '\\';
                quoted += static_cast<char>(c);
            } else if (c < 0x20) {
                quoted += QByteArray("\\u00") + QByteArray::number(c, 16).rightJustified(2, '0');
            } else {
                quoted += QString(ch).toUtf8();
            }
        }
        quoted += '"';
        raw(quoted);
    }
    void null() { raw("null"); }
    template <typename Row> void numbers(const Row& row) {
        beginArray();
        m_inline.back() = true;
        for (float v : row)
            value(v);
        endArray();
    }
    QByteArray finish() { return m_out + '\n'; }

  private:
    void separate() {
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (m_first.empty())
            return;
        if (!m_first.back())
            m_out += m_inline.back() ? ", " : ",";
        if (!m_inline.back()) {
            m_out += '\n';
            m_out += QByteArray(static_cast<qsizetype>(2 * m_first.size()), ' ');
        }
        m_first.back() = false;
    }
    void raw(const QByteArray& text) {
        separate();
        m_out += text;
    }
    void open(char bracket) {
        separate();
        m_out += bracket;
        m_first.push_back(true);
        m_inline.push_back(false);
    }
    void close(char bracket) {
        const bool empty = m_first.back();
        const bool isInline = m_inline.back();
        m_first.pop_back();
        m_inline.pop_back();
        if (!empty && !isInline) {
            m_out += '\n';
            m_out += QByteArray(static_cast<qsizetype>(2 * m_first.size()), ' ');
        }
        m_out += bracket;
    }

    QByteArray m_out;
    std::vector<bool> m_first;
    std::vector<bool> m_inline;
    bool m_afterKey = false;
};

void verdicts(JsonWriter& json, const PointVerdicts& v) {
    json.key("special").value(v.Special);
    json.key("general").value(v.General);
    json.key("dedicated").value(v.Dedicated);
    json.key("iec").value(v.Iec);
}

void criterion(JsonWriter& json, const char* name, const Ieee519Criterion& c, bool withOrder) {
    json.key(name).beginInlineObject();
    if (withOrder)
        json.key("order").value(c.order);
    json.key("value").value(c.value);
    json.key("limit").value(c.limit);
    json.key("pass").value(c.pass);
    json.endObject();
}

void assessmentPoint(JsonWriter& json, const char* name,
                     const std::optional<Ieee519PointResult>& point) {
    json.key(name);
    if (!point) {
        json.null();
        return;
    }
    json.beginObject();
    json.key("pass").value(point->pass);
    criterion(json, "voltageThd", point->voltageThd, false);
    criterion(json, "voltageWorst", point->voltageWorst, true);
    criterion(json, "tdd", point->tdd, false);
    criterion(json, "currentWorst", point->currentWorst, true);
    json.endObject();
}

struct ProjectSnapshot {
    SupplyInputs supply;
    TransformerModel transformer;
    ProjectTotals totals;
    ComplianceVerdicts verdicts;
    TransformerLoad load;
    std::string problem;
};

QString powerUnit(const Workspace& w) {
    return w.options.UseKilowatts ? QStringLiteral("kW") : QStringLiteral("HP");
}

}  // namespace

QByteArray EstimateJson(const QString& file, Workspace& w, const std::optional<CalcError>& error) {
    Engine& engine = w.engine;
    // The per-system runs below rewrite the engine's last-calculation state.
    const ProjectSnapshot p{engine.supplyInputs(),    engine.transformerModel(),
                            engine.projectTotals(),   engine.projectVerdicts(),
                            engine.transformerLoad(), engine.problemMessage()};
    const PreExistingSystem pre = engine.preExisting();
    // Judged on the project totals as the refresh left them.
    std::array<Ieee519Assessment, kIeee519Editions.size()> assessments;
    for (std::size_t i = 0; i < kIeee519Editions.size(); ++i)
        assessments[i] = AssessIeee519(engine, kIeee519Editions[i], w.options.SpecifyPcc1);

    JsonWriter json;
    json.beginObject();
    json.key("file").value(file);
    json.key("powerUnit").value(powerUnit(w));

    json.key("supply").beginObject();
    json.key("frequencyHz").value(p.supply.SourceFrequency);
    json.key("transformerSpecMode").value(static_cast<int>(engine.transformerSpecMode()));
    const std::pair<const char*, std::array<float, 4>> supplyPoints[] = {
        {"pcc1",
         {p.supply.Pcc1Kva, p.supply.Pcc1Volts, p.supply.Pcc1ImpedancePct, p.supply.Pcc1Isc}},
        {"pcc2",
         {p.supply.Pcc2Kva, p.supply.Pcc2Volts, p.supply.Pcc2ImpedancePct, p.supply.Pcc2Isc}},
    };
    for (const auto& [name, values] : supplyPoints) {
        json.key(name).beginObject();
        json.key("kva").value(values[0]);
        json.key("volts").value(values[1]);
        json.key("impedancePct").value(values[2]);
        json.key("isc").value(values[3]);
        json.endObject();
    }
    json.key("preExisting").beginObject();
    json.key("irms").value(pre.Irms);
    json.key("ithdPct").value(pre.IthdPct);
    json.key("vthdPct").value(pre.VthdPct);
    json.endObject();
    json.endObject();

    json.key("transformer").beginObject();
    const std::pair<const char*, std::array<float, 3>> transformerPoints[] = {
        {"pcc1",
         {p.transformer.Pcc1FullLoadAmps, p.transformer.Pcc1ShortCircuitAmps,
          p.transformer.Pcc1InductanceUh}},
        {"pcc2",
         {p.transformer.Pcc2FullLoadAmps, p.transformer.Pcc2ShortCircuitAmps,
          p.transformer.Pcc2InductanceUh}},
    };
    for (const auto& [name, values] : transformerPoints) {
        json.key(name).beginObject();
        json.key("fullLoadAmps").value(values[0]);
        json.key("shortCircuitAmps").value(values[1]);
        json.key("inductanceUh").value(values[2]);
        json.endObject();
    }
    json.key("voltageRatio").value(p.transformer.VoltageRatio);
    json.endObject();

    json.key("systems").beginArray();
    for (int i = 1; i <= w.systems.count(); ++i) {
        const SystemRecord& record = w.systems.slot(i);
        engine.Calculate_Single_System(w.systems, i);
        const SystemResults& r = engine.systemResults();
        json.beginObject();
        json.key("number").value(i);
        json.key("title").value(w.project.SystemTitle(i));
        json.key("applicationType").value(static_cast<int>(record.ApplicationType));
        json.key("quantity").value(static_cast<int>(record.Quantity));
        json.key("motorKw").value(record.MotorKw);
        json.key("motorHp").value(record.MotorHp);
        json.key("motorEfficiency").value(record.MotorEfficiency);
        json.key("inputKw").value(r.InputKw);
        json.key("lineAmps").value(r.LineAmps);
        json.key("shortCircuitRatio").value(r.ShortCircuitRatio);
        for (const Pcc point : {Pcc1, Pcc2}) {
            json.key(point == Pcc1 ? "pcc1" : "pcc2").beginObject();
            json.key("fundamentalAmps").value(r.FundamentalAmps[point]);
            json.key("harmonicAmps").value(r.HarmonicAmps[point]);
            json.key("currentThdPct").value(r.CurrentThdPct[point]);
            json.key("voltageThdPct").value(r.VoltageThdPct[point]);
            json.key("iscToIl").value(r.IscToIl[point]);
            json.key("kFactor").value(r.KFactor[point]);
            verdicts(json, engine.systemVerdicts()[point]);
            json.endObject();
        }
        json.endObject();
    }
    json.endArray();

    json.key("project").beginObject();
    for (const Pcc point : {Pcc1, Pcc2}) {
        json.key(point == Pcc1 ? "pcc1" : "pcc2").beginObject();
        json.key("fundamentalAmps").value(p.totals.FundamentalAmps[point]);
        json.key("harmonicAmps").value(p.totals.HarmonicAmps[point]);
        json.key("rmsAmps").value(p.totals.RmsAmps[point]);
        json.key("currentThdPct").value(p.totals.CurrentThdPct[point]);
        json.key("voltageThdPct").value(p.totals.VoltageThdPct[point]);
        json.key("displayedVoltageThdPct").value(results::DisplayedVoltageThd(engine, point));
        json.key("iscToIl").value(p.totals.IscToIl[point]);
        json.key("kFactor").value(p.totals.KFactor[point]);
        verdicts(json, p.verdicts[point]);
        json.endObject();
    }
    json.key("totalPower").value(results::ComputeProjectTotalPower(w));
    json.key("tddLimitPct").value(IeeeTddLimitPct(IeeeBand(p.totals.IscToIl[Pcc2])));
    json.endObject();

    json.key("transformerLoad").beginObject();
    for (const Pcc point : {Pcc1, Pcc2}) {
        const TransformerLoadPoint& l = point == Pcc1 ? p.load.Pcc1 : p.load.Pcc2;
        json.key(point == Pcc1 ? "pcc1" : "pcc2").beginObject();
        json.key("eddyLossFactor").value(l.EddyLossFactor);
        json.key("kFactor").value(l.KFactor);
        json.key("deratingFactor").value(l.DeratingFactor);
        json.key("capacityAmps").value(l.CapacityAmps);
        json.key("currentAmps").value(l.CurrentAmps);
        json.key("loadPct").value(l.LoadPct);
        json.key("overloaded").value(l.overloaded());
        json.endObject();
    }
    json.endObject();

    json.key("problem").value(QString::fromStdString(p.problem));
    if (error)
        json.key("error").value(QString::fromLatin1(CalcErrorText(*error)));
    else
        json.key("error").null();

    const HarmonicStore& store = engine.harmonicStore();
    json.key("spectra").beginObject();
    for (const Pcc point : {Pcc1, Pcc2}) {
        json.key(point == Pcc1 ? "pcc1" : "pcc2").beginObject();
        json.key("currentAmps").numbers(store.row(Quantity::CurrentAmps, point, TotalSlot));
        json.key("currentPct").numbers(store.row(Quantity::CurrentPct, point, TotalSlot));
        json.key("voltageVolts").numbers(store.row(Quantity::VoltageVolts, point, TotalSlot));
        json.key("voltagePct").numbers(store.row(Quantity::VoltagePct, point, TotalSlot));
        json.endObject();
    }
    json.endObject();

    json.key("assessments").beginObject();
    for (std::size_t i = 0; i < kIeee519Editions.size(); ++i) {
        json.key(std::string(Ieee519EditionKey(kIeee519Editions[i])).c_str()).beginObject();
        assessmentPoint(json, "pcc2", assessments[i].pcc2);
        assessmentPoint(json, "pcc1", assessments[i].pcc1);
        json.endObject();
    }
    json.endObject();

    json.endObject();
    return json.finish();
}

QByteArray EstimateSummary(const QString& file, Workspace& w,
                           const std::optional<CalcError>& error) {
    const project::FormModel& form = w.form;
    auto text = [&form](const char* name) { return form.text(QString::fromLatin1(name)); };
    // Where PCC1 is not specified the page covers its columns; so does this summary.
    const bool pcc1 = !form.isVisible(QStringLiteral("shpStep5HideContributionPcc1"));

    QString out;
    auto line = [&out](const QString& s = {}) { out += s + u'\n'; };
    // Columns of 16 characters, right-aligned; a wider figure still keeps one blank
    // before it, so that no two figures run together.
    auto row = [&](const QString& caption, const QString& a, const QString& b,
                   const QString& unit = {}) {
        const QString suffix = unit.isEmpty() ? QString() : u' ' + unit;
        auto column = [](const QString& figure) { return u' ' + figure.rightJustified(15); };
        QString r = QStringLiteral("  %1").arg(caption, -20);
        if (pcc1)
            r += column(a + suffix);
        r += column(b + suffix);
        line(r);
    };
    auto figures = [&](const char* caption, const char* field, const char* unit = "") {
        const QString base = QString::fromLatin1(field);
        row(QString::fromLatin1(caption), form.text(base.arg(QStringLiteral("Pcc1"))),
            form.text(base.arg(QStringLiteral("Pcc2"))), QString::fromLatin1(unit));
    };

    line(QStringLiteral("Project file: %1").arg(file));
    line(QStringLiteral("Harmonics Estimation"));
    // The title is "Project: <No Name>" for a project without a name.
    const QString name = form.text(QStringLiteral("ProjectName"));
    line(name.isEmpty() ? w.project.ProjectTitle() : QStringLiteral("Project: %1").arg(name));
    line();
    line(QStringLiteral("Pre-existing System"));
    line(QStringLiteral("  I rms: %1 A   V THD: %2 %   I THD: %3 %")
             .arg(text("A116"), text("A114"), text("A115")));
    if (form.isVisible(QStringLiteral("pnlStep5Note")))
        line(QStringLiteral("  Note: Total system and IEEE 519 compliance calculation includes "
                            "pre-existing system defined above. Pre-existing system is not taken "
                            "into account for IEC compliance."));
    line();
    line(QStringLiteral("Total System (%1 systems)").arg(w.systems.count()));
    row(QString(), QStringLiteral("PCC1"), QStringLiteral("PCC2"));
    figures("Amps Fundamental:", "lblStep5AmpsFundamental%1Value", "A");
    figures("Amps Harmonics:", "lblStep5AmpsHarmonics%1Value", "A");
    figures("Isc/ILoad:", "lblStep5IscLoad%1Value");
    figures("V (THD):", "lblStep5VThd%1Value", "%");
    figures("I (TDD):", "lblStep5ITdd%1Value", "%");
    line();
    line(QStringLiteral("IEEE 519"));
    figures("Special", "lblStep5Special%1Value");
    figures("General", "lblStep5General%1Value");
    figures("Dedicated", "lblStep5Dedicated%1Value");
    line(QStringLiteral("Compliance IEC"));
    figures("IEC", "lblStep5Iec%1Value");
    line();
    line(QStringLiteral("Supply"));
    line(QStringLiteral("  Frequency: %1 Hz").arg(text("lblStep5FrequencyValue")));
    row(QString(), QStringLiteral("Utility (PCC1)"), QStringLiteral("User (PCC2)"));
    figures("Rating:", "lblStep5Kva%1Value", "kVA");
    figures("Voltage:", "lblStep5Voltage%1Value", "V");
    figures("Impedance:", "lblStep5Z%1Value", "%");
    figures("Isc:", "lblStep5Isc%1Value", "A");
    row(QStringLiteral("Transformer load:"), text("PCC1LOAD"), text("PCC2LOAD"));
    line(QStringLiteral("  Load: %1").arg(text("lblStep5LoadValue")));
    if (const QString problem = text("ErrorMessage"); !problem.isEmpty()) {
        line();
        line(problem);
    }
    if (error) {
        line();
        line(QString::fromLatin1(CalcErrorText(*error)));
    }
    return out.toUtf8();
}

}  // namespace quorvane::cli
