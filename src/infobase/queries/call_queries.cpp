#include "infobase/queries/call_queries.h"

#include "infobase/connection/database.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/search_index.h"
#include "infobase/tables/storage_values.h"

namespace zev {

namespace {
// The card file is read in slices of row ids, each one short read, as the other scans of the card file are.
constexpr qint64 kScanSlice = 10000;
} // namespace

CallRids callsOfPeriod(Database& db, const QString& fromDay, const QString& toDay) {
    CallRids out;
    const Dialect& d = db.dialect();
    const TableDef& calls = schema::cagenda();
    const QString day = d.quote(calls.tag(QStringLiteral("v2"))->column);
    // "deleted = 0" and the day range as the index of tag v2 is made, so that only the period's rows are read; the
    // row ids come out of the index itself and are put in storage order afterwards.
    QString where = QStringLiteral("deleted = 0");
    QVariantList params;
    if (!fromDay.isEmpty()) {
        where += QStringLiteral(" AND %1 >= ?").arg(day);
        params << storage::text(fromDay);
    }
    if (!toDay.isEmpty()) {
        where += QStringLiteral(" AND %1 <= ?").arg(day);
        params << storage::text(toDay);
    }
    const QString index = d.quote(calls.name + QStringLiteral("_v2"));
    out.result = db.select(QStringLiteral("SELECT rid FROM %1 WHERE %2 ORDER BY rid").arg(d.walkSource(d.quote(calls.name), index), where),
                           params, [&](const Database::RowReader& row) { out.rids << row.integer(0); });
    if (!out.result) out.rids.clear();
    return out;
}

CardMatch cardWithNameParts(Database& db, const QString& surname, const QString& name) {
    CardMatch out;
    if (surname.isEmpty() && name.isEmpty()) return out;
    const Dialect& d = db.dialect();
    const QString cards = d.quote(schema::contatto().name);
    const qint64 lastRid = db.scalar(QStringLiteral("SELECT max(rid) FROM %1").arg(cards), {}, &out.result).toLongLong();
    if (!out.result) return out;
    QString where = QStringLiteral("rid > ? AND rid <= ? AND +deleted = 0");
    QVariantList parts;
    if (!surname.isEmpty()) {
        where += QStringLiteral(" AND ") + d.containsParam(d.upperTrimmed(d.quote(fields::cagenda::cognome)));
        parts << surname;
    }
    if (!name.isEmpty()) {
        where += QStringLiteral(" AND ") + d.containsParam(d.upperTrimmed(d.quote(fields::cagenda::nome)));
        parts << name;
    }
    // Each part is in the card's search key when its field holds it: the index names the few cards to check.
    QStringList indexed;
    for (const QString& part : {surname, name})
        if (search_index::usable(part) && !part.contains(QChar(schema::kSearchSeparator))) indexed << part;
    if (!indexed.isEmpty() && search_index::present(db)) {
        QStringList conditions;
        if (!surname.isEmpty()) conditions << d.containsParam(d.upperTrimmed(QStringLiteral("c.") + d.quote(fields::cagenda::cognome)));
        if (!name.isEmpty()) conditions << d.containsParam(d.upperTrimmed(QStringLiteral("c.") + d.quote(fields::cagenda::nome)));
        QList<qint64> rids;
        out.result = search_index::lookUp(db, indexed, conditions.join(QStringLiteral(" AND ")), parts, 0, 1, rids);
        out.rid = out.result && !rids.isEmpty() ? rids.first() : 0;
        return out;
    }
    const QString sqlText = QStringLiteral("SELECT rid FROM %1 WHERE %2 ORDER BY rid LIMIT 1").arg(cards, where);
    for (qint64 from = 0; from < lastRid && out.rid == 0; from += kScanSlice) {
        QVariantList params{from, from + kScanSlice};
        params << parts;
        out.result = db.select(sqlText, params, [&](const Database::RowReader& row) { out.rid = row.integer(0); });
        if (!out.result) {
            out.rid = 0;
            return out;
        }
    }
    return out;
}

} // namespace zev
