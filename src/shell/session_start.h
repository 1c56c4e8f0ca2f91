#pragma once
// The steps of the start-up that decide values, without any window: the session's start values, the login
// result record taken into the session, the login remembered in MEMORY, and the manager contexts.
#include "core/session.h"
#include "infobase/result.h"
#include "infobase/safety/verification.h"

#include <QDateTime>
#include <QString>

namespace zev {

class DataSession;
class InfoBase;
class InfoBaseLocation;

inline constexpr char kContextCards[] = "UCM_ZEV";
inline constexpr char kContextCalls[] = "UCM_AGENDA";
inline constexpr char kContextSearch[] = "USM_RICERCACARD";

// Step 1: the folders of the program folder.
void setProgramFolders(Session& session, const QString& programFolder);
// Step 7: the values taken from MEMORY (gs_infopath, gs_anno, gs_ruolo) and the fixed start values.
void setStartValues(Session& session, InfoBase& infoBase);
// Step 9: after the access form, the information base folder is read again (the settings may have changed it).
void afterAccessForm(Session& session, InfoBase& infoBase);
// Whether the start-up may make the information base of `infoFolder` when it is missing: only on a
// workstation's very first start (no MEMORY yet), and only the default one in the program folder.
bool mayCreateDefaultBase(bool firstStart, const Session& session, const InfoBaseLocation& where);
// The message when the information base of `infoFolder` cannot be opened at start-up (the open's `result`):
// what is wrong, and the question whether to open the workstation settings; No ends the program.
QString baseUnavailableText(const InfoBaseLocation& where, const DbResult& result);
// The message when the information base of `infoFolder` is damaged at start-up: that it is damaged, whether a
// verified copy exists and from when (`copyMoment`, invalid when there is none), and either the question whether
// to run the verification that restores it (No ends the program) or whom to call.
enum class DamagedBaseOffer { Verification, CallAdministrator };
QString damagedBaseText(const InfoBaseLocation& where, const QDateTime& copyMoment, DamagedBaseOffer offer);
// What the verification run from that message did, for the office: the restore with its copy's moment and the
// name the damaged file is kept under, or that it could not bring the base back (the reason is in the diagnostics).
QString damagedBaseVerifiedText(const VerifyReport& report);
// A consult-only session: no user, and never the administrator's role.
void startConsultOnly(Session& session, InfoBase& infoBase);

enum class LoginStep { Admitted, Again, Quit };
// Step 13: the login dialog's result record. Status "1" fills the user values and admits, "3" ends the
// program, anything else (also none) shows the dialog again.
LoginStep takeLoginRecord(Session& session, const QString& record);
// Step 14: the role and the user code remembered in MEMORY, inside a transaction; a failed commit is rolled
// back without a word, and the next start shows the previous user code.
bool rememberLogin(const Session& session, InfoBase& infoBase, DataSession& data);

// The manager loop: the context that a pass opens for `gs_manager` (any unknown value leads to the card file).
QString managerContextFor(const QString& gs_manager);

} // namespace zev
