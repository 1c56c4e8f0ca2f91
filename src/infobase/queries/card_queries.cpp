#include "infobase/queries/card_queries.h"

#include "infobase/connection/database.h"
#include "infobase/tables/keys.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/search_index.h"
#include "infobase/tables/storage_values.h"

namespace zev {

namespace {

// The card file is scanned in slices of row ids, each one short read: between two of them another workstation
// that waits to commit gets the file, instead of waiting for the whole scan and giving up.
constexpr qint64 kScanSlice = 10000;
// The cards found by the index are read in pages of this many, each one short read of the file. A server reads
// without holding anyone up, in one statement.
constexpr int kIndexPage = 5000;

bool isEvent(int event) {
    return event >= 1 && event <= schema::kEventCount;
}

DbResult noEvent(int event) {
    return DbResult::error(QStringLiteral("no event %1").arg(event));
}

QString column(const Dialect& d, const QString& prefix, int event) {
    return d.quote(prefix + schema::slotNumber(event));
}

CardRids cardsByIndex(Database& db, const QString& key) {
    CardRids out;
    if (db.isPostgreSql()) {
        out.result = search_index::lookUp(db, key, 0, 0, out.rids);
        if (!out.result) out.rids.clear();
        return out;
    }
    for (qint64 after = 0;;) {
        const qsizetype before = out.rids.size();
        out.result = search_index::lookUp(db, key, after, kIndexPage, out.rids);
        if (!out.result) {
            out.rids.clear();
            return out;
        }
        if (out.rids.size() - before < kIndexPage) return out;
        after = out.rids.last();
    }
}

} // namespace

CardRids cardsContaining(Database& db, const QString& key) {
    CardRids out;
    // A key holding the separator of the search key's fields could only match across two fields.
    if (key.contains(QChar(schema::kSearchSeparator))) return out;
    if (search_index::usable(key) && search_index::present(db)) return cardsByIndex(db, key);
    const Dialect& d = db.dialect();
    const QString cards = d.quote(schema::contatto().name);
    const qint64 lastRid =
        db.scalar(QStringLiteral("SELECT max(rid) FROM %1").arg(cards), {}, &out.result).toLongLong();
    if (!out.result) return out;
    // The deleted mark is tested without its index, so that each slice is read by row id.
    const QString sqlText = QStringLiteral("SELECT rid FROM %1 WHERE rid > ? AND rid <= ? AND +deleted = 0 AND %2")
                                .arg(cards, d.containsParam(d.quote(QStringLiteral("k_search"))));
    for (qint64 from = 0; from < lastRid; from += kScanSlice) {
        out.result = db.select(sqlText, {from, from + kScanSlice, key},
                               [&](const Database::RowReader& row) { out.rids << row.integer(0); });
        if (!out.result) {
            out.rids.clear();
            return out;
        }
    }
    return out;
}

InviteeAddresses inviteeAddresses(Database& db, int event, bool onlyUnanswered) {
    InviteeAddresses out;
    if (!isEvent(event)) {
        out.result = noEvent(event);
        return out;
    }
    const Dialect& d = db.dialect();
    // "deleted = 0 AND eNN = 1" as the index of the invited cards is written, so that the planner takes it.
    QString where = QStringLiteral("deleted = 0 AND %1 = 1 AND trim(%2) <> ''")
                        .arg(column(d, fields::contatto::e, event), d.quote(fields::contatto::email));
    if (onlyUnanswered)
        where += QStringLiteral(" AND %1 = 0 AND %2 = 0")
                     .arg(column(d, fields::contatto::ce, event), column(d, fields::contatto::cn, event));
    out.result = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                               .arg(d.quote(fields::contatto::email), d.quote(schema::contatto().name), where),
                           {}, [&](const Database::RowReader& row) { out.addresses << row.text(0); });
    if (!out.result) out.addresses.clear();
    return out;
}

EventTotals eventTotals(Database& db, int event) {
    EventTotals out;
    if (!isEvent(event)) {
        out.result = noEvent(event);
        return out;
    }
    const Dialect& d = db.dialect();
    // Only invited cards take part in the sums; COALESCE gives 0 where no card is invited.
    const QString sqlText =
        QStringLiteral("SELECT count(*), COALESCE(SUM(%1), 0), COALESCE(SUM(%2), 0), COALESCE(SUM(%3), 0) "
                       "FROM %4 WHERE deleted = 0 AND %5 = 1")
            .arg(column(d, fields::contatto::ce, event), column(d, fields::contatto::cn, event),
                 column(d, fields::contatto::np, event), d.quote(schema::contatto().name),
                 column(d, fields::contatto::e, event));
    out.result = db.select(sqlText, {}, [&](const Database::RowReader& row) {
        out.invited = row.integer(0);
        out.positive = row.integer(1);
        out.negative = row.integer(2);
        out.participants = row.integer(3);
    });
    return out;
}

CardCount cardsCarrying(Database& db, const QStringList& fields, const QString& text) {
    CardCount out;
    const TableDef& def = schema::contatto();
    if (fields.isEmpty()) {
        out.result = DbResult::error(QStringLiteral("no field to count cards by"));
        return out;
    }
    for (const QString& field : fields) {
        if (def.fieldIndex(field) < 0) {
            out.result = DbResult::error(QStringLiteral("contatto has no field %1").arg(field));
            return out;
        }
    }
    const QString value = keys::upperTrimmed(text);
    if (value.isEmpty()) return out;
    const Dialect& d = db.dialect();
    QStringList carrying;
    QVariantList params;
    for (const QString& field : fields) {
        // A field with a key column of its own is compared on it, which an index may answer.
        const QString keyColumn = def.keyColumnOfField(field);
        carrying << QStringLiteral("%1 = ?").arg(keyColumn.isEmpty() ? d.upperTrimmed(d.quote(field))
                                                                     : d.quote(keyColumn));
        params << storage::text(value);
    }
    out.result = db.select(QStringLiteral("SELECT count(*) FROM %1 WHERE deleted = 0 AND (%2)")
                               .arg(d.quote(def.name), carrying.join(QStringLiteral(" OR "))),
                           params, [&](const Database::RowReader& row) { out.cards = row.integer(0); });
    if (!out.result) out.cards = 0;
    return out;
}

} // namespace zev
