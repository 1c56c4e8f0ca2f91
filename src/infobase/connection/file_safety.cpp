/*
 * Copies, links, renames and cleans up files so that their contents reach the disk before anything
 * depends on them. A replacement takes a name from uniqueSibling, is filled and flushed there, and
 * then goes over the old file through replaceFile, which flushes the folder. The name carries the
 * writer's process id, and removeDeadLeftovers reads it back to tell an abandoned file from one
 * still being written. The name's layout is thus a contract between those two functions.
 */
#include "infobase/connection/file_safety.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zev::files {

QString uniqueSibling(const QString& path, const QString& tag) {
    const QString base = QStringLiteral("%1.%2-%3-%4")
                             .arg(path, tag, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
                             .arg(QCoreApplication::applicationPid());
    QString name = base;
    // exists() follows links and answers false for a link whose target is gone, so links are
    // tested separately. The first name taken leads to the suffix -2, then -3.
    for (int counter = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++counter)
        name = base + QStringLiteral("-%1").arg(counter);
    return name;
}

bool syncFile(const QString& path) {
    QFile f(path);
    // ReadWrite keeps the contents, whereas WriteOnly alone would truncate the file; _commit also
    // needs a handle open for writing.
    if (!f.open(QIODevice::ReadWrite)) return false;
#ifdef Q_OS_WIN
    return _commit(f.handle()) == 0;
#else
    return ::fsync(f.handle()) == 0;
#endif
}

bool syncFolder(const QString& folder) {
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return true; // NTFS flushes a rename with the file's metadata; a folder cannot be opened to flush it
#else
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
}

namespace {
QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }
// Callers may pass null when they do not want the text.
void setError(QString* error, const QString& text) {
    if (error) *error = text;
}
} // namespace

// The guarded cases are error numbers that not every platform defines. Anything unlisted becomes a
// general error, with text and code passed on unchanged.
DbResult failureOfFile(int systemError, const QString& text, int code) {
    switch (systemError) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return DbResult::diskFull(text, code);
    case EROFS:
    case EACCES:
    case EPERM: return DbResult::readOnly(text, code);
    case ENOENT:
    case ENOTDIR:
    case EIO:
    case ENXIO:
    case ENODEV:
#ifdef ESTALE
    case ESTALE:
#endif
#ifdef ENOTCONN
    case ENOTCONN:
#endif
#ifdef EHOSTDOWN
    case EHOSTDOWN:
#endif
    case ETIMEDOUT: return DbResult::cannotOpen(text, code);
    default: return DbResult::error(text, code);
    }
}

// The name `to` must not be in use yet: copy_file without options refuses an existing target, and
// the failure paths remove whatever stands at that name.
DbResult durableCopy(const QString& from, const QString& to, int code) {
    // The standard library's copy keeps the system's error number, which says whether the disk is full.
    std::error_code ec;
    std::filesystem::copy_file(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), ec);
    if (ec) {
        QFile::remove(to);
        return failureOfFile(ec.value(),
                             QStringLiteral("cannot copy %1 to %2: %3").arg(from, to, QString::fromLocal8Bit(ec.message().c_str())),
                             code);
    }
    if (!syncFile(to)) {
        // The number is saved first because removing the file may overwrite errno.
        const int flushError = errno;
        QFile::remove(to);
        return failureOfFile(flushError, QStringLiteral("cannot flush %1 to the disk").arg(to), code);
    }
    return DbResult::success();
}

bool copyDurably(const QString& from, const QString& to, QString* error) {
    const DbResult r = durableCopy(from, to, 0);
    if (!r) setError(error, r.text);
    return bool(r);
}

// A link shares the file's data, so `aside` keeps the old contents when `path` is later replaced
// by a rename, but would show any change written into the file in place.
bool keepAside(const QString& path, const QString& aside, QString* error) {
    std::error_code ec;
    std::filesystem::create_hard_link(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData(), ec);
    // A failed link is not reported by itself, as some file systems have none; `error` is set only
    // when the copy fails as well.
    if (ec && !copyDurably(path, aside, error)) return false;
    syncFolder(folderOf(aside));
    return true;
}

// Both names must be on the same file system, as a rename does not move data between two. The
// contents of `from` should already be flushed, since only the folder is flushed here.
bool replaceFile(const QString& from, const QString& to, QString* error) {
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), ec);
    if (ec) {
        setError(error, QStringLiteral("cannot rename %1 over %2: %3").arg(from, to, QString::fromStdString(ec.message())));
        return false;
    }
    syncFolder(folderOf(to));
    return true;
}

// Matches by name alone and does not look at the process id, so it suits only moments when no
// other run can be writing such a file. Returns how many were removed.
int removeLeftovers(const QString& path, const QString& tag) {
    const QFileInfo info(path);
    QDir dir = info.absoluteDir();
    int removed = 0;
    for (const QString& name : dir.entryList({info.fileName() + QLatin1Char('.') + tag + QStringLiteral("-*")}, QDir::Files))
        if (dir.remove(name)) ++removed;
    return removed;
}

bool processAlive(qint64 pid) {
    // For kill(), 0 and negative numbers address process groups, so 0 would be answered as alive.
    if (pid <= 0) return false;
#ifdef Q_OS_WIN
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    // Being denied access still proves that the process exists.
    if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
#else
    // A process of another user answers EPERM: it lives.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

// A file is removed only when its name parses and its process is gone; a doubtful name is left. If
// the system has given the id to a new process, the file simply stays until a later call.
int removeDeadLeftovers(const QString& path, const QString& tag) {
    const QFileInfo info(path);
    QDir dir = info.absoluteDir();
    const QString prefix = info.fileName() + QLatin1Char('.') + tag + QLatin1Char('-');
    int removed = 0;
    for (const QString& name : dir.entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden)) {
        // <date>-<time>-<milliseconds>-<pid>[-<counter>][-journal]
        const QStringList parts = name.mid(prefix.size()).split(QLatin1Char('-'));
        bool ok = false;
        // With 4711 as the pid, what follows the prefix splits into date, time, milliseconds, 4711
        // and perhaps "journal", so index 3 is the pid. With fewer parts value(3) is empty and ok
        // becomes false.
        const qint64 pid = parts.value(3).toLongLong(&ok);
        if (parts.size() < 4 || !ok || processAlive(pid)) continue;
        if (dir.remove(name)) ++removed;
    }
    return removed;
}

} // namespace zev::files
