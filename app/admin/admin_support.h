#pragma once
// What the commands of zev-admin share: its messages, the password from standard input or the terminal, the
// check of the user a command runs as, and the workstation's program folder and information base.
#include "access/command_access.h"
#include "infobase/transactions/data_session.h"
#include "infobase/error_monitor.h"
#include "infobase/infobase.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace zev::admin {

// Says `text` on standard error, as zev-admin's own; returns the exit code 1.
int fail(const QString& text);
// A line on standard output.
void say(const QString& text);

QString readSecret(const char* prompt);
bool interactive();

// The user a command runs as: --user CODE; --password is only noted, to be refused.
struct Access {
    bool userGiven = false;
    QString user;
    bool passwordGiven = false;
};

// On a base with users, the user named by --user, with the password read from standard input or the terminal,
// must be admitted as the login admits and hold the right `need`; on a base without users nobody is asked.
bool admitted(DataSession& session, Table* users, const Access& access, CommandNeed need);

// The users of the base or verified copy at `place`, read where they lie: nothing is made, joined or brought up
// to date. `users` stays null when the place holds no readable users table.
struct UsersAt {
    DataSession session;
    std::unique_ptr<Database> db;
    std::unique_ptr<Table> users;

    // The base at `where`, as it lies.
    explicit UsersAt(const InfoBaseLocation& where);
    // A verified copy (IBBK.db), only read: a refused password is counted in a live base, never in a copy.
    explicit UsersAt(const QString& copyFile);

private:
    void readUsers();
};

// Verify and rebuild ask the users of a base that can be read; a base whose users table cannot be read is
// damaged, which verify repairs and rebuild refuses, as on a base without users.
bool mayTreat(const InfoBaseLocation& where, const Access& access, CommandNeed need);

// The workstation: its program folder, and with `tables` its information base and every table of it.
struct Station {
    DataSession session;
    InfoBase infoBase{session};
    InfoBaseLocation location; // the base the settings name
    QString infoFolder;        // the same as the settings write it

    // Points the station at the base its settings name now.
    void pointAtSettings();

    DbResult open(bool tables);
};

// The errors the error monitor recorded, or that there were none.
void sayRecorded(const ErrorMonitor& monitor);

// The place an information base goes: a server's target as it is written, a folder made absolute.
QString placeOf(const QString& text);
// The same, read as a location.
InfoBaseLocation locationOf(const QString& text);

// A server target that cannot be parsed, with its reason; a folder always passes.
DbResult checkTarget(const QString& text);

} // namespace zev::admin
