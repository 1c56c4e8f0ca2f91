#pragma once
// What an open transaction has changed and not yet stored: for each table, the rows as this workstation will
// store them (with the version each was based on) and the changes made to every row at once. The session's
// own cursors show storage through it; no other workstation sees it until the outermost end stores it.
#include "infobase/tables/filter.h"
#include "infobase/result.h"
#include "infobase/tables/row.h"

#include <QPair>
#include <QUuid>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zev {

class Database;

// A check that runs against storage before a change is stored (a unique code, which another workstation
// could take between a look and the commit).
using CommitCheck = std::function<DbResult(Database&)>;

// "This field takes the number the store makes for that row": a row tied to a row added in the same change set
// (a call and the card made from it), whose number exists only once the set is stored.
struct NumberLink {
    int field = -1;   // field index in the row that takes the number
    QString table;    // the table of the numbered row
    qint64 rid = 0;   // its temporary row id; 0 for a link dropped again
};

struct ChangedRow {
    Row stored;            // as storage held it when first changed (blank for an inserted row)
    Row image;             // as it will be stored; a temporary (negative) row id while inserted and not stored
    bool inserted = false;
    bool force = false;    // stored over whatever version storage holds by then
    std::optional<NumberLink> numberOf;
};

// "Set these fields on every row not marked deleted that passes the filter".
struct SetChange {
    Filter filter;
    QList<QPair<int, QVariant>> assignments; // field index and value, as the row holds it
};

struct TableChanges {
    const TableDef* def = nullptr;
    std::map<qint64, ChangedRow> rows;
    std::vector<SetChange> sets;
    std::vector<CommitCheck> checks;

    bool empty() const { return rows.empty() && sets.empty(); }
    // The fields any set-wide change assigns, by name.
    bool setsAssign(const QString& field) const;
    // A row read from storage as this workstation sees it: the set-wide changes applied in their order.
    void applySets(Row& row) const;
};

struct ChangeSet {
    // Names this set wherever it is written down: the change history, on every workstation alike, and the
    // server's mark that it was stored, so that a commit whose answer was lost with the connection can be looked up
    // instead of sent again.
    QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::map<QString, TableChanges> tables;
    bool empty() const;
    TableChanges& of(const TableDef& def);
};

// What the store did with one table's changes, for the cursors that stand on them.
struct StoredRow {
    qint64 previousRid = 0; // temporary for an inserted row
    qint64 rid = 0;
    qint64 version = 0;
    qint64 number = 0;      // the number made for an automatic number field, 0 when none was
};

namespace changes {

// Stores a change set in one write transaction: each row only while it still has the version it was based
// on, each check passing, new numbers made inside the transaction. On any failure nothing is stored.
DbResult apply(Database& db, ChangeSet& set, std::map<QString, std::vector<StoredRow>>* stored, qint64* setRows = nullptr);

} // namespace changes
} // namespace zev
