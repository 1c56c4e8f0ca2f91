/*
 * Removes for good the rows marked deleted in an information base, renews its index keys when
 * asked and compacts it, either in an SQLite file or on a PostgreSQL server. SetInfoBase takes the
 * exclusive lock, then has the base checked and copied, and only after that is a row removed; a
 * failure in those stages returns early. From there the work goes table by table, each in its own
 * transaction, so a table that fails is recorded in the monitor and the next one is still tried.
 * The returned report tells how far the run got, and guards in SetInfoBase release the lock and
 * reopen the container on the way out.
 */
#include "infobase/safety/rebuild.h"
#include "infobase/queries/history_queries.h"

#include "infobase/infobase.h"
#include "infobase/tables/key_columns.h"
#include "infobase/connection/paths.h"
#include "infobase/tables/storage_values.h"
#include "infobase/safety/verification.h"
#include "infobase/safety/verification_server.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/search_index.h"

#include <QDir>
#include <algorithm>

#include <QSqlQuery>

namespace zev {

namespace {

// Turns a DbResult into a bool and records a failure under `number`, as "what: text". It does not
// stop anything itself: the caller decides whether to skip, roll back or go on, and several calls
// below ignore the answer because a failure there must not end the run.
bool step(ErrorMonitor& monitor, const DbResult& r, int number, const QString& what) {
    if (r) return true;
    monitor.record(number, what + QStringLiteral(": ") + r.text);
    return false;
}

} // namespace

namespace {

// The rebuild's own connection: temporary data on the disk and a bounded cache, so that its memory does not
// grow with the base (the sorts of the index tags and the compaction spill to temporary files).
std::unique_ptr<Database> openForRebuild(const QString& file, DbResult* r) {
    Database::Options options;
    options.create = false;
    auto db = Database::openSqlite(file, options, r);
    if (!db) return db;
    db->exec(QStringLiteral("PRAGMA temp_store=FILE"));
    db->exec(QStringLiteral("PRAGMA cache_size=-32768"));
    return db;
}

// A missing presence lock counts as CannotOpen with an empty detail. InUse and None both leave the
// switch and get the text about another workstation.
QString refusalText(const PresenceLock* presence) {
    switch (presence ? presence->refusal() : PresenceLock::Refusal::CannotOpen) {
    case PresenceLock::Refusal::ReadOnly: return QStringLiteral("Base Informativa in sola lettura");
    case PresenceLock::Refusal::CannotOpen:
        return QStringLiteral("Base Informativa non accessibile (%1)").arg(presence ? presence->errorText() : QString());
    case PresenceLock::Refusal::InUse:
    case PresenceLock::Refusal::None: break;
    }
    return QStringLiteral("Base Informativa in uso da un'altra stazione di lavoro");
}

// Where a rebuild on a server writes its verified copy: the workstation's backup folder (MEMORY.ibbackup), or
// DATADUPLEX in its program folder, as the mirror copy does.
QString serverCopyFolder(InfoBase& infoBase) {
    // A folder name of blanks only is trimmed to nothing and falls back to DATADUPLEX. That name
    // is appended to programFolder() with no separator, so programFolder() has to end with one.
    const Table* memory = infoBase.memory();
    const QString ibbackup = memory ? memory->text(fields::memory::ibbackup).trimmed() : QString();
    if (!ibbackup.isEmpty()) return paths::folder(ibbackup);
    return paths::folder(infoBase.programFolder() + QStringLiteral("DATADUPLEX"));
}

// The rebuild of a base on a server, held alone by this workstation: the verified copy in one snapshot first,
// then the rows marked deleted removed table by table, the indexes made anew and the tables compacted.
void rebuildOnServer(InfoBase& infoBase, const QString& target, bool xi_onlyset, ErrorMonitor& monitor,
                     bool justVerified, RebuildReport& report) {
    // `justVerified` arrives here already combined with the lock state by SetInfoBase, so the
    // check is skipped only if the base was held alone before the rebuild began.
    if (!justVerified) {
        CheckOptions options;
        for (const TableDef* t : schema::sharedTables()) options.tables << t->name;
        options.newestSchema = schema::kSchemaVersion;
        const FileCheck check = checkServerBase(target, options);
        if (!check.sound) {
            // A base of a newer schema gets its own error number. Only the first problem is
            // quoted; value(0) yields an empty string if the list is empty.
            monitor.record(check.verdict == FileCheck::Verdict::NewerSchema ? errors::NewerSchema : errors::Corrupted,
                           QStringLiteral("Base Informativa non integra (%1): ricostruzione non eseguita, nulla è stato "
                                          "modificato; eseguire la verifica")
                               .arg(check.problems.value(0)));
            return;
        }
    }
    DbResult opened;
    std::unique_ptr<Database> connection = Database::openServer(target, {}, &opened);
    if (!connection) {
        monitor.record(errors::CannotOpen,
                       QStringLiteral("connessione al server: %1; ricostruzione non eseguita").arg(opened.text));
        return;
    }
    Database& db = *connection;
    const QString folder = serverCopyFolder(infoBase);
    // mkpath also succeeds when the folder is already there. If it fails, no copy is attempted and
    // the error takes the same way out as a failed copy, before the first DELETE.
    DbResult copied = QDir().mkpath(folder) ? writeServerCopy(db, folder + QStringLiteral("IBBK.db"))
                                            : DbResult::error(QStringLiteral("cartella %1 non creata").arg(folder));
    if (!copied) {
        monitor.record(errors::CannotWrite, QStringLiteral("copia IBBK non riuscita (%1): ricostruzione non eseguita, "
                                                           "nulla è stato modificato")
                                                .arg(copied.text));
        return;
    }
    report.copied = true;
    const QStringList order{tables::users,    tables::gmemory, tables::category,
                            tables::contatto, tables::cagenda, tables::classify};
    for (const QString& name : order) {
        // The result of byName is dereferenced at once, so every name in `order` must be one the
        // schema knows.
        const TableDef& def = *schema::byName(name);
        const QString table = db.dialect().quote(def.name);
        if (!db.tableExists(def.name)) {
            monitor.record(errors::FileNotFound, QStringLiteral("tabella %1 non trovata").arg(def.name));
            continue;
        }
        if (!step(monitor, db.beginWrite(), errors::AccessDenied, QStringLiteral("apertura esclusiva di %1").arg(def.name)))
            continue;
        // Both counts are taken inside the write transaction, around the DELETE, and their
        // difference is the number of rows removed: 1000 before and 960 after give 40.
        const qint64 before = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
        // A row whose mark is 0 or NULL does not match `deleted <> 0` and stays.
        bool ok = step(monitor, db.exec(QStringLiteral("DELETE FROM %1 WHERE deleted <> 0").arg(table)), errors::Corrupted,
                       QStringLiteral("eliminazione definitiva in %1").arg(def.name));
        const qint64 after = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
        // A full rebuild always renews the keys. With xi_onlyset they are renewed only if the
        // monitor holds 19 or 144 at this moment; the number is read again for each table.
        const bool indexes = !xi_onlyset || monitor.em_number == 19 || monitor.em_number == 144;
        if (ok && indexes)
            ok = step(monitor, recomputeKeys(db, def, KeySelection::IndexTags), errors::IndexDamaged,
                      QStringLiteral("chiavi di %1").arg(def.name));
        if (!ok) {
            db.rollbackWrite();
            continue;
        }
        if (!step(monitor, db.commitWrite(), errors::AccessDenied, QStringLiteral("registrazione di %1").arg(def.name)))
            continue;
        // Added only once the commit has succeeded, so rows brought back by a rollback are never
        // reported as removed.
        report.removed += before - after;
        // REINDEX and VACUUM come after the commit, and PostgreSQL refuses VACUUM inside a
        // transaction block. A failure in either is recorded but does not bring the removed rows
        // back.
        if (indexes) step(monitor, db.exec(QStringLiteral("REINDEX TABLE %1").arg(table)), errors::IndexDamaged,
                          QStringLiteral("indici di %1").arg(def.name));
        // The server's own compaction: the space of the removed rows is reused and the planner's figures renewed.
        step(monitor, db.exec(QStringLiteral("VACUUM (ANALYZE) %1").arg(table)), errors::AccessDenied,
             QStringLiteral("compattazione di %1").arg(def.name));
    }
    // The history is purged even if some tables above failed. Its table is compacted only when the
    // purge succeeded and removed at least one row.
    if (step(monitor, purgeExpiredHistory(db, QDateTime::currentDateTime(), &report.historyPurged), errors::Corrupted,
             QStringLiteral("storia scaduta")) &&
        report.historyPurged > 0)
        step(monitor, db.exec(QStringLiteral("VACUUM (ANALYZE) %1").arg(db.dialect().quote(tables::history))),
             errors::AccessDenied, QStringLiteral("compattazione di %1").arg(tables::history));
}

} // namespace

RebuildReport SetInfoBase(InfoBase& infoBase, const QString& folder, bool xi_onlyset, bool isServer,
                          ErrorMonitor& monitor, bool justVerified) {
    return SetInfoBase(infoBase, InfoBaseLocation::parse(folder), xi_onlyset, isServer, monitor, justVerified);
}

RebuildReport SetInfoBase(InfoBase& infoBase, const InfoBaseLocation& where, bool xi_onlyset, bool isServer,
                          ErrorMonitor& monitor, bool justVerified) {
    RebuildReport report;
    // Without isServer nothing is touched: the container stays as it is and the default report is
    // returned.
    if (!isServer) return report;
    const QString& infoFolder = where.text();
    // Must be read before closeContainer below, which would make the answer false.
    const bool wasOpen = infoBase.containerOpen() && infoBase.infoFolder() == infoFolder;
    // Whatever happens below, the workstation finds its base open again as it was.
    struct Reopen {
        InfoBase& infoBase;
        InfoBaseLocation where;
        bool wanted;
        ~Reopen() {
            // Runs at every return after this point. Declared before the lock guard and the
            // connection, it is destroyed after them, so the container is opened again when the
            // rebuild's connection is closed and its lock released.
            if (wanted) infoBase.openContainer(where, InfoBase::Opening::Existing);
        }
    } reopen{infoBase, where, wasOpen};

    // Alone first, before anything is read or written: a second rebuild started at the same moment, or a
    // workstation at work, makes this one stop with nothing touched.
    infoBase.closeContainer(true);
    // Must be read before holdAlone, after which the lock is exclusive in any case. An earlier
    // check counts only if this same base was already held alone; otherwise another workstation
    // could have written between that check and the lock.
    const bool heldAlone = infoBase.presence() && infoBase.presence()->path() == where.presenceFile() &&
                           infoBase.presence()->state() == PresenceLock::State::Exclusive;
    if (!infoBase.holdAlone(where)) {
        monitor.record(errors::AccessDenied,
                               QStringLiteral("%1: ricostruzione non eseguita, nulla è stato modificato")
                                   .arg(refusalText(infoBase.presence())));
        return report;
    }
    report.exclusive = true;
    // Declared only after holdAlone has succeeded, so a refused rebuild does not pass through this
    // unlock.
    struct Release {
        InfoBase& infoBase;
        ~Release() {
            if (infoBase.presence()) infoBase.presence()->unlock(true);
        }
    } release{infoBase};

    if (where.isPostgreSql()) {
        rebuildOnServer(infoBase, infoFolder, xi_onlyset, monitor, justVerified && heldAlone, report);
        return report;
    }
    // Only a base that passes the full check is rebuilt: its copy is about to replace the verified one.
    const QString file = where.baseFile();
    // When the earlier check still counts, a Sound result is made up here so that the test below
    // serves both cases; otherwise the file is checked in full now, under the lock.
    const FileCheck check = justVerified && heldAlone ? FileCheck{.verdict = FileCheck::Verdict::Sound, .sound = true}
                                                      : checkContainerFile(file, true);
    if (!check.sound) {
        monitor.record(check.verdict == FileCheck::Verdict::NewerSchema ? errors::NewerSchema : errors::Corrupted,
                               QStringLiteral("Base Informativa non integra (%1): ricostruzione non eseguita, nulla è "
                                              "stato modificato; eseguire la verifica")
                                   .arg(check.problems.value(0)));
        return report;
    }
    DbResult opened;
    std::unique_ptr<Database> connection = openForRebuild(file, &opened);
    if (!connection) {
        monitor.record(errors::AccessDenied,
                               QStringLiteral("apertura della Base Informativa: %1; ricostruzione non eseguita").arg(opened.text));
        return report;
    }
    Database& db = *connection;

    // The copy comes first and must be complete and checked: nothing is removed for good otherwise.
    QStringList tableNames;
    for (const TableDef* t : schema::sharedTables()) tableNames << t->name;
    const DbResult copied = writeVerifiedCopy(db, paths::backupFile(infoFolder), tableNames);
    if (!copied) {
        monitor.record(errors::CannotWrite,
                               QStringLiteral("copia IBBK non riuscita (%1): ricostruzione non eseguita, nulla è stato "
                                              "modificato")
                                   .arg(copied.text));
        return report;
    }
    report.copied = true;

    const QStringList order{tables::users,    tables::gmemory, tables::category,
                            tables::contatto, tables::cagenda, tables::classify};
    // Tables whose removal was committed with their indexes dropped. The pointers are the schema's
    // own definitions and are used again after the compaction.
    QList<const TableDef*> reindex;
    for (const QString& name : order) {
        const TableDef& def = *schema::byName(name);
        // A missing table is recorded and passed over; the others are still rebuilt.
        if (!db.tableExists(def.name)) {
            monitor.record(errors::FileNotFound, QStringLiteral("tabella %1 non trovata").arg(def.name));
            continue;
        }
        if (!step(monitor, db.beginWrite(), errors::AccessDenied, QStringLiteral("apertura esclusiva di %1").arg(def.name)))
            continue;
        const qint64 before = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(db.dialect().quote(def.name))).toLongLong();
        bool ok = step(monitor, db.exec(QStringLiteral("DELETE FROM %1 WHERE deleted <> 0").arg(db.dialect().quote(def.name))),
                       errors::Corrupted, QStringLiteral("eliminazione definitiva in %1").arg(def.name));
        const qint64 after = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(db.dialect().quote(def.name))).toLongLong();
        const bool indexes = !xi_onlyset || monitor.em_number == 19 || monitor.em_number == 144;
        if (ok && indexes) {
            // The index tags go now and are made after the compaction, which then has only the rows to move.
            for (const QString& s : db.dialect().dropIndexes(def))
                if (!(ok = step(monitor, db.exec(s), errors::IndexDamaged, QStringLiteral("indici di %1").arg(def.name)))) break;
            // Skipped when a drop failed. Drops, key changes and the DELETE share one transaction,
            // so the rollback below brings back the old indexes together with the rows.
            ok = ok && step(monitor, recomputeKeys(db, def, KeySelection::IndexTags), errors::IndexDamaged, QStringLiteral("chiavi di %1").arg(def.name));
        }
        if (ok) {
            if (step(monitor, db.commitWrite(), errors::AccessDenied, QStringLiteral("registrazione di %1").arg(def.name))) {
                report.removed += before - after;
                if (indexes) reindex << &def;
            }
        } else {
            db.rollbackWrite();
        }
    }
    // Comes before VACUUM so that the space of the purged history is given back in the same pass.
    step(monitor, purgeExpiredHistory(db, QDateTime::currentDateTime(), &report.historyPurged), errors::Corrupted,
         QStringLiteral("storia scaduta"));
    // SQLite refuses VACUUM while a transaction is open, so it stands between the table
    // transactions and those that make the indexes. If it fails, the indexes are still made.
    step(monitor, db.exec(QStringLiteral("VACUUM")), errors::AccessDenied, QStringLiteral("compattazione"));
    // A table whose tags could not be made again has them made at the next opening of the container.
    for (const TableDef* def : reindex) {
        // One transaction per table: its indexes are made all together or, at the first failure,
        // none of them, and the loop goes on to the next table.
        if (!step(monitor, db.beginWrite(), errors::AccessDenied, QStringLiteral("indici di %1").arg(def->name))) continue;
        bool ok = true;
        for (const QString& s : db.dialect().createIndexes(*def))
            if (!(ok = step(monitor, db.exec(s), errors::IndexDamaged, QStringLiteral("indici di %1").arg(def->name)))) break;
        if (!ok) db.rollbackWrite();
        else step(monitor, db.commitWrite(), errors::AccessDenied, QStringLiteral("indici di %1").arg(def->name));
    }
    // The search index is made again from the cards that stayed; one that cannot be is made at the next opening.
    const bool cardIndexes = std::any_of(reindex.begin(), reindex.end(),
                                         [](const TableDef* def) { return def->name == schema::contatto().name; });
    // Done only if the card table is in `reindex`. With xi_onlyset and a monitor number other than
    // 19 or 144 that list is empty, and neither this step nor the loop above does anything.
    if (cardIndexes && step(monitor, db.beginWrite(), errors::AccessDenied, QStringLiteral("indice di ricerca"))) {
        // An index already present is refilled, a missing one is created. Either way it happens in
        // one transaction, so a failure leaves what was there before.
        const DbResult made = search_index::present(db) ? search_index::refill(db) : search_index::ensure(db);
        if (step(monitor, made, errors::IndexDamaged, QStringLiteral("indice di ricerca")))
            step(monitor, db.commitWrite(), errors::AccessDenied, QStringLiteral("indice di ricerca"));
        else
            db.rollbackWrite();
    }
    return report;
}

} // namespace zev
