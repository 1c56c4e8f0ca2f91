/*
 * Keeps nested transactions over a set of tables, with an undo log for rows already written to the
 * databases. begin() opens a level with a snapshot of each attached table, and recordUndo() adds
 * to the innermost level. end() passes that level's entries outwards, while rollback() reverses
 * them by new statements and then restores the snapshots.
 */
#include "infobase/data_session.h"

#include "infobase/storage_values.h"
#include "infobase/table.h"

#include <QSqlQuery>

namespace zev {

DataSession::DataSession() = default;
DataSession::~DataSession() = default;

// A table attached while a level is open has no snapshot in it; levels opened later include it.
void DataSession::attach(Table* table) { m_tables.append(table); }

void DataSession::detach(Table* table) {
    m_tables.removeAll(table);
    // Open levels must forget the table too, or a rollback would restore through its pointer. Its
    // undo entries stay, so its rows are still undone.
    for (auto& level : m_levels) level.snapshots.erase(table);
}

void DataSession::begin() {
    Level level;
    for (Table* t : std::as_const(m_tables)) level.snapshots[t] = t->snapshot();
    m_levels.push_back(std::move(level));
}

bool DataSession::end() {
    if (m_levels.empty()) return false;
    Level inner = std::move(m_levels.back());
    m_levels.pop_back();
    // Appending keeps the order of the writes: an outer [A] and an inner [B, C] become [A, B, C].
    // When the outermost level ends, its entries are dropped and can no longer be undone.
    if (!m_levels.empty())
        for (auto& e : inner.undo) m_levels.back().undo.push_back(std::move(e));
    return true;
}

void DataSession::endAll() {
    while (!m_levels.empty()) end();
}

void DataSession::recordUndo(UndoEntry entry) {
    // With no level open the entry is discarded.
    if (!m_levels.empty()) m_levels.back().undo.push_back(std::move(entry));
}

DbResult DataSession::undoOn(Database& db, const std::vector<const UndoEntry*>& entries, int& notRestored) {
    DbResult r = db.beginWrite();
    // Only a busy database is tried again, up to five times after the first attempt.
    for (int attempt = 0; !r && r.kind == DbResult::Kind::Busy && attempt < 5; ++attempt) r = db.beginWrite();
    if (!r) return r;
    const Dialect& d = db.dialect();
    // A row stored twice in one transaction is undone twice, newest first; each undo stores the row again,
    // so the older undo must expect the version the newer one left, not the one it recorded. Only that exact
    // chain is followed: a version set by anyone else still stops the undo.
    std::map<std::pair<const TableDef*, qint64>, std::pair<qint64, qint64>> restored;
    for (const UndoEntry* e : entries) {
        qint64 expected = e->versionAfter;
        const auto key = std::make_pair(e->table, e->rid);
        // A row stored as version 5, then 6, is undone from 6 first, which makes it 7 and records
        // {5, 7}. The older entry expects 5, finds that record and asks for 7 instead.
        if (auto it = restored.find(key); it != restored.end() && it->second.first == expected) expected = it->second.second;
        const QString table = d.quote(e->table->name);
        QString sqlText;
        QVariantList params;
        switch (e->kind) {
        case UndoEntry::Kind::Inserted:
            sqlText = QStringLiteral("DELETE FROM %1 WHERE rid = ? AND ver = ?").arg(table);
            params << e->rid << expected;
            break;
        case UndoEntry::Kind::Deleted:
            sqlText = QStringLiteral("UPDATE %1 SET deleted = 0, ver = ver + 1 WHERE rid = ? AND ver = ?").arg(table);
            params << e->rid << expected;
            break;
        case UndoEntry::Kind::Updated: {
            QStringList sets;
            for (int i : e->fields) {
                const FieldDef& f = e->table->field(i);
                sets << d.quote(f.name) + QStringLiteral(" = ?");
                params << storage::toStorage(f, e->before.at(i));
            }
            // Key columns hold values computed from the row, so they are computed again from its
            // earlier contents.
            if (e->restoreKeys)
                for (const auto& k : e->table->keys) {
                    sets << d.quote(k.column) + QStringLiteral(" = ?");
                    params << storage::text(k.compute(e->before));
                }
            sqlText = QStringLiteral("UPDATE %1 SET %2, ver = ver + 1 WHERE rid = ? AND ver = ?")
                          .arg(table, sets.join(QStringLiteral(", ")));
            // Parameters are bound by position: the SET values first, then rid and version.
            params << e->rid << expected;
            break;
        }
        }
        QSqlQuery& q = db.prepared(sqlText);
        for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
        DbResult step = db.run(q);
        // Read before finish(), since an inactive query no longer reports its count.
        const int affected = step ? q.numRowsAffected() : 0;
        q.finish();
        if (!step) {
            db.rollbackWrite();
            return step;
        }
        // No row matched, so it is gone or has another version. It is counted and the other rows
        // are still undone, whereas a failed statement rolls back this database's whole undo.
        if (affected != 1) ++notRestored;
        else restored[key] = {e->versionAfter - 1, expected + 1};
    }
    return db.commitWrite();
}

RollbackResult DataSession::rollback() {
    RollbackResult result;
    if (m_levels.empty()) {
        result.ok = false;
        result.text = QStringLiteral("no transaction is open");
        return result;
    }
    // The level is closed whatever follows, so a failed rollback cannot be repeated. Outer levels
    // stay open.
    Level level = std::move(m_levels.back());
    m_levels.pop_back();
    // Undo newest first, one write transaction per database.
    std::map<Database*, std::vector<const UndoEntry*>> byDatabase;
    for (auto it = level.undo.rbegin(); it != level.undo.rend(); ++it) byDatabase[it->database].push_back(&*it);
    for (auto& [db, entries] : byDatabase) {
        DbResult r = undoOn(*db, entries, result.notRestored);
        // The remaining databases are still undone; `text` keeps the last failure.
        if (!r) {
            result.ok = false;
            result.text = r.text;
        }
    }
    for (auto& [table, snapshot] : level.snapshots)
        table->restore(*std::static_pointer_cast<Table::Snapshot>(snapshot));
    return result;
}

} // namespace zev
