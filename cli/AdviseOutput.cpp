#include "cli/AdviseOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLocale>
#include <QStringList>

#include "project/Workspace.h"
#include "results/ExactNumber.h"

namespace quorvane::cli {

using namespace quorvane::engine;

namespace {

// Numbers as `estimate --json` prints them.
using results::ExactNumber;

QByteArray boolean(bool v) {
    return v ? "true" : "false";
}

QByteArray quoted(const QString& text) {
    // A JSON string with the escapes JSON needs.
    const QByteArray array =
        QJsonDocument(QJsonArray{QJsonValue(text)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray point(const std::optional<AdvisorPoint>& p) {
    if (!p)
        return "null";
    // The TDD is the engine's 32-bit figure; the voltage THD the displayed one.
    return "{\"currentThdPct\": " + ExactNumber(static_cast<float>(p->currentThdPct)) +
           ", \"voltageThdPct\": " + ExactNumber(p->voltageThdPct) +
           ", \"pass\": " + boolean(p->pass) + "}";
}

QByteArray figures(const AdvisorFigures& f) {
    return "{\n    \"pcc2\": " + point(f.pcc2) + ",\n    \"pcc1\": " + point(f.pcc1) + "\n  }";
}

QString caption(int type) {
    const std::string_view text = ApplicationTypeCaption(type);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString targetName(AdvisorTarget target) {
    switch (target) {
    case AdvisorTarget::Ieee519_1992:
        return QStringLiteral("IEEE 519-1992 (the program's general verdicts)");
    case AdvisorTarget::Ieee519_2014:
        return QStringLiteral("IEEE 519-2014");
    case AdvisorTarget::Ieee519_2022:
        return QStringLiteral("IEEE 519-2022");
    }
    return {};
}

QString fixed(double value, int decimals) {
    return QLocale::c().toString(value, 'f', decimals);
}

}  // namespace

QByteArray AdviseJson(const QString& file, const project::Workspace& workspace,
                      const AdvisorOptions& options, const AdvisorResult& result) {
    const std::string_view key = AdvisorTargetKey(options.target);
    QByteArray out = "{\n";
    out += "  \"file\": " + quoted(file) + ",\n";
    out +=
        "  \"target\": \"" + QByteArray(key.data(), static_cast<qsizetype>(key.size())) + "\",\n";
    out += "  \"feasible\": " + boolean(result.feasible) + ",\n";
    out += "  \"changes\": [";
    for (std::size_t i = 0; i < result.changes.size(); ++i) {
        const AdvisorChange& c = result.changes[i];
        out += i == 0 ? "\n    " : ",\n    ";
        out += "{\"system\": " + QByteArray::number(c.system) +
               ", \"title\": " + quoted(workspace.project.SystemTitle(c.system)) +
               ", \"from\": " + QByteArray::number(c.from) +
               ", \"to\": " + QByteArray::number(c.to) + "}";
    }
    out += result.changes.empty() ? "],\n" : "\n  ],\n";
    out += "  \"relativeCost\": " + ExactNumber(result.relativeCost) + ",\n";
    out += "  \"before\": " + figures(result.before) + ",\n";
    out += "  \"after\": " + figures(result.after) + "\n";
    out += "}\n";
    return out;
}

QByteArray AdviseSummary(const QString& file, const project::Workspace& workspace,
                         const AdvisorOptions& options, const AdvisorResult& result) {
    QStringList lines;
    lines << QStringLiteral("File: %1").arg(file);
    lines << QStringLiteral("Target: %1 at %2, each figure %3 % below its limit")
                 .arg(targetName(options.target),
                      result.before.pcc1 ? QStringLiteral("PCC2 and PCC1") : QStringLiteral("PCC2"),
                      fixed(options.marginPct, 1));
    lines << QString();
    if (workspace.systems.count() == 0) {
        lines << QStringLiteral("The project has no systems.");
    } else if (!result.needed) {
        lines << QStringLiteral("The project already passes: no front-end change is needed.");
    } else if (!result.feasible) {
        lines << QStringLiteral("No front-end change is enough.");
        lines << QStringLiteral("The best reachable figures come with these changes:");
    } else {
        lines << QStringLiteral("Changes:");
    }
    if (result.needed && result.changes.empty())
        lines << QStringLiteral("  (none)");
    for (const AdvisorChange& c : result.changes)
        lines << QStringLiteral("  System %1 \"%2\": %3 -> %4, relative cost %5")
                     .arg(c.system)
                     .arg(workspace.project.SystemTitle(c.system), caption(c.from), caption(c.to),
                          fixed(c.cost, 1));
    if (result.needed)
        lines << QStringLiteral("Total relative cost: %1").arg(fixed(result.relativeCost, 1));
    lines << QString();
    lines << QStringLiteral("%1%2%3")
                 .arg(QString(), -22)
                 .arg(QStringLiteral("before"), -12)
                 .arg(QStringLiteral("after"));
    auto row = [&lines](const QString& name, const QString& before, const QString& after) {
        lines << QStringLiteral("%1%2%3").arg(name, -22).arg(before, -12).arg(after);
    };
    auto verdict = [](bool pass) {
        return pass ? QStringLiteral("passes") : QStringLiteral("fails");
    };
    auto rows = [&](const QString& name, const AdvisorPoint& b, const AdvisorPoint& a) {
        row(name + QStringLiteral(" I (TDD), %"), fixed(b.currentThdPct, 2),
            fixed(a.currentThdPct, 2));
        row(name + QStringLiteral(" V THD, %"), fixed(b.voltageThdPct, 2),
            fixed(a.voltageThdPct, 2));
        row(name + QStringLiteral(" verdict"), verdict(b.pass), verdict(a.pass));
    };
    rows(QStringLiteral("PCC2"), result.before.pcc2, result.after.pcc2);
    if (result.before.pcc1 && result.after.pcc1)
        rows(QStringLiteral("PCC1"), *result.before.pcc1, *result.after.pcc1);
    if (result.activeFilterResidual) {
        lines << QString();
        lines << QStringLiteral("An active filter is counted with %1 % current THD (a 6-pulse "
                                "spectrum scaled down), not with the program's ideal spectrum, "
                                "so the figures after the changes read higher than an estimate "
                                "of the changed project.")
                     .arg(fixed(options.activeFilterThdPct, 1));
    }
    return lines.join(u'\n').toUtf8() + '\n';
}

}  // namespace quorvane::cli
