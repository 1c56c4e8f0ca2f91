#include "infobase/transactions/commit_marks.h"

#include "infobase/connection/database.h"
#include "infobase/tables/schema.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>

namespace zev::commitmarks {

namespace {

constexpr qint64 kKeptSeconds = 24 * 3600;
// One store in this many trims the old marks, so that the table stays small without a cost on every commit.
constexpr int kTrimEvery = 200;

QString table(const Database& db) { return db.dialect().quote(schema::commitMarks().name); }

} // namespace

DbResult write(Database& db, const QString& setId) {
    static std::atomic<int> stores{0};
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    DbResult r = db.exec(QStringLiteral("INSERT INTO %1 (setid, stored) VALUES (?, ?)").arg(table(db)), {setId, now});
    if (r && ++stores % kTrimEvery == 0)
        r = db.exec(QStringLiteral("DELETE FROM %1 WHERE stored < ?").arg(table(db)), {now - kKeptSeconds});
    return r;
}

Outcome lookUp(Database& db, const QString& setId, DbResult* why) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // The write lock is taken first: the lost session's transaction, if the server still runs it, holds it
        // until it has been stored or dropped, and only then does the mark say the truth.
        DbResult r = db.beginWrite();
        if (r) {
            const QVariant n =
                db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE setid = ?").arg(table(db)), {setId}, &r);
            db.rollbackWrite();
            if (r) return n.toLongLong() > 0 ? Outcome::Stored : Outcome::NotStored;
        }
        if (why) *why = r;
        const bool worthWaiting = r.kind == DbResult::Kind::CannotOpen || r.kind == DbResult::Kind::Busy;
        if (!worthWaiting || waited.elapsed() >= kLookupPatienceMs) return Outcome::Unknown;
        QThread::msleep(250);
    }
}

bool sameChanges(const ChangeSet& a, const ChangeSet& b) {
    if (a.id == b.id) return true;
    if (a.tables.size() != b.tables.size()) return false;
    for (const auto& [name, ta] : a.tables) {
        const auto it = b.tables.find(name);
        if (it == b.tables.end()) return false;
        const TableChanges& tb = it->second;
        // A set-wide change is told apart by its set's id alone.
        if (!ta.sets.empty() || !tb.sets.empty() || ta.rows.size() != tb.rows.size()) return false;
        for (const auto& [rid, ra] : ta.rows) {
            const auto rb = tb.rows.find(rid);
            if (rb == tb.rows.end()) return false;
            const ChangedRow& x = ra;
            const ChangedRow& y = rb->second;
            if (x.inserted != y.inserted || x.force != y.force || x.stored.version != y.stored.version ||
                x.image.deleted != y.image.deleted)
                return false;
            const int fields = ta.def ? int(ta.def->fields.size()) : 0;
            for (int i = 0; i < fields; ++i)
                if (x.image.at(i) != y.image.at(i)) return false;
        }
    }
    return true;
}

} // namespace zev::commitmarks
