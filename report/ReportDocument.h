// The report as data: the step-5 choices, the pages in print order with the text and
// visibility of every named object, the chart pictures of each page, and the preparation
// that fills them from the results on screen, one system at a time.
#pragma once

#include <QDate>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "results/AssessmentDisplay.h"
#include "results/ChartData.h"

namespace quorvane::project {
class FormModel;
class MessageSink;
class TReg;
class Workspace;
}  // namespace quorvane::project

namespace quorvane::results {
class ResultsDisplay;
}

namespace quorvane::report {

// What the report holds, as chosen on step 5 (PAGE_R1, PAGE_R2B, PAGE_R2C, PAGE_R2D,
// G1 … G6).
struct ReportChoices {
    bool summaryOnly = false;  // "Quorvane Summary Page"; else "Full Quorvane Report"
    bool systemData = true;    // "System Data"
    bool chartPages = true;    // "Chart Page(s)"
    bool assessment = false;   // "IEEE 519-2014/2022 Assessment", in either kind of report
    // G1 total current, G2 total voltage, G3 PCC1 current, G4 PCC1 voltage, G5 PCC2
    // current, G6 PCC2 voltage.
    std::array<bool, 6> graphs{true, true, true, true, true, true};
};

// The choices as the step-5 controls show them.
ReportChoices ReportChoicesFromForm(const project::FormModel& form);
// The choices as stored when the wizard last closed ("PRG"), with their defaults.
ReportChoices ReportChoicesFromSettings(const project::TReg& settings);

// One named object of a page. A name a page does not list is left as designed.
struct ReportField {
    // Lines are separated by "\r": the two-line cells (PCC1 \r PCC2), the customer block
    // and the company and "Prepared by" memos. Empty on the objects whose visibility is
    // all that is set (pictures, shapes, lines and fixed captions).
    QString text;
    bool visible = true;
    bool operator==(const ReportField&) const = default;
};

// The roles of the report's pages, in the order they can follow each other.
enum class PageRole {
    Summary,            // Page1
    TotalSystemCharts,  // Page2
    Assessment,         // IEEE 519-2014 / 2022, after the summary or the total-system charts
    SystemData,         // Page3, once per system
    SystemCharts,       // Page4 and Page5, per system
};

// A table a page shows that is not made of named objects (the assessment's): its heading,
// its column captions and the texts of its cells, row by row.
struct ReportTable {
    QString heading;
    QStringList captions;
    QList<QStringList> rows;
    bool operator==(const ReportTable&) const = default;
};

struct ReportPage {
    PageRole role = PageRole::Summary;
    // The named objects and per-system variables, e.g. "PROJECT_NAME_FIELD",
    // "COMPANY_LOGO_FIELD" (visibility only), "System_ID01".
    QHash<QString, ReportField> fields;
    // The chart slots of the page, top to bottom: PICTURE_HARMONIC_CURRENT and
    // PICTURE_HARMONIC_VOLTAGE on the total-system page; two of HARMONIC_PICTURE1 … 4 on a
    // system chart page. An empty slot is hidden.
    QList<std::optional<results::ChartData>> pictures;
    // The number of the system a system page is about (1 … 250); 0 on the other pages.
    int systemNumber = 0;
    // The assessment page's tables, in page order; none on the other pages.
    QList<ReportTable> tables;

    // The field's text; empty for a field the page does not list.
    QString text(const QString& name) const;
    // False only for a field the page lists as hidden.
    bool isVisible(const QString& name) const;
};

struct ReportDocument {
    QList<ReportPage> pages;   // the pages to print, in order; hidden pages are left out
    QDate date;                // the date in the title line
    QString projectName;       // the project's name, the PDF file's title
    QImage logo;               // the company logo; null when none or unreadable
    bool frameVisible = true;  // FRAME1 around the summary page
};

// What a report path is: the common checks' messages differ by path.
enum class ReportPath { Preview, Print, Export, Email };

// The checks every report path runs first, in order: an active project, at least one
// system, no problem line longer than 10 characters. Shows the message of the first that
// fails through `messages` and returns false; true when the report may be prepared.
bool CheckReportAllowed(ReportPath path, bool projectActive, const project::Workspace& workspace,
                        project::MessageSink& messages);

// The assessment page: its title and note, a table of the four criteria per point and
// edition (value, limit, ratio, result), and a table of the orders over their limits.
ReportPage AssessmentReportPage(const results::Ieee519Assessments& assessments,
                                const results::NumberSeparators& separators);

// Asked between systems while a report is prepared; returning false cancels.
using PrepareProgress = std::function<bool(int done, int total)>;

// Prepares the report of the workspace's project as the display shows it (RefreshResults
// has run): the summary from the figures on screen and the program options, the
// total-system charts as they are, when chosen the IEEE 519-2014 / 2022 assessment the
// step-4 panel shows (after the summary, or after the total-system charts), and for each
// system in the order of the systems tree its own calculation (copied into the system
// inputs and calculated, so the "Harmonics Contribution" tab and the selected-system charts
// show it), its data page and its chart pages. Afterwards the system inputs and that tab
// hold the last system of the report.
// std::nullopt when `progress` cancelled.
std::optional<ReportDocument> PrepareReport(project::Workspace& workspace,
                                            results::ResultsDisplay& display,
                                            const ReportChoices& choices, const QDate& date,
                                            const PrepareProgress& progress = {});

}  // namespace quorvane::report
