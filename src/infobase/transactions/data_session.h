#pragma once
// The data of one workstation's session: its open databases and tables, and the nested transactions that
// span them. A transaction holds no database lock while the user thinks: a commit inside it checks its rows
// against storage at once and fails then when another workstation changed them, but what it changes waits in
// the transaction's change set, which this session's own cursors show and no other workstation sees. The
// outermost end stores the whole set in one short write transaction, or nothing of it; a rollback drops it.
#include "infobase/transactions/change_set.h"
#include "infobase/connection/database.h"

#include <QList>
#include <map>
#include <memory>
#include <vector>

namespace zev {

class Table;

class DataSession {
public:
    DataSession();
    ~DataSession();

    int depth() const { return int(m_levels.size()); }
    void begin();
    // Ends the innermost transaction. An inner end hands its changes to the level around it; the outermost
    // stores them all. When that fails (a row changed elsewhere meanwhile, a full disk, a busy base) nothing is
    // stored and the transaction stays open, to be rolled back or ended again.
    DbResult end();
    // Drops what the innermost transaction changed and restores the buffers as they were at its begin.
    DbResult rollback();
    // Ends every open transaction, innermost first (the end of a session). When the outermost end fails,
    // everything is rolled back and the failure is answered.
    DbResult endAll();

    // The changes waiting for the outermost end on this database; nullptr outside a transaction and for a
    // database that commits outside transactions.
    ChangeSet* changes(Database& db);
    const TableChanges* changesOf(const Database& db, const QString& table) const;
    // Raised by every change of what the transactions hold, so that the tables know their read-ahead is old.
    quint64 generation() const { return m_generation; }
    void changed() { ++m_generation; }
    // A row id for a row that exists only in a buffer or a change set, unique in the session.
    qint64 temporaryRid() { return m_nextTemporary--; }

    // Called by the tables.
    void attach(Table* table);
    void detach(Table* table);
    const QList<Table*>& tables() const { return m_tables; }
    // Tells the tables on this database what the store did with their rows.
    void stored(Database& db, const std::map<QString, std::vector<StoredRow>>& rows);

private:
    struct Level {
        std::map<Table*, std::shared_ptr<void>> snapshots;
        std::map<Database*, ChangeSet> changesAtBegin;
    };

    std::vector<Level> m_levels;
    std::map<Database*, ChangeSet> m_changes;
    QList<Table*> m_tables;
    quint64 m_generation = 1;
    qint64 m_nextTemporary = -1;
};

} // namespace zev
