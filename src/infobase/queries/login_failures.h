#pragma once
// The count of refused logins of each user code, kept in the information base so that every workstation, and
// the same one after a restart, sees it. Each change is a short write of its own, never part of a change set:
// a refused login must be counted even while this workstation has an edit open, and a count never makes an
// edit fail.
#include "infobase/result.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace zev {

class Database;

struct LoginFailures {
    int count = 0;  // refused logins since the last one that was admitted
    QDateTime last; // the moment of the last of them, by the clock of the workstation that refused it
};

// The refused logins of a user code (compared upper-trimmed). None on a base that keeps no count yet.
LoginFailures loginFailuresOf(Database& db, const QString& userCode, DbResult* result = nullptr);
// Every user code with refused logins, by its upper-trimmed code.
QHash<QString, LoginFailures> allLoginFailures(Database& db, DbResult* result = nullptr);
// One more refused login of the user code at `when`; the count afterwards in `count` when given.
DbResult countLoginFailure(Database& db, const QString& userCode, const QDateTime& when, int* count = nullptr);
// A last refused login stamped later than `now`, by a workstation whose clock runs ahead, is brought back to
// `now`: from then on the wait is measured by this workstation's clock, and ends.
DbResult settleFutureLoginFailure(Database& db, const QString& userCode, const QDateTime& now);
// The count of the user code back to none, after a login that was admitted.
DbResult clearLoginFailures(Database& db, const QString& userCode);

} // namespace zev
