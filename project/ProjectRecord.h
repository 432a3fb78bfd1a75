// A project's customer information and supply data as held in memory and in a file.
#pragma once

#include <QtGlobal>

#include "engine/SystemRecord.h"

namespace quorvane::project {

using engine::BoundedText;

// Texts are single-byte (Windows-1252) and cut to their width when stored. A new record
// holds the reset values: empty texts, no project type, the default supply.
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
    float Pcc1Kva = 50000.0f;         // kVA
    float Pcc1Volts = 13800.0f;       // V
    float Pcc1ImpedancePct = 8.0f;    // %Z
    float Pcc1Isc = 10000.0f;         // A
    float Pcc2Kva = 1500.0f;          // kVA
    float Pcc2Volts = 480.0f;         // V
    float Pcc2ImpedancePct = 5.75f;   // %Z
    float Pcc2Isc = 10000.0f;         // A
    float SourceFrequency = 60.0f;    // Hz
    qint32 TransformerSpecMode = 0;   // 0 kVA, Vsec and %Z; 1 Vsec, %Z and Isc
    float PreExistingVthd = 0.0f;     // %
    float PreExistingIthd = 0.0f;     // %
    float PreExistingIrms = 0.0f;     // A

    bool operator==(const ProjectRecord&) const = default;
};

}  // namespace quorvane::project
