// zev-admin retention: how many years the change history keeps its rows before the rebuild purges them.
#include "admin/command.h"

#include "infobase/queries/history_queries.h"

namespace zev::admin {

namespace {

// Zero and below read as no limit; 10 gives "conservata 10 anni".
QString keptText(int years) {
    return years <= 0 ? QStringLiteral("la storia delle modifiche è conservata senza limite")
                      : QStringLiteral("la storia delle modifiche è conservata %1 anni").arg(years);
}

// Without --years the command just shows the setting. With it, the value is stored and then read
// back, so the line printed comes from the base and not from the option. Both ways need the
// administrator.
int retention(const Invocation& in) {
    const bool setting = in.isSet(QStringLiteral("years"));
    bool numeric = false;
    const int years = in.value(QStringLiteral("years")).toInt(&numeric);
    // A lone "--years" reaches this point with an empty value, which toInt refuses. 0 and 999
    // pass, 1000 does not.
    if (setting && (!numeric || years < 0 || years > 999)) return fail(QStringLiteral("--years needs a number from 0 to 999"));
    Station s;
    DbResult r = s.open(true);
    if (!r) return fail(r.text);
    if (!admitted(s.session, s.infoBase.table(QStringLiteral("users")), in.access(), CommandNeed::Administrator)) return 1;
    Database& db = *s.infoBase.container();
    // The && keeps the write from running without --years; r is assigned inside the condition so
    // its text is at hand for the failure.
    if (setting && !(r = setHistoryKeepYears(db, years))) return fail(r.text);
    // A read failure comes back through r, so r is tested before kept is shown.
    const int kept = historyKeepYears(db, &r);
    if (!r) return fail(r.text);
    say(keptText(kept));
    return 0;
}

} // namespace

const Command& retentionCommand() {
    static const Command c{
        QStringLiteral("retention"),
        QStringLiteral("  retention [--years N] [--user CODE]\n"
                       "                                  the years the change history keeps its rows: the rebuild removes\n"
                       "                                  older ones; 0, the default, keeps them for ever\n"),
        {QStringLiteral("years"), QStringLiteral("user"), QStringLiteral("password")},
        false,
        retention};
    return c;
}

} // namespace zev::admin
