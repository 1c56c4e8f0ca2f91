// zev-admin person: everything the base holds about one card, as a PDF and as JSON beside it.
#include "admin/command.h"

#include "privacy/person_files.h"

namespace zev::admin {

namespace {

// Card number and file name are checked before the base is opened, so a mistyped option ends
// without opening it. The administrator check then comes before writePersonFiles, since that call
// puts a person's data on disk.
int person(const Invocation& in) {
    const qint64 number = in.cardNumber();
    if (number == 0) return fail(QStringLiteral("--card needs a card number"));
    const QString out = in.value(QStringLiteral("out")).trimmed();
    // The name was trimmed first and the test ignores case, so " card.PDF " passes and "card" is
    // turned down.
    if (!out.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return fail(QStringLiteral("--out needs a file ending in .pdf"));
    Station s;
    DbResult r = s.open(true);
    if (!r) return fail(r.text);
    if (!admitted(s.session, s.infoBase.table(QStringLiteral("users")), in.access(), CommandNeed::Administrator)) return 1;
    // The user code goes on trimmed and in upper case: " rossi " arrives as "ROSSI".
    const PersonFiles files = writePersonFiles(s.infoBase, number, out, in.value(QStringLiteral("user")).trimmed().toUpper());
    if (!files.ok()) return fail(files.message);
    say(QStringLiteral("%1 pagine: %2").arg(files.pages).arg(files.pdf));
    say(files.json);
    return 0;
}

} // namespace

const Command& personCommand() {
    // main compares the name "person" to choose the graphical application, so renaming it here
    // means changing it there too.
    static const Command c{
        QStringLiteral("person"),
        QStringLiteral("  person --card N --out FILE.pdf [--user CODE]\n"
                       "                                  everything held about card N (the card, its events, calls, notes and\n"
                       "                                  history) as a PDF, and as JSON in FILE.json beside it\n"),
        {QStringLiteral("card"), QStringLiteral("out"), QStringLiteral("user"), QStringLiteral("password")},
        false,
        person};
    return c;
}

} // namespace zev::admin
