/*
 * Turns stored settings, the login record and verification results into session values and
 * messages, without opening a window. setProgramFolders has to run before mayCreateDefaultBase,
 * which compares against gs_lrp, and takeLoginRecord before rememberLogin, which writes the user
 * and role it left in the session. The state shared by the steps is the Session and the MEMORY
 * table of the InfoBase. The message builders change nothing: they only choose Italian text from a
 * location, a result or a report.
 */
#include "shell/session_start.h"

#include "core/save_messages.h"

#include "access/login_rules.h"
#include "access/rights.h"
#include "infobase/transactions/data_session.h"
#include "infobase/infobase.h"
#include "infobase/connection/location.h"
#include "infobase/connection/paths.h"
#include "infobase/connection/server_target.h"
#include "infobase/tables/schema.h"

#include <QDir>
#include <QFileInfo>

namespace zev {

void setProgramFolders(Session& session, const QString& programFolder) {
    session.gs_lrp = paths::folder(programFolder);
    session.gs_logicpath = session.gs_lrp;
    // The name is joined directly to gs_lrp, which therefore has to end in a separator:
    // "/opt/zev/" gives "/opt/zev/imago/" on a system whose separator is the slash.
    session.gs_imago = session.gs_lrp + QStringLiteral("imago") + QDir::separator();
}

// Works without a MEMORY table too: the year is then 0 and the role empty. The role set here is
// provisional, as takeLoginRecord and startConsultOnly both replace it.
void setStartValues(Session& session, InfoBase& infoBase) {
    Table* memory = infoBase.memory();
    session.gs_infopath = infoBase.infoPathFromMemory();
    session.gs_anno = memory ? int(memory->integer(fields::memory::gsanno)) : 0;
    session.gs_ruolo = memory ? memory->text(fields::memory::ruolo).trimmed().toUpper() : QString();
    session.gs_ibcheck = false;
    session.gs_toemaillist.clear();
    session.gs_viewonly = false;
    session.isl_ruoli = isl_ruoli();
}

void afterAccessForm(Session& session, InfoBase& infoBase) {
    session.gs_infopath = infoBase.infoPathFromMemory();
    // Clears an earlier verification request, so that after this step only a login record asking
    // for it can set gs_ibcheck again. gs_isserver is the other half of the condition that
    // SetCustomEnv describes.
    session.gs_ibcheck = false;
    session.gs_isserver = true;
}

bool mayCreateDefaultBase(bool firstStart, const Session& session, const InfoBaseLocation& where) {
    // The folder test is an exact text comparison with gs_lrp, so another spelling of the same
    // folder does not qualify. An existing container rules creation out, whatever its condition.
    return firstStart && where.isFolder() && where.text() == session.gs_lrp && !InfoBase::containerExists(where);
}

// The order of the tests decides the message, each one relying on those before it: server, folder,
// file, file size, then the result of the open. A Busy result on a file of 0 bytes is thus
// reported as an empty file, not as exclusive use.
QString baseUnavailableText(const InfoBaseLocation& where, const DbResult& result) {
    const QString folder = QDir::toNativeSeparators(where.text());
    const QString file = where.baseFile();
    QString what;
    // A server is no folder: what stands in the way is the server's answer (or its silence).
    if (where.isPostgreSql()) {
        const QString server = where.display();
        // Server name and reason go into one arg call, which replaces both markers in a single
        // pass; with chained calls a "%2" inside the name would be taken for a marker.
        what = result.kind == DbResult::Kind::Busy
                   ? QStringLiteral("Base Informativa sul server %1 in uso esclusivo da un'altra stazione di lavoro\r"
                                    "(verifica o ricostruzione in corso). Riprovare più tardi ...")
                         .arg(server)
                   : QStringLiteral("Base Informativa sul server %1 non disponibile:\r%2").arg(server, reasonText(result));
    } else if (!QFileInfo(folder).isDir())
        what = QStringLiteral("Base Informativa non trovata in %1\rLa cartella non esiste o non è raggiungibile "
                              "(cartella di rete non collegata, percorso errato).")
                   .arg(folder);
    else if (!QFileInfo(file).isFile())
        what = QStringLiteral("Base Informativa non trovata in %1\rLa cartella non contiene il file %2.")
                   .arg(folder, QFileInfo(file).fileName());
    else if (QFileInfo(file).size() == 0)
        what = QStringLiteral("Base Informativa non trovata in %1\rIl file %2 è vuoto.")
                   .arg(folder, QFileInfo(file).fileName());
    else if (result.kind == DbResult::Kind::Busy)
        what = QStringLiteral("Base Informativa in %1 in uso esclusivo da un'altra stazione di lavoro\r(verifica o "
                              "ricostruzione in corso). Riprovare più tardi ...")
                   .arg(folder);
    else
        what = QStringLiteral("Base Informativa in %1 non disponibile:\r%2").arg(folder, reasonText(result));
    // Appended to every variant, so each message ends in the same yes or no question and the
    // caller need not know which cause was found.
    return what + QStringLiteral("\r\rAprire le impostazioni della Stazione di Lavoro per correggere il percorso?\r"
                                 "No: il programma termina.");
}

QString damagedBaseText(const InfoBaseLocation& where, const QDateTime& copyMoment, DamagedBaseOffer offer) {
    QString text = QStringLiteral("La Base Informativa in %1 è danneggiata e non può essere aperta.\r")
                       .arg(QDir::toNativeSeparators(where.display()));
    // An invalid moment stands for "no copy", so a caller must not pass an invalid moment for a
    // copy that exists. It selects the sentence here and again in the closing advice to call the
    // administrator.
    const bool copy = copyMoment.isValid();
    text +=
        copy ? QStringLiteral("Esiste una copia verificata del %1 alle %2.")
                   .arg(copyMoment.toString(QStringLiteral("dd/MM/yyyy")), copyMoment.toString(QStringLiteral("hh:mm")))
             : QStringLiteral("Non esiste una copia verificata da cui ripristinarla.");
    if (offer == DamagedBaseOffer::Verification)
        return text +
               QStringLiteral("\r\rEseguire la verifica della Base Informativa? La verifica ripristina la copia "
                              "verificata: le modifiche successive sono perdute, il file danneggiato è conservato. "
                              "Si accede con i propri codici.\rNo: il programma termina.");
    return text + (copy ? QStringLiteral("\r\rRivolgersi all'amministratore della Base Informativa, che la ripristina "
                                         "con la verifica all'accesso.")
                        : QStringLiteral("\r\rRivolgersi all'amministratore della Base Informativa."));
}

// Covers each outcome by name: a restore is described from the report's fields, three outcomes
// hand on the report's own message, and Refused and Damaged leave the switch for the general text
// at the end.
QString damagedBaseVerifiedText(const VerifyReport& report) {
    switch (report.outcome) {
    case VerifyReport::Outcome::Restored: {
        QString text =
            QStringLiteral("Base Informativa ripristinata dalla copia verificata del %1 alle %2: le modifiche "
                           "successive sono perdute.")
                .arg(report.copyMoment.toString(QStringLiteral("dd/MM/yyyy")),
                     report.copyMoment.toString(QStringLiteral("hh:mm")));
        // `keptAs` may be empty, and then nothing is said about a kept file. Otherwise the text
        // gives the file name without its folder.
        if (!report.keptAs.isEmpty())
            text +=
                QStringLiteral(" Il file danneggiato è conservato come %1.").arg(QFileInfo(report.keptAs).fileName());
        return text;
    }
    case VerifyReport::Outcome::Sound:
    case VerifyReport::Outcome::IndexesRebuilt:
    case VerifyReport::Outcome::Salvaged:
        return report.message;
    case VerifyReport::Outcome::NotChecked:
        // A base that another workstation has open is never replaced under it.
        return QStringLiteral(
            "Verifica non eseguita: la Base Informativa è aperta da un'altra stazione di lavoro, "
            "oppure non è scrivibile o raggiungibile.\rChiudere il programma sulle altre stazioni "
            "di lavoro e riprovare; altrimenti rivolgersi all'amministratore della Base Informativa.");
    case VerifyReport::Outcome::Refused:
    case VerifyReport::Outcome::Damaged:
        break;
    }
    return QStringLiteral("La verifica non ha potuto ripristinare la Base Informativa.\rRivolgersi all'amministratore "
                          "della Base Informativa.");
}

void startConsultOnly(Session& session, InfoBase& infoBase) {
    session.gs_viewonly = true;
    session.gs_username.clear();
    session.gs_sigla.clear();
    session.gs_clist.clear();
    session.gs_rigths.clear();
    // These flags are true although the session may only consult, so they must not be read alone.
    // The menu tests gs_viewonly and the empty user code first, which keeps the import, duplicates
    // and door bars away.
    session.gs_new = session.gs_modify = session.gs_kill = true;
    Table* memory = infoBase.memory();
    const QString role = memory ? memory->text(fields::memory::ruolo).trimmed().toUpper() : QString();
    // An administrator's role remembered from an earlier login is blanked; any other role is kept,
    // trimmed and in capitals.
    session.gs_ruolo = isAdministratorRole(role) ? QString() : role;
}

// Both early returns come before the first assignment, so a cancelled or unconfirmed record leaves
// the session as it was and the dialog can be shown again.
LoginStep takeLoginRecord(Session& session, const QString& record) {
    const LoginRecord r = LoginRecord::fromText(record);
    if (r.status == DialogStatus::Cancelled) return LoginStep::Quit;
    if (r.status != DialogStatus::Confirmed) return LoginStep::Again;
    session.gs_username = r.userCode;
    session.gs_ibcheck = r.verification == VerificationRequest::Requested;
    session.gs_ruolo = r.role;
    session.gs_sigla = r.initials;
    session.gs_clist = r.classList;
    session.gs_rigths = r.rights;
    // The rights are kept twice, as the record's text and as three flags. Code that changes
    // gs_rigths later has to derive the flags again.
    const Rights rights = Rights::fromString(r.rights);
    session.gs_new = rights.canAdd;
    session.gs_modify = rights.canModify;
    session.gs_kill = rights.canDelete;
    return LoginStep::Admitted;
}

bool rememberLogin(const Session& session, InfoBase& infoBase, DataSession& data) {
    // Set before the checks, so the change user stays in force even when the function answers
    // false.
    infoBase.setChangeUser(session.gs_username);
    Table* memory = infoBase.memory();
    // Tested before the transaction begins, so this return leaves none open.
    if (!memory || !memory->onRow()) return false;
    data.begin();
    memory->setValue(fields::memory::uprofile, session.gs_ruolo);
    memory->setValue(fields::memory::uname, session.gs_username);
    // The row is committed first and the transaction ended only if that succeeded; a failure of
    // either step reaches the rollback, so role and user code are stored together or not at all.
    if (!memory->commit() || !data.end()) {
        data.rollback();
        return false;
    }
    return true;
}

// Answers the normalised text, not the one passed in: " ucm_agenda " becomes "UCM_AGENDA". Empty
// text leads to "UCM_ZEV".
QString managerContextFor(const QString& gs_manager) {
    const QString c = gs_manager.trimmed().toUpper();
    if (c == QLatin1String(kContextCards) || c == QLatin1String(kContextCalls) || c == QLatin1String(kContextSearch)) return c;
    return QString::fromLatin1(kContextCards);
}

} // namespace zev
