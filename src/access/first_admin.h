#pragma once
// The first administrator of a new information base: with no user in the table nobody could log in, so the
// first row, with the administrator's role and every right, is made here (by the desktop program before its
// first login and by the command-line administration tool).
#include "infobase/result.h"

#include <QString>

namespace zev {

class Clock;
class DataSession;
class InfoBase;

// True when the users table opens and holds no row that is not marked deleted. A table that cannot be
// opened answers false: there is nothing to add a user to.
bool usersTableEmpty(InfoBase& infoBase);

// The Italian message that refuses the input (stop icon, "ATTENZIONE !!!"), or empty when it may be stored:
// the code and the password must not be empty and the code must fit its 20 characters.
QString administratorInputProblem(const QString& code, const QString& password);

// Adds the user `code` (upper-trimmed) with the full name `name` (upper-trimmed), the role "AMMINISTRATORE",
// every right, validity from today to 31-12-9999 and the password as Argon2id with today's date and the time
// now, inside a transaction. Refuses, storing nothing, the input that administratorInputProblem refuses
// (with its message as the error text) and a code that already has the administrator's role. A failed
// commit is rolled back.
// `initials` (the Sigla, upper-trimmed) is what the user editor later asks for again on every change.
DbResult createAdministrator(InfoBase& infoBase, DataSession& session, const QString& code, const QString& name,
                             const QString& password, const Clock& clock, const QString& initials = QString());

} // namespace zev
