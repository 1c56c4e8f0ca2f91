/*
 * Gives the zev-admin commands their common ground: messages, password reading, the check of the
 * user, and access to the workstation's base. A command usually opens a Station, which follows the
 * program folder's settings to the base and opens its tables, then hands the station's session and
 * users table to admitted(). mayTreat() reaches the same check without a station, reading the
 * users through a UsersAt. Errors go to standard error through fail(), whose 1 serves as the exit
 * code, and results go to standard output through say().
 */
#include "admin/admin_support.h"

#include "infobase/connection/location.h"
#include "infobase/connection/paths.h"
#include "infobase/tables/schema.h"
#include "platform/clock.h"
#include "printing/default_layouts.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace zev::admin {

int fail(const QString& text) {
    std::fprintf(stderr, "zev-admin: %s\n", text.toLocal8Bit().constData());
    return 1;
}

void say(const QString& text) { std::printf("%s\n", text.toLocal8Bit().constData()); }

// Reads one line, from a terminal with the echo off or else plainly from standard input. Both ways
// trim it, so spaces around a password never count, and end of input gives an empty string.
QString readSecret(const char* prompt) {
#ifdef Q_OS_UNIX
    if (isatty(STDIN_FILENO)) {
        // The prompt goes to standard error, so standard output carries only the command's
        // results.
        std::fprintf(stderr, "%s", prompt);
        termios before{};
        tcgetattr(STDIN_FILENO, &before);
        termios quiet = before;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        char line[256] = {};
        const bool got = std::fgets(line, sizeof line, stdin) != nullptr;
        // Put back whether or not a line was read: the terminal settings outlive the process, and
        // the shell would otherwise go on without echo. The user's Enter was not shown either,
        // hence the line break that follows.
        tcsetattr(STDIN_FILENO, TCSANOW, &before);
        std::fprintf(stderr, "\n");
        QString s = got ? QString::fromLocal8Bit(line) : QString();
        std::memset(line, 0, sizeof line);
        return s.trimmed();
    }
#else
    Q_UNUSED(prompt);
#endif
    QTextStream in(stdin);
    return in.readLine().trimmed();
}

bool interactive() {
#ifdef Q_OS_UNIX
    return isatty(STDIN_FILENO);
#else
    return false;
#endif
}

// Refuses a bad command line before any password is asked for. A --user that is given but blank is
// an error of its own, while a missing --user goes on to authoriseCommand() as an empty code.
bool admitted(DataSession& session, Table* users, const Access& access, CommandNeed need) {
    if (access.passwordGiven) {
        fail(QStringLiteral("the password is never taken from the command line: give it on standard input"));
        return false;
    }
    if (access.userGiven && access.user.trimmed().isEmpty()) {
        fail(QStringLiteral("--user needs a user code"));
        return false;
    }
    SystemClock clock;
    // The password is passed as a function, so the prompt appears only if authoriseCommand() calls
    // for it.
    const CommandAccess checked =
        authoriseCommand(session, users, access.user, [] { return readSecret("Password: "); }, need, clock);
    if (!checked.allowed) fail(checked.message);
    return checked.allowed;
}

// With create off, looking for users never makes a base. A failed opening is not reported here: db
// stays null, readUsers() then leaves users null, and callers test that.
UsersAt::UsersAt(const InfoBaseLocation& where) {
    Database::Options options;
    options.create = false;
    DbResult r;
    if (where.isPostgreSql()) db = Database::open(where, options, &r);
    else if (QFileInfo(where.baseFile()).isFile()) db = Database::openSqlite(where.baseFile(), options, &r);
    readUsers();
}

UsersAt::UsersAt(const QString& copyFile) {
    Database::Options options;
    options.create = false;
    options.readOnly = true;
    options.setJournalMode = false;
    DbResult r;
    if (QFileInfo(copyFile).isFile()) db = Database::openSqlite(copyFile, options, &r);
    readUsers();
}

// The table works on this object's own session and database, so it must not be used after the
// UsersAt is gone.
void UsersAt::readUsers() {
    if (db && db->tableExists(schema::users().name)) users = std::make_unique<Table>(session, *db, schema::users());
}

bool mayTreat(const InfoBaseLocation& where, const Access& access, CommandNeed need) {
    UsersAt at(where);
    if (!at.users) return true;
    // Moving to the first row makes the table read, so that readFailed() has an outcome to report.
    at.users->first();
    if (at.users->readFailed()) return true;
    return admitted(at.session, at.users.get(), access, need);
}

// The order matters: the program folder holds the settings, the settings give the location, and
// only then can the base be looked for. Without `tables` it stops once the location is known,
// which lets init run where there is no base yet.
DbResult Station::open(bool tables) {
    DbResult r = infoBase.openProgramFolder(paths::defaultProgramFolder());
    if (!r) return r;
    printing::furnishLayouts(paths::defaultProgramFolder());
    pointAtSettings();
    if (!tables) return r;
    // Only init makes an information base: any other command on a folder without one stops here.
    if (!InfoBase::containerExists(location))
        return DbResult::error(QStringLiteral("no information base in %1 (zev-admin init makes one)").arg(infoFolder),
                               1);
    r = infoBase.openContainer(location);
    if (!r) return r;
    // The first table that does not open ends the command, so after a success every slot is open.
    for (const QString& name : InfoBase::slotOrder())
        if (!infoBase.open(name)) return DbResult::error(QStringLiteral("cannot open the table %1").arg(name));
    return r;
}

void sayRecorded(const ErrorMonitor& monitor) {
    if (monitor.recorded == 0) say(QStringLiteral("nessun errore registrato"));
    else
        say(QStringLiteral("errori registrati: %1; ultimo: %2 %3")
                .arg(monitor.recorded)
                .arg(monitor.em_number)
                .arg(monitor.em_msg));
}

// With /srv as the working directory, "base" becomes /srv/base before paths::folder() gets it, so
// the place no longer depends on where the command was started.
QString placeOf(const QString& text) {
    if (const InfoBaseLocation where = InfoBaseLocation::parse(text); where.isPostgreSql()) return where.text();
    return paths::folder(QDir(text).absolutePath());
}

// Copies what the settings say at this moment. Whoever changes the stored path must call it again,
// as init does, or location still names the earlier base.
void Station::pointAtSettings() {
    infoFolder = infoBase.infoPathFromMemory();
    location = InfoBaseLocation::parse(infoFolder);
}

InfoBaseLocation locationOf(const QString& text) { return InfoBaseLocation::parse(placeOf(text)); }

DbResult checkTarget(const QString& text) {
    const InfoBaseLocation where = InfoBaseLocation::parse(text);
    return where.valid() ? DbResult::success() : DbResult::error(where.error());
}

} // namespace zev::admin
