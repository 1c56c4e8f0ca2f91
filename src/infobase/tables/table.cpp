#include "infobase/tables/table.h"

#include "infobase/transactions/data_session.h"
#include "infobase/tables/filter_sql.h"
#include "infobase/tables/keys.h"
#include "infobase/tables/storage_values.h"

#include <QSqlQuery>
#include <limits>

namespace zev {

struct Table::Snapshot {
    std::map<qint64, Pending> pending;
    Row current;
    Position pos;
    bool eof = true;
    bool bof = false;
};

namespace {
constexpr qint64 kEndOrder = std::numeric_limits<qint64>::max();
// Rows that exist only in a buffer or a change set come after every stored one, in the order they were added.
constexpr qint64 kTemporaryOrder = qint64(1) << 62;
} // namespace

Table::Table(DataSession& session, Database& database, const TableDef& def)
    : m_session(session), m_db(database), m_def(def), m_current(&def) {
    m_selectList = selectList();
    m_session.attach(this);
}

Table::~Table() { m_session.detach(this); }

QString Table::selectList() const {
    const Dialect& d = m_db.dialect();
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
    m_ahead.valid = false;
    if (!m_current.isNull() && m_current.rid != 0) m_pos = positionOf(m_current);
    return true;
}

void Table::setFilter(const Filter& filter) {
    m_filter = filter;
    m_stepSql.clear();
    m_ahead.valid = false;
}

QVariant Table::keyOf(const Row& row) const {
    if (!m_tag) return row.rid;
    if (m_tag->numeric) return row.integer(m_tag->column);
    if (const KeyColumn* k = m_def.keyFor(m_tag->column)) return k->compute(row);
    return keys::upperTrimmed(row.text(m_tag->column));
}

Table::Position Table::positionOf(const Row& row) const {
    Position p;
    p.order = row.rid > 0 ? row.rid : kTemporaryOrder - row.rid;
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
            c = keys::compareText(a.key.toString(), b.key.toString());
        }
        if (c != 0) return c;
    }
    return a.order < b.order ? -1 : (a.order > b.order ? 1 : 0);
}

void Table::filterSql(QString& where, QVariantList& params, const QSet<QString>& leaveOut) const {
    appendFilterSql(m_db.dialect(), m_def, m_filter, where, params, leaveOut);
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
    Row r(&m_def, Row::FromStorage{});
    r.rid = reader.integer(0);
    r.version = reader.integer(1);
    r.deleted = reader.integer(2) != 0;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const FieldDef& f = m_def.fields[i];
        switch (f.type) {
        case FieldType::Integer:
        case FieldType::Flag: r.appendStored(reader.integer(3 + i)); break;
        case FieldType::Date: r.appendStored(storage::dateFromText(reader.text(3 + i))); break;
        case FieldType::DateTime: r.appendStored(storage::momentFromText(reader.text(3 + i))); break;
        default: r.appendStored(reader.text(3 + i)); break;
        }
    }
    return r;
}

std::optional<Row> Table::stepFrom(From from, const Position& pos) {
    const bool backwards = from == From::End || from == From::Before;
    const TableChanges* w = waiting();
    std::optional<Row> best = storedStep(from, pos, w);
    if (readFailed()) return std::nullopt;
    std::optional<Position> bestPos;
    if (best) bestPos = positionOf(*best);
    // Rows held in the buffer or the change set may have moved in the order, so their stored copies were
    // skipped and the rows as they will be stored compete with the first stored row.
    auto consider = [&](const Row& row) {
        if (row.deleted || !m_filter.matches(row)) return;
        const Position candidate = positionOf(row);
        int c = 0;
        switch (from) {
        case From::Start:
        case From::End: c = 1; break;
        case From::After: c = comparePositions(candidate, pos); break;
        case From::Before: c = -comparePositions(candidate, pos); break;
        case From::AtOrAfter: {
            Position atStart = pos;
            atStart.order = std::numeric_limits<qint64>::min();
            c = comparePositions(candidate, atStart);
            break;
        }
        }
        if (c <= 0) return;
        const bool better = !bestPos || (backwards ? comparePositions(candidate, *bestPos) > 0
                                                   : comparePositions(candidate, *bestPos) < 0);
        if (better) {
            best = row;
            bestPos = candidate;
        }
    };
    for (const auto& [rid, p] : m_pending)
        if (!p.markedDeleted) consider(p.current);
    if (w)
        for (const auto& [rid, c] : w->rows)
            if (!m_pending.count(rid)) consider(c.image);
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

bool Table::toEdge(From edge) {
    m_lastError = DbResult::success();
    if (auto r = stepFrom(edge, {})) {
        become(*r);
        return true;
    }
    if (readFailed()) return false;
    becomeEof(false);
    m_pos = {};
    return false;
}

bool Table::first() { return toEdge(From::Start); }

bool Table::last() { return toEdge(From::End); }

bool Table::next() {
    m_lastError = DbResult::success();
    std::optional<Row> r;
    if (m_eof) {
        // Past the end, storage is read again: another workstation may have stored rows since. A table that was
        // empty has no position yet and starts from its first row; one that walked past its last row goes on
        // after that row. Past a key that was sought and not found the cursor stays at end-of-file.
        if (m_pos.order == kEndOrder) return false;
        if (m_pos.order == 0) return first();
        r = stepFrom(From::After, m_pos);
        if (r) become(*r);
        return bool(r);
    }
    if (m_bof) {
        // Forward from the top: the row the cursor left, when it is still there.
        if (m_pos.order == 0) return first();
        Position inclusive = m_pos;
        --inclusive.order;
        r = stepFrom(From::After, inclusive);
    } else {
        r = stepFrom(From::After, m_pos);
    }
    if (r) {
        become(*r);
        return true;
    }
    if (!readFailed()) becomeEof(false);
    return false;
}

bool Table::previous() {
    m_lastError = DbResult::success();
    if (m_bof) return false;
    std::optional<Row> r;
    if (m_eof) {
        // Back from end-of-file: the row the cursor left, when it is still there, else the one before.
        if (m_pos.order == 0) return last();
        Position inclusive = m_pos;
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
    if (!readFailed()) becomeEof(true);
    return false;
}

bool Table::gotoRid(qint64 rid) {
    m_lastError = DbResult::success();
    if (auto it = m_pending.find(rid); it != m_pending.end()) {
        if (it->second.markedDeleted) return false;
        become(it->second.current);
        return true;
    }
    const TableChanges* w = waiting();
    if (w)
        if (auto it = w->rows.find(rid); it != w->rows.end()) {
            if (it->second.image.deleted) return false;
            become(it->second.image);
            return true;
        }
    if (rid <= 0) return false;
    const std::optional<Row> found = readStored(rid, false);
    if (!found) return false;
    become(seen(*found, w));
    return true;
}

QVariant Table::keyForSeek(const QVariant& key) const {
    if (m_tag && m_tag->numeric) return key.toLongLong();
    if (!m_tag) return key.toLongLong();
    return keys::upperTrimmed(key.toString());
}

bool Table::seek(const QVariant& key, Match match, bool nearWhenMissing) {
    m_lastError = DbResult::success();
    Position pos;
    pos.key = keyForSeek(key);
    if (!m_tag) return gotoRid(pos.key.toLongLong());
    std::optional<Row> r = stepFrom(From::AtOrAfter, pos);
    if (readFailed()) return false;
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
    m_pos.order = kEndOrder;
    return false;
}

bool Table::setValue(const QString& field, const QVariant& value) {
    const int index = m_def.fieldIndex(field);
    if (index < 0 || !onRow()) return false;
    auto it = m_pending.find(m_current.rid);
    if (it == m_pending.end()) it = m_pending.emplace(m_current.rid, Pending{m_current, m_current, false, false}).first;
    it->second.current.setAt(index, value);
    // Only the one field: copying the whole row at every keystroke would cost a hundred values.
    m_current.setAt(index, it->second.current.at(index));
    return true;
}

void Table::append() {
    Row r(&m_def);
    r.rid = m_session.temporaryRid();
    m_pending.emplace(r.rid, Pending{r, r, true, false});
    become(r);
}

bool Table::markDeleted() {
    if (!onRow()) return false;
    auto it = m_pending.find(m_current.rid);
    if (it == m_pending.end()) it = m_pending.emplace(m_current.rid, Pending{m_current, m_current, false, false}).first;
    it->second.markedDeleted = true;
    it->second.current.deleted = true;
    m_current.deleted = true;
    return true;
}

bool Table::takeNumberOf(const QString& field, const Table& source) {
    const int index = m_def.fieldIndex(field);
    if (index < 0 || !onRow() || &source.m_db != &m_db || source.m_def.autoNumberField.isEmpty()) return false;
    // A row not yet stored has a temporary (negative) row id, in the buffer or in the change set.
    if (!source.onRow() || source.rid() >= 0) return false;
    auto it = m_pending.find(m_current.rid);
    if (it == m_pending.end()) it = m_pending.emplace(m_current.rid, Pending{m_current, m_current, false, false}).first;
    it->second.numberOf = NumberLink{index, source.name(), source.rid()};
    return true;
}

bool Table::dropNumberLink(const QString& field) {
    const int index = m_def.fieldIndex(field);
    if (index < 0 || !onRow()) return false;
    auto it = m_pending.find(m_current.rid);
    if (it == m_pending.end()) it = m_pending.emplace(m_current.rid, Pending{m_current, m_current, false, false}).first;
    // A link without a row, so that it also replaces one waiting in the transaction's change set.
    it->second.numberOf = NumberLink{index, QString(), 0};
    return true;
}

bool Table::currentIsAppended() const {
    if (auto it = m_pending.find(m_current.rid); it != m_pending.end()) return it->second.appended;
    // A row added in the open transaction and not yet stored is still an added row.
    return m_current.rid < 0;
}

bool Table::currentIsChanged() const { return m_pending.count(m_current.rid) > 0; }

void Table::revert() {
    const qint64 rid = m_current.rid;
    const bool wasAppended = m_pending.count(rid) && m_pending.at(rid).appended;
    m_pending.clear();
    if (wasAppended) {
        // The row that was being added is gone; stand where it would have been.
        if (!next() && !previous()) becomeEof(false);
        return;
    }
    if (rid != 0 && !gotoRid(rid)) {
        if (!next()) previous();
    }
}

DbResult Table::refresh() {
    m_lastError = DbResult::success();
    if (!onRow() || m_current.rid < 0) return DbResult::success();
    const qint64 rid = m_current.rid;
    const std::optional<Row> found = readStored(rid, true);
    if (readFailed()) return m_lastError;
    if (!found) return DbResult::error(QStringLiteral("row %1 of %2 is gone").arg(rid).arg(m_def.name));
    if (!m_pending.count(rid)) {
        m_current = seen(*found, waiting());
        m_pos = positionOf(m_current);
    }
    return DbResult::success();
}

void Table::adoptStored(const std::vector<StoredRow>& stored, bool buffered) {
    m_ahead.valid = false;
    for (const StoredRow& s : stored) {
        if (s.previousRid == s.rid) {
            if (auto it = m_pending.find(s.rid); buffered && it != m_pending.end() && it->second.original.version == s.version - 1)
                it->second.original.version = s.version;
            continue;
        }
        if (m_current.rid == s.previousRid) {
            m_current.rid = s.rid;
            if (s.number) m_current.set(m_def.autoNumberField, s.number);
            m_pos = positionOf(m_current);
        }
    }
    // Versions raised by a set-wide change reach no list: read the current row again.
    if (onRow() && !m_pending.count(m_current.rid)) {
        if (m_current.rid > 0) refresh();
        else gotoRid(m_current.rid);
    }
}

std::shared_ptr<Table::Snapshot> Table::snapshot() const {
    auto s = std::make_shared<Snapshot>();
    s->pending = m_pending;
    s->current = m_current;
    s->pos = m_pos;
    s->eof = m_eof;
    s->bof = m_bof;
    return s;
}

void Table::restore(const Snapshot& s) {
    m_pending = s.pending;
    m_current = s.current;
    m_pos = s.pos;
    m_eof = s.eof;
    m_bof = s.bof;
    m_ahead.valid = false;
    // Show the row as it stands now that the change set is what it was: stored, or gone when it was added.
    if (onRow() && !m_pending.count(m_current.rid)) {
        if (!gotoRid(m_current.rid)) {
            if (!next()) previous();
        }
    }
}

} // namespace zev
