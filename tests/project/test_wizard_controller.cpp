// The wizard without its window: moving between the steps, showing and closing (the intro
// panel, the stored settings), the step-2 switches, the supply lock, the step-5 report
// choices, the system page commands, the key filters and the overload blinker.
#include <QHash>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "project/Messages.h"
#include "project/OverloadBlinker.h"
#include "project/Settings.h"
#include "project/Wizard.h"
#include "project/Workspace.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;
using namespace quorvane::project;
using quorvane::tests::ScriptedUserInterface;

namespace {

const QString kRoot = QStringLiteral("SOFTWARE/TESSALY/ZEZEVE/SETUP/");
const QString kNoSystems = QStringLiteral(
    "This project does not contain any systems, would you like to add a system to the active "
    "project?");
const QString kSelectByName =
    QStringLiteral("Please select a system by clicking on the \"System Name\".");
const QString kSelectByTitle =
    QStringLiteral("Please select a system by clicking on the \"System Title\"");
const QString kNoSection = QStringLiteral("Atleast one report section has to be selected!");

// "name=value name=value" as pairs of a control and its selection.
QList<std::pair<QString, int>> parseStates(const QString& text) {
    QList<std::pair<QString, int>> states;
    for (const QString& item : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u'=');
        states.append({parts.at(0), parts.at(1).toInt()});
    }
    return states;
}

}  // namespace

class WizardControllerTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void navigation_data();
    void navigation();
    void tabChange_data();
    void tabChange();
    void introPanel_data();
    void introPanel();
    void settingsStoredOnClose();
    void reportChoicesReadOnShow_data();
    void reportChoicesReadOnShow();
    void reportRules_data();
    void reportRules();
    void outputsFollowTheirHooks_data();
    void outputsFollowTheirHooks();
    void systemSpectraExportTakesTheShownSystem();
    void pcc1Switch_data();
    void pcc1Switch();
    void transformerModeStoredOnClose();
    void supplyLock_data();
    void supplyLock();
    void keyFilters_data();
    void keyFilters();
    void numberTexts_data();
    void numberTexts();
    void editSelectedSystem_data();
    void editSelectedSystem();
    void editFromStep4ThenUpdate();
    void inputChecksOutliveTheWizard();
    void systemCalculation_data();
    void systemCalculation();
    void pageExitStoresOnlyTheEditedSystem_data();
    void pageExitStoresOnlyTheEditedSystem();
    void overloadBlinker_data();
    void overloadBlinker();

  private:
    // Shows the wizard with the given intro option; a reopened project skips the intro.
    void show(bool showIntro = false, bool reopened = false);
    void addSystems(int count);
    QString stored(const QString& key) const { return m_qsettings->value(kRoot + key).toString(); }
    FormModel& form() { return m_workspace->form; }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_qsettings;
    std::unique_ptr<TReg> m_settings;
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<ScriptedUserInterface> m_messages;
    std::unique_ptr<Wizard> m_wizard;
    QStringList m_calls;  // hooks run, in order
};

void WizardControllerTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_qsettings = std::make_unique<QSettings>(m_dir->filePath(QStringLiteral("settings.ini")),
                                              QSettings::IniFormat);
    m_settings = std::make_unique<TReg>(*m_qsettings);
    m_workspace = std::make_unique<Workspace>();
    QVERIFY(!m_workspace->startupError());
    m_messages = std::make_unique<ScriptedUserInterface>();
    m_wizard = std::make_unique<Wizard>(*m_workspace, *m_settings, *m_messages);
    m_calls.clear();

    auto record = [this](const char* name) { return [this, name] { m_calls << name; }; };
    auto recordN = [this](const char* name) {
        return [this, name](int n) { m_calls << QStringLiteral("%1(%2)").arg(name).arg(n); };
    };
    m_workspace->project.refreshResults = [this] {
        m_calls << QStringLiteral("refreshResults");
        RefreshEstimate(m_workspace->project, m_workspace->engine);
    };
    WizardHooks hooks;
    hooks.systems.buildTree = record("systems.buildTree");
    hooks.systems.add = record("systems.add");
    hooks.systems.update = recordN("systems.update");
    hooks.systems.select = recordN("systems.select");
    hooks.systems.refreshRootTitle = record("systems.refreshRootTitle");
    hooks.charts.showSystem = recordN("charts.showSystem");
    hooks.charts.showTotalSystem = record("charts.showTotalSystem");
    hooks.window.hide = record("window.hide");
    hooks.window.focusProjectName = record("window.focusProjectName");
    hooks.window.updateStatusBar = record("window.updateStatusBar");
    m_wizard->setHooks(std::move(hooks));
    m_wizard->FormCreate();
}

void WizardControllerTest::cleanup() {
    m_wizard.reset();
    m_messages.reset();
    m_workspace.reset();
    m_settings.reset();
    m_qsettings.reset();
    m_dir.reset();
}

void WizardControllerTest::show(bool showIntro, bool reopened) {
    m_workspace->options.ShowIntroScreen = showIntro;
    m_wizard->FormShow(reopened);
    m_calls.clear();
}

void WizardControllerTest::addSystems(int count) {
    engine::SystemTable& systems = m_workspace->systems;
    systems.setCount(count);
    for (int n = 1; n <= count; ++n) {
        engine::SystemRecord& record = systems.slot(n);
        record.ApplicationType = 1;
        record.MotorHp = 100.0f;
        record.MotorKw = 74.6f;
        record.MotorEfficiency = 0.95f;
        record.Quantity = 1;
        record.SystemName = "Pump";
    }
    m_workspace->project.SystemsLoaded();
}

// --- moving between the steps ---

void WizardControllerTest::navigation_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("continueShown");
    QTest::addColumn<bool>("closeShown");
    QTest::addColumn<bool>("hidden");

    const QString c = QStringLiteral("btnContinue");
    const QString b = QStringLiteral("btnGoBack");
    QTest::newRow("one step on") << QStringList{c} << 1 << true << false << false;
    QTest::newRow("to the last step") << QStringList{c, c, c, c} << 4 << false << true << false;
    QTest::newRow("continue on the last step stays")
        << QStringList{c, c, c, c, c} << 4 << false << true << false;
    QTest::newRow("back from the last step")
        << QStringList{c, c, c, c, b} << 3 << true << false << false;
    QTest::newRow("go back on step 1 closes") << QStringList{b} << 0 << true << false << true;
    QTest::newRow("walk there and back, then close")
        << QStringList{c, c, b, b, b} << 0 << true << false << true;
    QTest::newRow("close on the last step")
        << QStringList{c, c, c, c, QStringLiteral("btnClose")} << 0 << false << true << true;
    QTest::newRow("main menu closes")
        << QStringList{QStringLiteral("btnMainMenu")} << 0 << true << false << true;
}

void WizardControllerTest::navigation() {
    QFETCH(QStringList, clicks);
    QFETCH(int, step);
    QFETCH(bool, continueShown);
    QFETCH(bool, closeShown);
    QFETCH(bool, hidden);
    const QString c = QStringLiteral("btnContinue");
    const QString b = QStringLiteral("btnGoBack");

    show();
    form().setText(QStringLiteral("ProjectName"), QStringLiteral("Mill 4"));
    for (const QString& name : clicks)
        m_wizard->click(name);

    QCOMPARE(static_cast<int>(m_wizard->step()), step);
    QCOMPARE(form().isVisible(QStringLiteral("btnContinue")), continueShown);
    QCOMPARE(form().isVisible(QStringLiteral("btnClose")), closeShown);
    QCOMPARE(m_calls.contains(QStringLiteral("window.hide")), hidden);
    // Every move refreshes the estimate; closing from the intro panel does not.
    QCOMPARE(m_calls.contains(QStringLiteral("refreshResults")),
             clicks.contains(c) || clicks.contains(b));
    if (!hidden)
        QCOMPARE(form().text(QStringLiteral("lblStep5ProjectIdentificationValue")),
                 QStringLiteral("Mill 4"));
}

void WizardControllerTest::tabChange_data() {
    QTest::addColumn<bool>("ready");
    QTest::addColumn<int>("newStep");
    QTest::addColumn<bool>("refreshed");
    QTest::addColumn<bool>("systemPageShown");
    QTest::addColumn<bool>("closeShown");

    QTest::newRow("ignored while not ready") << false << 4 << false << true << false;
    QTest::newRow("leaving step 3 returns it to the overview")
        << true << 1 << true << false << false;
    QTest::newRow("to the last step") << true << 4 << true << false << true;
    QTest::newRow("staying on step 3 keeps the page") << true << 2 << true << true << false;
}

void WizardControllerTest::tabChange() {
    QFETCH(bool, ready);
    QFETCH(int, newStep);
    QFETCH(bool, refreshed);
    QFETCH(bool, systemPageShown);
    QFETCH(bool, closeShown);

    show();
    m_wizard->click(QStringLiteral("AddSystem"));
    QVERIFY(form().isVisible(QStringLiteral("pnlSystemPage")));
    m_calls.clear();
    m_wizard->setWizardReady(ready);

    m_wizard->TabChanged(newStep);

    QCOMPARE(m_calls.contains(QStringLiteral("refreshResults")), refreshed);
    QCOMPARE(form().isVisible(QStringLiteral("pnlSystemPage")), systemPageShown);
    QCOMPARE(form().isVisible(QStringLiteral("pnlOverview")), !systemPageShown);
    QCOMPARE(form().isVisible(QStringLiteral("btnClose")), closeShown);
}

// --- showing and closing ---

void WizardControllerTest::introPanel_data() {
    QTest::addColumn<bool>("showIntro");
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<bool>("introShown");

    QTest::newRow("intro wanted, new project") << true << false << true;
    QTest::newRow("intro wanted, reopened project") << true << true << false;
    QTest::newRow("intro not wanted") << false << false << false;
    QTest::newRow("intro not wanted, reopened project") << false << true << false;
}

void WizardControllerTest::introPanel() {
    QFETCH(bool, showIntro);
    QFETCH(bool, reopened);
    QFETCH(bool, introShown);

    m_workspace->options.ShowIntroScreen = showIntro;
    m_wizard->FormShow(reopened);

    QVERIFY(m_wizard->WizardReady());
    QCOMPARE(form().selection(QStringLiteral("ShowIntro")), showIntro ? 1 : 0);
    QCOMPARE(form().isVisible(QStringLiteral("pnlIntro")), introShown);
    QCOMPARE(form().isVisible(QStringLiteral("PageControl")), !introShown);
    QCOMPARE(m_calls.contains(QStringLiteral("window.focusProjectName")), !introShown);
    QCOMPARE(static_cast<int>(m_wizard->step()), 0);

    m_wizard->click(QStringLiteral("btnStartProject"));
    QVERIFY(!form().isVisible(QStringLiteral("pnlIntro")));
    QVERIFY(form().isVisible(QStringLiteral("PageControl")));
    QVERIFY(form().isVisible(QStringLiteral("pnlButtons")));
}

void WizardControllerTest::settingsStoredOnClose() {
    show(true);
    form().setSelection(QStringLiteral("ShowIntro"), 0);
    for (const auto& [name, value] : parseStates(QStringLiteral(
             "G1=0 G2=1 G3=1 G4=0 G5=1 G6=0 PAGE_R1=1 PAGE_R2=0 PAGE_R2B=0 PAGE_R2C=1")))
        form().setSelection(name, value);
    m_wizard->click(QStringLiteral("btnContinue"));
    m_wizard->click(QStringLiteral("btnContinue"));
    m_wizard->click(QStringLiteral("AddSystem"));
    m_wizard->HarmonicGraphsClick();  // no systems: answered No

    m_wizard->Close();

    QCOMPARE(stored(QStringLiteral("PROGRAM/L2")), QStringLiteral("0"));
    QCOMPARE(stored(QStringLiteral("PROGRAM/T2")), QStringLiteral("0"));
    QVERIFY(!m_workspace->options.ShowIntroScreen);
    const QStringList expected = {"PRG/G1=0", "PRG/G2=1",  "PRG/G3=1",  "PRG/G4=0",   "PRG/G5=1",
                                  "PRG/G6=0", "PRG/PR1=1", "PRG/PR2=0", "PRG/PR2B=0", "PRG/PR2C=1"};
    for (const QString& item : expected) {
        const QStringList parts = item.split(u'=');
        QCOMPARE(stored(parts.at(0)), parts.at(1));
    }
    // Closing leaves the wizard on step 1 with the overview and the pages showing.
    QCOMPARE(static_cast<int>(m_wizard->step()), 0);
    QVERIFY(form().isVisible(QStringLiteral("pnlOverview")));
    QVERIFY(!form().isVisible(QStringLiteral("pnlSystemPage")));
    QVERIFY(form().isVisible(QStringLiteral("pnlButtons")));
    QVERIFY(!form().isVisible(QStringLiteral("pnlGraphs")));
    QCOMPARE(form().selection(QStringLiteral("AppType")), 0);
    QCOMPARE(m_calls.count(QStringLiteral("window.hide")), 1);
}

void WizardControllerTest::reportChoicesReadOnShow_data() {
    QTest::addColumn<QString>("storedValues");  // PRG values before the show
    QTest::addColumn<QString>("expected");      // selections after it
    QTest::addColumn<bool>("optionsEnabled");

    QTest::newRow("defaults") << QString()
                              << "G1=1 G2=1 G3=1 G4=1 G5=1 G6=1 PAGE_R1=0 PAGE_R2=1 PAGE_R2B=1 "
                                 "PAGE_R2C=1"
                              << true;
    QTest::newRow("summary page stored")
        << "PR1=1 PR2=0 G2=0 PR2B=0"
        << "G1=1 G2=0 PAGE_R1=1 PAGE_R2=0 PAGE_R2B=0 PAGE_R2C=1" << false;
    QTest::newRow("full report with some graphs") << "PR1=0 PR2=1 G3=0 G4=0 G5=0 G6=1"
                                                  << "G3=0 G6=1 PAGE_R2=1" << true;
    QTest::newRow("odd stored text falls back") << "G1=x PR1=yes"
                                                << "G1=1 PAGE_R1=0" << true;
}

void WizardControllerTest::reportChoicesReadOnShow() {
    QFETCH(QString, storedValues);
    QFETCH(QString, expected);
    QFETCH(bool, optionsEnabled);

    for (const QString& item : storedValues.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u'=');
        m_qsettings->setValue(kRoot + QStringLiteral("PRG/") + parts.at(0), parts.at(1));
    }
    show();

    for (const auto& [name, value] : parseStates(expected))
        QCOMPARE(form().selection(name), value);
    for (const char* option : {"PAGE_R2B", "PAGE_R2C", "G1", "G6"})
        QCOMPARE(form().isEnabled(QString::fromLatin1(option)), optionsEnabled);
}

// --- step 5 report choices ---

void WizardControllerTest::reportRules_data() {
    QTest::addColumn<QString>("before");    // selections before the user's click
    QTest::addColumn<QString>("clicked");   // the control the user toggled, with its new state
    QTest::addColumn<QString>("expected");  // selections afterwards
    QTest::addColumn<bool>("message");

    QTest::newRow("system data cleared, chart pages still on")
        << ""
        << "PAGE_R2B=0"
        << "PAGE_R2B=0 PAGE_R2C=1 G3=1" << false;
    QTest::newRow("system data cleared with chart pages off ticks the charts")
        << "PAGE_R2C=0 G3=0 G4=0 G5=0 G6=0"
        << "PAGE_R2B=0"
        << "PAGE_R2B=0 PAGE_R2C=1 G3=1 G4=1 G5=1 G6=1" << true;
    QTest::newRow("chart pages cleared with system data off ticks system data")
        << "PAGE_R2B=0"
        << "PAGE_R2C=0"
        << "PAGE_R2B=1 PAGE_R2C=0 G3=1" << true;
    QTest::newRow("chart pages cleared with system data on") << ""
                                                             << "PAGE_R2C=0"
                                                             << "PAGE_R2B=1 PAGE_R2C=0" << false;
    QTest::newRow("chart pages ticked with no graph ticks all four")
        << "PAGE_R2C=0 G3=0 G4=0 G5=0 G6=0"
        << "PAGE_R2C=1"
        << "PAGE_R2C=1 G3=1 G4=1 G5=1 G6=1" << false;
    QTest::newRow("last graph cleared clears chart pages") << "G3=0 G4=0 G5=0"
                                                           << "G6=0"
                                                           << "PAGE_R2B=1 PAGE_R2C=0 G6=0" << false;
    QTest::newRow("last graph cleared with system data off: cascade")
        << "PAGE_R2B=0 G3=0 G4=0 G5=0"
        << "G6=0"
        << "PAGE_R2B=1 PAGE_R2C=0 G3=0 G6=0" << true;
    QTest::newRow("one graph ticked ticks chart pages only")
        << "PAGE_R2C=0 G3=0 G4=0 G5=0 G6=0"
        << "G4=1"
        << "PAGE_R2C=1 G3=0 G4=1 G5=0" << false;
    QTest::newRow("a graph cleared while others stay") << ""
                                                       << "G3=0"
                                                       << "PAGE_R2C=1 G3=0 G4=1" << false;
    QTest::newRow("total system graphs have no rule") << "PAGE_R2C=0 G3=0 G4=0 G5=0 G6=0"
                                                      << "G1=0"
                                                      << "G1=0 PAGE_R2C=0" << false;
    QTest::newRow("summary page disables the sections") << ""
                                                        << "PAGE_R1=1"
                                                        << "PAGE_R1=1 PAGE_R2=0" << false;
}

void WizardControllerTest::reportRules() {
    QFETCH(QString, before);
    QFETCH(QString, clicked);
    QFETCH(QString, expected);
    QFETCH(bool, message);

    show();
    for (const auto& [name, value] : parseStates(before))
        form().setSelection(name, value);
    const auto [name, value] = parseStates(clicked).constFirst();
    form().setSelection(name, value);
    if (name == u"PAGE_R1")
        form().setSelection(QStringLiteral("PAGE_R2"), 0);

    m_wizard->click(name);

    for (const auto& [control, selection] : parseStates(expected))
        QCOMPARE(form().selection(control), selection);
    QCOMPARE(m_messages->messageTexts(), message ? QStringList{kNoSection} : QStringList{});
    if (message) {
        QCOMPARE(m_messages->messages.constFirst().kind, MessageKind::Information);
        QCOMPARE(m_messages->messages.constFirst().buttons, MessageButtons::Ok);
    }
    const bool summary = name == u"PAGE_R1";
    QCOMPARE(form().isEnabled(QStringLiteral("PAGE_R2B")), !summary);
    QCOMPARE(form().isEnabled(QStringLiteral("G1")), !summary);

    if (summary) {
        form().setSelection(QStringLiteral("PAGE_R2"), 1);
        m_wizard->click(QStringLiteral("PAGE_R2"));
        QCOMPARE(form().selection(QStringLiteral("PAGE_R1")), 0);
        QVERIFY(form().isEnabled(QStringLiteral("PAGE_R2B")));
        QVERIFY(form().isEnabled(QStringLiteral("G6")));
    }
}

void WizardControllerTest::outputsFollowTheirHooks_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hook");
    QTest::addColumn<bool>("clickRunsIt");

    QTest::newRow("print project") << "PrintProject"
                                   << "report.printProject" << true;
    QTest::newRow("preview") << "PreviewReport"
                             << "report.preview" << true;
    QTest::newRow("print") << "PrintReport"
                           << "report.print" << true;
    QTest::newRow("export") << "ExportButton"
                            << "report.exportFile" << true;
    QTest::newRow("export format") << "ExportSelection"
                                   << "report.exportFile" << false;
    QTest::newRow("e-mail") << "EmailButton"
                            << "report.email" << true;
    QTest::newRow("edit report") << "EditReportButton"
                                 << "report.editLayout" << true;
    QTest::newRow("print chart page") << "btnPrintPage"
                                      << "charts.printPage" << true;
    QTest::newRow("export spectra") << "btnExportSpectra"
                                    << "charts.exportSpectra" << true;
}

// An output the program cannot produce is greyed; given its hook it is enabled and runs it.
void WizardControllerTest::outputsFollowTheirHooks() {
    QFETCH(QString, control);
    QFETCH(QString, hook);
    QFETCH(bool, clickRunsIt);

    QVERIFY(!form().isEnabled(control));

    WizardHooks hooks;
    const QHash<QString, std::function<void()>*> outputs = {
        {QStringLiteral("report.printProject"), &hooks.report.printProject},
        {QStringLiteral("report.preview"), &hooks.report.preview},
        {QStringLiteral("report.print"), &hooks.report.print},
        {QStringLiteral("report.exportFile"), &hooks.report.exportFile},
        {QStringLiteral("report.email"), &hooks.report.email},
        {QStringLiteral("report.editLayout"), &hooks.report.editLayout},
        {QStringLiteral("charts.printPage"), &hooks.charts.printPage},
        {QStringLiteral("charts.exportSpectra"), &hooks.charts.exportSpectra}};
    std::function<void()>* const chosen = outputs.value(hook);
    QVERIFY(chosen != nullptr);
    for (auto it = outputs.begin(); it != outputs.end(); ++it) {
        *it.value() = [this, name = it.key()] { m_calls << name; };
    }
    m_wizard->setHooks(hooks);
    QVERIFY(form().isEnabled(control));
    m_calls.clear();
    m_wizard->click(control);
    QCOMPARE(m_calls, clickRunsIt ? QStringList{hook} : QStringList{});

    *chosen = {};
    m_wizard->setHooks(hooks);
    QVERIFY(!form().isEnabled(control));
}

// The "Harmonic Data:" tab's export runs for the current system, the one the tab shows,
// and not while the tab is hidden (no system chosen) or the current system is gone.
void WizardControllerTest::systemSpectraExportTakesTheShownSystem() {
    const QString button = QStringLiteral("btnExportSystemSpectra");
    const QString tab = QStringLiteral("tsHarmonicData");
    QVERIFY(!form().isEnabled(button));
    QList<int> exported;
    WizardHooks hooks;
    hooks.charts.exportSystemSpectra = [&exported](int n) { exported << n; };
    m_wizard->setHooks(hooks);
    QVERIFY(form().isEnabled(button));
    addSystems(3);

    m_workspace->project.CurrentSystemIndex = 2;
    form().setVisible(tab, true);
    m_wizard->click(button);
    QCOMPARE(exported, QList<int>{2});

    form().setVisible(tab, false);
    m_wizard->click(button);
    m_workspace->project.CurrentSystemIndex = 4;
    form().setVisible(tab, true);
    m_wizard->click(button);
    QCOMPARE(exported, QList<int>{2});
}

// --- step 2 ---

void WizardControllerTest::pcc1Switch_data() {
    QTest::addColumn<int>("checked");
    QTest::addColumn<QString>("storedL51");
    QTest::addColumn<QString>("a101");

    QTest::newRow("cleared: greyed and reset to the defaults") << 0 << "0"
                                                               << "50000";
    QTest::newRow("checked: editable, data kept") << 1 << "1"
                                                  << "1000";
}

void WizardControllerTest::pcc1Switch() {
    QFETCH(int, checked);
    QFETCH(QString, storedL51);
    QFETCH(QString, a101);

    show();
    for (const auto& [name, text] :
         {std::pair{"A101", "1000"}, {"A102", "4160"}, {"A103", "6.00"}, {"A104", "2000"}})
        form().setText(QString::fromLatin1(name), QString::fromLatin1(text));
    form().setSelection(QStringLiteral("PCC1_ENABLE"), checked);

    m_wizard->click(QStringLiteral("PCC1_ENABLE"));

    const bool enabled = checked == 1;
    QCOMPARE(m_workspace->options.SpecifyPcc1, enabled);
    QCOMPARE(m_workspace->project.SpecifyPcc1, enabled);
    QCOMPARE(stored(QStringLiteral("PROGRAM/L51")), storedL51);
    for (const char* control : {"pnlPcc1", "A101", "A102", "A103", "A104"})
        QCOMPARE(form().isEnabled(QString::fromLatin1(control)), enabled);
    QCOMPARE(form().text(QStringLiteral("A101")), a101);
    if (!enabled) {
        QCOMPARE(form().text(QStringLiteral("A102")), QStringLiteral("13800"));
        QCOMPARE(form().text(QStringLiteral("A103")), QStringLiteral("8.00"));
        QCOMPARE(form().text(QStringLiteral("A104")), QStringLiteral("10000"));
    }
    // The next show keeps the switch as it was left.
    m_wizard->FormShow(false);
    QCOMPARE(form().selection(QStringLiteral("PCC1_ENABLE")), checked);
    QCOMPARE(form().isEnabled(QStringLiteral("A102")), enabled);
}

void WizardControllerTest::transformerModeStoredOnClose() {
    show();
    form().setSelection(QStringLiteral("KVA_ISC"), 1);
    m_wizard->userChanged(QStringLiteral("KVA_ISC"));

    QVERIFY(form().isVisible(QStringLiteral("A104")));
    QVERIFY(form().isVisible(QStringLiteral("A108")));
    QVERIFY(!form().isVisible(QStringLiteral("A101")));
    QVERIFY(!form().isVisible(QStringLiteral("A105")));
    QCOMPARE(form().text(QStringLiteral("lblPcc1RatingUnits")), QStringLiteral("Isc"));

    m_wizard->Close();
    QCOMPARE(stored(QStringLiteral("PROGRAM/T2")), QStringLiteral("1"));
}

void WizardControllerTest::supplyLock_data() {
    QTest::addColumn<int>("systems");
    QTest::addColumn<bool>("unlocked");

    QTest::newRow("no systems: supply can change") << 0 << true;
    QTest::newRow("one system: locked") << 1 << false;
}

void WizardControllerTest::supplyLock() {
    QFETCH(int, systems);
    QFETCH(bool, unlocked);

    show();
    addSystems(systems);
    m_wizard->SupplyLockTick();

    QCOMPARE(form().isEnabled(QStringLiteral("A106")), unlocked);
    QCOMPARE(form().isEnabled(QStringLiteral("A111D")), unlocked);
    QCOMPARE(form().isEnabled(QStringLiteral("Restore_Button")), unlocked);
    QVERIFY(form().isEnabled(QStringLiteral("A105")));
    // A greyed field says why.
    const QString voltageHint = form().toolTip(QStringLiteral("A106"));
    const QString frequencyHint = form().toolTip(QStringLiteral("A111D"));
    QCOMPARE(voltageHint.startsWith(QStringLiteral("Remove all systems to change")), !unlocked);
    QCOMPARE(frequencyHint, unlocked ? QString()
                                     : QStringLiteral("Remove all systems to change the source "
                                                      "frequency."));

    // The last system removed: unlocked again at the next tick.
    m_workspace->systems.setCount(0);
    m_wizard->SupplyLockTick();
    QVERIFY(form().isEnabled(QStringLiteral("A111D")));
    QVERIFY(form().isEnabled(QStringLiteral("Restore_Button")));
    QVERIFY(form().toolTip(QStringLiteral("A106")).isEmpty());
    QVERIFY(form().toolTip(QStringLiteral("A111D")).isEmpty());
}

// --- key filters ---

void WizardControllerTest::keyFilters_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("accepted");

    for (const char* field : {"ProjectName", "EmailFor", "StateFor", "UtilityName",
                              "SystemIndentification", "CatalogNo"}) {
        QTest::addRow("%s refuses =", field) << QString::fromLatin1(field) << QChar(u'=') << false;
        QTest::addRow("%s refuses [", field) << QString::fromLatin1(field) << QChar(u'[') << false;
        QTest::addRow("%s takes a letter", field)
            << QString::fromLatin1(field) << QChar(u'x') << true;
    }
    QTest::newRow("zip takes a digit") << "ZipFor" << QChar(u'7') << true;
    QTest::newRow("zip takes backspace") << "ZipFor" << QChar(u'\b') << true;
    QTest::newRow("zip refuses a letter") << "ZipFor" << QChar(u'a') << false;
    QTest::newRow("zip refuses a blank") << "ZipFor" << QChar(u' ') << false;
    QTest::newRow("number of systems refuses a point") << "A110" << QChar(u'.') << false;
    QTest::newRow("number of systems takes a digit") << "A110" << QChar(u'3') << true;
    for (const char* field : {"A101", "A106", "A109", "A111", "A111D", "A112", "A119"}) {
        QTest::addRow("%s takes a point", field)
            << QString::fromLatin1(field) << QChar(u'.') << true;
        QTest::addRow("%s refuses a letter", field)
            << QString::fromLatin1(field) << QChar(u'e') << false;
        QTest::addRow("%s refuses a minus", field)
            << QString::fromLatin1(field) << QChar(u'-') << false;
    }
    QTest::newRow("converter type refuses backspace") << "AppType" << QChar(u'\b') << false;
    QTest::newRow("defined systems refuse backspace")
        << "cboDefinedSystems" << QChar(u'\b') << false;
    QTest::newRow("defined systems take a letter") << "cboDefinedSystems" << QChar(u'p') << true;
    QTest::newRow("an unfiltered control") << "Notes" << QChar(u'=') << true;
}

void WizardControllerTest::keyFilters() {
    QFETCH(QString, field);
    QFETCH(QChar, key);
    QFETCH(bool, accepted);
    QCOMPARE(Wizard::keyAccepted(field, key), accepted);
}

// --- systems ---

void WizardControllerTest::numberTexts_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("I rms, a number") << "A116"
                                     << "51.2" << true;
    QTest::newRow("I rms, two points") << "A116"
                                       << "51.2.3" << false;
    QTest::newRow("started number") << "A101"
                                    << "12." << true;
    QTest::newRow("empty") << "A101"
                           << "" << true;
    QTest::newRow("letters") << "A109"
                             << "1e3" << false;
    QTest::newRow("quantity takes no point") << "A110"
                                             << "1.5" << false;
    QTest::newRow("frequency list") << "A111D"
                                    << "6.0.0" << false;
    QTest::newRow("text field") << "ProjectName"
                                << "v1.2.3" << true;
}

void WizardControllerTest::numberTexts() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(Wizard::textAccepted(field, text), accepted);
}

void WizardControllerTest::editSelectedSystem_data() {
    QTest::addColumn<int>("systems");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("answer");  // MessageAnswer
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("pageOpen");
    QTest::addColumn<QString>("title");

    const int yes = static_cast<int>(MessageAnswer::Yes);
    const int no = static_cast<int>(MessageAnswer::No);
    QTest::newRow("no systems, add one")
        << 0 << 0 << false << yes << kNoSystems << true << "Add System";
    QTest::newRow("no systems, declined") << 0 << 0 << false << no << kNoSystems << false << "";
    QTest::newRow("nothing selected") << 2 << -1 << false << no << kSelectByName << false << "";
    QTest::newRow("nothing selected, double click") << 2 << -1 << true << no << "" << false << "";
    QTest::newRow("system 2 opened") << 2 << 2 << false << no << "" << true << "Edit System";
}

void WizardControllerTest::editSelectedSystem() {
    QFETCH(int, systems);
    QFETCH(int, current);
    QFETCH(bool, silent);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, pageOpen);
    QFETCH(QString, title);

    show();
    addSystems(systems);
    if (systems >= 2) {
        m_workspace->systems.slot(2).MotorHp = 250.0f;
        m_workspace->systems.slot(2).ApplicationType = 10;
    }
    m_workspace->project.CurrentSystemIndex = current;
    m_messages->answers = {static_cast<MessageAnswer>(answer)};
    m_wizard->click(QStringLiteral("btnContinue"));
    m_wizard->click(QStringLiteral("btnContinue"));
    m_wizard->click(QStringLiteral("btnContinue"));  // step 4

    if (silent)
        m_wizard->EditSelectedSystem(true);
    else
        m_wizard->click(QStringLiteral("btnStep5EditSystem"));

    QCOMPARE(m_messages->messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (message == kNoSystems)
        QCOMPARE(m_messages->messages.constFirst().buttons, MessageButtons::YesNoAbort);
    QCOMPARE(form().isVisible(QStringLiteral("pnlSystemPage")), pageOpen);
    QCOMPARE(m_wizard->ReturnToEstimation, pageOpen);
    QCOMPARE(static_cast<int>(m_wizard->step()), pageOpen ? 2 : 3);
    if (!pageOpen)
        return;

    QCOMPARE(form().text(QStringLiteral("lblSystemPageTitle")), title);
    QVERIFY(!form().isVisible(QStringLiteral("pnlButtons")));
    const bool editing = title == u"Edit System";
    QCOMPARE(m_wizard->EditingSystem, editing);
    QCOMPARE(form().isVisible(QStringLiteral("BitBtn2")), editing);
    QCOMPARE(form().isVisible(QStringLiteral("bibAddSystem")), !editing);
    QVERIFY(form().isVisible(QStringLiteral("bibGoBack")));
    if (editing) {
        QCOMPARE(form().text(QStringLiteral("A109")), QStringLiteral("250.0"));
        QCOMPARE(form().selection(QStringLiteral("AppType")), 10);
        QCOMPARE(form().selection(QStringLiteral("OneLineDiagram")), 10);
        QVERIFY(m_calls.contains(QStringLiteral("charts.showSystem(2)")));
    }

    // "&Go Back" of the page returns to step 4, once.
    m_wizard->click(QStringLiteral("bibGoBack"));
    QCOMPARE(static_cast<int>(m_wizard->step()), 3);
    QVERIFY(!m_wizard->ReturnToEstimation);
    QVERIFY(form().isVisible(QStringLiteral("pnlOverview")));
    QVERIFY(form().isVisible(QStringLiteral("pnlButtons")));
}

// Once the wizard is gone, leaving a field refreshes what the project refreshes and
// calls nothing of the wizard.
void WizardControllerTest::inputChecksOutliveTheWizard() {
    int refreshes = 0;
    m_workspace->project.refreshResults = [&refreshes] { ++refreshes; };
    m_wizard.reset();

    form().setText(QStringLiteral("A101"), QStringLiteral("20"));
    m_workspace->inputs.CheckRange(QStringLiteral("A101"));
    QCOMPARE(refreshes, 1);
}

void WizardControllerTest::editFromStep4ThenUpdate() {
    show();
    addSystems(2);
    m_workspace->project.CurrentSystemIndex = 2;
    for (int i = 0; i < 3; ++i)
        m_wizard->click(QStringLiteral("btnContinue"));
    m_wizard->click(QStringLiteral("btnStep5EditSystem"));
    QVERIFY(m_wizard->ReturnToEstimation);

    // An update without a change stores nothing and goes back to the overview.
    m_calls.clear();
    m_wizard->click(QStringLiteral("BitBtn2"));
    QVERIFY(!m_calls.contains(QStringLiteral("systems.update(2)")));
    QVERIFY(form().isVisible(QStringLiteral("pnlOverview")));
    QVERIFY(!m_wizard->ReturnToEstimation);

    // The next page's "&Go Back" lands on the overview, not on step 4.
    m_wizard->click(QStringLiteral("AddSystem"));
    m_wizard->click(QStringLiteral("bibGoBack"));
    QCOMPARE(m_wizard->step(), WizardStep::Systems);
    QVERIFY(form().isVisible(QStringLiteral("pnlOverview")));

    // A changed page is stored.
    m_workspace->project.CurrentSystemIndex = 2;
    m_wizard->click(QStringLiteral("EditSystem"));
    form().setText(QStringLiteral("A110"), QStringLiteral("3"));
    m_wizard->userChanged(QStringLiteral("A110"));
    m_wizard->click(QStringLiteral("BitBtn2"));
    QVERIFY(m_calls.contains(QStringLiteral("systems.update(2)")));
}

void WizardControllerTest::systemCalculation_data() {
    QTest::addColumn<int>("systems");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("shown");  // the entry "Defined Systems" shows; -1 none
    QTest::addColumn<int>("calculated");

    QTest::newRow("no systems") << 0 << 0 << kNoSystems << 3 << -1 << 0;
    QTest::newRow("no system selected") << 2 << -1 << kSelectByTitle << 3 << -1 << 0;
    QTest::newRow("no system selected, index 0") << 2 << 0 << kSelectByTitle << 3 << -1 << 0;
    QTest::newRow("system 1") << 2 << 1 << "" << 2 << -1 << 1;
    QTest::newRow("none current, list shows system 2") << 2 << -1 << "" << 2 << 2 << 2;
    QTest::newRow("current wins over the list") << 2 << 1 << "" << 2 << 2 << 1;
    QTest::newRow("list shows a removed system") << 2 << -1 << kSelectByTitle << 3 << 5 << 0;
}

void WizardControllerTest::systemCalculation() {
    QFETCH(int, systems);
    QFETCH(int, current);
    QFETCH(QString, message);
    QFETCH(int, step);
    QFETCH(int, shown);
    QFETCH(int, calculated);

    show();
    addSystems(systems);
    m_workspace->project.CurrentSystemIndex = current;
    for (int i = 0; i < 3; ++i)
        m_wizard->click(QStringLiteral("btnContinue"));
    form().setSelection(QStringLiteral("cboDefinedSystems"), shown);
    m_calls.clear();

    m_wizard->click(QStringLiteral("btnStep5SystemCalculation"));

    QCOMPARE(m_messages->messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(static_cast<int>(m_wizard->step()), step);
    for (int n = 1; n <= 2; ++n)
        QCOMPARE(m_calls.contains(QStringLiteral("charts.showSystem(%1)").arg(n)), n == calculated);
    if (calculated > 0)
        QCOMPARE(m_workspace->project.CurrentSystemIndex, calculated);
    if (message.isEmpty())
        QVERIFY(m_workspace->engine.systemResults().LineAmps > 0.0f);
}

void WizardControllerTest::pageExitStoresOnlyTheEditedSystem_data() {
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("typed");  // by the user, or written by the program
    QTest::addColumn<float>("efficiency");

    QTest::newRow("system page editing system 1 stores it") << true << true << 0.88f;
    QTest::newRow("system page not changed by the user") << true << false << 0.95f;
    QTest::newRow("step 4 leaves the system alone") << false << true << 0.95f;
}

void WizardControllerTest::pageExitStoresOnlyTheEditedSystem() {
    QFETCH(bool, editing);
    QFETCH(bool, typed);
    QFETCH(float, efficiency);

    addSystems(1);
    show();
    m_workspace->project.CurrentSystemIndex = 1;
    if (editing) {
        m_wizard->click(QStringLiteral("EditSystem"));
    } else {
        for (int i = 0; i < 3; ++i)
            m_wizard->click(QStringLiteral("btnContinue"));
    }
    form().setText(QStringLiteral("A112"), QStringLiteral("0.88"));
    if (typed)
        m_wizard->userChanged(QStringLiteral("A112"));
    m_wizard->fieldExited(QStringLiteral("A112"));
    form().setText(QStringLiteral("A114"), QStringLiteral("3"));
    m_wizard->fieldExited(QStringLiteral("A114"));

    QCOMPARE(m_workspace->systems.slot(1).MotorEfficiency, efficiency);
    QCOMPARE(form().text(QStringLiteral("A114")), QStringLiteral("3.0"));
    QVERIFY(m_calls.contains(QStringLiteral("refreshResults")));
    QCOMPARE(m_calls.contains(QStringLiteral("charts.showSystem(1)")), editing);
}

// --- overload blinker ---

void WizardControllerTest::overloadBlinker_data() {
    QTest::addColumn<int>("pcc");
    QTest::addColumn<double>("load");
    QTest::addColumn<bool>("blinking");

    QTest::newRow("PCC1 at 100.0 %") << 1 << 100.0 << false;
    QTest::newRow("PCC1 at 100.1 %") << 1 << 100.1 << true;
    QTest::newRow("PCC2 at 100.0 %") << 2 << 100.0 << false;
    QTest::newRow("PCC2 at 100.1 %") << 2 << 100.1 << true;
}

void WizardControllerTest::overloadBlinker() {
    QFETCH(int, pcc);
    QFETCH(double, load);
    QFETCH(bool, blinking);

    OverloadBlinker blinker(form());
    const QString n = QString::number(pcc);
    const QString loadLabel = QStringLiteral("PCC%1_TR_LOAD").arg(n);
    const QString overloaded = QStringLiteral("PCC%1LOAD_OL").arg(n);
    const QString pageLoad = QStringLiteral("PCC%1LOAD").arg(n);
    const QString pageOverloaded = QStringLiteral("PCC%1LOAD_OL2").arg(n);
    auto expectShown = [&](bool loadShown) {
        QCOMPARE(form().isVisible(loadLabel), loadShown);
        QCOMPARE(form().isVisible(pageLoad), loadShown);
        QCOMPARE(form().isVisible(overloaded), !loadShown);
        QCOMPARE(form().isVisible(pageOverloaded), !loadShown);
    };

    blinker.setLoad(pcc, load);
    QCOMPARE(blinker.isBlinking(pcc), blinking);
    QVERIFY(!blinker.isBlinking(3 - pcc));
    expectShown(true);
    if (!blinking)
        return;

    blinker.tick(pcc);
    expectShown(false);
    blinker.tick(pcc);
    expectShown(true);
    blinker.tick(pcc);
    blinker.setLoad(pcc, 80.0);  // stopping mid-blink shows the load again
    QVERIFY(!blinker.isBlinking(pcc));
    expectShown(true);
}

QTEST_GUILESS_MAIN(WizardControllerTest)
#include "test_wizard_controller.moc"
