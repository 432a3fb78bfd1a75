// The harmonic spectra as data for a spreadsheet: one CSV table (RFC 4180) of the project's
// total and of every system's own single-system calculation, orders 1 … 50 at PCC1 and
// PCC2, and its export to a file through the save dialog. No widgets.
#pragma once

#include <QByteArray>
#include <QString>

namespace quorvane::project {
class UserInterface;
class Workspace;
}  // namespace quorvane::project

namespace quorvane::results {

// The header record. Every row after it gives, for one scope, point and order:
//   scope         "project" (the project's total) or "system"
//   system        the system's slot number (1 … 250); empty on project rows
//   title         the system's title, or the project's title on project rows
//   point         "PCC1" or "PCC2"
//   order         the harmonic order, 1 (the fundamental) … 50
//   currentPct, currentAmps, voltagePct, voltageVolts   the engine's stored figures
inline constexpr char kSpectraCsvHeader[] =
    "scope,system,title,point,order,currentPct,currentAmps,voltagePct,voltageVolts";

// One field of a record, UTF-8: as it is, or between double quotes with each quote doubled
// when it holds a comma, a double quote, CR or LF.
QByteArray CsvField(const QString& text);

// The whole table: the header, the project's rows (PCC1 orders 1 … 50, then PCC2), then
// each system's rows in slot order. Project rows are the total slot as the last project
// calculation left it; system rows are each system calculated alone, as the estimate's
// per-system figures are. Records end with CR LF; numbers are results::ExactNumber's
// texts (the estimate's JSON prints the same). The workspace's engine is left as it is:
// the single-system runs are made on a copy of it.
QByteArray SpectraCsv(const project::Workspace& workspace);
// The header and the rows of system `systemIndex` alone; the header only when there is
// no such system.
QByteArray SystemSpectraCsv(const project::Workspace& workspace, int systemIndex);

// Where the save dialog of an export starts.
struct SpectraExportPlace {
    QString directory;  // the folder it opens in
    QString baseName;   // the project's file name without folder and suffix
};

// The name the save dialog proposes: "<base> Spectra" for the whole table,
// "<base> System <n> Spectra" for system n.
QString SpectraFileBaseName(const QString& baseName, int systemIndex);
// `chosen`, with ".csv" added unless it ends with it (in any case).
QString SpectraFilePath(const QString& chosen);

enum class SpectraExportResult { Written, Cancelled, Failed };

// "Export Spectra (CSV)…": the save dialog, the overwrite question, then the table
// (SpectraCsv, or SystemSpectraCsv for `systemIndex` > 0) written whole. A file that
// cannot be written gets a message naming it and the reason, and any previous file of
// that name stays as it was.
SpectraExportResult ExportSpectraCsv(const project::Workspace& workspace, int systemIndex,
                                     const SpectraExportPlace& place, project::UserInterface& ui);

// The title of the export's save dialog.
inline constexpr char kSpectraExportTitle[] = "Export Spectra (CSV)";

}  // namespace quorvane::results
