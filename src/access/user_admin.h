#pragma once
// What the user administration form `users` does, without widgets: the list of the users, the rights of the
// current one, and Add / Modify / Delete through the user editor, handed in as a function that answers the
// editor's record. Passwords are stored as Argon2id strings, never as typed.
#include "access/user_record.h"
#include "core/session.h"
#include "infobase/queries/login_failures.h"
#include "infobase/tables/row.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>

namespace zev {

class Clock;
class DataSession;
class InfoBase;
class Prompter;
class Table;

// What the editor is opened with (the operation is always "POPULATE"; both password fields start empty).
struct UserEditorRequest {
    QString caption;
    QString userCode;
    QString fullName;
    QString rights;
    QString role;
    QString initials;
    QDate validFrom;
    QDate validTo;
    QString classList;
};
using UserEditor = std::function<QString(const UserEditorRequest&)>;

inline constexpr char kAddUserCaption[] = "Inserimento Nuovo Utente Autorizzato";
inline constexpr char kModifyUserCaption[] = "Modifica Utente Autorizzato";

class UserAdministration {
public:
    // `loggedInUser` is the session's user code; `decision` the confirmation dialog (SUCCESS or FAIL).
    UserAdministration(const Session& session, InfoBase& infoBase, Prompter& prompter, const Clock& clock,
                       std::function<int(const QString&)> decision);

    bool opened() const { return m_users != nullptr; }
    // Every user not marked deleted, in storage order; the current one's row id (0: none).
    QList<Row> rows();
    qint64 currentRid() const;
    void select(qint64 rid);
    // Positions 1 to 6 of the current user's rights.
    std::array<bool, 6> currentRights() const;
    // The wrong passwords given for the current user's code since its last admitted login, and the moment of the
    // last one (invalid when none), as every workstation counts them.
    LoginFailures currentLoginFailures() const;

    void add(const UserEditor& editor);
    void modify(const UserEditor& editor);
    void remove();

private:
    // False, with the save-failure message, while another transaction of the session is open.
    bool outsideOtherWork();
    // Another row than `exceptRid` with this user code and role, both upper-trimmed.
    bool codeAndRoleTaken(const QString& code, const QString& role, qint64 exceptRid);
    // Whether a row other than `exceptRid` holds the administrator's role.
    bool anotherAdministrator(qint64 exceptRid);
    bool isLoggedInUser(const Row& row) const;
    void setFields(const UserEditorRecord& r);

    const Session& m_session;
    InfoBase& m_infoBase;
    DataSession& m_data;
    Prompter& m_prompter;
    const Clock& m_clock;
    std::function<int(const QString&)> m_decision;
    Table* m_users = nullptr;
};

} // namespace zev
