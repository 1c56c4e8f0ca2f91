/*
 * Creates an administrator who can log in at once, and answers beforehand whether the table is
 * empty and the input acceptable. createAdministrator checks the input and the existing
 * administrators first, then makes the digest, and only then opens the transaction that stores the
 * row. So a refusal up to that point leaves nothing to undo.
 */
#include "access/first_admin.h"

#include "access/login_rules.h"
#include "access/password_store.h"
#include "access/rights.h"
#include "access/user_record.h"
#include "infobase/transactions/data_session.h"
#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "platform/clock.h"
#include "utilities/texts.h"

#include <optional>

namespace zev {

namespace {

// The same width to which decideLogin fits a code before it seeks the user; the two must stay
// equal.
constexpr int kUserCodeWidth = 20;

// Another administrator row of the same code could never log in: the login checks only the first row of a code.
bool administratorExists(InfoBase& infoBase, const QString& code) {
    // A cursor of its own, so the filter set here ends with it and does not stay on the table that
    // createAdministrator opens.
    std::unique_ptr<Table> users = infoBase.openCursor(tables::users);
    if (!users) return false;
    Filter filter;
    filter.all = {{fields::users::uname, Condition::Op::SameText, code},
                  {fields::users::uprofile, Condition::Op::SameText, administratorRole()}};
    users->setFilter(filter);
    return users->first();
}

} // namespace

bool usersTableEmpty(InfoBase& infoBase) {
    std::unique_ptr<Table> users = infoBase.openCursor(tables::users);
    return users && !users->first();
}

QString administratorInputProblem(const QString& code, const QString& password) {
    // Checked in the form that is stored: a code of spaces counts as empty, and spaces around it
    // do not count towards the 20.
    const QString user = upperTrim(code);
    if (user.isEmpty()) return QStringLiteral("Specificare il Codice Utente !!!");
    if (user.size() > kUserCodeWidth) return QStringLiteral("Il Codice Utente non può superare i 20 caratteri !!!");
    if (normalisedPassword(password).isEmpty()) return QStringLiteral("Specificare una Password !!!");
    return {};
}

DbResult createAdministrator(InfoBase& infoBase, DataSession& session, const QString& code, const QString& name,
                             const QString& password, const Clock& clock, const QString& initials) {
    const QString problem = administratorInputProblem(code, password);
    if (!problem.isEmpty()) return DbResult::error(problem);
    const QString user = upperTrim(code);
    if (administratorExists(infoBase, user))
        return DbResult::error(QStringLiteral("Utente Autorizzato già presente !"));

    Table* users = infoBase.open(tables::users);
    if (!users) return DbResult::error(QStringLiteral("users table cannot be opened"));
    // Made before the transaction begins, so a failure here needs no rollback.
    const std::optional<QString> upass = hashPassword(password);
    if (!upass) return DbResult::error(QStringLiteral("the password digest cannot be made"));

    session.begin();
    users->append();
    users->setValue(fields::users::uname, user);
    users->setValue(fields::users::luname, upperTrim(name));
    // The login checks the password against digest, date and time together, so all three are set
    // in the same row.
    users->setValue(fields::users::upass, *upass);
    users->setValue(fields::users::udata, clock.today());
    users->setValue(fields::users::utime, passwordTimeText(clock));
    users->setValue(fields::users::urights, fullRightsString());
    users->setValue(fields::users::uprofile, administratorRole());
    users->setValue(fields::users::sigla, upperTrim(initials));
    users->setValue(fields::users::vdal, clock.today());
    // Needed for the login: withinValidity treats a user without a last day as not active.
    users->setValue(fields::users::val, openValidityEnd());
    const DbResult stored = users->commit();
    if (!stored) {
        session.rollback();
        return stored;
    }
    // The row's commit alone is not enough: ending the transaction can fail too, and is then
    // rolled back and reported the same way.
    if (const DbResult ended = session.end(); !ended) {
        session.rollback();
        return ended;
    }
    return stored;
}

} // namespace zev
