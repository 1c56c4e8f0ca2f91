/*
 * Keeps a running count and the latest moment of refused logins in one table, looked up by the
 * upper-trimmed user code. The two readers add up the rows of a code and hand back nothing at all
 * when the read fails. The three writers each open a write of their own through `beginCounting`
 * and end it through `finish`, which commits or rolls back according to the result handed to it.
 * Every function first asks whether the table exists, and only the one that counts a failure
 * treats its absence as an error.
 */
#include "infobase/queries/login_failures.h"

#include "infobase/connection/database.h"
#include "infobase/tables/keys.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/storage_values.h"

namespace zev {

namespace {

// The moments are written and read through this one field definition, so both directions use the
// same stored form.
const FieldDef& lastField() {
    const TableDef& t = schema::loginFailures();
    return t.field(t.fieldIndex(fields::loginFailures::lastfail));
}

QString table(const Database& db) {
    return db.dialect().quote(schema::loginFailures().name);
}

// The short write of one count, tried again while another workstation holds the base for a moment.
DbResult beginCounting(Database& db) {
    DbResult r = db.beginWrite();
    // Only a busy base is tried again, up to five times after the first attempt, so six in all;
    // any other failure goes back at once. The loop itself does not pause between attempts.
    for (int attempt = 0; !r && r.kind == DbResult::Kind::Busy && attempt < 5; ++attempt)
        r = db.beginWrite();
    return r;
}

// Must be the last step of every write that `beginCounting` opened, or the base stays held. After
// a failure the first error is returned, not the outcome of the rollback; otherwise the commit
// decides, so a commit that fails is reported as a failure.
DbResult finish(Database& db, DbResult r) {
    if (!r) {
        db.rollbackWrite();
        return r;
    }
    return db.commitWrite();
}

} // namespace

LoginFailures loginFailuresOf(Database& db, const QString& userCode, DbResult* result) {
    LoginFailures out;
    // Set before the early return below, so that the caller never reads an old value from
    // `result`.
    if (result) *result = DbResult::success();
    if (!db.tableExists(schema::loginFailures().name)) return out;
    const DbResult r =
        db.select(QStringLiteral("SELECT failures, lastfail FROM %1 WHERE deleted = 0 AND k_uname = ?").arg(table(db)),
                  {storage::text(keys::upperTrimmed(userCode))}, [&](const Database::RowReader& row) {
                      // One row a code; should two ever be there, their counts add up.
                      out.count += int(row.integer(0));
                      const QDateTime when = storage::fromStorage(lastField(), row.text(1)).toDateTime();
                      // An invalid `last` stands for none seen yet, so the first row sets it and
                      // later rows only move it forward.
                      if (!out.last.isValid() || when > out.last) out.last = when;
                  });
    if (result) *result = r;
    return r ? out : LoginFailures{};
}

QHash<QString, LoginFailures> allLoginFailures(Database& db, DbResult* result) {
    QHash<QString, LoginFailures> out;
    if (result) *result = DbResult::success();
    if (!db.tableExists(schema::loginFailures().name)) return out;
    const DbResult r = db.select(
        QStringLiteral("SELECT k_uname, failures, lastfail FROM %1 WHERE deleted = 0 AND failures > 0").arg(table(db)),
        {}, [&](const Database::RowReader& row) {
            // The subscript makes an empty entry the first time a code is met, so rows of the same
            // code add to one entry. Codes whose count is 0 are not in the map.
            LoginFailures& f = out[row.text(0)];
            f.count += int(row.integer(1));
            const QDateTime when = storage::fromStorage(lastField(), row.text(2)).toDateTime();
            if (!f.last.isValid() || when > f.last) f.last = when;
        });
    if (result) *result = r;
    return r ? out : QHash<QString, LoginFailures>{};
}

DbResult countLoginFailure(Database& db, const QString& userCode, const QDateTime& when, int* count) {
    // Fails where the other functions succeed: a refusal that cannot be counted must not look
    // counted.
    if (!db.tableExists(schema::loginFailures().name))
        return DbResult::error(QStringLiteral("the information base keeps no count of refused logins"));
    const QString key = keys::upperTrimmed(userCode);
    const QVariant moment = storage::toStorage(lastField(), when);
    DbResult r = beginCounting(db);
    if (!r) return r;
    // Inside the write the count cannot change under us: the file is held, the server's writers queue up.
    const qint64 rows =
        db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE deleted = 0 AND k_uname = ?").arg(table(db)),
                  {storage::text(key)}, &r)
            .toLongLong();
    // A code with a row that says 2 goes to 3; a code without one gets a new row that says 1. If
    // the query before it failed, neither branch runs and `finish` rolls back.
    if (r && rows > 0)
        r = db.exec(QStringLiteral("UPDATE %1 SET failures = failures + 1, lastfail = ?, ver = ver + 1 "
                                   "WHERE deleted = 0 AND k_uname = ?")
                        .arg(table(db)),
                    {moment, storage::text(key)});
    else if (r)
        r = db.exec(
            QStringLiteral("INSERT INTO %1 (uname, failures, lastfail, k_uname) VALUES (?, 1, ?, ?)").arg(table(db)),
            {storage::text(key), moment, storage::text(key)});
    // Read within the same write, so it includes this refusal and no one else's later one. It is
    // filled before the commit, so it holds only when the function returns success.
    if (r && count)
        *count =
            db.scalar(QStringLiteral("SELECT sum(failures) FROM %1 WHERE deleted = 0 AND k_uname = ?").arg(table(db)),
                      {storage::text(key)}, &r)
                .toInt();
    return finish(db, r);
}

// Touches only a moment later than `now` and leaves the number of failures alone. With `now` at
// 10:00, a stored 10:30 becomes 10:00 and a stored 09:50 stays. No matching row is a success too.
DbResult settleFutureLoginFailure(Database& db, const QString& userCode, const QDateTime& now) {
    if (!db.tableExists(schema::loginFailures().name)) return DbResult::success();
    const QVariant moment = storage::toStorage(lastField(), now);
    DbResult r = beginCounting(db);
    if (!r) return r;
    // The stored moments are ISO texts of one width: their order as texts is their order in time.
    r = db.exec(
        QStringLiteral("UPDATE %1 SET lastfail = ?, ver = ver + 1 WHERE deleted = 0 AND k_uname = ? AND lastfail > ?")
            .arg(table(db)),
        {moment, storage::text(keys::upperTrimmed(userCode)), moment});
    return finish(db, r);
}

DbResult clearLoginFailures(Database& db, const QString& userCode) {
    if (!db.tableExists(schema::loginFailures().name)) return DbResult::success();
    DbResult r = beginCounting(db);
    if (!r) return r;
    // The rows are removed outright, those marked deleted included, so the next refusal starts
    // again with a new row at 1.
    r = db.exec(QStringLiteral("DELETE FROM %1 WHERE k_uname = ?").arg(table(db)),
                {storage::text(keys::upperTrimmed(userCode))});
    return finish(db, r);
}

} // namespace zev
