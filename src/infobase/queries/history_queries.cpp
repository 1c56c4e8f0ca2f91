/*
 * Reads the stored field changes of a row or a card and removes those that have grown too old.
 * Both lookups pass their own condition to readHistory, which does the reading, and a base that
 * keeps no history gives an empty success instead of an error. purgeHistoryBefore deletes within
 * whatever write the caller holds, while purgeExpiredHistory and setHistoryKeepYears open their
 * own.
 */
#include "infobase/queries/history_queries.h"

#include "infobase/connection/database.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/storage_values.h"

#include <QSqlQuery>

namespace zev {

namespace {

// The condition goes into the SQL text as it is, so it must hold only quoted names and question
// marks, with the values in `params` in the same order. The list is emptied first, so old entries
// do not survive a failure.
DbResult readHistory(Database& db, const QString& where, const QVariantList& params, std::vector<HistoryEntry>* out) {
    out->clear();
    if (!db.keepsHistory()) return DbResult::success();
    const Dialect& d = db.dialect();
    namespace h = fields::history;
    QStringList columns;
    // The order of this list fixes the indexes read in the callback below.
    for (const QString& c : {h::htable, h::hrid, h::hcard, h::hfield, h::hold, h::hnew, h::huser, h::hws, h::hwhen, h::hset})
        columns << d.quote(c);
    // Rows stored in one set share their moment: the row id keeps the order they were written in.
    return db.select(QStringLiteral("SELECT %1 FROM %2 WHERE deleted = 0 AND %3 ORDER BY %4, rid")
                         .arg(columns.join(QStringLiteral(", ")), d.quote(tables::history), where, d.quote(h::hwhen)),
                     params, [out](const Database::RowReader& row) {
                         HistoryEntry e;
                         e.table = row.text(0);
                         e.rid = row.integer(1);
                         e.card = row.integer(2);
                         e.field = row.text(3);
                         e.before = row.text(4);
                         e.after = row.text(5);
                         e.user = row.text(6);
                         e.workstation = row.text(7);
                         e.when = storage::momentFromText(row.text(8));
                         e.set = row.text(9);
                         out->push_back(std::move(e));
                     });
}

} // namespace

DbResult historyOfRow(Database& db, const QString& table, qint64 rid, std::vector<HistoryEntry>* out) {
    const Dialect& d = db.dialect();
    return readHistory(db, QStringLiteral("%1 = ? AND %2 = ?").arg(d.quote(fields::history::htable), d.quote(fields::history::hrid)),
                       {table, rid}, out);
}

DbResult historyOfCard(Database& db, qint64 number, std::vector<HistoryEntry>* out) {
    // Numbers from 0 down name no card and are answered without a query.
    if (number <= 0) {
        out->clear();
        return DbResult::success();
    }
    return readHistory(db, QStringLiteral("%1 = ?").arg(db.dialect().quote(fields::history::hcard)), {number}, out);
}

qint64 cardRowId(Database& db, qint64 number, DbResult* result) {
    const Dialect& d = db.dialect();
    DbResult r;
    // Example: with rows 4 and 9 deleted and row 6 not, the answer is 6; were 6 missing, it would
    // be 9, the highest row id.
    const QVariant rid = db.scalar(QStringLiteral("SELECT rid FROM %1 WHERE %2 = ? ORDER BY deleted, rid DESC LIMIT 1")
                                       .arg(d.quote(tables::contatto), d.quote(fields::contatto::cnt_ide)),
                                   {number}, &r);
    if (result) *result = r;
    return r ? rid.toLongLong() : 0;
}

DbResult purgeHistoryBefore(Database& db, const QDateTime& cutoff, qint64* removed) {
    if (removed) *removed = 0;
    if (!db.keepsHistory()) return DbResult::success();
    const Dialect& d = db.dialect();
    QSqlQuery& q = db.prepared(QStringLiteral("DELETE FROM %1 WHERE %2 < ?").arg(d.quote(tables::history), d.quote(fields::history::hwhen)));
    // The cutoff takes the same text form as the stored moments, since the comparison is made on
    // that text. A row exactly at the cutoff stays.
    q.bindValue(0, storage::momentToText(cutoff));
    DbResult r = db.run(q);
    // Read before finish, because an inactive query no longer knows its count.
    if (r && removed) *removed = q.numRowsAffected();
    q.finish();
    return r;
}

// A failed read also returns 0, the value that purges nothing; only `result` tells the two apart.
int historyKeepYears(Database& db, DbResult* result) {
    DbResult r;
    const QVariant years = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE deleted = 0 ORDER BY rid LIMIT 1")
                                         .arg(db.dialect().quote(fields::gmemory::hkeep), db.dialect().quote(tables::gmemory)),
                                     {}, &r);
    if (result) *result = r;
    return r ? years.toInt() : 0;
}

DbResult setHistoryKeepYears(Database& db, int years) {
    // Refused before a write is opened.
    if (years < 0 || years > 999) return DbResult::withReason(QStringLiteral("gli anni vanno da 0 a 999."));
    DbResult r = db.beginWrite();
    if (!r) return r;
    r = db.exec(QStringLiteral("UPDATE %1 SET %2 = ?, ver = ver + 1 WHERE deleted = 0")
                    .arg(db.dialect().quote(tables::gmemory), db.dialect().quote(fields::gmemory::hkeep)),
                {years});
    if (r) r = db.commitWrite();
    if (!r) db.rollbackWrite();
    return r;
}

DbResult purgeExpiredHistory(Database& db, const QDateTime& now, qint64* removed) {
    if (removed) *removed = 0;
    DbResult r;
    const int years = historyKeepYears(db, &r);
    // Returns the read's own result: its error, or success when there is nothing to purge.
    if (!r || years <= 0 || !db.keepsHistory()) return r;
    if (r = db.beginWrite(); !r) return r;
    // With 5 years the cutoff is five calendar years before `now`. The count in `removed` is set
    // before the commit, so it holds only if the final result is a success.
    r = purgeHistoryBefore(db, now.addYears(-years), removed);
    if (r) r = db.commitWrite();
    if (!r) db.rollbackWrite();
    return r;
}

} // namespace zev
