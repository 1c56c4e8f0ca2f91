/*
 * Shows that a workstation is using the base by locking one byte of a presence file: many may hold
 * it shared, or a single one exclusively. setLock opens the file on first use and the handle then
 * stays open until destruction, across any number of locks and unlocks. Refused attempts leave
 * their kind in m_refusal and a text in m_error. The system drops the lock when the process ends,
 * so a file left behind does not mean that the base is in use.
 */
#include "infobase/connection/presence.h"

#include "infobase/connection/location.h"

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

// Callers get the right kind of lock from the location alone and need not know whether it is a
// file or a server.
std::unique_ptr<PresenceLock> PresenceLock::forLocation(const InfoBaseLocation& where) {
    if (where.isPostgreSql()) return std::make_unique<ServerPresence>(where.presenceFile());
    return std::make_unique<FilePresence>(where.presenceFile());
}

FilePresence::~FilePresence() {
    // The lock is released before the handle it was taken through is closed.
    unlock(false);
#ifdef Q_OS_WIN
    if (m_handle != -1) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
#else
    if (m_handle != -1) ::close(int(m_handle));
#endif
}

bool FilePresence::open() {
    // Repeated calls reuse the handle, so setLock can call this every time.
    if (m_handle != -1) return true;
#ifdef Q_OS_WIN
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(m_path.utf16()), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        // Read access alone can still carry a shared lock. OPEN_EXISTING is used because this
        // second try must not create the file.
        h = CreateFileW(reinterpret_cast<LPCWSTR>(m_path.utf16()), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        m_readOnlyHandle = h != INVALID_HANDLE_VALUE;
        if (h == INVALID_HANDLE_VALUE) m_refusal = Refusal::ReadOnly;
    }
    if (h == INVALID_HANDLE_VALUE) {
        // A refusal already set to ReadOnly is more exact and is kept.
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
        // Opens without O_CREAT, so this succeeds only if the file is already there. The first
        // error was saved because this call may overwrite errno, and the message should tell why
        // writing was refused.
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

// Tries once and returns at once instead of waiting; m_state changes only after the system has
// granted the lock.
bool FilePresence::setLock(bool exclusive) {
    if (!open()) return false;
    // An exclusive lock stands for writing, and fcntl grants a write lock only on a descriptor
    // open for writing.
    if (exclusive && m_readOnlyHandle) {
        m_refusal = Refusal::ReadOnly;
        m_error = QStringLiteral("the information base %1 is read-only").arg(m_path);
        return false;
    }
#ifdef Q_OS_WIN
    HANDLE h = reinterpret_cast<HANDLE>(m_handle);
    OVERLAPPED ov{};
    // The old lock has to go first, since an exclusive request on the same byte would collide with
    // this handle's own shared lock.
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
    // Locks byte 0 only, which need not exist in the file, so an empty file serves. These locks
    // belong to the process: closing any other descriptor of this file in the same process would
    // drop them.
    struct flock fl{};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    // F_SETLK converts a lock already held in one step, and a refusal leaves the old one in force,
    // so nothing has to be restored here.
    if (::fcntl(int(m_handle), F_SETLK, &fl) != 0) {
        // POSIX allows either number for a lock held by another process; anything else means that
        // locking itself failed.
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

// With keepShared an exclusive lock is passed to take(false) and a shared one stays untouched.
// Otherwise the byte is released and the file remains open for the next lock. Calling it with
// nothing held does nothing, which the destructor relies on.
void FilePresence::unlock(bool keepShared) {
    if (m_state == State::None || m_handle == -1) return;
    if (keepShared) {
        if (m_state == State::Exclusive) take(false);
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
