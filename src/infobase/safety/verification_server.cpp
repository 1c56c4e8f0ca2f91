/*
 * Judges an information base held on a server, rebuilds its indexes when they alone are at fault,
 * and copies a base into an SQLite file. checkServerBase goes from opening the connection to
 * comparing indexes with rows, and stops early when a verdict makes the later tests pointless.
 * verifyServerBase turns that verdict into an outcome with a message and, after an index-only
 * finding, opens a second connection for REINDEX and checks again. writeServerCopy stands apart:
 * it fills a temporary sibling file, checks it and only then puts it in the target's place.
 */
#include "infobase/safety/verification_server.h"

#include "infobase/safety/base_copy.h"
#include "infobase/connection/database.h"
#include "infobase/connection/file_safety.h"
#include "infobase/infobase.h"
#include "infobase/tables/schema.h"

#include <QFile>
#include <QFileInfo>

namespace zev {

namespace {

// Sets the verdict and `sound` together, so the two can't disagree: `sound` is true for Sound and
// false for every other verdict.
FileCheck finished(FileCheck check, FileCheck::Verdict v) {
    check.verdict = v;
    check.sound = v == FileCheck::Verdict::Sound;
    return check;
}

FileCheck::Verdict verdictOf(const DbResult& r) {
    switch (r.kind) {
    case DbResult::Kind::Busy: return FileCheck::Verdict::Busy;
    case DbResult::Kind::ReadOnly: return FileCheck::Verdict::ReadOnly;
    case DbResult::Kind::CannotOpen: return FileCheck::Verdict::CannotOpen;
    default: return FileCheck::Verdict::Damaged;
    }
}

// The indexes of a table that amcheck knows (B-trees).
QStringList btreeIndexes(Database& db, const QString& table) {
    QStringList out;
    // bt_index_check raises an error for an index that is not a B-tree, and the caller would take
    // that error for index damage, so other kinds are filtered out here.
    db.select(QStringLiteral("SELECT c.relname FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class c ON c.oid = "
                             "i.indexrelid JOIN pg_catalog.pg_class t ON t.oid = i.indrelid JOIN pg_catalog.pg_am a ON "
                             "a.oid = c.relam JOIN pg_catalog.pg_namespace n ON n.oid = t.relnamespace WHERE "
                             "n.nspname = current_schema() AND t.relname = ? AND a.amname = 'btree' ORDER BY 1"),
              {table}, [&](const Database::RowReader& row) { out << row.text(0); });
    return out;
}

} // namespace

FileCheck checkServerBase(const QString& target, const CheckOptions& given) {
    // A server holds nothing but the information base: without a list, its six tables are checked.
    CheckOptions options = given;
    if (options.tables.isEmpty())
        for (const TableDef* t : schema::sharedTables()) options.tables << t->name;
    FileCheck check;
    DbResult r;
    auto db = Database::openServer(target, {}, &r);
    if (!db) {
        check.problems << r.text;
        return finished(check, verdictOf(r));
    }
    check.exists = check.opened = true;
    check.schemaVersion = db->schemaVersion();
    // A negative newestSchema switches this test off. With newestSchema 4 a base at 4 passes and
    // one at 5 ends here, before its tables are judged by a list that may not fit it.
    if (options.newestSchema >= 0 && check.schemaVersion > options.newestSchema) {
        check.problems << QStringLiteral("schema %1 di un programma più recente").arg(check.schemaVersion);
        return finished(check, FileCheck::Verdict::NewerSchema);
    }
    if (options.needWritable && !db->writable()) {
        check.problems << QStringLiteral("il server accetta solo letture (server di replica?)");
        return finished(check, FileCheck::Verdict::ReadOnly);
    }
    for (const QString& t : options.tables)
        if (!db->tableExists(t)) check.missingTables << t;
    if (!check.missingTables.isEmpty()) {
        check.problems << QStringLiteral("mancano le tabelle %1").arg(check.missingTables.join(QStringLiteral(", ")));
        return finished(check, FileCheck::Verdict::Damaged);
    }
    // amcheck is part of the server's contributed modules; a role that may not create it gets a plain read.
    const bool amcheck = bool(db->exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS amcheck")));
    // This entry may stand in `problems` of a sound base. verifyServerBase finds it by the word
    // amcheck, so that word has to stay in the text.
    if (!amcheck)
        check.problems << QStringLiteral("estensione amcheck non disponibile sul server: verificata solo la lettura "
                                         "delle righe, non gli indici");
    bool tableDamage = false, indexDamage = false;
    for (const QString& t : options.tables) {
        const QString name = db->dialect().quote(t);
        // Every row read from the table itself, without any index.
        DbResult read = db->exec(QStringLiteral("SET enable_indexscan = off"));
        qint64 rows = 0;
        if (read) read = db->select(QStringLiteral("SELECT count(*) FROM %1").arg(name), {},
                                    [&](const Database::RowReader& row) { rows = row.integer(0); });
        // The setting lasts for the whole session, so it is reset after a failed read too; the
        // statements that follow on this connection would otherwise be planned under it.
        db->exec(QStringLiteral("RESET enable_indexscan"));
        if (!read) {
            check.problems << QStringLiteral("tabella %1 illeggibile: %2").arg(t, read.text);
            tableDamage = true;
            continue;
        }
        if (!amcheck) continue;
        qint64 heapProblems = 0;
        // The name is bound already quoted, because the cast to regclass folds an unquoted name to
        // lower case as SQL does.
        const DbResult heap = db->select(QStringLiteral("SELECT count(*) FROM verify_heapam(?::regclass)"), {name},
                                         [&](const Database::RowReader& row) { heapProblems = row.integer(0); });
        if (!heap || heapProblems > 0) {
            check.problems << QStringLiteral("tabella %1 danneggiata: %2")
                                  .arg(t, heap ? QStringLiteral("%1 pagine con errori").arg(heapProblems) : heap.text);
            tableDamage = true;
            // Table damage decides the verdict on its own, so this table's indexes are not looked
            // at; the loop goes on to gather the other tables' problems.
            continue;
        }
        for (const QString& index : btreeIndexes(*db, t)) {
            // With true as its second argument bt_index_check also looks for each table row's
            // entry in the index, beyond the index's own structure.
            const DbResult ir = db->exec(QStringLiteral("SELECT bt_index_check(?::regclass, true)"), {db->dialect().quote(index)});
            if (!ir) {
                check.problems << QStringLiteral("indice %1 di %2 non corrisponde alla tabella: %3").arg(index, t, ir.text);
                indexDamage = true;
            }
        }
    }
    // Table damage is tested first, so indexOnly is not set when one table is unreadable and
    // another has only a bad index. REINDEX builds from the rows and is no remedy for them.
    if (tableDamage) return finished(check, FileCheck::Verdict::Damaged);
    if (indexDamage) {
        check.indexOnly = true;
        return finished(check, FileCheck::Verdict::Damaged);
    }
    return finished(check, FileCheck::Verdict::Sound);
}

VerifyReport verifyServerBase(const QString& target, const CheckOptions& options, ErrorMonitor* monitor) {
    VerifyReport report;
    // Fills the report and hands back a copy. An empty message is not recorded, so a sound base
    // with amcheck at hand leaves no entry in the monitor.
    auto say = [&](VerifyReport::Outcome outcome, int number, const QString& message) {
        report.outcome = outcome;
        report.message = message;
        if (monitor && !message.isEmpty()) monitor->record(number, message);
        return report;
    };
    FileCheck check = checkServerBase(target, options);
    // The check's note that amcheck is missing is worth keeping in the diagnostics even when all is well.
    const QString note = check.problems.filter(QStringLiteral("amcheck")).value(0);
    switch (check.verdict) {
    case FileCheck::Verdict::Sound:
        return say(VerifyReport::Outcome::Sound, 0, note);
    case FileCheck::Verdict::NewerSchema:
        return say(VerifyReport::Outcome::Refused, errors::NewerSchema,
                   QStringLiteral("Base Informativa di una versione più recente del programma: lasciata com'è."));
    case FileCheck::Verdict::Busy:
        return say(VerifyReport::Outcome::NotChecked, errors::AccessDenied,
                   QStringLiteral("Server occupato: verifica non eseguita."));
    case FileCheck::Verdict::ReadOnly:
        return say(VerifyReport::Outcome::NotChecked, errors::ReadOnly,
                   QStringLiteral("Server in sola lettura: verifica non eseguita."));
    case FileCheck::Verdict::CannotOpen:
        return say(VerifyReport::Outcome::NotChecked, errors::CannotOpen,
                   QStringLiteral("Server non raggiungibile (%1): verifica non eseguita.").arg(check.problems.value(0)));
    case FileCheck::Verdict::Damaged: break;
    }
    if (check.indexOnly) {
        DbResult r;
        auto db = Database::openServer(target, {}, &r);
        for (const QString& t : options.tables)
            if (db && r) r = db->exec(QStringLiteral("REINDEX TABLE %1").arg(db->dialect().quote(t)));
        // The repair counts only when a second check, on a connection of its own, finds the base
        // sound; a REINDEX that merely ran without error is not enough. Otherwise control falls
        // through to the report of damage.
        if (db && r && checkServerBase(target, options).sound)
            return say(VerifyReport::Outcome::IndexesRebuilt, errors::IndexMismatch,
                       QStringLiteral("Indici della Base Informativa ricostruiti (REINDEX): %1").arg(check.problems.join(QStringLiteral("; "))));
    }
    // Rows are never removed or replaced here: the office decides, with the verified copy or the server's backups.
    return say(VerifyReport::Outcome::Damaged, errors::Corrupted,
               QStringLiteral("Base Informativa sul server danneggiata (%1): nulla è stato modificato; ripristinare la copia "
                              "verificata con zev-admin restore o dai backup del server.")
                   .arg(check.problems.join(QStringLiteral("; "))));
}

DbResult writeServerCopy(Database& from, const QString& target) {
    // What a copy killed before its end left beside the target: the file of a run that still lives is its own.
    files::removeDeadLeftovers(target, QStringLiteral("new"));
    const QString temporary = files::uniqueSibling(target, QStringLiteral("new"));
    DbResult r;
    {
        // The inner block ends `to` before the file is checked by its path, flushed and renamed.
        auto to = Database::openSqlite(temporary, {}, &r);
        if (!to) return r;
        r = prepareContainer(*to);
        if (r) r = copyInformationBase(from, *to);
    }
    if (r) {
        QStringList tables;
        for (const TableDef* t : schema::sharedTables()) tables << t->name;
        const FileCheck check = checkDatabaseFile(temporary, tables);
        // An unsound copy turns r into a failure, which skips the replacement below and leaves the
        // previous target in place.
        if (!check.sound) r = DbResult::damaged(QStringLiteral("copia non integra: %1").arg(check.problems.join(QStringLiteral("; "))));
    }
    QString error;
    if (r) {
        // Flushed before the rename, so that a crash just after it can't leave the target's name
        // on contents that never reached the disk.
        files::syncFile(temporary);
        if (!files::replaceFile(temporary, target, &error)) r = DbResult::error(error, errors::CannotWrite);
    }
    // r holds the first failure, since each step runs only while it is good. The half-made file
    // goes, with the journal that SQLite keeps under the same name plus "-journal".
    if (!r) {
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
    }
    return r;
}

} // namespace zev
