/*
 * Keeps nested transactions as a stack of levels over one map of change sets, one set per
 * database. begin() pushes a copy of that map with a snapshot of the attached tables, and
 * rollback() pops the level and puts both back. An inner end() only pops, so its changes stay in
 * the map for the level outside. The outermost end() applies the sets, one database after another.
 */
#include "infobase/transactions/data_session.h"

#include "infobase/tables/table.h"

namespace zev {

DataSession::DataSession() = default;
DataSession::~DataSession() = default;

void DataSession::attach(Table* table) { m_tables.append(table); }

void DataSession::detach(Table* table) {
    m_tables.removeAll(table);
    // The open levels use the pointer as a key, so it has to leave them too, or a later rollback
    // would call restore on a detached table.
    for (auto& level : m_levels) level.snapshots.erase(table);
}

// A table attached after this has no snapshot in the level, so rolling the level back leaves its
// buffer alone.
void DataSession::begin() {
    Level level;
    for (Table* t : std::as_const(m_tables))
        if (!t->database().outsideTransactions()) level.snapshots[t] = t->snapshot();
    level.changesAtBegin = m_changes;
    m_levels.push_back(std::move(level));
}

ChangeSet* DataSession::changes(Database& db) {
    if (m_levels.empty() || db.outsideTransactions()) return nullptr;
    // The first request creates an empty set. Its address holds until end() erases it or
    // rollback() replaces the map.
    return &m_changes[&db];
}

const TableChanges* DataSession::changesOf(const Database& db, const QString& table) const {
    if (m_changes.empty()) return nullptr;
    auto it = m_changes.find(const_cast<Database*>(&db));
    if (it == m_changes.end()) return nullptr;
    auto t = it->second.tables.find(table);
    return t == it->second.tables.end() ? nullptr : &t->second;
}

void DataSession::stored(Database& db, const std::map<QString, std::vector<StoredRow>>& rows) {
    for (Table* t : std::as_const(m_tables)) {
        if (&t->database() != &db) continue;
        auto it = rows.find(t->name());
        // A table without rows in the map is still told, with an empty list.
        t->adoptStored(it == rows.end() ? std::vector<StoredRow>{} : it->second, true);
    }
}

DbResult DataSession::end() {
    if (m_levels.empty()) return DbResult::error(QStringLiteral("no transaction is open"));
    if (m_levels.size() == 1) {
        // Each database in one write transaction. A set stored is taken out at once, so that an end tried
        // again after a failure on a later database does not store it twice.
        for (auto it = m_changes.begin(); it != m_changes.end();) {
            std::map<QString, std::vector<StoredRow>> rows;
            DbResult r = changes::apply(*it->first, it->second, &rows);
            if (!r) {
                changed();
                return r;
            }
            Database& db = *it->first;
            it = m_changes.erase(it);
            changed();
            stored(db, rows);
        }
    }
    m_levels.pop_back();
    changed();
    return DbResult::success();
}

DbResult DataSession::endAll() {
    DbResult result;
    while (!m_levels.empty()) {
        // With three levels open, the first two calls only pop and the third stores.
        DbResult r = end();
        if (!r) {
            while (!m_levels.empty()) rollback();
            return r;
        }
    }
    return result;
}

DbResult DataSession::rollback() {
    if (m_levels.empty()) return DbResult::error(QStringLiteral("no transaction is open"));
    Level level = std::move(m_levels.back());
    m_levels.pop_back();
    m_changes = std::move(level.changesAtBegin);
    changed();
    for (auto& [table, snapshot] : level.snapshots)
        table->restore(*std::static_pointer_cast<Table::Snapshot>(snapshot));
    return DbResult::success();
}

} // namespace zev
