/*
 * Copies chosen fields of a shared table into a work file, then filters and sorts them there. The
 * operations on tables first turn their Source into a Plan, which fixes the columns, so the calls
 * after rebuild() need a Source that gives the same columns. rebuild() fills the work table,
 * count() tests conditions on it, writeResult() puts the ids of the matching rows in order into a
 * result table, and readResult() joins the two by rid and hands out rows in pages. open() and
 * openToRead() accept an existing file only with the mark that setFinished() writes.
 */
#include "infobase/work/report_work.h"

#include "infobase/transactions/work_writes.h"

#include "infobase/tables/keys.h"
#include "infobase/tables/storage_values.h"
#include "infobase/tables/schema.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace zev::report_work {

namespace {

// Rows read from the shared file per statement: each read is finished before the next, so no lock stays behind.
constexpr int kCopyBatch = 1000;

// Flags share integer storage with numbers; a field of another type, dates included, is handled as
// text.
bool isNumber(const FieldDef& f) { return f.type == FieldType::Integer || f.type == FieldType::Flag; }

// Lower case makes the column name independent of how the caller writes the field: Nome and NOME
// both give k_nome.
QString keyColumn(const QString& field) { return QStringLiteral("k_") + field.toLower(); }

// A table name of the work file: made by the printing code from its own names, checked all the same.
bool plainName(const QString& name) {
    // Up to 64 ASCII letters, digits and underscores. rebuild() allows only 60, which leaves room
    // for the four characters of _new.
    if (name.isEmpty() || name.size() > 64) return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_')) return false;
    return true;
}

// A Source checked against the schema, usable only while error is empty. fields and sourceIndex
// run in step.
struct Plan {
    const TableDef* table = nullptr;
    QList<FieldDef> fields;
    QList<int> sourceIndex; // index of each field in the shared table
    QSet<QString> upper;
    QStringList keys;      // fields with a key column
    QSet<QString> keyed;   // every field a key condition may name
    bool cardKeys = false; // the card file: its name and organisation keys too, when an order asks for them
    // Both are positions in fields, not in the shared table; -1 means that no column takes its
    // value from another field.
    int howmanyTarget = -1;
    int howmanySource = -1;
    QString error;
};

// Stops at the first problem with error set and the rest half filled, so callers have to look at
// error before anything else.
Plan planOf(const Source& source) {
    Plan p;
    p.table = schema::byName(source.table);
    if (!p.table || !p.table->shared) {
        p.error = QStringLiteral("la tabella %1 non esiste").arg(source.table);
        return p;
    }
    const QStringList names = [&] {
        // A source that names no fields gets all fields of the table, in the table's order.
        if (!source.fields.isEmpty()) return source.fields;
        QStringList all;
        for (const FieldDef& f : p.table->fields) all << f.name;
        return all;
    }();
    // This order is kept throughout: it is the order of the work table's columns and of the values
    // readResult() hands out.
    for (const QString& n : names) {
        const int i = p.table->fieldIndex(n);
        if (i < 0) {
            p.error = QStringLiteral("il campo %1 non esiste in %2").arg(n, source.table);
            return p;
        }
        p.fields << p.table->field(i);
        p.sourceIndex << i;
    }
    // Searches the chosen fields only, so a key or upper field that the table has but the source
    // left out is an error.
    auto indexIn = [&](const QString& n) {
        for (int i = 0; i < p.fields.size(); ++i)
            if (p.fields[i].name.compare(n, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    for (const QString& n : source.upperFields) {
        if (indexIn(n) < 0) {
            p.error = QStringLiteral("il campo %1 non esiste in %2").arg(n, source.table);
            return p;
        }
        p.upper.insert(n.toLower());
    }
    for (const QString& n : source.keyFields) {
        if (indexIn(n) < 0) {
            p.error = QStringLiteral("il campo %1 non esiste in %2").arg(n, source.table);
            return p;
        }
        // A field stored upper-trimmed is its own key.
        if (!p.upper.contains(n.toLower())) p.keys << n.toLower();
        // Entered even when the field gets no key column, because whereOf() then lets a key
        // condition compare the field itself.
        p.keyed.insert(n.toLower());
    }
    // Turned off without an error when the table is another one or one of the three fields is not
    // chosen; orderOf() then looks for an ordinary field of the requested name.
    p.cardKeys = source.cardKeys && p.table == &schema::contatto() && indexIn(fields::contatto::cognome) >= 0 &&
                 indexIn(fields::contatto::nome) >= 0 && indexIn(fields::contatto::ente) >= 0;
    if (!source.howmanyFrom.isEmpty()) {
        // Both the column to fill and the field it is filled from must be among the chosen fields.
        p.howmanyTarget = indexIn(fields::contatto::howmany);
        p.howmanySource = indexIn(source.howmanyFrom);
        if (p.howmanyTarget < 0 || p.howmanySource < 0) {
            p.error = QStringLiteral("il campo %1 non esiste in %2").arg(source.howmanyFrom, source.table);
            return p;
        }
    }
    return p;
}

QString fieldList(const Dialect& d, const QList<FieldDef>& fields) {
    QStringList names;
    for (const FieldDef& f : fields) names << d.quote(f.name);
    return names.join(QStringLiteral(", "));
}

// The columns of the work table after its fields: the key columns the filters and orders read.
QStringList extraColumns(const Plan& p) {
    // Both ways of copying write their key values in this same order, the keys first and then k_v1
    // and k_v2, each with code of its own. A change here has to be made in rebuildAttached() and
    // in the row reader of rebuild() too.
    QStringList out;
    for (const QString& k : p.keys) out << keyColumn(k);
    if (p.cardKeys) out << QStringLiteral("k_v1") << QStringLiteral("k_v2");
    return out;
}

QString createSql(const Dialect& d, const QString& table, const Plan& p, bool numbered) {
    QStringList columns;
    columns << (numbered ? QStringLiteral("seq INTEGER PRIMARY KEY") : QStringLiteral("rid INTEGER PRIMARY KEY"));
    for (const FieldDef& f : p.fields) {
        // NOT NULL with a default lets addBlankRow() insert a row without values, and spares the
        // conditions any comparison with NULL.
        const QString type = isNumber(f) ? QStringLiteral("INTEGER NOT NULL DEFAULT 0")
                                         : QStringLiteral("TEXT COLLATE BINARY NOT NULL DEFAULT ''");
        columns << d.quote(f.name) + QLatin1Char(' ') + type;
    }
    if (!numbered)
        for (const QString& c : extraColumns(p))
            columns << d.quote(c) + QStringLiteral(" TEXT COLLATE BINARY NOT NULL DEFAULT ''");
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(d.quote(table), columns.join(QStringLiteral(", ")));
}

// The WHERE of a step: the fields are checked against the plan, the values are parameters.
bool whereOf(const Dialect& d, const Plan& p, const QList<Condition>& conditions, QString& where,
             QVariantList& params, QString& error) {
    // Finds the column a condition reads. A key condition on nome reads k_nome when the field has
    // a key column, and nome itself when the field is stored upper-trimmed already. The other
    // conditions read the field as it is.
    auto field = [&](const QString& n, bool mustBeKey, QString& column) {
        for (const FieldDef& f : p.fields)
            if (f.name.compare(n, Qt::CaseInsensitive) == 0) {
                // A field that is chosen but not keyed leaves the loop here and gets the same
                // error as an unknown one.
                if (mustBeKey && !p.keyed.contains(n.toLower())) break;
                column = d.quote(mustBeKey && p.keys.contains(n.toLower()) ? keyColumn(n) : f.name);
                return true;
            }
        error = QStringLiteral("il campo %1 non si può filtrare").arg(n);
        return false;
    };
    // parts and params grow in step: the placeholders are bound by position, so a condition has to
    // add its values in the order of its question marks.
    QStringList parts;
    for (const Condition& c : conditions) {
        QString column;
        switch (c.kind) {
        case Condition::Kind::KeyEquals:
            if (!field(c.field, true, column)) return false;
            parts << column + QStringLiteral(" = ?");
            // The text is not upper-cased or trimmed in this function, so the caller has to bring
            // it in the form of the key.
            params << storage::text(c.text);
            break;
        case Condition::Kind::AnyKeyEquals: {
            QStringList any;
            for (const QString& f : c.fields) {
                if (!field(f, true, column)) return false;
                // The test for an empty key keeps a search for empty text from matching every row
                // where one of the fields is blank. The text is bound once per field, since each
                // field has its own placeholder.
                any << QStringLiteral("(%1 <> '' AND %1 = ?)").arg(column);
                params << storage::text(c.text);
            }
            // Without fields there is nothing to match, so the condition becomes 0 and selects no
            // row; leaving it out would select them all.
            parts << QStringLiteral("(") + (any.isEmpty() ? QStringLiteral("0") : any.join(QStringLiteral(" OR "))) +
                         QStringLiteral(")");
            break;
        }
        case Condition::Kind::NumberEquals:
        case Condition::Kind::NumberAbove:
            if (!field(c.field, false, column)) return false;
            parts << column + (c.kind == Condition::Kind::NumberEquals ? QStringLiteral(" = ?") : QStringLiteral(" > ?"));
            params << c.number;
            break;
        case Condition::Kind::DayFrom:
        case Condition::Kind::DayTo:
            if (!field(c.field, false, column)) return false;
            // Moments are stored as yyyy-MM-ddTHH:mm:ss: their day as yyyymmdd compares as text; an empty moment
            // gives the empty day, before every date.
            parts << QStringLiteral("(substr(%1, 1, 4) || substr(%1, 6, 2) || substr(%1, 9, 2)) %2 ?")
                         .arg(column, c.kind == Condition::Kind::DayFrom ? QStringLiteral(">=") : QStringLiteral("<="));
            // Characters 1 to 4, 6 to 7 and 9 to 10 skip the hyphens of the stored moment. A row
            // with an empty moment therefore passes any DayTo and fails every DayFrom whose bound
            // is not empty.
            params << storage::text(c.text);
            break;
        }
    }
    where = parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    return true;
}

// Builds the ORDER BY and refuses the first key that names no column. Unlike a key condition, an
// ordinary sort key reads the field itself, not its k_ column.
bool orderOf(const Dialect& d, const Plan& p, const QList<SortKey>& keys, QString& order, QString& error) {
    QStringList parts;
    for (const SortKey& k : keys) {
        QString column;
        bool number = false;
        // These two names stand for key columns, not fields, and the columns exist only when the
        // plan has cardKeys.
        if ((k.field == kNameKey || k.field == kOrganisationKey) && p.cardKeys) {
            column = d.quote(k.field == kNameKey ? QStringLiteral("k_v1") : QStringLiteral("k_v2"));
        } else {
            for (const FieldDef& f : p.fields)
                if (f.name.compare(k.field, Qt::CaseInsensitive) == 0) {
                    column = d.quote(f.name);
                    // Numbers are sorted by value, 9 before 10; as text, 10 would come first.
                    number = isNumber(f);
                }
        }
        if (column.isEmpty()) {
            error = QStringLiteral("il campo %1 non si può ordinare").arg(k.field);
            return false;
        }
        // By character code: the bytes of the UTF-8 text, whatever collation a column might carry.
        parts << column + (number ? QString() : QStringLiteral(" COLLATE BINARY")) +
                     (k.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    // The row id comes last and is unique, so rows with equal keys come out in the same order on
    // each run. Without keys the order is by row id alone.
    parts << QStringLiteral("rid");
    order = QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
    return true;
}

} // namespace

namespace {

// The mark of a work file whose last run completed it (the file's user version).
constexpr int kFinishedMark = 1;

std::unique_ptr<Database> openAsItIs(const QString& file, DbResult& r) {
    std::unique_ptr<Database> work = Database::openSqlite(file, {}, &r);
    // A crash loses nothing that the next print would not make again.
    if (work) r = work->exec(QStringLiteral("PRAGMA synchronous=OFF"));
    // work is not tested again from here on: these steps count on r holding an error when the open
    // answered null.
    if (r) r = work->exec(QStringLiteral("PRAGMA journal_mode=OFF"));
    // The copy of a large card file goes faster with its pages held in memory (32 MB at most).
    if (r) r = work->exec(QStringLiteral("PRAGMA cache_size=-32768"));
    return r ? std::move(work) : nullptr;
}

// The side files go too, since SQLite would take a leftover journal as belonging to a new file of
// the same name.
void removeWorkFile(const QString& file) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const QString path = file + QLatin1String(suffix);
        if (QFileInfo::exists(path)) QFile::remove(path);
    }
}

} // namespace

// Uses an existing file again only when it opens and its mark reads as finished; in every other
// case the file is deleted and a new one made. When fresh comes back true the file has no tables
// yet, and rebuild() has to run before anything is read.
std::unique_ptr<Database> open(const QString& file, DbResult* error, bool* fresh) {
    DbResult r;
    std::unique_ptr<Database> work;
    if (QFileInfo::exists(file)) {
        work = openAsItIs(file, r);
        if (work) {
            DbResult check;
            const qint64 mark = work->scalar(QStringLiteral("PRAGMA user_version"), {}, &check).toLongLong();
            // Letting go of the database here also closes the file, which Windows would otherwise
            // not let removeWorkFile() delete.
            if (!check || mark != kFinishedMark) work.reset();
        }
    }
    // Answered before the second attempt, so it is true even when that attempt fails.
    if (fresh) *fresh = !work;
    if (!work) {
        // Nothing in a work file is kept from one run to the next: one that cannot be used is made again.
        removeWorkFile(file);
        work = openAsItIs(file, r);
    }
    if (error) *error = work ? DbResult::success() : r;
    return work;
}

// Unlike open(), this does not delete or remake a file: one without the finished mark is answered
// as an error and left as it is.
std::unique_ptr<Database> openToRead(const QString& file, DbResult* error) {
    DbResult r;
    Database::Options options;
    options.create = false;
    options.readOnly = true;
    options.setJournalMode = false;
    std::unique_ptr<Database> work = Database::openSqlite(file, options, &r);
    if (work) {
        const qint64 mark = work->scalar(QStringLiteral("PRAGMA user_version"), {}, &r).toLongLong();
        // A mark that cannot be read leaves its own error in r; only a mark that was read and
        // differs gets this text.
        if (r && mark != kFinishedMark) r = DbResult::error(QStringLiteral("work file not finished: %1").arg(file));
        if (!r) work.reset();
    }
    if (error) *error = work ? DbResult::success() : r;
    return work;
}

// For open() to notice a run that broke off, the mark has to be cleared before the first change to
// the file and set after the last one.
DbResult setFinished(Database& work, bool finished) {
    return work.exec(QStringLiteral("PRAGMA user_version=%1").arg(finished ? kFinishedMark : 0));
}

// Takes the database over so that it is closed before its files are removed.
void discard(std::unique_ptr<Database> work, const QString& file) {
    work.reset();
    removeWorkFile(file);
}

// A source with an error gives an empty list; sourceError() tells the reason.
QList<FieldDef> fieldsOf(const Source& source) {
    const Plan p = planOf(source);
    return p.error.isEmpty() ? p.fields : QList<FieldDef>{};
}

QString sourceError(const Source& source) { return planOf(source).error; }

namespace {

// The copy when both files are SQLite: the shared file attached to the work file, a thousand rows per statement.
// Every statement is its own transaction, so the shared file is read for milliseconds at a time and no other
// workstation's commit waits on the copy; the rows go into a new table that replaces the old one at the end.
DbResult rebuildAttached(Database& container, Database& work, const QString& table, const Plan& p,
                         const Source& source, qint64& written) {
    const Dialect& d = work.dialect();
    const QString fresh = table + QStringLiteral("_new");
    const QString shared = QStringLiteral("zev_shared");
    // An interrupted run can leave this table behind, and CREATE TABLE would then fail.
    DbResult r = work.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(d.quote(fresh)));
    if (r) r = work.exec(createSql(d, fresh, p, false));
    if (!r) return r;
    r = work.exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(shared), {container.path()});
    if (!r) return r;

    // Built in step: the nth expression of values fills the nth name in columns.
    QStringList columns{QStringLiteral("rid")}, values{QStringLiteral("rid")};
    for (int i = 0; i < p.fields.size(); ++i) {
        const FieldDef& f = p.fields[i];
        // The target column is filled from the other field; its own value in the shared table is
        // not read.
        const QString from = i == p.howmanyTarget ? d.quote(p.fields[p.howmanySource].name) : d.quote(f.name);
        columns << d.quote(f.name);
        if (isNumber(f))
            values << QStringLiteral("coalesce(%1, 0)").arg(from);
        else if (p.upper.contains(f.name))
            values << QStringLiteral("substr(zev_upper_trim(coalesce(%1, '')), 1, %2)").arg(from).arg(f.width);
        else
            values << QStringLiteral("coalesce(%1, '')").arg(from);
    }
    for (const QString& k : p.keys) {
        columns << d.quote(keyColumn(k));
        // k is in lower case whatever the field's spelling; SQLite compares column names without
        // regard to case, so it still finds the column.
        values << QStringLiteral("zev_upper_trim(coalesce(%1, ''))").arg(d.quote(k));
    }
    if (p.cardKeys) {
        columns << QStringLiteral("k_v1") << QStringLiteral("k_v2");
        values << QStringLiteral("zev_upper_trim(coalesce(cognome, '')) || zev_upper_trim(coalesce(nome, ''))")
               << QStringLiteral("zev_upper_trim(coalesce(ente, ''))");
    }
    // The unary plus keeps SQLite from choosing an index on deleted, so it can walk the rows by
    // rid, the order the batches need. Resuming after the last rid also stays right when rows are
    // added or deleted between batches, where an offset could skip or repeat some.
    QString condition = QStringLiteral("+deleted = 0 AND rid > ?");
    // A negative onlyCard means all cards.
    if (source.onlyCard >= 0) condition += QStringLiteral(" AND cnt_ide = ?");
    const QString copySql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4.%5 WHERE %6 ORDER BY rid LIMIT %7")
                                .arg(d.quote(fresh), columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                                     shared, d.quote(p.table->name), condition)
                                .arg(kCopyBatch);
    // The last row id copied is a seek on the new table's key; counting its rows after every batch would read the
    // whole table again each time, so they are counted once at the end.
    const QString lastSql = QStringLiteral("SELECT coalesce(max(rid), 0) FROM %1").arg(d.quote(fresh));
    qint64 last = 0;
    // With 2500 rows the batches copy 1000, 1000 and 500; the fourth copies nothing, the highest
    // rid stays the same and the loop ends. An empty source ends on the first pass, with both
    // values at 0.
    for (;;) {
        QVariantList params{last};
        if (source.onlyCard >= 0) params << source.onlyCard;
        r = work.exec(copySql, params);
        if (!r) break;
        qint64 now = 0;
        r = work.select(lastSql, {}, [&](const Database::RowReader& row) { now = row.integer(0); });
        if (!r || now == last) break;
        last = now;
    }
    if (r)
        r = work.select(QStringLiteral("SELECT count(*) FROM %1").arg(d.quote(fresh)), {},
                        [&](const Database::RowReader& row) { written = row.integer(0); });
    // Detached after a failed copy as well, or the next ATTACH would find the name in use. An
    // error of the detach itself counts only when nothing failed before it.
    const DbResult detached = work.exec(QStringLiteral("DETACH DATABASE %1").arg(shared));
    if (r) r = detached;
    // The swap comes only after a complete copy, and the drop and the rename share one
    // transaction, so no commit falls between them.
    if (r)
        r = inWrite(work, [&] {
            DbResult w = work.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(d.quote(table)));
            if (w) w = work.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(d.quote(fresh), d.quote(table)));
            return w;
        });
    if (!r) {
        written = 0;
        work.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(d.quote(fresh)));
    }
    return r;
}

} // namespace

// Checks the source and the table name before it touches either file, then chooses the way of
// copying by the dialects of both databases.
DbResult rebuild(Database& container, Database& work, const QString& table, const Source& source, qint64& written) {
    written = 0;
    const Plan p = planOf(source);
    if (!p.error.isEmpty()) return DbResult::withReason(p.error);
    if (!plainName(table) || table.size() > 60)
        return DbResult::withReason(QStringLiteral("nome di tabella non valido: %1").arg(table));
    if (container.dialect().name() == QLatin1String("sqlite") && work.dialect().name() == QLatin1String("sqlite"))
        return rebuildAttached(container, work, table, p, source, written);
    // Another server: the rows travel through this program, a batch at a time.
    const Dialect& cd = container.dialect();
    const Dialect& wd = work.dialect();

    QString condition = QStringLiteral("+deleted = 0 AND rid > ?");
    if (source.onlyCard >= 0) condition += QStringLiteral(" AND cnt_ide = ?");
    const QString fetchSql = QStringLiteral("SELECT rid, %1 FROM %2 WHERE %3 ORDER BY rid LIMIT %4")
                                 .arg(fieldList(cd, p.fields), cd.quote(p.table->name), condition)
                                 .arg(kCopyBatch);
    const QStringList extra = extraColumns(p);
    QStringList insertColumns{QStringLiteral("rid")};
    for (const FieldDef& f : p.fields) insertColumns << wd.quote(f.name);
    for (const QString& c : extra) insertColumns << wd.quote(c);
    const QString insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(wd.quote(table), insertColumns.join(QStringLiteral(", ")),
                                       placeholders(insertColumns.size()));
    // Positions of the key fields in the order of p.keys, so that the key values follow the fields
    // in the order of extraColumns().
    QList<int> keyIndex;
    for (const QString& k : p.keys)
        for (int i = 0; i < p.fields.size(); ++i)
            if (p.fields[i].name.toLower() == k) keyIndex << i;
    auto indexOf = [&](const QString& n) {
        for (int i = 0; i < p.fields.size(); ++i)
            if (p.fields[i].name == n) return i;
        return -1;
    };
    // These can be -1; they are used only under p.cardKeys, for which planOf() requires all three
    // fields.
    const int cognome = indexOf(fields::contatto::cognome), nome = indexOf(fields::contatto::nome),
              ente = indexOf(fields::contatto::ente);

    // The drop, the create and every batch form one write transaction of the work file, so the
    // table is filled under its own name and needs no swap.
    return inWrite(work, [&] {
        DbResult r = work.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(wd.quote(table)));
        if (r) r = work.exec(createSql(wd, table, p, false));
        qint64 last = 0;
        QList<QVariantList> batch;
        while (r) {
            batch.clear();
            QVariantList params{last};
            if (source.onlyCard >= 0) params << source.onlyCard;
            // Rows are read first and written afterwards, so that no read of the shared file waits on this one.
            r = container.select(fetchSql, params, [&](const Database::RowReader& row) {
                QVariantList v;
                v.reserve(insertColumns.size());
                // The row id takes position 0, so field i is at i + 1 both in the row read and in
                // v.
                v << row.integer(0);
                for (int i = 0; i < p.fields.size(); ++i) {
                    const FieldDef& f = p.fields[i];
                    if (isNumber(f)) {
                        v << row.integer(i + 1);
                    } else {
                        QString t = row.text(i + 1);
                        if (p.upper.contains(f.name)) t = keys::upperTrimmed(t).left(f.width > 0 ? f.width : t.size());
                        v << storage::text(t);
                    }
                }
                // Done after the loop because the source field may come later in the list than the
                // target.
                if (p.howmanyTarget >= 0) v[p.howmanyTarget + 1] = v[p.howmanySource + 1];
                for (int i : keyIndex) v << keys::upperTrimmed(v[i + 1].toString());
                if (p.cardKeys) {
                    v << keys::nameKey(v[cognome + 1].toString(), v[nome + 1].toString());
                    v << keys::upperTrimmed(v[ente + 1].toString());
                }
                batch << v;
            });
            if (!r || batch.isEmpty()) break;
            // The first value of the last row is its rid, from which the next read goes on.
            last = batch.last().first().toLongLong();
            for (int i = 0; r && i < batch.size(); ++i)
                r = work.select(insertSql, batch[i], [](const Database::RowReader&) {});
            written += batch.size();
            // A short batch is the last one: 2500 rows end here with the third batch of 500. With
            // 2000 rows the third read comes back empty and ends the loop at the test above.
            if (batch.size() < kCopyBatch) break;
        }
        return r;
    });
}

// A refused condition and a failed query both answer 0, just like a table without matches; a
// caller that has to tell them apart must pass result.
qint64 count(Database& work, const QString& table, const Source& source, const QList<Condition>& conditions,
             DbResult* result) {
    const Plan p = planOf(source);
    QString where, error;
    QVariantList params;
    DbResult r;
    qint64 n = 0;
    // The order of the tests matters: whereOf() needs a valid plan, and when the name is what
    // fails, error is still empty and the general text is given.
    if (!p.error.isEmpty() || !plainName(table) || !whereOf(work.dialect(), p, conditions, where, params, error)) {
        r = DbResult::withReason(!p.error.isEmpty() ? p.error : error.isEmpty() ? QStringLiteral("nome non valido") : error);
    } else {
        r = work.select(QStringLiteral("SELECT count(*) FROM %1%2").arg(work.dialect().quote(table), where), params,
                        [&](const Database::RowReader& row) { n = row.integer(0); });
    }
    if (result) *result = r;
    return r ? n : 0;
}

DbResult writeResult(Database& work, const QString& table, const Source& source, const QList<Condition>& conditions,
                     const QList<SortKey>& keys, const QString& resultTable, qint64& written) {
    written = 0;
    const Plan p = planOf(source);
    if (!p.error.isEmpty()) return DbResult::withReason(p.error);
    // The result must not be the work table itself: the drop below would remove the rows that are
    // about to be selected.
    if (!plainName(table) || !plainName(resultTable) || table == resultTable)
        return DbResult::withReason(QStringLiteral("nome di tabella non valido: %1").arg(resultTable));
    const Dialect& d = work.dialect();
    QString where, order, error;
    QVariantList params;
    if (!whereOf(d, p, conditions, where, params, error) || !orderOf(d, p, keys, order, error))
        return DbResult::error(error);
    // If the rows with rid 3, 7 and 9 sort as 9, 3, 7, the result holds seq 1, 2 and 3 with those
    // ids in that order. SQLite hands out the numbers from 1 because the table has just been made.
    return inWrite(work, [&] {
        DbResult r = work.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(d.quote(resultTable)));
        // The result numbers the rows of the work table it keeps; their fields are read from there.
        if (r)
            r = work.exec(QStringLiteral("CREATE TABLE %1 (seq INTEGER PRIMARY KEY, rid INTEGER NOT NULL)")
                              .arg(d.quote(resultTable)));
        // The numbers follow the order of the SELECT, so the result is read back in that order by number.
        if (r)
            r = work.exec(QStringLiteral("INSERT INTO %1 (rid) SELECT rid FROM %2%3%4")
                              .arg(d.quote(resultTable), d.quote(table), where, order),
                          params);
        if (r) written = work.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(d.quote(resultTable))).toLongLong();
        return r;
    });
}

// Adds one row of defaults, zeros and empty texts, to a work table and a result that must both
// exist already.
DbResult addBlankRow(Database& work, const QString& table, const QString& resultTable, const Source& source) {
    if (!plainName(table) || !plainName(resultTable) || !planOf(source).error.isEmpty())
        return DbResult::withReason(QStringLiteral("nome di tabella non valido: %1").arg(resultTable));
    const Dialect& d = work.dialect();
    return inWrite(work, [&] {
        // The new row gets the id after the highest one, which is how max(rid) finds it in the
        // next step. Its seq is also the next free one, so the blank row comes last in the result.
        DbResult r = work.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(d.quote(table)));
        if (r)
            r = work.exec(QStringLiteral("INSERT INTO %1 (rid) SELECT max(rid) FROM %2")
                              .arg(d.quote(resultTable), d.quote(table)));
        return r;
    });
}

// Reads one page of the result: after is the last number already read, 0 at the start. With after
// at 200 and count at 100 it gives numbers 201 to 300, and a shorter page means the end. The
// number is not among the values, so the caller has to move after on by the rows received.
DbResult readResult(Database& work, const QString& table, const QString& resultTable, const Source& source,
                    qint64 after, int count, const std::function<void(QVariantList&&)>& onRow) {
    const Plan p = planOf(source);
    if (!p.error.isEmpty()) return DbResult::withReason(p.error);
    if (!plainName(table) || !plainName(resultTable))
        return DbResult::withReason(QStringLiteral("nome di tabella non valido: %1").arg(resultTable));
    const Dialect& d = work.dialect();
    QStringList fields;
    // The fields come from the work table, as the result holds only numbers and row ids. The
    // values keep the order of fieldsOf() for the same source.
    for (const FieldDef& f : p.fields) fields << QStringLiteral("w.") + d.quote(f.name);
    const QString sqlText =
        QStringLiteral("SELECT %1 FROM %2 AS r JOIN %3 AS w ON w.rid = r.rid WHERE r.seq > ? ORDER BY r.seq LIMIT ?")
            .arg(fields.join(QStringLiteral(", ")), d.quote(resultTable), d.quote(table));
    return work.select(sqlText, {after, count}, [&](const Database::RowReader& row) {
        QVariantList v;
        v.reserve(p.fields.size());
        for (int i = 0; i < p.fields.size(); ++i) {
            const FieldDef& f = p.fields[i];
            // A flag is a truth value for the layouts (a set one reads "Sì", a clear one leaves its section out);
            // the spreadsheet writers still write it as 1 or 0.
            if (f.type == FieldType::Flag)
                v << (row.integer(i) != 0);
            else if (isNumber(f))
                v << row.integer(i);
            else if (f.type == FieldType::Date || f.type == FieldType::DateTime)
                v << storage::fromStorage(f, row.text(i));
            else
                v << row.text(i);
        }
        // Each row is a new list that passes to the receiver, so it can be kept without a copy.
        onRow(std::move(v));
    });
}

} // namespace zev::report_work
