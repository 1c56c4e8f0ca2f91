#pragma once
// An import stored in one transaction: its record (number, moment, user, file, and what its undo needs) and
// every card of its plan, each new card numbered by the store's card-number rule and every card carrying the
// import's number; all of it or nothing. The undo of an import puts its cards back as they were before it,
// as long as none of them was changed since.
#include "importing/import_plan.h"
#include "infobase/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace zev {
class InfoBase;
}

namespace zev::importing {

struct ImportRequest {
    QString fileName;      // as the record shows it
    QString user;          // who imports (created by, modified by)
    QDateTime now;
    bool allOrNothing = false; // a refused row keeps every row out
};

struct ImportOutcome {
    enum class Status { Stored, Refused, Failed };
    Status status = Status::Refused;
    qint64 number = 0; // the import's number
    int created = 0;
    int updated = 0;
    QString message;   // why it was refused, in the user's words
    DbResult why;      // the store's failure

    bool stored() const { return status == Status::Stored; }
};

ImportOutcome runImport(InfoBase& infoBase, const ImportPlan& plan, const ImportRequest& request);

// The cards by the value of the key field, for a plan.
struct KeyedCards {
    CardsByKey cards;
    DbResult result;
};
KeyedCards cardsByKey(InfoBase& infoBase, const QString& keyField);

// The category and class descriptions of the base, for a plan.
struct KeyedLists {
    ReferenceChoices lists;
    DbResult result;
};
KeyedLists referenceChoices(InfoBase& infoBase);

// The plan of a file against the cards and lists of the base as they are stored now: its error says so when they
// cannot be read.
ImportPlan planAgainstBase(InfoBase& infoBase, const ImportSource& source, const ImportMapping& mapping);

// The imports of the base, the latest first.
struct ImportRecord {
    qint64 number = 0;
    QDateTime when;
    QString user;
    QString file;
    int created = 0;
    int updated = 0;
    QDateTime undone; // invalid while it stands
};
QList<ImportRecord> importRecords(InfoBase& infoBase, DbResult* result = nullptr);

struct UndoOutcome {
    bool done = false;
    int removed = 0;  // new cards marked deleted
    int restored = 0; // updated cards given their earlier values back
    QString message;  // why not, in the user's words
    DbResult why;
};
UndoOutcome undoImport(InfoBase& infoBase, qint64 number, const QString& user, const QDateTime& now);

} // namespace zev::importing
