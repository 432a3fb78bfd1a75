// The estimation wizard driven as a user drives it, on its real widgets: moving through
// the steps, defining and rearranging systems, the step-2 switches and the checks made
// when a field is left.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "project/FormModel.h"
#include "project/Settings.h"
#include "project/SystemsList.h"
#include "project/Wizard.h"
#include "project/Workspace.h"
#include "results/ChartData.h"
#include "results/ResultsDisplay.h"
#include "shell/DesktopProgram.h"
#include "shell/OneLineDiagram.h"
#include "shell/SystemsStep.h"
#include "shell/WizardDialog.h"
#include "tests/common/DesktopFixture.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;
using quorvane::tests::ScriptedUserInterface;

namespace {

constexpr int kLinear = 0;
constexpr int kSixPulse = 1;
constexpr int kTwelvePulse = 8;  // "12 Pulse with isolation transformer and 3% DC-Link Reactor"
constexpr int kEighteenPulse = 10;

const QString kSelectSystemName =
    QStringLiteral("Please select a system by clicking on the \"System Name\".");

struct World : tests::DesktopFixture {
    project::Workspace& workspace = program.workspace;
    shell::WizardDialog& wizard = program.wizard;

    explicit World(bool showIntro = false) {
        settings.setPath(QString::fromLatin1(project::kSettingsRoot));
        workspace.options.ShowIntroScreen = showIntro;
        workspace.project.ProjectType = 1;
    }

    bool show() {
        wizard.show();
        return QTest::qWaitForWindowExposed(&wizard);
    }

    template <typename T = QWidget> T* find(const QString& name) {
        T* widget = wizard.findChild<T*>(name);
        if (!widget)
            qWarning("missing control %s", qPrintable(name));
        return widget;
    }
    void click(const QString& name) {
        auto* button = find<QAbstractButton>(name);
        QVERIFY2(button && button->isVisible() && button->isEnabled(), qPrintable(name));
        // A check box reacts only on its box and caption, at the left of a wide widget.
        const bool checkable =
            qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        QTest::mouseClick(button, Qt::LeftButton, {},
                          checkable ? QPoint(6, button->height() / 2) : button->rect().center());
    }
    int step() { return find<QTabWidget>(QStringLiteral("PageControl"))->currentIndex(); }
    bool shown(const QString& name) { return find(name)->isVisible(); }
    QString text(const QString& name) {
        if (auto* label = wizard.findChild<QLabel*>(name))
            return label->text();
        return find<QLineEdit>(name)->text();
    }
    // Types into a field and leaves it, as Tab would.
    void type(const QString& name, const QString& text) {
        auto* field = find<QLineEdit>(name);
        QVERIFY(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        field->clearFocus();
    }
    void chooseType(int id) {
        auto* list = find<QComboBox>(QStringLiteral("AppType"));
        const int index = list->findData(id);
        QVERIFY(index >= 0);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    QTreeWidget* tree() { return find<QTreeWidget>(QStringLiteral("tvwSystems")); }
    QTreeWidgetItem* node(const QString& title) {
        const auto found = tree()->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void clickNode(const QString& title) {
        QTreeWidgetItem* item = node(title);
        QVERIFY2(item, qPrintable(title));
        tree()->scrollToItem(item);
        const QPoint at = tree()->visualItemRect(item).center();
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, at);
    }
    // Step 3, "&Add System", the page filled in, "&Add System" on the page.
    void addSystem(const QString& name, int appType, const QString& power = QStringLiteral("100"),
                   const QString& quantity = QStringLiteral("1")) {
        find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(2);
        click(QStringLiteral("AddSystem"));
        QVERIFY(shown(QStringLiteral("pnlSystemPage")));
        type(QStringLiteral("SystemIndentification"), name);
        chooseType(appType);
        type(QStringLiteral("A109"), power);
        type(QStringLiteral("A110"), quantity);
        click(QStringLiteral("bibAddSystem"));
        QVERIFY(shown(QStringLiteral("pnlOverview")));
    }
    // Captions of the categories and "<category>/<system>" in tree order.
    QStringList layout() {
        QStringList lines;
        const QTreeWidgetItem* root = tree()->topLevelItem(0);
        for (int c = 0; c < root->childCount(); ++c) {
            const QTreeWidgetItem* category = root->child(c);
            lines << category->text(0);
            for (int s = 0; s < category->childCount(); ++s)
                lines << category->text(0) + u'/' + category->child(s)->text(0);
        }
        return lines;
    }
    QStringList slotNames() {
        QStringList names;
        for (int n = 1; n <= workspace.systems.count(); ++n)
            names << QString::fromStdString(workspace.systems.slot(n).SystemName.str());
        return names;
    }
    QString selected() {
        return tree()->currentItem() ? tree()->currentItem()->text(0) : QString();
    }
    QStringList messages() {
        QStringList texts;
        for (const auto& m : ui.messages)
            texts << m.text;
        return texts;
    }
};

}  // namespace

class WizardTest : public QObject {
    Q_OBJECT

  private slots:
    void walkTheFiveSteps();
    void introductionPanel_data();
    void introductionPanel();
    void settingsKeptAcrossShows();
    void addSystemsOfThreeCategories();
    void retypeMovesNodeToEndOfNewCategory();
    void removeSecondOfFour();
    void dragWithinCategoryMarksModified();
    void lookingChangesNothing();
    void typeAndDiagramFollowTheHighlight();
    void pageChartsFollowTheChoice();
    void maximumNumberOfSystems();
    void noSelectionMessages();
    void specifyPcc1Switch();
    void transformerDataMode();
    void fieldClampedOnLeaving_data();
    void fieldClampedOnLeaving();
    void keyFilters();
    void supplyLockedWithSystems();
    void reportChoices();
    void figuresFollowInputs();
    void enterRunsTheDefaultAction();
    void stepKeys_data();
    void stepKeys();
    void altCContinues();
    void deleteKeyRemovesSystem_data();
    void deleteKeyRemovesSystem();
};

void WizardTest::walkTheFiveSteps() {
    World w;
    QVERIFY(w.show());
    QCOMPARE(w.step(), 0);
    QVERIFY(w.shown(QStringLiteral("btnContinue")));
    QVERIFY(!w.shown(QStringLiteral("btnClose")));
    w.type(QStringLiteral("ProjectName"), QStringLiteral("Mill 7"));
    QVERIFY(w.workspace.project.ProjectModified());
    QCOMPARE(w.tree()->topLevelItem(0)->text(0), "Mill 7");

    for (int expected = 1; expected <= 4; ++expected) {
        w.click(QStringLiteral("btnContinue"));
        QCOMPARE(w.step(), expected);
    }
    QVERIFY(!w.shown(QStringLiteral("btnContinue")));
    QVERIFY(w.shown(QStringLiteral("btnClose")));
    QCOMPARE(w.text(QStringLiteral("lblStep5ProjectIdentificationValue")), "Mill 7");

    w.click(QStringLiteral("btnGoBack"));
    QCOMPARE(w.step(), 3);
    QVERIFY(w.shown(QStringLiteral("btnContinue")));

    // A tab goes straight to its step.
    QTabWidget* pages = w.find<QTabWidget>(QStringLiteral("PageControl"));
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
    QCOMPARE(w.step(), 1);

    w.click(QStringLiteral("btnGoBack"));
    w.click(QStringLiteral("btnGoBack"));  // on step 1 it closes the wizard
    QVERIFY(!w.wizard.isVisible());
    QCOMPARE(w.step(), 0);
}

void WizardTest::introductionPanel_data() {
    QTest::addColumn<bool>("showIntro");
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<bool>("introShown");
    QTest::newRow("new project, intro wanted") << true << false << true;
    QTest::newRow("opened project, intro wanted") << true << true << false;
    QTest::newRow("intro not wanted") << false << false << false;
}

void WizardTest::introductionPanel() {
    QFETCH(bool, showIntro);
    QFETCH(bool, reopened);
    QFETCH(bool, introShown);
    World w(showIntro);
    w.program.session.ProjectReopened = reopened;
    QVERIFY(w.show());
    QCOMPARE(w.shown(QStringLiteral("pnlIntro")), introShown);
    QCOMPARE(w.shown(QStringLiteral("PageControl")), !introShown);
    if (introShown) {
        w.click(QStringLiteral("btnStartProject"));
        QVERIFY(!w.shown(QStringLiteral("pnlIntro")));
        QVERIFY(w.shown(QStringLiteral("PageControl")));
        QVERIFY(w.shown(QStringLiteral("pnlButtons")));
    }
}

void WizardTest::settingsKeptAcrossShows() {
    World w(true);
    QVERIFY(w.show());
    w.click(QStringLiteral("ShowIntro"));
    w.click(QStringLiteral("btnMainMenu"));
    QVERIFY(!w.wizard.isVisible());
    QCOMPARE(w.settings.ReadBoolean(QStringLiteral("PROGRAM"), QStringLiteral("L2"), true), false);
    QCOMPARE(w.workspace.options.ShowIntroScreen, false);

    QVERIFY(w.show());  // shown again: straight to step 1
    QVERIFY(!w.shown(QStringLiteral("pnlIntro")));
    QCOMPARE(w.step(), 0);
}

void WizardTest::addSystemsOfThreeCategories() {
    World w;
    QVERIFY(w.show());
    QCOMPARE(w.layout(), QStringList{"No Systems Defined"});
    w.addSystem(QStringLiteral("Fan"), kSixPulse);
    w.addSystem(QStringLiteral("Heater"), kLinear);
    w.addSystem(QStringLiteral("Chiller"), kEighteenPulse, QStringLiteral("250"),
                QStringLiteral("2"));
    QCOMPARE(w.layout(),
             (QStringList{"Linear Load Systems", "Linear Load Systems/Heater", "6 Pulse Systems",
                          "6 Pulse Systems/Fan", "12 Pulse Systems", "18 Pulse Systems",
                          "18 Pulse Systems/Chiller", "24 Pulse Systems"}));
    QCOMPARE(w.slotNames(), (QStringList{"Fan", "Heater", "Chiller"}));
    QCOMPARE(w.selected(), "Chiller");
    QCOMPARE(w.text(QStringLiteral("lblStep3NumberOfSystemsValue")), "3");
    QVERIFY(w.workspace.project.ProjectModified());

    // The selected system's data, and the totals of a category.
    QCOMPARE(w.text(QStringLiteral("lblSystemIdentificationValue")), "Chiller");
    QCOMPARE(w.text(QStringLiteral("lblNumberOfSystemsValue")), "2");
    QCOMPARE(w.text(QStringLiteral("lblPowerValue")), "250.0");
    QCOMPARE(w.text(QStringLiteral("lblDcLinkChokeValue")), "3");
    QCOMPARE(w.text(QStringLiteral("lblCatalogNumberValue")), "N/A");
    w.clickNode(QStringLiteral("6 Pulse Systems"));
    QCOMPARE(w.text(QStringLiteral("lblCategoryCaption")), "6 Pulse Systems:");
    QCOMPARE(w.text(QStringLiteral("lblCategoryPowerValue")), "100.0");
    QCOMPARE(w.workspace.project.CurrentSystemIndex, -1);

    // Step 4 lists the systems in tree order.
    auto* defined = w.find<QComboBox>(QStringLiteral("cboDefinedSystems"));
    QCOMPARE(defined->count(), 3);
    QCOMPARE(defined->itemText(0), "Heater");
    QCOMPARE(defined->itemData(0).toInt(), 2);
}

void WizardTest::retypeMovesNodeToEndOfNewCategory() {
    World w;
    QVERIFY(w.show());
    w.addSystem(QStringLiteral("Fan"), kSixPulse);
    w.addSystem(QStringLiteral("Press"), kTwelvePulse);
    w.addSystem(QStringLiteral("Pump"), kSixPulse);

    w.clickNode(QStringLiteral("Fan"));
    w.click(QStringLiteral("EditSystem"));
    QCOMPARE(w.text(QStringLiteral("lblSystemPageTitle")), "Edit System");
    QVERIFY(w.shown(QStringLiteral("BitBtn2")));
    QVERIFY(!w.shown(QStringLiteral("bibAddSystem")));
    QCOMPARE(w.text(QStringLiteral("SystemIndentification")), "Fan");
    w.chooseType(kTwelvePulse);
    w.click(QStringLiteral("BitBtn2"));

    QVERIFY(w.shown(QStringLiteral("pnlOverview")));
    QCOMPARE(w.node(QStringLiteral("Fan"))->parent()->text(0), "12 Pulse Systems");
    QCOMPARE(w.node(QStringLiteral("Fan"))->parent()->indexOfChild(w.node(QStringLiteral("Fan"))),
             1);
    QCOMPARE(w.selected(), "Fan");
    QCOMPARE(w.workspace.systems.slot(1).ApplicationType, kTwelvePulse);
}

void WizardTest::removeSecondOfFour() {
    World w;
    QVERIFY(w.show());
    for (const char* name : {"S1", "S2", "S3", "S4"})
        w.addSystem(QString::fromLatin1(name), kSixPulse);
    w.clickNode(QStringLiteral("S2"));
    w.ui.answers = {project::MessageAnswer::Yes};
    w.click(QStringLiteral("RemoveSystem"));

    QCOMPARE(w.messages().last(), "Remove system?");
    QCOMPARE(w.slotNames(), (QStringList{"S1", "S3", "S4"}));
    QCOMPARE(w.layout(),
             (QStringList{"Linear Load Systems", "6 Pulse Systems", "6 Pulse Systems/S1",
                          "6 Pulse Systems/S3", "6 Pulse Systems/S4", "12 Pulse Systems",
                          "18 Pulse Systems", "24 Pulse Systems"}));
    QCOMPARE(w.selected(), "S3");
    QCOMPARE(w.workspace.project.CurrentSystemIndex, 2);
    QCOMPARE(w.text(QStringLiteral("lblStep3NumberOfSystemsValue")), "3");
}

void WizardTest::dragWithinCategoryMarksModified() {
    World w;
    QVERIFY(w.show());
    for (const char* name : {"P1", "P2", "P3"})
        w.addSystem(QString::fromLatin1(name), kSixPulse);
    w.addSystem(QStringLiteral("T4"), kTwelvePulse);
    w.workspace.project.MarkUnmodified();
    shell::TTsyTreeView& view = w.wizard.systems().view();

    // Across categories nothing moves.
    const QPoint t4 = w.tree()->visualItemRect(w.node(QStringLiteral("T4"))).center();
    QVERIFY(view.MouseDown(Qt::LeftButton, t4));
    QVERIFY(!view.DragOver(w.node(QStringLiteral("P1"))));

    const QPoint p1 = w.tree()->visualItemRect(w.node(QStringLiteral("P1"))).center();
    QVERIFY(view.MouseDown(Qt::LeftButton, p1));
    QVERIFY(view.DragOver(w.node(QStringLiteral("P3"))));
    QVERIFY(view.DragDrop(w.node(QStringLiteral("P3"))));
    QCOMPARE(project::SaveOrder(w.workspace.project), (std::vector<int>{2, 3, 1, 4}));
    QCOMPARE(w.selected(), "P1");
    QCOMPARE(w.workspace.project.CurrentSystemIndex, 1);
    QVERIFY(w.workspace.project.ProjectModified());
}

// Showing, selecting and opening systems without changing a field leaves the project as
// it was: a 10 HP system shown in kW is not stored back as 10.05 HP.
void WizardTest::lookingChangesNothing() {
    World w;
    w.workspace.options.UseKilowatts = true;
    engine::SystemTable& systems = w.workspace.systems;
    systems.setCount(2);
    for (int n = 1; n <= 2; ++n) {
        engine::SystemRecord& system = systems.slot(n);
        system.SystemName = n == 1 ? "Fan" : "Press";
        system.ApplicationType = n == 1 ? kSixPulse : kTwelvePulse;
        system.MotorHp = 10.0f;
        system.MotorKw = 7.46f;
        system.MotorEfficiency = 0.93f;
        system.Quantity = 2;
    }
    w.workspace.project.SystemsLoaded();
    w.workspace.project.MarkUnmodified();
    const engine::SystemRecord fan = systems.slot(1);
    const engine::SystemRecord press = systems.slot(2);
    w.program.session.ProjectReopened = true;
    QVERIFY(w.show());

    w.find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(2);
    w.clickNode(QStringLiteral("Fan"));
    w.click(QStringLiteral("EditSystem"));
    QCOMPARE(w.text(QStringLiteral("A109")), "7.5");
    // Through every field of the page without typing.
    for (const char* field : {"SystemIndentification", "A109", "A110", "A112"}) {
        w.find<QLineEdit>(QString::fromLatin1(field))->setFocus();
        w.find<QLineEdit>(QString::fromLatin1(field))->clearFocus();
    }
    w.click(QStringLiteral("bibGoBack"));
    w.clickNode(QStringLiteral("Press"));
    emit w.tree()->itemDoubleClicked(w.node(QStringLiteral("Press")), 0);
    QVERIFY(w.shown(QStringLiteral("pnlSystemPage")));
    w.click(QStringLiteral("BitBtn2"));  // "&Update System" with nothing changed

    w.click(QStringLiteral("btnContinue"));  // step 4
    auto* defined = w.find<QComboBox>(QStringLiteral("cboDefinedSystems"));
    defined->setCurrentIndex(defined->findData(1));
    emit defined->activated(defined->currentIndex());
    w.click(QStringLiteral("btnStep5EditSystem"));
    w.click(QStringLiteral("bibGoBack"));
    w.wizard.reject();

    QVERIFY(systems.slot(1) == fan);
    QVERIFY(systems.slot(2) == press);
    QVERIFY(!w.workspace.project.ProjectModified());
}

void WizardTest::typeAndDiagramFollowTheHighlight() {
    World w;
    QVERIFY(w.show());
    w.addSystem(QStringLiteral("Fan"), kSixPulse);
    w.addSystem(QStringLiteral("Press"), kTwelvePulse);
    auto* diagram = w.find<shell::OneLineDiagramView>(QStringLiteral("OneLineDiagramView"));
    auto* types = w.find<QComboBox>(QStringLiteral("AppType"));

    for (const auto& [name, type] :
         {std::pair{"Fan", kSixPulse}, std::pair{"Press", kTwelvePulse}}) {
        QTreeWidgetItem* item = w.node(QString::fromLatin1(name));
        QTest::mouseClick(w.tree()->viewport(), Qt::RightButton, {},
                          w.tree()->visualItemRect(item).center());
        QCOMPARE(w.selected(), QString::fromLatin1(name));
        QCOMPARE(types->currentData().toInt(), type);
        QCOMPARE(diagram->group(), report::DiagramGroupOf(type));
    }
    w.click(QStringLiteral("AddSystem"));
    QCOMPARE(diagram->group(), report::DiagramGroupOf(types->currentData().toInt()));
}

// The system page's charts show the system being chosen, as it would be once stored,
// while nothing is stored.
void WizardTest::pageChartsFollowTheChoice() {
    World w;
    QVERIFY(w.show());
    w.addSystem(QStringLiteral("Fan"), kSixPulse);
    const engine::SystemRecord fan = w.workspace.systems.slot(1);
    const auto mini = [&w] {
        return w.wizard.charts().chart(results::ChartId::CurrentMini).values;
    };

    w.click(QStringLiteral("AddSystem"));
    w.type(QStringLiteral("SystemIndentification"), QStringLiteral("Press"));
    w.chooseType(kTwelvePulse);
    const auto twelvePulse100 = mini();
    w.type(QStringLiteral("A109"), QStringLiteral("400"));
    const auto twelvePulse400 = mini();
    w.chooseType(kEighteenPulse);
    w.chooseType(kTwelvePulse);
    QCOMPARE(mini(), twelvePulse400);
    QVERIFY(twelvePulse400 != twelvePulse100);  // the power counts, not only the type
    QCOMPARE(w.workspace.systems.count(), 1);
    QVERIFY(w.workspace.systems.slot(1) == fan);

    // The stored system shows what its preview showed.
    w.click(QStringLiteral("bibAddSystem"));
    QCOMPARE(w.workspace.systems.count(), 2);
    w.wizard.display().ShowSystemCharts(2);
    QCOMPARE(mini(), twelvePulse400);

    // Editing previews a changed power without storing it before "Update System".
    w.clickNode(QStringLiteral("Fan"));
    w.click(QStringLiteral("EditSystem"));
    const auto fan100 = mini();
    w.type(QStringLiteral("A109"), QStringLiteral("5"));
    QVERIFY(mini() != fan100);
    QVERIFY(w.workspace.systems.slot(1) == fan);
    w.click(QStringLiteral("bibGoBack"));
    QVERIFY(w.workspace.systems.slot(1) == fan);
}

void WizardTest::maximumNumberOfSystems() {
    World w;
    QVERIFY(w.show());
    w.addSystem(QStringLiteral("First"), kSixPulse);
    w.workspace.systems.setCount(engine::SystemTable::capacity());
    w.find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(2);
    w.click(QStringLiteral("AddSystem"));
    w.click(QStringLiteral("bibAddSystem"));
    QCOMPARE(w.messages().last(), "Maximum number of systems reached.");
    QCOMPARE(w.workspace.systems.count(), engine::SystemTable::capacity());
}

void WizardTest::noSelectionMessages() {
    World w;
    QVERIFY(w.show());
    // No systems at all.
    w.find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(3);
    w.ui.answers = {project::MessageAnswer::No};
    w.click(QStringLiteral("btnStep5SystemCalculation"));
    QCOMPARE(w.messages().last(),
             "This project does not contain any systems, would you like to add a system to the "
             "active project?");
    QCOMPARE(w.ui.messages.last().buttons, project::MessageButtons::YesNoAbort);
    QCOMPARE(w.step(), 3);

    w.addSystem(QStringLiteral("Fan"), kSixPulse);
    w.clickNode(QStringLiteral("Project: <No Name>"));
    QCOMPARE(w.workspace.project.CurrentSystemIndex, -1);
    const qsizetype before = w.ui.messages.size();
    w.click(QStringLiteral("EditSystem"));
    w.click(QStringLiteral("RemoveSystem"));
    QCOMPARE(w.messages().mid(before), (QStringList{kSelectSystemName, kSelectSystemName}));
    QVERIFY(w.shown(QStringLiteral("pnlOverview")));
    QCOMPARE(w.workspace.systems.count(), 1);

    // Step 4's "System Calculation" acts on the system its list shows.
    w.find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(3);
    QCOMPARE(w.find<QComboBox>(QStringLiteral("cboDefinedSystems"))->currentData().toInt(), 1);
    const qsizetype listed = w.ui.messages.size();
    w.click(QStringLiteral("btnStep5SystemCalculation"));
    QCOMPARE(w.ui.messages.size(), listed);
    QCOMPARE(w.workspace.project.CurrentSystemIndex, 1);

    // The tree's double click on the root says nothing.
    w.find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(2);
    const qsizetype quiet = w.ui.messages.size();
    QTreeWidgetItem* root = w.tree()->topLevelItem(0);
    QTest::mouseDClick(w.tree()->viewport(), Qt::LeftButton, {},
                       w.tree()->visualItemRect(root).center());
    QCOMPARE(w.ui.messages.size(), quiet);
}

void WizardTest::specifyPcc1Switch() {
    World w;
    QVERIFY(w.show());
    w.click(QStringLiteral("btnContinue"));
    w.type(QStringLiteral("A101"), QStringLiteral("20000"));
    QCOMPARE(w.text(QStringLiteral("A101")), "20000");

    w.click(QStringLiteral("PCC1_ENABLE"));
    QVERIFY(!w.workspace.options.SpecifyPcc1);
    QCOMPARE(w.settings.ReadBoolean(QStringLiteral("PROGRAM"), QStringLiteral("L51"), true), false);
    for (const char* name : {"A101", "A102", "A103"})
        QVERIFY2(!w.find(QString::fromLatin1(name))->isEnabled(), name);
    QCOMPARE(w.text(QStringLiteral("A101")), "50000");
    QCOMPARE(w.text(QStringLiteral("A103")), "8.00");

    w.click(QStringLiteral("PCC1_ENABLE"));
    QVERIFY(w.workspace.options.SpecifyPcc1);
    QVERIFY(w.find(QStringLiteral("A101"))->isEnabled());
    QCOMPARE(w.settings.ReadBoolean(QStringLiteral("PROGRAM"), QStringLiteral("L51"), false), true);
}

void WizardTest::transformerDataMode() {
    World w;
    QVERIFY(w.show());
    w.click(QStringLiteral("btnContinue"));
    auto* mode = w.find<QComboBox>(QStringLiteral("KVA_ISC"));
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    for (const char* name : {"A104", "A108"})
        QVERIFY2(w.shown(QString::fromLatin1(name)), name);
    for (const char* name : {"A101", "A105"})
        QVERIFY2(!w.shown(QString::fromLatin1(name)), name);
    QCOMPARE(w.text(QStringLiteral("lblPcc1RatingUnits")), "Isc");
    QCOMPARE(w.text(QStringLiteral("lblTransformerRating")), "Short Circuit Rating:");
    w.click(QStringLiteral("btnGoBack"));
    w.click(QStringLiteral("btnGoBack"));
    QCOMPARE(w.settings.ReadInteger(QStringLiteral("PROGRAM"), QStringLiteral("T2"), 0), 1);
}

void WizardTest::fieldClampedOnLeaving_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("beeped");
    QTest::newRow("impedance above range") << 1 << "A103"
                                           << "45"
                                           << "30.00" << true;
    QTest::newRow("impedance normalised") << 1 << "A103"
                                          << "8"
                                          << "8.00" << false;
    QTest::newRow("PCC2 kVA below range") << 1 << "A105"
                                          << "0.01"
                                          << "0" << true;
    QTest::newRow("pre-existing I THD") << 3 << "A115"
                                        << "95"
                                        << "80.0" << true;
}

void WizardTest::fieldClampedOnLeaving() {
    QFETCH(int, step);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, beeped);
    World w;
    QVERIFY(w.show());
    w.find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(step);
    QSignalSpy beeps(&w.workspace.form, &project::FormModel::beeped);
    w.type(field, typed);
    QCOMPARE(w.text(field), shown);
    QCOMPARE(beeps.count() > 0, beeped);
}

void WizardTest::keyFilters() {
    World w;
    QVERIFY(w.show());
    w.type(QStringLiteral("ProjectName"), QStringLiteral("A=B[C]"));
    QCOMPARE(w.text(QStringLiteral("ProjectName")), "ABC");
    w.type(QStringLiteral("ZipFor"), QStringLiteral("1a2-3"));
    QCOMPARE(w.text(QStringLiteral("ZipFor")), "123");
    w.type(QStringLiteral("StateFor"), QStringLiteral("TXAS"));
    QCOMPARE(w.text(QStringLiteral("StateFor")), "TX");
}

void WizardTest::supplyLockedWithSystems() {
    World w;
    QVERIFY(w.show());
    QVERIFY(w.find(QStringLiteral("A106"))->isEnabled());
    QVERIFY(w.find(QStringLiteral("Restore_Button"))->isEnabled());
    w.addSystem(QStringLiteral("Fan"), kSixPulse);
    // Within one second of the first system.
    QTRY_VERIFY_WITH_TIMEOUT(!w.find(QStringLiteral("A106"))->isEnabled(), 1500);
    QVERIFY(!w.find(QStringLiteral("A111D"))->isEnabled());
    QVERIFY(!w.find(QStringLiteral("Restore_Button"))->isEnabled());

    w.clickNode(QStringLiteral("Fan"));
    w.ui.answers = {project::MessageAnswer::Yes};
    w.click(QStringLiteral("RemoveSystem"));
    QTRY_VERIFY_WITH_TIMEOUT(w.find(QStringLiteral("A106"))->isEnabled(), 1500);
    QCOMPARE(w.layout(), QStringList{"No Systems Defined"});
}

void WizardTest::reportChoices() {
    World w;
    QVERIFY(w.show());
    w.find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(4);
    for (const char* name : {"G3", "G4", "G5", "G6"})
        w.click(QString::fromLatin1(name));
    QVERIFY(!w.find<QCheckBox>(QStringLiteral("PAGE_R2C"))->isChecked());
    w.click(QStringLiteral("PAGE_R2B"));  // the last section cleared
    QCOMPARE(w.messages().last(), "Atleast one report section has to be selected!");
    QVERIFY(w.find<QCheckBox>(QStringLiteral("PAGE_R2C"))->isChecked());
    QVERIFY(w.find<QCheckBox>(QStringLiteral("G5"))->isChecked());

    w.click(QStringLiteral("PAGE_R1"));
    QVERIFY(!w.find(QStringLiteral("G1"))->isEnabled());
    w.click(QStringLiteral("btnClose"));
    QCOMPARE(w.settings.ReadBoolean(QStringLiteral("PRG"), QStringLiteral("PR1"), false), true);
    QCOMPARE(w.settings.ReadBoolean(QStringLiteral("PRG"), QStringLiteral("PR2B"), true), false);
}

void WizardTest::figuresFollowInputs() {
    World w;
    QVERIFY(w.show());
    w.find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(3);
    QCOMPARE(w.text(QStringLiteral("lblStep5AmpsFundamentalPcc2Value")), "0.0");
    w.addSystem(QStringLiteral("Fan"), kSixPulse, QStringLiteral("100"));
    w.find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(3);
    const QString current = w.text(QStringLiteral("lblStep5AmpsFundamentalPcc2Value"));
    const QString distortion = w.text(QStringLiteral("lblStep5ITddPcc2Value"));
    const QString load = w.text(QStringLiteral("PCC2_TR_LOAD"));
    QVERIFY(current != "0.0");
    QVERIFY(load.startsWith("Load: ("));
    QCOMPARE(w.text(QStringLiteral("lblStep5SpecialPcc2Value")).isEmpty(), false);

    // A smaller user transformer: the same current, a higher load and distortion.
    w.find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(1);
    w.type(QStringLiteral("A105"), QStringLiteral("300"));
    QCOMPARE(w.text(QStringLiteral("lblStep5AmpsFundamentalPcc2Value")), current);
    QVERIFY(w.text(QStringLiteral("PCC2_TR_LOAD")) != load);
    QVERIFY(w.text(QStringLiteral("lblStep5ITddPcc2Value")) != distortion);
    QCOMPARE(w.text(QStringLiteral("lblStep5KvaPcc2Value")), "300");

    // The pre-existing load on step 4 shows the note.
    w.find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(3);
    QVERIFY(!w.shown(QStringLiteral("pnlStep5Note")));
    w.type(QStringLiteral("A116"), QStringLiteral("20"));
    QVERIFY(w.shown(QStringLiteral("pnlStep5Note")));
}

// Enter presses the shown page's default button, after leaving the field typed in.
void WizardTest::enterRunsTheDefaultAction() {
    World w;
    QVERIFY(w.show());
    auto* name = w.find<QLineEdit>(QStringLiteral("ProjectName"));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Mill 7"));
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(w.step(), 1);
    QCOMPARE(w.tree()->topLevelItem(0)->text(0), "Mill 7");
    // Again from the button that now has the focus, with the keypad's Enter.
    QTest::keyClick(w.wizard.focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(w.step(), 2);

    // The add-system page: Enter in its last field adds the system as typed there.
    w.click(QStringLiteral("AddSystem"));
    w.type(QStringLiteral("SystemIndentification"), QStringLiteral("Fan"));
    w.chooseType(kSixPulse);
    w.type(QStringLiteral("A109"), QStringLiteral("40"));
    auto* efficiency = w.find<QLineEdit>(QStringLiteral("A112"));
    efficiency->setFocus();
    QTest::keyClick(efficiency, Qt::Key_Return);
    QVERIFY(w.shown(QStringLiteral("pnlOverview")));
    QCOMPARE(w.slotNames(), QStringList{"Fan"});
    QCOMPARE(w.step(), 2);

    // Editing: Enter updates the system.
    w.clickNode(QStringLiteral("Fan"));
    w.click(QStringLiteral("EditSystem"));
    w.type(QStringLiteral("A109"), QStringLiteral("75"));
    auto* power = w.find<QLineEdit>(QStringLiteral("A109"));
    power->setFocus();
    QTest::keyClick(power, Qt::Key_Return);
    QVERIFY(w.shown(QStringLiteral("pnlOverview")));
    QCOMPARE(w.workspace.systems.slot(1).MotorHp, 75.0f);

    // A focused button is pressed itself: "&Go Back" goes back.
    auto* back = w.find<QPushButton>(QStringLiteral("btnGoBack"));
    back->setFocus();
    QTest::keyClick(back, Qt::Key_Return);
    QCOMPARE(w.step(), 1);
}

void WizardTest::stepKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QTest::newRow("Ctrl+PgDown") << int(Qt::Key_PageDown) << ctrl << 0 << 1;
    QTest::newRow("Ctrl+PgDown on step 5") << int(Qt::Key_PageDown) << ctrl << 4 << 4;
    QTest::newRow("Ctrl+PgUp") << int(Qt::Key_PageUp) << ctrl << 3 << 2;
    QTest::newRow("Ctrl+PgUp on step 1") << int(Qt::Key_PageUp) << ctrl << 0 << 0;
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl << 1 << 2;
    QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << (ctrl | Qt::ShiftModifier) << 2 << 1;
}

// The keys that choose the next or the previous step's tab, from inside the page.
void WizardTest::stepKeys() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, from);
    QFETCH(int, to);
    World w;
    QVERIFY(w.show());
    w.wizard.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.wizard));
    auto* steps = w.find<QTabWidget>(QStringLiteral("PageControl"));
    steps->setCurrentIndex(from);
    QCOMPARE(w.step(), from);
    QTest::keyClick(steps->currentWidget(), Qt::Key(key), modifiers);
    QCOMPARE(w.step(), to);
    QCOMPARE(w.shown(QStringLiteral("btnClose")), to == 4);
}

// "&Calculator" and "&Continue" both take Alt+C; it continues while "&Continue" is shown.
void WizardTest::altCContinues() {
    World w;
    QVERIFY(w.show());
    w.wizard.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.wizard));
    w.find<QLineEdit>(QStringLiteral("ProjectName"))->setFocus();
    for (int expected = 1; expected <= 4; ++expected) {
        QTest::keyClick(&w.wizard, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(w.step(), expected);
    }
    // On the last step "&Close" takes the place of "&Continue".
    QTest::keyClick(&w.wizard, Qt::Key_C, Qt::AltModifier);
    QVERIFY(!w.wizard.isVisible());
}

void WizardTest::deleteKeyRemovesSystem_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("answered Yes") << true;
    QTest::newRow("answered No") << false;
}

// The Delete key on a system of the tree asks as "Remove System" does.
void WizardTest::deleteKeyRemovesSystem() {
    QFETCH(bool, yes);
    World w;
    QVERIFY(w.show());
    w.addSystem(QStringLiteral("S1"), kSixPulse);
    w.addSystem(QStringLiteral("S2"), kSixPulse);
    w.wizard.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.wizard));
    w.clickNode(QStringLiteral("S2"));
    w.tree()->setFocus();
    w.ui.answers = {yes ? project::MessageAnswer::Yes : project::MessageAnswer::No};
    QTest::keyClick(w.tree(), Qt::Key_Delete);
    QCOMPARE(w.messages(), QStringList{"Remove system?"});
    QCOMPARE(w.slotNames(), yes ? QStringList{"S1"} : (QStringList{"S1", "S2"}));
}

QTEST_MAIN(WizardTest)
#include "test_wizard.moc"
