// zev-admin rebuild: verified copy, removal of deleted rows, index tags and compaction, on a sound base held alone.
#include "admin/command.h"

#include "infobase/safety/rebuild.h"

#include <QElapsedTimer>

namespace zev::admin {

namespace {

// The right is checked with mayTreat on the station's location, before SetInfoBase gets the base.
// From there on the report and the monitor carry the whole result.
int rebuild(const Invocation& in) {
    Station s;
    DbResult r = s.open(false);
    if (!r) return fail(r.text);
    if (!mayTreat(s.location, in.access(), CommandNeed::Administrator)) return 1;
    // The monitor must exist before the run: SetInfoBase gets it, sayRecorded prints what it
    // gathered, and its count weighs on the exit code.
    ErrorMonitor monitor;
    QElapsedTimer timer;
    timer.start();
    const RebuildReport rep = SetInfoBase(s.infoBase, s.location, false, true, monitor);
    // The two-string arg() fills %1 and %2 together, and the later calls fill %3 and %4. Dividing
    // by 1000.0 keeps the fraction: 2500 ms prints as 2.5.
    say(QStringLiteral("copia IBBK: %1; accesso esclusivo: %2; righe eliminate: %3; %4 s")
            .arg(rep.copied ? QStringLiteral("sì") : QStringLiteral("no"),
                 rep.exclusive ? QStringLiteral("sì") : QStringLiteral("no"))
            .arg(rep.removed)
            .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    if (rep.historyPurged > 0) say(QStringLiteral("righe di storia scadute eliminate: %1").arg(rep.historyPurged));
    sayRecorded(monitor);
    // Success needs the copy, exclusive access and no recorded error. Zero removed rows still
    // counts as success.
    return rep.copied && rep.exclusive && monitor.recorded == 0 ? 0 : 1;
}

} // namespace

const Command& rebuildCommand() {
    static const Command c{
        QStringLiteral("rebuild"),
        QStringLiteral("  rebuild                         verified copy, removal of deleted rows, index tags, compaction; only\n"
                       "                                  on a sound base held alone, otherwise nothing is touched\n"),
        {QStringLiteral("user"), QStringLiteral("password")},
        false,
        rebuild};
    return c;
}

} // namespace zev::admin
