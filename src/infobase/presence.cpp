/*
 * Takes, changes and drops a lock on the first byte of the lock file, through LockFileEx on
 * Windows and fcntl elsewhere. Both public lock calls go through setLock, which opens the file on
 * first need; the handle then stays open until destruction, so a later lock uses it again. A
 * refused request leaves m_state as it was, and m_error keeps the text of the last failure even
 * after a later success.
 */
#include "infobase/presence.h"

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

PresenceLock::PresenceLock(const QString& lockFilePath) : m_path(lockFilePath) {}

PresenceLock::~PresenceLock() {
    unlock(false);
#ifdef Q_OS_WIN
    if (m_handle != -1) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
#else
    if (m_handle != -1) ::close(int(m_handle));
#endif
}

bool PresenceLock::open() {
    if (m_handle != -1) return true;
#ifdef Q_OS_WIN
    // Full sharing lets the other workstations open the same file: it is the byte lock, not the
    // opening, that refuses them.
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(m_path.utf16()), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        m_error = QStringLiteral("cannot open %1").arg(m_path);
        return false;
    }
    m_handle = reinterpret_cast<qintptr>(h);
#else
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        m_error = QStringLiteral("cannot open %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_handle = fd;
#endif
    return true;
}

bool PresenceLock::setLock(bool exclusive) {
    if (!open()) return false;
#ifdef Q_OS_WIN
    HANDLE h = reinterpret_cast<HANDLE>(m_handle);
    OVERLAPPED ov{};
    if (m_state != State::None) UnlockFileEx(h, 0, 1, 0, &ov);
    DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (!LockFileEx(h, flags, 0, 1, 0, &ov)) {
        // Windows cannot change a lock in place: take the shared one back when the exclusive one failed.
        if (m_state == State::Shared) LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov);
        m_error = QStringLiteral("the information base is in use by another workstation");
        return false;
    }
#else
    struct flock fl{};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    // F_SETLK changes the process's lock in place, so a refused step from shared to exclusive
    // leaves the shared lock held.
    if (::fcntl(int(m_handle), F_SETLK, &fl) != 0) {
        // POSIX lets a conflicting lock be reported by either code; another code is a failure of
        // its own and keeps the system's text.
        m_error = (errno == EACCES || errno == EAGAIN)
                      ? QStringLiteral("the information base is in use by another workstation")
                      : QStringLiteral("cannot lock %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
#endif
    m_state = exclusive ? State::Exclusive : State::Shared;
    return true;
}

bool PresenceLock::lockShared() { return m_state == State::Shared || setLock(false); }

bool PresenceLock::lockExclusive() { return m_state == State::Exclusive || setLock(true); }

// With keepShared, Exclusive steps down through setLock(false), Shared stays as it is, and None
// takes no lock.
void PresenceLock::unlock(bool keepShared) {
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
