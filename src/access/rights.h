#pragma once
// The rights string of a user and the four roles. The rights string (`users.urights`) has ten positions,
// "1" granting the right and anything else refusing it; only positions 1 to 6 carry a right.
#include <QString>
#include <QStringList>
#include <array>

namespace zev {

inline constexpr int kRightsLength = 10;
inline constexpr int kNamedRights = 6;
inline constexpr int kRoleWidth = 17;

// Positions 1 to 6 of the rights string.
enum class Right {
    Insert = 1,            // add data
    Modify = 2,            // change data
    Delete = 3,            // delete data
    PrintReports = 4,      // print reports
    SeeReserved = 5,       // see reserved data
    NotesAndDeadlines = 6, // enter notes and deadlines
};

// The caption of the right's check box ("Inserimento Dati", "Variazione Dati", ...).
QString rightCaption(Right right);
// The six captions, in the order of the positions.
QStringList rightCaptions();

// True when the position of `right` in `rights` holds "1"; a string too short for it grants nothing.
bool hasRight(const QString& rights, Right right);

// The three rights that decide which editing commands the data forms offer (`gs_new`, `gs_modify`,
// `gs_kill`). A default Rights grants nothing: the session sets its own values before a login.
struct Rights {
    bool canAdd = false;
    bool canModify = false;
    bool canDelete = false;

    static Rights fromString(const QString& rights);
};

// The rights string for the six check boxes, in the order of the positions: "1" or "0" each, then blanks.
QString rightsString(const std::array<bool, kNamedRights>& granted);
// Every right granted ("111111" and four blanks), for the first administrator of a new information base.
QString fullRightsString();

// The role names without padding, in the order the user editors offer them.
QStringList roleNames();
// The role names padded with blanks to 17 characters, as the user editors offer them (`isl_ruoli`).
QStringList isl_ruoli();
// The administrator's role, "AMMINISTRATORE".
QString administratorRole();
// True for the administrator's role, whatever its surrounding blanks and letter case.
bool isAdministratorRole(const QString& role);
// The role as `users.uprofile` stores it: upper case, without the padding of the offered name.
QString roleFromOffered(const QString& offered);

} // namespace zev
