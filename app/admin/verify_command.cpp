// zev-admin verify: the information base checked and what is damaged repaired, or its verified copy restored.
#include "admin/command.h"

#include "shell/environment.h"

namespace zev::admin {

namespace {

// Any user may run this, unlike rebuild, which wants the administrator. The work is done in
// verifyInformationBase; the rest turns its report into lines and an exit code.
int verify(const Invocation& in) {
    Station s;
    DbResult r = s.open(false);
    if (!r) return fail(r.text);
    if (!mayTreat(s.location, in.access(), CommandNeed::AnyUser)) return 1;
    ErrorMonitor monitor;
    const VerifyReport rep = verifyInformationBase(s.infoBase, s.location, monitor);
    // Recorded errors are printed ahead of the verdict. They do not change the exit code here,
    // whereas rebuild fails on them.
    sayRecorded(monitor);
    if (!rep.message.isEmpty()) say(rep.message);
    // Rebuilt indexes and a salvage share one text. There is no default branch, so a compiler that
    // warns about unhandled enumerators can point out a new outcome.
    switch (rep.outcome) {
    case VerifyReport::Outcome::Sound: say(QStringLiteral("base informativa integra")); break;
    case VerifyReport::Outcome::IndexesRebuilt:
    case VerifyReport::Outcome::Salvaged: say(QStringLiteral("base informativa riparata")); break;
    case VerifyReport::Outcome::Restored: say(QStringLiteral("base informativa ripristinata dalla copia verificata")); break;
    case VerifyReport::Outcome::NotChecked: say(QStringLiteral("base informativa non verificata")); break;
    case VerifyReport::Outcome::Refused: say(QStringLiteral("base informativa di una versione più recente: lasciata com'è")); break;
    case VerifyReport::Outcome::Damaged: say(QStringLiteral("base informativa danneggiata")); break;
    }
    // The exit code rests on passed(), not on the text chosen above, so a new outcome has to be
    // settled in both places.
    return rep.passed() ? 0 : 1;
}

} // namespace

const Command& verifyCommand() {
    static const Command c{
        QStringLiteral("verify"),
        QStringLiteral("  verify                          check the information base and repair what is damaged (exit 0 when\n"
                       "                                  it can be used; a restore of the verified copy is announced)\n"),
        {QStringLiteral("user"), QStringLiteral("password")},
        false,
        verify};
    return c;
}

} // namespace zev::admin
