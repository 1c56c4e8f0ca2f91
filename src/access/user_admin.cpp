#include "access/user_admin.h"

#include "access/password_store.h"
#include "access/rights.h"
#include "core/decision_result.h"
#include "core/save_messages.h"
#include "infobase/infobase.h"
#include "infobase/transactions/save_pattern.h"
#include "infobase/tables/table.h"
#include "infobase/tables/schema.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "utilities/texts.h"

#include <memory>
#include <optional>

namespace zev {

namespace {

const QString kAttention = QStringLiteral("ATTENZIONE !!!");
const QString kAdministratorProtected = QStringLiteral("L'AMMINISTRATORE non può essere eliminato !");

void information(Prompter& prompter, const QString& text) {
    prompter.message(PromptIcon::Information, kAttention, text);
}

// fromText cuts the trailing blanks off the rights, and the padding puts them back up to
// kRightsLength, so a short text is stored with blanks in its missing positions.
QString storedRights(const QString& fromRecord) {
    return fitWidth(fromRecord, kRightsLength).leftJustified(kRightsLength, QLatin1Char(' '));
}

// Another user than `rid` keeps the administrator's role: checked again inside the write that stores the change,
// since another workstation may remove the other administrator while this one asks or edits. `refused` tells the
// caller that this rule, and not a conflict, stopped the store; it is shared, as the check lives as long as the
// transaction that holds the change.
CommitCheck anotherAdministratorStays(const TableDef& def, qint64 rid, const std::shared_ptr<bool>& refused) {
    return [&def, rid, refused](Database& db) {
        if (Table::existsIn(db, def, fields::users::uprofile, administratorRole(), rid)) return DbResult::success();
        *refused = true;
        return DbResult::conflictIn(def.name, QStringLiteral("no other administrator"));
    };
}

// The save pattern for one change of the users table, with a rule the write checks again (empty: none).
SaveResult saveUsers(DataSession& data, Table& users, const std::function<bool()>& change, const CommitCheck& check) {
    // The change runs inside the transaction, so what it reads and what it writes belong together.
    // When it returns false everything is rolled back and the outcome is Abandoned, which carries
    // no reason; a caller that wants to explain it must note the reason itself, as modify and
    // remove do in changedElsewhere.
    data.begin();
    if (!change()) {
        data.rollback();
        return {SaveResult::Outcome::Abandoned, SaveOperation::Change, {}};
    }
    DbResult r = users.commit(check);
    // The transaction is ended only if the commit succeeded. A failure of either step reaches the
    // same rollback, and r holds the result of the step that failed.
    if (r) r = data.end();
    if (!r) {
        data.rollback();
        return SaveResult::failure(SaveOperation::Change, r);
    }
    return {SaveResult::Outcome::Stored, SaveOperation::Change, {}};
}

} // namespace

bool UserAdministration::outsideOtherWork() {
    // A change made inside another transaction (a card being edited: the editing bar offers this form too) would
    // be stored only when that one ends, and lost with it when the card is cancelled.
    if (m_data.depth() == 0) return true;
    showSaveFailure(
        m_prompter, SaveOperation::Change,
        DbResult::withReason(QStringLiteral("una scheda è in corso di modifica: confermarla o annullarla prima.")));
    return false;
}

UserAdministration::UserAdministration(const Session& session, InfoBase& infoBase, Prompter& prompter,
                                       const Clock& clock, std::function<int(const QString&)> decision)
    : m_session(session), m_infoBase(infoBase), m_data(infoBase.session()), m_prompter(prompter), m_clock(clock),
      m_decision(std::move(decision)) {
    m_users = m_infoBase.open(tables::users);
    if (!m_users) return;
    m_users->setOrder(QString());
    m_users->first();
}

QList<Row> UserAdministration::rows() {
    QList<Row> out;
    std::unique_ptr<Table> cursor = m_infoBase.openCursor(tables::users);
    if (!cursor) return out;
    for (bool on = cursor->first(); on; on = cursor->next())
        out << cursor->row();
    return out;
}

qint64 UserAdministration::currentRid() const {
    return m_users ? m_users->rid() : 0;
}

LoginFailures UserAdministration::currentLoginFailures() const {
    if (!m_users || !m_users->onRow()) return {};
    return loginFailuresOf(m_users->database(), m_users->text(fields::users::uname));
}

void UserAdministration::select(qint64 rid) {
    // A row id of 0 means no row and is ignored, so the current user stays as it was.
    if (m_users && rid) m_users->gotoRid(rid);
}

std::array<bool, 6> UserAdministration::currentRights() const {
    std::array<bool, 6> granted{};
    if (!m_users || !m_users->onRow()) return granted;
    const QString rights = m_users->text(fields::users::urights);
    for (int i = 0; i < kNamedRights; ++i)
        granted[i] = hasRight(rights, static_cast<Right>(i + 1));
    return granted;
}

bool UserAdministration::codeAndRoleTaken(const QString& code, const QString& role, qint64 exceptRid) {
    for (const Row& row : rows())
        if (row.rid != exceptRid && sameText(row.text(fields::users::uname), code) &&
            sameText(row.text(fields::users::uprofile), role))
            return true;
    return false;
}

bool UserAdministration::anotherAdministrator(qint64 exceptRid) {
    for (const Row& row : rows())
        if (row.rid != exceptRid && isAdministratorRole(row.text(fields::users::uprofile))) return true;
    return false;
}

bool UserAdministration::isLoggedInUser(const Row& row) const {
    return !m_session.gs_username.trimmed().isEmpty() &&
           sameText(row.text(fields::users::uname), m_session.gs_username) &&
           sameText(row.text(fields::users::uprofile), m_session.gs_ruolo);
}

void UserAdministration::setFields(const UserEditorRecord& r) {
    m_users->setValue(fields::users::uprofile, upperTrim(r.role));
    m_users->setValue(fields::users::uname, upperTrim(r.userCode));
    m_users->setValue(fields::users::luname, upperTrim(r.fullName));
    m_users->setValue(fields::users::sigla, r.initials.trimmed());
    // A user stored without dates could never log in: empty dates mean from today, with no end.
    m_users->setValue(fields::users::vdal, r.validFrom.isValid() ? r.validFrom : m_clock.today());
    m_users->setValue(fields::users::val, r.validTo.isValid() ? r.validTo : openValidityEnd());
    m_users->setValue(fields::users::clist, upperTrim(r.classList));
    m_users->setValue(fields::users::urights, storedRights(r.rights));
}

void UserAdministration::add(const UserEditor& editor) {
    if (!m_users || !editor || !outsideOtherWork()) return;
    UserEditorRequest request;
    request.caption = QString::fromUtf8(kAddUserCaption);
    request.rights = QString(kRightsLength, QLatin1Char(' '));
    const UserEditorRecord r = UserEditorRecord::fromText(editor(request));
    if (r.status == DialogStatus::Refused) {
        m_prompter.stop(QStringLiteral("Le due Chiavi di Accesso NON SONO UGUALI !"));
        return;
    }
    if (r.status != DialogStatus::Confirmed) return;
    if (codeAndRoleTaken(r.userCode, r.role, 0)) {
        information(m_prompter, QStringLiteral("Utente Autorizzato già presente !"));
        return;
    }
    const std::optional<QString> upass = hashPassword(r.password);
    if (!upass) {
        showSaveFailure(m_prompter, SaveOperation::Change, DbResult::error(QStringLiteral("digest")));
        return;
    }
    const SaveResult saved = runSave(m_data, SaveOperation::Change, {m_users}, [&] {
        m_users->append();
        setFields(r);
        m_users->setValue(fields::users::upass, *upass);
        m_users->setValue(fields::users::udata, m_clock.today());
        m_users->setValue(fields::users::utime, passwordTimeText(m_clock));
        return true;
    });
    reportSave(m_prompter, saved);
    if (!m_users->onRow()) m_users->first();
}

void UserAdministration::modify(const UserEditor& editor) {
    if (!m_users || !editor || !m_users->onRow() || !outsideOtherWork()) return;
    const Row chosen = m_users->row();
    UserEditorRequest request;
    request.caption = QString::fromUtf8(kModifyUserCaption);
    request.userCode = chosen.text(fields::users::uname).trimmed();
    request.fullName = chosen.text(fields::users::luname).trimmed();
    request.rights = chosen.text(fields::users::urights);
    request.role = chosen.text(fields::users::uprofile).trimmed();
    request.initials = chosen.text(fields::users::sigla).trimmed();
    request.validFrom = chosen.date(fields::users::vdal);
    request.validTo = chosen.date(fields::users::val);
    request.classList = chosen.text(fields::users::clist);
    const UserEditorRecord r = UserEditorRecord::fromText(editor(request));
    if (r.status == DialogStatus::Refused) {
        m_prompter.stop(QStringLiteral("Le due PassWord di Accesso non sono uguali !"));
        return;
    }
    if (r.status != DialogStatus::Confirmed) return;

    // The row chosen in the list is the one written, found again by its identity.
    if (!m_users->gotoRid(chosen.rid)) {
        information(m_prompter, QStringLiteral("Utente Autorizzato non presente !"));
        m_users->first();
        return;
    }
    if (codeAndRoleTaken(r.userCode, r.role, chosen.rid)) {
        information(m_prompter, QStringLiteral("Utente Autorizzato già presente !"));
        return;
    }
    // The information base always keeps somebody who can administer it.
    if (isAdministratorRole(chosen.text(fields::users::uprofile)) && !isAdministratorRole(r.role) &&
        !anotherAdministrator(chosen.rid)) {
        m_prompter.stop(kAdministratorProtected);
        return;
    }
    // Both password fields left empty keep the password; anything typed sets a new one.
    std::optional<QString> upass;
    if (!r.password.isEmpty()) {
        upass = hashPassword(r.password);
        if (!upass) {
            showSaveFailure(m_prompter, SaveOperation::Change, DbResult::error(QStringLiteral("digest")));
            return;
        }
    }
    DbResult changedElsewhere;
    const auto lastAdministrator = std::make_shared<bool>(false);
    const bool leavesTheRole =
        isAdministratorRole(chosen.text(fields::users::uprofile)) && !isAdministratorRole(r.role);
    const CommitCheck check =
        leavesTheRole ? anotherAdministratorStays(m_users->def(), chosen.rid, lastAdministrator) : CommitCheck();
    const SaveResult saved = saveUsers(
        m_data, *m_users,
        [&] {
            if (!m_users->gotoRid(chosen.rid)) {
                changedElsewhere = DbResult::conflictIn(m_users->def().name, QStringLiteral("user deleted meanwhile"));
                return false;
            }
            // What another workstation stored since the editor was opened is not written over.
            if (m_users->row().version != chosen.version) {
                changedElsewhere = DbResult::conflictIn(m_users->def().name, QStringLiteral("user changed meanwhile"));
                return false;
            }
            setFields(r);
            if (upass) {
                m_users->setValue(fields::users::upass, *upass);
                m_users->setValue(fields::users::udata, m_clock.today());
                m_users->setValue(fields::users::utime, passwordTimeText(m_clock));
            }
            return true;
        },
        check);
    if (!changedElsewhere.ok())
        showSaveFailure(m_prompter, SaveOperation::Change, changedElsewhere);
    else if (saved.failed() && *lastAdministrator)
        m_prompter.stop(kAdministratorProtected);
    else
        reportSave(m_prompter, saved);
    if (!m_users->gotoRid(chosen.rid)) m_users->first();
}

void UserAdministration::remove() {
    if (!m_users) return;
    if (m_users->onRow() && outsideOtherWork()) {
        const Row row = m_users->row();
        const bool lastAdministrator =
            isAdministratorRole(row.text(fields::users::uprofile)) && !anotherAdministrator(row.rid);
        if (sameText(row.text(fields::users::uname), administratorRole()) || lastAdministrator ||
            isLoggedInUser(row)) {
            m_prompter.stop(kAdministratorProtected);
            return;
        }
        const QString question = QStringLiteral("Conferma l'eliminazione di ") +
                                 row.text(fields::users::uname).trimmed() + QStringLiteral(" ? ");
        if (m_decision && m_decision(question) == SUCCESS) {
            DbResult changedElsewhere;
            const auto wasLast = std::make_shared<bool>(false);
            const CommitCheck check = isAdministratorRole(row.text(fields::users::uprofile))
                                          ? anotherAdministratorStays(m_users->def(), row.rid, wasLast)
                                          : CommitCheck();
            const SaveResult saved = saveUsers(
                m_data, *m_users,
                [&] {
                    if (!m_users->gotoRid(row.rid) || m_users->row().version != row.version) {
                        changedElsewhere = DbResult::conflictIn(m_users->def().name, QStringLiteral("user changed meanwhile"));
                        return false;
                    }
                    return m_users->markDeleted();
                },
                check);
            if (!changedElsewhere.ok())
                showSaveFailure(m_prompter, SaveOperation::Change, changedElsewhere);
            else if (saved.failed() && *wasLast)
                m_prompter.stop(kAdministratorProtected);
            else
                reportSave(m_prompter, saved);
        }
    }
    m_users->first();
}

} // namespace zev
