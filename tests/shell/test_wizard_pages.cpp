// The wizard's widget tree: every control the form model and the controller address by
// name exists once with its class, caption and hint; the start-up visibility; the lists;
// the tab order; and layouts that keep every control readable at a small and a large size.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "engine/SystemRecord.h"
#include "project/Project.h"
#include "shell/OneLineDiagram.h"
#include "shell/WizardPages.h"

using namespace quorvane;
using quorvane::shell::BuildWizardPages;
using quorvane::shell::WizardPages;

namespace {

// One control of the wizard. `text` is the caption (labels, buttons, group boxes, tab
// pages: their tab's caption), the items joined by "|" (lists, and the tab captions of a
// tab widget) or "max N" (line edits); nullptr where nothing is fixed. `shown` is the
// start-up visibility (for a tab page: its tab's).
struct Control {
    // The object name the control is looked up by. It is also the row tag in controls_data(), and
    // controls() reads it back through currentDataTag(), so it must name exactly one widget of the
    // built pages.
    const char* name;
    // Checked with QWidget::inherits, so a subclass also passes. A class inside a namespace must
    // be written with its namespace, as OneLineDiagramView is, because inherits() compares the
    // meta-object's full class name.
    const char* className;
    // nullptr and "" differ. controls_data() turns nullptr into a null QString, which controls()
    // skips. "" becomes an empty but non-null string, so the control's text must then really be
    // empty, as for the value labels that start blank.
    const char* text;
    // Compared exactly with toolTip(), so the default "" means the control must carry no tooltip
    // at all.
    const char* hint = "";
    // Compared with isShown(), which reads the widget's own hidden flag (or its tab's visibility)
    // rather than isVisible(). The test therefore works on a dialog that is never shown, and a
    // control inside a hidden panel still counts as shown.
    bool shown = true;
};

// Fills the `shown` field by position. A row that sets it must first spell out `hint`, usually as
// "", because the aggregate initialiser cannot skip a member.
constexpr bool kHidden = false;

// clang-format off
const Control kControls[] = {
    // Frame: introduction panel, pages, button bar, problem line
    {"pnlIntro", "QFrame", nullptr, "", kHidden},
    {"ShowIntro", "QCheckBox", "Show introduction screen"},
    {"btnStartProject", "QPushButton", "&Start Project", "Proceed to Step 1."},
    {"btnIntroHelp", "QPushButton", "&Help", "Get Help!"},
    {"btnMainMenu", "QPushButton", "&Main Menu", "Go back to the main menu"},
    {"PageControl", "QTabWidget", "Step 1. Project and Customer Information|Step 2. Utility "
        "Information|Step 3. Define System(s) / Project Overview|Step 4. Harmonics Estimation|"
        "Step 5. Final Report"},
    {"tsStep1", "QWidget", "Step 1. Project and Customer Information"},
    {"tsStep2", "QWidget", "Step 2. Utility Information"},
    {"tsStep3", "QWidget", "Step 3. Define System(s) / Project Overview"},
    {"tsStep4", "QWidget", "Step 4. Harmonics Estimation"},
    {"tsStep5", "QWidget", "Step 5. Final Report"},
    {"pnlButtons", "QWidget", nullptr},
    {"btnHelp", "QPushButton", "&Help"},
    {"btnCalculator", "QPushButton", "&Calculator", "Use calculator"},
    {"btnGoBack", "QPushButton", "&Go Back", "Go back one step"},
    {"btnContinue", "QPushButton", "&Continue", "Continue to next step!"},
    {"btnClose", "QPushButton", "&Close", "", kHidden},
    {"ErrorMessage", "QLabel", ""},
    // Chart panel
    {"pnlGraphs", "QWidget", nullptr, "", kHidden},
    {"pgcGraphs", "QTabWidget", "Irms (PCC1)|Vrms (PCC1)|Irms (PCC2)|Vrms (PCC2)"},
    {"PCC1_GR01", "QWidget", "Irms (PCC1)"},
    {"PCC1_GR02", "QWidget", "Vrms (PCC1)"},
    {"PCC2_GR01", "QWidget", "Irms (PCC2)"},
    {"PCC2_GR02", "QWidget", "Vrms (PCC2)"},
    {"PCC1_MAIN_ITHD_CHART_M1", "QWidget", nullptr},
    {"PCC1_MAIN_VTHD_CHART_M1", "QWidget", nullptr},
    {"PCC2_MAIN_ITHD_CHART_M1", "QWidget", nullptr},
    {"PCC2_MAIN_VTHD_CHART_M1", "QWidget", nullptr},
    {"PCC1_MAIN_ITHDValues", "QComboBox", "None|%Irms"},
    {"PCC1_MAIN_VTHDValues", "QComboBox", "None|%Vrms"},
    {"PCC2_MAIN_ITHDValues", "QComboBox", "None|%Irms"},
    {"PCC2_MAIN_VTHDValues", "QComboBox", "None|%Vrms"},
    {"FUND_APMS_PCC1", "QLabel", ""},
    {"FUND_VOLTS_PCC1", "QLabel", ""},
    {"FUND_APMS_PCC2", "QLabel", ""},
    {"FUND_VOLTS_PCC2", "QLabel", ""},
    {"btnGraphGoBack", "QPushButton", "&Go Back", "Go back to previous screen"},
    {"btnPrintPage", "QPushButton", "&Print Page", "Print graph"},
    // Step 1
    {"ProjectName", "QLineEdit", "max 45"}, {"ContactFor", "QLineEdit", "max 45"},
    {"Titlefor", "QLineEdit", "max 25"}, {"Companyfor", "QLineEdit", "max 45"},
    {"AddressFor", "QLineEdit", "max 45"}, {"CityFor", "QLineEdit", "max 45"},
    {"StateFor", "QLineEdit", "max 2"}, {"ZipFor", "QLineEdit", "max 5"},
    {"CountryFor", "QLineEdit", "max 45"}, {"AreaCodeFor", "QLineEdit", "max 3"},
    {"TelFor", "QLineEdit", "max 25"}, {"FaxFor", "QLineEdit", "max 25"},
    {"EmailFor", "QLineEdit", "max 45"},
    {"ReportSetup", "QPushButton", "Edit contact information", "Edit \"Prepared by\" information"},
    {"ClearInfo", "QPushButton", "Clear", "Clear project and customer information"},
    // Step 2
    {"UtilityName", "QLineEdit", "max 45"},
    {"A111D", "QComboBox", "60|50"},
    {"A111", "QLineEdit", "max 6", "", kHidden},
    {"KVA_ISC", "QComboBox", "kVA, Vsec and Impedance (%Z)|Vsec, Impedance (%Z) and Isc"},
    {"PCC1_ENABLE", "QCheckBox", "Specify PCC1"},
    {"lblTransformerRating", "QLabel", "kVA Transformer:"},
    {"lblTransformerHint", "QLabel", "Specify transformer kVA rating."},
    {"pnlPcc1", "QGroupBox", "Utility Transformer (PCC1)"},
    {"A101", "QLineEdit", "max 6"},
    {"A104", "QLineEdit", "max 6", "", kHidden},
    {"lblPcc1RatingUnits", "QLabel", "kVA"},
    {"A102", "QLineEdit", "max 6"}, {"A103", "QLineEdit", "max 6"},
    {"PCC1_TR_LOAD", "QLabel", "Load: (100.0%)"},
    {"PCC1LOAD_OL", "QLabel", "Overloaded", "", kHidden},
    {"pnlPcc2", "QGroupBox", "Customer/User Transformer (PCC2)"},
    {"A105", "QLineEdit", "max 6"},
    {"A108", "QLineEdit", "max 6", "", kHidden},
    {"lblPcc2RatingUnits", "QLabel", "kVA"},
    {"A106", "QComboBox", "240|480|575|2300|4160|6600"},
    {"A107", "QLineEdit", "max 6"},
    {"PCC2_TR_LOAD", "QLabel", "Load: (100.0%)"},
    {"PCC2LOAD_OL", "QLabel", "Overloaded", "", kHidden},
    {"Restore_Button", "QPushButton", "Restore", "Restore default values for utility information"},
    // Step 3: systems overview
    {"pnlOverview", "QWidget", nullptr},
    {"lblStep3NumberOfSystemsValue", "QLabel", ""},
    {"tvwSystems", "QTreeWidget", nullptr},
    {"AddSystem", "QPushButton", "&Add System"},
    {"EditSystem", "QPushButton", "&Edit System"},
    {"RemoveSystem", "QPushButton", "&Remove System"},
    {"PrintProject", "QPushButton", "Print Project", "Print Project Report"},
    {"pgcOverview", "QTabWidget", "Navigation: |Main System Data: |Harmonics Contribution:|"
        "Harmonic Data:|System Category: "},
    {"tsNavigation", "QWidget", "Navigation: "},
    {"tsMainSystemData", "QWidget", "Main System Data: "},
    {"tsHarmonicsContribution", "QWidget", "Harmonics Contribution:"},
    {"tsHarmonicData", "QWidget", "Harmonic Data:"},
    {"tsCategory", "QWidget", "System Category: "},
    {"lblSystemIdentificationValue", "QLabel", ""}, {"lblSystemTypeValue", "QLabel", ""},
    {"lblDcLinkChoke", "QLabel", "DC-Link Choke/Bus Reactor:"},
    {"lblDcLinkChokeValue", "QLabel", ""}, {"lblDcLinkChokeUnits", "QLabel", "%"},
    {"lblAcLineReactor", "QLabel", "AC Line Reactor:"},
    {"lblAcLineReactorValue", "QLabel", ""}, {"lblAcLineReactorUnits", "QLabel", "%"},
    {"lblPowerValue", "QLabel", ""}, {"lblPowerUnits", "QLabel", "HP"},
    {"lblEfficiency", "QLabel", "Efficiency:"}, {"lblEfficiencyValue", "QLabel", ""},
    {"lblNumberOfSystemsValue", "QLabel", ""}, {"lblCatalogNumberValue", "QLabel", ""},
    {"lblAmpsFundamentalPcc1Value", "QLabel", ""}, {"lblAmpsFundamentalPcc2Value", "QLabel", ""},
    {"lblAmpsHarmonicsPcc1Value", "QLabel", ""}, {"lblAmpsHarmonicsPcc2Value", "QLabel", ""},
    {"lblIscLoadPcc1Value", "QLabel", ""}, {"lblIscLoadPcc2Value", "QLabel", ""},
    {"lblVThdPcc1Value", "QLabel", ""}, {"lblVThdPcc2Value", "QLabel", ""},
    {"lblITddPcc1Value", "QLabel", ""}, {"lblITddPcc2Value", "QLabel", ""},
    {"lblSpecialPcc1Ieee519", "QLabel", ""}, {"lblSpecialPcc2Ieee519", "QLabel", ""},
    {"lblGeneralPcc1Ieee519", "QLabel", ""}, {"lblGeneralPcc2Ieee519", "QLabel", ""},
    {"lblDedicatedPcc1Ieee519", "QLabel", ""}, {"lblDedicatedPcc2Ieee519", "QLabel", ""},
    {"lblComplianceIec", "QLabel", "Compliance IEC"},
    {"lblIecPcc1Iec", "QLabel", ""}, {"lblIecPcc2Iec", "QLabel", ""},
    {"shpHidePcc1", "QFrame", nullptr, "", kHidden},
    {"shpStep3HideContributionPcc1", "QFrame", nullptr, "", kHidden},
    {"lblContributionFrequencyValue", "QLabel", ""},
    {"lblContributionFrequencyUnits", "QLabel", "Hz"},
    {"lblUtilityKvaValue", "QLabel", ""}, {"lblUtilityVoltageValue", "QLabel", ""},
    {"lblUtilityZValue", "QLabel", ""}, {"lblUtilityIscValue", "QLabel", ""},
    {"lblUserKvaValue", "QLabel", ""}, {"lblUserVoltageValue", "QLabel", ""},
    {"lblUserZValue", "QLabel", ""}, {"lblUserIscValue", "QLabel", ""},
    {"lblContributionLoadValue", "QLabel", ""}, {"lblContributionLoadUnits", "QLabel", "HP"},
    {"pgcSystemGraphs", "QTabWidget", "Irms (PCC1)|Vrms (PCC1)|Irms (PCC2)|Vrms (PCC2)"},
    {"ttsIrmsPcc1", "QWidget", "Irms (PCC1)"}, {"ttsVrmsPcc1", "QWidget", "Vrms (PCC1)"},
    {"ttsIrmsPcc2", "QWidget", "Irms (PCC2)"}, {"ttsVrmsPcc2", "QWidget", "Vrms (PCC2)"},
    {"PCC1_MAIN_ITHD_CHART", "QWidget", nullptr}, {"PCC1_MAIN_VTHD_CHART", "QWidget", nullptr},
    {"PCC2_MAIN_ITHD_CHART", "QWidget", nullptr}, {"PCC2_MAIN_VTHD_CHART", "QWidget", nullptr},
    {"PCC1ITHDValues", "QComboBox", "None|%Irms"}, {"PCC1VTHDValues", "QComboBox", "None|%Vrms"},
    {"PCC2ITHDValues", "QComboBox", "None|%Irms"}, {"PCC2VTHDValues", "QComboBox", "None|%Vrms"},
    {"lblSystemGraphNote1", "QLabel", "Note: Fundamental (base frequency) is always 100%."},
    {"lblSystemGraphNote2", "QLabel", "Note: Fundamental (base frequency) is always 100%."},
    {"lblSystemGraphNote3", "QLabel", "Note: Fundamental (base frequency) is always 100%."},
    {"lblSystemGraphNote4", "QLabel", "Note: Fundamental (base frequency) is always 100%."},
    {"lblCategoryCaption", "QLabel", ""},
    {"lblCategorySystemsValue", "QLabel", ""},
    {"lblCategoryPowerValue", "QLabel", ""}, {"lblCategoryPowerUnits", "QLabel", "HP"},
    // Step 3: add/edit system page
    {"pnlSystemPage", "QWidget", nullptr, "", kHidden},
    {"lblSystemPageTitle", "QLabel", "Add System"},
    {"SystemIndentification", "QLineEdit", "max 45"},
    {"CatalogNo", "QLineEdit", "max 45"},
    // The tooltip names the chosen converter type whole, as the closed list may shorten it.
    {"AppType", "QComboBox", nullptr, "Linear Load"},
    {"OneLineDiagram", "QFrame", nullptr},
    {"OneLineDiagramView", "quorvane::shell::OneLineDiagramView", nullptr},
    {"A109", "QLineEdit", "max 6"}, {"lblMotorPowerUnits", "QLabel", "HP"},
    {"A110", "QLineEdit", "max 6"}, {"A112", "QLineEdit", "max 6"},
    {"PCC1LOAD", "QLabel", ""}, {"PCC1LOAD_OL2", "QLabel", "Overloaded", "", kHidden},
    {"PCC2LOAD", "QLabel", ""}, {"PCC2LOAD_OL2", "QLabel", "Overloaded", "", kHidden},
    {"chkVoltage", "QCheckBox", "Voltage", "Check for voltage graph, uncheck for current graph"},
    {"ITHD_CHART_MINI", "QWidget", nullptr}, {"VTHD_CHART_MINI", "QWidget", nullptr},
    {"bibAddSystem", "QPushButton", "&Add System"},
    {"bibGoBack", "QPushButton", "&Go Back"},
    {"BitBtn2", "QPushButton", "&Update System", "Apply changes to system", kHidden},
    // Step 4
    {"lblStep5ProjectIdentificationValue", "QLabel", ""},
    {"A116", "QLineEdit", "max 6"}, {"A114", "QLineEdit", "max 6"},
    {"A115", "QLineEdit", "max 6"},
    {"pnlStep5Note", "QFrame", nullptr, "", kHidden},
    {"lblStep5AmpsFundamentalPcc1Value", "QLabel", ""},
    {"lblStep5AmpsFundamentalPcc2Value", "QLabel", ""},
    {"lblStep5AmpsHarmonicsPcc1Value", "QLabel", ""},
    {"lblStep5AmpsHarmonicsPcc2Value", "QLabel", ""},
    {"lblStep5IscLoadPcc1Value", "QLabel", ""}, {"lblStep5IscLoadPcc2Value", "QLabel", ""},
    {"lblStep5VThdPcc1Value", "QLabel", ""}, {"lblStep5VThdPcc2Value", "QLabel", ""},
    {"lblStep5ITddPcc1Value", "QLabel", ""}, {"lblStep5ITddPcc2Value", "QLabel", ""},
    {"lblStep5SpecialPcc1Value", "QLabel", ""}, {"lblStep5SpecialPcc2Value", "QLabel", ""},
    {"lblStep5GeneralPcc1Value", "QLabel", ""}, {"lblStep5GeneralPcc2Value", "QLabel", ""},
    {"lblStep5DedicatedPcc1Value", "QLabel", ""}, {"lblStep5DedicatedPcc2Value", "QLabel", ""},
    {"lblStep5IecPcc1Value", "QLabel", ""}, {"lblStep5IecPcc2Value", "QLabel", ""},
    {"lblStep5ComplianceIec", "QLabel", "Compliance IEC"},
    {"shpStep5HideCompliancePcc1", "QFrame", nullptr, "", kHidden},
    {"shpStep5HideContributionPcc1", "QFrame", nullptr, "", kHidden},
    {"lblStep5FrequencyValue", "QLabel", ""}, {"lblStep5FrequencyUnits", "QLabel", "Hz"},
    {"lblStep5KvaPcc1Value", "QLabel", ""}, {"lblStep5KvaPcc2Value", "QLabel", ""},
    {"lblStep5VoltagePcc1Value", "QLabel", ""}, {"lblStep5VoltagePcc2Value", "QLabel", ""},
    {"lblStep5ZPcc1Value", "QLabel", ""}, {"lblStep5ZPcc2Value", "QLabel", ""},
    {"lblStep5IscPcc1Value", "QLabel", ""}, {"lblStep5IscPcc2Value", "QLabel", ""},
    {"lblStep5LoadValue", "QLabel", ""}, {"lblStep5LoadUnits", "QLabel", "HP", "", kHidden},
    {"cboDefinedSystems", "QComboBox", "", "Select individual system"},
    {"btnStep5SystemCalculation", "QPushButton", "&System Calculation",
        "Show selected system calculation"},
    {"btnStep5EditSystem", "QPushButton", "&Edit System", "Edit/View selected system"},
    {"btnHarmonicGraphs", "QPushButton", "&Harmonic Graphs Total System"},
    {"btnViewLimits", "QPushButton", "View Limits"},
    // Step 5
    {"PAGE_R1", "QRadioButton", "Quorvane Summary Page"},
    {"PAGE_R2", "QRadioButton", "Full Quorvane Report"},
    {"PAGE_R2B", "QCheckBox", "System Data"}, {"PAGE_R2C", "QCheckBox", "Chart Page(s)"},
    {"G1", "QCheckBox", "Total System: Current Graph"},
    {"G2", "QCheckBox", "Total System: Voltage Graph"},
    {"G3", "QCheckBox", "PCC1 Harmonic Current Graph"},
    {"G4", "QCheckBox", "PCC1 Harmonic Voltage Graph"},
    {"G5", "QCheckBox", "PCC2 Harmonic Current Graph"},
    {"G6", "QCheckBox", "PCC2 Harmonic Voltage Graph"},
    {"PreviewReport", "QPushButton", "View Quorvane Report"},
    {"PrintReport", "QPushButton", "Print Quorvane Report"},
    {"ExportButton", "QPushButton", "Export Quorvane Report"},
    {"ExportSelection", "QComboBox", "PDF File (Adobe Acrobat Reader)|RTF (MS-Word)|HTML File "
        "(Web Browser)|GIF (Graphics Program)|BMP (Graphics Program)|JPG (Graphics Program)|"
        "TIF (Graphics Program)", "Select export format"},
    {"EmailButton", "QPushButton", "E-mail Quorvane Report"},
    {"EditReportButton", "QPushButton", "&Edit Report", "Edit report layout"},
    {"btnSave", "QPushButton", "Save"},
    {"btnSaveAs", "QPushButton", "Save as..."},
};
// clang-format on

// The tab widget whose page `widget` is, or nullptr.
QTabWidget* tabOwner(const QWidget* widget) {
    // A tab page's parent is the tab widget's internal stack, and the stack's parent is the tab
    // widget, so the code climbs two levels. A widget nested inside a page has the stack as its
    // grandparent, not a tab widget, so it gets nullptr here.
    const QWidget* stack = widget->parentWidget();
    auto* tabs = stack != nullptr ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    // The indexOf() check rejects a widget whose grandparent is a tab widget without being one of
    // its pages, such as a child of the tab bar.
    return tabs != nullptr && tabs->indexOf(widget) >= 0 ? tabs : nullptr;
}

// Uses the same separator as the `text` strings in kControls, so "None|%Irms" matches a list with
// those two items.
QString joined(const QStringList& parts) {
    return parts.join(QLatin1Char('|'));
}

// The `text` of a control, as Control describes it.
QString textOf(QWidget* widget) {
    // The tab-page test comes first because a page can be any widget class, and its `text` is its
    // tab caption rather than anything on the widget itself.
    if (QTabWidget* tabs = tabOwner(widget)) {
        return tabs->tabText(tabs->indexOf(widget));
    }
    // A tab widget is described by all its tab captions in order, hidden tabs included, since
    // tabText() does not depend on visibility.
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        QStringList captions;
        for (int index = 0; index < tabs->count(); ++index) {
            captions << tabs->tabText(index);
        }
        return joined(captions);
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QStringList items;
        for (int index = 0; index < combo->count(); ++index) {
            items << combo->itemText(index);
        }
        return joined(items);
    }
    // A line edit is described by its length limit, e.g. maxLength() 45 gives "max 45". An edit
    // left at Qt's default limit would read "max 32767".
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return QStringLiteral("max %1").arg(edit->maxLength());
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        return box->title();
    }
    // Plain containers such as QWidget or QFrame yield an empty string. This is why their rows use
    // nullptr, so that no text is compared.
    return {};
}

bool isShown(QWidget* widget) {
    // Tab pages are judged by their tab, which setTabVisible() controls, not by the page widget.
    if (QTabWidget* tabs = tabOwner(widget)) {
        return tabs->isTabVisible(tabs->indexOf(widget));
    }
    // isHidden() is true only when the widget itself was hidden, so the result does not depend on
    // whether its parents or the dialog are shown.
    return !widget->isHidden();
}

// A control the user sees and reaches: not a container, not a part of another control.
bool isLeafControl(const QWidget* widget) {
    // Children of a combo box (its internal parts) and of a tab bar (its scroll buttons, which are
    // QAbstractButtons) are parts of another control. They are left out so that they are not
    // checked for size or overlap on their own.
    const QWidget* parent = widget->parentWidget();
    if (qobject_cast<const QComboBox*>(parent) != nullptr ||
        qobject_cast<const QTabBar*>(parent) != nullptr) {
        return false;
    }
    // A tree widget counts as one leaf. Its internal viewport and scroll bars are not among the
    // accepted classes, so they are never checked.
    return qobject_cast<const QLabel*>(widget) != nullptr ||
           qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QTreeWidget*>(widget) != nullptr;
}

// Returns the nearest enclosing scroll area, or nullptr when the widget is not inside one.
// layoutFits() uses it to exempt scrolled content from the window bounds and to compare overlaps
// only between widgets that scroll together.
const QScrollArea* scrollAreaOf(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* area = qobject_cast<const QScrollArea*>(up)) {
            return area;
        }
    }
    return nullptr;
}

// Gives the widget's full rectangle in root's coordinates, unclipped by any parent. Root must be
// an ancestor for mapTo() to apply. A scrolled widget can therefore land outside the window.
QRect rectIn(const QWidget* widget, const QWidget* root) {
    return {widget->mapTo(root, QPoint(0, 0)), widget->size()};
}

// Builds the name used in failure messages. An unnamed label is described by its class and text,
// e.g. QLabel "kVA", so a report still points at a findable widget.
QString describe(const QWidget* widget) {
    if (!widget->objectName().isEmpty()) {
        return widget->objectName();
    }
    const auto* label = qobject_cast<const QLabel*>(widget);
    return QStringLiteral("%1 \"%2\"")
        .arg(QLatin1String(widget->metaObject()->className()),
             label != nullptr ? label->text() : QString());
}

}  // namespace

// Every test builds the pages afresh on its own QDialog, so rows and slots share no state. Each
// *_data slot feeds the rows of the slot of the same name.
class WizardPagesTest : public QObject {
    Q_OBJECT

  private slots:
    void controls_data();
    void controls();
    void converterTypes();
    void appearance_data();
    void appearance();
    void reportKindsAreExclusive();
    void tabOrder_data();
    void tabOrder();
    void layoutFits_data();
    void layoutFits();
    void refusesUnusableRoot();
    void coversStackOverTheirColumns_data();
    void coversStackOverTheirColumns();
    void unitCaptions_data();
    void unitCaptions();
    void catalogNumberIsShownOnly();
};

// Builds one row per kControls entry, with the control's name as the row tag. There is no name
// column: controls() recovers the name from the tag.
void WizardPagesTest::controls_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");  // null: not fixed
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("shown");
    for (const Control& control : kControls) {
        QTest::newRow(control.name)
            << QString::fromLatin1(control.className)
            << (control.text != nullptr ? QString::fromLatin1(control.text) : QString())
            << QString::fromLatin1(control.hint) << control.shown;
    }
}

void WizardPagesTest::controls() {
    QFETCH(QString, className);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    QFETCH(bool, shown);

    // A new dialog per row keeps each check independent of what another row's checks did to the
    // widgets.
    QDialog dialog;
    BuildWizardPages(&dialog);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // findChildren() searches recursively and returns every match, so a name used twice anywhere
    // in the tree fails the count.
    const QList<QWidget*> found = dialog.findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);  // the binder and the controller address it by name
    QWidget* widget = found.first();
    // On failure, the message gives the class actually built, e.g. QLabel where a QLineEdit was
    // expected.
    QVERIFY2(widget->inherits(className.toLatin1().constData()), widget->metaObject()->className());
    if (!text.isNull()) {
        QCOMPARE(textOf(widget), text);
    }
    QCOMPARE(widget->toolTip(), hint);
    QCOMPARE(isShown(widget), shown);
}

// The list must follow AppTypeListOrder() item by item. Each row carries its type's caption as
// text and the type's id as Qt::UserRole data, so row i maps to id order[i] whatever the display
// order.
void WizardPagesTest::converterTypes() {
    QDialog dialog;
    const WizardPages pages = BuildWizardPages(&dialog);
    QComboBox* types = dialog.findChild<QComboBox*>(QStringLiteral("AppType"));
    QVERIFY(types != nullptr);
    QCOMPARE(pages.appType, types);
    const auto& order = project::AppTypeListOrder();
    QCOMPARE(types->count(), static_cast<int>(order.size()));
    int row = 0;
    for (const int id : order) {
        // A string_view need not end in a terminator, so its length is passed to fromLatin1()
        // explicitly.
        const std::string_view caption = engine::ApplicationTypeCaption(id);
        QCOMPARE(types->itemText(row),
                 QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())));
        QCOMPARE(types->itemData(row, Qt::UserRole).toInt(), id);
        ++row;
    }
    // The direct handles are the named controls.
    QCOMPARE(pages.root, &dialog);
    QCOMPARE(pages.pageControl, dialog.findChild<QTabWidget*>(QStringLiteral("PageControl")));
    QCOMPARE(pages.systemsTree, dialog.findChild<QTreeWidget*>(QStringLiteral("tvwSystems")));
    QCOMPARE(pages.diagramHost, dialog.findChild<QWidget*>(QStringLiteral("OneLineDiagram")));
    QCOMPARE(pages.diagramView->parentWidget(), pages.diagramHost);
    QCOMPARE(pages.intro, dialog.findChild<QWidget*>(QStringLiteral("pnlIntro")));
    QCOMPARE(pages.buttonBar, dialog.findChild<QWidget*>(QStringLiteral("pnlButtons")));
    QCOMPARE(pages.graphs, dialog.findChild<QWidget*>(QStringLiteral("pnlGraphs")));
    QCOMPARE(pages.errorMessage, dialog.findChild<QLabel*>(QStringLiteral("ErrorMessage")));
    // The systems tree shows a single headerless column.
    QVERIFY(pages.systemsTree->isHeaderHidden());
    QCOMPARE(pages.systemsTree->columnCount(), 1);
}

// How the controls that show figures, warnings and covers look before any data arrives.
void WizardPagesTest::appearance_data() {
    // Each row names a control and the look it must have before any data is set: red text, a cover
    // that paints its own background, a right-aligned figure wide enough for a large number, or an
    // empty chart host.
    QTest::addColumn<QString>("kind");
    QTest::newRow("ErrorMessage") << "red";
    QTest::newRow("PCC1LOAD_OL") << "red";
    QTest::newRow("PCC2LOAD_OL2") << "red";
    QTest::newRow("shpHidePcc1") << "cover";
    QTest::newRow("shpStep5HideContributionPcc1") << "cover";
    QTest::newRow("lblStep5ITddPcc2Value") << "figure";
    QTest::newRow("lblUtilityIscValue") << "figure";
    QTest::newRow("lblCategoryPowerValue") << "figure";
    QTest::newRow("lblStep3NumberOfSystemsValue") << "figure";
    QTest::newRow("PCC1_MAIN_ITHD_CHART") << "chart";
    QTest::newRow("PCC2_MAIN_VTHD_CHART_M1") << "chart";
    QTest::newRow("ITHD_CHART_MINI") << "chart";
}

void WizardPagesTest::appearance() {
    QFETCH(QString, kind);
    QDialog dialog;
    BuildWizardPages(&dialog);
    QWidget* widget = dialog.findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget != nullptr);
    if (kind == QLatin1String("red")) {
        // Reads the widget's palette, so the red must be set there. It is compared exactly with
        // pure Qt::red.
        QCOMPARE(widget->palette().color(QPalette::WindowText), QColor(Qt::red));
    } else if (kind == QLatin1String("cover")) {
        // Without an auto-filled background a cover would be transparent and would not hide what
        // lies behind it.
        QVERIFY(widget->autoFillBackground());
    } else if (kind == QLatin1String("figure")) {
        auto* label = qobject_cast<QLabel*>(widget);
        QVERIFY(label != nullptr);
        // A figure label must be right-aligned and at least as wide as "9,999,999,999" in its own
        // font. A ten-digit value with separators then fits in the width it already has.
        QVERIFY(label->alignment().testFlag(Qt::AlignRight));
        QVERIFY(label->minimumWidth() >=
                label->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999,999")));
    } else {
        // A chart host needs a layout for the chart view added later, and at least 200 x 150
        // pixels of room.
        QVERIFY(widget->layout() != nullptr);  // a chart view goes in later
        QVERIFY(widget->minimumWidth() >= 200 && widget->minimumHeight() >= 150);
    }
}

// The two report kinds behave as one exclusive choice. Checking either one unchecks the other, and
// the test checks both directions.
void WizardPagesTest::reportKindsAreExclusive() {
    QDialog dialog;
    BuildWizardPages(&dialog);
    auto* summary = dialog.findChild<QRadioButton*>(QStringLiteral("PAGE_R1"));
    auto* full = dialog.findChild<QRadioButton*>(QStringLiteral("PAGE_R2"));
    summary->setChecked(true);
    full->setChecked(true);
    QVERIFY(!summary->isChecked());
    summary->setChecked(true);
    QVERIFY(!full->isChecked());
}

// The order in which Tab visits a page's controls: reading order.
void WizardPagesTest::tabOrder_data() {
    // Each list holds only the controls whose relative order matters. Other widgets the chain
    // passes between them are ignored.
    QTest::addColumn<QStringList>("order");
    QTest::newRow("step 1") << QStringList{"ProjectName", "ContactFor",  "Titlefor", "Companyfor",
                                           "AddressFor",  "CityFor",     "StateFor", "ZipFor",
                                           "CountryFor",  "AreaCodeFor", "TelFor",   "FaxFor",
                                           "EmailFor",    "ReportSetup", "ClearInfo"};
    QTest::newRow("step 2") << QStringList{"UtilityName", "A111D", "KVA_ISC",       "PCC1_ENABLE",
                                           "A101",        "A102",  "A103",          "A105",
                                           "A106",        "A107",  "Restore_Button"};
    QTest::newRow("system page") << QStringList{
        "SystemIndentification", "CatalogNo", "AppType", "A109", "A110", "A112", "chkVoltage",
        "bibAddSystem",          "bibGoBack"};
    QTest::newRow("step 5") << QStringList{"PAGE_R1",
                                           "PAGE_R2",
                                           "PAGE_R2B",
                                           "PAGE_R2C",
                                           "G1",
                                           "G2",
                                           "G3",
                                           "G4",
                                           "G5",
                                           "G6",
                                           "PreviewReport",
                                           "PrintReport",
                                           "ExportButton",
                                           "ExportSelection",
                                           "EmailButton",
                                           "EditReportButton",
                                           "btnSave",
                                           "btnSaveAs"};
}

// Follows nextInFocusChain() from the dialog until it comes back round, since the chain is
// circular. It records each listed name in the order it is met. The chain holds every widget
// whatever its visibility or focus policy, so pages need not be shown.
void WizardPagesTest::tabOrder() {
    QFETCH(QStringList, order);
    QDialog dialog;
    BuildWizardPages(&dialog);
    QStringList visited;
    QWidget* widget = &dialog;
    do {
        widget = widget->nextInFocusChain();
        // A name is recorded only once, so the comparison checks order alone, not how many times a
        // control is passed.
        if (order.contains(widget->objectName()) && !visited.contains(widget->objectName())) {
            visited << widget->objectName();
        }
    } while (widget != &dialog);
    QCOMPARE(visited, order);
}

// Every view the controller shows, at a small and a large window: the window keeps its
// size, the button bar and the problem line stay inside it below the pages, and no
// control is squeezed to nothing, pushed outside the window or laid over another.
void WizardPagesTest::layoutFits_data() {
    // Eight views at two sizes give sixteen rows, tagged like "tsStep1 800x600".
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("view");
    const QStringList views = {"intro",   "tsStep1", "tsStep2",     "tsStep3",
                               "tsStep4", "tsStep5", "system page", "charts"};
    for (const QSize size : {QSize(800, 600), QSize(1400, 1000)}) {
        for (const QString& view : views) {
            QTest::addRow("%s %dx%d", qPrintable(view), size.width(), size.height())
                << size << view;
        }
    }
}

void WizardPagesTest::layoutFits() {
    QFETCH(QSize, size);
    QFETCH(QString, view);
    QDialog dialog;
    const WizardPages pages = BuildWizardPages(&dialog);
    // The intro and chart panels take the place of the step pages and the button bar, so those two
    // are hidden while the panel is shown.
    if (view == QLatin1String("intro") || view == QLatin1String("charts")) {
        (view == QLatin1String("intro") ? pages.intro : pages.graphs)->show();
        pages.pageControl->hide();
        pages.buttonBar->hide();
    } else if (view == QLatin1String("system page")) {
        // The system page lives on step 3 (index 2). It replaces the overview and has its own
        // buttons, so the button bar is hidden.
        pages.pageControl->setCurrentIndex(2);
        dialog.findChild<QWidget*>(QStringLiteral("pnlOverview"))->hide();
        dialog.findChild<QWidget*>(QStringLiteral("pnlSystemPage"))->show();
        pages.buttonBar->hide();
    } else {
        // The remaining views are named by their tab page's object name and made current directly.
        pages.pageControl->setCurrentWidget(dialog.findChild<QWidget*>(view));
    }
    // The size is set before show(). If the layouts needed more room than this, the top-level
    // layout would enlarge the dialog and the size comparison below would fail.
    dialog.resize(size);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), size);

    const QRect window = dialog.rect();
    // The problem line must take real room inside the window even while its text is empty, so that
    // a message does not shift the layout when it appears.
    const QRect problem = rectIn(pages.errorMessage, &dialog);
    QVERIFY(window.contains(problem));
    QVERIFY(!problem.isEmpty());
    // Only visible panels are checked. Each must lie inside the window and end above the problem
    // line.
    const QWidgetList panels = {pages.intro, pages.pageControl, pages.graphs, pages.buttonBar};
    for (QWidget* panel : panels) {
        if (panel->isVisible()) {
            QVERIFY(window.contains(rectIn(panel, &dialog)));
            QVERIFY(rectIn(panel, &dialog).bottom() < problem.top());
        }
    }
    // The pages must end above the button bar whenever the bar is shown.
    if (pages.buttonBar->isVisible()) {
        QVERIFY(rectIn(pages.pageControl, &dialog).bottom() <
                rectIn(pages.buttonBar, &dialog).top());
    }

    // Only visible leaf controls are gathered, so controls on hidden pages and panels are not
    // checked.
    QList<QWidget*> leaves;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (widget->isVisible() && isLeafControl(widget)) {
            leaves << widget;
        }
    }
    // Guards against a view that shows almost nothing, where the checks below would pass with
    // nothing to check.
    QVERIFY(leaves.size() > 3);
    // Each pair of leaves is compared once, since j starts after i.
    for (qsizetype i = 0; i < leaves.size(); ++i) {
        const QRect rect = rectIn(leaves[i], &dialog);
        QVERIFY2(rect.width() > 0 && rect.height() > 0, qPrintable(describe(leaves[i])));
        // Scrolled content may lie outside the window and be reached by scrolling, so only fixed
        // leaves must fit inside it.
        if (scrollAreaOf(leaves[i]) == nullptr) {
            QVERIFY2(window.contains(rect), qPrintable(describe(leaves[i])));
        }
        for (qsizetype j = i + 1; j < leaves.size(); ++j) {
            // Leaves with the same nearest scroll area (nullptr for both fixed ones included) move
            // together and must not overlap. A scrolled leaf may pass under a fixed one.
            if (scrollAreaOf(leaves[i]) == scrollAreaOf(leaves[j])) {
                QVERIFY2(!rect.intersects(rectIn(leaves[j], &dialog)),
                         qPrintable(describe(leaves[i]) + " / " + describe(leaves[j])));
            }
        }
    }
}

// A null root builds nothing. A root that already has a layout and a child is left as it was: no
// page control, its own layout kept, and the label still its only widget child.
void WizardPagesTest::refusesUnusableRoot() {
    QVERIFY(!BuildWizardPages(nullptr).isBuilt());

    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* own = new QLabel(QStringLiteral("own"), &dialog);
    layout->addWidget(own);
    const WizardPages pages = BuildWizardPages(&dialog);
    QVERIFY(!pages.isBuilt());
    QCOMPARE(pages.pageControl, nullptr);
    QCOMPARE(dialog.layout(), layout);
    // findChildren<QWidget*>() lists only widgets, so the layout object does not appear in the
    // list.
    QCOMPARE(dialog.findChildren<QWidget*>(), QList<QWidget*>{own});
}

// A cover hides its PCC1 column by standing in front of it: every widget in the cover's
// cells stacks below it (a later sibling paints over an earlier one), except the
// "Compliance IEC" caption, which stays readable in front.
void WizardPagesTest::coversStackOverTheirColumns_data() {
    // Empty when no caption may stand in front of the cover.
    QTest::addColumn<QString>("caption");  // the caption in front of the cover, if any
    QTest::newRow("shpStep5HideCompliancePcc1") << "lblStep5ComplianceIec";
    QTest::newRow("shpStep5HideContributionPcc1") << "";
    QTest::newRow("shpHidePcc1") << "lblComplianceIec";
    QTest::newRow("shpStep3HideContributionPcc1") << "";
}

// Finds the grid cell range the cover spans, then checks every widget placed in an overlapping
// cell. Each one must sit behind the cover in the parent's child order, except the one caption,
// which must sit in front.
void WizardPagesTest::coversStackOverTheirColumns() {
    QFETCH(QString, caption);
    QDialog dialog;
    BuildWizardPages(&dialog);
    auto* cover = dialog.findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(cover != nullptr);
    QWidget* parent = cover->parentWidget();
    QGridLayout* grid = nullptr;
    int index = -1;
    // findChildren() also searches nested layouts, so the cover is found even in a grid inside
    // another layout.
    for (auto* candidate : parent->findChildren<QGridLayout*>()) {
        // indexOf() returns -1 for a grid that does not hold the cover, which moves the search on
        // to the next candidate.
        if ((index = candidate->indexOf(cover)) >= 0) {
            grid = candidate;
            break;
        }
    }
    QVERIFY(grid != nullptr);
    int top = 0, left = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &top, &left, &rows, &columns);
    // Cells are put in a QRect with x as column and y as row. For example, a cover at row 1,
    // column 2, spanning five rows gives QRect(2, 1, 1, 5), which intersects a widget at row 3,
    // column 2 but not one at column 3.
    const QRect cells(left, top, columns, rows);
    const QObjectList stacking = parent->children();  // back to front
    const qsizetype coverAt = stacking.indexOf(cover);

    QStringList covered;
    for (int i = 0; i < grid->count(); ++i) {
        QWidget* widget = grid->itemAt(i)->widget();
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        // Spacers and nested layouts have no widget and are skipped, as is the cover itself.
        if (widget == nullptr || widget == cover ||
            !cells.intersects(QRect(column, row, columnSpan, rowSpan))) {
            continue;
        }
        // A later position in children() means painted later, i.e. in front of the cover.
        const bool inFront = stacking.indexOf(widget) > coverAt;
        const bool isCaption = !caption.isEmpty() && widget->objectName() == caption;
        QVERIFY2(inFront == isCaption, qPrintable(describe(widget)));
        // Unnamed widgets are checked for stacking but not collected, since the checks below work
        // on names.
        if (!inFront && !widget->objectName().isEmpty()) {
            covered << widget->objectName();
        }
    }
    // The cover must hide at least one named widget, and none of them may belong to the PCC2
    // column. The filter is case-sensitive and matches the "Pcc2" spelling used in the names.
    QVERIFY(!covered.isEmpty());
    QVERIFY2(covered.filter(QStringLiteral("Pcc2")).isEmpty(), qPrintable(covered.join(u' ')));
}

// A figure and the unit caption that follows it in its row (none: nothing follows).
void WizardPagesTest::unitCaptions_data() {
    // The row tag names the figure label. The column gives the caption expected in the next cell
    // of its row.
    QTest::addColumn<QString>("unit");
    QTest::newRow("lblPowerValue") << "HP";
    QTest::newRow("lblEfficiencyValue") << "";  // a fraction (0.95)
    QTest::newRow("lblNumberOfSystemsValue") << "";
    QTest::newRow("lblCategoryPowerValue") << "HP";
}

void WizardPagesTest::unitCaptions() {
    QFETCH(QString, unit);
    QDialog dialog;
    BuildWizardPages(&dialog);
    auto* value = dialog.findChild<QLabel*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(value != nullptr);
    // The figure's parent must be laid out by a grid, or there is no "next cell" to inspect.
    auto* grid = qobject_cast<QGridLayout*>(value->parentWidget()->layout());
    QVERIFY(grid != nullptr);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(value), &row, &column, &rowSpan, &columnSpan);
    // Looks at the cell just past the figure's span. A figure at column 1 spanning one column is
    // followed by column 2. itemAtPosition() gives nullptr for an empty cell, which compares as no
    // unit.
    const QLayoutItem* next = grid->itemAtPosition(row, column + columnSpan);
    auto* nextLabel = next != nullptr ? qobject_cast<QLabel*>(next->widget()) : nullptr;
    QCOMPARE(nextLabel != nullptr ? nextLabel->text() : QString(), unit);
}

// The file keeps no catalog number: the system page shows the system's and takes no
// typing, so nothing typed there is lost without a word.
void WizardPagesTest::catalogNumberIsShownOnly() {
    QDialog dialog;
    const WizardPages pages = BuildWizardPages(&dialog);
    dialog.findChild<QWidget*>(QStringLiteral("pnlSystemPage"))->show();
    // Step 3 holds the system page. The dialog is then shown so the edit can take focus and key
    // clicks.
    pages.pageControl->setCurrentIndex(2);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* catalog = dialog.findChild<QLineEdit*>(QStringLiteral("CatalogNo"));
    QVERIFY(catalog != nullptr);
    // The edit must be read-only and show "N/A" before any typing.
    QVERIFY(catalog->isReadOnly());
    QCOMPARE(catalog->text(), QStringLiteral("N/A"));
    catalog->setFocus();
    // Typed keys must leave the text unchanged, which shows the field accepts no input.
    QTest::keyClicks(catalog, QStringLiteral("AB-123"));
    QCOMPARE(catalog->text(), QStringLiteral("N/A"));
}

// QTEST_MAIN supplies main(), creating the application object and running every private slot. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(WizardPagesTest)
#include "test_wizard_pages.moc"
