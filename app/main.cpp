// The desktop program: one copy at a time; a second start hands its command line to the
// running copy and ends. The first builds every window once, hidden, and runs until the
// main window closes.
#include <QApplication>
#include <QPointer>
#include <QSettings>
#include <cstdio>
#include <cstdlib>

#include "project/ProjectSession.h"
#include "project/Settings.h"
#include "shell/Application.h"
#include "shell/DesktopProgram.h"
#include "shell/QtUserInterface.h"
#include "shell/SingleInstance.h"
#include "shell/SplashScreen.h"

using namespace quorvane;

namespace {

// For the process tests only: with QUORVANE_TEST_ECHO_CAPTION set, every caption the
// main window takes is printed on its own line.
void echoCaptionsForTests(project::ProjectSession& session) {
    if (qEnvironmentVariableIsEmpty("QUORVANE_TEST_ECHO_CAPTION"))
        return;
    QObject::connect(&session, &project::ProjectSession::captionChanged, &session, [&session] {
        std::fputs(("caption: " + session.caption() + "\n").toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
    });
}

QStringList commandLine(const QStringList& arguments) {
    return arguments.mid(1);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Tessaly"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_DISPLAY_VERSION));
    // The installed menu entry: desktops take the window's icon and name from it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvane.Quorvane"));

    shell::QuorvaneApplication app(argc, argv);
    const QStringList arguments = commandLine(QCoreApplication::arguments());

    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tessaly"),
                    QStringLiteral("Quorvane"));
    project::TReg settings(store);
    settings.setPath(QString::fromLatin1(project::kSettingsRoot));

    shell::SingleInstance instance;
    switch (instance.acquire()) {
    case shell::SingleInstance::Status::Acquired:
        break;
    case shell::SingleInstance::Status::HeldElsewhere:
        project::ProjectSession::WriteHandOff(settings, arguments);
        return EXIT_SUCCESS;
    case shell::SingleInstance::Status::Unavailable: {
        // Neither the running copy nor able to hand over: say so rather than vanish.
        const QString text =
            QStringLiteral("Tessaly Quorvane cannot start: %1.").arg(instance.errorString());
        std::fprintf(stderr, "%s\n", qPrintable(text));
        shell::QtUserInterface().showMessage(project::MessageKind::Error, text,
                                             project::MessageButtons::Ok);
        return EXIT_FAILURE;
    }
    }

    // Shown at once; the main window hides and destroys it later.
    auto* splash = new shell::SplashScreen(arguments);
    const QString startupFileName = splash->startupFileName();
    splash->show();
    splash->repaint();
    const QPointer<shell::SplashScreen> splashAlive(splash);
    QCoreApplication::processEvents();

    shell::QtUserInterface ui;
    shell::DesktopProgram program(settings, ui);
    if (const auto& error = program.workspace.startupError()) {
        delete splashAlive.data();
        ui.showMessage(project::MessageKind::Error, *error, project::MessageButtons::Ok);
        return EXIT_FAILURE;
    }
    ui.setParentWidget(&program.window);
    echoCaptionsForTests(program.session);

    program.window.setSplash(splashAlive.data());
    program.window.setStartupFileName(startupFileName);
    program.window.show();
    const int code = QApplication::exec();
    delete splashAlive.data();
    return code;
}
