#include "infobase/queries/import_queries.h"

#include "infobase/connection/database.h"
#include "infobase/tables/keys.h"
#include "infobase/tables/schema.h"

namespace zev {

namespace {
// Read in slices of row ids, each a short read, so that another workstation's commit is never kept waiting long.
constexpr qint64 kSlice = 20000;
} // namespace

CardsByValue cardsByValue(Database& db, const QString& field) {
    CardsByValue out;
    const TableDef& def = schema::contatto();
    const int index = def.fieldIndex(field);
    if (index < 0 || def.field(index).type != FieldType::Text) {
        out.result = DbResult::error(QStringLiteral("%1 is no text field of the card file").arg(field));
        return out;
    }
    const Dialect& d = db.dialect();
    const QString cards = d.quote(def.name);
    const qint64 lastRid = db.scalar(QStringLiteral("SELECT max(rid) FROM %1").arg(cards), {}, &out.result).toLongLong();
    if (!out.result) return out;
    const QString sqlText = QStringLiteral("SELECT rid, %1, ver FROM %2 WHERE rid > ? AND rid <= ? AND +deleted = 0")
                                .arg(d.quote(def.field(index).name), cards);
    for (qint64 from = 0; from < lastRid; from += kSlice) {
        out.result = db.select(sqlText, {from, from + kSlice}, [&](const Database::RowReader& row) {
            const QString key = keys::upperTrimmed(row.text(1));
            if (key.isEmpty()) return;
            auto it = out.rids.find(key);
            if (it == out.rids.end())
                out.rids.insert(key, {row.integer(0), row.integer(2)});
            else
                it->rid = -1;
        });
        if (!out.result) {
            out.rids.clear();
            return out;
        }
    }
    return out;
}

ImportedCards importedCards(Database& db, qint64 importNumber) {
    ImportedCards out;
    const Dialect& d = db.dialect();
    const QString impid = d.quote(fields::contatto::impid);
    // Written as the index of the imported cards is, so that the planner takes it.
    out.result = db.select(QStringLiteral("SELECT rid, %1, ver FROM %2 WHERE %3 > 0 AND %3 = ? AND deleted = 0")
                               .arg(d.quote(fields::contatto::cnt_ide), d.quote(schema::contatto().name), impid),
                           {importNumber}, [&](const Database::RowReader& row) {
                               out.cards.append({row.integer(0), row.integer(1), row.integer(2)});
                           });
    if (!out.result) out.cards.clear();
    return out;
}

} // namespace zev
