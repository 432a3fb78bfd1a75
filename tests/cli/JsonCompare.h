// Comparison of an estimate's JSON with the expected one: numbers within a relative
// 1e-6 (a few steps of a 32-bit float), keys, texts, booleans and nulls exactly.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace quorvane::tests {

inline constexpr double kRelativeTolerance = 1e-6;

inline QString describe(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QString::number(value.toDouble(), 'g', 9);
    case QJsonValue::String:
        return u'"' + value.toString() + u'"';
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

inline bool numbersMatch(double actual, double expected) {
    return std::fabs(actual - expected) <=
           kRelativeTolerance * std::max(std::fabs(actual), std::fabs(expected));
}

// Appends to `differences` one line per place where `actual` departs from `expected`,
// named by its path in the document (e.g. "project.pcc2.harmonicAmps", "spectra.pcc1.
// currentPct[4]").
inline void compare(const QJsonValue& actual, const QJsonValue& expected, const QString& path,
                    QStringList& differences) {
    const QString where = path.isEmpty() ? QStringLiteral("(document)") : path;
    if (actual.type() != expected.type()) {
        differences << where + QStringLiteral(": ") + describe(actual) +
                           QStringLiteral(", expected ") + describe(expected);
        return;
    }
    switch (expected.type()) {
    case QJsonValue::Double:
        if (!numbersMatch(actual.toDouble(), expected.toDouble()))
            differences << where + QStringLiteral(": ") + describe(actual) +
                               QStringLiteral(", expected ") + describe(expected);
        return;
    case QJsonValue::Array: {
        const QJsonArray a = actual.toArray();
        const QJsonArray e = expected.toArray();
        if (a.size() != e.size()) {
            differences
                << where + QStringLiteral(": %1 entries, expected %2").arg(a.size()).arg(e.size());
            return;
        }
        for (qsizetype i = 0; i < e.size(); ++i)
            compare(a.at(i), e.at(i), path + QStringLiteral("[%1]").arg(i), differences);
        return;
    }
    case QJsonValue::Object: {
        const QJsonObject a = actual.toObject();
        const QJsonObject e = expected.toObject();
        const QString prefix = path.isEmpty() ? QString() : path + u'.';
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (!a.contains(it.key()))
                differences << prefix + it.key() + QStringLiteral(": missing");
            else
                compare(a.value(it.key()), it.value(), prefix + it.key(), differences);
        }
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!e.contains(it.key()))
                differences << prefix + it.key() + QStringLiteral(": not expected (") +
                                   describe(it.value()) + u')';
        return;
    }
    default:
        if (actual != expected)
            differences << where + QStringLiteral(": ") + describe(actual) +
                               QStringLiteral(", expected ") + describe(expected);
        return;
    }
}

}  // namespace quorvane::tests
