/*
 * Copies the information base, then purges the rows marked deleted, compacts the file and makes
 * its index tags again. `step` turns each failed result into a raised error number and a bool, so
 * that one table's failure leaves the others to go on. The order matters: the copy precedes every
 * change, and the exclusive lock precedes the purge. Tags are dropped and keys recomputed table by
 * table, then comes the compaction, and the tags are made last, for the tables listed in
 * `reindex`.
 */
#include "infobase/rebuild.h"

#include "infobase/infobase.h"
#include "infobase/key_columns.h"
#include "infobase/paths.h"
#include "infobase/storage_values.h"
#include "infobase/verification.h"

#include <QSqlQuery>

namespace zev {

namespace {

// Passes the result on as a bool; a failure is raised under `number` with the name of the step
// before the database's text.
bool step(const DbResult& r, int number, const QString& what) {
    if (r) return true;
    SetErrorMonitor::raise(number, what + QStringLiteral(": ") + r.text);
    return false;
}

} // namespace

RebuildReport SetInfoBase(InfoBase& infoBase, const QString& folder, bool xi_onlyset, bool isServer,
                          ErrorMonitor& monitor) {
    RebuildReport report;
    if (!isServer) return report;
    // Stands before the first step that can raise an error, and lasts until the function returns.
    SetErrorMonitor guard(monitor);

    infoBase.closeTables();
    // A container already open on the same folder is used as it is; otherwise the one asked for is
    // opened.
    if (!infoBase.containerOpen() || infoBase.infoFolder() != paths::folder(folder)) {
        if (!step(infoBase.openContainer(folder), errors::FileNotFound, QStringLiteral("apertura della Base Informativa")))
            return report;
    }
    Database& db = *infoBase.container();

    // The copy comes first, so that whatever the steps below do, the state before them can be had back.
    report.copied = step(writeVerifiedCopy(db, paths::backupFile(infoBase.infoFolder())), errors::CannotWrite,
                         QStringLiteral("copia IBBK"));

    // Without the lock the run ends here, with the copy already tried and no row touched.
    if (!infoBase.presence()->lockExclusive()) {
        SetErrorMonitor::raise(errors::AccessDenied,
                               QStringLiteral("Base Informativa in uso da un'altra stazione di lavoro: eliminazione "
                                              "definitiva, indici e compattazione non eseguiti"));
        return report;
    }
    report.exclusive = true;
    // The index tags are built by sorting every row: give the sort room in memory for the rebuild's length.
    db.exec(QStringLiteral("PRAGMA cache_size=-65536"));
    // Both settings belong to the connection, which outlives this function, so they are put back
    // at the end.
    db.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));

    const QStringList order{QStringLiteral("users"),    QStringLiteral("gmemory"), QStringLiteral("category"),
                            QStringLiteral("contatto"), QStringLiteral("cagenda"), QStringLiteral("classify")};
    QList<const TableDef*> reindex;
    // Each table has a write of its own, so a failure undoes that table alone.
    for (const QString& name : order) {
        const TableDef& def = *schema::byName(name);
        if (!db.tableExists(def.name)) {
            SetErrorMonitor::raise(errors::FileNotFound, QStringLiteral("tabella %1 non trovata").arg(def.name));
            continue;
        }
        if (!step(db.beginWrite(), errors::AccessDenied, QStringLiteral("apertura esclusiva di %1").arg(def.name)))
            continue;
        // Counted inside the write, so the difference is just what the purge took: 120 rows before
        // and 112 after make 8 removed. It enters the report only once the commit has succeeded.
        const qint64 before = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(db.dialect().quote(def.name))).toLongLong();
        bool ok = step(db.exec(QStringLiteral("DELETE FROM %1 WHERE deleted <> 0").arg(db.dialect().quote(def.name))),
                       errors::Corrupted, QStringLiteral("eliminazione definitiva in %1").arg(def.name));
        const qint64 after = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(db.dialect().quote(def.name))).toLongLong();
        // With `xi_onlyset` the tags are left alone, unless the monitor holds one of these two
        // numbers. It is read anew for each table.
        const bool indexes = !xi_onlyset || monitor.em_number == 19 || monitor.em_number == 144;
        if (ok && indexes) {
            // The index tags go now and are made after the compaction, which then has only the rows to move.
            for (const QString& s : db.dialect().dropIndexes(def))
                if (!(ok = step(db.exec(s), errors::IndexDamaged, QStringLiteral("indici di %1").arg(def.name)))) break;
            // Runs only when every tag was dropped, so the updates of the key columns have no tags
            // to maintain.
            ok = ok && step(recomputeKeys(db, def, KeySelection::IndexTags), errors::IndexDamaged, QStringLiteral("chiavi di %1").arg(def.name));
        }
        if (ok) {
            if (step(db.commitWrite(), errors::AccessDenied, QStringLiteral("registrazione di %1").arg(def.name))) {
                report.removed += before - after;
                // Only tables whose dropped tags were committed are listed; after a rollback a
                // table still has its tags.
                if (indexes) reindex << &def;
            }
        } else {
            db.rollbackWrite();
        }
    }
    // SQLite refuses VACUUM inside a transaction, so it waits until the writes of the tables are
    // over. If it fails, the tags are still made below.
    step(db.exec(QStringLiteral("VACUUM")), errors::AccessDenied, QStringLiteral("compattazione"));
    // A table whose tags could not be made again has them made at the next opening of the container.
    for (const TableDef* def : reindex) {
        if (!step(db.beginWrite(), errors::AccessDenied, QStringLiteral("indici di %1").arg(def->name))) continue;
        bool ok = true;
        for (const QString& s : db.dialect().createIndexes(*def))
            if (!(ok = step(db.exec(s), errors::IndexDamaged, QStringLiteral("indici di %1").arg(def->name)))) break;
        // A table gets all its tags or none, never a part of them.
        if (!ok) db.rollbackWrite();
        else step(db.commitWrite(), errors::AccessDenied, QStringLiteral("indici di %1").arg(def->name));
    }
    db.exec(QStringLiteral("PRAGMA cache_size=-2000"));
    db.exec(QStringLiteral("PRAGMA temp_store=DEFAULT"));
    // Once the lock is held, every path leads here: the loops above leave only by continue or
    // break. A return added among them would keep the other workstations out.
    infoBase.presence()->unlock(true);
    return report;
}

} // namespace zev
