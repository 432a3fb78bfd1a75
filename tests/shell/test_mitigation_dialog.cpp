// "Suggest mitigation…" on step 4 driven as a user drives it: the button opens the
// advisor's window with its result, "Apply to a copy" puts the copy in the wizard, Escape
// closes the window and changes nothing, its Help opens the advisor's help page, and a
// project without systems is offered a system instead. The advisor is replaced by one that
// returns a result made by hand.
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/MitigationAdvisor.h"
#include "project/AdvisorSettings.h"
#include "project/MitigationCommand.h"
#include "project/ProjectSession.h"
#include "project/Settings.h"
#include "project/Wizard.h"
#include "project/Workspace.h"
#include "shell/DesktopProgram.h"
#include "shell/Help.h"
#include "shell/MitigationDialog.h"
#include "shell/WizardDialog.h"
#include "tests/common/DesktopFixture.h"

using namespace quorvane;

namespace {

const QString kDataDir = QStringLiteral(QUORVANE_TEST_DATA_DIR);
const QString kNoSystemsQuestion = QStringLiteral(
    "This project does not contain any systems, would you like to add a system to the active "
    "project?");
constexpr QSize kSmallScreen = QSize(1024, 600).shrunkBy(shell::kWizardFrameAllowance);
constexpr int kSixPulse = 1;
constexpr int kEighteenPulse = 10;

// The one system of the worked example, "Main fan drive", to 18 pulse.
engine::AdvisorResult handMadeResult() {
    engine::AdvisorResult r;
    r.needed = true;
    r.feasible = true;
    r.changes = {{1, kSixPulse, kEighteenPulse, 250.0}};
    r.relativeCost = 250.0;
    r.before.pcc1 = engine::AdvisorPoint{89.1, 0.1, false};
    r.before.pcc2 = engine::AdvisorPoint{89.1, 2.6, false};
    r.after.pcc1 = engine::AdvisorPoint{6.0, 0.05, true};
    r.after.pcc2 = engine::AdvisorPoint{6.0, 0.9, true};
    return r;
}

struct World : tests::DesktopFixture {
    project::Workspace& workspace = program.workspace;
    project::ProjectSession& session = program.session;
    shell::WizardDialog& wizard = program.wizard;
    QString file = dir.filePath(QStringLiteral("worked_example.QVRProj"));
    int advised = 0;

    World() {
        settings.setPath(QString::fromLatin1(project::kSettingsRoot));
        workspace.options.ShowIntroScreen = false;
        QFile::copy(kDataDir + QStringLiteral("/worked_example.QVRProj"), file);
        wizard.mitigation().advisor = [this](const engine::Engine&, const engine::SystemTable&,
                                             const engine::AdvisorOptions&) {
            ++advised;
            return handMadeResult();
        };
    }
    // The project open in the wizard, on step 4.
    bool openOnStep4() {
        session.Openfile(file, false);
        if (!session.ProjectActive())
            return false;
        wizard.show();
        if (!QTest::qWaitForWindowExposed(&wizard))
            return false;
        wizard.findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(3);
        return wizard.controller().step() == project::WizardStep::Estimation;
    }
    QString label(const QString& name) {
        auto* l = wizard.findChild<QLabel*>(name);
        return l ? l->text() : QString();
    }
    QByteArray onDisk() const {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // Clicks "Suggest mitigation…"; `whileOpen` runs on the advisor's window once it is
    // shown, and must close it. False when no window came.
    bool suggest(const std::function<void(shell::MitigationDialog&)>& whileOpen) {
        bool opened = false;
        // The timer goes with this call when no window came to run it.
        QObject guard;
        QTimer::singleShot(0, &guard, [&] {
            auto* dialog =
                qobject_cast<shell::MitigationDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = true;
            whileOpen(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        auto* button = wizard.findChild<QPushButton*>(QStringLiteral("btnSuggestMitigation"));
        if (!button || !button->isVisible())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return opened;
    }
};

template <typename T> T* child(QWidget& parent, const char* name) {
    return parent.findChild<T*>(QLatin1String(name));
}

}  // namespace

class MitigationDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void applyToCopyShowsTheCopy();
    void escapeChangesNothing();
    void helpOpensTheAdvisorsPage();
    void withoutSystemsOffersOne();
    void costsAndMarginAreStored();
};

void MitigationDialogTest::applyToCopyShowsTheCopy() {
    World world;
    QVERIFY(world.openOnStep4());
    const QByteArray original = world.onDisk();
    const QString tddBefore = world.label(QStringLiteral("lblStep5ITddPcc2Value"));
    QCOMPARE(tddBefore, QStringLiteral("89.1"));

    QString summary;
    QStringList change;
    QStringList figureRows;
    QString total;
    QString assumptions;
    bool applyEnabled = false;
    bool fits = false;
    QVERIFY(world.suggest([&](shell::MitigationDialog& dialog) {
        summary = child<QLabel>(dialog, "lblSummary")->text();
        auto* changes = child<QTableWidget>(dialog, "tblChanges");
        for (int column = 0; column < changes->columnCount(); ++column)
            change << changes->item(0, column)->text();
        auto* figures = child<QTableWidget>(dialog, "tblFigures");
        for (int row = 0; row < figures->rowCount(); ++row)
            figureRows << figures->item(row, 0)->text() + u'|' + figures->item(row, 1)->text() +
                              u'|' + figures->item(row, 3)->text();
        total = child<QLabel>(dialog, "lblTotalCost")->text();
        assumptions = child<QLabel>(dialog, "lblAssumptions")->text();
        // It fits a 1024 x 600 screen with room for the window's frame.
        fits = dialog.minimumSizeHint().boundedTo(kSmallScreen) == dialog.minimumSizeHint();
        auto* apply = child<QPushButton>(dialog, "btnApplyCopy");
        applyEnabled = apply->isEnabled();
        QTest::mouseClick(apply, Qt::LeftButton);
    }));
    QCOMPARE(world.advised, 1);
    QVERIFY2(summary.startsWith(QLatin1String("These front-end changes make the project meet "
                                              "IEEE 519-2014")),
             qPrintable(summary));
    QCOMPARE(change,
             (QStringList{"Main fan drive", "6 Pulse",
                          "18 Pulse with auto transformer and 3% DC-Link Reactor", "250.0"}));
    QCOMPARE(figureRows, (QStringList{QStringLiteral("PCC1|89.1 \u2192 6.0|Fail \u2192 Pass"),
                                      QStringLiteral("PCC2|89.1 \u2192 6.0|Fail \u2192 Pass")}));
    QCOMPARE(total, QStringLiteral("Total relative cost: 250.0"));
    QVERIFY(assumptions.contains(QLatin1String("5 % current THD residual")));
    QVERIFY(applyEnabled);
    QVERIFY(fits);

    // The wizard shows the copy: the new front end, its figures, an unsaved project; the
    // file is as it was, and no question was needed for an unmodified project.
    QVERIFY(world.wizard.isVisible());
    QCOMPARE(world.ui.messages.size(), 0);
    QCOMPARE(world.workspace.systems.slot(1).ApplicationType, kEighteenPulse);
    QVERIFY(world.label(QStringLiteral("lblStep5ITddPcc2Value")) != tddBefore);
    auto* tree = world.wizard.findChild<QTreeWidget*>(QStringLiteral("tvwSystems"));
    const auto nodes =
        tree->findItems(QStringLiteral("Main fan drive"), Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(nodes.size(), 1);
    QCOMPARE(nodes.first()->parent()->text(0), QStringLiteral("18 Pulse Systems"));
    QVERIFY(world.session.ProjectFileName.isEmpty());
    QVERIFY(world.workspace.project.ProjectModified());
    QCOMPARE(world.session.caption(), QStringLiteral("Tessaly Quorvane"));
    QCOMPARE(world.onDisk(), original);
    QCOMPARE(world.wizard.controller().step(), project::WizardStep::Estimation);
}

void MitigationDialogTest::escapeChangesNothing() {
    World world;
    QVERIFY(world.openOnStep4());
    bool closed = false;
    QVERIFY(world.suggest([&](shell::MitigationDialog& dialog) {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        closed = !dialog.isVisible();
    }));
    QVERIFY(closed);
    QCOMPARE(world.workspace.systems.slot(1).ApplicationType, kSixPulse);
    QCOMPARE(world.session.ProjectFileName, world.file);
    QVERIFY(!world.workspace.project.ProjectModified());
}

void MitigationDialogTest::helpOpensTheAdvisorsPage() {
    World world;
    QVERIFY(world.openOnStep4());
    QUrl page;
    QVERIFY(world.suggest([&](shell::MitigationDialog& dialog) {
        QTest::mouseClick(child<QPushButton>(dialog, "btnHelp"), Qt::LeftButton);
        if (world.program.help.window())
            page = world.program.help.window()->currentPage();
    }));
    QCOMPARE(page, QUrl(QStringLiteral("qrc:/help/HLP_MITIGATION.htm")));
}

void MitigationDialogTest::withoutSystemsOffersOne() {
    World world;
    QVERIFY(world.openOnStep4());
    world.ui.answers = {project::MessageAnswer::No};
    world.workspace.systems.setCount(0);
    QVERIFY(!world.suggest([](shell::MitigationDialog&) {}));
    QCOMPARE(world.ui.messageTexts(), QStringList{kNoSystemsQuestion});
    QCOMPARE(world.advised, 0);
}

// The costs and margin the user edits are kept, and "Restore defaults" brings the defaults
// back.
void MitigationDialogTest::costsAndMarginAreStored() {
    World world;
    QVERIFY(world.openOnStep4());
    QVERIFY(world.suggest([](shell::MitigationDialog& dialog) {
        child<QDoubleSpinBox>(dialog, "spnCost2")->setValue(3.5);
        child<QDoubleSpinBox>(dialog, "spnMargin")->setValue(12.0);
    }));
    engine::AdvisorOptions stored = project::ReadAdvisorOptions(world.settings);
    QCOMPARE(stored.costPerKw[2], 3.5);
    QCOMPARE(stored.marginPct, 12.0);

    double shown = 0.0;
    QVERIFY(world.suggest([&](shell::MitigationDialog& dialog) {
        auto* cost = child<QDoubleSpinBox>(dialog, "spnCost2");
        shown = cost->value();
        QTest::mouseClick(child<QPushButton>(dialog, "btnRestoreCosts"), Qt::LeftButton);
    }));
    QCOMPARE(shown, 3.5);
    stored = project::ReadAdvisorOptions(world.settings);
    // As the window shows costs: to two decimals.
    QCOMPARE(stored.costPerKw[2], std::round(engine::DefaultFrontEndCosts()[2] * 100.0) / 100.0);
    QCOMPARE(stored.marginPct, 12.0);
}

QTEST_MAIN(MitigationDialogTest)
#include "test_mitigation_dialog.moc"
