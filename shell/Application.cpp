#include "shell/Application.h"

#include <QMessageBox>
#include <cstdlib>
#include <exception>

#include "shell/QtUserInterface.h"

namespace quorvane::shell {

QuorvaneApplication::QuorvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {
    showError = [](const QString& text) {
        QMessageBox box(QMessageBox::Critical, QString::fromLatin1(QtUserInterface::kTitle), text,
                        QMessageBox::Ok);
        box.exec();
    };
    // std::exit, not QCoreApplication::exit: the state behind the failed handler is not to
    // be trusted, so no further event (the close query, the poll, a pending paint) may
    // run; the windows are left to the operating system.
    terminate = [](int code) { std::exit(code); };
}

QString QuorvaneApplication::abortMessage(const QString& what) {
    return QStringLiteral("EXCEPTION ERROR : ") + what + QStringLiteral(" Program Aborted !");
}

bool QuorvaneApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        abortProgram(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        abortProgram(QStringLiteral("Unknown error"));
    }
    return false;
}

void QuorvaneApplication::abortProgram(const QString& what) {
    if (showError)
        showError(abortMessage(what));
    if (terminate)
        terminate(EXIT_FAILURE);
}

}  // namespace quorvane::shell
