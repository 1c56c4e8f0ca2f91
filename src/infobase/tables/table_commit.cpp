// Storing a table's buffer: at once outside a transaction, into the transaction's change set inside one,
// in both cases only after the rows were found unchanged in storage since they were read.
#include "infobase/transactions/data_session.h"
#include "infobase/tables/filter_sql.h"
#include "infobase/tables/keys.h"
#include "infobase/tables/storage_values.h"
#include "infobase/tables/table.h"
#include "infobase/tables/value_rules.h"

namespace zev {

// Both sides are compared upper-cased and trimmed: the field's key column where it has one,
// otherwise the same form computed in the statement. Rows marked deleted do not count, and
// exceptRid keeps a row from being found as its own duplicate.
bool Table::existsIn(Database& db, const TableDef& def, const QString& field, const QString& value, qint64 exceptRid) {
    const Dialect& d = db.dialect();
    const QString key = def.keyColumnOfField(field);
    const QString expr = key.isEmpty() ? d.upperTrimmed(d.quote(field)) : d.quote(key);
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE deleted = 0 AND %2 = ? AND rid <> ?")
                         .arg(d.quote(def.name), expr),
                     {storage::text(keys::upperTrimmed(value)), exceptRid})
               .toLongLong() > 0;
}

DbResult Table::commit(bool force) { return commit(CommitCheck(), force); }

DbResult Table::commit(const CommitCheck& check, bool force) {
    // With nothing buffered the commit succeeds at once, and the check is not run.
    if (m_pending.empty()) return DbResult::success();
    // A value the store cannot hold is refused before anything is stored, with the buffer left as it is.
    for (const auto& [rid, p] : m_pending) {
        // Deleting a row writes none of its values, so a value that breaks the rules does not
        // stand in the way of the deletion.
        if (p.markedDeleted) continue;
        if (DbResult r = values::checkRow(m_def, p.current, p.appended ? nullptr : &p.original); !r) return r;
    }
    ChangeSet* set = m_session.changes(m_db);
    return set ? commitIntoTransaction(*set, check, force) : commitNow(check, force);
}

// Puts a buffered row in the form changes::apply works on: `stored` is the base, compared by field
// and by version, and `image` is what the row becomes. The deletion mark travels in the image.
ChangedRow Table::changedRowOf(const Pending& p, bool force) const {
    ChangedRow c;
    c.stored = p.original;
    c.image = p.current;
    c.image.deleted = p.markedDeleted;
    c.image.version = p.original.version;
    c.inserted = p.appended;
    c.force = force;
    c.numberOf = p.numberOf;
    return c;
}

DbResult Table::commitNow(const CommitCheck& check, bool force) {
    ChangeSet own;
    TableChanges& tc = own.of(m_def);
    // A row added and deleted again in the buffer has to be left out here, because apply inserts
    // every row flagged as inserted without looking at its deletion mark.
    for (const auto& [rid, p] : m_pending)
        if (!(p.appended && p.markedDeleted)) tc.rows[rid] = changedRowOf(p, force);
    // The check runs inside apply, after the write transaction has begun and before the first row
    // is stored.
    if (check) tc.checks.push_back(check);
    std::map<QString, std::vector<StoredRow>> stored;
    DbResult r = changes::apply(m_db, own, &stored);
    // A failed store returns before afterCommit, so the buffer still holds the changes and they
    // can be committed again.
    if (!r) return r;
    afterCommit(stored[m_def.name]);
    for (Table* t : m_session.tables())
        if (t != this && &t->database() == &m_db && t->name() == m_def.name) t->adoptStored(stored[m_def.name]);
    return DbResult::success();
}

// Everything needed from the current row's buffer entry is copied out before the buffer is
// cleared, since clearing it invalidates the iterator `current`.
void Table::afterCommit(const std::vector<StoredRow>& stored) {
    // Stored: the buffer is empty and the current row shows what is now in storage.
    const qint64 currentRid = m_current.rid;
    const auto current = m_pending.find(currentRid);
    const bool currentDeleted = current != m_pending.end() && current->second.markedDeleted;
    std::optional<Row> newCurrent;
    if (current != m_pending.end())
        for (const StoredRow& s : stored) {
            // Added rows carry a negative rid until they are stored. A row buffered as -1 and
            // stored as 57 comes back with previousRid -1 and rid 57, and this match moves the
            // cursor over to 57.
            if (s.previousRid != currentRid) continue;
            Row row = current->second.current;
            row.rid = s.rid;
            row.version = s.version;
            // The automatic number is made while inserting and is not written back to the image,
            // so it has to be taken from the result. Zero means that none was made.
            if (s.number) row.set(m_def.autoNumberField, s.number);
            newCurrent = row;
        }
    m_pending.clear();
    m_ahead.valid = false;
    if (newCurrent) {
        m_current = *newCurrent;
        // The new rid, and perhaps a new number, can give the row another place in the order.
        m_pos = positionOf(m_current);
        m_eof = m_bof = false;
    } else if (currentDeleted) {
        // Reached when the deleted current row has no entry among the stored ones, as when it was
        // added and deleted before the commit.
        m_current.deleted = true;
    }
}

DbResult Table::checkAgainstStorage(const CommitCheck& check, bool force, TableChanges& into) {
    // One short read: every buffered stored row still has the version it was read with, and the check holds.
    DbResult r = m_db.beginRead();
    if (!r) return r;
    for (const auto& [rid, p] : m_pending) {
        // Negative rids are rows not stored yet, so storage has nothing to compare them with.
        if (rid < 0) continue;
        const std::optional<Row> now = readStored(rid, true);
        // readStored gives no row both for a missing one and for a failed read. Asking here keeps
        // a failed read from being reported as a conflict. The loop is left with break, not
        // return, so that endRead still runs.
        if (readFailed()) {
            r = m_lastError;
            break;
        }
        // Force waives only the version. A row read at version 4 and now at 5 is a conflict
        // without force and passes with it, but a row that is gone or deleted is a conflict either
        // way.
        if (!now || now->deleted || (!force && now->version != p.original.version)) {
            r = DbResult::conflictIn(m_def.name, QStringLiteral("row %1 of %2 was changed or deleted by another workstation").arg(rid).arg(m_def.name));
            break;
        }
        // A row changed earlier in the transaction keeps the base it was first entered with. A new
        // entry has no image yet; commitIntoTransaction replaces or removes it, or puts the old
        // rows back on failure.
        if (!into.rows.count(rid)) {
            // First change of the row in this transaction: storage as it is now is what the change is based on.
            ChangedRow c;
            c.stored = *now;
            into.rows.emplace(rid, std::move(c));
        }
    }
    if (r && check) r = check(m_db);
    m_db.endRead();
    return r;
}

DbResult Table::commitIntoTransaction(ChangeSet& set, const CommitCheck& check, bool force) {
    TableChanges& tc = set.of(m_def);
    // Rows first seen here are entered only when every check passed.
    std::map<qint64, ChangedRow> before = tc.rows;
    DbResult r = checkAgainstStorage(check, force, tc);
    if (!r) {
        tc.rows = std::move(before);
        return r;
    }
    for (const auto& [rid, p] : m_pending) {
        auto it = tc.rows.find(rid);
        // A row added by an earlier commit of this transaction is still absent from storage, so a
        // later edit of it must remain an insert.
        const bool added = p.appended || (it != tc.rows.end() && it->second.inserted);
        if (added && p.markedDeleted) {
            // Added and deleted again before anything was stored: nothing to store.
            if (it != tc.rows.end()) tc.rows.erase(it);
            continue;
        }
        ChangedRow c = changedRowOf(p, force);
        c.inserted = added;
        if (it != tc.rows.end()) {
            // The first base is kept because updateRow writes only the fields that differ from it.
            // If storage has 10, an earlier commit made it 12 and this one changes another field,
            // comparing with 10 still writes the 12; comparing with this buffer's original would
            // lose it.
            c.stored = it->second.stored;
            // Once a row was committed by force, later commits without it do not bring the version
            // condition back.
            c.force = it->second.force || force;
            c.image.version = c.stored.version;
            if (!c.numberOf) c.numberOf = it->second.numberOf;
        }
        tc.rows[rid] = std::move(c);
    }
    // Kept with the set as well, so the check that passed just now runs again when the whole set
    // is stored.
    if (check) tc.checks.push_back(check);
    m_session.changed();
    const bool currentDeleted = m_pending.count(m_current.rid) && m_pending.at(m_current.rid).markedDeleted;
    m_pending.clear();
    m_ahead.valid = false;
    if (currentDeleted) m_current.deleted = true;
    return DbResult::success();
}

DbResult Table::setChangeOf(const Filter& filter, const QList<QPair<QString, QVariant>>& assignments, SetChange& out) const {
    out.filter = filter;
    for (const auto& [name, value] : assignments) {
        const int i = m_def.fieldIndex(name);
        if (i < 0) return DbResult::error(QStringLiteral("%1 has no field %2").arg(m_def.name, name));
        // A set-wide UPDATE writes only the assigned columns and recomputes no key column, so a
        // key built from this field would go stale.
        for (const auto& k : m_def.keys)
            if (k.sources.contains(m_def.field(i).name))
                return DbResult::error(QStringLiteral("%1 makes a key and cannot be set on every row").arg(name));
        // Normalised first, so that changesRow compares values of the same form as those held in
        // rows.
        const QVariant stored = Row::normalised(m_def.field(i), value);
        const QString why = values::refusal(m_def.field(i), stored);
        if (!why.isEmpty())
            return DbResult::refused(m_def.name, m_def.field(i).name, why,
                                     QStringLiteral("%1.%2 refused on every row: %3").arg(m_def.name, m_def.field(i).name, why));
        out.assignments.append({i, stored});
    }
    return DbResult::success();
}

namespace {

// Mirrors the `<>` conditions of the statements: a row that already has every assigned value is
// not changed and not counted.
bool changesRow(const SetChange& change, const Row& row) {
    if (row.deleted || !change.filter.matches(row)) return false;
    for (const auto& [index, value] : change.assignments)
        if (row.at(index) != value) return true;
    return false;
}

} // namespace

// Needs at least one assignment, or the joined condition would be an empty pair of brackets;
// updateAll returns early without any. Parameters go in the order of their marks: the filter's
// first, then the assigned values.
qint64 Table::rowsASetChanges(const SetChange& change, const TableChanges* w, DbResult& r) {
    // The stored rows outside the change set that the change reaches, as this session sees them.
    qint64 n = 0;
    const QString table = m_db.dialect().quote(m_def.name);
    if (!w || w->sets.empty()) {
        QString where = QStringLiteral("deleted = 0");
        QVariantList params;
        appendFilterSql(m_db.dialect(), m_def, change.filter, where, params);
        QStringList differs;
        for (const auto& [index, value] : change.assignments) {
            differs << m_db.dialect().quote(m_def.field(index).name) + QStringLiteral(" <> ?");
            params << storage::toStorage(m_def.field(index), value);
        }
        where += QStringLiteral(" AND (") + differs.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        // Row ids are fetched instead of a count, so that rows held in the change set can be left
        // out; updateAll counts those by their images.
        r = m_db.select(QStringLiteral("SELECT rid FROM %1 WHERE %2").arg(table, where), params, [&](const Database::RowReader& q) {
            if (!w || !w->rows.count(q.integer(0))) ++n;
        });
        return n;
    }
    // Earlier changes of the same transaction may decide which rows this one reaches: every row is looked at.
    const int page = 1024;
    qint64 after = 0;
    for (;;) {
        int got = 0;
        r = m_db.select(QStringLiteral("SELECT %1 FROM %2 WHERE rid > ? AND deleted = 0 ORDER BY rid LIMIT ?").arg(m_selectList, table),
                        {after, page}, [&](const Database::RowReader& q) {
                            Row row = rowFromReader(q);
                            ++got;
                            // Moved on before any row is skipped, since the next page starts after
                            // it. With 2500 rows the pages bring 1024, 1024 and 452, and the short
                            // one ends the walk.
                            after = row.rid;
                            if (w->rows.count(row.rid)) return;
                            w->applySets(row);
                            if (changesRow(change, row)) ++n;
                        });
        if (!r || got < page) return n;
    }
}

DbResult Table::updateAll(const Filter& filter, const QList<QPair<QString, QVariant>>& assignments, qint64* changed) {
    if (changed) *changed = 0;
    if (assignments.isEmpty()) return DbResult::success();
    SetChange change;
    DbResult r = setChangeOf(filter, assignments, change);
    if (!r) return r;
    qint64 n = 0;
    ChangeSet* set = m_session.changes(m_db);
    if (!set) {
        ChangeSet own;
        own.of(m_def).sets.push_back(change);
        r = changes::apply(m_db, own, nullptr, &n);
        if (!r) return r;
    } else {
        TableChanges& tc = set->of(m_def);
        // Counted before the change joins tc.sets: were it already there, applySets would give
        // each row the new values and none would seem to change.
        n = rowsASetChanges(change, &tc, r);
        if (!r) return r;
        // The rows the change set holds are given the change now and stored as they are at the end.
        for (auto& [rid, c] : tc.rows) {
            if (!changesRow(change, c.image)) continue;
            ++n;
            for (const auto& [index, value] : change.assignments) c.image.setAt(index, value);
        }
        tc.sets.push_back(std::move(change));
        m_session.changed();
    }
    if (changed) *changed = n;
    // This table is told too, unlike in commitNow, where afterCommit has already brought it up to
    // date.
    for (Table* t : m_session.tables())
        if (&t->database() == &m_db && t->name() == m_def.name) t->adoptStored({});
    return DbResult::success();
}

} // namespace zev
