/*
 * Moves a whole information base from one store to another and proves each table arrived as it
 * was. The migration opens the source, checks its version and that it is a base, looks through its
 * texts when the target is a server, and only then makes the target and starts the copy. The copy
 * keeps a read open on the source and a write on the target while it goes through the shared
 * tables one by one. Reading, inserting and checksumming all rely on the same column order, built
 * in one place. Failures travel up as a DbResult, and one during the copy rolls the target back.
 */
#include "infobase/base_copy.h"

#include "infobase/database.h"
#include "infobase/data_session.h"
#include "infobase/infobase.h"
#include "infobase/paths.h"
#include "infobase/schema.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace zev {

namespace {

// The order is a contract: rid, ver and deleted at 0 to 2, field i at 3 + i, the key columns last.
// Quoting depends on the dialect, so lists for two stores may differ in spelling but not in order.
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
    // Positions are told from 1: a NUL after "AB" is found at index 2 and reported as 3.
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
        // A table the source lacks is passed over here; the copy itself refuses it.
        if (!from.tableExists(t->name)) continue;
        QStringList columns{QStringLiteral("rid")};
        QList<const FieldDef*> texts;
        for (const FieldDef& f : t->fields)
            if (f.type == FieldType::Text || f.type == FieldType::Memo) {
                columns << from.dialect().quote(f.name);
                // Kept in step with the columns: text i is read from column i + 1, because rid
                // takes column 0.
                texts << &f;
            }
        // The callback cannot stop the select, so once this holds a refusal the remaining rows are
        // passed over. The value reported is the first one in row-id order.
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
    // The digest depends on the order of the rows, so both stores must be read by rid. An empty
    // table gives zero rows and the digest of no data, equal on both sides.
    const DbResult r = db.select(QStringLiteral("SELECT %1 FROM %2 ORDER BY rid")
                                     .arg(columns.join(QStringLiteral(", ")), db.dialect().quote(table.name)),
                                 {}, [&](const Database::RowReader& row) {
                                     ++sum.rows;
                                     for (int i = 0; i < columns.size(); ++i) {
                                         // Every column is taken as text, integers included, so
                                         // that two kinds of store can be compared. A null text
                                         // and an empty one both count as "0:".
                                         const QByteArray v = row.text(i).toUtf8();
                                         // The length first, so that no two rows' columns run into each other.
                                         hash.addData(QByteArray::number(v.size()) + ':');
                                         // With the lengths, "ab" and "c" go in as "2:ab1:c" and
                                         // "a" and "bc" as "1:a2:bc"; without them both would be
                                         // "abc".
                                         hash.addData(v);
                                     }
                                 });
    if (!r) return r;
    sum.digest = hash.result();
    // Set only after a complete read; on failure the caller's sum is left untouched.
    if (out) *out = sum;
    return r;
}

DbResult copyInformationBase(Database& from, Database& to) {
    // Begun before anything is read and held to the end, so the checksum of a table sees the same
    // rows that were copied.
    DbResult r = from.beginRead();
    if (!r) return r;
    // Ends the read on every way out, including a target that refuses its write. On success it
    // runs after the commit, since the return value is worked out first.
    struct EndRead {
        Database& db;
        ~EndRead() { db.endRead(); }
    } endRead{from};
    r = to.beginWrite();
    if (!r) return r;
    // Once the write has begun, each early return must go through this, or the target would stay
    // inside an open transaction.
    auto fail = [&to](const DbResult& why) {
        to.rollbackWrite();
        return why;
    };
    for (const TableDef* t : schema::sharedTables()) {
        if (!from.tableExists(t->name)) return fail(DbResult::error(QStringLiteral("manca la tabella %1 nell'origine").arg(t->name)));
        const QString name = to.dialect().quote(t->name);
        // A new base holds its one settings row only; that row is the source's now.
        if (r = to.exec(QStringLiteral("DELETE FROM %1").arg(name)); !r) return fail(r);
        // Both lists come from the same table definition, so the value read at position i belongs
        // to parameter i of the insert.
        const QStringList readColumns = storedColumns(from.dialect(), *t);
        const QStringList writeColumns = storedColumns(to.dialect(), *t);
        QStringList marks;
        for (int i = 0; i < writeColumns.size(); ++i) marks << QStringLiteral("?");
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(name, writeColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        // Integers stay integers; every other column is text on both sides.
        const int integers = 3;
        // Indexed by column, not by field: field 0 is column 3. Key columns stay false and travel
        // as text.
        QList<bool> numeric(readColumns.size(), false);
        for (int i = 0; i < t->fields.size(); ++i)
            if (t->fields[i].type == FieldType::Integer || t->fields[i].type == FieldType::Flag) numeric[integers + i] = true;
        // Stays 0 for an empty table. Otherwise the order by rid leaves the highest id here after
        // the last row.
        qint64 lastRid = 0;
        DbResult written;
        r = from.select(QStringLiteral("SELECT %1 FROM %2 ORDER BY rid")
                            .arg(readColumns.join(QStringLiteral(", ")), from.dialect().quote(t->name)),
                        {}, [&](const Database::RowReader& row) {
                            // After a failed insert the rest of the rows are read but not written,
                            // and the first error is kept.
                            if (!written) return;
                            QVariantList values;
                            for (int i = 0; i < readColumns.size(); ++i) {
                                // Integers are bound as integers. A null text is stored as an
                                // empty one, which the checksum does not tell apart.
                                if (i < integers || numeric[i]) values << row.integer(i);
                                else values << QVariant(row.text(i).isNull() ? QStringLiteral("") : row.text(i));
                            }
                            lastRid = row.integer(0);
                            // The store's own statement path: on a file it binds straight into SQLite, without the
                            // driver's copies of every value.
                            written = to.select(insert, values, [](const Database::RowReader&) {});
                        });
        if (!r) return fail(r);
        if (!written) return fail(written);
        // The rows brought their own ids, so the target's counter is set to follow them: with 57
        // as the last id, a file store gives 58 to the next new row.
        if (r = to.setNextRowId(t->name, lastRid); !r) return fail(r);
        TableSum source, target;
        if (r = sumOfTable(from, *t, &source); !r) return fail(r);
        // Read through the connection that is writing, so it sees the rows before they are
        // committed.
        if (r = sumOfTable(to, *t, &target); !r) return fail(r);
        if (!(source == target))
            return fail(DbResult::error(QStringLiteral("la copia della tabella %1 non corrisponde all'origine (%2 righe "
                                                       "lette, %3 scritte)")
                                            .arg(t->name)
                                            .arg(source.rows)
                                            .arg(target.rows)));
    }
    // Reached only when every table agreed. A commit that fails rolls itself back, so it needs no
    // call to fail.
    return to.commitWrite();
}

namespace {

// Returns null on failure, with the reason in r. A target that is not a server is taken as a
// folder, and the path of its file is derived from it.
std::unique_ptr<Database> openStore(const QString& target, bool create, DbResult* r) {
    Database::Options options;
    options.create = create;
    if (paths::isServer(target)) return Database::openServer(target, options, r);
    return Database::openSqlite(paths::infoBaseFile(target), options, r);
}

} // namespace

DbResult migrateInformationBase(const QString& fromTarget, const QString& toTarget) {
    DbResult r;
    // A file given by name (a verified copy IBBK.db) is read as it is; a folder or a server as a base.
    const bool sourceFile = !paths::isServer(fromTarget) && QFileInfo(fromTarget).isFile();
    Database::Options readOptions;
    // A mistyped source path must give an error, not a new empty file.
    readOptions.create = false;
    // A file's own path goes straight to SQLite, because openStore would treat it as a folder.
    auto from = sourceFile ? Database::openSqlite(fromTarget, readOptions, &r) : openStore(fromTarget, false, &r);
    if (!from) return r;
    // A newer schema may hold things this program would not copy, so it is refused; an older one
    // goes on.
    const int version = from->schemaVersion();
    if (version > schema::kSchemaVersion) return newerSchema(*from, version);
    if (!from->tableExists(schema::contatto().name))
        return DbResult::error(QStringLiteral("%1 non contiene una Base Informativa").arg(fromTarget), 1);
    // This has to come before the target is made, so that a refusal leaves the server untouched.
    if (paths::isServer(toTarget))
        if (r = valuesCarriedToAServer(*from); !r) return r;
    // The target is made new, which is refused where a base or other tables are already.
    if (r = InfoBase::createContainer(toTarget); !r) return r;
    // Making the container returns only a result, so the new base is opened here for the copy.
    auto to = openStore(toTarget, false, &r);
    if (!to) return r;
    return copyInformationBase(*from, *to);
}

} // namespace zev
