// zev-admin history: the stored changes of one card, oldest first, a line each.
#include "admin/command.h"

#include "infobase/queries/history_queries.h"
#include "privacy/history_lines.h"

namespace zev::admin {

namespace {

// Any admitted user may read a history, whatever other rights they hold. Nothing is printed until
// all the lines have been read, so a failed query leaves no partial list on standard output.
int history(const Invocation& in) {
    const qint64 number = in.cardNumber();
    if (number == 0) return fail(QStringLiteral("--card needs a card number"));
    Station s;
    DbResult r = s.open(true);
    if (!r) return fail(r.text);
    if (!admitted(s.session, s.infoBase.table(QStringLiteral("users")), in.access(), CommandNeed::AnyUser)) return 1;
    Database& db = *s.infoBase.container();
    // Two outcomes are kept apart: a failed query shows in r, while a row id of 0 means the query
    // worked and found no such card. The history is then looked up by row id, not by card number.
    const qint64 rid = cardRowId(db, number, &r);
    if (!r) return fail(r.text);
    if (rid == 0) return fail(QStringLiteral("no card number %1").arg(number));
    std::vector<HistoryLine> lines;
    if (r = cardHistoryLines(db, rid, &lines); !r) return fail(r.text);
    for (const HistoryLine& l : lines) say(historyText(l));
    // A card without changes is a normal answer, so it gets a line on standard output and exit
    // code 0.
    if (lines.empty()) say(QStringLiteral("nessuna modifica registrata per la scheda %1").arg(number));
    return 0;
}

} // namespace

const Command& historyCommand() {
    static const Command c{
        QStringLiteral("history"),
        QStringLiteral("  history --card N [--user CODE]  the stored changes of card N, oldest first: when, user, workstation,\n"
                       "                                  field, from, to, parted by tabs\n"),
        {QStringLiteral("card"), QStringLiteral("user"), QStringLiteral("password")},
        false,
        history};
    return c;
}

} // namespace zev::admin
