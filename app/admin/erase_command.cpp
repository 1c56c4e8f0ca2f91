// zev-admin erase: a card removed for good with its calls, notes and history, and the erasure registered.
#include "admin/command.h"

#include "privacy/card_erasure.h"

namespace zev::admin {

namespace {

int erase(const Invocation& in) {
    const qint64 number = in.cardNumber();
    // cardNumber() gives 0 for a missing option, for text and for numbers below 1, so "--card abc"
    // and "--card -5" both stop here, before the base is opened.
    if (number == 0) return fail(QStringLiteral("--card needs a card number"));
    Station s;
    DbResult r = s.open(true);
    if (!r) return fail(r.text);
    if (!admitted(s.session, s.infoBase.table(QStringLiteral("users")), in.access(), CommandNeed::Administrator)) return 1;
    // Set before the erasure, whose register entry keeps by whom it was done. Without --user, on a
    // base without users, the name is empty.
    s.infoBase.setChangeUser(in.value(QStringLiteral("user")).trimmed().toUpper());
    ErasedCard erased;
    // The detail is preferred where there is one, and the general text is the fallback.
    if (r = eraseCardOf(s.infoBase, number, &erased); !r) return fail(r.detail.isEmpty() ? r.text : r.detail);
    say(erasureDoneText(number, erased.rows));
    return 0;
}

} // namespace

const Command& eraseCommand() {
    static const Command c{
        QStringLiteral("erase"),
        QStringLiteral("  erase --card N [--user CODE]    remove card N for good, with its calls, notes and history; the erasure\n"
                       "                                  register keeps only when, by whom and the number\n"),
        {QStringLiteral("card"), QStringLiteral("user"), QStringLiteral("password")},
        false,
        erase};
    return c;
}

} // namespace zev::admin
