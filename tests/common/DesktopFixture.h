// The desktop program as the window tests build it: as its entry point does, with its own
// settings file in a fresh folder and a scripted user interface.
#pragma once

#include <QSettings>
#include <QTemporaryDir>

#include "project/Settings.h"
#include "shell/DesktopProgram.h"
#include "tests/common/ScriptedUserInterface.h"

namespace quorvane::tests {

struct DesktopFixture {
    QTemporaryDir dir;
    QSettings store{dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    project::TReg settings{store};
    ScriptedUserInterface ui;
    shell::DesktopProgram program{settings, ui};
};

}  // namespace quorvane::tests
