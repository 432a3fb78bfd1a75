// The reports the RTF and HTML tests write and read back with the programs that open them:
// a golden case's summary page followed by its full report, with a company logo and a
// project name in characters of Windows-1252 and beyond it; the figures that must survive
// the round trip; and the words of a page as the PDF export has them, to compare with.
#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <memory>

#include "project/ProgramOptions.h"
#include "report/ReportLayout.h"
#include "report/ReportPainter.h"
#include "tests/common/Poppler.h"
#include "tests/common/ReportWorld.h"

namespace quorvane::tests {

// Added to the project's name on the summary: é and € from Windows-1252, Ω and ő beyond it,
// and a letter beyond the Basic Multilingual Plane.
inline const QString kNameSuffix = QStringLiteral(" é € Ω ő \U0001D538");

// A case opened with a company logo (a file in `folder`) and both PCCs specified.
inline std::unique_ptr<World> OpenCase(const QString& name, const QString& folder) {
    project::ProgramOptions options;
    options.SpecifyPcc1 = true;
    options.LogoFileName = QDir(folder).filePath(QStringLiteral("logo.png"));
    QImage logo(180, 72, QImage::Format_RGB32);
    logo.fill(QColor(0x1f, 0x4e, 0x79));
    if (!logo.save(options.LogoFileName, "PNG"))
        qFatal("the logo could not be written");
    auto world = std::make_unique<World>(options);
    world->open(name);
    return world;
}

// A line added to the customer's block after an empty one: the characters RTF and HTML
// escape.
inline const QString kCustomerLine = QStringLiteral("{Attn.} \\ <Ops> & \"Co\" 'A'");

// The summary-only report's page, then every page of the full report, the assessment page
// included.
inline ReportDocument ExportDocument(World& world) {
    ReportChoices everything = kEverything;
    everything.assessment = true;
    ReportDocument document = world.prepare(everything);
    ReportPage summary = world.prepare(kSummaryOnly).pages.value(0);
    summary.fields[QStringLiteral("PROJECT_NAME_FIELD")].text += kNameSuffix;
    summary.fields[QStringLiteral("CUSTOMER_INFO_FIELD")].text +=
        QStringLiteral("\r\n\r\n") + kCustomerLine;
    document.pages.prepend(summary);
    return document;
}

// What the summary page must show as text: every figure and verdict of the step-4 page at
// both PCCs, the limit and, when there is one, the pre-existing system's current. (The
// total load stands in the supply diagram, a picture here.)
inline QStringList SummaryFigures(const World& world, const ReportPage& summary) {
    QStringList figures;
    for (const char* point : {"Pcc1", "Pcc2"})
        for (const char* field :
             {"lblStep5AmpsFundamental%1Value", "lblStep5AmpsHarmonics%1Value",
              "lblStep5IscLoad%1Value", "lblStep5VThd%1Value", "lblStep5ITdd%1Value",
              "lblStep5Special%1Value", "lblStep5General%1Value", "lblStep5Dedicated%1Value",
              "lblStep5Iec%1Value", "lblStep5Isc%1Value"})
            figures.append(world.text(QString::fromLatin1(field).arg(QLatin1String(point))));
    for (const char* field : {"DISTORTIONLIMITS", "IRMS_SUMMARY"})
        if (summary.isVisible(QString::fromLatin1(field)))
            figures.append(summary.text(QString::fromLatin1(field)));
    figures.removeAll(QString());
    return figures;
}

// The pictures the pages show: charts, the supply diagram and the logo.
inline int PictureCount(const ReportDocument& document, const QPageLayout& layout) {
    int count = 0;
    const QSizeF paper = layout.fullRect(QPageLayout::Point).size();
    const double margin = report::ReportMarginPoints();
    for (int i = 0; i < document.pages.size(); ++i)
        for (const report::ReportItem& item :
             report::LayOutReportPage(document, i, paper, {margin, margin, margin, margin}).items)
            if (item.kind == report::ReportItem::Kind::Chart ||
                item.kind == report::ReportItem::Kind::SupplyDiagram ||
                item.kind == report::ReportItem::Kind::Logo)
                ++count;
    return count;
}

// The texts the layout placed on page `index` (not those inside its pictures), a line
// each.
inline QString LayoutText(const ReportDocument& document, int index, const QPageLayout& layout) {
    const double margin = report::ReportMarginPoints();
    QStringList lines;
    for (const report::ReportItem& item :
         report::LayOutReportPage(document, index, layout.fullRect(QPageLayout::Point).size(),
                                  {margin, margin, margin, margin})
             .items)
        if (item.kind == report::ReportItem::Kind::Text)
            lines.append(item.lines);
    return lines.join(u'\n');
}

// The words of a text, sorted: two texts with the same words in another order compare
// equal.
inline QStringList Words(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    std::sort(words.begin(), words.end());
    return words;
}

// What a program printed on standard output; fails the test when it cannot be run or
// ends with an error. Standard error goes to `errors` when given.
inline QString runProgram(const QString& program, const QStringList& arguments,
                          QString* errors = nullptr, int timeoutMs = 180000) {
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    if (errors)
        *errors = err;
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("%1 did not run: %2 %3")
                                    .arg(program, process.errorString(), err.right(2000))),
                     __FILE__, __LINE__);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The report's paper for a page size, with its margins.
inline QPageLayout Paper(QPageSize::PageSizeId id) {
    const double m = report::ReportMarginPoints();
    return QPageLayout(QPageSize(id), QPageLayout::Portrait, QMarginsF(m, m, m, m),
                       QPageLayout::Point);
}

// A file's bytes; empty when it cannot be read.
inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names in a folder, hidden ones too, sorted.
inline QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

}  // namespace quorvane::tests
