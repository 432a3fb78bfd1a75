// The rule that one copy of the program runs at a time: a lock file in the user's
// runtime folder, taken by the first copy and held until it ends. A lock left behind by
// a copy that crashed is taken over; a live copy's lock never is.
#pragma once

#include <QLockFile>
#include <QString>

namespace quorvane::shell {

class SingleInstance {
  public:
    static constexpr const char* kLockName = "Tessaly Quorvane";

    // The lock `name` in `directory` (created when missing).
    explicit SingleInstance(const QString& directory = defaultDirectory(),
                            const QString& name = QString::fromLatin1(kLockName));
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock. False when another live copy holds it,
    // or when the lock cannot be created at all (then this copy acts as a second one).
    bool tryAcquire();

    QString lockFilePath() const { return m_path; }

    // The per-user folder for the lock: the runtime folder, else the local data folder.
    static QString defaultDirectory();
    // "Tessaly Quorvane" -> "Tessaly-Quorvane.lock": letters and digits kept, the rest "-".
    static QString lockFileName(const QString& name);

  private:
    QString m_directory;
    QString m_path;
    QLockFile m_lock;
};

}  // namespace quorvane::shell
