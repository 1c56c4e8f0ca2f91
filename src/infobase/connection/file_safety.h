#pragma once
// Replacing a database file so that a crash at any moment leaves either the old file or the new one in
// place, never none: the new file is written beside the old under a temporary name, flushed to the disk,
// and renamed over it; the folder is flushed so that the rename itself survives a power cut.
#include "infobase/result.h"

#include <QString>

namespace zev::files {

// A name beside `path` that no other file has and no other process will choose:
// "<path>.<tag>-<yyyyMMdd-hhmmss-zzz>-<pid>", with a counter added when even that exists.
QString uniqueSibling(const QString& path, const QString& tag);

// Flushes a file's contents, or a folder's entries, to the disk.
bool syncFile(const QString& path);
bool syncFolder(const QString& folder);

// Copies `from` to the new file `to` and flushes it; false (and no `to` left) when it fails.
bool copyDurably(const QString& from, const QString& to, QString* error = nullptr);
// The same, with the kind of the failure told by the system's error (a full disk, a read-only folder, a folder out
// of reach), `code` kept as the result's number.
DbResult durableCopy(const QString& from, const QString& to, int code);

// The kind of a file operation's failure by the system's error number: ENOSPC and EDQUOT a full disk, EROFS, EACCES
// and EPERM read-only, a folder or share gone (ENOENT, EIO, ESTALE, ...) out of reach; `text` is for diagnostics.
DbResult failureOfFile(int systemError, const QString& text, int code);

// Keeps the contents of `path` under the new name `aside` as well, without taking `path` away: a second
// link to the same file where the file system has links, otherwise a flushed copy.
bool keepAside(const QString& path, const QString& aside, QString* error = nullptr);

// Renames `from` over `to` in one step (replacing `to` when it exists) and flushes the folder.
bool replaceFile(const QString& from, const QString& to, QString* error = nullptr);

// Removes the files beside `path` whose names begin with "<file name>.<tag>-": the temporary files of a
// replacement that a crash cut short.
int removeLeftovers(const QString& path, const QString& tag);

// The same, for files that another run may be writing at this moment: only those whose name ends in the pid
// of a process that no longer lives on this machine (the name uniqueSibling gave them, or that name followed by
// "-journal"). A live run's file is left alone.
int removeDeadLeftovers(const QString& path, const QString& tag);
// Whether a process with this id lives on this machine.
bool processAlive(qint64 pid);

} // namespace zev::files
