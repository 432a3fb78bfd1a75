// Runs the command-line program as a script would: its own settings folder, so the
// user's own options never count, and what it printed and returned.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace quorvane::tests {

struct CliRun {
    bool finished = false;  // ended normally within the time allowed
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Whether the program may see the display this test runs with.
enum class CliDisplay { Inherited, None };

// `configFolder` becomes XDG_CONFIG_HOME and HOME; an empty `workingFolder` keeps this
// process's; CliDisplay::None names no platform and no X or Wayland server.
inline CliRun RunCli(const QString& program, const QStringList& arguments,
                     const QString& configFolder, const QString& workingFolder = {},
                     CliDisplay display = CliDisplay::Inherited, int timeoutMs = 120000) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
    env.insert(QStringLiteral("HOME"), configFolder);
    if (display == CliDisplay::None)
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs))
        return {};
    return {process.exitStatus() == QProcess::NormalExit, process.exitCode(),
            process.readAllStandardOutput(), process.readAllStandardError()};
}

}  // namespace quorvane::tests
