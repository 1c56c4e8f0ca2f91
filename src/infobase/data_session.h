#pragma once
// The data of one workstation's session: its open databases and tables, and the nested transactions
// that span them. A transaction holds no database lock while the user thinks: every commit inside it is
// stored at once in a short write transaction, and what it stored is remembered so that a rollback can
// put the rows back as they were, unless another workstation has changed them since.
#include "infobase/database.h"
#include "infobase/row.h"

#include <QList>
#include <map>
#include <memory>
#include <vector>

namespace zev {

class Table;

struct UndoEntry {
    enum class Kind { Updated, Inserted, Deleted };
    Kind kind = Kind::Updated;
    Database* database = nullptr;
    const TableDef* table = nullptr;
    qint64 rid = 0;
    qint64 versionAfter = 0; // the version this workstation stored; the undo applies only while it stands
    Row before;              // the row as it was stored before (for Updated)
    QList<int> fields;       // the fields that changed (for Updated)
    bool restoreKeys = true; // false when no key is made from those fields (`before` may then hold only them)
};

struct RollbackResult {
    bool ok = true;       // false when nothing was open, or storage refused the undo
    int notRestored = 0;  // rows another workstation changed in the meantime: theirs are kept
    QString text;
};

class DataSession {
public:
    DataSession();
    ~DataSession();

    int depth() const { return int(m_levels.size()); }
    void begin();
    // Ends the innermost transaction; what it stored stays stored and can still be undone by an outer rollback.
    bool end();
    // Undoes what the innermost transaction stored and restores the buffers as they were at its begin.
    RollbackResult rollback();
    // Ends every open transaction, innermost first (the end of a session).
    void endAll();

    // Called by the tables.
    void attach(Table* table);
    void detach(Table* table);
    void recordUndo(UndoEntry entry);
    const QList<Table*>& tables() const { return m_tables; }

private:
    struct Level {
        std::vector<UndoEntry> undo;
        std::map<Table*, std::shared_ptr<void>> snapshots;
    };
    DbResult undoOn(Database& db, const std::vector<const UndoEntry*>& entries, int& notRestored);

    std::vector<Level> m_levels;
    QList<Table*> m_tables;
};

} // namespace zev
