// zev-admin checkin and checkin-export: one scan at the door, as the door screen records it, and the check-in log
// of an event as a CSV file.
#include "admin/command.h"

#include "checkin/checkin_export.h"
#include "checkin/door_scan.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/table.h"

#include <QDateTime>

namespace zev::admin {

namespace {

// A missing --event reads as an empty string, which toInt() rejects, so it gets the same message
// as text or a number out of range. The caller only has to return 1, since the message is already
// out.
bool readEvent(const Invocation& in, int& event) {
    bool ok = false;
    event = in.value(QStringLiteral("event")).toInt(&ok);
    if (ok && event >= 1 && event <= schema::kEventCount) return true;
    fail(QStringLiteral("--event needs an event number from 1 to %1").arg(schema::kEventCount));
    return false;
}

// Checks the options first, then opens the base, admits the user and records the scan. A mistyped
// option therefore ends the command before the base is touched.
int checkin(const Invocation& in) {
    int event = 0;
    if (!readEvent(in, event)) return 1;
    if (!in.isSet(QStringLiteral("code"))) return fail(QStringLiteral("--code needs the code the scanner read"));
    // 0 stands for "no station given". The option cannot produce it, because only 1 to 99 is
    // accepted.
    int station = 0;
    if (in.isSet(QStringLiteral("station"))) {
        bool ok = false;
        station = in.value(QStringLiteral("station")).toInt(&ok);
        if (!ok || station < 1 || station > 99) return fail(QStringLiteral("--station needs a number from 1 to 99"));
    }
    Station s;
    DbResult r = s.open(true);
    if (!r) return fail(r.text);
    const Access access = in.access();
    if (!admitted(s.session, s.infoBase.table(QStringLiteral("users")), access, CommandNeed::AddAndChange)) return 1;
    // Without --station the workstation's own number is used. With no settings table, or a number
    // of 0 or less there, the scan counts as station 1.
    if (station == 0) {
        const Table* memory = s.infoBase.memory();
        station = memory ? int(memory->integer(fields::memory::wsname)) : 0;
        if (station <= 0) station = 1;
    }
    checkin::DoorPlace place;
    place.slot = event;
    place.station = station;
    // Without --entrance the station number names the entrance, so station 3 gives "3". The choice
    // rests on the option being present: an --entrance given blank stays an empty name.
    place.entrance = in.isSet(QStringLiteral("entrance")) ? in.value(QStringLiteral("entrance")).trimmed()
                                                          : QString::number(station);
    // Trimmed and in capitals, so "op1 " is recorded as "OP1".
    place.user = access.user.trimmed().toUpper();
    const checkin::DoorResult result =
        checkin::scanAtDoor(*s.infoBase.container(), place, in.value(QStringLiteral("code")), QDateTime::currentDateTime());
    // Only a Failure goes to standard error. The other outcomes are printed as results, and
    // scripts tell them apart by exitCode(), which is returned on both paths.
    if (result.tone == checkin::DoorResult::Tone::Failure) {
        fail(result.headline + QStringLiteral(": ") + result.detail);
        return result.exitCode();
    }
    say(result.headline);
    if (!result.detail.isEmpty()) say(result.detail);
    return result.exitCode();
}

// Runs through the same steps as checkin, but asks for the right to print reports instead of the
// right to add and change, as it only reads the log.
int checkinExport(const Invocation& in) {
    int event = 0;
    if (!readEvent(in, event)) return 1;
    const QString out = in.value(QStringLiteral("out"));
    // Trimming serves only to catch a blank name; the file name itself is passed on exactly as
    // given.
    if (out.trimmed().isEmpty()) return fail(QStringLiteral("--out needs the CSV file to write"));
    Station s;
    DbResult r = s.open(true);
    if (!r) return fail(r.text);
    if (!admitted(s.session, s.infoBase.table(QStringLiteral("users")), in.access(), CommandNeed::PrintReports))
        return 1;
    const checkin::ExportOutcome done = checkin::exportCheckinLog(*s.infoBase.container(), event, out);
    if (!done.ok) return fail(done.message);
    say(QStringLiteral("%1 righe: %2").arg(done.rows).arg(out));
    return 0;
}

} // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// "password" is listed so that the option is recognised and reaches admitted(), which refuses it
// with its own explanation instead of the usage.
const Command& checkinCommand() {
    static const Command c{
        QStringLiteral("checkin"),
        QStringLiteral("  checkin --event N --code CODE [--station S] [--entrance NAME]\n"
                       "                                  record one scan at the door of event N and print its result\n"
                       "                                  (exit 0 for an entry, 3 for a repeat, 4 for a refusal)\n"),
        {QStringLiteral("event"), QStringLiteral("code"), QStringLiteral("station"), QStringLiteral("entrance"),
         QStringLiteral("user"), QStringLiteral("password")},
        false,
        checkin};
    return c;
}

// Shares the user and password options with checkin; event and out are tested inside
// checkinExport(), since this list only says which options take a value.
const Command& checkinExportCommand() {
    static const Command c{
        QStringLiteral("checkin-export"),
        QStringLiteral("  checkin-export --event N --out FILE.csv\n"
                       "                                  write the check-in log of event N (UTF-8, \";\"-separated)\n"),
        {QStringLiteral("event"), QStringLiteral("out"), QStringLiteral("user"), QStringLiteral("password")},
        false,
        checkinExport};
    return c;
}

} // namespace zev::admin
