// A world as the desktop has it after opening a project, for the report's tests: the
// project read and adopted, the results display on top and refreshed, and the report
// prepared from it with choices written as a short code.
#pragma once

#include <QDate>
#include <QLocale>
#include <QTest>
#include <optional>
#include <string>

#include "project/OverloadBlinker.h"
#include "project/ProgramOptions.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "project/Workspace.h"
#include "report/ReportDocument.h"
#include "results/ResultsDisplay.h"
#include "tests/common/ScriptedUserInterface.h"

namespace quorvane::tests {

using report::ReportChoices;
using report::ReportDocument;
using report::ReportPage;

inline const QLocale kUs(QLocale::English, QLocale::UnitedStates);

inline QString casePath(const QString& name) {
    return QStringLiteral(QUORVANE_TEST_DATA_DIR "/cases/%1/project.QVRProj").arg(name);
}

// The choices from a compact text: "S" (summary only) or "F" (full), then System Data and
// Chart Page(s) as 1/0, then G1 … G6, e.g. "F10000010", and an "A" after them when the
// IEEE 519-2014/2022 assessment page is chosen.
inline ReportChoices choicesOf(const QString& code) {
    ReportChoices c;
    c.summaryOnly = code.at(0) == u'S';
    c.systemData = code.at(1) == u'1';
    c.chartPages = code.at(2) == u'1';
    for (std::size_t i = 0; i < c.graphs.size(); ++i)
        c.graphs[i] = code.at(static_cast<qsizetype>(3 + i)) == u'1';
    c.assessment = code.endsWith(u'A');
    return c;
}

inline QString codeOf(const ReportChoices& c) {
    QString code = c.summaryOnly ? QStringLiteral("S") : QStringLiteral("F");
    code += c.systemData ? u'1' : u'0';
    code += c.chartPages ? u'1' : u'0';
    for (const bool g : c.graphs)
        code += g ? u'1' : u'0';
    if (c.assessment)
        code += u'A';
    return code;
}

inline const ReportChoices kEverything = choicesOf(QStringLiteral("F11111111"));
inline const ReportChoices kSummaryOnly = choicesOf(QStringLiteral("S11111111"));

// One world as the desktop has it after an open: a project read and adopted, the results
// display on top and refreshed.
struct World {
    explicit World(const project::ProgramOptions& options = {}, const QLocale& locale = kUs)
        : w(options), blinker(w.form), display(w, blinker, ui, charts, locale) {}

    void open(const QString& caseName) {
        const project::ReadResult read =
            project::ReadProjectFile(casePath(caseName), project::ReadMode::Load, w.project, ui);
        QVERIFY2(read.ok, qPrintable(read.message));
        project::AdoptLoadedProject(w, nullptr, project::OpenedSystemPage::FirstSystem);
        display.RefreshResults();
    }

    ReportDocument prepare(const ReportChoices& choices,
                           const report::PrepareProgress& progress = {}) {
        std::optional<ReportDocument> document =
            report::PrepareReport(w, display, choices, QDate(2024, 5, 17), progress);
        if (!document)
            qFatal("the report was cancelled");
        return *document;
    }

    ReportPage summary() {
        const ReportDocument document = prepare(kSummaryOnly);
        return document.pages.value(0);
    }

    QString text(const QString& field) const { return w.form.text(field); }

    project::Workspace w;
    project::OverloadBlinker blinker;
    tests::ScriptedUserInterface ui;
    results::ChartSet charts;
    results::ResultsDisplay display;
};

// Twelve systems, copies of the opened project's first one named "Drive 2" … "Drive 11",
// except system 12: the only linear load and without a name, so it heads the tree.
inline void UseTwelveSystems(World& world) {
    engine::SystemTable& systems = world.w.systems;
    for (int n = 2; n <= 12; ++n) {
        systems.slot(n) = systems.slot(1);
        systems.slot(n).SystemName = "Drive " + std::to_string(n);
    }
    systems.slot(12).ApplicationType = 0;
    systems.slot(12).SystemName = "";
    systems.setCount(12);
    world.w.project.SystemsLoaded();
    world.display.RefreshResults();
}

}  // namespace quorvane::tests
