// Storing a table's buffer: one short write transaction per commit, with the version check that keeps
// one workstation from silently overwriting another's change.
#include "infobase/data_session.h"
#include "infobase/keys.h"
#include "infobase/storage_values.h"
#include "infobase/table.h"

#include <QSqlQuery>

namespace zev {

namespace {

// One handled row of a commit, kept until the transaction has ended so the cursor can take over
// the stored identity. For an appended row `temporaryRid` is its negative buffer id and `rid` the
// real one; for a row already in storage both are the same. `number` stays 0 unless the commit
// made an automatic number.
struct Stored {
    qint64 temporaryRid = 0;
    qint64 rid = 0;
    qint64 version = 0;
    qint64 number = 0;
};

} // namespace

// Compares against the stored key column when the field has one, otherwise upper-trims the column
// inside the statement; the value sought is upper-trimmed either way, so both sides match in form.
// `exceptRid` leaves out the row being checked, so a row does not collide with itself.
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

// Writes each buffered row inside one write transaction and touches the buffer, the cursor and the
// undo list after that has committed. A failure on the way rolls back and leaves `m_pending` as it
// was, so the caller can try again or revert.
DbResult Table::commit(const CommitCheck& check, bool force) {
    // With nothing buffered, `check` does not run and no transaction is opened.
    if (m_pending.empty()) return DbResult::success();
    const Dialect& d = m_db.dialect();
    const QString table = d.quote(m_def.name);

    DbResult r = m_db.beginWrite();
    if (!r) return r;
    auto fail = [&](DbResult why) {
        m_db.rollbackWrite();
        return why;
    };
    // Runs after the write transaction has begun, so what the check reads still holds when the
    // rows are stored.
    if (check) {
        DbResult c = check(m_db);
        if (!c) return fail(c);
    }

    std::vector<Stored> stored;
    std::vector<UndoEntry> undo;
    // Stored rows first, then the appended ones in the order they were appended (-1, -2, ...).
    std::vector<qint64> order;
    for (const auto& entry : m_pending) order.push_back(entry.first);
    // The map yields its keys ascending, so -2, -1, 5, 9 becomes 5, 9, -1, -2. Appended rows thus
    // get their row ids and automatic numbers in the order they were added.
    std::stable_sort(order.begin(), order.end(), [](qint64 a, qint64 b) {
        if ((a > 0) != (b > 0)) return a > 0;
        return a > 0 ? a < b : a > b;
    });
    for (const qint64 rid : order) {
        Pending& p = m_pending.at(rid);
        if (p.appended) {
            // Appended and deleted again before the commit: storage never saw this row, so there
            // is nothing to write or undo.
            if (p.markedDeleted) continue;
            // A copy, so that a number made here does not stay in the buffer if the commit fails
            // later.
            Row row = p.current;
            qint64 number = 0;
            if (!m_def.autoNumberField.isEmpty() && row.integer(m_def.autoNumberField) == 0) {
                // The new number is made inside the write transaction, so no other workstation can take it too.
                DbResult nr;
                // With a highest number of 7, the first appended row gets 8 and the next 9,
                // because this query already sees the first insert of the same transaction. An
                // empty table starts at 1.
                number = m_db.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2 WHERE deleted = 0")
                                         .arg(d.quote(m_def.autoNumberField), table),
                                     {}, &nr)
                             .toLongLong();
                if (!nr) return fail(nr);
                row.set(m_def.autoNumberField, number);
            }
            QStringList cols, marks;
            QVariantList params;
            for (int i = 0; i < m_def.fields.size(); ++i) {
                cols << d.quote(m_def.fields[i].name);
                marks << QStringLiteral("?");
                params << storage::toStorage(m_def.fields[i], row.at(i));
            }
            // Key columns are computed from the row copy after its number was set, so a key built
            // on that number is right.
            for (const auto& k : m_def.keys) {
                cols << d.quote(k.column);
                marks << QStringLiteral("?");
                params << storage::text(k.compute(row));
            }
            QSqlQuery& q = m_db.prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
            for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
            DbResult step = m_db.run(q);
            const qint64 newRid = q.lastInsertId().toLongLong();
            q.finish();
            if (!step) return fail(step);
            stored.push_back({rid, newRid, 1, number});
            undo.push_back({UndoEntry::Kind::Inserted, &m_db, &m_def, newRid, 1, Row(), {}});
            continue;
        }

        QString sqlText;
        QVariantList params;
        QList<int> changed;
        // A deletion writes just the mark; other buffered changes to the row are not stored.
        if (p.markedDeleted) {
            sqlText = QStringLiteral("UPDATE %1 SET deleted = 1, ver = ver + 1 WHERE rid = ? AND deleted = 0").arg(table);
        } else {
            QStringList sets;
            for (int i = 0; i < m_def.fields.size(); ++i) {
                if (p.current.at(i) == p.original.at(i)) continue;
                changed << i;
                sets << d.quote(m_def.fields[i].name) + QStringLiteral(" = ?");
                params << storage::toStorage(m_def.fields[i], p.current.at(i));
            }
            // Nothing differs from what was read, so no statement runs and the version stays. The
            // entry is still recorded so that the cursor is brought up to date below.
            if (changed.isEmpty()) {
                stored.push_back({rid, rid, p.original.version, 0});
                continue;
            }
            for (const auto& k : m_def.keys) {
                sets << d.quote(k.column) + QStringLiteral(" = ?");
                params << storage::text(k.compute(p.current));
            }
            sqlText = QStringLiteral("UPDATE %1 SET %2, ver = ver + 1 WHERE rid = ? AND deleted = 0")
                          .arg(table, sets.join(QStringLiteral(", ")));
        }
        // The parameters must follow the question marks: the SET values, then the row id, then the
        // version if it is checked.
        params << rid;
        if (!force) {
            sqlText += QStringLiteral(" AND ver = ?");
            params << p.original.version;
        }
        QSqlQuery& q = m_db.prepared(sqlText);
        for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
        DbResult step = m_db.run(q);
        const int affected = step ? q.numRowsAffected() : 0;
        q.finish();
        if (!step) return fail(step);
        // A row read at version 4 and since stored elsewhere at 5 no longer matches `ver = 4`, so
        // no row is affected. One such row undoes the whole commit. With `force` this still
        // catches a row that has been deleted meanwhile.
        if (affected != 1)
            return fail(DbResult::conflict(
                QStringLiteral("row %1 of %2 was changed or deleted by another workstation").arg(rid).arg(m_def.name)));
        qint64 version = p.original.version + 1;
        // Without the version check the stored version may have moved on since the read, so
        // original plus one could be wrong and the real value is read back.
        if (force) {
            version = m_db.scalar(QStringLiteral("SELECT ver FROM %1 WHERE rid = ?").arg(table), {rid}).toLongLong();
        }
        stored.push_back({rid, rid, version, 0});
        if (p.markedDeleted) undo.push_back({UndoEntry::Kind::Deleted, &m_db, &m_def, rid, version, Row(), {}});
        else undo.push_back({UndoEntry::Kind::Updated, &m_db, &m_def, rid, version, p.original, changed});
    }

    r = m_db.commitWrite();
    if (!r) return r;

    // Stored: the buffer is empty and the current row shows what is now in storage.
    for (auto& e : undo) m_session.recordUndo(std::move(e));
    const qint64 currentRid = m_current.rid;
    std::optional<Row> newCurrent;
    for (const Stored& s : stored) {
        const Pending& p = m_pending.at(s.temporaryRid);
        if (s.temporaryRid != currentRid) continue;
        Row row = p.current;
        row.rid = s.rid;
        row.version = s.version;
        if (s.number) row.set(m_def.autoNumberField, s.number);
        newCurrent = row;
    }
    // Must be worked out before the buffer is cleared.
    const bool currentDeleted = m_pending.count(currentRid) && m_pending.at(currentRid).markedDeleted;
    m_pending.clear();
    if (newCurrent) {
        m_current = *newCurrent;
        // The position is made anew because an appended row has changed from its temporary id to a
        // real one, and a new number may have changed its key.
        m_pos = positionOf(m_current);
        m_eof = m_bof = false;
    } else if (currentDeleted) {
        m_current.deleted = true;
    }
    return DbResult::success();
}

// Works directly on storage and bypasses the row buffer. The assignments are checked before the
// transaction opens, and `changed` stays 0 on failure.
DbResult Table::updateAll(const Filter& filter, const QList<QPair<QString, QVariant>>& assignments, qint64* changed) {
    if (changed) *changed = 0;
    if (assignments.isEmpty()) return DbResult::success();
    const Dialect& d = m_db.dialect();
    QList<int> fields;
    QVariantList values;
    for (const auto& [name, value] : assignments) {
        const int i = m_def.fieldIndex(name);
        if (i < 0) return DbResult::error(QStringLiteral("%1 has no field %2").arg(m_def.name, name));
        // The UPDATE below does not recompute key columns, so setting a field they are made from
        // would leave them out of step.
        for (const auto& k : m_def.keys)
            if (k.sources.contains(m_def.field(i).name))
                return DbResult::error(QStringLiteral("%1 makes a key and cannot be set on every row").arg(name));
        fields << i;
        values << storage::toStorage(m_def.field(i), value);
    }
    // The cursor's filter text is reused with the given filter in force for a moment.
    const Filter kept = m_filter;
    // `filterSql` reads `m_filter`, so the member is swapped for that call and put back before
    // anything can return.
    m_filter = filter;
    QString where = QStringLiteral("deleted = 0");
    QVariantList whereParams;
    filterSql(where, whereParams);
    m_filter = kept;
    QStringList differs, sets, selected{QStringLiteral("rid"), QStringLiteral("ver")};
    // Setting a and b gives `(a <> ? OR b <> ?)`, so a row is picked when at least one value
    // differs.
    for (int k = 0; k < fields.size(); ++k) {
        const QString column = d.quote(m_def.field(fields[k]).name);
        differs << column + QStringLiteral(" <> ?");
        sets << column + QStringLiteral(" = ?");
        selected << column;
    }
    where += QStringLiteral(" AND (") + differs.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    // The difference test stands last in the WHERE text, so its values follow those of the filter.
    whereParams << values;

    DbResult r = m_db.beginWrite();
    if (!r) return r;
    std::vector<UndoEntry> undo;
    // The old values are read before the UPDATE, in the same transaction and with the same
    // condition, so the undo entries describe the rows about to change. The version noted is one
    // higher, as the UPDATE will leave it.
    r = m_db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(selected.join(QStringLiteral(", ")), d.quote(m_def.name), where),
                    whereParams, [&](const Database::RowReader& q) {
                        UndoEntry e{UndoEntry::Kind::Updated, &m_db, &m_def, q.integer(0), q.integer(1) + 1, Row(&m_def), fields, false};
                        for (int k = 0; k < fields.size(); ++k) {
                            const FieldDef& f = m_def.field(fields[k]);
                            // Columns 0 and 1 are the row id and version, so assigned field k is
                            // read from column 2 + k.
                            const bool number = f.type == FieldType::Integer || f.type == FieldType::Flag;
                            e.before.setAt(fields[k], number ? QVariant(q.integer(2 + k)) : storage::fromStorage(f, q.text(2 + k)));
                        }
                        undo.push_back(std::move(e));
                    });
    if (r) {
        // SET comes before WHERE in the UPDATE, so the new values are bound first, and once more
        // at the end for the difference test.
        QVariantList params = values;
        params << whereParams;
        r = m_db.exec(QStringLiteral("UPDATE %1 SET %2, ver = ver + 1 WHERE %3").arg(d.quote(m_def.name), sets.join(QStringLiteral(", ")), where),
                      params);
    }
    if (!r) {
        m_db.rollbackWrite();
        return r;
    }
    r = m_db.commitWrite();
    if (!r) return r;
    if (changed) *changed = qint64(undo.size());
    // Recorded after the commit, so a rolled-back update leaves no undo entries behind.
    for (auto& e : undo) m_session.recordUndo(std::move(e));
    refresh();
    return DbResult::success();
}

} // namespace zev
