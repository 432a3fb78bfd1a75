// Shared pieces of the engine tests: the worked example and drive systems (from
// tests/common), system tables, and comparisons of computed figures with values printed
// to a given precision.
#pragma once

#include <QString>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "engine/Engine.h"
#include "tests/common/EngineInputs.h"

namespace quorvane::engine::test {

// The worked example and the system builders are shared with the results tests.
using tests::driveSystem;
using tests::linearLoad;
using tests::workedExampleDrive;
using tests::workedExampleSupply;

// A table holding `systems` in slots 1, 2, … and counting exactly those.
inline SystemTable systemTable(std::initializer_list<SystemRecord> systems) {
    SystemTable table;
    int index = 0;
    for (const SystemRecord& record : systems)
        table.slot(++index) = record;
    table.setCount(index);
    return table;
}

// An engine fed with `supply` (and, optionally, the pre-existing load fields).
inline void feed(Engine& engine, const SupplyFields& supply,
                 const PreExistingFields& preExisting = tests::noPreExistingLoad()) {
    engine.setSupplyFields(supply);
    engine.setPreExistingFields(preExisting);
}

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Whether every row of every quantity of store slot `slot` is zero.
inline bool slotIsZero(const HarmonicStore& store, int slot) {
    for (int row = 0; row < kQuantityRows; ++row)
        for (float value : store.row(row, slot))
            if (value != 0.0f)
                return false;
    return true;
}

// The four verdicts of one point as "SGDI" (Special, General, Dedicated, IEC), each "Y"
// (complies) or "N".
inline QString verdictPattern(const PointVerdicts& point) {
    QString text;
    for (const bool complies : {point.Special, point.General, point.Dedicated, point.Iec})
        text += complies ? QLatin1Char('Y') : QLatin1Char('N');
    return text;
}

// The twelve verdicts as "SGDI SGDI SGDI" for PCC1, PCC2 and PCC3.
inline QString verdictPattern(const ComplianceVerdicts& verdicts) {
    QStringList points;
    for (const PointVerdicts& point : verdicts)
        points << verdictPattern(point);
    return points.join(QLatin1Char(' '));
}

// Half a unit of the last digit of a printed figure such as "2091.85", "0.1073" or
// "2.09185e3" (a figure printed in thousands).
inline double halfUnitOfLastDigit(const QString& printed) {
    const qsizetype e = printed.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    const QString mantissa = e < 0 ? printed : printed.left(e);
    const int exponent = e < 0 ? 0 : printed.mid(e + 1).toInt();
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : static_cast<int>(mantissa.size() - point - 1);
    return 0.5 * std::pow(10.0, exponent - decimals);
}

// Whether a stored figure shows as `printed`: within half a unit of the printed figure's
// last digit, plus an allowance for the 32-bit rounding of stored figures.
inline bool matchesPrinted(double actual, const QString& printed) {
    const double expected = printed.toDouble();
    const double tolerance = halfUnitOfLastDigit(printed) + std::fabs(expected) * 2e-6;
    return std::isfinite(actual) && std::fabs(actual - expected) <= tolerance;
}

// Whether two figures agree to a relative tolerance (absolute near zero).
inline bool closeTo(double actual, double expected, double relative) {
    const double scale = std::max(std::fabs(expected), 1e-9);
    return std::isfinite(actual) && std::fabs(actual - expected) <= relative * scale;
}

}  // namespace quorvane::engine::test

// Fails the test unless `actual` rounds to the printed figure `printed` (text).
#define QUORVANE_COMPARE_PRINTED(actual, printed)                                                  \
    do {                                                                                           \
        const double actualValue_ = static_cast<double>(actual);                                   \
        const QString printedValue_ = (printed);                                                   \
        if (!::quorvane::engine::test::matchesPrinted(actualValue_, printedValue_))                \
            QFAIL(qPrintable(QStringLiteral("%1 is %2, expected %3")                               \
                                 .arg(QStringLiteral(#actual))                                     \
                                 .arg(actualValue_, 0, 'g', 10)                                    \
                                 .arg(printedValue_)));                                            \
    } while (false)

// Fails the test unless `actual` is within `relative` of `expected`.
#define QUORVANE_COMPARE_CLOSE(actual, expected, relative)                                         \
    do {                                                                                           \
        const double actualValue_ = static_cast<double>(actual);                                   \
        const double expectedValue_ = static_cast<double>(expected);                               \
        if (!::quorvane::engine::test::closeTo(actualValue_, expectedValue_, (relative)))          \
            QFAIL(qPrintable(QStringLiteral("%1 is %2, expected %3")                               \
                                 .arg(QStringLiteral(#actual))                                     \
                                 .arg(actualValue_, 0, 'g', 10)                                    \
                                 .arg(expectedValue_, 0, 'g', 10)));                               \
    } while (false)
