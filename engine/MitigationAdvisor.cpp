// The mitigation advisor.
//
// Method: a system's currents depend only on the system and the supply, and the project's
// currents are their in-phase sum, order by order, in slot order. So every converter
// system is calculated once for each of the thirteen front ends (a single-system
// calculation on a one-system table, on a copy of the engine), and a configuration is
// figured by summing its systems' rows with the project calculation's float rounding and
// computing the project figures from that sum (Engine::ComputeTotalsFromSummedCurrents):
// the same figures a full estimate of the changed project gives, at a fraction of its cost.
//
// The greedy search ranks changes with a double-precision model of the judged figures:
// each figure the target compares is either a root-sum-square of weighted harmonic
// currents (TDD, voltage THD, IEC's weighted harmonic current) or one weighted order; the
// project's excess is the sum of max(0, value / allowed − 1) over them, allowed being the
// limit less the margin. Each step takes the change with the largest excess removed per
// unit of added cost and checks the real figures of the result.
#include "engine/MitigationAdvisor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>
#include <queue>

#include "engine/CheckedMath.h"
#include "engine/Engine.h"
#include "engine/Ieee519.h"
#include "engine/Limits.h"

namespace quorvane::engine {

std::string_view AdvisorTargetKey(AdvisorTarget target) {
    switch (target) {
    case AdvisorTarget::Ieee519_1992:
        return "519-1992";
    case AdvisorTarget::Ieee519_2014:
        return "519-2014";
    case AdvisorTarget::Ieee519_2022:
        return "519-2022";
    }
    return {};
}

std::optional<AdvisorTarget> AdvisorTargetFromKey(std::string_view key) {
    for (AdvisorTarget t :
         {AdvisorTarget::Ieee519_1992, AdvisorTarget::Ieee519_2014, AdvisorTarget::Ieee519_2022})
        if (AdvisorTargetKey(t) == key)
            return t;
    return std::nullopt;
}

std::array<double, kApplicationTypeCount> DefaultFrontEndCosts() {
    std::array<double, kApplicationTypeCount> costs{};
    costs[0] = 0.0;    // linear load: never changed
    costs[1] = 0.0;    // 6 pulse
    costs[2] = 1.0;    // 3 % line reactor
    costs[4] = 1.3;    // 5 % line reactor
    costs[7] = 1.8;    // 8 % line reactor
    costs[3] = 2.0;    // 3 % DC-link reactor
    costs[5] = 3.0;    // 3 % line + 3 % DC-link reactor
    costs[6] = 3.3;    // 5 % line + 3 % DC-link reactor
    costs[9] = 6.0;    // 12 pulse, auto transformer
    costs[8] = 8.0;    // 12 pulse, isolation transformer
    costs[10] = 10.0;  // 18 pulse
    costs[11] = 13.0;  // 24 pulse
    costs[13] = 16.0;  // passive filter
    costs[12] = 22.0;  // active filter
    return costs;
}

namespace {

constexpr int kActiveFilter = 12;
constexpr int kSixPulse = 1;
constexpr std::size_t kOrders = kHarmonicOrders;
using Row = HarmonicStore::Row;
// A system's current rows at PCC1 and PCC2 (PCC3 mirrors PCC2).
using Rows = std::array<Row, 2>;
constexpr std::array<Pcc, 2> kSummedPoints = {Pcc1, Pcc2};

bool isConverter(int type) {
    return type >= 1 && type < kApplicationTypeCount;
}

double hinge(double ratio) {
    return ratio > 1.0 ? ratio - 1.0 : 0.0;
}

// One judged point of the ranking model.
struct PointModel {
    std::size_t point = 0;  // index into Rows: 0 PCC1, 1 PCC2
    // value = √(Σ w2[h] · I_h² + b2), compared with `allowed`.
    struct Rss {
        std::array<double, kOrders> w2{};
        double b2 = 0.0;
        double allowed = 0.0;
    };
    std::vector<Rss> rss;
    // value / allowed = perAmp[h] · I_h, for a current and a voltage limit of each order
    // (0: no limit).
    std::array<double, kOrders> currentPerAmp{};
    std::array<double, kOrders> voltagePerAmp{};
};

struct Judgement {
    bool computed = false;
    bool pass = false;        // the target's verdicts
    bool passMargin = false;  // with every figure the margin below its limit
    AdvisorFigures figures;
};

class Advisor {
  public:
    Advisor(const Engine& calculated, const SystemTable& systems, const AdvisorOptions& options)
        : m_systems(systems), m_options(options), m_work(calculated), m_count(systems.count()) {
        m_work.setObserver(nullptr);
        // Options out of range count as their nearest sensible value.
        const double margin = options.marginPct >= 0.0 ? std::min(options.marginPct, 99.0) : 0.0;
        m_keep = 1.0 - margin / 100.0;
        for (double& cost : m_options.costPerKw)
            if (!(cost >= 0.0) || !std::isfinite(cost))
                cost = 0.0;
        if (!(m_options.activeFilterThdPct >= 0.0) || !std::isfinite(m_options.activeFilterThdPct))
            m_options.activeFilterThdPct = AdvisorOptions{}.activeFilterThdPct;
        m_baseStatus = m_work.ComputeProjectTotals(systems);
        m_original.resize(static_cast<std::size_t>(m_count));
        for (int i = 1; i <= m_count; ++i)
            m_original[idx(i)] = systems.slot(i).ApplicationType;
        m_before = judgeEngine();
        m_before.computed = !m_baseStatus.failed;
        if (m_baseStatus.failed || m_count == 0)
            return;
        m_ready = true;
        precomputeRows(calculated);
        buildModel();
    }

    bool ready() const { return m_ready; }
    const Judgement& before() const { return m_before; }
    const std::vector<int>& original() const { return m_original; }
    int count() const { return m_count; }

    bool changeable(int system) const { return isConverter(m_original[idx(system)]); }

    double cost(int system, int type) const {
        if (type == m_original[idx(system)])
            return 0.0;
        const SystemRecord& r = m_systems.slot(system);
        const double kw = r.MotorKw > 0.0f && std::isfinite(r.MotorKw) ? r.MotorKw : 0.0;
        return m_options.costPerKw[static_cast<std::size_t>(type)] * kw * r.Quantity;
    }

    double totalCost(const std::vector<int>& config) const {
        double sum = 0.0;
        for (int i = 1; i <= m_count; ++i)
            sum += cost(i, config[idx(i)]);
        return sum;
    }

    // How many configurations evaluate() has figured.
    long evaluations() const { return m_evaluations; }

    // The real figures and verdicts of a configuration (a type per system). The running
    // sums of the last configuration are kept, so that only the systems from the first
    // one that differs on are added again.
    Judgement evaluate(const std::vector<int>& config) {
        ++m_evaluations;
        if (m_prefix.empty()) {
            m_prefix.resize(static_cast<std::size_t>(m_count) + 1);
            m_prefixConfig = config;
        }
        int valid = m_prefixValid;
        for (int i = 1; i <= valid; ++i)
            if (config[idx(i)] != m_prefixConfig[idx(i)]) {
                valid = i - 1;
                break;
            }
        m_prefixConfig = config;
        try {
            for (int i = valid + 1; i <= m_count; ++i) {
                const Rows& r = rows(i, config[idx(i)]);
                const Rows& before = m_prefix[idx(i)];
                Rows& after = m_prefix[static_cast<std::size_t>(i)];
                m_prefixValid = i - 1;
                for (std::size_t p = 0; p < 2; ++p)
                    for (std::size_t h = 0; h < kOrders; ++h)
                        after[p][h] = detail::toStored(static_cast<double>(before[p][h]) + r[p][h]);
            }
        } catch (const detail::ArithmeticFailure&) {
            Judgement failed;
            failed.figures = m_before.figures;
            return failed;
        }
        m_prefixValid = m_count;
        const Rows& total = m_prefix[static_cast<std::size_t>(m_count)];
        m_work.SetSummedCurrents({total[0], total[1], total[1]});
        if (m_work.ComputeTotalsFromSummedCurrents().failed)
            return {};
        return judgeEngine();
    }

    // --- the ranking model ---

    // The model's summed currents of a configuration, orders 1 … 50.
    std::array<std::array<double, kOrders>, 2> modelSum(const std::vector<int>& config) const {
        std::array<std::array<double, kOrders>, 2> t{};
        for (int i = 1; i <= m_count; ++i) {
            const Rows& r = rows(i, config[idx(i)]);
            for (std::size_t p = 0; p < 2; ++p)
                for (std::size_t h = 0; h < kOrders; ++h)
                    t[p][h] += r[p][h];
        }
        return t;
    }

    double excess(const std::array<std::array<double, kOrders>, 2>& t) const {
        double sum = 0.0;
        for (const PointModel& m : m_points) {
            const auto& row = t[m.point];
            for (const PointModel::Rss& c : m.rss) {
                double s = c.b2;
                for (std::size_t h = 1; h < kOrders; ++h)
                    s += c.w2[h] * row[h] * row[h];
                sum += hinge(std::sqrt(s) / c.allowed);
            }
            for (std::size_t h = 1; h < kOrders; ++h)
                sum += hinge(m.currentPerAmp[h] * row[h]) + hinge(m.voltagePerAmp[h] * row[h]);
        }
        return sum;
    }

    // The change of the excess when system `system` goes from type `from` to `to`, with
    // the summed currents `t` and the root-sum-square sums `rssSums` (one per Rss
    // criterion, in model order) of the current configuration.
    double excessChange(const std::array<std::array<double, kOrders>, 2>& t,
                        const std::vector<double>& rssSums, int system, int from, int to) const {
        const Rows& a = rows(system, from);
        const Rows& b = rows(system, to);
        double change = 0.0;
        std::size_t k = 0;
        for (const PointModel& m : m_points) {
            const auto& row = t[m.point];
            const Row& ra = a[m.point];
            const Row& rb = b[m.point];
            std::array<double, 4> ds{};
            const std::size_t criteria = m.rss.size();
            for (std::size_t h = 1; h < kOrders; ++h) {
                const double d = static_cast<double>(rb[h]) - ra[h];
                if (d == 0.0)
                    continue;
                const double old = row[h];
                const double now = old + d;
                const double squares = now * now - old * old;
                for (std::size_t c = 0; c < criteria; ++c)
                    ds[c] += m.rss[c].w2[h] * squares;
                change += hinge(m.currentPerAmp[h] * now) - hinge(m.currentPerAmp[h] * old) +
                          hinge(m.voltagePerAmp[h] * now) - hinge(m.voltagePerAmp[h] * old);
            }
            for (std::size_t c = 0; c < criteria; ++c, ++k) {
                const double allowed = m.rss[c].allowed;
                change += hinge(std::sqrt(std::max(0.0, rssSums[k] + ds[c])) / allowed) -
                          hinge(std::sqrt(rssSums[k]) / allowed);
            }
        }
        return change;
    }

    std::vector<double> rssSums(const std::array<std::array<double, kOrders>, 2>& t) const {
        std::vector<double> sums;
        for (const PointModel& m : m_points)
            for (const PointModel::Rss& c : m.rss) {
                double s = c.b2;
                for (std::size_t h = 1; h < kOrders; ++h)
                    s += c.w2[h] * t[m.point][h] * t[m.point][h];
                sums.push_back(s);
            }
        return sums;
    }

    // The system's own share of the judged figures at a type: its weighted harmonic
    // currents against the allowed values, squared and summed.
    double weight(int system, int type) const {
        const Rows& r = rows(system, type);
        double sum = 0.0;
        for (const PointModel& m : m_points) {
            const Row& row = r[m.point];
            for (const PointModel::Rss& c : m.rss)
                for (std::size_t h = 1; h < kOrders; ++h)
                    sum += c.w2[h] * row[h] * row[h] / (c.allowed * c.allowed);
            for (std::size_t h = 1; h < kOrders; ++h) {
                const double i = m.currentPerAmp[h] * row[h];
                const double v = m.voltagePerAmp[h] * row[h];
                sum += i * i + v * v;
            }
        }
        return sum;
    }

  private:
    static std::size_t idx(int system) { return static_cast<std::size_t>(system - 1); }

    const Rows& rows(int system, int type) const {
        const auto& all = m_rows[idx(system)];
        if (type == m_original[idx(system)] || !isConverter(type))
            return all[0];
        return all[static_cast<std::size_t>(type)];
    }

    // Row set 0 is the system's own type; 1 … 13 each converter type when it is a
    // converter system.
    void precomputeRows(const Engine& calculated) {
        Engine single(calculated);
        single.setObserver(nullptr);
        SystemTable table;
        table.setCount(1);
        m_rows.resize(static_cast<std::size_t>(m_count));
        auto capture = [&](int type, Rows& out) {
            table.slot(1).ApplicationType = type;
            single.Calculate_Single_System(table, 1);
            const int slot = ResultSlot(type);
            for (std::size_t p = 0; p < 2; ++p)
                out[p] = slot < 0 ? Row{}
                                  : single.harmonicStore().row(Quantity::CurrentAmps,
                                                               kSummedPoints[p], slot);
        };
        for (int i = 1; i <= m_count; ++i) {
            auto& all = m_rows[idx(i)];
            table.slot(1) = m_systems.slot(i);
            const int own = m_original[idx(i)];
            capture(own, all[0]);
            if (!isConverter(own))
                continue;
            for (int type = 1; type < kApplicationTypeCount; ++type)
                capture(type, all[static_cast<std::size_t>(type)]);
            // A proposed active filter: the 6-pulse spectrum scaled down to the filter's
            // usual guaranteed current THD, with the filter's fundamental.
            Rows& filter = all[kActiveFilter];
            const Rows& six = all[kSixPulse];
            for (std::size_t p = 0; p < 2; ++p) {
                double squares = 0.0;
                for (std::size_t h = 1; h < kOrders; ++h)
                    squares += static_cast<double>(six[p][h]) * six[p][h];
                const double thd = six[p][0] > 0.0f ? std::sqrt(squares) / six[p][0] * 100.0 : 0.0;
                const double scale = thd > 0.0 ? m_options.activeFilterThdPct / thd : 0.0;
                for (std::size_t h = 1; h < kOrders; ++h)
                    filter[p][h] = static_cast<float>(scale * six[p][h]);
            }
        }
    }

    void buildModel() {
        const ProjectTotals& totals = m_work.projectTotals();
        const SupplyInputs& s = m_work.supplyInputs();
        const TransformerModel& t = m_work.transformerModel();
        const PreExistingSystem& pre = m_work.preExisting();
        const bool y1992 = m_options.target == AdvisorTarget::Ieee519_1992;
        const Ieee519Edition edition = m_options.target == AdvisorTarget::Ieee519_2022
                                           ? Ieee519Edition::Y2022
                                           : Ieee519Edition::Y2014;
        // The model's limits sit a hair below the allowed values so that what it takes
        // for passing does pass the real comparisons.
        const double keep = m_keep * (1.0 - 1e-6);
        for (Pcc p : judgedPoints()) {
            PointModel m;
            m.point = p == Pcc1 ? 0 : 1;
            const double il = totals.FundamentalAmps[p];
            const double iscToIl = totals.IscToIl[p];
            const double volts = p == Pcc1 ? s.Pcc1Volts : s.Pcc2Volts;
            const double inductanceUh = p == Pcc1 ? t.Pcc1InductanceUh : t.Pcc2InductanceUh;
            const double prePct =
                p == Pcc1 ? pre.VthdPct * static_cast<double>(t.VoltageRatio) : pre.VthdPct;
            if (!(il > 0.0) || !(volts > 0.0))
                continue;
            const double pctPerAmp = 100.0 / il;
            // Harmonic volts in % of the phase voltage per amp of order h: h · this.
            const double voltPctPerAmp = 1e-6 * detail::kPi * 2.0 * s.SourceFrequency *
                                         inductanceUh / (volts / detail::kSqrt3) * 100.0;
            PointModel::Rss tdd;
            PointModel::Rss vthd;
            for (std::size_t h = 1; h < kOrders; ++h) {
                const double order = static_cast<double>(h + 1);
                tdd.w2[h] = pctPerAmp * pctPerAmp;
                vthd.w2[h] = order * order * voltPctPerAmp * voltPctPerAmp;
            }
            tdd.b2 = pre.IthdPct * pre.IthdPct;
            auto add = [&](PointModel::Rss c, double limit) {
                if (limit > 0.0) {
                    c.allowed = limit * keep;
                    m.rss.push_back(c);
                }
            };
            if (y1992) {
                add(tdd, IeeeTddLimitPct(IeeeBand(iscToIl)));
                add(vthd, m_work.options().voltageLimits.General);
                if (m_options.includeIec) {
                    const IecLimitSet iec = ComputeIecLimits(iscToIl);
                    add(tdd, iec.Thc);
                    PointModel::Rss pwhc;
                    for (std::size_t h = 13; h < 40; ++h)
                        pwhc.w2[h] = static_cast<double>(h + 1) * pctPerAmp * pctPerAmp;
                    add(pwhc, iec.Pwhc);
                    const std::pair<int, double> orders[] = {
                        {5, iec.I5}, {7, iec.I7}, {11, iec.I11}, {13, iec.I13}};
                    for (const auto& [order, limit] : orders)
                        if (limit > 0.0)
                            m.currentPerAmp[static_cast<std::size_t>(order - 1)] =
                                pctPerAmp / (limit * keep);
                }
            } else {
                vthd.b2 = prePct * prePct;
                add(tdd, Ieee519TddLimitPct(volts, iscToIl));
                add(vthd, Ieee519VoltageThdLimitPct(volts));
                const double voltageLimit = Ieee519VoltageIndividualLimitPct(volts);
                for (std::size_t h = 1; h < kOrders; ++h) {
                    const int order = static_cast<int>(h + 1);
                    const double limit = Ieee519CurrentLimitPct(edition, volts, iscToIl, order);
                    if (limit > 0.0)
                        m.currentPerAmp[h] = pctPerAmp / (limit * keep);
                    if (voltageLimit > 0.0)
                        m.voltagePerAmp[h] = order * voltPctPerAmp / (voltageLimit * keep);
                }
            }
            m_points.push_back(std::move(m));
        }
    }

    std::vector<Pcc> judgedPoints() const {
        if (m_options.pcc1Specified)
            return {Pcc2, Pcc1};
        return {Pcc2};
    }

    // The figures and verdicts of the working engine as it stands.
    Judgement judgeEngine() const {
        Judgement j;
        j.computed = true;
        const ProjectTotals& totals = m_work.projectTotals();
        const double ratio = m_work.transformerModel().VoltageRatio;
        auto figures = [&](Pcc p) {
            AdvisorPoint point;
            point.currentThdPct = totals.CurrentThdPct[p];
            double pre = m_work.preExisting().VthdPct;
            if (p == Pcc1)
                pre *= ratio;
            const double estimated = totals.VoltageThdPct[p];
            point.voltageThdPct = std::sqrt(estimated * estimated + pre * pre);
            return point;
        };
        j.figures.pcc2 = figures(Pcc2);
        if (m_options.pcc1Specified)
            j.figures.pcc1 = figures(Pcc1);

        if (m_options.target == AdvisorTarget::Ieee519_1992) {
            const ComplianceVerdicts& verdicts = m_work.projectVerdicts();
            auto passes = [&](const PointVerdicts& v) {
                return v.General && (!m_options.includeIec || v.Iec);
            };
            j.figures.pcc2.pass = passes(verdicts[Pcc2]);
            bool margin = passes(withMargin(Pcc2));
            if (j.figures.pcc1) {
                j.figures.pcc1->pass = passes(verdicts[Pcc1]);
                margin = margin && passes(withMargin(Pcc1));
            }
            j.pass = j.figures.pcc2.pass && (!j.figures.pcc1 || j.figures.pcc1->pass);
            j.passMargin = j.pass && margin;
        } else {
            const Ieee519Edition edition = m_options.target == AdvisorTarget::Ieee519_2022
                                               ? Ieee519Edition::Y2022
                                               : Ieee519Edition::Y2014;
            const Ieee519Assessment a = AssessIeee519(m_work, edition, m_options.pcc1Specified);
            auto inMargin = [&](const Ieee519PointResult& r) {
                for (const Ieee519Criterion* c :
                     {&r.voltageThd, &r.voltageWorst, &r.tdd, &r.currentWorst})
                    if (!(c->ratio() <= m_keep))
                        return false;
                return true;
            };
            j.figures.pcc2.pass = a.pcc2.pass;
            bool margin = inMargin(a.pcc2);
            if (j.figures.pcc1) {
                j.figures.pcc1->pass = a.pcc1 ? a.pcc1->pass : false;
                margin = margin && a.pcc1 && inMargin(*a.pcc1);
            }
            j.pass = j.figures.pcc2.pass && (!j.figures.pcc1 || j.figures.pcc1->pass);
            j.passMargin = j.pass && margin;
        }
        return j;
    }

    // The program's verdicts of a point with every compared figure raised by 1 / (1 − m):
    // value / (1 − m) ≤ limit exactly when value ≤ limit × (1 − m).
    PointVerdicts withMargin(Pcc p) const {
        const ProjectTotals& totals = m_work.projectTotals();
        const HarmonicStore& store = m_work.harmonicStore();
        Row pct = store.row(Quantity::CurrentPct, p, TotalSlot);
        Row weighted = store.row(Quantity::WeightedCurrent, p, TotalSlot);
        for (float& v : pct)
            v = static_cast<float>(v / m_keep);
        for (float& v : weighted)
            v = static_cast<float>(v / (m_keep * m_keep));
        PointFigures figures{totals.IscToIl[p], totals.CurrentThdPct[p] / m_keep,
                             totals.VoltageThdPct[p] / m_keep, &pct, &weighted};
        return EvaluatePoint(figures, m_work.options().voltageLimits);
    }

    const SystemTable& m_systems;
    AdvisorOptions m_options;
    Engine m_work;
    int m_count = 0;
    double m_keep = 0.9;
    CalcStatus m_baseStatus;
    bool m_ready = false;
    std::vector<int> m_original;
    std::vector<std::array<Rows, kApplicationTypeCount>> m_rows;
    std::vector<PointModel> m_points;
    Judgement m_before;
    long m_evaluations = 0;
    // Running sums of m_prefixConfig: entry i after systems 1 … i; valid up to entry
    // m_prefixValid.
    std::vector<Rows> m_prefix;
    std::vector<int> m_prefixConfig;
    int m_prefixValid = 0;
};

AdvisorResult resultOf(const Advisor& advisor, const std::vector<int>& config,
                       const Judgement& after) {
    AdvisorResult result;
    result.before = advisor.before().figures;
    result.after = after.figures;
    result.feasible = after.passMargin;
    const std::vector<int>& original = advisor.original();
    for (int i = 1; i <= advisor.count(); ++i) {
        const int to = config[static_cast<std::size_t>(i - 1)];
        const int from = original[static_cast<std::size_t>(i - 1)];
        if (to == from)
            continue;
        const double cost = advisor.cost(i, to);
        result.changes.push_back({i, from, to, cost});
        result.relativeCost += cost;
        if (to == kActiveFilter)
            result.activeFilterResidual = true;
    }
    return result;
}

// Undoes the changes a passing configuration does not need, most expensive first: back
// to the system's own front end, or else down to the cheapest type that still passes.
void undoUnneeded(Advisor& advisor, std::vector<int>& config, Judgement& judged, int keep = 0) {
    const std::vector<int>& original = advisor.original();
    for (bool improved = true; improved;) {
        improved = false;
        std::vector<int> changed;
        for (int i = 1; i <= advisor.count(); ++i)
            if (i != keep && config[static_cast<std::size_t>(i - 1)] !=
                                 original[static_cast<std::size_t>(i - 1)])
                changed.push_back(i);
        std::stable_sort(changed.begin(), changed.end(), [&](int a, int b) {
            return advisor.cost(a, config[static_cast<std::size_t>(a - 1)]) >
                   advisor.cost(b, config[static_cast<std::size_t>(b - 1)]);
        });
        for (int system : changed) {
            auto& slot = config[static_cast<std::size_t>(system - 1)];
            const int current = slot;
            const double currentCost = advisor.cost(system, current);
            std::vector<int> cheaper;
            cheaper.push_back(original[static_cast<std::size_t>(system - 1)]);
            for (int type = 1; type < kApplicationTypeCount; ++type)
                if (type != current && type != cheaper.front() &&
                    advisor.cost(system, type) < currentCost)
                    cheaper.push_back(type);
            std::stable_sort(cheaper.begin() + 1, cheaper.end(), [&](int a, int b) {
                return advisor.cost(system, a) < advisor.cost(system, b);
            });
            for (int type : cheaper) {
                slot = type;
                Judgement trial = advisor.evaluate(config);
                if (trial.passMargin) {
                    judged = trial;
                    improved = true;
                    break;
                }
                slot = current;
            }
        }
    }
}

// A local search after the undo pass, while its budget of evaluations lasts: one system
// goes up to a dearer front end and the undo pass runs over the others; the result is
// kept when it passes for less. This finds sets where one large system is treated well
// and the others get by with little, which the greedy steps, taking the best ratio
// first, can miss.
void improveBySwaps(Advisor& advisor, std::vector<int>& config, Judgement& judged) {
    constexpr long kBudget = 3000;
    const long stop = advisor.evaluations() + kBudget;
    for (bool improved = true; improved && advisor.evaluations() < stop;) {
        improved = false;
        const double current = advisor.totalCost(config);
        for (int system = 1; system <= advisor.count() && !improved; ++system) {
            if (!advisor.changeable(system))
                continue;
            const double own = advisor.cost(system, config[static_cast<std::size_t>(system - 1)]);
            for (int type = 1; type < kApplicationTypeCount && !improved; ++type) {
                if (!(advisor.cost(system, type) > own) || advisor.evaluations() >= stop)
                    continue;
                std::vector<int> trial = config;
                trial[static_cast<std::size_t>(system - 1)] = type;
                Judgement j = advisor.evaluate(trial);
                if (!j.passMargin)
                    continue;
                undoUnneeded(advisor, trial, j, system);
                if (advisor.totalCost(trial) < current * (1.0 - 1e-9)) {
                    config = std::move(trial);
                    judged = j;
                    improved = true;
                }
            }
        }
    }
}

// The greedy steps from `config`, leaving system `fixed` (0: none) as it is, then the undo
// pass over the others. Returns the judgement of the configuration it leaves in `config`.
Judgement greedySearch(Advisor& advisor, std::vector<int>& config, int fixed) {
    Judgement judged = advisor.evaluate(config);
    auto t = advisor.modelSum(config);
    std::vector<double> sums = advisor.rssSums(t);
    const double kTiny = 1e-12;
    // Lazy greedy: a candidate's ratio from an earlier step is taken as an upper bound
    // of its ratio now (the excess a change removes shrinks as the excess does); only
    // the top candidate is figured again, and it is taken when it stays on top.
    struct Candidate {
        double ratio = 0.0;
        double gain = 0.0;
        int system = 0;
        int type = 0;
        int from = 0;
        int step = 0;
    };
    auto lower = [](const Candidate& a, const Candidate& b) {
        if (a.ratio != b.ratio)
            return a.ratio < b.ratio;
        if (a.gain != b.gain)
            return a.gain < b.gain;
        if (a.system != b.system)
            return a.system > b.system;
        return a.type > b.type;
    };
    std::priority_queue<Candidate, std::vector<Candidate>, decltype(lower)> heap(lower);
    int step = 0;
    auto figure = [&](Candidate& c) {
        c.gain = -advisor.excessChange(t, sums, c.system, c.from, c.type);
        const double added = advisor.cost(c.system, c.type) - advisor.cost(c.system, c.from);
        c.ratio = added > 0.0 ? c.gain / added : std::numeric_limits<double>::infinity();
        c.step = step;
        return c.gain > kTiny;
    };
    auto pushAll = [&](int system) {
        const int from = config[static_cast<std::size_t>(system - 1)];
        for (int type = 1; type < kApplicationTypeCount; ++type) {
            Candidate c;
            c.system = system;
            c.type = type;
            c.from = from;
            if (type != from && figure(c))
                heap.push(c);
        }
    };
    for (int i = 1; i <= advisor.count(); ++i)
        if (advisor.changeable(i) && i != fixed)
            pushAll(i);
    while (!judged.passMargin && !heap.empty()) {
        Candidate c = heap.top();
        heap.pop();
        if (c.from != config[static_cast<std::size_t>(c.system - 1)])
            continue;  // the system changed since; its new candidates are in the heap
        if (c.step != step) {
            if (figure(c))
                heap.push(c);
            continue;
        }
        config[static_cast<std::size_t>(c.system - 1)] = c.type;
        ++step;
        t = advisor.modelSum(config);
        sums = advisor.rssSums(t);
        judged = advisor.evaluate(config);
        pushAll(c.system);
    }

    if (!judged.passMargin) {
        // Every converter system at its most effective front end, in case the greedy
        // steps stopped short of a configuration that passes.
        std::vector<int> strongest = config;
        for (int i = 1; i <= advisor.count(); ++i) {
            if (!advisor.changeable(i) || i == fixed)
                continue;
            int best = strongest[static_cast<std::size_t>(i - 1)];
            for (int type = 1; type < kApplicationTypeCount; ++type)
                if (advisor.weight(i, type) < advisor.weight(i, best))
                    best = type;
            strongest[static_cast<std::size_t>(i - 1)] = best;
        }
        Judgement trial = advisor.evaluate(strongest);
        if (trial.passMargin ||
            (trial.computed && advisor.excess(advisor.modelSum(strongest)) < advisor.excess(t))) {
            config = strongest;
            judged = trial;
        }
    }
    if (judged.passMargin)
        undoUnneeded(advisor, config, judged, fixed);
    return judged;
}

// Restarts, while a budget of evaluations lasts: one system is set to a front end and
// the greedy search runs again from the project as it is for the others. The cheapest
// passing result is kept. This finds sets where one system is best treated otherwise than
// the greedy order chose (a large drive with 18 pulses, say, and the others with little),
// and where front ends that help different orders must change together.
void restartWithOneSystemSet(Advisor& advisor, std::vector<int>& config, Judgement& judged) {
    // On a large project one restart costs as much as the whole search; there the
    // greedy steps have plenty of systems to choose from anyway.
    constexpr int kMaxSystems = 30;
    int changeable = 0;
    for (int system = 1; system <= advisor.count(); ++system)
        changeable += advisor.changeable(system) ? 1 : 0;
    if (changeable > kMaxSystems)
        return;
    constexpr long kBudget = 4000;
    const long stop = advisor.evaluations() + kBudget;
    for (int system = 1; system <= advisor.count(); ++system) {
        if (!advisor.changeable(system))
            continue;
        for (int type = 1; type < kApplicationTypeCount; ++type) {
            if (advisor.evaluations() >= stop)
                return;
            if (type == advisor.original()[static_cast<std::size_t>(system - 1)] ||
                !(advisor.cost(system, type) < advisor.totalCost(config)))
                continue;
            std::vector<int> trial = advisor.original();
            trial[static_cast<std::size_t>(system - 1)] = type;
            const Judgement j = greedySearch(advisor, trial, system);
            if (j.passMargin &&
                advisor.totalCost(trial) < advisor.totalCost(config) * (1.0 - 1e-9)) {
                config = std::move(trial);
                judged = j;
            }
        }
    }
}

// The answer when there is nothing to search: the project already passes with the margin
// (no change needed), or it cannot be figured at all.
std::optional<AdvisorResult> resultWithoutSearch(const Advisor& advisor) {
    if (advisor.before().passMargin) {
        AdvisorResult result = resultOf(advisor, advisor.original(), advisor.before());
        result.needed = false;
        return result;
    }
    if (!advisor.ready())
        return resultOf(advisor, advisor.original(), advisor.before());
    return std::nullopt;
}

}  // namespace

AdvisorResult AdviseMitigation(const Engine& calculated, const SystemTable& systems,
                               const AdvisorOptions& options) {
    Advisor advisor(calculated, systems, options);
    std::vector<int> config = advisor.original();
    if (std::optional<AdvisorResult> early = resultWithoutSearch(advisor))
        return *early;

    Judgement judged = greedySearch(advisor, config, 0);
    if (judged.passMargin) {
        improveBySwaps(advisor, config, judged);
        restartWithOneSystemSet(advisor, config, judged);
        improveBySwaps(advisor, config, judged);
    }
    return resultOf(advisor, config, judged);
}

std::optional<AdvisorResult> AdviseExhaustively(const Engine& calculated,
                                                const SystemTable& systems,
                                                const AdvisorOptions& options, int maxSystems) {
    Advisor advisor(calculated, systems, options);
    std::vector<int> changeable;
    for (int i = 1; i <= advisor.count(); ++i)
        if (advisor.changeable(i))
            changeable.push_back(i);
    if (static_cast<int>(changeable.size()) > maxSystems)
        return std::nullopt;
    std::vector<int> config = advisor.original();
    if (std::optional<AdvisorResult> early = resultWithoutSearch(advisor))
        return *early;

    std::optional<std::pair<std::vector<int>, Judgement>> best;
    double bestCost = 0.0;
    std::size_t bestChanges = 0;
    // Every combination of types 1 … 13 over the converter systems, as an odometer.
    for (int system : changeable)
        config[static_cast<std::size_t>(system - 1)] = 1;
    for (;;) {
        const double cost = advisor.totalCost(config);
        std::size_t changes = 0;
        for (int system : changeable)
            changes += config[static_cast<std::size_t>(system - 1)] !=
                       advisor.original()[static_cast<std::size_t>(system - 1)];
        if (!best || cost < bestCost || (cost == bestCost && changes < bestChanges)) {
            Judgement judged = advisor.evaluate(config);
            if (judged.passMargin) {
                best.emplace(config, judged);
                bestCost = cost;
                bestChanges = changes;
            }
        }
        std::size_t k = 0;
        for (; k < changeable.size(); ++k) {
            int& type = config[static_cast<std::size_t>(changeable[k] - 1)];
            if (++type < kApplicationTypeCount)
                break;
            type = 1;
        }
        if (k == changeable.size())
            break;
    }
    if (!best)
        return resultOf(advisor, advisor.original(), advisor.before());
    return resultOf(advisor, best->first, best->second);
}

}  // namespace quorvane::engine
