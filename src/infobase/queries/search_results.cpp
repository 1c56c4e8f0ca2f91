/*
 * Fills and reads the result table of a card search, which lives in an SQLite work file apart from
 * the card file. `open` gives the connection that the other functions take as `results`;
 * `writeBlank` makes a small table with one row, and `writeCards` replaces the table with full
 * copies of the cards found. `lines` then pages through it by row id, which works because
 * `writeCards` numbers its rows from 1 without gaps.
 */
#include "infobase/queries/search_results.h"

#include "infobase/transactions/work_writes.h"

#include "infobase/tables/schema.h"

namespace zev::search_results {

namespace {

const QString kResultTable = QStringLiteral("qrs");
// Rows read back by row id per statement.
constexpr int kFetchBatch = 100;

TableDef makeResultDef(const QList<FieldDef>& fields) {
    TableDef t;
    t.name = kResultTable;
    t.shared = false;
    t.fields = fields;
    t.finalise();
    return t;
}

// These are the same four fields that `lines` selects, so the listing works on the blank table as
// well as on a full result.
const TableDef& blankResultDef() {
    static const TableDef def = makeResultDef({{fields::contatto::cnt_ide, FieldType::Integer, 10},
                                               {fields::contatto::cognome, FieldType::Text, 40},
                                               {fields::contatto::nome, FieldType::Text, 40},
                                               {fields::contatto::carica, FieldType::Text, 100}});
    return def;
}

// The table of a search: every field of the card file.
const TableDef& resultDef() {
    static const TableDef def = makeResultDef(schema::contatto().fields);
    return def;
}

// Tells which columns `writeCards` reads as integers; all the others are copied as text.
bool isNumberField(const FieldDef& f) {
    return f.type == FieldType::Integer || f.type == FieldType::Flag;
}

// The names follow the order of `def.fields`. `writeCards` uses it for both the SELECT and the
// INSERT, so that position i means the same field on both sides.
QString fieldList(const Dialect& d, const TableDef& def) {
    QStringList names;
    for (const FieldDef& f : def.fields)
        names << d.quote(f.name);
    return names.join(QStringLiteral(", "));
}

} // namespace

std::unique_ptr<Database> open(const QString& file, DbResult* error) {
    DbResult r;
    std::unique_ptr<Database> results = Database::openSqlite(file, {}, &r);
    // A work file of this workstation alone: a crash loses nothing that a new search would not make again.
    if (results) r = results->exec(QStringLiteral("PRAGMA synchronous=OFF"));
    if (error) *error = r;
    // A file that opened but refused the setting is closed again and counts as not opened.
    return r ? std::move(results) : nullptr;
}

DbResult writeBlank(Database& results) {
    return inWrite(results, [&] {
        DbResult r = results.ensureTable(blankResultDef());
        if (r)
            r = results.exec(
                QStringLiteral("INSERT INTO %1 (rid) VALUES (1)").arg(results.dialect().quote(kResultTable)));
        return r;
    });
}

DbResult writeCards(Database& container, Database& results, const QList<qint64>& rids, qint64& written) {
    const TableDef& def = resultDef();
    const Dialect& cd = container.dialect();
    const Dialect& rd = results.dialect();
    // The statement always has 100 placeholders, so its text is the same for every batch, the
    // short last one included.
    const QString fetchSql = QStringLiteral("SELECT %1 FROM %2 WHERE +deleted = 0 AND rid IN (%3) ORDER BY rid")
                                 .arg(fieldList(cd, def), cd.quote(schema::contatto().name), placeholders(kFetchBatch));
    // One placeholder more than there are fields, for the row id in front.
    const QString insertSql = QStringLiteral("INSERT INTO %1 (rid, %2) VALUES (%3)")
                                  .arg(rd.quote(kResultTable), fieldList(rd, def), placeholders(def.fields.size() + 1));
    written = 0;
    return inWrite(results, [&] {
        // Dropped rather than emptied, because the table there may be the blank one, which has
        // four fields only.
        DbResult r = results.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(rd.quote(kResultTable)));
        if (r) r = results.ensureTable(def);
        QList<QVariantList> batch;
        // A failure ends both loops, and its result is what the write returns. The rows are sorted
        // within a batch only, so the whole result runs in row-id order when `rids` comes sorted.
        for (qint64 start = 0; r && start < rids.size(); start += kFetchBatch) {
            // With 230 row ids the third batch holds 30 of them and 70 zeros; card row ids start
            // above 0, so a zero finds nothing.
            QVariantList params;
            for (qint64 i = start; i < start + kFetchBatch; ++i)
                params << (i < rids.size() ? rids[i] : qint64(0));
            // Rows are read first and written afterwards, so that no read of the shared file waits on this one.
            batch.clear();
            r = container.select(fetchSql, params, [&](const Database::RowReader& row) {
                QVariantList v;
                v.reserve(def.fields.size() + 1);
                // Holds the place of the new row id, which is given when the row is written.
                v << qint64(0);
                for (int i = 0; i < def.fields.size(); ++i)
                    v << (isNumberField(def.fields[i]) ? QVariant(row.integer(i)) : QVariant(row.text(i)));
                batch << v;
            });
            // The raw statement path binds a hundred values much faster than a driver query; an INSERT simply
            // gives it no rows.
            for (int i = 0; r && i < batch.size(); ++i) {
                // Numbered across batches and only for cards really read, so a card deleted
                // meanwhile leaves no gap. The count is valid only if the whole write succeeds.
                batch[i][0] = ++written;
                r = results.select(insertSql, batch[i], [](const Database::RowReader&) {});
            }
        }
        return r;
    });
}

// Row ids stand in for an offset: `first` 50 and `count` 25 read rows 51 to 75. Past the end the
// list is short or empty, with a success.
QList<SearchResultLine> lines(Database& results, qint64 first, int count, DbResult* result) {
    QList<SearchResultLine> out;
    const QString sqlText =
        QStringLiteral("SELECT cnt_ide, cognome, nome, carica FROM %1 WHERE rid > ? AND rid <= ? ORDER BY rid")
            .arg(results.dialect().quote(kResultTable));
    const DbResult r = results.select(sqlText, {first, first + count}, [&](const Database::RowReader& row) {
        out << SearchResultLine{row.integer(0), row.text(1), row.text(2), row.text(3)};
    });
    if (result) *result = r;
    return out;
}

} // namespace zev::search_results
