// Stand-ins for the desktop's mail programs: shell scripts named `thunderbird` and
// `xdg-email` in a folder of their own that becomes the whole PATH, each writing its
// arguments, one file each, into a record folder and ending with a given exit code. And
// Thunderbird's own reading of its -compose argument, to see what it would make of ours.
#pragma once

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace quorvane::tests {

class MailStubs {
  public:
    MailStubs() : m_oldPath(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(m_bin.path())); }
    ~MailStubs() { qputenv("PATH", m_oldPath); }
    MailStubs(const MailStubs&) = delete;
    MailStubs& operator=(const MailStubs&) = delete;

    // A program `name` on PATH that records its arguments under record(name) and exits
    // with `exitCode`, after `sleepSeconds`. `interpreter` other than /bin/sh makes one that
    // cannot start.
    bool add(const QString& name, int exitCode = 0, int sleepSeconds = 0,
             const QString& interpreter = QStringLiteral("/bin/sh")) {
        const QString record = m_records.filePath(name);
        if (!QDir().mkpath(record))
            return false;
        QString script = QStringLiteral("#!%1\n").arg(interpreter);
        script += QStringLiteral("cd '%1' || exit 99\n"
                                 "i=0\n"
                                 "for a in \"$@\"; do\n"
                                 "  i=$((i+1))\n"
                                 "  printf '%s' \"$a\" > \"arg$i\"\n"
                                 "done\n"
                                 "printf '%s' \"$i\" > count\n")
                      .arg(record);
        if (sleepSeconds > 0)
            script += QStringLiteral("/bin/sleep %1\n").arg(sleepSeconds);
        script += QStringLiteral("exit %1\n").arg(exitCode);
        QFile file(m_bin.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) < 0)
            return false;
        file.close();
        return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner);
    }

    // Whether `name` ran (its "count" is written last).
    bool ran(const QString& name) const {
        return QFile::exists(m_records.filePath(name + QStringLiteral("/count")));
    }

    // The arguments `name` was started with; empty when it did not run.
    QStringList arguments(const QString& name) const {
        QFile count(m_records.filePath(name + QStringLiteral("/count")));
        if (!count.open(QIODevice::ReadOnly))
            return {};
        const int n = count.readAll().toInt();
        QStringList arguments;
        for (int i = 1; i <= n; ++i) {
            QFile argument(m_records.filePath(name + QStringLiteral("/arg%1").arg(i)));
            if (!argument.open(QIODevice::ReadOnly))
                return {};
            arguments << QString::fromUtf8(argument.readAll());
        }
        return arguments;
    }

  private:
    QTemporaryDir m_bin;
    QTemporaryDir m_records;
    QByteArray m_oldPath;
};

// How Thunderbird splits the argument of -compose into its fields: a comma ends a field
// unless it is inside a value quoted with ' or " right after the "="; such a value ends at
// its quote followed by a comma or the end. Quoted values lose their quotes.
inline QHash<QString, QStringList> ThunderbirdFields(const QString& argument) {
    const QChar separator(0x01);
    QString data;
    QChar quote;
    QChar previous;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument.at(i);
        const QChar next = i + 1 < argument.size() ? argument.at(i + 1) : QChar();
        if (!quote.isNull() && c == quote && (next == u',' || next.isNull())) {
            quote = QChar();
            data += c;
        } else if ((c == u'\'' || c == u'"') && previous == u'=') {
            if (quote.isNull())
                quote = c;
            data += c;
        } else if (c == u',') {
            data += quote.isNull() ? separator : c;
        } else {
            data += c;
        }
        previous = c;
    }
    QHash<QString, QStringList> fields;
    for (const QString& pair : data.split(separator)) {
        const qsizetype equals = pair.indexOf(u'=');
        if (equals < 0)
            continue;
        QString value = pair.mid(equals + 1);
        if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
            value = value.mid(1, value.size() - 2);
        fields[pair.left(equals)].append(value);
    }
    return fields;
}

}  // namespace quorvane::tests
