// "Suggest mitigation…" without its window: the texts of a result, which changes fit the
// project, "Apply to a copy" with the save question of New Project, and the advisor run on
// the refreshed estimate with the stored options.
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <vector>

#include "engine/MitigationAdvisor.h"
#include "engine/SystemRecord.h"
#include "project/FormatNumber.h"
#include "project/MitigationCommand.h"
#include "project/ProjectFile.h"
#include "project/ProjectSession.h"
#include "project/Settings.h"
#include "project/SingleByteText.h"
#include "project/Workspace.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;
using namespace quorvane::project;
using engine::AdvisorChange;
using engine::AdvisorPoint;
using engine::AdvisorResult;
using engine::AdvisorTarget;
using quorvane::tests::ScriptedUserInterface;

Q_DECLARE_METATYPE(quorvane::project::MessageAnswer)

namespace {

const QString kTitle = QStringLiteral("Tessaly Quorvane");
const QString kSaveQuestion = QStringLiteral("Save active project?");
const NumberSeparators kSeparators{QStringLiteral(","), QStringLiteral(".")};

// Converter type codes used below.
constexpr int kLinear = 0;
constexpr int kSixPulse = 1;
constexpr int kLineReactor3 = 2;
constexpr int kEighteenPulse = 10;
constexpr int kActiveFilter = 12;

// A project file with "Fan" and "Pump" (6 pulse, 100 HP each) and "Lights" (linear).
QByteArray fixtureFile() {
    Workspace source;
    source.form.setText(QStringLiteral("ProjectName"), QStringLiteral("Mill"));
    source.project.CollectProjectInfo();
    const struct {
        const char* name;
        int type;
    } systems[] = {{"Fan", kSixPulse}, {"Pump", kSixPulse}, {"Lights", kLinear}};
    source.systems.setCount(3);
    for (int n = 1; n <= 3; ++n) {
        engine::SystemRecord& system = source.systems.slot(n);
        system.SystemName = toRecordText(QLatin1String(systems[n - 1].name));
        system.ApplicationType = systems[n - 1].type;
        system.MotorHp = 100.0f;
        system.MotorKw = 74.6f;
        system.MotorEfficiency = 0.95f;
        system.Quantity = 1;
    }
    return ProjectFileData(source.project, {1, 2, 3});
}

AdvisorPoint point(double tdd, double vthd, bool pass) {
    return {tdd, vthd, pass};
}

// Fan to a 3 % line reactor, Pump to 18 pulse: both pass with PCC1 and PCC2 judged.
AdvisorResult feasibleResult() {
    AdvisorResult r;
    r.needed = true;
    r.feasible = true;
    r.changes = {{1, kSixPulse, kLineReactor3, 150.0}, {2, kSixPulse, kEighteenPulse, 1234.56}};
    r.relativeCost = 1384.56;
    r.before.pcc1 = point(89.12, 0.11, false);
    r.before.pcc2 = point(89.12, 2.61, false);
    r.after.pcc1 = point(7.04, 0.12, true);
    r.after.pcc2 = point(7.04, 1.26, true);
    return r;
}

// The best it can do (an active filter on Pump) still fails; PCC1 is not judged.
AdvisorResult infeasibleResult() {
    AdvisorResult r;
    r.needed = true;
    r.feasible = false;
    r.changes = {{2, kSixPulse, kActiveFilter, 500.0}};
    r.relativeCost = 500.0;
    r.activeFilterResidual = true;
    r.before.pcc2 = point(47.5, 3.42, false);
    r.after.pcc2 = point(21.3, 2.05, false);
    return r;
}

AdvisorResult notNeededResult() {
    AdvisorResult r;
    r.needed = false;
    r.feasible = true;
    r.before.pcc1 = point(3.0, 0.1, true);
    r.before.pcc2 = point(3.0, 1.5, true);
    r.after = r.before;
    return r;
}

engine::AdvisorOptions optionsFor(AdvisorTarget target, bool pcc1, bool iec, double margin) {
    engine::AdvisorOptions options;
    options.target = target;
    options.pcc1Specified = pcc1;
    options.includeIec = iec;
    options.marginPct = margin;
    return options;
}

// One program state: settings in a temporary folder, a scripted user, the fixture file
// opened (without the wizard) as the active project.
struct World {
    QTemporaryDir dir;
    QSettings store{dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    TReg settings{store};
    Workspace workspace;
    ScriptedUserInterface ui;
    ProjectSession session{workspace, settings, ui};
    QString file = dir.filePath(QStringLiteral("mill.QVRProj"));
    QByteArray original;

    World() {
        original = fixtureFile();
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(original);
        out.close();
        session.Openfile(file, false);
    }
    QByteArray onDisk() const {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    int type(int n) const { return workspace.systems.slot(n).ApplicationType; }
};

}  // namespace

class MitigationCommandTest : public QObject {
    Q_OBJECT

  private slots:
    void texts_data();
    void texts();
    void changesFit_data();
    void changesFit();
    void unusableResultAsksNothing_data();
    void unusableResultAsksNothing();
    void applyToCopy_data();
    void applyToCopy();
    void advisesOnRefreshedEstimate();
    void realAdvisorEndToEnd();
};

void MitigationCommandTest::texts_data() {
    QTest::addColumn<int>("which");  // 0 feasible, 1 infeasible, 2 not needed
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("pcc1");
    QTest::addColumn<bool>("iec");
    QTest::addColumn<double>("margin");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("figures");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("assumptionParts");

    QTest::newRow("feasible, PCC1 and IEC")
        << 0 << int(AdvisorTarget::Ieee519_2014) << true << true << 10.0
        << "These front-end changes make the project meet IEEE 519-2014 and IEC 61000-3-12 at "
           "PCC1 and PCC2, every figure at least 10 % below its limit."
        << QStringList{"Fan|6 Pulse|6 Pulse with 3% Input Line Reactor|150.0",
                       "Pump|6 Pulse|18 Pulse with auto transformer and 3% DC-Link "
                       "Reactor|1,234.6"}
        << QStringList{"PCC1|89.1|0.1|Fail|7.0|0.1|Pass", "PCC2|89.1|2.6|Fail|7.0|1.3|Pass"}
        << "Total relative cost: 1,384.6"
        << QStringList{"a 5 % current THD residual", "at least 10 % below its limit",
                       "no resonance", "The result is an estimate."};
    QTest::newRow("infeasible, PCC2 only")
        << 1 << int(AdvisorTarget::Ieee519_1992) << false << false << 12.5
        << "No front-end change is enough to meet IEEE 519-1992 (program verdicts) at PCC2. "
           "The best reachable figures are shown, with the changes that reach them."
        << QStringList{"Pump|6 Pulse|6 Pulse with Active Filter|500.0"}
        << QStringList{"PCC2|47.5|3.4|Fail|21.3|2.1|Fail"} << "Total relative cost: 500.0"
        << QStringList{"a 5 % current THD residual", "at least 12.5 % below its limit",
                       "The active filters proposed here are counted with that residual."};
    QTest::newRow("already passes")
        << 2 << int(AdvisorTarget::Ieee519_2022) << true << false << 10.0
        << "The project already meets IEEE 519-2022 at PCC1 and PCC2. No change is needed."
        << QStringList{}
        << QStringList{"PCC1|3.0|0.1|Pass|3.0|0.1|Pass", "PCC2|3.0|1.5|Pass|3.0|1.5|Pass"} << ""
        << QStringList{"a 5 % current THD residual", "at least 10 % below its limit"};
}

void MitigationCommandTest::texts() {
    QFETCH(int, which);
    QFETCH(int, target);
    QFETCH(bool, pcc1);
    QFETCH(bool, iec);
    QFETCH(double, margin);
    QFETCH(QString, summary);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, figures);
    QFETCH(QString, total);
    QFETCH(QStringList, assumptionParts);

    World world;
    const AdvisorResult result = which == 0   ? feasibleResult()
                                 : which == 1 ? infeasibleResult()
                                              : notNeededResult();
    const MitigationTexts texts = FormatMitigation(
        world.workspace.project, result,
        optionsFor(static_cast<AdvisorTarget>(target), pcc1, iec, margin), kSeparators);
    QCOMPARE(texts.summary, summary);
    QStringList changeRows;
    for (const MitigationChangeRow& row : texts.changes)
        changeRows << QStringList{row.system, row.from, row.to, row.cost}.join(QLatin1Char('|'));
    QCOMPARE(changeRows, changes);
    QStringList figureRows;
    for (const MitigationFigureRow& row : texts.figures)
        figureRows << QStringList{row.point,         row.tddBefore, row.voltageThdBefore,
                                  row.verdictBefore, row.tddAfter,  row.voltageThdAfter,
                                  row.verdictAfter}
                          .join(QLatin1Char('|'));
    QCOMPARE(figureRows, figures);
    QCOMPARE(texts.totalCost, total);
    for (const QString& part : assumptionParts)
        QVERIFY2(texts.assumptions.contains(part), qPrintable(texts.assumptions));
    // The plain text carries all of it.
    const QString plain = texts.plainText();
    QVERIFY(plain.startsWith(summary));
    QVERIFY(plain.endsWith(texts.assumptions));
    for (const MitigationChangeRow& row : texts.changes)
        QVERIFY(plain.contains(QStringLiteral("%1: %2 -> %3 (relative cost %4)")
                                   .arg(row.system, row.from, row.to, row.cost)));
    if (!total.isEmpty())
        QVERIFY(plain.contains(total));
}

void MitigationCommandTest::changesFit_data() {
    QTest::addColumn<QList<int>>("changes");  // system, from, to; repeated
    QTest::addColumn<bool>("fits");

    QTest::newRow("two systems") << QList<int>{1, 1, 2, 2, 1, 10} << true;
    QTest::newRow("type no longer the one advised from") << QList<int>{1, 3, 2} << false;
    QTest::newRow("system gone") << QList<int>{4, 1, 2} << false;
    QTest::newRow("system 0") << QList<int>{0, 1, 2} << false;
    QTest::newRow("to a linear load") << QList<int>{1, 1, 0} << false;
    QTest::newRow("a linear load changed") << QList<int>{3, 0, 1} << false;
    QTest::newRow("type out of range") << QList<int>{1, 1, 14} << false;
    QTest::newRow("to the same type") << QList<int>{1, 1, 1} << false;
    QTest::newRow("one system twice") << QList<int>{1, 1, 2, 1, 2, 10} << false;
}

void MitigationCommandTest::changesFit() {
    QFETCH(QList<int>, changes);
    QFETCH(bool, fits);

    World world;
    AdvisorResult result = feasibleResult();
    result.changes.clear();
    for (qsizetype i = 0; i + 2 < changes.size(); i += 3)
        result.changes.push_back({changes[i], changes[i + 1], changes[i + 2], 1.0});
    QCOMPARE(MitigationChangesFit(world.workspace.systems, result), fits);

    // Nothing changes unless every change fits.
    QCOMPARE(ApplyMitigationChanges(world.workspace, result), fits);
    if (!fits) {
        QCOMPARE(world.type(1), kSixPulse);
        QCOMPARE(world.type(2), kSixPulse);
        QCOMPARE(world.type(3), kLinear);
    } else {
        QCOMPARE(world.type(1), kLineReactor3);
        QCOMPARE(world.type(2), kEighteenPulse);
        // As after an edit: Pump moved to the end of its new category (18 pulse, after
        // the 6 pulse Fan), the linear load first.
        QCOMPARE(world.workspace.project.order().displayOrder(), (std::vector<int>{3, 1, 2}));
    }
}

void MitigationCommandTest::unusableResultAsksNothing_data() {
    QTest::addColumn<int>("which");  // 0 infeasible, 1 not needed, 2 feasible without changes,
                                     // 3 feasible but stale
    QTest::newRow("infeasible") << 0;
    QTest::newRow("not needed") << 1;
    QTest::newRow("no changes") << 2;
    QTest::newRow("stale") << 3;
}

void MitigationCommandTest::unusableResultAsksNothing() {
    QFETCH(int, which);
    World world;
    world.workspace.form.setText(QStringLiteral("ContactFor"), QStringLiteral("Ada"));
    QVERIFY(world.workspace.project.ProjectModified());
    AdvisorResult result = which == 0   ? infeasibleResult()
                           : which == 1 ? notNeededResult()
                                        : feasibleResult();
    if (which == 2)
        result.changes.clear();
    if (which == 3)
        world.workspace.systems.slot(1).ApplicationType = kLineReactor3;

    QCOMPARE(ApplyMitigationToCopy(world.session, world.workspace, result), CopyOutcome::Unusable);
    QVERIFY(world.ui.messages.isEmpty());
    QCOMPARE(world.session.ProjectFileName, world.file);
    QCOMPARE(world.type(2), kSixPulse);
}

void MitigationCommandTest::applyToCopy_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QList<MessageAnswer>>("answers");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<bool>("savedFirst");  // the edited original was written before the copy

    QTest::newRow("unmodified: no question") << false << QList<MessageAnswer>{} << true << false;
    QTest::newRow("modified, No") << true << QList<MessageAnswer>{MessageAnswer::No} << true
                                  << false;
    QTest::newRow("modified, Yes")
        << true << QList<MessageAnswer>{MessageAnswer::Yes} << true << true;
    QTest::newRow("modified, Cancel")
        << true << QList<MessageAnswer>{MessageAnswer::Cancel} << false << false;
}

void MitigationCommandTest::applyToCopy() {
    QFETCH(bool, edited);
    QFETCH(QList<MessageAnswer>, answers);
    QFETCH(bool, applied);
    QFETCH(bool, savedFirst);

    World world;
    Project& project = world.workspace.project;
    const QString caption = world.session.caption();
    if (edited)
        world.workspace.form.setText(QStringLiteral("ContactFor"), QStringLiteral("Ada"));
    world.ui.answers = answers;

    const CopyOutcome outcome =
        ApplyMitigationToCopy(world.session, world.workspace, feasibleResult());

    // The question is New Project's, asked only for a modified project.
    QCOMPARE(world.ui.messageTexts(), edited ? QStringList{kSaveQuestion} : QStringList{});
    QCOMPARE(outcome, applied ? CopyOutcome::Applied : CopyOutcome::Cancelled);
    QVERIFY(world.session.ProjectActive());
    if (!applied) {
        // Cancel changes nothing: same file, same systems, the edit still unsaved.
        QCOMPARE(world.session.ProjectFileName, world.file);
        QCOMPARE(world.session.caption(), caption);
        QCOMPARE(world.type(1), kSixPulse);
        QCOMPARE(world.type(2), kSixPulse);
        QVERIFY(project.ProjectModified());
        QCOMPARE(world.onDisk(), world.original);
        return;
    }

    // The copy: the changes made, no file name, unsaved and modified.
    QCOMPARE(world.type(1), kLineReactor3);
    QCOMPARE(world.type(2), kEighteenPulse);
    QCOMPARE(world.type(3), kLinear);
    QCOMPARE(world.workspace.form.text(QStringLiteral("ProjectName")), QStringLiteral("Mill"));
    QCOMPARE(world.workspace.form.text(QStringLiteral("ContactFor")),
             edited ? QStringLiteral("Ada") : QString());
    QVERIFY(world.session.ProjectFileName.isEmpty());
    QVERIFY(!world.session.ProjectReopened);
    QCOMPARE(world.session.caption(), kTitle);
    QVERIFY(project.ProjectModified());

    // The original file holds the original: as it was, or the edit saved before the copy.
    const QByteArray disk = world.onDisk();
    if (savedFirst) {
        QVERIFY(disk != world.original);
        QVERIFY(disk.contains("Ada"));
    } else {
        QCOMPARE(disk, world.original);
    }
    QVERIFY(!disk.contains("ATP=10"));

    // Save asks for a file name; cancelled, nothing is written.
    world.ui.messages.clear();
    QVERIFY(!world.session.SaveProject());
    QCOMPARE(world.ui.saveRequests.size(), 1);
    QVERIFY(!disk.isEmpty() && world.onDisk() == disk);
}

void MitigationCommandTest::advisesOnRefreshedEstimate() {
    for (const bool pcc1 : {true, false}) {
        World world;
        world.workspace.options.SpecifyPcc1 = pcc1;
        MitigationCommand command(world.workspace, world.settings);
        const engine::AdvisorOptions options = command.options(AdvisorTarget::Ieee519_2022, true);
        QCOMPARE(options.target, AdvisorTarget::Ieee519_2022);
        QVERIFY(options.includeIec);
        QCOMPARE(options.pcc1Specified, pcc1);
        QCOMPARE(options.activeFilterThdPct, 5.0);

        // The engine the advisor gets holds the estimate of the project as it stands.
        world.workspace.engine.ClearProjectTotals();
        int calls = 0;
        command.advisor = [&](const engine::Engine& engine, const engine::SystemTable& systems,
                              const engine::AdvisorOptions& given) {
            ++calls;
            [&] {
                QCOMPARE(&systems, &world.workspace.systems);
                QVERIFY(engine.projectTotals().CurrentThdPct[engine::Pcc2] > 10.0f);
                QCOMPARE(given.target, AdvisorTarget::Ieee519_2022);
                QCOMPARE(given.pcc1Specified, pcc1);
            }();
            return feasibleResult();
        };
        const AdvisorResult result = command.advise(options);
        QCOMPARE(calls, 1);
        QCOMPARE(result.changes.size(), std::size_t{2});
        // Advice changes nothing.
        QVERIFY(!world.workspace.project.ProjectModified());
        QCOMPARE(world.type(1), kSixPulse);
    }
}

// End to end with the real advisor: the suggestion for a failing project, applied to a
// copy, leaves a copy that needs no further change.
void MitigationCommandTest::realAdvisorEndToEnd() {
    for (const AdvisorTarget target :
         {AdvisorTarget::Ieee519_1992, AdvisorTarget::Ieee519_2014, AdvisorTarget::Ieee519_2022}) {
        World world;
        MitigationCommand command(world.workspace, world.settings);
        const engine::AdvisorOptions options = command.options(target, false);
        const AdvisorResult result = command.advise(options);
        QVERIFY(result.needed);
        QVERIFY(result.feasible);
        QVERIFY(!result.changes.empty());
        QCOMPARE(ApplyMitigationToCopy(world.session, world.workspace, result),
                 CopyOutcome::Applied);
        QVERIFY(!command.advise(options).needed);
    }
}

QTEST_GUILESS_MAIN(MitigationCommandTest)
#include "test_mitigation_command.moc"
