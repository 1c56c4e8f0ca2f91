#pragma once
// Which workstations have the information base open. Every open session holds a shared lock on a small
// file beside the database; the rebuild and the repair need the lock exclusively, and so learn that
// another workstation is using the base. The operating system drops the lock of a process that dies.
#include <QString>
#include <QTimer>
#include <memory>

namespace zev {

class Database;
class InfoBaseLocation;

// One interface, one kind per backend: a lock on a file in the base's folder, or the server's advisory locks.
class PresenceLock {
public:
    // The presence of the base at `where`: its folder's lock file, or its server's locks.
    static std::unique_ptr<PresenceLock> forLocation(const InfoBaseLocation& where);
    virtual ~PresenceLock() = default;
    PresenceLock(const PresenceLock&) = delete;
    PresenceLock& operator=(const PresenceLock&) = delete;

    // Shared: many workstations at once. Exclusive: this one alone. Neither waits; false when refused.
    bool lockShared() { return m_state == State::Shared || take(false); }
    bool lockExclusive() { return m_state == State::Exclusive || take(true); }
    // Back from exclusive to shared (or to none when `keepShared` is false).
    virtual void unlock(bool keepShared = false) = 0;
    // On a server, after the server dropped this workstation's connections: the lock went with its session, so it
    // is taken again as it was. Nothing to do on a folder, whose lock is this process's own.
    virtual void renew() {}

    enum class State { None, Shared, Exclusive };
    State state() const { return m_state; }
    // Why the last lock was refused: only InUse is worth waiting for; a read-only folder or a folder that
    // cannot be reached stays so however long one waits.
    enum class Refusal { None, InUse, ReadOnly, CannotOpen };
    Refusal refusal() const { return m_refusal; }
    const QString& errorText() const { return m_error; }
    // Why the server refused, in the user's words, when it said more than its kind (empty otherwise).
    const QString& reason() const { return m_reason; }
    // The lock file, or the server's target.
    const QString& path() const { return m_path; }

protected:
    explicit PresenceLock(const QString& path) : m_path(path) {}
    // Takes the lock as asked, from whatever this workstation holds now; sets the refusal when it cannot.
    virtual bool setLock(bool exclusive) = 0;
    bool take(bool exclusive) {
        m_refusal = Refusal::None;
        m_reason.clear();
        return setLock(exclusive);
    }

    QString m_path;
    QString m_error;
    QString m_reason;
    State m_state = State::None;
    Refusal m_refusal = Refusal::None;
};

// The presence on a folder: a byte of INFOBASE.lck locked shared or exclusively by this process.
class FilePresence final : public PresenceLock {
public:
    explicit FilePresence(const QString& lockFilePath) : PresenceLock(lockFilePath) {}
    ~FilePresence() override;
    void unlock(bool keepShared = false) override;

private:
    bool setLock(bool exclusive) override;
    bool open();

    bool m_readOnlyHandle = false; // a read-only share: only a shared lock can be had
    qintptr m_handle = -1;
};

// The presence on a server: an advisory lock of the base's database, held by a connection of its own.
class ServerPresence final : public PresenceLock {
public:
    explicit ServerPresence(const QString& target);
    ~ServerPresence() override;
    void unlock(bool keepShared = false) override;
    void renew() override;

    // How often the keep-alive asks the server whether the session that holds the lock is still there.
    static constexpr int kKeepAliveMs = 2000;
    // The longest pause between tries while the server stays away.
    static constexpr int kKeepAliveLongestMs = 8000;

private:
    bool setLock(bool exclusive) override;
    bool openServer();
    bool serverCall(const QString& function, bool* answer);
    void keepAlive();
    void keepAliveTick();

    std::unique_ptr<Database> m_server; // the connection that holds the server's lock
    bool m_serverShared = false, m_serverExclusive = false;
    // What this workstation holds, or held until the server dropped it: what the keep-alive takes again.
    State m_wanted = State::None;
    // A workstation that sits idle across a server's restart sends no statement that would take its lock again,
    // so the lock's own connection looks, every few seconds, whether the server ended its session (without sending
    // anything), and takes the lock again when it did, while the process runs its event loop.
    std::unique_ptr<QTimer> m_keepAlive;
};

} // namespace zev
