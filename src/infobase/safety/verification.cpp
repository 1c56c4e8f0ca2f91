#include "infobase/safety/verification.h"
#include "infobase/connection/location.h"
#include "infobase/safety/verification_server.h"
#include "infobase/connection/paths.h"

#include "infobase/connection/database.h"
#include "infobase/connection/file_safety.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/search_index.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

namespace zev {

namespace {

FileCheck::Verdict verdictOf(const DbResult& r) {
    switch (r.kind) {
    case DbResult::Kind::Busy:
    case DbResult::Kind::Conflict: return FileCheck::Verdict::Busy;
    case DbResult::Kind::ReadOnly: return FileCheck::Verdict::ReadOnly;
    case DbResult::Kind::Damaged: return FileCheck::Verdict::Damaged;
    case DbResult::Kind::Ok: return FileCheck::Verdict::Sound;
    // A file that cannot be read for a reason other than its contents (the disk, the network) is not damaged:
    // restoring over it would throw away what it holds.
    case DbResult::Kind::DiskFull:
    case DbResult::Kind::CannotOpen:
    case DbResult::Kind::Refused:
    case DbResult::Kind::Unique:
    case DbResult::Kind::Error: break;
    }
    return FileCheck::Verdict::CannotOpen;
}

std::unique_ptr<Database> openForCheck(const QString& path, DbResult* r) {
    Database::Options options;
    options.create = false;
    options.setJournalMode = false;
    return Database::openSqlite(path, options, r);
}

// The lines of an integrity check other than "ok"; a check that cannot run at all answers its failure.
DbResult integrityMessages(Database& db, const QString& pragma, QStringList* lines) {
    return db.select(pragma, {}, [lines](const Database::RowReader& row) {
        const QString line = row.text(0);
        if (line != QLatin1String("ok")) *lines << line;
    });
}

QStringList tablesOf(Database& db) {
    QStringList out;
    db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"), {},
              [&out](const Database::RowReader& row) {
                  if (!search_index::isIndexTable(row.text(0))) out << row.text(0);
              });
    return out;
}

qint64 rowCount(Database& db, const QString& table, bool throughTable, DbResult* r) {
    // NOT INDEXED walks the table's own b-tree, not an index that might be the damaged part.
    const QString sql = QStringLiteral("SELECT count(*) FROM %1%2")
                            .arg(db.dialect().quote(table), throughTable ? QStringLiteral(" NOT INDEXED") : QString());
    qint64 n = -1;
    *r = db.select(sql, {}, [&n](const Database::RowReader& row) { n = row.integer(0); });
    return n;
}

void say(ErrorMonitor* monitor, int number, const QString& text) {
    if (monitor) monitor->record(number, text);
}

// Writes into the new file `copy` the tables of `db` with every row of each, read through the table alone,
// then makes the indexes there from those rows.
bool salvageTables(Database& db, const QString& copy) {
    struct Entry {
        QString type, name, sql;
    };
    QList<Entry> entries;
    DbResult r = db.select(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE "
                                          "'sqlite_%' AND type IN ('table', 'index') ORDER BY type = 'index', rowid"),
                           {}, [&entries](const Database::RowReader& row) {
                               // The search index is made again from the rows at the next opening.
                               if (search_index::isIndexTable(row.text(1))) return;
                               entries.append({row.text(0), row.text(1), row.text(2)});
                           });
    if (!r) return false;
    Database::Options options;
    options.create = true;
    auto target = Database::openSqlite(copy, options, &r);
    if (!target) return false;
    for (const Entry& e : std::as_const(entries))
        if (e.type == QLatin1String("table") && !target->exec(e.sql)) return false;
    target.reset();
    if (!db.exec(QStringLiteral("ATTACH DATABASE ? AS salvage"), {copy})) return false;
    bool ok = bool(db.exec(QStringLiteral("BEGIN")));
    for (const Entry& e : std::as_const(entries)) {
        if (!ok || e.type != QLatin1String("table")) continue;
        const QString name = db.dialect().quote(e.name);
        ok = bool(db.exec(QStringLiteral("INSERT INTO salvage.%1 SELECT * FROM main.%1").arg(name)));
    }
    // The row ids given so far, so that the salvaged base never gives one twice.
    if (ok && db.tableExists(QStringLiteral("sqlite_sequence")))
        ok = db.exec(QStringLiteral("DELETE FROM salvage.sqlite_sequence")) &&
             db.exec(QStringLiteral("INSERT INTO salvage.sqlite_sequence SELECT * FROM main.sqlite_sequence"));
    db.exec(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    db.exec(QStringLiteral("DETACH DATABASE salvage"));
    if (!ok) return false;
    target = Database::openSqlite(copy, options, &r);
    if (!target) return false;
    for (const Entry& e : std::as_const(entries))
        if (e.type == QLatin1String("index") && !target->exec(e.sql)) return false;
    return true;
}

} // namespace

QString copyMomentText(const QDateTime& moment) { return moment.toString(QStringLiteral("dd/MM/yyyy hh:mm")); }

FileCheck checkInfoBase(const InfoBaseLocation& where, const CheckOptions& options) {
    return where.isPostgreSql() ? checkServerBase(where.text(), options) : checkDatabaseFile(where.baseFile(), options);
}

FileCheck checkDatabaseFile(const QString& path, const CheckOptions& options) {
    FileCheck check;
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    auto finish = [&check](FileCheck::Verdict v) {
        check.verdict = v;
        check.sound = v == FileCheck::Verdict::Sound;
        return check;
    };
    if (!QFileInfo(folder).isDir()) {
        check.problems << QStringLiteral("la cartella %1 non è raggiungibile").arg(QDir::toNativeSeparators(folder));
        return finish(FileCheck::Verdict::CannotOpen);
    }
    check.exists = info.exists();
    if (!check.exists) {
        check.problems << QStringLiteral("il file %1 manca").arg(QDir::toNativeSeparators(path));
        check.missingTables = options.tables;
        return finish(FileCheck::Verdict::Damaged);
    }
    if (options.needWritable && (!info.isWritable() || !QFileInfo(folder).isWritable())) {
        check.problems << QStringLiteral("il file %1 o la sua cartella non sono scrivibili").arg(QDir::toNativeSeparators(path));
        return finish(FileCheck::Verdict::ReadOnly);
    }
    DbResult r;
    auto db = openForCheck(path, &r);
    if (!db) {
        check.problems << r.text;
        return finish(verdictOf(r));
    }
    check.opened = true;
    if (options.needWritable && !db->writable()) {
        check.problems << QStringLiteral("il file %1 si apre solo in lettura").arg(QDir::toNativeSeparators(path));
        return finish(FileCheck::Verdict::ReadOnly);
    }
    if (options.newestSchema >= 0) {
        check.schemaVersion = db->schemaVersion();
        if (check.schemaVersion > options.newestSchema) {
            check.problems << QStringLiteral("versione dello schema %1, più recente della %2 del programma")
                                  .arg(check.schemaVersion)
                                  .arg(options.newestSchema);
            return finish(FileCheck::Verdict::NewerSchema);
        }
    }
    QStringList lines;
    r = integrityMessages(*db, options.quick ? QStringLiteral("PRAGMA quick_check") : QStringLiteral("PRAGMA integrity_check"),
                          &lines);
    if (!r) {
        const FileCheck::Verdict v = verdictOf(r);
        check.problems << r.text;
        if (v != FileCheck::Verdict::Damaged) return finish(v);
    }
    check.problems << lines;
    if (r) check.problems << search_index::problems(*db, !options.quick);
    for (const QString& t : options.tables)
        if (!db->tableExists(t)) check.missingTables << t;
    if (!check.missingTables.isEmpty())
        check.problems << QStringLiteral("tabelle mancanti: %1").arg(check.missingTables.join(QLatin1String(", ")));
    return finish(check.problems.isEmpty() ? FileCheck::Verdict::Sound : FileCheck::Verdict::Damaged);
}

FileCheck checkDatabaseFile(const QString& path, const QStringList& tables, bool quick) {
    CheckOptions options;
    options.tables = tables;
    options.quick = quick;
    return checkDatabaseFile(path, options);
}

FileCheck checkContainerFile(const QString& path, bool needWritable) {
    CheckOptions options;
    for (const TableDef* t : schema::sharedTables()) options.tables << t->name;
    options.newestSchema = schema::kSchemaVersion;
    options.needWritable = needWritable;
    return checkDatabaseFile(path, options);
}

void diagnoseDamage(const QString& path, FileCheck& check, QString* salvage) {
    check.indexOnly = false;
    salvage->clear();
    if (!check.opened || !check.missingTables.isEmpty()) return;
    DbResult r;
    auto db = openForCheck(path, &r);
    if (!db) return;
    const QStringList tables = tablesOf(*db);
    if (tables.isEmpty()) return;
    // A problem the check places in the b-tree of a table (by its root page) is damage to the rows themselves.
    QSet<qint64> tableRoots;
    // The search index's own tables hold no data of their own: damage there is damage to an index.
    db->select(QStringLiteral("SELECT rootpage, name FROM sqlite_master WHERE type = 'table'"), {},
               [&tableRoots](const Database::RowReader& row) {
                   if (!search_index::isIndexTable(row.text(1))) tableRoots.insert(row.integer(0));
               });
    static const QRegularExpression tree(QStringLiteral("\\bTree (\\d+) page"));
    for (const QString& line : std::as_const(check.problems)) {
        const QRegularExpressionMatch m = tree.match(line);
        if (m.hasMatch() && tableRoots.contains(m.captured(1).toLongLong())) return;
    }
    // Every row read through its table's own b-tree into a new file, whose indexes are then made from those rows
    // (VACUUM INTO would copy the indexes as they stand, damaged entries and all).
    const QString copy = files::uniqueSibling(path, QStringLiteral("salvage"));
    if (!salvageTables(*db, copy)) {
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-journal"));
        return;
    }
    auto discard = [&copy] { QFile::remove(copy); };
    const FileCheck copied = checkDatabaseFile(copy, tables);
    if (!copied.sound) return discard();
    auto copyDb = openForCheck(copy, &r);
    if (!copyDb) return discard();
    for (const QString& t : tables) {
        DbResult a, b;
        const qint64 inFile = rowCount(*db, t, true, &a);
        const qint64 inCopy = rowCount(*copyDb, t, false, &b);
        if (!a || !b || inFile != inCopy) {
            copyDb.reset();
            return discard();
        }
    }
    check.indexOnly = true;
    *salvage = copy;
}

DbResult writeVerifiedCopy(Database& db, const QString& target, const QStringList& tables) {
    // What a copy cut short by a crash left: never trusted, never kept.
    QFile::remove(target + QStringLiteral(".partial"));
    files::removeLeftovers(target, QStringLiteral("tmp"));
    const QString temporary = files::uniqueSibling(target, QStringLiteral("tmp"));
    auto fail = [&temporary](const DbResult& r) {
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
        return r;
    };
    // A parameter, not text spliced into the statement: the folder name comes from the settings.
    DbResult r = db.exec(QStringLiteral("VACUUM INTO ?"), {temporary});
    if (!r) return fail(r);
    // The copy was written by the database itself from a base that passed its check: the page structure and the
    // row count of every table show whether it is whole. Whether each index agrees with its table was settled on
    // the base.
    const FileCheck check = checkDatabaseFile(temporary, tables, true);
    if (!check.sound)
        return fail(DbResult::error(QStringLiteral("the copy %1 did not pass the check: %2")
                                        .arg(target, check.problems.join(QLatin1String("; "))),
                                    errors::Corrupted));
    {
        DbResult c;
        auto copy = openForCheck(temporary, &c);
        if (!copy) return fail(c);
        for (const QString& t : tables) {
            DbResult a, b;
            const qint64 inBase = rowCount(db, t, false, &a);
            const qint64 inCopy = rowCount(*copy, t, false, &b);
            if (!a) return fail(a);
            if (!b) return fail(b);
            if (inBase != inCopy)
                return fail(DbResult::error(QStringLiteral("the copy %1 is incomplete: %2 rows of %3 in %4")
                                                .arg(target)
                                                .arg(inCopy)
                                                .arg(inBase)
                                                .arg(t),
                                            errors::Corrupted));
        }
    }
    if (!files::syncFile(temporary))
        return fail(DbResult::error(QStringLiteral("cannot flush %1 to the disk").arg(temporary), errors::CannotWrite));
    QString error;
    if (!files::replaceFile(temporary, target, &error)) return fail(DbResult::error(error, errors::CannotWrite));
    return DbResult::success();
}

DbResult rebuildIndexes(const QString& path) {
    Database::Options options;
    options.create = false;
    DbResult r;
    auto db = Database::openSqlite(path, options, &r);
    if (!db) return r;
    r = db->exec(QStringLiteral("REINDEX"));
    if (!r || !db->tableExists(search_index::name())) return r;
    // The search index is no b-tree index of SQLite's: it is filled again from the cards, with its triggers.
    if (r = db->beginWrite(); !r) return r;
    r = db->exec(QStringLiteral("DROP TABLE %1").arg(search_index::name()));
    if (r) r = search_index::ensure(*db);
    if (!r) {
        db->rollbackWrite();
        return r;
    }
    return db->commitWrite();
}

DbResult restoreFromCopy(const QString& path, const QString& source, QString* keptAs, const QStringList& tables) {
    CheckOptions options;
    options.tables = tables;
    options.newestSchema = schema::kSchemaVersion;
    const FileCheck copy = checkDatabaseFile(source, options);
    if (!copy.sound)
        return DbResult::error(QStringLiteral("no sound copy to restore from (%1)").arg(copy.problems.join(QLatin1String("; "))),
                               errors::FileNotFound);
    // The copy is made beside the file and checked there, so that what is renamed over the file is what was checked.
    const QString temporary = files::uniqueSibling(path, QStringLiteral("restore"));
    QString error;
    if (!files::copyDurably(source, temporary, &error)) {
        // The file copy names no cause; a folder without room for the copy is a full disk.
        const QStorageInfo disk(QFileInfo(path).absolutePath());
        if (disk.isValid() && disk.bytesAvailable() < QFileInfo(source).size())
            return DbResult::diskFull(error, errors::CannotWrite);
        return DbResult::error(error, errors::CannotWrite);
    }
    auto fail = [&temporary](const DbResult& r) {
        QFile::remove(temporary);
        return r;
    };
    const FileCheck placed = checkDatabaseFile(temporary, options);
    if (!placed.sound)
        return fail(DbResult::error(QStringLiteral("the copy of %1 did not pass the check: %2")
                                        .arg(source, placed.problems.join(QLatin1String("; "))),
                                    errors::Corrupted));
    QString aside;
    if (QFileInfo::exists(path)) {
        aside = files::uniqueSibling(path, QStringLiteral("damaged"));
        if (!files::keepAside(path, aside, &error)) return fail(DbResult::error(error, errors::CannotWrite));
    }
    // A journal left by the damaged file must never be played back onto the restored one.
    const QString journal = path + QStringLiteral("-journal");
    if (QFileInfo::exists(journal)) {
        const QString journalAside = (aside.isEmpty() ? files::uniqueSibling(path, QStringLiteral("damaged")) : aside) +
                                     QStringLiteral("-journal");
        if (!QFile::rename(journal, journalAside))
            return fail(DbResult::error(QStringLiteral("cannot move the journal %1 aside").arg(journal), errors::CannotWrite));
    }
    if (!files::replaceFile(temporary, path, &error)) return fail(DbResult::error(error, errors::CannotWrite));
    if (keptAs) *keptAs = aside;
    return DbResult::success();
}

VerifyReport verifyAndRepair(const QString& path, const QString& backup, const CheckOptions& options,
                             const QString& label, ErrorMonitor* monitor) {
    VerifyReport report;
    // The temporary files of a repair that a crash cut short: the file itself was never replaced by them.
    files::removeLeftovers(path, QStringLiteral("restore"));
    files::removeLeftovers(path, QStringLiteral("salvage"));
    FileCheck check = checkDatabaseFile(path, options);
    const QString first = check.problems.value(0);
    auto done = [&report, monitor](VerifyReport::Outcome outcome, int number, const QString& message) {
        report.outcome = outcome;
        report.message = message;
        if (!message.isEmpty()) say(monitor, number, message);
        return report;
    };
    switch (check.verdict) {
    case FileCheck::Verdict::Sound: return done(VerifyReport::Outcome::Sound, 0, {});
    case FileCheck::Verdict::NewerSchema:
        return done(VerifyReport::Outcome::Refused, errors::NewerSchema,
                    QStringLiteral("%1 di una versione più recente del programma (%2): non verificata e non modificata; "
                                   "aggiornare il programma.")
                        .arg(label, first));
    case FileCheck::Verdict::Busy:
        return done(VerifyReport::Outcome::NotChecked, errors::AccessDenied,
                    QStringLiteral("%1 in uso da un'altra stazione di lavoro: verifica non eseguita.").arg(label));
    case FileCheck::Verdict::ReadOnly:
        return done(VerifyReport::Outcome::NotChecked, errors::ReadOnly,
                    QStringLiteral("%1 in sola lettura (%2): verifica non eseguita.").arg(label, first));
    case FileCheck::Verdict::CannotOpen:
        return done(VerifyReport::Outcome::NotChecked, errors::CannotOpen,
                    QStringLiteral("%1 non accessibile (%2): verifica non eseguita.").arg(label, first));
    case FileCheck::Verdict::Damaged: break;
    }
    say(monitor, errors::Corrupted, QStringLiteral("%1 danneggiata: %2").arg(label, first));

    QString salvage;
    diagnoseDamage(path, check, &salvage);
    if (check.indexOnly) {
        say(monitor, errors::IndexMismatch, QStringLiteral("%1: indici danneggiati (%2)").arg(label, first));
        if (rebuildIndexes(path) && checkDatabaseFile(path, options).sound) {
            QFile::remove(salvage);
            return done(VerifyReport::Outcome::IndexesRebuilt, errors::IndexMismatch,
                        QStringLiteral("%1: indici danneggiati, ricostruiti; nessun dato perduto.").arg(label));
        }
        // The indexes could not be made again in place: the file made from the intact rows takes its place.
        const DbResult r = restoreFromCopy(path, salvage, &report.keptAs, options.tables);
        QFile::remove(salvage);
        if (r)
            return done(VerifyReport::Outcome::Salvaged, errors::IndexMismatch,
                        QStringLiteral("%1: indici danneggiati, ricostruita dalle sue tabelle; nessun dato perduto. "
                                       "Il file danneggiato è conservato come %2.")
                            .arg(label, QFileInfo(report.keptAs).fileName()));
    }

    if (backup.isEmpty() || !QFileInfo::exists(backup))
        return done(VerifyReport::Outcome::Damaged, errors::Corrupted,
                    QStringLiteral("%1 danneggiata (%2) e non ripristinata: manca la copia verificata.").arg(label, first));
    report.copyMoment = QFileInfo(backup).lastModified();
    const DbResult r = restoreFromCopy(path, backup, &report.keptAs, options.tables);
    if (!r) {
        // The words of the file system or the database stay in the diagnostics; the message says why, by its kind.
        const int number = r.nativeCode ? r.nativeCode : errors::Corrupted;
        say(monitor, number, r.text);
        QString why;
        if (r.nativeCode == errors::FileNotFound)
            why = QStringLiteral("la copia verificata non è integra.");
        else if (r.kind == DbResult::Kind::DiskFull)
            why = QStringLiteral(
                "disco pieno, spazio insufficiente per la copia; liberare spazio e ripetere la verifica.");
        else if (r.kind == DbResult::Kind::ReadOnly)
            why = QStringLiteral("cartella in sola lettura.");
        else
            why = QStringLiteral("la copia verificata non è stata scritta (dettagli nella diagnostica).");
        return done(VerifyReport::Outcome::Damaged, number,
                    QStringLiteral("%1 danneggiata (%2) e non ripristinata: %3").arg(label, first, why));
    }
    QString message = QStringLiteral("%1 danneggiata (%2). Ripristinata la copia verificata del %3: le modifiche "
                                     "successive sono perdute.")
                          .arg(label, first, copyMomentText(report.copyMoment));
    if (!report.keptAs.isEmpty())
        message += QStringLiteral(" Il file danneggiato è conservato come %1.").arg(QFileInfo(report.keptAs).fileName());
    return done(VerifyReport::Outcome::Restored, errors::Restored, message);
}

} // namespace zev
