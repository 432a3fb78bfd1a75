// A hand-made IEEE 519-2014 / 2022 assessment for the tests of what shows it (the step-4
// panel, its details window, the report's page), independent of the engine's figures.
#pragma once

#include <utility>
#include <vector>

#include "results/AssessmentDisplay.h"

namespace quorvane::tests {

inline engine::Ieee519Criterion ieee519Criterion(int order, double value, double limit) {
    return {order, value, limit, value <= limit};
}

inline engine::Ieee519PointResult ieee519Point(engine::Ieee519Criterion vThd,
                                               engine::Ieee519Criterion vWorst,
                                               engine::Ieee519Criterion tdd,
                                               engine::Ieee519Criterion iWorst,
                                               std::vector<engine::Ieee519Failure> failures) {
    engine::Ieee519PointResult r{vThd, vWorst, tdd, iWorst, true, std::move(failures)};
    r.pass = vThd.pass && vWorst.pass && tdd.pass && iWorst.pass;
    return r;
}

// A six-pulse drive's figures on a 480 V bus at Isc/IL 230.8: PCC2 fails on TDD in both
// editions, and on the second order in 2014 only. PCC1 fails 2014 on an even order whose
// limit needs four decimals and passes 2022 closest to the fifth order's limit.
inline results::Ieee519Assessments Ieee519Fixture() {
    const auto vThd = ieee519Criterion(0, 2.6, 8.0);
    const auto v5 = ieee519Criterion(5, 1.9, 5.0);
    const auto tdd = ieee519Criterion(0, 89.1, 15.0);
    const auto i5 = ieee519Criterion(5, 61.2, 12.0);
    const engine::Ieee519Failure f5{false, 5, 61.2, 12.0};
    const engine::Ieee519Failure f7{false, 7, 40.3, 12.0};
    results::Ieee519Assessments a;
    a[0].pcc2 = ieee519Point(vThd, v5, tdd, i5, {{false, 2, 4.0, 3.0}, f5, f7});
    a[1].pcc2 = ieee519Point(vThd, v5, tdd, i5, {f5, f7});
    a[0].pcc1 = ieee519Point(ieee519Criterion(0, 0.1, 5.0), ieee519Criterion(5, 0.08, 3.0),
                             ieee519Criterion(0, 3.0, 5.0), ieee519Criterion(24, 0.05, 0.0375),
                             {{false, 24, 0.05, 0.0375}});
    a[1].pcc1 = ieee519Point(ieee519Criterion(0, 0.1, 5.0), ieee519Criterion(5, 0.08, 3.0),
                             ieee519Criterion(0, 3.0, 5.0), ieee519Criterion(5, 2.5, 4.0), {});
    return a;
}

}  // namespace quorvane::tests
