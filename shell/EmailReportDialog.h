// The "E-mail Report" dialog (TEMAILREPORT): the recipient, subject and message of the
// report's e-mail, its status line, and "Create &E-Mail", whose steps run outside the
// window (report/EmailReport.h). Created once and hidden; the message is kept between
// uses within a run.
#pragma once

#include <QDialog>
#include <functional>

#include "report/EmailReport.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorvane::shell {

class EmailReportDialog : public QDialog {
    Q_OBJECT

  public:
    // "Create &E-Mail": the fields as the user left them and the status line to report to.
    using Create =
        std::function<void(const report::EmailFields& fields, const report::EmailStatus& status)>;

    explicit EmailReportDialog(QWidget* parent = nullptr);

    void setCreate(Create create) { m_create = std::move(create); }

    // Fills "To:" with `to` and "Subject:" with "Quorvane Report", empties the status and
    // shows the dialog modally; the message stays as the last use left it.
    void Open(const QString& to);

    // The dialog's texts as they are.
    report::EmailFields fields() const;
    QString status() const;

  private:
    // Disables the button, runs the steps, enables it again and closes the dialog, however
    // the steps ended.
    void CreateMailClick();
    void setStatus(const QString& text);

    QLineEdit* m_to = nullptr;
    QLineEdit* m_subject = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_createMail = nullptr;
    Create m_create;
};

}  // namespace quorvane::shell
