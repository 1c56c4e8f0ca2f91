#pragma once
// Which workstations have the information base open. Every open session holds a shared lock on a small
// file beside the database; the rebuild and the repair need the lock exclusively, and so learn that
// another workstation is using the base. The operating system drops the lock of a process that dies.
#include <QString>

namespace zev {

class PresenceLock {
public:
    explicit PresenceLock(const QString& lockFilePath);
    ~PresenceLock();
    PresenceLock(const PresenceLock&) = delete;
    PresenceLock& operator=(const PresenceLock&) = delete;

    // Shared: many workstations at once. Exclusive: this one alone. Neither waits; false when refused.
    bool lockShared();
    bool lockExclusive();
    // Back from exclusive to shared (or to none when `keepShared` is false).
    void unlock(bool keepShared = false);

    enum class State { None, Shared, Exclusive };
    State state() const { return m_state; }
    const QString& errorText() const { return m_error; }
    const QString& path() const { return m_path; }

private:
    bool open();
    bool setLock(bool exclusive);

    QString m_path;
    QString m_error;
    State m_state = State::None;
    qintptr m_handle = -1;
};

} // namespace zev
