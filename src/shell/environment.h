#pragma once
// The set-up after the login: the optional verification, repair and rebuild of the information base,
// then every table opened into its slot.
#include "infobase/error_monitor.h"
#include "infobase/result.h"
#include "platform/wait_indicator.h"
#include "infobase/safety/verification.h"

#include <QDateTime>
#include <QString>

namespace zev {

class InfoBase;
class InfoBaseLocation;

struct CustomEnvOutcome {
    bool verified = false;      // the verification ran
    VerifyReport verification;  // what it found and did: its message is for the office
    DbResult opened;            // the tables could be opened
};

// `gs_ibcheck` and `gs_isserver` both true ask for the verification, repair and rebuild first.
CustomEnvOutcome SetCustomEnv(InfoBase& infoBase, const InfoBaseLocation& where, bool gs_ibcheck, bool gs_isserver,
                              ErrorMonitor& monitor, WaitIndicator* wait = nullptr);

// The verified copy (IBBK) beside the information base of a folder (a server has none here): whether it is there and passes the full
// check, and when it was made.
struct VerifiedCopy {
    bool sound = false;
    QDateTime moment;
};
VerifiedCopy verifiedCopyOf(const InfoBaseLocation& where);

// Opens into `infoBase` a private copy, made in `workFolder`, of the verified copy of the base at `where`: its
// users are the ones the base will have once the verification has restored that copy. Nothing that is done on it
// reaches the information base or its verified copy.
DbResult openVerifiedCopy(InfoBase& infoBase, const InfoBaseLocation& where, const QString& workFolder);

// Verifies MEMORY and the container and repairs what is damaged; used by SetCustomEnv and zev-admin.
// The container is checked only while this workstation holds it alone, opened for writing so that a journal
// left by a workstation that died is rolled back first. Answers what the verification of the container found.
VerifyReport verifyInformationBase(InfoBase& infoBase, const InfoBaseLocation& where, ErrorMonitor& monitor);

} // namespace zev
