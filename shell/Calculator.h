// Starts the desktop's calculator ("Calculator" in the Tools menu and the wizard's
// "&Calculator" button): the first installed of the usual calculator programs.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace quorvane::shell {

// Starts `program` (a full path) with `arguments`, detached from the program and without
// a shell; true when it started.
using ProcessStarter = std::function<bool(const QString& program, const QStringList& arguments)>;

// QProcess::startDetached.
bool StartDetachedProcess(const QString& program, const QStringList& arguments);

// Where to look: the calculator programs in order of preference, and the folders to
// search (the PATH when empty).
struct CalculatorSearch {
    QStringList programs;
    QStringList folders;
};

// The calculators of the usual desktops, in order of preference, searched in the PATH.
CalculatorSearch DefaultCalculatorSearch();

// The full path of the first program of `search` that is installed, or an empty text.
QString FindCalculator(const CalculatorSearch& search);

// Starts the first installed calculator. With none installed, or when it does not start,
// nothing visible happens and the result is false.
bool StartCalculator(const ProcessStarter& starter = StartDetachedProcess,
                     const CalculatorSearch& search = DefaultCalculatorSearch());

}  // namespace quorvane::shell
