#include "results/HarmonicsCsv.h"

#include <QSaveFile>

#include "engine/Engine.h"
#include "project/UserInterface.h"
#include "project/Workspace.h"
#include "results/ExactNumber.h"

namespace quorvane::results {

using engine::Pcc;
using engine::Quantity;

namespace {

constexpr char kCrLf[] = "\r\n";
constexpr Quantity kColumns[] = {Quantity::CurrentPct, Quantity::CurrentAmps, Quantity::VoltagePct,
                                 Quantity::VoltageVolts};

// The rows of one scope: `leading` holds its first three fields. A slot of -1 (a converter
// type the engine does not know, which computes nothing) gives rows of zeros, as the
// estimate's figures of such a system are zeros.
void appendRows(QByteArray& out, const QByteArray& leading, const engine::HarmonicStore& store,
                int slot) {
    for (const Pcc point : {engine::Pcc1, engine::Pcc2}) {
        const QByteArray prefix = leading + (point == engine::Pcc1 ? ",PCC1," : ",PCC2,");
        for (int order = 1; order <= engine::kHarmonicOrders; ++order) {
            out += prefix;
            out += QByteArray::number(order);
            for (const Quantity quantity : kColumns) {
                out += ',';
                out += ExactNumber(slot < 0 ? 0.0f : store.at(quantity, point, slot, order));
            }
            out += kCrLf;
        }
    }
}

// A copy of the workspace's engine that shows nothing, for the single-system runs.
engine::Engine scratchEngine(const project::Workspace& w) {
    engine::Engine copy(w.engine);
    copy.setObserver(nullptr);
    return copy;
}

void appendSystem(QByteArray& out, const project::Workspace& w, engine::Engine& engine,
                  int systemIndex) {
    engine.Calculate_Single_System(w.systems, systemIndex);
    const QByteArray leading = "system," + QByteArray::number(systemIndex) + ',' +
                               CsvField(w.project.SystemTitle(systemIndex));
    appendRows(out, leading, engine.harmonicStore(),
               engine::ResultSlot(w.systems.slot(systemIndex).ApplicationType));
}

QByteArray header() {
    return QByteArray(kSpectraCsvHeader) + kCrLf;
}

}  // namespace

QByteArray CsvField(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const bool quoted =
        text.contains(u',') || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
    if (!quoted)
        return bytes;
    QByteArray field = bytes;
    field.replace('"', "\"\"");
    return '"' + field + '"';
}

QByteArray SpectraCsv(const project::Workspace& w) {
    const int systems = w.systems.count();
    QByteArray out = header();
    out.reserve(static_cast<qsizetype>(100 * (systems + 1) * 64));
    appendRows(out, "project,," + CsvField(w.project.ProjectTitle()), w.engine.harmonicStore(),
               engine::TotalSlot);
    engine::Engine engine = scratchEngine(w);
    for (int i = 1; i <= systems; ++i)
        appendSystem(out, w, engine, i);
    return out;
}

QByteArray SystemSpectraCsv(const project::Workspace& w, int systemIndex) {
    QByteArray out = header();
    if (!w.systems.isValid(systemIndex))
        return out;
    engine::Engine engine = scratchEngine(w);
    appendSystem(out, w, engine, systemIndex);
    return out;
}

QString SpectraFileBaseName(const QString& baseName, int systemIndex) {
    if (systemIndex > 0)
        return QStringLiteral("%1 System %2 Spectra").arg(baseName).arg(systemIndex);
    return baseName + QStringLiteral(" Spectra");
}

QString SpectraFilePath(const QString& chosen) {
    return chosen.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)
               ? chosen
               : chosen + QStringLiteral(".csv");
}

SpectraExportResult ExportSpectraCsv(const project::Workspace& w, int systemIndex,
                                     const SpectraExportPlace& place, project::UserInterface& ui) {
    const QString chosen =
        ui.getSaveFileName(QString::fromLatin1(kSpectraExportTitle),
                           {{QStringLiteral("CSV File (*.csv)"), QStringLiteral("*.csv")}},
                           place.directory, SpectraFileBaseName(place.baseName, systemIndex));
    if (chosen.isEmpty())
        return SpectraExportResult::Cancelled;
    const QString path = SpectraFilePath(chosen);
    // The file dialog does not ask (see QtUserInterface): this is the one question.
    if (!project::ConfirmOverwrite(ui, path))
        return SpectraExportResult::Cancelled;

    const QByteArray table = systemIndex > 0 ? SystemSpectraCsv(w, systemIndex) : SpectraCsv(w);
    // The previous file is replaced only once the new one is complete.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(table) == table.size() && file.commit())
        return SpectraExportResult::Written;
    const QString reason = file.errorString();
    file.cancelWriting();
    ui.showMessage(project::MessageKind::Error,
                   QStringLiteral("The spectra could not be written to %1: %2").arg(path, reason),
                   project::MessageButtons::Ok);
    return SpectraExportResult::Failed;
}

}  // namespace quorvane::results
