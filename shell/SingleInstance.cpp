#include "shell/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace quorvane::shell {

namespace {

// A copy that is taking the lock writes its owner right after creating the file; an
// owner still unreadable after this long was left so by a crash or a full disk.
constexpr qint64 kSettleMs = 200;
constexpr unsigned long kPollMs = 20;
// Past this, a lock that keeps coming back unreadable is given up on.
constexpr qint64 kGiveUpMs = 3000;

}  // namespace

SingleInstance::SingleInstance(const QString& directory, const QString& name)
    : m_directory(directory), m_path(QDir(directory).filePath(lockFileName(name))), m_lock(m_path) {
    // The lock lives as long as the program: only a dead owner (by its process id) makes
    // it stale, never its age.
    m_lock.setStaleLockTime(0);
}

SingleInstance::Status SingleInstance::acquire() {
    m_error.clear();
    if (m_lock.isLocked())
        return Status::Acquired;
    if (m_directory.isEmpty())
        return unavailable(QStringLiteral("No folder for the lock file"));
    if (!QDir().mkpath(m_directory))
        return unavailable(QStringLiteral("Cannot create the folder %1").arg(m_directory));

    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // QLockFile itself takes over a lock whose owner has ended.
        if (m_lock.tryLock(0))
            return Status::Acquired;
        if (m_lock.error() == QLockFile::PermissionError)
            return unavailable(QStringLiteral("No permission to create %1").arg(m_path));
        if (m_lock.error() != QLockFile::LockFailedError)
            return unavailable(QStringLiteral("Cannot create %1").arg(m_path));
        if (ownerReadable())
            return Status::HeldElsewhere;

        // The owner cannot be read: a copy writing it this moment, or a broken lock.
        if (clock.elapsed() > kGiveUpMs)
            return unavailable(QStringLiteral("The lock file %1 stays unreadable").arg(m_path));
        if (clock.elapsed() < kSettleMs) {
            QThread::msleep(kPollMs);
            continue;
        }
        const QFileInfo info(m_path);
        if (!info.exists())
            continue;
        if (!info.isFile())
            return unavailable(QStringLiteral("%1 is not a lock file").arg(m_path));
        // Removed only when no process holds the file's system lock.
        if (m_lock.removeStaleLockFile())
            continue;
        // Not removed although we may write it: a running copy holds it.
        if (QFile probe(m_path); probe.open(QIODevice::ReadWrite))
            return Status::HeldElsewhere;
        // A file we may not even open was not written by a copy of ours.
        if (QFile::remove(m_path))
            continue;
        return unavailable(QStringLiteral("Cannot remove the broken lock file %1").arg(m_path));
    }
}

SingleInstance::Status SingleInstance::unavailable(const QString& why) {
    m_error = why;
    return Status::Unavailable;
}

bool SingleInstance::ownerReadable() const {
    qint64 pid = 0;
    QString host;
    QString app;
    return m_lock.getLockInfo(&pid, &host, &app);
}

QString SingleInstance::defaultDirectory() {
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty())
        directory = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return directory;
}

QString SingleInstance::lockFileName(const QString& name) {
    QString base;
    base.reserve(name.size());
    for (const QChar c : name)
        base.append(c.isLetterOrNumber() && c.unicode() < 128 ? c : QChar(u'-'));
    if (base.isEmpty())
        base = QStringLiteral("lock");
    return base + QStringLiteral(".lock");
}

}  // namespace quorvane::shell
