// Motor power between horsepower and kilowatts, with the program's one factor.
#pragma once

#include "engine/SystemRecord.h"

namespace quorvane::project::TsyUnitConversion {

constexpr double HpToKw(double value) {
    return value * engine::kKwPerHp;
}
constexpr double KwToHp(double value) {
    return value / engine::kKwPerHp;
}

}  // namespace quorvane::project::TsyUnitConversion
