#include "infobase/connection/presence.h"

#include "infobase/connection/database.h"
#include "infobase/connection/paths.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zev {

PresenceLock::PresenceLock(const QString& lockFilePath)
    : m_path(lockFilePath), m_onServer(InfoBaseLocation::parse(lockFilePath).isPostgreSql()) {}

PresenceLock::~PresenceLock() {
    unlock(false);
#ifdef Q_OS_WIN
    if (m_handle != -1) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
#else
    if (m_handle != -1) ::close(int(m_handle));
#endif
}

namespace {
// One key for "this information base": advisory locks belong to one database of the server already.
constexpr const char* kPresenceKey = "7420190419";
} // namespace

bool PresenceLock::openServer() {
    if (m_server && m_server->isOpen()) return true;
    DbResult r;
    m_server = Database::openServer(m_path, {}, &r);
    if (!m_server) {
        m_refusal = r.kind == DbResult::Kind::ReadOnly ? Refusal::ReadOnly : Refusal::CannotOpen;
        m_error = r.text;
        m_reason = r.detail;
        return false;
    }
    return true;
}

bool PresenceLock::serverCall(const QString& function, bool* answer) {
    DbResult r;
    const QVariant v = m_server->scalar(QStringLiteral("SELECT %1(%2)").arg(function, QLatin1String(kPresenceKey)), {}, &r);
    if (!r) {
        m_refusal = Refusal::CannotOpen;
        m_error = r.text;
        m_reason = r.detail;
        return false;
    }
    if (answer) *answer = v.toBool();
    return true;
}

bool PresenceLock::setServerLock(bool exclusive) {
    if (!openServer()) return false;
    bool got = false;
    if (exclusive) {
        // Granted only when no other session holds the base, shared or alone; this session's own shared lock
        // does not stand in its way.
        if (!m_serverExclusive) {
            if (!serverCall(QStringLiteral("pg_try_advisory_lock"), &got)) return false;
            if (!got) {
                m_refusal = Refusal::InUse;
                m_error = QStringLiteral("the information base is in use by another workstation");
                return false;
            }
            m_serverExclusive = true;
        }
        m_state = State::Exclusive;
        return true;
    }
    if (!m_serverShared) {
        if (!serverCall(QStringLiteral("pg_try_advisory_lock_shared"), &got)) return false;
        if (!got) {
            m_refusal = Refusal::InUse;
            m_error = QStringLiteral("the information base is being rebuilt by another workstation");
            return false;
        }
        m_serverShared = true;
    }
    if (m_serverExclusive) {
        serverCall(QStringLiteral("pg_advisory_unlock"), nullptr);
        m_serverExclusive = false;
    }
    m_state = State::Shared;
    return true;
}

void PresenceLock::unlockServer(bool keepShared) {
    if (!m_server) return;
    if (keepShared) {
        if (m_state == State::Exclusive) setServerLock(false);
        return;
    }
    if (m_serverExclusive) serverCall(QStringLiteral("pg_advisory_unlock"), nullptr);
    if (m_serverShared) serverCall(QStringLiteral("pg_advisory_unlock_shared"), nullptr);
    m_serverExclusive = m_serverShared = false;
    m_state = State::None;
}

void PresenceLock::renew() {
    if (!m_onServer || !m_server || m_state == State::None) return;
    const quint64 before = m_server->connections();
    DbResult r;
    m_server->scalar(QStringLiteral("SELECT 1"), {}, &r);
    if (r && m_server->connections() == before) return; // the session that holds the lock is still there
    const State wanted = m_state;
    m_serverShared = m_serverExclusive = false;
    m_state = State::None;
    setLock(wanted == State::Exclusive);
}

bool PresenceLock::open() {
    if (m_handle != -1) return true;
#ifdef Q_OS_WIN
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(m_path.utf16()), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        h = CreateFileW(reinterpret_cast<LPCWSTR>(m_path.utf16()), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        m_readOnlyHandle = h != INVALID_HANDLE_VALUE;
        if (h == INVALID_HANDLE_VALUE) m_refusal = Refusal::ReadOnly;
    }
    if (h == INVALID_HANDLE_VALUE) {
        if (m_refusal == Refusal::None) m_refusal = Refusal::CannotOpen;
        m_error = QStringLiteral("cannot open %1").arg(m_path);
        return false;
    }
    m_handle = reinterpret_cast<qintptr>(h);
#else
    const QByteArray name = QFile::encodeName(m_path);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A folder the user may read but not write: the base can still be consulted.
        const int writeError = errno;
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            m_refusal = Refusal::ReadOnly;
            m_error = QStringLiteral("cannot write in the folder of %1: %2")
                          .arg(m_path, QString::fromLocal8Bit(std::strerror(writeError)));
            return false;
        }
        m_readOnlyHandle = true;
    }
    if (fd < 0) {
        m_refusal = Refusal::CannotOpen;
        m_error = QStringLiteral("cannot open %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_handle = fd;
#endif
    return true;
}

bool PresenceLock::setLock(bool exclusive) {
    m_refusal = Refusal::None;
    m_reason.clear();
    if (m_onServer) return setServerLock(exclusive);
    if (!open()) return false;
    if (exclusive && m_readOnlyHandle) {
        m_refusal = Refusal::ReadOnly;
        m_error = QStringLiteral("the information base %1 is read-only").arg(m_path);
        return false;
    }
#ifdef Q_OS_WIN
    HANDLE h = reinterpret_cast<HANDLE>(m_handle);
    OVERLAPPED ov{};
    if (m_state != State::None) UnlockFileEx(h, 0, 1, 0, &ov);
    DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (!LockFileEx(h, flags, 0, 1, 0, &ov)) {
        // Windows cannot change a lock in place: take the shared one back when the exclusive one failed.
        if (m_state == State::Shared) LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov);
        m_refusal = Refusal::InUse;
        m_error = QStringLiteral("the information base is in use by another workstation");
        return false;
    }
#else
    struct flock fl{};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    if (::fcntl(int(m_handle), F_SETLK, &fl) != 0) {
        const bool inUse = errno == EACCES || errno == EAGAIN;
        m_refusal = inUse ? Refusal::InUse : Refusal::CannotOpen;
        m_error = inUse ? QStringLiteral("the information base is in use by another workstation")
                        : QStringLiteral("cannot lock %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
#endif
    m_state = exclusive ? State::Exclusive : State::Shared;
    return true;
}

bool PresenceLock::lockShared() { return m_state == State::Shared || setLock(false); }

bool PresenceLock::lockExclusive() { return m_state == State::Exclusive || setLock(true); }

void PresenceLock::unlock(bool keepShared) {
    if (m_onServer) return unlockServer(keepShared);
    if (m_state == State::None || m_handle == -1) return;
    if (keepShared) {
        if (m_state == State::Exclusive) setLock(false);
        return;
    }
#ifdef Q_OS_WIN
    OVERLAPPED ov{};
    UnlockFileEx(reinterpret_cast<HANDLE>(m_handle), 0, 1, 0, &ov);
#else
    struct flock fl{};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    ::fcntl(int(m_handle), F_SETLK, &fl);
#endif
    m_state = State::None;
}

} // namespace zev
