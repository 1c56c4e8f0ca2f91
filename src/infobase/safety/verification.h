#pragma once
// Checking a database file, repairing it, and the verified copies that a repair can fall back on.
// Nothing here destroys data: a file is replaced only by one that passed the full check, in one rename,
// and the file it replaces is kept under a name of its own.
#include "infobase/error_monitor.h"
#include "infobase/result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zev {

class Database;
class InfoBaseLocation;

struct FileCheck {
    // Sound: the file passed every check. Damaged: the file is missing, empty, not a database, lacks a table
    // or fails the integrity check. NewerSchema: written by a newer program, left alone. Busy, ReadOnly and
    // CannotOpen: the check could not be made, which says nothing about the file.
    enum class Verdict { Sound, Damaged, NewerSchema, Busy, ReadOnly, CannotOpen };
    Verdict verdict = Verdict::Damaged;
    bool exists = false;
    bool opened = false;    // the file is a database at all
    bool sound = false;     // verdict == Sound
    bool indexOnly = false; // set by diagnoseDamage: the rows of every table are intact, only indexes are wrong
    int schemaVersion = 0;
    QStringList problems;
    QStringList missingTables;
};

struct CheckOptions {
    QStringList tables;     // the tables the file must hold
    bool quick = false;     // page structure only, not whether each index agrees with its table
    int newestSchema = -1;  // when >= 0, a file of a later schema version is NewerSchema
    bool needWritable = false; // a file or folder that cannot be written is ReadOnly, not checked
};

// Checks the information base at `where`: the file in its folder, or its tables on a server.
FileCheck checkInfoBase(const InfoBaseLocation& where, const CheckOptions& options);
// Checks a database file. It is opened for writing (without changing its journal mode), so that a journal
// left by a workstation that died is rolled back first, as every later opening would.
FileCheck checkDatabaseFile(const QString& path, const CheckOptions& options);
FileCheck checkDatabaseFile(const QString& path, const QStringList& tables = {}, bool quick = false);
// The check of an information base: the six tables and the schema version of this program.
FileCheck checkContainerFile(const QString& path, bool needWritable = false);

// Decides, for a damaged file, whether the rows of its tables are intact: every table read through its own
// b-tree into a fresh copy (`salvage`, beside the file), which must pass the full check with as many rows,
// and no problem found in a table's b-tree. Sets check.indexOnly; the copy is left for the caller (or removed
// and `salvage` emptied when the tables are damaged).
void diagnoseDamage(const QString& path, FileCheck& check, QString* salvage);

// Writes a consistent snapshot of `db` to `target` under a temporary name, checks it fully (integrity, the
// tables, the row count of each table against `db`), flushes it and renames it over `target` in one step: the
// previous copy stays in place until the new one is complete, and no partial file is ever left behind.
DbResult writeVerifiedCopy(Database& db, const QString& target, const QStringList& tables = {});

// Rebuilds the indexes of a file whose only damage lies in them.
DbResult rebuildIndexes(const QString& path);

// Puts the file `source` (a verified copy, or the salvage of the tables) in place of `path`: copied beside
// it, flushed, checked, renamed over it. The file it replaces is kept as `keptAs`. `tables` and the schema
// version of the program are checked on `source` before anything is touched.
DbResult restoreFromCopy(const QString& path, const QString& source, QString* keptAs = nullptr,
                         const QStringList& tables = {});

// What the verification of one file found and did.
struct VerifyReport {
    enum class Outcome { Sound, IndexesRebuilt, Salvaged, Restored, NotChecked, Refused, Damaged };
    Outcome outcome = Outcome::Damaged;
    QString message;       // for the office, in its language
    QDateTime copyMoment;  // when the restored copy was made
    QString keptAs;        // where the damaged file is kept
    // The file can be used and rebuilt now.
    bool passed() const {
        return outcome == Outcome::Sound || outcome == Outcome::IndexesRebuilt || outcome == Outcome::Salvaged ||
               outcome == Outcome::Restored;
    }
};

// Checks a file and repairs it: indexes rebuilt when only they are damaged, otherwise the verified copy
// restored, and the report says from when. A file that cannot be checked (busy, read-only, unreachable) or
// comes from a newer program is left exactly as it is. The caller holds the file alone. What happened is also
// recorded with `monitor`, when one is given.
VerifyReport verifyAndRepair(const QString& path, const QString& backup, const CheckOptions& options,
                             const QString& label, ErrorMonitor* monitor = nullptr);

// The moment a verified copy was made, in the office's notation.
QString copyMomentText(const QDateTime& moment);

} // namespace zev
