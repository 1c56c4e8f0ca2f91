#include "infobase/safety/base_copy.h"

#include "infobase/transactions/data_session.h"
#include "infobase/connection/database.h"
#include "infobase/connection/file_safety.h"
#include "infobase/infobase.h"
#include "infobase/connection/paths.h"
#include "infobase/tables/schema.h"
#include "infobase/connection/server_target.h"
#include "infobase/safety/verification.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zev {

namespace {

// The code of a refusal this file words itself: no driver gives a negative one.
constexpr int kRefusal = -1;

QStringList storedColumns(const Dialect& d, const TableDef& table) {
    QStringList columns{QStringLiteral("rid"), QStringLiteral("ver"), QStringLiteral("deleted")};
    for (const FieldDef& f : table.fields) columns << d.quote(f.name);
    for (const auto& k : table.keys) columns << d.quote(k.column);
    return columns;
}

// A text a server cannot hold (a NUL character, which a folder written by an older program may have) is found before
// anything is made on the server, and named with its table, row and field, so that the office can correct that
// value on the source and run the same migration again.
DbResult valueCarried(const TableDef& table, qint64 rid, const FieldDef& field, const QString& value) {
    const qsizetype at = value.indexOf(QChar(u'\0'));
    if (at < 0) return DbResult::success();
    const QString detail = QStringLiteral("contiene un carattere NUL (codice 0) alla posizione %1, che il server non può "
                                          "registrare.")
                               .arg(at + 1);
    return DbResult::refused(table.name, field.name, detail,
                             QStringLiteral("Migrazione interrotta: tabella %1, riga %2, campo %3: il valore %4 "
                                            "Correggere il valore nell'origine e ripetere la migrazione.")
                                 .arg(table.name)
                                 .arg(rid)
                                 .arg(field.name, detail));
}

DbResult valuesCarriedToAServer(Database& from) {
    for (const TableDef* t : schema::sharedTables()) {
        if (!from.tableExists(t->name)) continue;
        QStringList columns{QStringLiteral("rid")};
        QList<const FieldDef*> texts;
        for (const FieldDef& f : t->fields)
            if (f.type == FieldType::Text || f.type == FieldType::Memo) {
                columns << from.dialect().quote(f.name);
                texts << &f;
            }
        DbResult found;
        const DbResult r = from.select(QStringLiteral("SELECT %1 FROM %2 ORDER BY rid")
                                           .arg(columns.join(QStringLiteral(", ")), from.dialect().quote(t->name)),
                                       {}, [&](const Database::RowReader& row) {
                                           for (int i = 0; i < texts.size() && found; ++i)
                                               found = valueCarried(*t, row.integer(0), *texts[i], row.text(i + 1));
                                       });
        if (!r) return r;
        if (!found) return found;
    }
    return DbResult::success();
}

} // namespace

DbResult sumOfTable(Database& db, const TableDef& table, TableSum* out) {
    const QStringList columns = storedColumns(db.dialect(), table);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    TableSum sum;
    const DbResult r = db.select(QStringLiteral("SELECT %1 FROM %2 ORDER BY rid")
                                     .arg(columns.join(QStringLiteral(", ")), db.dialect().quote(table.name)),
                                 {}, [&](const Database::RowReader& row) {
                                     ++sum.rows;
                                     for (int i = 0; i < columns.size(); ++i) {
                                         const QByteArray v = row.text(i).toUtf8();
                                         // The length first, so that no two rows' columns run into each other.
                                         hash.addData(QByteArray::number(v.size()) + ':');
                                         hash.addData(v);
                                     }
                                 });
    if (!r) return r;
    sum.digest = hash.result();
    if (out) *out = sum;
    return r;
}

namespace {

// The copy itself. With `makeSchema` the target holds no table yet and its tables are made in the same
// transaction as its rows, so that a copy cut short at any moment leaves it as empty as it was.
DbResult copyTables(Database& from, Database& to, bool makeSchema, QString* refusedTable = nullptr) {
    DbResult r = from.beginRead();
    if (!r) return r;
    struct EndRead {
        Database& db;
        ~EndRead() { db.endRead(); }
    } endRead{from};
    r = to.beginWrite();
    if (!r) return r;
    auto fail = [&to](const DbResult& why) {
        to.rollbackWrite();
        return why;
    };
    // The refused logins go with the base; a source written before they were counted has none to give.
    QList<const TableDef*> tables = schema::sharedTables();
    if (from.tableExists(schema::loginFailures().name)) tables << &schema::loginFailures();
    if (makeSchema) {
        // Asked again inside the transaction: another copy into the same place may have ended a moment ago.
        for (const TableDef* t : schema::sharedTables())
            if (to.tableExists(t->name))
                return fail(
                    DbResult::error(QStringLiteral("%1 contiene già la tabella %2: si copia una Base Informativa "
                                                   "solo dove non ce n'è una")
                                        .arg(ServerTarget::redacted(to.path()), t->name),
                                    kRefusal));
        // A new base is made whole, of this version, whatever the source's version had.
        QList<const TableDef*> made = schema::sharedTables();
        made << &schema::loginFailures() << &schema::commitMarks();
        for (const TableDef* t : made)
            if (r = to.ensureTable(*t); !r) return fail(r);
        if (r = to.setSchemaVersion(schema::kSchemaVersion); !r) return fail(r);
    }
    for (const TableDef* t : tables) {
        if (!from.tableExists(t->name))
            return fail(DbResult::damaged(QStringLiteral("manca la tabella %1 nell'origine").arg(t->name)));
        const QString name = to.dialect().quote(t->name);
        // A new base holds its one settings row only; that row is the source's now.
        if (r = to.exec(QStringLiteral("DELETE FROM %1").arg(name)); !r) return fail(r);
        const QStringList readColumns = storedColumns(from.dialect(), *t);
        const QStringList writeColumns = storedColumns(to.dialect(), *t);
        QStringList marks;
        for (int i = 0; i < writeColumns.size(); ++i) marks << QStringLiteral("?");
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(name, writeColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        // Integers stay integers; every other column is text on both sides.
        const int integers = 3;
        QList<bool> numeric(readColumns.size(), false);
        for (int i = 0; i < t->fields.size(); ++i)
            if (t->fields[i].type == FieldType::Integer || t->fields[i].type == FieldType::Flag) numeric[integers + i] = true;
        qint64 lastRid = 0;
        DbResult written;
        r = from.select(QStringLiteral("SELECT %1 FROM %2 ORDER BY rid")
                            .arg(readColumns.join(QStringLiteral(", ")), from.dialect().quote(t->name)),
                        {}, [&](const Database::RowReader& row) {
                            if (!written) return;
                            QVariantList values;
                            for (int i = 0; i < readColumns.size(); ++i) {
                                if (i < integers || numeric[i]) values << row.integer(i);
                                else values << QVariant(row.text(i).isNull() ? QStringLiteral("") : row.text(i));
                            }
                            lastRid = row.integer(0);
                            // The store's own statement path: on a file it binds straight into SQLite, without the
                            // driver's copies of every value.
                            written = to.select(insert, values, [](const Database::RowReader&) {});
                        });
        if (!r) return fail(r);
        if (!written) {
            if (refusedTable) *refusedTable = t->name;
            written.text = QStringLiteral("tabella %1, riga %2: %3").arg(t->name).arg(lastRid).arg(written.text);
            return fail(written);
        }
        if (r = to.setNextRowId(t->name, lastRid); !r) return fail(r);
        TableSum source, target;
        if (r = sumOfTable(from, *t, &source); !r) return fail(r);
        if (r = sumOfTable(to, *t, &target); !r) return fail(r);
        if (!(source == target))
            return fail(
                DbResult::damaged(QStringLiteral("la copia della tabella %1 non corrisponde all'origine (%2 righe "
                                                 "lette, %3 scritte)")
                                      .arg(t->name)
                                      .arg(source.rows)
                                      .arg(target.rows)));
    }
    return to.commitWrite();
}

} // namespace

DbResult copyInformationBase(Database& from, Database& to) {
    return copyTables(from, to, false);
}

DbResult copyIntoEmptyBase(Database& from, Database& to, QString* refusedTable) {
    return copyTables(from, to, true, refusedTable);
}

namespace {

const QString kNewTag = QStringLiteral("new");

DbResult refusal(const QString& text) {
    return DbResult::error(text, kRefusal);
}

// What a failed copy says, by its kind; the driver's own words stay in the diagnostics.
DbResult inItalian(DbResult r, const QString& target, const QString& source, QString* diagnostics,
                   const QString& refusedTable = {}) {
    if (diagnostics) *diagnostics = r.text;
    const QString shown = ServerTarget::redacted(target);
    switch (r.kind) {
    case DbResult::Kind::DiskFull:
        r.text = QStringLiteral("Disco pieno: copia in %1 non eseguita, nulla è stato lasciato a metà. Liberare spazio "
                                "e ripetere il comando.")
                     .arg(shown);
        break;
    case DbResult::Kind::ReadOnly:
        r.text = QStringLiteral("%1 non scrivibile: copia non eseguita, nulla è stato scritto.").arg(shown);
        break;
    case DbResult::Kind::CannotOpen:
        r.text = QStringLiteral("%1 non raggiungibile, non scrivibile fino in fondo o accesso rifiutato: copia non "
                                "eseguita, nulla è stato scritto.")
                     .arg(shown);
        break;
    case DbResult::Kind::Busy:
        r.text =
            QStringLiteral("%1 occupata da un'altra operazione: copia non eseguita, nulla è stato scritto; ripetere "
                           "il comando.")
                .arg(shown);
        break;
    case DbResult::Kind::Damaged:
        r.text = QStringLiteral("%1 non è una Base Informativa integra o la copia non corrisponde: copia non eseguita, "
                                "nulla è stato scritto in %2.")
                     .arg(ServerTarget::redacted(source), shown);
        break;
    case DbResult::Kind::Ok:
        return r;
    case DbResult::Kind::Conflict:
    case DbResult::Kind::Error:
        r.text =
            refusedTable.isEmpty()
                ? QStringLiteral("Copia in %1 non riuscita: nulla è stato scritto. Il dettaglio è nella diagnostica.")
                      .arg(shown)
                : QStringLiteral("Copia in %1 non riuscita: una riga della tabella %2 non è stata accettata; nulla "
                                 "è stato scritto. Il dettaglio è nella diagnostica.")
                      .arg(shown, refusedTable);
        break;
    }
    return r;
}

// The number of tables (and views) a server's database holds in its schema.
qint64 tablesOnServer(Database& db, DbResult* r) {
    return db
        .scalar(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON "
                               "n.oid = c.relnamespace WHERE n.nspname = current_schema() AND c.relkind IN "
                               "('r', 'p', 'v', 'm')"),
                {}, r)
        .toLongLong();
}

// Into an empty database on a server: its tables and rows in one transaction (the server's DDL is
// transactional), so that a failure, or a kill at any moment, leaves it as empty as it was.
DbResult copyToServer(Database& from, const QString& target, QString* refusedTable) {
    DbResult r;
    auto to = Database::openServer(target, {}, &r);
    if (!to) return r;
    const qint64 tables = tablesOnServer(*to, &r);
    if (!r) return r;
    if (tables > 0)
        return refusal(QStringLiteral("il database %1 contiene già %2 tabelle: si copia una Base Informativa solo in "
                                      "un database vuoto")
                           .arg(ServerTarget::redacted(target))
                           .arg(tables));
    return copyIntoEmptyBase(from, *to, refusedTable);
}

// Into a folder without a base: the file is written under a name of its own beside its place, checked, and
// only then takes the name of the base. A failure, or a kill, leaves no base there, so the next attempt is
// not refused; what a dead attempt left is removed by the next one.
DbResult copyToFolder(Database& from, const QString& folder, QString* refusedTable) {
    const QString file = paths::infoBaseFile(folder);
    if (InfoBase::containerExists(folder))
        return refusal(QStringLiteral("la cartella %1 contiene già una Base Informativa: si copia solo in una "
                                      "cartella che non ne ha")
                           .arg(QDir::toNativeSeparators(folder)));
    if (!QDir().mkpath(folder)) return DbResult::cannotOpen(QStringLiteral("cannot create the folder %1").arg(folder));
    files::removeDeadLeftovers(file, kNewTag);
    const QString temporary = files::uniqueSibling(file, kNewTag);
    auto discard = [&temporary](const DbResult& why) {
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
        return why;
    };
    DbResult r;
    {
        auto to = Database::openSqlite(temporary, {}, &r);
        if (!to) return discard(r);
        r = copyIntoEmptyBase(from, *to, refusedTable);
    }
    if (!r) return discard(r);
    QStringList tables;
    for (const TableDef* t : schema::sharedTables())
        tables << t->name;
    const FileCheck check = checkDatabaseFile(temporary, tables);
    if (!check.sound)
        return discard(DbResult::damaged(QStringLiteral("the copy %1 did not pass the check: %2")
                                             .arg(temporary, check.problems.join(QStringLiteral("; ")))));
    if (!files::syncFile(temporary))
        return discard(
            DbResult::error(QStringLiteral("cannot flush %1 to the disk").arg(temporary), errors::CannotWrite));
    // Never over a base that another workstation placed there meanwhile.
    QFile placed(temporary);
    if (!placed.rename(file)) {
        if (QFileInfo::exists(file))
            return discard(refusal(QStringLiteral("la cartella %1 contiene già una Base Informativa: si copia solo "
                                                  "in una cartella che non ne ha")
                                       .arg(QDir::toNativeSeparators(folder))));
        return discard(
            DbResult::error(QStringLiteral("cannot rename %1 to %2: %3").arg(temporary, file, placed.errorString()),
                            errors::CannotWrite));
    }
    files::syncFolder(folder);
    return DbResult::success();
}

} // namespace

DbResult migrateInformationBase(const QString& fromTarget, const QString& toTarget, QString* diagnostics) {
    if (diagnostics) diagnostics->clear();
    DbResult r;
    // A file given by name (a verified copy IBBK.db) is read as it is, once it passed its check; a folder or a
    // server as a base.
    const InfoBaseLocation source = InfoBaseLocation::parse(fromTarget);
    const InfoBaseLocation target = InfoBaseLocation::parse(toTarget);
    const bool sourceFile = source.isFolder() && QFileInfo(fromTarget).isFile();
    std::unique_ptr<Database> from;
    Database::Options readOptions;
    readOptions.create = false;
    if (sourceFile) {
        CheckOptions options;
        for (const TableDef* t : schema::sharedTables())
            options.tables << t->name;
        options.newestSchema = schema::kSchemaVersion;
        const FileCheck check = checkDatabaseFile(fromTarget, options);
        if (check.verdict == FileCheck::Verdict::Damaged) {
            if (diagnostics) *diagnostics = check.problems.join(QStringLiteral("; "));
            return DbResult::damaged(QStringLiteral("%1 non è una copia integra della Base Informativa: nulla è stato "
                                                    "ripristinato.")
                                         .arg(QDir::toNativeSeparators(fromTarget)));
        }
        from = Database::openSqlite(fromTarget, readOptions, &r);
    } else if (source.isPostgreSql()) {
        from = Database::open(source, readOptions, &r);
    } else {
        const QString file = source.baseFile();
        if (!QFileInfo(file).isFile())
            return refusal(QStringLiteral("%1 non contiene una Base Informativa").arg(fromTarget));
        from = Database::openSqlite(file, readOptions, &r);
    }
    if (!from) return inItalian(r, fromTarget, fromTarget, diagnostics);
    const int version = from->schemaVersion();
    if (version > schema::kSchemaVersion) return newerSchema(*from, version);
    if (!from->tableExists(schema::contatto().name))
        return refusal(QStringLiteral("%1 non contiene una Base Informativa").arg(fromTarget));
    if (target.isPostgreSql())
        if (r = valuesCarriedToAServer(*from); !r) {
            if (diagnostics) *diagnostics = r.text;
            r.text += QStringLiteral(" In %1 nulla è stato scritto.").arg(target.display());
            return r;
        }
    QString refusedTable;
    r = target.isPostgreSql() ? copyToServer(*from, toTarget, &refusedTable)
                              : copyToFolder(*from, target.text(), &refusedTable);
    // A refusal says it in its own words already.
    if (!r && r.nativeCode == kRefusal) return r;
    return r ? r : inItalian(r, toTarget, fromTarget, diagnostics, refusedTable);
}

} // namespace zev
