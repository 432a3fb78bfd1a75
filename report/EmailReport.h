// "E-mail Quorvane Report" without its window: what the e-mail dialog opens with, and the
// steps of its "Create &E-Mail" (the report written as a PDF attachment, then handed to
// the mail program) with the status texts and messages the dialog shows.
#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>

#include "report/ReportCommands.h"

namespace quorvane::project {
class FormModel;
class MessageSink;
}  // namespace quorvane::project

namespace quorvane::report {

class MailClient;

// The subject the dialog opens with.
inline constexpr char kEmailSubject[] = "Quorvane Report";

// The dialog's "To:" when it opens: the customer's e-mail address of step 1 ("EmailFor").
QString EmailRecipient(const project::FormModel& form);

// What the user wrote in the e-mail dialog.
struct EmailFields {
    QString to;       // "To:" (Addr)
    QString subject;  // "Subject:" (SUBJECT)
    QString message;  // "Message:" (Memo1)
};

// The status line of the dialog (MAILSTAT) takes each text as the steps reach it.
using EmailStatus = std::function<void(const QString& text)>;

// The attachment of a project's e-mail: its base name (ReportBaseName) + ".pdf" in
// `folder`, e.g. "plant.pdf" or "Quorvane Project.pdf". Quotes, commas and control
// characters of the name become "_": mail programs' argument syntaxes end a field there
// (xdg-email hands Thunderbird the path inside '…' as it is).
QString EmailAttachmentPath(const QString& folder, const QString& projectFileName);

enum class EmailResult {
    Handed,     // the mail program was called (its result shown as SendMail's rules say)
    Cancelled,  // a check refused (its message shown) or the user cancelled the progress
    Failed,     // "An error occurred during the e-mail / export process.." was shown
};

// "Create &E-Mail": status "Preparing Attachement..."; the report prepared as the e-mail
// path does (its checks, then its wait label shown while it is prepared) and written as a
// PDF to EmailAttachmentPath in `folder`, a private folder (EnsurePrivateFolder), without
// a dialog or a question, over the attachment of an earlier e-mail; status "Opening mail
// program..."; SendMail with the dialog's subject and message, the attachment and the
// "To:" address (trimmed) with no names and no sender; status "OK". A result above 3
// shows "Error detected while sending mail [" + MailErrorText + "]" (error box); no mail
// program at all shows where the report was saved (information box), so that the user can
// attach it by hand; 0 to 3 show nothing. Any failure before SendMail shows "An error
// occurred during the e-mail / export process.." (warning box).
EmailResult CreateEmail(const ReportSource& source, const EmailFields& fields,
                        const QString& folder, const QPageLayout& layout, MailClient& mail,
                        project::MessageSink& messages, const EmailStatus& status,
                        ReportProgress* progress = nullptr);

// The information box for no mail program, naming the saved report `attachmentPath`.
QString NoMailProgramText(const QString& attachmentPath);

}  // namespace quorvane::report
