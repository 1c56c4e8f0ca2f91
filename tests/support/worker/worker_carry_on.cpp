// A workstation that stores new cards one after another through a server's outage or failover, as a user who
// confirms again after "try later": each acknowledged number is printed, and the reason it was told while the
// server was away, once per outage.
#include "infobase/infobase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <cstdio>
#include <poll.h>

namespace zev {

namespace {

void tell(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

bool lineWaiting() {
    pollfd in{0, POLLIN, 0};
    return ::poll(&in, 1, 0) > 0;
}

} // namespace

// carryon FOLDER: until a line comes on standard input.
int runCarryOnCommand(const QString& command, InfoBase& infoBase) {
    if (command != QLatin1String("carryon")) return -1;
    Table* cards = infoBase.open(QStringLiteral("contatto"));
    bool away = false;
    QDeadlineTimer quiet(5000);
    for (int i = 0; !lineWaiting(); ++i) {
        cards->append();
        cards->setValue(QStringLiteral("cognome"), QStringLiteral("AVANTI"));
        cards->setValue(QStringLiteral("nome"), QString::number(i));
        for (;;) {
            QCoreApplication::processEvents(); // the presence's keep-alive
            const DbResult r = cards->commit();
            if (r) break;
            if (r.kind != DbResult::Kind::CannotOpen && r.kind != DbResult::Kind::Busy &&
                r.kind != DbResult::Kind::ReadOnly) {
                tell(QStringLiteral("ERROR %1").arg(r.text));
                return 1;
            }
            if (!away) tell(QStringLiteral("WAIT %1").arg(r.detail));
            // Every few seconds of waiting, the diagnostics of the last try, for a test that waits too long.
            if (!away || quiet.hasExpired()) {
                tell(QStringLiteral("STILL %1").arg(r.text.simplified()));
                quiet.setRemainingTime(5000);
            }
            away = true;
            if (lineWaiting()) return 0;
            QThread::msleep(100);
        }
        if (away) tell(QStringLiteral("BACK"));
        away = false;
        tell(QStringLiteral("ACK %1").arg(cards->integer(QStringLiteral("cnt_ide"))));
    }
    return 0;
}

} // namespace zev
