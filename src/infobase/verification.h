#pragma once
// Checking a database file, repairing it, and the verified copies that a repair can fall back on.
#include "infobase/error_monitor.h"
#include "infobase/result.h"

#include <QString>
#include <QStringList>

namespace zev {

class Database;

struct FileCheck {
    bool exists = false;
    bool opened = false;    // the file is a database at all
    bool sound = false;     // the integrity check found nothing
    bool indexOnly = false; // every problem found lies in an index
    QStringList problems;
    QStringList missingTables;
};

// Checks a database file without changing it: the whole file, then each named table. `quick` checks the
// structure of every page but not that each index agrees with its table.
FileCheck checkDatabaseFile(const QString& path, const QStringList& tables = {}, bool quick = false);

// Writes a consistent snapshot of `db` to `target`, checks its structure, and only then puts it in place of an
// earlier copy (so a failed copy never destroys the previous good one). The full check comes before a copy is
// trusted: restoreFromCopy makes it.
DbResult writeVerifiedCopy(Database& db, const QString& target);

// Rebuilds the indexes of a file whose only damage lies in them.
DbResult rebuildIndexes(const QString& path);

// Puts the verified copy `backup` in place of the damaged `path`; the damaged file is kept beside it
// under a name with the moment, so that nothing is lost. Fails when the copy is missing or unsound.
DbResult restoreFromCopy(const QString& path, const QString& backup, QString* keptAs = nullptr);

// Checks a file and repairs it: indexes rebuilt when only they are damaged, otherwise the verified copy
// restored. What happened is recorded with the monitor in force. Answers whether the file is sound now.
bool verifyAndRepair(const QString& path, const QString& backup, const QStringList& tables, const QString& label);

} // namespace zev
