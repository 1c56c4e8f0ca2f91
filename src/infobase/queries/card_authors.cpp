/*
 * Counts in one statement, upper-trimming the stored author in the database and the given one
 * here, so that both sides compare in the same form.
 */
#include "infobase/queries/card_authors.h"

#include "infobase/connection/database.h"
#include "infobase/tables/keys.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/storage_values.h"

namespace zev {

qint64 cardsNotCreatedBy(Database& db, const QString& author, DbResult* result) {
    const Dialect& d = db.dialect();
    DbResult r;
    const QVariant count =
        db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 <> ?")
                      .arg(d.quote(schema::contatto().name), d.upperTrimmed(d.quote(fields::contatto::createdby))),
                  {storage::text(keys::upperTrimmed(author))}, &r);
    if (result) *result = r;
    // -1 keeps a failed count apart from a true 0.
    return r ? count.toLongLong() : -1;
}

} // namespace zev
