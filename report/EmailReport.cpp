#include "report/EmailReport.h"

#include <QDir>
#include <exception>
#include <optional>
#include <stdexcept>

#include "project/FormModel.h"
#include "project/Messages.h"
#include "report/Mail.h"

namespace quorvane::report {

namespace {

const QString kPreparing = QStringLiteral("Preparing Attachement...");
const QString kOpening = QStringLiteral("Opening mail program...");
const QString kDone = QStringLiteral("OK");
const QString kEmailFailed =
    QStringLiteral("An error occurred during the e-mail / export process..");

PaintProgress writing(ReportProgress* progress) {
    if (!progress)
        return {};
    return [progress](int done, int total) {
        return progress->progress(ReportProgress::Stage::Writing, done, total);
    };
}

// The attachment written; its path, or std::nullopt when the user cancelled. Throws on a
// failure, which the caller reports.
std::optional<QString> writeAttachment(const ReportSource& source, const QString& folder,
                                       const QPageLayout& layout, project::MessageSink& messages,
                                       ReportProgress* progress) {
    QString error;
    if (!EnsurePrivateFolder(folder, &error))
        throw std::runtime_error(error.toStdString());
    const std::optional<ReportDocument> document =
        PrepareCheckedReport(ReportPath::Email, source, messages, progress);
    if (!document)
        return std::nullopt;
    const QString path = EmailAttachmentPath(folder, source.projectFileName);
    const ExportResult result = WriteReportPdf(*document, path, layout, writing(progress), &error);
    if (progress)
        progress->finish();
    if (result == ExportResult::Failed)
        throw std::runtime_error(error.toStdString());
    if (result == ExportResult::Cancelled)
        return std::nullopt;
    return path;
}

}  // namespace

QString EmailRecipient(const project::FormModel& form) {
    return form.text(QStringLiteral("EmailFor")).trimmed();
}

QString EmailAttachmentPath(const QString& folder, const QString& projectFileName) {
    QString name = ReportBaseName(projectFileName);
    for (QChar& c : name) {
        if (c == u'\'' || c == u'"' || c == u',' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

QString NoMailProgramText(const QString& attachmentPath) {
    return QStringLiteral("No mail program was found to send the report with. The report "
                          "was saved as:") +
           QLatin1Char('\n') + QDir::toNativeSeparators(attachmentPath) + QLatin1Char('\n') +
           QStringLiteral("Attach it to a message in your mail program.");
}

EmailResult CreateEmail(const ReportSource& source, const EmailFields& fields,
                        const QString& folder, const QPageLayout& layout, MailClient& mail,
                        project::MessageSink& messages, const EmailStatus& status,
                        ReportProgress* progress) {
    const auto show = [&status](const QString& text) {
        if (status)
            status(text);
    };
    try {
        show(kPreparing);
        const std::optional<QString> attachment =
            writeAttachment(source, folder, layout, messages, progress);
        if (!attachment)
            return EmailResult::Cancelled;
        show(kOpening);
        const int result = mail.SendMail(fields.subject, fields.message, *attachment,
                                         fields.to.trimmed(), {}, {}, {});
        if (result == mail::kNoMailProgram)
            messages.showMessage(project::MessageKind::Information, NoMailProgramText(*attachment),
                                 project::MessageButtons::Ok);
        else if (result > mail::kLogonFailure)
            messages.showMessage(project::MessageKind::Error,
                                 QStringLiteral("Error detected while sending mail [") +
                                     MailErrorText(result) + QLatin1Char(']'),
                                 project::MessageButtons::Ok);
        show(kDone);
        return EmailResult::Handed;
    } catch (const std::exception&) {
        if (progress)
            progress->finish();
        messages.showMessage(project::MessageKind::Warning, kEmailFailed,
                             project::MessageButtons::Ok);
        return EmailResult::Failed;
    }
}

}  // namespace quorvane::report
