// zev-admin create-admin: the first administrator of a base without users.
#include "admin/command.h"

#include "access/first_admin.h"
#include "platform/clock.h"

namespace zev::admin {

namespace {

// Does not call admitted(): there is no user yet who could vouch for the command. The empty users
// table takes the place of that check, and a base with even one user is refused.
int createAdmin(const Invocation& in) {
    const QString code = in.value(QStringLiteral("code"));
    const QString name = in.value(QStringLiteral("name"));
    const QString initials = in.value(QStringLiteral("sigla"));
    if (code.trimmed().isEmpty()) return fail(QStringLiteral("--code is required"));
    if (in.isSet(QStringLiteral("password")))
        return fail(QStringLiteral("the password is never taken from the command line: give it on standard input"));
    Station s;
    DbResult r = s.open(true);
    if (!r) return fail(r.text);
    // Tested before the password is asked for, so nobody types one for a base that will refuse it.
    if (!usersTableEmpty(s.infoBase))
        return fail(QStringLiteral("the information base has users already; add more from the user administration"));
    const QString password = readSecret("Password: ");
    // Only a terminal is asked twice, because typing there is unseen and a slip would go
    // unnoticed. Piped input needs to supply just one line.
    if (interactive() && readSecret("Password (di nuovo): ") != password)
        return fail(QStringLiteral("the two passwords differ"));
    SystemClock clock;
    r = createAdministrator(s.infoBase, s.session, code, name, password, clock, initials);
    if (!r) return fail(r.text);
    say(QStringLiteral("amministratore %1 registrato").arg(code.trimmed().toUpper()));
    return 0;
}

} // namespace

// "user" is not among the options, so takesUser() is false here, in keeping with a base that has
// no users. "password" is listed only to be refused in createAdmin().
const Command& createAdminCommand() {
    static const Command c{
        QStringLiteral("create-admin"),
        QStringLiteral("  create-admin --code CODE --name NAME [--sigla INITIALS]\n"
                       "                                  store the first administrator; the password is read from standard input\n"
                       "                                  (or asked twice on a terminal), never from the command line\n"),
        {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("sigla"), QStringLiteral("password")},
        false,
        createAdmin};
    return c;
}

} // namespace zev::admin
