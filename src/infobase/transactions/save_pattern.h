#pragma once
// The one way every form stores a change to a shared table: begin a transaction, change the rows, commit
// without forcing over another workstation's change, then end — or roll back. The result says what happened
// and why; the caller tells the user.
#include "infobase/transactions/data_session.h"
#include "infobase/tables/table.h"

#include <functional>
#include <initializer_list>

namespace zev {

enum class SaveOperation { Change, Addition, Deletion, Clone };

struct SaveResult {
    enum class Outcome {
        Stored,
        Abandoned, // the change itself gave up (its own message, if any, was given)
        Failed,    // a commit or the end failed: `why` says how
    };
    Outcome outcome = Outcome::Stored;
    SaveOperation operation = SaveOperation::Change;
    DbResult why;

    bool stored() const { return outcome == Outcome::Stored; }
    bool failed() const { return outcome == Outcome::Failed; }
    static SaveResult failure(SaveOperation operation, const DbResult& why) { return {Outcome::Failed, operation, why}; }
};

// Begin, `change` (answering false abandons the save), commit each table, end. On a failed commit or end
// everything is rolled back.
SaveResult runSave(DataSession& session, SaveOperation operation, std::initializer_list<Table*> tables,
                   const std::function<bool()>& change);

// For forms with an editing state, whose transaction began when the editing began: commit and end. After a
// failure the transaction stays open, so that the user can confirm again or cancel; nothing typed is lost.
SaveResult confirmEdit(DataSession& session, SaveOperation operation, Table& table);
// Cancelling an edit: the transaction rolled back and the buffers as they were when the edit began.
DbResult cancelEdit(DataSession& session);

} // namespace zev
