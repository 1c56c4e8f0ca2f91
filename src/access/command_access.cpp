/*
 * Decides whether a command may run by sending the given user through the login rules and then
 * comparing the role or rights of the admitted record with the command's need. A base without
 * users admits the caller before any password is read. Each refusal carries its message, and those
 * after the login attempt also carry the user code from its record.
 */
#include "access/command_access.h"

#include "access/login_rules.h"
#include "access/rights.h"
#include "infobase/tables/table.h"

namespace zev {

namespace {

CommandAccess refused(const QString& message, const QString& code = {}) {
    return {false, message, code};
}

bool meets(const LoginRecord& r, CommandNeed need) {
    switch (need) {
    case CommandNeed::AnyUser:
        return true;
    case CommandNeed::PrintReports:
        return hasRight(r.rights, Right::PrintReports);
    case CommandNeed::AddAndChange:
        return hasRight(r.rights, Right::Insert) && hasRight(r.rights, Right::Modify);
    case CommandNeed::Administrator:
        return isAdministratorRole(r.role);
    }
    return false;
}

// Called only when meets has answered false, so AnyUser never gets here with its empty text.
QString missing(CommandNeed need) {
    switch (need) {
    case CommandNeed::AnyUser:
        break;
    case CommandNeed::PrintReports:
        return QStringLiteral("l'Utente non ha il diritto \"Stampa Reports\"");
    case CommandNeed::AddAndChange:
        return QStringLiteral("l'Utente non ha i diritti \"Inserimento Dati\" e \"Variazione Dati\"");
    case CommandNeed::Administrator:
        return QStringLiteral("il comando è riservato all'AMMINISTRATORE");
    }
    return {};
}

} // namespace

CommandAccess authoriseCommand(DataSession& session, Table* users, const QString& userCode,
                               const std::function<QString()>& readPassword, CommandNeed need, const Clock& clock) {
    if (!users) return refused(QStringLiteral("la tabella degli utenti non è leggibile: accesso non verificabile"));
    // A filter left from earlier use could hide the users, and a base that seems to have none
    // admits the caller.
    users->clearFilter();
    users->setOrder(QString());
    // A failed read also answers false here. Only readFailed tells it from an empty table, which
    // would let the command run.
    if (!users->first()) {
        // No user yet: nobody to ask, as at the very first start.
        if (users->readFailed())
            return refused(QStringLiteral("la tabella degli utenti non è leggibile: accesso non verificabile"));
        return {true, {}, {}};
    }
    if (userCode.trimmed().isEmpty())
        return refused(QStringLiteral("la Base Informativa ha utenti autorizzati: indicare --user CODICE (la password "
                                      "si legge dallo standard input)"));
    LoginAttempt attempt;
    attempt.userCode = userCode;
    attempt.password = readPassword ? readPassword() : QString();
    // Counts wrong passwords and keeps the wait as any login does, so repeated commands do not get
    // round it.
    const LoginDecision d = attemptLogin(session, users, attempt, clock);
    if (d.record.status != DialogStatus::Confirmed)
        return refused(d.message.isEmpty() ? QStringLiteral("accesso non consentito")
                                           : QString(d.message).replace(QLatin1Char('\r'), QLatin1Char(' ')),
                       d.record.userCode);
    if (!meets(d.record, need)) return refused(missing(need), d.record.userCode);
    return {true, {}, d.record.userCode};
}

} // namespace zev
