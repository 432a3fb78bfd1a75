#include "shell/EmailReportDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvane::shell {

EmailReportDialog::EmailReportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TEMAILREPORT"));
    setWindowTitle(QStringLiteral("E-mail Report"));
    setModal(true);

    m_to = new QLineEdit(this);
    m_to->setObjectName(QStringLiteral("Addr"));
    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("SUBJECT"));
    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("Memo1"));
    m_message->setTabChangesFocus(true);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("MAILSTAT"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("To:"), m_to);
    fields->addRow(QStringLiteral("Subject:"), m_subject);
    fields->addRow(QStringLiteral("Message:"), m_message);
    fields->addRow(QStringLiteral("Status:"), m_status);

    m_createMail = new QPushButton(QStringLiteral("Create &E-Mail"), this);
    m_createMail->setObjectName(QStringLiteral("CreateMail"));
    m_createMail->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_createMail, QDialogButtonBox::ActionRole);
    buttons->addButton(close, QDialogButtonBox::RejectRole);
    connect(m_createMail, &QPushButton::clicked, this, [this] { CreateMailClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    resize(480, 360);
}

void EmailReportDialog::Open(const QString& to) {
    m_to->setText(to);
    m_subject->setText(QString::fromLatin1(report::kEmailSubject));
    m_status->clear();
    m_createMail->setEnabled(true);
    m_to->setFocus(Qt::OtherFocusReason);
    exec();
}

report::EmailFields EmailReportDialog::fields() const {
    return {m_to->text(), m_subject->text(), m_message->toPlainText()};
}

QString EmailReportDialog::status() const {
    return m_status->text();
}

void EmailReportDialog::setStatus(const QString& text) {
    m_status->setText(text);
    // The steps hold the event loop: show each text before the next step starts.
    m_status->repaint();
}

void EmailReportDialog::CreateMailClick() {
    m_createMail->setEnabled(false);
    // The steps report their own failures and return; the dialog closes after any of them.
    if (m_create)
        m_create(fields(), [this](const QString& text) { setStatus(text); });
    m_createMail->setEnabled(true);
    accept();
}

}  // namespace quorvane::shell
