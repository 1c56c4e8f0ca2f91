#include "access/login_rules.h"

#include "access/login_throttle.h"
#include "access/password_store.h"
#include "infobase/transactions/data_session.h"
#include "core/save_messages.h"
#include "infobase/transactions/save_pattern.h"
#include "infobase/tables/table.h"
#include "infobase/tables/schema.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "utilities/texts.h"

#include <optional>

namespace zev {

namespace {

// A field of a fixed-layout record: its first position counted from 0, and its width.
struct Slot {
    int from;
    int width;
};
constexpr Slot kUserCode{0, 20};
constexpr Slot kRights{42, 18};
constexpr Slot kRole{60, 39};
constexpr Slot kInitials{119, 10};
constexpr Slot kClassList{200, 40};
constexpr int kVerificationAt = 40;
constexpr int kStatusAt = 41;

void put(QString& record, Slot slot, const QString& value) {
    const QString fitted = fitWidth(value.trimmed(), slot.width);
    record.replace(slot.from, fitted.size(), fitted);
}

QString take(const QString& record, Slot slot) {
    return record.mid(slot.from, slot.width).trimmed();
}

QChar charAt(const QString& record, int at) {
    return at < record.size() ? record.at(at) : QLatin1Char(' ');
}

VerificationRequest verificationFrom(QChar c) {
    if (c == QLatin1Char('1')) return VerificationRequest::Requested;
    if (c == QLatin1Char('0')) return VerificationRequest::NotRequested;
    return VerificationRequest::Unused;
}

QChar charOf(DialogStatus status) {
    return QLatin1Char(static_cast<char>(status));
}

LoginDecision closing(const QString& message, DialogStatus status, const QString& userCode = {}) {
    LoginDecision d;
    d.next = LoginNext::Close;
    d.message = message;
    d.record.status = status;
    d.record.userCode = userCode;
    return d;
}

// Puts the cursor on the user's row and answers whether it still is the row the login read: a row that
// another workstation changed since then must not get a password over that change.
bool onUserRow(Table& users, const LoginUser& user) {
    if (users.rid() != user.rid && !users.gotoRid(user.rid)) return false;
    return users.row().version == user.version;
}

// The three password fields are always written together: the digest, the day and the moment it was set.
bool setPasswordFields(Table& users, const QString& upass, const Clock& clock) {
    return users.setValue(fields::users::upass, upass) && users.setValue(fields::users::udata, clock.today()) &&
           users.setValue(fields::users::utime, passwordTimeText(clock));
}

// The save pattern without its message: the login has already succeeded, and a password left in its older
// form is stored again at the next login.
bool storeAgainSilently(DataSession& session, Table& users, const LoginUser& user, const QString& password,
                        PasswordScope scope, const Clock& clock) {
    const std::optional<QString> upass = hashPassword(password, scope);
    if (!upass) return false;
    session.begin();
    if (onUserRow(users, user) && setPasswordFields(users, *upass, clock) && users.commit() && session.end())
        return true;
    session.rollback();
    return false;
}

} // namespace

DialogStatus dialogStatusFrom(QChar c) {
    switch (c.unicode()) {
    case u'1':
        return DialogStatus::Confirmed;
    case u'2':
        return DialogStatus::Refused;
    case u'3':
        return DialogStatus::Cancelled;
    default:
        return DialogStatus::None;
    }
}

QString LoginRecord::text() const {
    QString record(length, QLatin1Char(' '));
    put(record, kUserCode, userCode);
    record[kVerificationAt] = QLatin1Char(static_cast<char>(verification));
    record[kStatusAt] = charOf(status);
    put(record, kRights, rights);
    put(record, kRole, role);
    put(record, kInitials, initials);
    put(record, kClassList, classList);
    return record;
}

LoginRecord LoginRecord::fromText(const QString& text) {
    LoginRecord r;
    r.userCode = take(text, kUserCode);
    r.verification = verificationFrom(charAt(text, kVerificationAt));
    r.status = dialogStatusFrom(charAt(text, kStatusAt));
    r.rights = take(text, kRights);
    r.role = take(text, kRole);
    r.initials = take(text, kInitials);
    r.classList = take(text, kClassList);
    return r;
}

QString keychangeRecord(const QString& userCode, DialogStatus status) {
    QString record(kKeychangeRecordLength, QLatin1Char(' '));
    put(record, kUserCode, upperTrim(userCode));
    record[kStatusAt] = charOf(status);
    return record;
}

bool withinValidity(const QDate& validFrom, const QDate& validTo, const QDate& today) {
    // An empty date counts as earlier than every date: no first day sets no lower limit, but without a
    // last day the user is not active (the user administration always sets one).
    if (validFrom.isValid() && today < validFrom) return false;
    if (!validTo.isValid() || today > validTo) return false;
    return true;
}

LoginDecision decideLogin(Table* users, const LoginAttempt& attempt, const Clock& clock) {
    if (!users) return {};

    if (normalisedPassword(attempt.password).isEmpty())
        return closing(QStringLiteral("Specificare una Password !!!"), DialogStatus::Refused);

    // The tag keeps rows of one key in storage order, so the seek finds the first row of the code; the
    // table never shows rows marked deleted. A second row of the same code is never checked.
    const QString code = fitWidth(upperTrim(attempt.userCode), kUserCode.width);
    users->setOrder(QStringLiteral("username"));
    if (!users->seek(code, Table::Match::Exact))
        return closing(QStringLiteral("Nome Utente Errato !!!"), DialogStatus::Refused, code);

    // While the wait after wrong passwords lasts, nothing is checked: neither the period nor the password.
    const LoginFailures failures = loginFailuresOf(users->database(), code);
    if (const int wait = remainingLoginWait(failures, clock.now()); wait > 0) {
        LoginDecision d = closing(loginWaitMessage(wait), DialogStatus::Refused, code);
        d.failures = failures.count;
        d.waitSeconds = wait;
        return d;
    }

    // The validity period comes before the password.
    if (!withinValidity(users->date(fields::users::vdal), users->date(fields::users::val), clock.today()))
        return closing(QStringLiteral("L'Utente risulta NON ATTIVO!!!"), DialogStatus::None);

    const PasswordCheck check =
        checkPassword(attempt.password, users->text(fields::users::upass), users->date(fields::users::udata),
                      users->text(fields::users::utime));
    if (!check.accepted) {
        LoginDecision d = closing(QStringLiteral("Chiave di Accesso Errata !!!"), DialogStatus::Refused, code);
        d.failures = failures.count;
        d.wrongPassword = true;
        return d;
    }

    LoginDecision d;
    d.failures = failures.count;
    d.user.rid = users->rid();
    d.user.version = users->row().version;
    d.user.userCode = code;
    d.user.rights = users->text(fields::users::urights).trimmed();
    d.user.role = users->text(fields::users::uprofile).trimmed();
    d.user.initials = users->text(fields::users::sigla).trimmed();
    d.user.validFrom = users->date(fields::users::vdal);
    d.user.validTo = users->date(fields::users::val);
    d.needsRehash = check.needsRehash;
    d.rehashScope = check.scope;
    d.record.userCode = code;

    if (attempt.changePassword) {
        // A password change is an attempt of its own: nobody is admitted and no verification runs.
        d.next = LoginNext::ChangePassword;
        d.record.status = DialogStatus::Refused;
        d.record.verification = VerificationRequest::NotRequested;
        return d;
    }

    d.next = LoginNext::Close;
    d.record.status = DialogStatus::Confirmed;
    d.record.verification = attempt.verification;
    d.record.rights = d.user.rights;
    d.record.role = d.user.role;
    d.record.initials = d.user.initials;
    d.record.classList = users->text(fields::users::clist).trimmed();
    return d;
}

LoginDecision attemptLogin(DataSession& session, Table* users, const LoginAttempt& attempt, const Clock& clock) {
    LoginDecision d = decideLogin(users, attempt, clock);
    // A count that cannot be written leaves the attempt as decided: the next wrong password counts again.
    if (d.wrongPassword) countLoginFailure(users->database(), d.record.userCode, clock.now());
    // A wait that another workstation's clock set in the future would last until this clock caught up with it.
    if (d.waitSeconds > 0) settleFutureLoginFailure(users->database(), d.record.userCode, clock.now());
    const bool passwordRight = d.record.status == DialogStatus::Confirmed || d.next == LoginNext::ChangePassword;
    if (passwordRight && d.failures > 0) clearLoginFailures(users->database(), d.record.userCode);
    if (d.record.status == DialogStatus::Confirmed && d.needsRehash)
        d.rehashed = storeAgainSilently(session, *users, d.user, attempt.password, d.rehashScope, clock);
    return d;
}

QString keychangeProblem(const QString& password, const QString& again) {
    const QString first = normalisedPassword(password);
    const QString second = normalisedPassword(again);
    if (first.isEmpty() || second.isEmpty()) return QStringLiteral("Campo/i della parola chiave non specificato !!!");
    if (first != second) return QStringLiteral("Chiavi di Accesso Diverse !");
    return {};
}

bool storeNewPassword(DataSession& session, Prompter& prompter, Table& users, const LoginUser& user,
                      const QString& newPassword, const Clock& clock) {
    // An empty password would lock the user out; the password change never confirms one.
    if (normalisedPassword(newPassword).isEmpty()) return false;
    const std::optional<QString> upass = hashPassword(newPassword);
    bool failed = !upass;
    SaveResult saved;
    if (!failed)
        saved = runSave(session, SaveOperation::Change, {&users}, [&] {
            failed = !onUserRow(users, user) || !setPasswordFields(users, *upass, clock);
            return !failed;
        });
    // A user row that is gone and a digest that could not be made are told as a failed save, since for the
    // user they mean the same.
    if (failed) showSaveFailure(prompter, SaveOperation::Change, DbResult::success());
    else reportSave(prompter, saved);
    return !failed && saved.stored();
}

QString passwordTimeText(const Clock& clock) {
    return clock.now().time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace zev
