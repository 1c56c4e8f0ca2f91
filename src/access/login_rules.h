#pragma once
// The decision of one login attempt over the users table, the fixed-layout records that the login and the
// password change hand back, and the storing of a password at login. No widgets: the dialogs only show what
// is decided here.
#include "access/password_store.h"

#include <QDate>
#include <QString>

namespace zev {

class Clock;
class DataSession;
class Prompter;
class Table;

// The status at position 42 of the dialog records.
enum class DialogStatus : char {
    None = ' ',      // the dialog was closed without a decision (its window frame)
    Confirmed = '1', // admitted, or confirmed
    Refused = '2',   // not admitted, or not stored
    Cancelled = '3', // the cancel button
};

// The status a record holds at its position 42; anything else reads as no decision.
DialogStatus dialogStatusFrom(QChar c);

// Position 41 of the login record: what became of the box "Verifica Base Informativa ".
enum class VerificationRequest : char {
    Unused = ' ',       // the box was never used
    Requested = '1',    // left ticked
    NotRequested = '0', // left unticked, or the run changed the password
};

// The login result record. Fields at fixed positions (1-based): user code 1-20, 21-40 blank, verification
// request 41, status 42, rights 43-60, role 61-99, initials 120-129, class list 201-240. Positions 21-40
// once held the password digest; the record never carries one, so that no digest leaves the users table.
struct LoginRecord {
    QString userCode;
    VerificationRequest verification = VerificationRequest::Unused;
    DialogStatus status = DialogStatus::None;
    QString rights;
    QString role;
    QString initials;
    QString classList;

    static constexpr int length = 240;
    // The record as text: every field without surrounding blanks, left-aligned, cut to its width.
    QString text() const;
    // The fields read back at their positions, each without surrounding blanks, as the session driver reads them.
    static LoginRecord fromText(const QString& text);
};

// The password change record: user code 1-20, status 42, the rest of its 254 characters blank. The new
// password is stored by the change itself and never written into the record.
QString keychangeRecord(const QString& userCode, DialogStatus status);
inline constexpr int kKeychangeRecordLength = 254;

// What the person gave the login dialog.
struct LoginAttempt {
    QString userCode;
    QString password;
    bool changePassword = false; // "Cambia Chiave di Accesso" ticked
    VerificationRequest verification = VerificationRequest::Unused;
};

// The user's row as the login read it: what the password change shows, and the version its store checks.
struct LoginUser {
    qint64 rid = 0;
    qint64 version = 0;
    QString userCode;
    QString rights;
    QString role;
    QString initials;
    QDate validFrom;
    QDate validTo;
};

// What the dialog does after the decision.
enum class LoginNext {
    StayOpen,       // the users table is not open: nothing happens
    Close,          // close with the record (after the message, if any)
    ChangePassword, // the password was right and the change was asked: open the password change, then close
};

struct LoginDecision {
    LoginNext next = LoginNext::StayOpen;
    QString message; // shown first with the stop icon and "ATTENZIONE !!!"; empty for none
    LoginRecord record;
    LoginUser user;                                   // filled once the password was right
    bool needsRehash = false;                         // the right password is stored in an older form
    PasswordScope rehashScope = PasswordScope::Whole; // what the form stored again covers
    bool rehashed = false;                            // attemptLogin stored it again as Argon2id
    int failures = 0;          // wrong passwords of the code counted before this attempt
    bool wrongPassword = false; // the password was checked and was wrong: attemptLogin counts it
    int waitSeconds = 0;        // refused unchecked: the wait after earlier wrong passwords is not over
};

// True when `today` lies in the validity period, first and last day included. An empty date counts as earlier
// than every date: an empty first day sets no lower limit, an empty last day admits nobody.
bool withinValidity(const QDate& validFrom, const QDate& validTo, const QDate& today);

// The decision alone: reads the first row, in storage order, of the typed user code (upper-trimmed), refuses
// the attempt unchecked while the wait after earlier wrong passwords lasts (login_throttle.h), checks the
// validity period and then the password. Changes nothing. `users` may be null (not open).
LoginDecision decideLogin(Table* users, const LoginAttempt& attempt, const Clock& clock);

// The attempt as the login dialog runs it: the decision, and, when the user is admitted with a password
// stored in an older form, the typed password stored again as Argon2id, covering what the older form
// checked: a legacy digest read the first ten characters only, and so does the string that replaces it.
// That store is silent: when it fails the login still stands and the next login tries again. A wrong
// password is counted for its user code and a right one clears the count, each in a short write of its own.
LoginDecision attemptLogin(DataSession& session, Table* users, const LoginAttempt& attempt, const Clock& clock);

// The message that keeps the password change dialog open, or empty when the two fields may be confirmed.
QString keychangeProblem(const QString& password, const QString& again);

// Sets a new password on the user's row through the save pattern: Argon2id of the normalised password, with
// today's date in `udata` and the time now in `utime`. Fails, changing nothing, when another workstation
// changed the row after the login read it; the save-failure message is then shown. True when stored.
bool storeNewPassword(DataSession& session, Prompter& prompter, Table& users, const LoginUser& user,
                      const QString& newPassword, const Clock& clock);

// The time of day as `users.utime` holds it, "hh:mm:ss" on the 24-hour clock.
QString passwordTimeText(const Clock& clock);

} // namespace zev
