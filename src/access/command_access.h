#pragma once
// Who may run a command of the command-line administration on an information base. A base without users asks
// nobody, as at its very first start; a base with users asks for a user code and that user's password, checked
// as the login dialog checks them (with the same wait after wrong passwords), and for the right the desktop
// program needs for the same work.
#include <QString>
#include <functional>

namespace zev {

class Clock;
class DataSession;
class Table;

enum class CommandNeed {
    AnyUser,       // an admitted user (the verification, which any login on a server workstation may ask for)
    PrintReports,  // the print right ("Stampa Reports"): the lists and exports
    AddAndChange,  // the insert and change rights: new cards, calls, list entries and event names
    Administrator, // the administrator's role: copies of the whole base, restore, rebuild, users
};

struct CommandAccess {
    bool allowed = false;
    QString message; // why not, in Italian; empty when allowed
    QString userCode;
};

// Whether the command may run. `users` is the base's users table (null when it cannot be read: refused).
// `readPassword` is asked only when the base has users and a user code was given.
CommandAccess authoriseCommand(DataSession& session, Table* users, const QString& userCode,
                               const std::function<QString()>& readPassword, CommandNeed need, const Clock& clock);

} // namespace zev
