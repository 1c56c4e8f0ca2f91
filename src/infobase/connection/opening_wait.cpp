/*
 * Blocks the calling thread for the given milliseconds between two opening tries.
 */
#include "infobase/connection/opening_wait.h"

#include <QThread>

namespace zev {

void SleepingWait::pause(int ms) {
    QThread::msleep(ms);
}

} // namespace zev
