#include "infobase/transactions/card_erasure.h"

#include "infobase/connection/database.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/storage_values.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSqlQuery>

namespace zev {

namespace {

DbResult removeRows(Database& db, const QString& sqlText, qint64 number, qint64* removed) {
    QSqlQuery& q = db.prepared(sqlText);
    q.bindValue(0, number);
    DbResult r = db.run(q);
    if (r) *removed += q.numRowsAffected();
    q.finish();
    return r;
}

} // namespace

DbResult eraseCard(Database& db, qint64 number, ErasedCard* out) {
    if (out) *out = {};
    if (number <= 0) return DbResult::withReason(QStringLiteral("numero di scheda non valido: %1.").arg(number));
    const Dialect& d = db.dialect();
    const bool file = !db.isPostgreSql();
    // A file keeps what a removed row held in its free pages until they are used again: they are overwritten
    // with zeros instead, for this connection while the erasure runs.
    if (file && !db.exec(QStringLiteral("PRAGMA secure_delete = ON"))) return DbResult::error(QStringLiteral("secure_delete"));
    auto restore = qScopeGuard([&] {
        if (file) db.exec(QStringLiteral("PRAGMA secure_delete = OFF"));
    });
    DbResult r = db.beginWrite();
    for (int attempt = 0; !r && r.kind == DbResult::Kind::Busy && attempt < 20; ++attempt) r = db.beginWrite();
    if (!r) return r;
    auto fail = [&db](const DbResult& why) {
        db.rollbackWrite();
        return why;
    };
    qint64 removed = 0;
    QStringList touched;
    for (const schema::CardReference& ref : schema::cardReferences()) {
        if (!db.tableExists(ref.table)) continue;
        const qint64 before = removed;
        r = removeRows(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(d.quote(ref.table), d.quote(ref.column)),
                       number, &removed);
        if (!r) return fail(r);
        if (removed > before) touched << ref.table;
    }
    if (removed == 0) return fail(DbResult::withReason(QStringLiteral("nessuna scheda ha il numero %1.").arg(number)));
    // An index's inner pages may still hold a copy of a removed key: the indexes of what was touched are made
    // anew, and their old pages overwritten with the rest.
    if (file)
        for (const QString& table : touched)
            if (r = db.exec(QStringLiteral("REINDEX %1").arg(d.quote(table))); !r) return fail(r);
    const Database::ChangeAuthor& author = db.changeAuthor();
    namespace e = fields::erasures;
    r = db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
                    .arg(d.quote(tables::erasures), d.quote(e::ewhen), d.quote(e::euser), d.quote(e::ews), d.quote(e::ecard)),
                {storage::momentToText(QDateTime::currentDateTime()), storage::text(author.user),
                 storage::text(author.workstation), number});
    if (!r) return fail(r);
    r = db.commitWrite();
    if (!r) return fail(r);
    if (out) out->rows = removed;
    return DbResult::success();
}

} // namespace zev
