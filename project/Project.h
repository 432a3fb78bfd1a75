// The open project: its records, status flags and the operations that move data
// between the wizard's fields, the parameters and the records.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

#include "engine/Engine.h"
#include "engine/SystemRecord.h"
#include "project/ProjectRecord.h"
#include "project/SystemsOrder.h"

namespace quorvane::project {

class FormModel;
class ParameterTable;
class ParameterInputs;
struct ProgramOptions;
class TReg;
class Workspace;

// The converter type list of the system page: captions in this order, each entry
// carrying its type code as id.
const std::array<int, engine::kApplicationTypeCount>& AppTypeListOrder();

class Project : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool ProjectModified READ ProjectModified NOTIFY projectModifiedChanged)

  public:
    Project(FormModel& form, ParameterTable& parameters, ParameterInputs& inputs,
            engine::SystemTable& systems, const ProgramOptions& options, QObject* parent = nullptr);

    ProjectRecord CurrentProject;
    ProjectRecord LoadedProject;
    int ProjectType = 0;         // 0 single-system, 1 multi-system (every active project)
    int CurrentSystemIndex = 0;  // the system shown in the wizard; below 1: none
    // Program options, read only: the project never changes them (an open takes the
    // file's unit through AdoptLoadedProject).
    const bool& UseKilowatts;  // motor power in kW (true) or HP (false)
    const bool& SpecifyPcc1;   // the utility transformer is specified

    // Whether the project file written now would differ from the one the project held
    // when it was last started, opened, saved or closed: every change to what the file
    // holds counts, nothing else does, and an edit undone by hand counts no more.
    // Collects the customer fields first (CollectProjectInfo). Announced by
    // projectModifiedChanged once the event loop runs after a change.
    bool ProjectModified();
    // What the project holds now is what its file holds (after New, Open, Save, Close).
    void MarkUnmodified();
    // The systems or their order changed (list operations call it).
    void SystemsChanged();

    // Recomputes and redisplays the results; set by the wizard.
    std::function<void()> refreshResults;

    // The systems' display and save order.
    SystemsOrder& order() { return m_order; }
    const SystemsOrder& order() const { return m_order; }
    // The systems table was filled from a file: they are listed in slot order.
    void SystemsLoaded();

    engine::SystemTable& systems() { return m_systems; }
    const engine::SystemTable& systems() const { return m_systems; }
    FormModel& form() { return m_form; }
    const FormModel& form() const { return m_form; }

    // Name shown for a system: its name, or "Load System: " and the three-digit number;
    // empty for an invalid number.
    QString SystemTitle(int systemIndex) const;
    // The project name, or "Project: <No Name>".
    QString ProjectTitle() const;

    void CollectProjectInfo();
    void TransferLoadedProject();
    void Update_Record_System(int RECNO);
    // The system the system page describes, on top of `record` (whose name and spectrum
    // stay): the chosen converter type, the power in both units, the quantity (at least 1)
    // and the efficiency, as storing the page would give them. Changes nothing.
    engine::SystemRecord SystemFromPage(engine::SystemRecord record) const;
    void Transfer_Record_To_System(int RECNUM);
    void ClearInfoClick();
    void Restore_ButtonClick();
    void reset_PCC1_data();
    void KVA_ISCChange();
    void ResetLoadedProject();
    void ResetSystemTable();

  signals:
    // Update_Record_System stored the system page into system n.
    void systemStored(int systemIndex);
    void projectModifiedChanged(bool modified);

  private:
    void refresh();
    // The file's contents, without the date it is written on.
    QByteArray savedContent();

    FormModel& m_form;
    ParameterTable& m_parameters;
    ParameterInputs& m_inputs;
    engine::SystemTable& m_systems;
    SystemsOrder m_order{m_systems};
    QByteArray m_savedContent;
    bool m_modified = false;
    // Coalesces the changes of one pass of the event loop into one comparison.
    QTimer m_modifiedCheck;
};

// The KVA_ISC list of the utility step selects a mode by its item
// index; -1, no selection, is no mode.
int TransformerSpecItem(std::optional<engine::TransformerSpecMode> mode);
std::optional<engine::TransformerSpecMode> TransformerSpecModeOfItem(int item);

// What the wizard's system page shows after an open.
enum class OpenedSystemPage {
    FirstSystem,  // system 1, its values loaded into the fields
    Unchanged,    // whatever it showed before
};

// Makes the project file just read into `workspace` (LoadedProject with its notes and, after
// a load pass, the systems) the open project, as every open does: the file's power unit
// becomes the program's (stored as "PROGRAM" / "PS" when `settings` is given), the loaded
// project goes into the wizard's fields and parameters, the project is a multi-system
// project, the systems page shows the count, the system page shows `page`, and the project
// counts as unmodified. The caller keeps its own status (active, file name, caption).
void AdoptLoadedProject(Workspace& workspace, TReg* settings, OpenedSystemPage page);

// The wizard's supply and pre-existing-load fields as the engine reads them.
engine::SupplyFields SupplyFieldsFromForm(const FormModel& form);
engine::PreExistingFields PreExistingFieldsFromForm(const FormModel& form);

}  // namespace quorvane::project
