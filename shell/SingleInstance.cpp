#include "shell/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace quorvane::shell {

SingleInstance::SingleInstance(const QString& directory, const QString& name)
    : m_directory(directory), m_path(QDir(directory).filePath(lockFileName(name))), m_lock(m_path) {
    // The lock lives as long as the program: only a dead owner (by its process id) makes
    // it stale, never its age.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::tryAcquire() {
    if (m_lock.isLocked())
        return true;
    if (m_directory.isEmpty() || !QDir().mkpath(m_directory))
        return false;
    return m_lock.tryLock(0);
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
