#pragma once
// What the user is told when a save or a read of the store fails: the operation's own two lines and, for a
// failure other than a conflict, the reason.
#include "infobase/result.h"
#include "infobase/transactions/save_pattern.h"
#include "platform/prompter.h"

namespace zev {

struct SaveFailureText {
    QString title;
    QString text; // first line names the operation, second line "Riprovare più tardi ..."
};
SaveFailureText saveFailureText(SaveOperation operation);
// The whole text of the message for a failure: the two lines, then one more line saying why.
QString saveFailureMessage(SaveOperation operation, const DbResult& why);
// The reason of a failure in the user's words ("" when there is nothing to add): "Motivo: " and reasonText.
QString failureReason(const DbResult& why);
// The reason as one sentence, chosen by the kind of the failure; never the driver's or the system's text.
QString reasonText(const DbResult& why);
// What a conflict on a table changed, in the user's words: "la scheda", "l'utente", "la telefonata", ...
QString changedThing(const QString& table);

void showSaveFailure(Prompter& prompter, SaveOperation operation, const DbResult& why);
// A save refused before the store was asked: the operation's two lines and the caller's own reason line.
void showSaveRefusal(Prompter& prompter, SaveOperation operation, const QString& reason);
// Shows the message when the save failed; answers whether it was stored.
bool reportSave(Prompter& prompter, const SaveResult& result);

// A read that failed: the cards are not fewer, the information base is damaged or out of reach.
QString readFailureMessage(const DbResult& why);
void showReadFailure(Prompter& prompter, const DbResult& why);

} // namespace zev
