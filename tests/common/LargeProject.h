// A project of many systems for the benchmarks: every converter type in turn, motors of
// 5 to 44 HP, one to three of each.
#pragma once

#include <cstdint>
#include <string>

#include "engine/SystemRecord.h"
#include "project/Workspace.h"

namespace quorvane::tests {

// Puts `systems` systems into the workspace's table (slots 1 … systems), in slot order.
inline void FillLargeProject(project::Workspace& w, int systems) {
    engine::SystemTable& table = w.systems;
    for (int i = 1; i <= systems; ++i) {
        engine::SystemRecord& record = table.slot(i);
        record.SystemName = "System " + std::to_string(i);
        record.ApplicationType = i % engine::kApplicationTypeCount;
        record.MotorHp = 5.0f + static_cast<float>(i % 40);
        record.MotorKw = record.MotorHp * 0.746f;
        record.MotorEfficiency = 0.93f;
        record.Quantity = static_cast<std::uint16_t>(1 + i % 3);
    }
    table.setCount(systems);
    w.project.ProjectType = 1;
    w.project.SystemsLoaded();
}

}  // namespace quorvane::tests
