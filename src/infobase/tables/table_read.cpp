// Reading stored rows for a cursor: a page of rows per statement, read ahead in the direction of the walk,
// with this session's waiting changes laid over what storage holds.
#include "infobase/transactions/data_session.h"
#include "infobase/tables/storage_values.h"
#include "infobase/tables/table.h"

#include <QSqlQuery>
#include <algorithm>
#include <limits>

namespace zev {

namespace {
// Pages double from 1 up to 128, so a single step reads one row while a long walk needs few
// statements: seven pages (1+2+4+8+16+32+64) bring 127 rows.
constexpr int kFirstPage = 1;
constexpr int kLargestPage = 128;
} // namespace

// Null means that no change set has to be laid over storage for this table, and callers test for
// it.
const TableChanges* Table::waiting() const {
    if (m_db.outsideTransactions()) return nullptr;
    return m_session.changesOf(m_db, m_def.name);
}

// For such a row the copy in storage is not what the session sees, so storedStep and
// countByWalking pass over it.
bool Table::shadowed(qint64 rid, const TableChanges* w) const {
    return m_pending.count(rid) > 0 || (w && w->rows.count(rid) > 0);
}

// The nearest layer wins: the buffer, then the change set's image, then storage with the set-wide
// changes applied. An image is returned as it is because updateAll writes its changes into the
// images directly.
Row Table::seen(const Row& stored, const TableChanges* w) const {
    if (auto it = m_pending.find(stored.rid); it != m_pending.end()) return it->second.current;
    if (!w) return stored;
    if (auto it = w->rows.find(stored.rid); it != w->rows.end()) return it->second.image;
    Row r = stored;
    w->applySets(r);
    return r;
}

QSet<QString> Table::filterFieldsChangedBySets(const TableChanges* w) const {
    QSet<QString> out;
    if (!w || w->sets.empty()) return out;
    for (const auto& c : m_filter.all)
        if (w->setsAssign(c.field)) out << c.field.toLower();
    return out;
}

void Table::readFailedWith(const DbResult& r) { m_lastError = r; }

std::optional<QList<Row>> Table::fetch(From from, const Position& pos, int limit) {
    // A filter condition on a field that a waiting set-wide change assigns is checked on the rows as this
    // session sees them, not by the statement.
    const QSet<QString> leaveOut = filterFieldsChangedBySets(waiting());
    // The cached statements were built with the other set of conditions, so they are dropped when
    // the fields left out change.
    if (leaveOut != m_stepSqlLeavesOut) {
        m_stepSql.clear();
        m_stepSqlLeavesOut = leaveOut;
    }
    const Dialect& d = m_db.dialect();
    QString where = QStringLiteral("deleted = 0");
    QVariantList params;
    filterSql(where, params, leaveOut);
    const QString col = orderColumn();
    const bool backwards = from == From::End || from == From::Before;
    // With a tag the key and rid are compared as a pair, so rows sharing a key are neither skipped
    // nor repeated: after ('A100', 12) comes ('A100', 13), then the next key.
    auto bindPosition = [&](const char* op) {
        if (m_tag) {
            where += QStringLiteral(" AND (%1, rid) %2 (?, ?)").arg(col, QLatin1String(op));
            params << (m_tag->numeric ? QVariant(pos.key.toLongLong()) : storage::text(pos.key.toString())) << pos.order;
        } else {
            where += QStringLiteral(" AND rid %1 ?").arg(QLatin1String(op));
            params << pos.order;
        }
    };
    switch (from) {
    case From::Start:
    case From::End: break;
    case From::After: bindPosition(">"); break;
    case From::Before: bindPosition("<"); break;
    // Only the key is compared, so every row with an equal key qualifies, whatever its rid.
    case From::AtOrAfter:
        where += QStringLiteral(" AND %1 >= ?").arg(col);
        params << (m_tag && m_tag->numeric ? QVariant(pos.key.toLongLong()) : storage::text(pos.key.toString()));
        break;
    }
    // One text is kept for each kind of start and reused with fresh parameters. The conditions are
    // still put together on each call because that also collects the parameters, in the order of
    // their marks, and the reused text holds only while filter and order stay the same.
    QString& sqlText = m_stepSql[int(from)];
    if (sqlText.isEmpty()) {
        const QString dir = backwards ? QStringLiteral(" DESC") : QString();
        // Rid breaks ties in the same direction as the key, which the pair comparison above relies
        // on.
        const QString orderBy = m_tag ? QStringLiteral("%1%2, rid%2").arg(col, dir) : QStringLiteral("rid") + dir;
        const QString index = m_tag ? d.quote(m_def.name + QLatin1Char('_') + m_tag->name) : QString();
        sqlText = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ?")
                      .arg(m_selectList, d.walkSource(d.quote(m_def.name), index), where, orderBy);
    }
    params << limit;
    QList<Row> rows;
    const DbResult r = m_db.select(sqlText, params, [&](const Database::RowReader& q) { rows << rowFromReader(q); });
    // No value means the read failed; an empty list means there are no rows that way.
    if (!r) {
        readFailedWith(r);
        return std::nullopt;
    }
    return rows;
}

// Tells whether the rows in memory can answer the step without a statement. Walking forward with
// bound 10 and rows 11 to 14, positions 10 to 14 are covered, 9 is not, and 15 is covered only if
// the read reached the end.
bool Table::readAheadCovers(From from, const Position& pos, bool backwards) const {
    const ReadAhead& a = m_ahead;
    if (!a.valid || a.backwards != backwards) return false;
    // Once pages have been dropped, or the read began in the middle, the first row of the walk is
    // no longer known to be in memory.
    if (from == From::Start || from == From::End) return !a.bounded;
    // The asked position must lie inside what was read: not before the bound, not past the last row read. A
    // position on the last row read is covered too: the rows after it are read on as the next page.
    const int sign = backwards ? -1 : 1;
    if (a.bounded && sign * comparePositions(pos, a.bound) < 0) return false;
    // Also keeps back() from being called on an empty list.
    if (a.complete || a.positions.empty()) return a.complete;
    return sign * comparePositions(pos, a.positions.back()) <= 0;
}

bool Table::fillReadAhead(From from, const Position& pos, bool backwards) {
    const std::optional<QList<Row>> rows = fetch(from, pos, kFirstPage);
    if (!rows) return false;
    ReadAhead& a = m_ahead;
    a.valid = true;
    a.backwards = backwards;
    a.bounded = from != From::Start && from != From::End;
    a.bound = pos;
    // The lowest order puts the bound before every row with the same key, so the first of them
    // counts as lying after it.
    if (from == From::AtOrAfter) a.bound.order = std::numeric_limits<qint64>::min();
    a.rows.assign(rows->begin(), rows->end());
    a.positions.clear();
    for (const Row& r : a.rows) a.positions.push_back(positionOf(r));
    a.page = kFirstPage;
    // Fewer rows than asked for means the end was reached. With a first page of one, that is known
    // only when nothing came back.
    a.complete = rows->size() < kFirstPage;
    return true;
}

// Call it only with rows in memory, since the last one is where the next page starts; storedStep
// returns before this when there are none.
bool Table::extendReadAhead() {
    // The next page, in place of the rows already walked past: a walk through the whole table holds one page.
    ReadAhead& a = m_ahead;
    a.page = std::min(a.page * 2, kLargestPage);
    const Position last = a.positions.back();
    const std::optional<QList<Row>> rows = fetch(a.backwards ? From::Before : From::After, last, a.page);
    if (!rows) return false;
    // The page no longer begins at the start of the walk, so From::Start and From::End must read
    // anew.
    a.bounded = true;
    a.bound = last;
    a.rows.assign(rows->begin(), rows->end());
    a.positions.clear();
    for (const Row& r : a.rows) a.positions.push_back(positionOf(r));
    a.complete = rows->size() < a.page;
    return true;
}

std::optional<Row> Table::storedStep(From from, const Position& pos, const TableChanges* w) {
    const bool backwards = from == From::End || from == From::Before;
    // Taken before any row is read, so the stamp kept with the rows is not newer than they are. A
    // stamp of 0 rules out reuse: the rows are read again at each call.
    const quint64 storageStamp = m_db.changeStamp();
    if (storageStamp == 0 || storageStamp != m_ahead.storageStamp || m_session.generation() != m_ahead.sessionStamp)
        m_ahead.valid = false;
    Position bound = pos;
    if (from == From::AtOrAfter) bound.order = std::numeric_limits<qint64>::min();
    if (!readAheadCovers(from, bound, backwards)) {
        if (!fillReadAhead(from, pos, backwards)) return std::nullopt;
        m_ahead.storageStamp = storageStamp;
        m_ahead.sessionStamp = m_session.generation();
    }
    // The first row read past the asked position.
    size_t i = 0;
    if (from != From::Start && from != From::End) {
        const int sign = backwards ? -1 : 1;
        // Positions are sorted in walking direction, and `sign` turns the comparison round for a
        // descending walk. Asked for what follows 12 among 11, 12 and 13, this gives index 2;
        // after 13 it gives 3, past the end, and the loop below reads the next page.
        i = size_t(std::partition_point(m_ahead.positions.begin(), m_ahead.positions.end(),
                                        [&](const Position& p) { return sign * comparePositions(p, bound) <= 0; }) -
                   m_ahead.positions.begin());
    }
    // Otherwise the statement has already applied the whole filter.
    const bool checkFilter = !filterFieldsChangedBySets(w).isEmpty();
    for (;;) {
        for (; i < m_ahead.rows.size(); ++i) {
            const Row& r = m_ahead.rows[i];
            if (shadowed(r.rid, w)) continue;
            Row v = seen(r, w);
            if (checkFilter && !m_filter.matches(v)) continue;
            return v;
        }
        // No row is returned both at the end and after a failed read; m_lastError tells the two
        // apart.
        if (m_ahead.complete || m_ahead.rows.empty()) return std::nullopt;
        if (!extendReadAhead()) return std::nullopt;
        i = 0;
    }
}

// Gives the row purely as storage has it, with neither buffer nor change set laid over. An absent
// row and a failed read both give nothing, but the failure is left in m_lastError.
std::optional<Row> Table::readStored(qint64 rid, bool deletedToo) {
    const QString sqlText = QStringLiteral("SELECT %1 FROM %2 WHERE rid = ?%3")
                                .arg(m_selectList, m_db.dialect().quote(m_def.name),
                                     deletedToo ? QString() : QStringLiteral(" AND deleted = 0"));
    std::optional<Row> found;
    const DbResult r = m_db.select(sqlText, {rid}, [&](const Database::RowReader& q) { found = rowFromReader(q); });
    if (!r) readFailedWith(r);
    return found;
}

qint64 Table::countByWalking() {
    // Only when a filter field is assigned by a waiting set-wide change: the statement cannot count those.
    qint64 n = 0;
    Position pos;
    From from = From::Start;
    for (;;) {
        const std::optional<QList<Row>> rows = fetch(from, pos, kLargestPage * 8);
        if (!rows) return 0;
        const TableChanges* w = waiting();
        // Shadowed rows are left to count(), which adds them by their present state.
        for (const Row& r : *rows)
            if (!shadowed(r.rid, w) && m_filter.matches(seen(r, w))) ++n;
        if (rows->size() < kLargestPage * 8) break;
        pos = positionOf(rows->last());
        from = From::After;
    }
    return n;
}

// Filter and deletion marks in storage are ignored: 100 stored rows, 7 of them marked deleted, and
// 2 rows added in the buffer give 102.
qint64 Table::reccount() {
    m_lastError = DbResult::success();
    qint64 added = 0;
    for (const auto& [rid, p] : m_pending) added += p.appended && !p.markedDeleted ? 1 : 0;
    if (const TableChanges* w = waiting())
        for (const auto& [rid, c] : w->rows) {
            const auto p = m_pending.find(rid);
            // A row added earlier in the transaction drops out once the buffer marks it deleted.
            added += c.inserted && (p == m_pending.end() || !p->second.markedDeleted) ? 1 : 0;
        }
    DbResult r;
    const qint64 stored =
        m_db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(m_db.dialect().quote(m_def.name)), {}, &r).toLongLong();
    if (!r) readFailedWith(r);
    return stored + added;
}

qint64 Table::count() {
    m_lastError = DbResult::success();
    const TableChanges* w = waiting();
    qint64 n = 0;
    // A walk leaves out the rows held in the change set and the buffer; a count of the statement has them as
    // storage holds them.
    const bool walked = !filterFieldsChangedBySets(w).isEmpty();
    if (walked) {
        n = countByWalking();
    } else {
        QString where = QStringLiteral("deleted = 0");
        QVariantList params;
        filterSql(where, params);
        DbResult r;
        n = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(m_db.dialect().quote(m_def.name), where), params, &r)
                .toLongLong();
        if (!r) {
            readFailedWith(r);
            return 0;
        }
    }
    // countByWalking returns 0 on a failed read, and the corrections below must not be added to
    // that.
    if (readFailed()) return 0;
    // The rows held in the change set and the buffer count as they will be stored, not as storage has them.
    auto correct = [&](const Row& before, bool storedBefore, const Row& now) {
        // Takes back what the statement counted. If 10 rows match in storage and a buffered edit
        // moves one out of the filter, 10 - 1 + 0 gives 9. A walk never counted the row, so
        // nothing is taken off.
        if (storedBefore && !walked && !before.deleted && m_filter.matches(before)) --n;
        if (!now.deleted && m_filter.matches(now)) ++n;
    };
    std::map<qint64, std::pair<Row, bool>> before; // rid -> as storage has it, and whether it is stored
    if (w)
        for (const auto& [rid, c] : w->rows) before[rid] = {c.stored, !c.inserted};
    // The change set's base goes first: for a row already changed in the transaction, the buffer's
    // original need not be what storage holds.
    for (const auto& [rid, p] : m_pending)
        if (!before.count(rid)) before[rid] = {p.original, !p.appended};
    for (const auto& [rid, b] : before) {
        Row now = b.first;
        // The buffer is newer than the image. A rid without a buffer entry can only have come from
        // the change set, so `w` is not null in the other branch.
        if (auto it = m_pending.find(rid); it != m_pending.end()) now = it->second.current;
        else now = w->rows.at(rid).image;
        if (auto it = m_pending.find(rid); it != m_pending.end() && it->second.markedDeleted) now.deleted = true;
        correct(b.first, b.second, now);
    }
    return n;
}

// Walks on a local copy of the position and assigns neither m_pos nor m_current. Rows come in
// walking order, so going backwards the nearest is first. The list is shorter than n at the end of
// the rows or after a failed read.
QList<Row> Table::window(int n, bool forward, bool includeCurrent) {
    QList<Row> out;
    if (n <= 0) return out;
    m_lastError = DbResult::success();
    if (includeCurrent && onRow()) out << m_current;
    Position pos = m_pos;
    // Off a row, a non-zero order still marks a place to go on from; without one the walk begins
    // at the first or last row.
    bool started = onRow() || m_pos.order != 0;
    while (out.size() < n) {
        std::optional<Row> r = started ? stepFrom(forward ? From::After : From::Before, pos)
                                       : stepFrom(forward ? From::Start : From::End, {});
        if (!r) break;
        const Row shown = withPending(*r);
        out << shown;
        pos = positionOf(shown);
        started = true;
    }
    return out;
}

} // namespace zev
