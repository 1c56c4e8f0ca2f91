#pragma once
// Which workstations have the information base open. Every open session holds a shared lock on a small
// file beside the database; the rebuild and the repair need the lock exclusively, and so learn that
// another workstation is using the base. The operating system drops the lock of a process that dies.
#include <QString>
#include <memory>

namespace zev {

class Database;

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
    // On a server, after the server dropped this workstation's connections: the lock went with its session, so it
    // is taken again as it was. Nothing to do on a folder, whose lock is this process's own.
    void renew();

    enum class State { None, Shared, Exclusive };
    State state() const { return m_state; }
    // Why the last lock was refused: only InUse is worth waiting for; a read-only folder or a folder that
    // cannot be reached stays so however long one waits.
    enum class Refusal { None, InUse, ReadOnly, CannotOpen };
    Refusal refusal() const { return m_refusal; }
    const QString& errorText() const { return m_error; }
    // Why the server refused, in the user's words, when it said more than its kind (empty otherwise).
    const QString& reason() const { return m_reason; }
    const QString& path() const { return m_path; }

private:
    bool open();
    bool setLock(bool exclusive);
    bool openServer();
    bool setServerLock(bool exclusive);
    void unlockServer(bool keepShared);
    bool serverCall(const QString& function, bool* answer);

    QString m_path;
    bool m_onServer = false; // the path is a server's target: the presence is the server's locks
    QString m_error;
    QString m_reason;
    State m_state = State::None;
    Refusal m_refusal = Refusal::None;
    bool m_readOnlyHandle = false; // a read-only share: only a shared lock can be had
    qintptr m_handle = -1;
    std::unique_ptr<Database> m_server; // the connection that holds the server's lock
    bool m_serverShared = false, m_serverExclusive = false;
};

} // namespace zev
