/*
 * Works only from the failure count and the time of the last failure that the caller passes in;
 * nothing is stored here.
 */
#include "access/login_throttle.h"

#include <algorithm>

namespace zev {

int loginWaitSeconds(int failures) {
    if (failures < kFreeLoginFailures) return 0;
    // 2^5 is past the longest wait already; the shift never sees a larger count.
    const int doublings = std::min(failures - kFreeLoginFailures, 5);
    // Eight failures give 1 << 5 = 32, which is cut to 30.
    return std::min(1 << doublings, kLongestLoginWait);
}

int remainingLoginWait(const LoginFailures& failures, const QDateTime& now) {
    const int wait = loginWaitSeconds(failures.count);
    if (wait == 0 || !failures.last.isValid()) return 0;
    const qint64 msLeft = now.msecsTo(failures.last.addSecs(wait));
    if (msLeft <= 0) return 0;
    // Rounded up, so that 1 ms left still counts as a second: 1200 ms gives 2.
    return int(std::min<qint64>((msLeft + 999) / 1000, wait));
}

QString loginWaitMessage(int seconds) {
    return QStringLiteral("Troppi tentativi di accesso errati per questo Codice Utente.\rRiprovare tra %1 %2.")
        .arg(seconds)
        .arg(seconds == 1 ? QStringLiteral("secondo") : QStringLiteral("secondi"));
}

} // namespace zev
