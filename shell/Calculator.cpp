#include "shell/Calculator.h"

#include <QProcess>
#include <QStandardPaths>

namespace quorvane::shell {

bool StartDetachedProcess(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

CalculatorSearch DefaultCalculatorSearch() {
#ifdef Q_OS_WIN
    return {{QStringLiteral("calc.exe")}, {}};
#else
    return {{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
             QStringLiteral("galculator"), QStringLiteral("mate-calc"), QStringLiteral("xcalc"),
             QStringLiteral("qalculate-gtk")},
            {}};
#endif
}

QString FindCalculator(const CalculatorSearch& search) {
    for (const QString& program : search.programs) {
        if (program.isEmpty())
            continue;
        const QString path = QStandardPaths::findExecutable(program, search.folders);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

bool StartCalculator(const ProcessStarter& starter, const CalculatorSearch& search) {
    const QString path = FindCalculator(search);
    if (path.isEmpty() || !starter)
        return false;
    return starter(path, {});
}

}  // namespace quorvane::shell
