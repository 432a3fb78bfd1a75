// The rule that one copy of the program runs at a time: a lock file in the user's
// runtime folder, taken by the first copy and held until it ends. A lock left behind by
// a copy that crashed is taken over, also one whose owner cannot be read (left empty or
// broken); a live copy's lock never is.
#pragma once

#include <QLockFile>
#include <QString>

namespace quorvane::shell {

class SingleInstance {
  public:
    static constexpr const char* kLockName = "Tessaly Quorvane";

    enum class Status {
        Acquired,       // this process now holds the lock: it is the running copy
        HeldElsewhere,  // a running copy holds it: hand the command line over to it
        Unavailable,    // no lock can be taken nor checked; errorString() says why
    };

    // The lock `name` in `directory` (created when missing).
    explicit SingleInstance(const QString& directory = defaultDirectory(),
                            const QString& name = QString::fromLatin1(kLockName));
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock, or tells who has it. A lock whose owner cannot be read is given a
    // moment (a copy starting at the same time may be writing it) and then taken over,
    // unless a running copy still holds it.
    Status acquire();
    // True when this process now holds the lock.
    bool tryAcquire() { return acquire() == Status::Acquired; }
    // Why the last acquire() gave Unavailable; empty otherwise.
    QString errorString() const { return m_error; }

    QString lockFilePath() const { return m_path; }

    // The per-user folder for the lock: the runtime folder, else the local data folder.
    static QString defaultDirectory();
    // "Tessaly Quorvane" -> "Tessaly-Quorvane.lock": letters and digits kept, the rest "-".
    static QString lockFileName(const QString& name);

  private:
    Status unavailable(const QString& why);
    bool ownerReadable() const;

    QString m_directory;
    QString m_path;
    QLockFile m_lock;
    QString m_error;
};

}  // namespace quorvane::shell
