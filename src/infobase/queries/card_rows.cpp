/*
 * Reads the rows of one table that name a given card, in row-id order, and rebuilds each as a Row.
 * Rows marked deleted come too, with their mark set; a table without a card column is refused,
 * with the list already emptied.
 */
#include "infobase/queries/card_rows.h"

#include "infobase/connection/database.h"
#include "infobase/tables/storage_values.h"

namespace zev {

DbResult rowsNamingCard(Database& db, const TableDef& def, qint64 number, std::vector<Row>* out) {
    out->clear();
    const QString column = schema::cardColumnOf(def.name);
    if (column.isEmpty()) return DbResult::error(QStringLiteral("the table %1 names no card").arg(def.name));
    const Dialect& d = db.dialect();
    // These three come first, so field i is read from column 3 + i below: the field at index 2
    // from column 5.
    QStringList columns{QStringLiteral("rid"), QStringLiteral("ver"), QStringLiteral("deleted")};
    for (const FieldDef& f : def.fields) columns << d.quote(f.name);
    return db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rid")
                         .arg(columns.join(QStringLiteral(", ")), d.quote(def.name), d.quote(column)),
                     {number}, [&def, out](const Database::RowReader& r) {
                         Row row(&def, Row::FromStorage{});
                         row.rid = r.integer(0);
                         row.version = r.integer(1);
                         row.deleted = r.integer(2) != 0;
                         for (int i = 0; i < def.fields.size(); ++i) {
                             const FieldDef& f = def.fields[i];
                             // Hides the card number of the same name, which is bound outside this
                             // lambda.
                             const bool number = f.type == FieldType::Integer || f.type == FieldType::Flag;
                             row.appendStored(storage::fromStorage(f, number ? QVariant(r.integer(3 + i)) : QVariant(r.text(3 + i))));
                         }
                         out->push_back(std::move(row));
                     });
}

} // namespace zev
