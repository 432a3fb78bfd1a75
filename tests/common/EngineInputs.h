// The estimate's inputs as the engine takes them, shared by the engine tests and the tests
// that feed the engine through the form: the worked example (one 100 kW six-pulse drive on
// the supply of tests/data/worked_example.QVRProj) and builders of system records.
// Plain C++ on the engine's types only.
#pragma once

#include <cstdint>

#include "engine/Engine.h"

namespace quorvane::tests {

// Worked example supply: 50000 kVA utility transformer with a 13.8 kV secondary and 8 %Z,
// 1500 kVA user transformer at 480 V with 5.75 %Z, 60 Hz, transformers given by kVA,
// secondary voltage and %Z (the Isc fields hold their defaults and are not used). The
// members carry the names of the form's fields.
inline engine::SupplyFields workedExampleSupply() {
    engine::SupplyFields fields;
    fields.A101 = "50000";
    fields.A102 = "13800";
    fields.A103 = "8.00";
    fields.A104 = "10000";
    fields.A105 = "1500";
    fields.A106 = "480";
    fields.A107 = "5.75";
    fields.A108 = "10000";
    fields.A111D = "60";
    fields.transformerSpecMode = engine::TransformerSpecMode::KvaVsecZ;
    return fields;
}

// The pre-existing system's fields with no load, as in the worked example.
inline engine::PreExistingFields noPreExistingLoad() {
    return {"0.0", "0.0", "0"};
}

// A group of `quantity` identical drives of `motorKw` kW each (HP = kW / 0.746).
inline engine::SystemRecord driveSystem(int applicationType, float motorKw, float efficiency,
                                        int quantity = 1) {
    engine::SystemRecord record;
    record.ApplicationType = applicationType;
    record.MotorKw = motorKw;
    record.MotorHp = motorKw / 0.746f;
    record.MotorEfficiency = efficiency;
    record.Quantity = static_cast<std::uint16_t>(quantity);
    return record;
}

// A "Linear Load" of `motorHp` HP (kW = HP × 0.746).
inline engine::SystemRecord linearLoad(float motorHp, float efficiency = 0.9f) {
    engine::SystemRecord record = driveSystem(0, motorHp * 0.746f, efficiency);
    record.MotorHp = motorHp;
    return record;
}

// The 100 kW six-pulse drive of the worked example: efficiency 0.95, one drive.
inline engine::SystemRecord workedExampleDrive() {
    return driveSystem(1, 100.0f, 0.95f);
}

}  // namespace quorvane::tests
