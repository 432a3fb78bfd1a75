#include "report/Mail.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvane::report {

namespace {

const QString kThunderbird = QStringLiteral("thunderbird");
const QString kXdgEmail = QStringLiteral("xdg-email");
const QString kMessageFile = QStringLiteral("message.txt");

bool isAtomCharacter(QChar c) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    // The atom's other characters, without the quotes "'" and "`".
    return QStringView(u"!#$%&*+-/=?^_{|}~").contains(c);
}

bool isPlainLocalPart(QStringView local) {
    if (local.isEmpty() || local.size() > 64 || local.startsWith(u'-'))
        return false;
    for (const QStringView run : local.split(u'.')) {
        if (run.isEmpty())  // a leading, trailing or doubled dot
            return false;
        for (const QChar c : run) {
            if (!isAtomCharacter(c))
                return false;
        }
    }
    return true;
}

bool isPlainDomain(QStringView domain) {
    if (domain.isEmpty())
        return false;
    for (const QStringView label : domain.split(u'.')) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (const QChar c : label) {
            const bool alphanumeric =
                (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
            if (!alphanumeric && c != u'-')
                return false;
        }
    }
    return true;
}

// A subject is one line: control characters (line breaks among them) become blanks.
QString oneLine(const QString& text) {
    QString line = text;
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

bool writeText(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

QString MailErrorText(int code) {
    switch (code) {
    case 0:
        return QStringLiteral("SUCCESS");
    case 1:
        return QStringLiteral("USER_ABORT");
    case 2:
        return QStringLiteral("EMAIL FAILURE");
    case 3:
        return QStringLiteral("LOGON FAILURE");
    case 4:
        return QStringLiteral("DISK FULL");
    case 5:
        return QStringLiteral("INSUFFICIENT MEMORY");
    case 6:
        return QStringLiteral("ACCESS DENIED");
    case 8:
        return QStringLiteral("TOO MANY SESSIONS");
    case 9:
        return QStringLiteral("TOO MANY FILES");
    case 10:
        return QStringLiteral("TOO MANY RECIPIENTS");
    case 11:
        return QStringLiteral("ATTACHMENT NOT FOUND");
    case 12:
        return QStringLiteral("ATTACHMENT OPEN FAILURE");
    case 13:
        return QStringLiteral("ATTACHMENT WRITE FAILURE");
    case 14:
        return QStringLiteral("UNKNOWN RECIPIENT");
    case 15:
    case 16:
        return QStringLiteral("NO MESSAGES / BAD RECIPIENT");
    case 17:
        return QStringLiteral("INVALID MESSAGE");
    case 18:
        return QStringLiteral("MESSAGE TOO BIG");
    case 19:
        return QStringLiteral("INVALID SESSION");
    case 20:
        return QStringLiteral("MAIL TYPE NOT SUPPORTED");
    case 21:
        return QStringLiteral("AMBIGUOUS RECIPIENT");
    case 22:
        return QStringLiteral("MESSAGE IN USE");
    case 23:
        return QStringLiteral("NETWORK FAILURE");
    case 24:
        return QStringLiteral("INVALID EDIT FIELDS");
    case 25:
        return QStringLiteral("INVALID RECIPIENTS");
    case 26:
        return QStringLiteral("NO SUPPORTED");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

bool IsPlainMailAddress(const QString& address) {
    if (address.size() > 254)
        return false;
    const qsizetype at = address.indexOf(u'@');
    if (at < 0 || address.indexOf(u'@', at + 1) >= 0)
        return false;
    return isPlainLocalPart(QStringView(address).left(at)) &&
           isPlainDomain(QStringView(address).mid(at + 1));
}

QString DefaultMailFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return cache.isEmpty() ? QString() : QDir(cache).filePath(QStringLiteral("reports"));
}

bool EnsurePrivateFolder(const QString& path, QString* error) {
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("The folder \"%1\" cannot be used: %2")
                         .arg(QDir::toNativeSeparators(path), reason);
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("there is no folder for the user's files."));
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(native.constData(), &status) != 0) {
        if (errno != ENOENT)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        const QString parent = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(parent))
            return fail(QStringLiteral("its parent folder cannot be created."));
        if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        // Made just now, or by someone else meanwhile: check it as any other.
        if (::lstat(native.constData(), &status) != 0)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISLNK(status.st_mode))
        return fail(QStringLiteral("it is a symbolic link."));
    if (!S_ISDIR(status.st_mode))
        return fail(QStringLiteral("it is not a folder."));
    if (status.st_uid != ::geteuid())
        return fail(QStringLiteral("it belongs to another user."));
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0 || (status.st_mode & S_IRWXU) != S_IRWXU) {
        if (::chmod(native.constData(), S_IRWXU) != 0)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    return true;
#else
    return QDir().mkpath(path) || fail(QStringLiteral("it cannot be created."));
#endif
}

QString DesktopMailClient::ThunderbirdComposeFields(const QString& subject,
                                                    const QString& messageFile,
                                                    const QString& attachmentPath,
                                                    const QString& toAddress) {
    QStringList fields;
    const auto add = [&fields](const char* name, const QString& value) {
        fields.append(QLatin1String(name) + QStringLiteral("='") + value + QLatin1Char('\''));
    };
    if (!toAddress.isEmpty())
        add("to", toAddress);
    if (!subject.isEmpty()) {
        QString text = oneLine(subject);
        text.replace(u'\'', QChar(0x2019));
        add("subject", text);
    }
    if (!messageFile.isEmpty())
        add("message", messageFile);
    if (!attachmentPath.isEmpty()) {
        // "%" is already "%25" here, so the two added escapes cannot be mistaken.
        QString url = QString::fromLatin1(
            QUrl::fromLocalFile(QFileInfo(attachmentPath).absoluteFilePath()).toEncoded());
        url.replace(u'\'', QStringLiteral("%27"));
        url.replace(u',', QStringLiteral("%2C"));
        add("attachment", url);
    }
    return fields.join(u',');
}

int DesktopMailClient::SendMail(const QString& subject, const QString& body,
                                const QString& attachmentPath, const QString& toAddress,
                                const QString&, const QString&, const QString&) {
    const QString to = toAddress.trimmed();
    if (!to.isEmpty() && !IsPlainMailAddress(to))
        return mail::kInvalidRecipients;
    if (!attachmentPath.isEmpty() && !QFileInfo(attachmentPath).isFile())
        return mail::kAttachmentNotFound;
    const QString thunderbird = QStandardPaths::findExecutable(kThunderbird);
    if (!thunderbird.isEmpty())
        return sendWithThunderbird(thunderbird, subject, body, attachmentPath, to);
    const QString xdgEmail = QStandardPaths::findExecutable(kXdgEmail);
    if (!xdgEmail.isEmpty())
        return sendWithXdgEmail(xdgEmail, subject, body, attachmentPath, to);
    return mail::kNoMailProgram;
}

int DesktopMailClient::sendWithThunderbird(const QString& program, const QString& subject,
                                           const QString& body, const QString& attachmentPath,
                                           const QString& toAddress) {
    QString messageFile;
    if (!body.isEmpty()) {
        const QString folder = m_folder.isEmpty() ? DefaultMailFolder() : m_folder;
        if (!EnsurePrivateFolder(folder))
            return mail::kAttachmentWriteFailure;
        messageFile = QDir(folder).filePath(kMessageFile);
        // A quote in the folder's own path could end the quoted value: never pass one.
        if (messageFile.contains(u'\''))
            return mail::kInvalidEditFields;
        if (!writeText(messageFile, body))
            return mail::kAttachmentWriteFailure;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(
        {QStringLiteral("-compose"),
         ThunderbirdComposeFields(subject, messageFile, attachmentPath, toAddress)});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached() ? mail::kSuccess : mail::kNetworkFailure;
}

int DesktopMailClient::sendWithXdgEmail(const QString& program, const QString& subject,
                                        const QString& body, const QString& attachmentPath,
                                        const QString& toAddress) {
    QStringList arguments{QStringLiteral("--utf8")};
    if (!subject.isEmpty())
        arguments << QStringLiteral("--subject") << oneLine(subject);
    if (!body.isEmpty())
        arguments << QStringLiteral("--body") << body;
    if (!attachmentPath.isEmpty())
        arguments << QStringLiteral("--attach") << QFileInfo(attachmentPath).absoluteFilePath();
    if (!toAddress.isEmpty())
        arguments << toAddress;

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // No pipes: the mail program it starts may outlive it, and must not write into ours.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(m_waitMs))
        return mail::kNetworkFailure;
    if (!process.waitForFinished(m_waitMs)) {
        // Waiting for the mail program it started, which has the message and runs on.
        process.kill();
        process.waitForFinished();
        return mail::kSuccess;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return mail::kNetworkFailure;
    switch (process.exitCode()) {
    case 0:
        return mail::kSuccess;
    case 1:
        return mail::kInvalidEditFields;
    case 2:
        return mail::kAttachmentNotFound;
    case 3:
        return mail::kNoMailProgram;
    case 5:
        return mail::kAttachmentOpenFailure;
    default:
        return mail::kNetworkFailure;
    }
}

}  // namespace quorvane::report
