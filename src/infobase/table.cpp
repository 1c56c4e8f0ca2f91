/*
 * Implements a cursor over one table that shows stored rows together with changes still waiting in
 * memory. The buffer m_pending, keyed by rid, holds the first and the present version of each
 * touched row; stepFrom asks fetch for stored rows and weighs them against the buffered ones. The
 * cursor's place is m_pos, a sort key plus an order number that parts equal keys, and it outlives
 * the current row so that stepping can resume from it. The order and the filter shape the SQL that
 * fetch caches, so changing either clears the cache. The code here only reads the database.
 */
#include "infobase/table.h"

#include "infobase/data_session.h"
#include "infobase/keys.h"
#include "infobase/storage_values.h"
#include "utilities/dates.h"

#include <QSqlQuery>
#include <limits>

namespace zev {

// What restore() brings back. The order and the filter are not part of it and stay as they are at
// that time.
struct Table::Snapshot {
    std::map<qint64, Pending> pending;
    Row current;
    Position pos;
    bool eof = true;
    bool bof = false;
    qint64 nextTemporary = -1;
};

namespace {
constexpr qint64 kEndOrder = std::numeric_limits<qint64>::max();
// The largest character, to turn a prefix into a range that an index can answer.
const QString kPrefixEnd = QString::fromUcs4(U"\U0010FFFF", 1);
} // namespace

Table::Table(DataSession& session, Database& database, const TableDef& def)
    : m_session(session), m_db(database), m_def(def), m_current(&def) {
    m_selectList = selectList();
    // The destructor uses the session again to detach, so the session must outlive the table.
    m_session.attach(this);
}

Table::~Table() { m_session.detach(this); }

QString Table::selectList() const {
    const Dialect& d = m_db.dialect();
    // rowFromQuery and rowFromReader read by position: 0 to 2 are these three, and field i is
    // column 3 + i. A column added here shifts both.
    QStringList cols{QStringLiteral("rid"), QStringLiteral("ver"), QStringLiteral("deleted")};
    for (const auto& f : m_def.fields) cols << d.quote(f.name);
    return cols.join(QStringLiteral(", "));
}

QString Table::orderColumn() const { return m_tag ? m_db.dialect().quote(m_tag->column) : QStringLiteral("rid"); }

bool Table::setOrder(const QString& tag) {
    if (tag.isEmpty()) {
        m_tag = nullptr;
        m_order.clear();
    } else {
        const TagDef* t = m_def.tag(tag);
        if (!t) return false;
        m_tag = t;
        m_order = t->name;
    }
    m_stepSql.clear();
    // The old key belongs to the old order; computing it afresh keeps the cursor on its row under
    // the new one.
    if (!m_current.isNull() && m_current.rid != 0) m_pos = positionOf(m_current);
    return true;
}

void Table::setFilter(const Filter& filter) {
    m_filter = filter;
    m_stepSql.clear();
}

// The key is computed from the row in memory and not read from its stored key column, so a
// buffered change sorts by its new values at once.
QVariant Table::keyOf(const Row& row) const {
    if (!m_tag) return row.rid;
    if (m_tag->numeric) return row.integer(m_tag->column);
    if (const KeyColumn* k = m_def.keyFor(m_tag->column)) return k->compute(row);
    return keys::upperTrimmed(row.text(m_tag->column));
}

Table::Position Table::positionOf(const Row& row) const {
    Position p;
    // Stored rows order by their rid. Temporary ones have negative rids and land just below the
    // largest number: rid -1 gives kEndOrder - 1, so among equal keys they come after the stored
    // rows.
    p.order = row.rid > 0 ? row.rid : kEndOrder + row.rid;
    p.key = m_tag ? keyOf(row) : QVariant(p.order);
    return p;
}

int Table::comparePositions(const Position& a, const Position& b) const {
    if (m_tag) {
        int c = 0;
        if (m_tag->numeric) {
            const qint64 x = a.key.toLongLong(), y = b.key.toLongLong();
            c = x < y ? -1 : (x > y ? 1 : 0);
        } else {
            // This comparison has to agree with the database's ordering of the key column, because
            // stepFrom weighs rows sorted by both.
            c = keys::compareText(a.key.toString(), b.key.toString());
        }
        if (c != 0) return c;
    }
    return a.order < b.order ? -1 : (a.order > b.order ? 1 : 0);
}

void Table::filterSql(QString& where, QVariantList& params) const {
    const Dialect& d = m_db.dialect();
    for (const auto& c : m_filter.all) {
        const QString keyColumn = m_def.keyColumnOfField(c.field);
        const QString column = d.quote(c.field);
        const QString expr = keyColumn.isEmpty() ? d.upperTrimmed(column) : d.quote(keyColumn);
        const QString value = keys::upperTrimmed(c.value.toString());
        switch (c.op) {
        case Condition::Op::SameText:
            where += QStringLiteral(" AND %1 = ?").arg(expr);
            params << storage::text(value);
            break;
        case Condition::Op::StartsWith:
            // An empty prefix adds no condition and lets every row through, unlike SameText, where
            // an empty value finds only empty texts.
            if (value.isEmpty()) break;
            where += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(expr);
            // "RO" becomes the range from "RO" up to "RO" plus the last character: ROSSI falls
            // inside, RUSSO does not.
            params << value << value + kPrefixEnd;
            break;
        case Condition::Op::Contains:
            if (value.isEmpty()) break;
            where += QStringLiteral(" AND ") + d.containsParam(expr);
            params << value;
            break;
        case Condition::Op::Equals:
            where += QStringLiteral(" AND %1 = ?").arg(column);
            params << c.value.toLongLong();
            break;
        case Condition::Op::NotEquals:
            where += QStringLiteral(" AND %1 <> ?").arg(column);
            params << c.value.toLongLong();
            break;
        }
    }
}

Row Table::rowFromQuery(const QSqlQuery& q) const {
    Row r(&m_def);
    r.rid = q.value(0).toLongLong();
    r.version = q.value(1).toLongLong();
    r.deleted = q.value(2).toLongLong() != 0;
    for (int i = 0; i < m_def.fields.size(); ++i) r.setAt(i, storage::fromStorage(m_def.fields[i], q.value(3 + i)));
    return r;
}

Row Table::rowFromReader(const Database::RowReader& reader) const {
    Row r(&m_def);
    r.rid = reader.integer(0);
    r.version = reader.integer(1);
    r.deleted = reader.integer(2) != 0;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const FieldDef& f = m_def.fields[i];
        switch (f.type) {
        case FieldType::Integer:
        case FieldType::Flag: r.putStored(i, reader.integer(3 + i)); break;
        case FieldType::Date: r.putStored(i, fromStorageDate(reader.text(3 + i))); break;
        case FieldType::DateTime: r.putStored(i, fromStorageDateTime(reader.text(3 + i))); break;
        default: r.putStored(i, reader.text(3 + i)); break;
        }
    }
    return r;
}

QList<Row> Table::fetch(From from, const Position& pos, int limit) {
    QString where = QStringLiteral("deleted = 0");
    QVariantList params;
    filterSql(where, params);
    const QString col = orderColumn();
    const bool backwards = from == From::End || from == From::Before;
    auto bindPosition = [&](const char* op) {
        // With key K and order 7, "after" means a greater key, or the same key and a rid above 7.
        // The pair is compared as a whole, so rows with equal keys are neither skipped nor
        // repeated.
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
    case From::AtOrAfter:
        where += QStringLiteral(" AND %1 >= ?").arg(col);
        params << (m_tag && m_tag->numeric ? QVariant(pos.key.toLongLong()) : storage::text(pos.key.toString()));
        break;
    }
    // One text for each kind of step, kept until setOrder or setFilter clears it. The values stay
    // out of the text and go into `params`, which is built anew each time in the order filter,
    // position, limit.
    QString& sqlText = m_stepSql[int(from)];
    if (sqlText.isEmpty()) {
        const QString dir = backwards ? QStringLiteral(" DESC") : QString();
        const QString orderBy = m_tag ? QStringLiteral("%1%2, rid%2").arg(col, dir) : QStringLiteral("rid") + dir;
        sqlText = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ?")
                      .arg(m_selectList, m_db.dialect().quote(m_def.name), where, orderBy);
    }
    params << limit;
    QList<Row> rows;
    m_db.select(sqlText, params, [&](const Database::RowReader& r) { rows << rowFromReader(r); });
    return rows;
}

std::optional<Row> Table::stepFrom(From from, const Position& pos) {
    const bool backwards = from == From::End || from == From::Before;
    // Rows waiting in the buffer may have moved in the order, so their stored copies are skipped
    // and the buffered versions compete with the first stored row.
    std::optional<Row> best;
    std::optional<Position> bestPos;
    // At most m_pending.size() of the stored rows can be skipped below, so one more is enough:
    // with two rows buffered, three are read and at least one is usable if the table has that
    // many.
    const QList<Row> stored = fetch(from, pos, int(m_pending.size()) + 1);
    for (const Row& r : stored) {
        if (m_pending.count(r.rid)) continue;
        best = r;
        bestPos = positionOf(r);
        break;
    }
    for (const auto& [rid, p] : m_pending) {
        if (p.markedDeleted || !m_filter.matches(p.current)) continue;
        const Position candidate = positionOf(p.current);
        int c = 0;
        switch (from) {
        case From::Start:
        case From::End: c = backwards ? -1 : 1; break;
        // A c above zero means that the candidate lies on the wanted side of pos; for Before the
        // sign is turned.
        case From::After: c = comparePositions(candidate, pos); break;
        case From::Before: c = -comparePositions(candidate, pos); break;
        case From::AtOrAfter: {
            Position atStart = pos;
            // With the smallest order number, a candidate whose key equals the sought one compares
            // as later, and so counts as found.
            atStart.order = std::numeric_limits<qint64>::min();
            c = comparePositions(candidate, atStart);
            break;
        }
        }
        if (c <= 0) continue;
        // The winner is the row reached first: the lowest position going forwards, the highest
        // going backwards.
        const bool better = !bestPos || (backwards ? comparePositions(candidate, *bestPos) > 0
                                                   : comparePositions(candidate, *bestPos) < 0);
        if (better) {
            best = p.current;
            bestPos = candidate;
        }
    }
    return best;
}

Row Table::withPending(const Row& stored) const {
    auto it = m_pending.find(stored.rid);
    return it == m_pending.end() ? stored : it->second.current;
}

void Table::become(const Row& row) {
    m_current = withPending(row);
    m_pos = positionOf(m_current);
    m_eof = m_bof = false;
}

void Table::becomeEof(bool atTop) {
    // The position stays, so that a step back returns to the row that was last.
    m_current = Row(&m_def);
    m_eof = !atTop;
    m_bof = atTop;
}

bool Table::first() {
    if (auto r = stepFrom(From::Start, {})) {
        become(*r);
        return true;
    }
    becomeEof(false);
    m_pos = {};
    return false;
}

bool Table::last() {
    if (auto r = stepFrom(From::End, {})) {
        become(*r);
        return true;
    }
    becomeEof(false);
    m_pos = {};
    return false;
}

bool Table::next() {
    if (m_eof) return false;
    std::optional<Row> r;
    if (m_bof) {
        // Forward from the top: the row the cursor left, when it is still there.
        if (m_pos.order == 0) return first();
        Position inclusive = m_pos;
        // One less lets "after" include the row itself: for rid 7 the search starts from 6.
        --inclusive.order;
        r = stepFrom(From::After, inclusive);
    } else {
        r = stepFrom(From::After, m_pos);
    }
    if (r) {
        become(*r);
        return true;
    }
    becomeEof(false);
    return false;
}

bool Table::previous() {
    if (m_bof) return false;
    std::optional<Row> r;
    if (m_eof) {
        // Back from end-of-file: the row the cursor left, when it is still there, else the one before.
        if (m_pos.order == 0) return last();
        Position inclusive = m_pos;
        // kEndOrder is already the greatest value, and adding to it would overflow. A failed seek
        // leaves it there.
        if (inclusive.order < kEndOrder) ++inclusive.order;
        r = stepFrom(From::Before, inclusive);
        if (r) {
            become(*r);
            return true;
        }
        return false;
    }
    r = stepFrom(From::Before, m_pos);
    if (r) {
        become(*r);
        return true;
    }
    becomeEof(true);
    return false;
}

bool Table::gotoRid(qint64 rid) {
    // The buffer is asked first: temporary rows exist only there, and a buffered version outranks
    // the stored one. The filter is not applied, so a row outside it can be reached.
    auto it = m_pending.find(rid);
    if (it != m_pending.end()) {
        if (it->second.markedDeleted) return false;
        become(it->second.current);
        return true;
    }
    if (rid <= 0) return false;
    const QString sqlText = QStringLiteral("SELECT %1 FROM %2 WHERE rid = ? AND deleted = 0")
                                .arg(m_selectList, m_db.dialect().quote(m_def.name));
    QSqlQuery& q = m_db.prepared(sqlText);
    q.bindValue(0, rid);
    std::optional<Row> found;
    if (m_db.run(q) && q.next()) found = rowFromQuery(q);
    q.finish();
    if (!found) return false;
    become(*found);
    return true;
}

QVariant Table::keyForSeek(const QVariant& key) const {
    if (m_tag && m_tag->numeric) return key.toLongLong();
    if (!m_tag) return key.toLongLong();
    return keys::upperTrimmed(key.toString());
}

// The answer says whether the key matched, not whether the cursor is on a row: with BIANCHI and
// VERDI stored, seeking ROSSI with nearWhenMissing stands on VERDI and answers false. A numeric
// tag ignores `match`.
bool Table::seek(const QVariant& key, Match match, bool nearWhenMissing) {
    Position pos;
    pos.key = keyForSeek(key);
    if (!m_tag) return gotoRid(pos.key.toLongLong());
    std::optional<Row> r = stepFrom(From::AtOrAfter, pos);
    bool matches = false;
    if (r) {
        const QVariant k = keyOf(*r);
        if (m_tag->numeric) matches = k.toLongLong() == pos.key.toLongLong();
        else if (match == Match::Prefix) matches = k.toString().startsWith(pos.key.toString());
        else matches = k.toString() == pos.key.toString();
    }
    if (matches || (r && nearWhenMissing)) {
        become(*r);
        return matches;
    }
    becomeEof(false);
    m_pos = pos;
    // The sought key with the greatest order number makes previous() go to the last row before the
    // missing key.
    m_pos.order = kEndOrder;
    return false;
}

bool Table::setValue(const QString& field, const QVariant& value) {
    const int index = m_def.fieldIndex(field);
    if (index < 0 || !onRow()) return false;
    auto it = m_pending.find(m_current.rid);
    // The first touch stores the row twice: `original` stays as it was and lets count() correct
    // the stored total, while `current` takes the changes.
    if (it == m_pending.end()) it = m_pending.emplace(m_current.rid, Pending{m_current, m_current, false, false}).first;
    it->second.current.setAt(index, value);
    // Only the one field: copying the whole row at every keystroke would cost a hundred values.
    m_current.setAt(index, it->second.current.at(index));
    return true;
}

void Table::append() {
    Row r(&m_def);
    // Temporary rids count downwards through the negative numbers, so they can't meet a stored
    // rid, which is positive.
    r.rid = m_nextTemporary--;
    m_pending.emplace(r.rid, Pending{r, r, true, false});
    become(r);
}

bool Table::markDeleted() {
    if (!onRow()) return false;
    auto it = m_pending.find(m_current.rid);
    if (it == m_pending.end()) it = m_pending.emplace(m_current.rid, Pending{m_current, m_current, false, false}).first;
    // The row stays in the buffer and under the cursor; stepping and gotoRid pass over it from now
    // on.
    it->second.markedDeleted = true;
    it->second.current.deleted = true;
    m_current.deleted = true;
    return true;
}

bool Table::currentIsAppended() const {
    auto it = m_pending.find(m_current.rid);
    return it != m_pending.end() && it->second.appended;
}

bool Table::currentIsChanged() const { return m_pending.count(m_current.rid) > 0; }

void Table::revert() {
    const qint64 rid = m_current.rid;
    const bool wasAppended = currentIsAppended();
    // Drops the changes to every buffered row of this table, not just the current one.
    m_pending.clear();
    if (wasAppended) {
        // The row that was being added is gone; stand where it would have been.
        if (!next() && !previous()) becomeEof(false);
        return;
    }
    // Reads the stored row again; if it is gone, the cursor moves to the following row, or else to
    // the one before.
    if (rid > 0 && !gotoRid(rid)) {
        if (!next()) previous();
    }
}

DbResult Table::refresh() {
    if (!onRow() || m_current.rid < 0) return DbResult::success();
    const qint64 rid = m_current.rid;
    // There is no test of the deleted mark, so a row marked by another workstation is loaded with
    // its mark and does not count as gone.
    const QString sqlText =
        QStringLiteral("SELECT %1 FROM %2 WHERE rid = ?").arg(m_selectList, m_db.dialect().quote(m_def.name));
    QSqlQuery& q = m_db.prepared(sqlText);
    q.bindValue(0, rid);
    DbResult r = m_db.run(q);
    std::optional<Row> found;
    if (r && q.next()) found = rowFromQuery(q);
    q.finish();
    if (!r) return r;
    if (!found) return DbResult::error(QStringLiteral("row %1 of %2 is gone").arg(rid).arg(m_def.name));
    auto it = m_pending.find(rid);
    // With changes waiting, the buffered version stays untouched and the call only proves that the
    // row still exists.
    if (it == m_pending.end()) {
        m_current = *found;
        m_pos = positionOf(m_current);
    }
    return DbResult::success();
}

// Counts rows marked deleted too and ignores the filter, unlike count().
qint64 Table::reccount() {
    qint64 appended = 0;
    for (const auto& [rid, p] : m_pending) appended += p.appended ? 1 : 0;
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(m_db.dialect().quote(m_def.name))).toLongLong() +
           appended;
}

qint64 Table::count() {
    QString where = QStringLiteral("deleted = 0");
    QVariantList params;
    filterSql(where, params);
    qint64 n = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(m_db.dialect().quote(m_def.name), where),
                           params)
                   .toLongLong();
    for (const auto& [rid, p] : m_pending) {
        // Takes back what the database counted for the stored version, then adds the buffered one.
        // A row edited out of the filter gives -1, one that still fits gives -1 + 1 = 0, a fitting
        // new one +1. The filter's matches() and filterSql must therefore agree.
        if (!p.appended && !p.original.deleted && m_filter.matches(p.original)) --n;
        if (!p.markedDeleted && m_filter.matches(p.current)) ++n;
    }
    return n;
}

// Reads ahead without moving the cursor. The rows come nearest first, so backwards they are in
// descending order, and the current row, when included, counts among the n.
QList<Row> Table::window(int n, bool forward, bool includeCurrent) {
    QList<Row> out;
    if (n <= 0) return out;
    if (includeCurrent && onRow()) out << m_current;
    Position pos = m_pos;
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

std::shared_ptr<Table::Snapshot> Table::snapshot() const {
    auto s = std::make_shared<Snapshot>();
    s->pending = m_pending;
    s->current = m_current;
    s->pos = m_pos;
    s->eof = m_eof;
    s->bof = m_bof;
    s->nextTemporary = m_nextTemporary;
    return s;
}

void Table::restore(const Snapshot& s) {
    m_pending = s.pending;
    m_current = s.current;
    m_pos = s.pos;
    m_eof = s.eof;
    m_bof = s.bof;
    m_nextTemporary = s.nextTemporary;
    // The stored row may have been restored underneath by the rollback: show what is stored now.
    if (onRow() && m_current.rid > 0 && !m_pending.count(m_current.rid)) {
        // A failed gotoRid leaves the restored m_pos in place, so the neighbours are found from
        // there.
        if (!gotoRid(m_current.rid)) {
            if (!next()) previous();
        }
    }
}

} // namespace zev
