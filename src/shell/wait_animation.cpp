/*
 * Each step stores the heading for the present counter before advancing it modulo four, so the
 * dots run 0, 1, 2, 3, 0.
 */
#include "shell/wait_animation.h"

namespace zev {

QString WaitAnimation::headingOf(int counter) {
    const int dots = counter % stateCount;
    return dots == 0 ? QStringLiteral("ATTENDERE PREGO")
                     : QStringLiteral("ATTENDERE PREGO ") + QString(dots, QLatin1Char('.'));
}

void WaitAnimation::step() {
    m_heading = headingOf(m_counter);
    m_counter = (m_counter + 1) % stateCount;
}

} // namespace zev
