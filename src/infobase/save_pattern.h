#pragma once
// The one way every form stores a change to a shared table: begin a transaction, change the rows,
// commit without forcing over another workstation's change, then end — or roll back and tell the user.
#include "infobase/data_session.h"
#include "infobase/table.h"
#include "platform/prompter.h"

#include <functional>
#include <initializer_list>

namespace zev {

enum class SaveOperation { Change, Addition, Deletion, Clone };

struct SaveFailureText {
    QString title;
    QString text; // first line names the operation, second line "Riprovare più tardi ..."
};
SaveFailureText saveFailureText(SaveOperation operation);
void showSaveFailure(Prompter& prompter, SaveOperation operation);

// Begin, `change` (answering false abandons the save without a message), commit each table, end.
// On a failed commit everything is rolled back and the message shown; answers whether it was stored.
bool runSave(DataSession& session, Prompter& prompter, SaveOperation operation, std::initializer_list<Table*> tables,
             const std::function<bool()>& change);

// For forms with an editing state, whose transaction began when the editing began: commit and end.
// After a failed commit the message is shown and the transaction stays open, so that the user can
// confirm again or cancel; nothing typed is lost.
bool confirmEdit(DataSession& session, Prompter& prompter, SaveOperation operation, Table& table);
// Cancelling an edit: the transaction rolled back and the buffers as they were when the edit began.
RollbackResult cancelEdit(DataSession& session);

} // namespace zev
