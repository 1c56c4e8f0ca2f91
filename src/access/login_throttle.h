#pragma once
// The wait after refused logins. The first three wrong passwords of a user code cost nothing; from then on
// every attempt waits longer, 1, 2, 4 ... seconds, up to 30, counted in the information base so that the count
// holds on every workstation, on the command line and after a restart. An attempt during the wait is refused
// before its password is looked at. The wait never grows past 30 seconds, so that no one, least of all the
// last administrator, is ever locked out for good; an admitted login clears the count.
#include "infobase/queries/login_failures.h"

#include <QDateTime>
#include <QString>

namespace zev {

// Wrong passwords of a user code that cost no wait.
inline constexpr int kFreeLoginFailures = 3;
// The longest wait, in seconds.
inline constexpr int kLongestLoginWait = 30;

// The wait after `failures` wrong passwords: 0 for the first three, then 1, 2, 4 ... seconds up to 30.
int loginWaitSeconds(int failures);

// The whole seconds still to wait at `now` before an attempt is checked; 0 when it may be. Never more than the
// wait itself, so that a workstation whose clock runs ahead cannot make the others wait longer.
int remainingLoginWait(const LoginFailures& failures, const QDateTime& now);

// The refusal during the wait, with its seconds.
QString loginWaitMessage(int seconds);

} // namespace zev
