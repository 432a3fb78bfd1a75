// The application object and its last-resort error handler: an exception that escapes
// an event handler is shown as "EXCEPTION ERROR : … Program Aborted !" and the program
// ends at once, without the save question.
#pragma once

#include <QApplication>
#include <functional>

namespace quorvane::shell {

class QuorvaneApplication : public QApplication {
    Q_OBJECT

  public:
    QuorvaneApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The text shown for an escaped exception's message.
    static QString abortMessage(const QString& what);

    // Shows the abort message and waits for OK; an error box unless replaced.
    std::function<void(const QString&)> showError;
    // Ends the process with the given code; std::exit unless replaced. It is expected not
    // to return; if it does, the event is reported as not handled.
    std::function<void(int)> terminate;

  private:
    void abortProgram(const QString& what);
};

}  // namespace quorvane::shell
