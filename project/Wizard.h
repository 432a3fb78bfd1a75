// The estimation wizard without its window: the five steps and the moves between them,
// what showing and closing the wizard prepares and stores, the step-2 switches, the step-5
// report choices, the supply-input lock and the handlers the view calls by control name.
#pragma once

#include <QChar>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "project/ParameterTable.h"

namespace quorvane::engine {
class Engine;
}

namespace quorvane::project {

class MessageSink;
class TReg;
class Workspace;

// What the wizard asks of its window and of the other parts of the program, grouped by
// concern. An empty function does nothing. Recomputing the estimate is not among them: the
// wizard runs the project's refreshResults, which the window sets.
struct WizardHooks {
    // The systems tree of step 3.
    struct SystemsList {
        std::function<void()> buildTree;         // rebuild the tree, fully expanded
        std::function<void()> add;               // "&Add System" on the system page
        std::function<void(int)> update;         // "&Update System" for system n
        std::function<void()> removeCurrent;     // "&Remove System"
        std::function<void(int)> select;         // select system n's node (and show it)
        std::function<void()> refreshRootTitle;  // the project's name changed
    };
    struct Charts {
        std::function<void(int)> showSystem;    // the charts of system n
        std::function<void()> showTotalSystem;  // the charts of the whole project
        std::function<void()> showMini;         // the system page's voltage or current chart
        // The system page's two charts from an engine in which a system of type t was
        // calculated: the preview of the system being chosen.
        std::function<void(const engine::Engine&, int t)> showPage;
        std::function<void()> printPage;  // the chart of the open chart tab
        // "Export Spectra (CSV)…": the project's spectra table from the graph panel; the
        // rows of system n from its "Harmonic Data:" tab.
        std::function<void()> exportSpectra;
        std::function<void(int)> exportSystemSpectra;
    };
    // The report's outputs. The window leaves an output it cannot produce empty on purpose:
    // setHooks greys the control of every empty output (and "&Print Page" and the spectra's
    // exports while their hook is empty), so the user sees it is unavailable instead of
    // clicking a button that does nothing.
    struct Report {
        std::function<void()> printProject;  // "Print Project" on step 3
        std::function<void()> preview;
        std::function<void()> print;
        std::function<void()> exportFile;  // in the format chosen in "ExportSelection"
        std::function<void()> email;
        std::function<void()> editLayout;  // "&Edit Report": Program Setup on its first page
    };
    struct File {
        std::function<void()> save;
        std::function<void()> saveAs;
    };
    struct HelpAndTools {
        std::function<void()> showHelp;  // help topic HLP_CONTENTS
        std::function<void()> startCalculator;
        std::function<void()> editContactInformation;  // Program Setup on "Report Layout", modal
        std::function<void()> viewLimits;              // IEEE Information, modal
        // "Suggest mitigation…": the advisor's window, modal. True when it replaced the
        // open project by a copy with the suggested changes ("Apply to a copy").
        std::function<bool()> suggestMitigation;
        // The IEEE 519-2014 / 2022 details of step 4, modal.
        std::function<void()> viewAssessmentDetails;
    };
    struct Window {
        std::function<void()> hide;  // the wizard's window hides itself
        std::function<void()> focusProjectName;
        std::function<void()> updateStatusBar;  // the main window shows the project's name
    };

    SystemsList systems;
    Charts charts;
    Report report;
    File file;
    HelpAndTools tools;
    Window window;
};

// The steps in page order; the value is the index of the step's tab.
enum class WizardStep { Customer = 0, Utility, Systems, Estimation, Report };

class Wizard : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool WizardReady READ WizardReady WRITE setWizardReady NOTIFY wizardReadyChanged)

  public:
    // The wizard works on the workspace's form and records; none of the three is owned
    // and all must outlive the wizard.
    Wizard(Workspace& workspace, TReg& settings, MessageSink& messages, QObject* parent = nullptr);
    ~Wizard() override;

    void setHooks(WizardHooks hooks);

    // Cleared at the start of every show and set at its end: while clear, tab changes
    // and converter type changes recalculate nothing.
    bool WizardReady() const { return m_wizardReady; }
    void setWizardReady(bool ready);
    // The system page edits an existing system rather than adding one.
    bool EditingSystem = false;
    // The next "&Go Back" from the system page returns to step 4.
    bool ReturnToEstimation = false;
    // The user changed a field of the open system page; only then is the page stored
    // into the system it shows.
    bool SystemPageEdited = false;

    // The open step, from the selection of the page tabs.
    WizardStep step() const;

    // Once, when the window is created; starts the supply-input lock.
    void FormCreate();
    // Every time the window is shown; `projectReopened` means a saved project was opened.
    void FormShow(bool projectReopened);
    // Every way of closing: the transformer model and the problem line, FormClose, and
    // the window hides itself.
    void Close();
    // What closing stores and resets; also run when the window's own close button is used.
    void FormClose();

    void ContinueClick();
    void GoBackClick();
    // The user chose a step's tab; the form may already hold it.
    void TabChanged(int newStep);

    void ShowSystemsOverview();
    void Show_System_Page();
    void Show_Add_System_Page();
    // Opens the selected system on the system page; `silent` drops the "no selection"
    // message (the tree's double click).
    void EditSelectedSystem(bool silent);
    void SystemCalculationClick();
    void HarmonicGraphsClick();
    void GraphGoBackClick();
    // "Suggest mitigation…" on step 4; after "Apply to a copy" the wizard shows the copy.
    void SuggestMitigationClick();

    // The user chose a converter type: when the system page edits a system, stores it
    // (if the user changed the page) and recalculates it. The one-line diagram follows
    // the list on its own.
    void AppTypeChange();
    void PCC1_ENABLEClick();
    void KVA_ISCChange();

    // Entry points of the view, by control name.
    // A button was pressed, or a check box or radio button toggled by the user (the form
    // already holds its new state).
    void click(const QString& name);
    // The user edited a text or chose a list entry.
    void userChanged(const QString& name);
    // The focus entered or left a field.
    void fieldEntered(const QString& name);
    void fieldExited(const QString& name);
    // Whether a typed key may go into the named field. Backspace is '\b'.
    static bool keyAccepted(const QString& name, QChar key);
    // Whether the named field may hold the whole text: a number field takes only what
    // can still become a number (digits and at most one "."), so "51.2.3" is refused as
    // it is typed instead of turning into 0 when the field is left.
    static bool textAccepted(const QString& name, const QString& text);

    // The supply-input lock: with systems defined, the PCC2 secondary voltage and the
    // source frequency are fixed and "Restore" is disabled. Run every second while the
    // wizard exists.
    void SupplyLockTick();

  signals:
    void wizardReadyChanged(bool ready);

  private:
    void setStep(WizardStep step);
    // Steps 3 and 4 of the next-step rule: the button pair and the heading of step 4.
    void afterMove();
    void refresh();
    void recomputeTransformer();
    void showPages(bool pages);
    void applySpecifyPcc1();
    // Program Setup closed: the open step's page change again, and step 2's PCC1 part as
    // the options now say.
    void programSetupClosed();
    // Stores the system page into the current system and recalculates it, when the page
    // is open on an existing system.
    void storeAndRecalculate();
    // The system page's charts follow the type, power, quantity and efficiency being
    // chosen: the page's system is calculated on a copy of the engine, beside the project,
    // and only the page's two charts show it. Nothing is stored.
    void previewSystemPage();
    void showSystemPage(bool addPage);
    // The step-4 buttons act on the system "Defined Systems" shows: with no current
    // system, the shown one becomes current.
    void takeShownSystem();
    bool askToAddSystem(bool withAbort);

    // Step-5 report choices.
    bool isChecked(const QString& name) const;
    void setChecked(const QString& name, bool checked);
    void runReportRule(const QString& name);
    void setReportOptionsEnabled(bool enabled);
    void readReportChoices();
    void writeReportChoices();

    Workspace& m_workspace;
    TReg& m_settings;
    MessageSink& m_messages;
    WizardHooks m_hooks;
    QTimer m_supplyLock;
    bool m_wizardReady = false;
    // The input checks' hooks before the wizard took them over.
    InputHooks m_previousInputHooks;
};

}  // namespace quorvane::project
