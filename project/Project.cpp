#include "project/Project.h"

#include <QDate>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "project/FormModel.h"
#include "project/ParameterTable.h"
#include "project/ProgramOptions.h"
#include "project/ProjectFile.h"
#include "project/SingleByteText.h"
#include "project/UnitConversion.h"
#include "project/Workspace.h"

namespace quorvane::project {

using engine::SystemRecord;
using namespace TsyUnitConversion;

namespace {

template <std::size_t N> QString fieldText(const BoundedText<N>& text) {
    return fromCp1252(text.str());
}

QString controlOf(const ProjectTextField& field) {
    return QString::fromLatin1(field.control);
}

const QString kTransformerSpecList = QStringLiteral("KVA_ISC");

// The form fields whose text or selection the project file holds.
const QSet<QString>& savedFields() {
    static const QSet<QString> kFields = [] {
        QSet<QString> fields;
        for (const ProjectTextField& field : kProjectTextFields)
            fields.insert(QString::fromLatin1(field.control));
        for (const char* name : {"A101", "A102", "A103", "A104", "A105", "A106", "A107", "A108",
                                 "A111D", "A114", "A115", "A116", "KVA_ISC", "Notes", "NotesDummy"})
            fields.insert(QString::fromLatin1(name));
        return fields;
    }();
    return kFields;
}

// Whole number, halves to the even number.
double roundHalfEven(double value) {
    return std::nearbyint(value);
}

}  // namespace

const std::array<int, engine::kApplicationTypeCount>& AppTypeListOrder() {
    static constexpr std::array<int, engine::kApplicationTypeCount> kOrder = {
        0, 1, 2, 3, 4, 5, 6, 7, 13, 12, 8, 9, 10, 11};
    return kOrder;
}

Project::Project(FormModel& form, ParameterTable& parameters, ParameterInputs& inputs,
                 engine::SystemTable& systems, const ProgramOptions& options, QObject* parent)
    : QObject(parent), UseKilowatts(options.UseKilowatts), SpecifyPcc1(options.SpecifyPcc1),
      m_form(form), m_parameters(parameters), m_inputs(inputs), m_systems(systems) {
    m_modifiedCheck.setSingleShot(true);
    m_modifiedCheck.setInterval(0);
    connect(&m_modifiedCheck, &QTimer::timeout, this, [this] { ProjectModified(); });
    // Only the fields the file holds can change what it holds.
    connect(&m_form, &FormModel::changed, this, [this](const QString& name) {
        if (savedFields().contains(name))
            m_modifiedCheck.start();
    });
    connect(this, &Project::systemStored, this, &Project::SystemsChanged);
}

QByteArray Project::savedContent() {
    CollectProjectInfo();
    return ProjectFileData(*this, m_order.displayOrder(), QDate());
}

bool Project::ProjectModified() {
    m_modifiedCheck.stop();
    const bool modified = savedContent() != m_savedContent;
    if (modified != m_modified) {
        m_modified = modified;
        emit projectModifiedChanged(modified);
    }
    return modified;
}

void Project::MarkUnmodified() {
    m_savedContent = savedContent();
    ProjectModified();
}

void Project::SystemsChanged() {
    m_modifiedCheck.start();
}

void Project::SystemsLoaded() {
    m_order.reset();
    SystemsChanged();
}

void Project::refresh() {
    if (refreshResults)
        refreshResults();
}

QString Project::SystemTitle(int systemIndex) const {
    if (!m_systems.isValid(systemIndex))
        return {};
    const QString name = fieldText(m_systems.slot(systemIndex).SystemName);
    if (!name.isEmpty())
        return name;
    return QStringLiteral("Load System: %1").arg(systemIndex, 3, 10, QLatin1Char('0'));
}

QString Project::ProjectTitle() const {
    const QString name = m_form.text(QStringLiteral("ProjectName"));
    return name.isEmpty() ? QStringLiteral("Project: <No Name>") : name;
}

void Project::CollectProjectInfo() {
    for (const ProjectTextField& field : kProjectTextFields)
        field.set(CurrentProject, toRecordText(m_form.text(controlOf(field))));
    m_form.setText(QStringLiteral("NotesDummy"), m_form.text(QStringLiteral("Notes")));
}

void Project::TransferLoadedProject() {
    const ProjectRecord& p = LoadedProject;
    for (const ProjectTextField& field : kProjectTextFields)
        m_form.setText(controlOf(field), fromCp1252(field.get(p)));
    ProjectType = p.StoredProjectType;

    // Each value goes to its field in its parameter's format and to the parameter.
    auto transfer = [this](int parameter, const QString& field, float value) {
        ParameterRecord* record = m_parameters.parameter(parameter);
        const int decimals = record ? record->decimals() : 0;
        m_form.setText(field, FormatFixed(value, decimals));
        if (record)
            record->Value = value;
    };
    transfer(1, QStringLiteral("A101"), p.Pcc1Kva);
    transfer(2, QStringLiteral("A102"), p.Pcc1Volts);
    transfer(3, QStringLiteral("A103"), p.Pcc1ImpedancePct);
    transfer(4, QStringLiteral("A104"), p.Pcc1Isc);
    transfer(5, QStringLiteral("A105"), p.Pcc2Kva);
    transfer(6, QStringLiteral("A106"), p.Pcc2Volts);
    transfer(7, QStringLiteral("A107"), p.Pcc2ImpedancePct);
    transfer(8, QStringLiteral("A108"), p.Pcc2Isc);
    transfer(11, QStringLiteral("A111D"), p.SourceFrequency);

    m_form.setSelection(kTransformerSpecList, TransformerSpecItem(p.TransformerSpecMode));

    if (ProjectType == 0) {
        transfer(17, QStringLiteral("A117"), p.PreExistingVthd);
        transfer(18, QStringLiteral("A118"), p.PreExistingIthd);
        transfer(19, QStringLiteral("A119"), p.PreExistingIrms);
    } else if (ProjectType == 1) {
        transfer(14, QStringLiteral("A114"), p.PreExistingVthd);
        transfer(15, QStringLiteral("A115"), p.PreExistingIthd);
        transfer(16, QStringLiteral("A116"), p.PreExistingIrms);
    }
    m_form.setText(QStringLiteral("Notes"), m_form.text(QStringLiteral("NotesDummy")));
}

void Project::Update_Record_System(int RECNO) {
    if (!m_systems.isValid(RECNO))
        return;
    set_fields(1, m_parameters, m_form);
    SystemRecord& record = m_systems.slot(RECNO);
    const engine::SystemCategory category = engine::GetSystemCategory(record.ApplicationType);

    record.SystemName = toRecordText(m_form.text(QStringLiteral("SystemIndentification")));
    record.SystemName = toRecordText(SystemTitle(RECNO));
    m_form.setText(QStringLiteral("SystemIndentification"), fieldText(record.SystemName));

    ParameterRecord* quantity = m_parameters.parameter(10);
    if (!quantity)
        return;
    record = SystemFromPage(record);
    if (roundHalfEven(quantity->Value) <= 0)  // no systems: the record holds 1
        quantity->Value = 1;
    // A system of a new category goes to the end of it, whoever stored it.
    m_order.updated(RECNO, category);
    emit systemStored(RECNO);
}

SystemRecord Project::SystemFromPage(SystemRecord record) const {
    // The same reading as the parameters take from the fields (single precision).
    const auto field = [this](const char* name) {
        return static_cast<float>(ParseFieldNumber(m_form.text(QLatin1String(name))));
    };
    const int selected = m_form.selection(QStringLiteral("AppType"));
    if (selected >= 0)
        record.ApplicationType = selected;
    const float power = field("A109");
    if (UseKilowatts) {
        record.MotorKw = power;
        record.MotorHp = static_cast<float>(KwToHp(record.MotorKw));
    } else {
        record.MotorHp = power;
        record.MotorKw = static_cast<float>(HpToKw(record.MotorHp));
    }
    const double count = std::clamp(roundHalfEven(field("A110")), 0.0, 65535.0);
    record.Quantity = static_cast<quint16>(count);
    if (record.Quantity == 0)
        record.Quantity = 1;
    record.MotorEfficiency = field("A112");
    return record;
}

void Project::Transfer_Record_To_System(int RECNUM) {
    if (!m_systems.isValid(RECNUM))
        return;
    set_fields(1, m_parameters, m_form);
    // Showing a system reads it: the record is left exactly as it is.
    const SystemRecord& record = m_systems.slot(RECNUM);
    m_form.setText(QStringLiteral("SystemIndentification"), fieldText(record.SystemName));
    m_form.setSelection(QStringLiteral("AppType"), record.ApplicationType);

    ParameterRecord* power = m_parameters.parameter(9);
    ParameterRecord* quantity = m_parameters.parameter(10);
    ParameterRecord* efficiency = m_parameters.parameter(12);
    if (!power || !quantity || !efficiency)
        return;
    power->Value = UseKilowatts ? record.MotorKw : record.MotorHp;
    quantity->Value = record.Quantity;
    efficiency->Value = record.MotorEfficiency;
}

void Project::ClearInfoClick() {
    for (const ProjectTextField& field : kProjectTextFields)
        if (field.customerStep)
            m_form.setText(controlOf(field), QString());
    m_form.setText(QStringLiteral("Notes"), QString());
    m_form.setText(QStringLiteral("NotesDummy"), QString());
}

void Project::Restore_ButtonClick() {
    m_form.setText(QStringLiteral("UtilityName"), QString());
    static const std::array<std::pair<const char*, const char*>, 16> kDefaults = {{
        {"A101", "50000"},
        {"A102", "13800"},
        {"A103", "8.00"},
        {"A104", "10000"},
        {"A105", "1500"},
        {"A106", "480"},
        {"A107", "5.75"},
        {"A108", "10000"},
        {"A114", "0.0"},
        {"A115", "0.0"},
        {"A116", "0"},
        {"A117", "0.0"},
        {"A118", "0.0"},
        {"A119", "0"},
        {"A111", "60"},
        {"A111D", "60"},
    }};
    for (const auto& [field, text] : kDefaults)
        m_form.setText(QString::fromLatin1(field), QString::fromLatin1(text));
    m_form.setSelection(kTransformerSpecList,
                        TransformerSpecItem(engine::TransformerSpecMode::KvaVsecZ));
    KVA_ISCChange();
    refresh();
}

void Project::reset_PCC1_data() {
    m_form.setText(QStringLiteral("A101"), QStringLiteral("50000"));
    m_form.setText(QStringLiteral("A102"), QStringLiteral("13800"));
    m_form.setText(QStringLiteral("A103"), QStringLiteral("8.00"));
    m_form.setText(QStringLiteral("A104"), QStringLiteral("10000"));
    refresh();
}

void Project::KVA_ISCChange() {
    const std::optional<engine::TransformerSpecMode> mode =
        TransformerSpecModeOfItem(m_form.selection(kTransformerSpecList));
    if (!mode)
        return;
    const bool byIsc = *mode == engine::TransformerSpecMode::VsecZIsc;
    m_form.setText(QStringLiteral("lblTransformerRating"),
                   byIsc ? QStringLiteral("Short Circuit Rating:")
                         : QStringLiteral("kVA Transformer:"));
    m_form.setVisible(QStringLiteral("A101"), !byIsc);
    m_form.setVisible(QStringLiteral("A105"), !byIsc);
    m_form.setVisible(QStringLiteral("A104"), byIsc);
    m_form.setVisible(QStringLiteral("A108"), byIsc);
    const QString units = byIsc ? QStringLiteral("Isc") : QStringLiteral("kVA");
    m_form.setText(QStringLiteral("lblPcc1RatingUnits"), units);
    m_form.setText(QStringLiteral("lblPcc2RatingUnits"), units);
    m_form.setText(QStringLiteral("lblTransformerHint"),
                   byIsc ? QStringLiteral("Specify transformer short circuit rating.")
                         : QStringLiteral("Specify transformer kVA rating."));
    m_inputs.CheckRange(byIsc ? QStringLiteral("A104") : QStringLiteral("A101"));
    m_inputs.CheckRange(byIsc ? QStringLiteral("A108") : QStringLiteral("A105"));
}

void Project::ResetLoadedProject() {
    LoadedProject = ProjectRecord{};
    m_form.setText(QStringLiteral("NotesDummy"), QString());
}

void Project::ResetSystemTable() {
    m_systems.ResetSystemTable();
    CurrentSystemIndex = 0;
}

int TransformerSpecItem(std::optional<engine::TransformerSpecMode> mode) {
    return mode ? static_cast<int>(*mode) : -1;
}

std::optional<engine::TransformerSpecMode> TransformerSpecModeOfItem(int item) {
    switch (item) {
    case static_cast<int>(engine::TransformerSpecMode::KvaVsecZ):
        return engine::TransformerSpecMode::KvaVsecZ;
    case static_cast<int>(engine::TransformerSpecMode::VsecZIsc):
        return engine::TransformerSpecMode::VsecZIsc;
    default:
        return std::nullopt;
    }
}

void AdoptLoadedProject(Workspace& workspace, TReg* settings, OpenedSystemPage page) {
    Project& project = workspace.project;
    // The one place where opening a file changes a program option.
    AdoptPowerUnit(workspace.options, project.LoadedProject.PowerInKilowatts, settings);
    project.ProjectType = 1;
    project.TransferLoadedProject();
    // The transfer takes the type stored in the file; every open project is multi-system.
    project.ProjectType = 1;
    workspace.form.setText(QStringLiteral("lblStep3NumberOfSystemsValue"),
                           QString::number(workspace.systems.count()));
    if (page == OpenedSystemPage::FirstSystem) {
        project.Transfer_Record_To_System(1);
        set_fields(0, workspace.parameters, workspace.form);
    }
    project.MarkUnmodified();
}

engine::SupplyFields SupplyFieldsFromForm(const FormModel& form) {
    auto text = [&form](const char* name) {
        return form.text(QString::fromLatin1(name)).toStdString();
    };
    return {text("A101"), text("A102"), text("A103"), text("A104"), text("A105"), text("A106"),
            text("A107"), text("A108"), text("A111D"),
            // A list without a selection reads as the first item, kVA.
            TransformerSpecModeOfItem(form.selection(kTransformerSpecList))
                .value_or(engine::TransformerSpecMode::KvaVsecZ)};
}

engine::PreExistingFields PreExistingFieldsFromForm(const FormModel& form) {
    auto text = [&form](const char* name) {
        return form.text(QString::fromLatin1(name)).toStdString();
    };
    return {text("A114"), text("A115"), text("A116")};
}

}  // namespace quorvane::project
