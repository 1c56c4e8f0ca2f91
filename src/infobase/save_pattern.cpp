/*
 * Wraps changes to tables in a session transaction and turns a failed commit into a message for
 * the user. runSave covers a whole save in one call, from begin to end or rollback, while
 * confirmEdit and cancelEdit finish a transaction that the caller opened earlier. Both failure
 * paths take their wording from saveFailureText.
 */
#include "infobase/save_pattern.h"

namespace zev {

SaveFailureText saveFailureText(SaveOperation operation) {
    const QString retry = QStringLiteral("\rRiprovare più tardi ...");
    const QString user = QStringLiteral("Messaggio per l'Utente");
    switch (operation) {
    case SaveOperation::Change: return {user, QStringLiteral("Registrazione modifiche momentaneamente non possibile.") + retry};
    case SaveOperation::Addition: return {user, QStringLiteral("Aggiunta momentaneamente non possibile.") + retry};
    case SaveOperation::Deletion: return {QStringLiteral("Messaggio"), QStringLiteral("Eliminazione momentaneamente non possibile.") + retry};
    case SaveOperation::Clone: return {user, QStringLiteral("Clonazione momentaneamente non possibile.") + retry};
    }
    // Reached only by a value outside the enum; the text is then the retry line alone.
    return {user, retry};
}

void showSaveFailure(Prompter& prompter, SaveOperation operation) {
    const SaveFailureText t = saveFailureText(operation);
    prompter.message(PromptIcon::Exclamation, t.title, t.text, PromptButtons::Ok);
}

bool runSave(DataSession& session, Prompter& prompter, SaveOperation operation, std::initializer_list<Table*> tables,
             const std::function<bool()>& change) {
    session.begin();
    if (!change()) {
        session.rollback();
        return false;
    }
    for (Table* t : tables) {
        if (!t->commit()) {
            // Rolled back before the message, so that no transaction stays open while the user
            // reads it.
            session.rollback();
            showSaveFailure(prompter, operation);
            return false;
        }
    }
    session.end();
    return true;
}

bool confirmEdit(DataSession& session, Prompter& prompter, SaveOperation operation, Table& table) {
    if (!table.commit()) {
        showSaveFailure(prompter, operation);
        return false;
    }
    session.end();
    return true;
}

RollbackResult cancelEdit(DataSession& session) { return session.rollback(); }

} // namespace zev
