// Handing one message with the report attached to the user's mail program: the result codes
// of the simple mail interface and their texts, the check of the recipient, the private
// folder the mail's files are kept in, and the desktop's mail programs behind one interface.
#pragma once

#include <QString>

namespace quorvane::report {

// SendMail's results: the simple mail interface's codes. 0 success, 1 the user cancelled,
// 2 and 3 failures the mail program has reported itself; above 3 errors the caller shows
// as "Error detected while sending mail [" + MailErrorText(code) + "]".
namespace mail {
inline constexpr int kNoMailProgram = -1;  // no mail program to hand the message to
inline constexpr int kSuccess = 0;
inline constexpr int kUserAbort = 1;
inline constexpr int kFailure = 2;
inline constexpr int kLogonFailure = 3;
inline constexpr int kAttachmentNotFound = 11;
inline constexpr int kAttachmentOpenFailure = 12;
inline constexpr int kAttachmentWriteFailure = 13;
inline constexpr int kNetworkFailure = 23;
inline constexpr int kInvalidEditFields = 24;
inline constexpr int kInvalidRecipients = 25;
}  // namespace mail

// The text of a result code: "SUCCESS", "USER_ABORT", … "NO SUPPORTED"; "UNKNOWN" for a
// code the interface does not define.
QString MailErrorText(int code);

// Whether `address` is one plain address: a local part of letters, digits and
// !#$%&*+-/=?^_{|}~ in dot-separated runs (not starting with "-"), "@", and a domain of
// dot-separated labels of letters, digits and inner hyphens; at most 64 characters before
// the "@" and 254 in all. Names, several addresses, quotes, commas, angle brackets,
// blanks, control and non-ASCII characters are refused, so the address can stand in any
// mail program's argument as it is.
bool IsPlainMailAddress(const QString& address);

// The folder the e-mail's attachment and message text are written to: "reports" in the
// user's cache folder (QStandardPaths::CacheLocation), e.g.
// ~/.cache/Tessaly/Quorvane/reports. Its files stay after sending; the next e-mail of a
// project with the same name overwrites them.
QString DefaultMailFolder();

// Makes `path` a folder only its owner can enter (mode 0700): created when missing (with its
// parents), its mode narrowed when it is wider. A symbolic link, a file, or a folder of
// another user is refused, with the reason in `error`.
bool EnsurePrivateFolder(const QString& path, QString* error = nullptr);

// Opens the user's mail program with a new message for them to edit and send.
class MailClient {
  public:
    virtual ~MailClient() = default;
    // Subject, message text, the attachment's path, the recipient's address and name, the
    // sender's address and name; any may be empty. Returns a result code above (the
    // program has the message when it returns 0).
    virtual int SendMail(const QString& subject, const QString& body, const QString& attachmentPath,
                         const QString& toAddress, const QString& toName,
                         const QString& fromAddress, const QString& fromName) = 0;
};

// The desktop's mail program on Linux, found on PATH: Thunderbird's compose window when a
// `thunderbird` program is there, else the desktop's default mail program through
// `xdg-email`. Both are started with an argument list, never through a shell. (A Windows
// build would implement MailClient with the simple mail interface, MAPISendMail of
// MAPI32.DLL; it is not built here.)
//
// The recipient must be empty or IsPlainMailAddress (else kInvalidRecipients, nothing
// started); an attachment that does not exist is kAttachmentNotFound. Names and the sender
// are not passed: neither program takes them. The subject is one line: line breaks and
// other control characters become blanks.
//
// Thunderbird: `thunderbird -compose "to='…',subject='…',message='…',attachment='…'"`.
// Every value is quoted; the message text goes through the file "message.txt" in the mail
// folder (UTF-8; kAttachmentWriteFailure when it cannot be written, kInvalidEditFields when
// the folder's path holds a "'"), the attachment as a file URL whose quotes and commas are
// percent-encoded, and in the subject a "'" becomes "’" (U+2019): Thunderbird ends a quoted
// value at a "'" followed by ",", so nothing the user typed can end its field or add
// another. The program is started on its own (it may be the mail program itself, running
// until the user closes it, so its exit is not waited for): kNetworkFailure when it cannot
// be started.
//
// xdg-email: `xdg-email --utf8 --subject S --body B --attach FILE [ADDRESS]`, waited for
// up to `waitMs`. Its exit codes: 0 kSuccess; 1 (wrong arguments) kInvalidEditFields; 2 (a
// file missing) kAttachmentNotFound; 3 (no mail program found) kNoMailProgram; 5 (a file
// not readable) kAttachmentOpenFailure; 4 (the action failed), any other, a crash or a
// failed start kNetworkFailure. Still running after `waitMs`, it has started the mail
// program and is waiting for it to end: kSuccess (xdg-email is then stopped; the mail
// program it started runs on).
//
// Neither program on PATH: kNoMailProgram.
class DesktopMailClient : public MailClient {
  public:
    static constexpr int kDefaultWaitMs = 10000;

    // `folder` holds the message text for Thunderbird; empty means DefaultMailFolder().
    explicit DesktopMailClient(QString folder = {}, int waitMs = kDefaultWaitMs)
        : m_folder(std::move(folder)), m_waitMs(waitMs) {}

    int SendMail(const QString& subject, const QString& body, const QString& attachmentPath,
                 const QString& toAddress, const QString& toName, const QString& fromAddress,
                 const QString& fromName) override;

    // The one argument after "-compose" that SendMail gives Thunderbird; `messageFile`
    // empty when there is no message text. Exposed for the tests.
    static QString ThunderbirdComposeFields(const QString& subject, const QString& messageFile,
                                            const QString& attachmentPath,
                                            const QString& toAddress);

  private:
    int sendWithThunderbird(const QString& program, const QString& subject, const QString& body,
                            const QString& attachmentPath, const QString& toAddress);
    int sendWithXdgEmail(const QString& program, const QString& subject, const QString& body,
                         const QString& attachmentPath, const QString& toAddress);

    QString m_folder;
    int m_waitMs;
};

}  // namespace quorvane::report
