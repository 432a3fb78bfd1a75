// A project's customer information and supply data as held in memory and in a file, and
// the table of its texts: the wizard field and the file section of each.
#pragma once

#include <QtGlobal>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/EngineState.h"
#include "engine/SystemRecord.h"

namespace quorvane::project {

using engine::BoundedText;

// Texts are single-byte (Windows-1252) and cut to their width when stored. A new record
// holds the reset values: empty texts, no project type, the default supply, HP.
struct ProjectRecord {
    BoundedText<45> ProjectName;
    BoundedText<45> Contact;
    BoundedText<45> Company;
    BoundedText<25> Title;
    BoundedText<45> Address;
    BoundedText<45> City;
    BoundedText<2> State;
    BoundedText<20> Zip;
    BoundedText<45> Country;
    BoundedText<3> TelArea;
    BoundedText<25> TelNumber;
    BoundedText<25> FaxNumber;
    BoundedText<45> Email;
    qint32 StoredProjectType = -1;  // 0 single-system, 1 multi-system, -1 not given
    BoundedText<45> UtilityName;
    float Pcc1Kva = 50000.0f;        // kVA
    float Pcc1Volts = 13800.0f;      // V
    float Pcc1ImpedancePct = 8.0f;   // %Z
    float Pcc1Isc = 10000.0f;        // A
    float Pcc2Kva = 1500.0f;         // kVA
    float Pcc2Volts = 480.0f;        // V
    float Pcc2ImpedancePct = 5.75f;  // %Z
    float Pcc2Isc = 10000.0f;        // A
    float SourceFrequency = 60.0f;   // Hz
    // How the transformers are given; none when a file gave a negative mode, which leaves
    // the wizard's list without a selection.
    std::optional<engine::TransformerSpecMode> TransformerSpecMode =
        engine::TransformerSpecMode::KvaVsecZ;
    float PreExistingVthd = 0.0f;  // %
    float PreExistingIthd = 0.0f;  // %
    float PreExistingIrms = 0.0f;  // A
    // The power unit a file was written in: kW (true) or HP; a file without one is in HP.
    // Filled by the reader only (a save writes the program's unit).
    bool PowerInKilowatts = false;

    bool operator==(const ProjectRecord&) const = default;
};

// One text of ProjectRecord with the wizard field that shows it and the project file
// section that stores it. The texts differ in width, so each is reached through two
// functions made from its member pointer (ProjectText()).
struct ProjectTextField {
    const char* control;  // the wizard field (its object name)
    const char* header;   // the project file's section header
    bool customerStep;    // a field of the customer step, which "Clear" empties
    const std::string& (*get)(const ProjectRecord&);
    void (*set)(ProjectRecord&, std::string_view);  // cut to the text's width
};

namespace detail {
template <auto Member> const std::string& recordText(const ProjectRecord& record) {
    return (record.*Member).str();
}
template <auto Member> void setRecordText(ProjectRecord& record, std::string_view text) {
    record.*Member = text;
}
}  // namespace detail

template <auto Member>
constexpr ProjectTextField ProjectText(const char* control, const char* header, bool customerStep) {
    return {control, header, customerStep, &detail::recordText<Member>,
            &detail::setRecordText<Member>};
}

// Every text of the record, in the order the wizard's fields are copied and the file holds
// them (the project name heads the file, before its power unit and type). The record
// copies, "Clear", the file reader and the writer all walk this table.
inline constexpr std::array kProjectTextFields = {
    ProjectText<&ProjectRecord::ProjectName>("ProjectName", "[PROJECT]", true),
    ProjectText<&ProjectRecord::Contact>("ContactFor", "[CONTACT]", true),
    ProjectText<&ProjectRecord::Company>("Companyfor", "[COMPANY]", true),
    ProjectText<&ProjectRecord::Title>("Titlefor", "[TITLE]", true),
    ProjectText<&ProjectRecord::Address>("AddressFor", "[ADDRESS]", true),
    ProjectText<&ProjectRecord::City>("CityFor", "[CITY]", true),
    ProjectText<&ProjectRecord::State>("StateFor", "[STATE]", true),
    ProjectText<&ProjectRecord::Zip>("ZipFor", "[ZIP]", true),
    ProjectText<&ProjectRecord::Country>("CountryFor", "[COUNTRY]", true),
    ProjectText<&ProjectRecord::TelArea>("AreaCodeFor", "[TEL-AREA]", true),
    ProjectText<&ProjectRecord::TelNumber>("TelFor", "[TELNUM]", true),
    ProjectText<&ProjectRecord::FaxNumber>("FaxFor", "[FAXNUM]", true),
    ProjectText<&ProjectRecord::Email>("EmailFor", "[EMAIL]", true),
    ProjectText<&ProjectRecord::UtilityName>("UtilityName", "[UTL]", false),
};

}  // namespace quorvane::project
