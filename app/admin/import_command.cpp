// zev-admin import: cards from a CSV, workbook or vCard file, with a column mapping saved by name, as the
// import wizard of the desktop program stores them; --dry-run says what would happen and stores nothing.
#include "admin/command.h"

#include "importing/field_mapping.h"
#include "importing/import_plan.h"
#include "importing/import_run.h"
#include "importing/mapping_store.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace zev::admin {

namespace {

// For a command line that cannot be understood: it shows the usage and returns 2, as the
// dispatcher does. Failures after that point go through fail() and return 1.
int refuse(const Invocation& in, const QString& what) {
    std::fprintf(stderr, "zev-admin import: %s\n\n%s", what.toLocal8Bit().constData(), in.usage.toLocal8Bit().constData());
    return 2;
}

// Works in stages that each end the command on an error: read the options, open the base, admit
// the user, read the file, settle the mapping, plan, and only then store. Nothing is imported
// before runImport(), so a refusal at an earlier stage leaves the cards as they were.
int importCards(const Invocation& in) {
    QCommandLineParser parser;
    const QCommandLineOption mappingOption(QStringLiteral("mapping"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption keyOption(QStringLiteral("key"), QString(), QStringLiteral("FIELD"));
    const QCommandLineOption userOption(QStringLiteral("user"), QString(), QStringLiteral("CODE"));
    const QCommandLineOption dryRunOption(QStringLiteral("dry-run"));
    const QCommandLineOption strictOption(QStringLiteral("all-or-nothing"));
    // Taken only to be refused: a password never travels on a command line.
    const QCommandLineOption passwordOption(QStringLiteral("password"), QString(), QStringLiteral("PASSWORD"));
    parser.addOptions({mappingOption, keyOption, userOption, dryRunOption, strictOption, passwordOption});
    // parse() takes the first entry for the program's name and skips it, so one is put in front;
    // without it the first real argument would be lost. It reports errors by its return value,
    // which leaves the message and exit code to refuse().
    if (!parser.parse(QStringList{QStringLiteral("zev-admin")} + in.arguments)) return refuse(in, parser.errorText());
    if (parser.positionalArguments().size() != 1)
        return refuse(in, parser.positionalArguments().isEmpty() ? QStringLiteral("the file to import is missing")
                                                                 : QStringLiteral("only one file at a time"));
    const QString path = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
    // Filled from this parser and not from in.access(), because this command reads its own
    // arguments.
    const Access access{parser.isSet(userOption), parser.value(userOption), parser.isSet(passwordOption)};
    Station s;
    DbResult r = s.open(true);
    if (!r) return fail(r.text);
    if (!admitted(s.session, s.infoBase.table(QStringLiteral("users")), access, CommandNeed::AddAndChange)) return 1;
    const importing::ImportSource source = importing::readImportFile(path);
    if (!source.ok()) return fail(source.error);
    // The mapping guessed from the headings holds only when --mapping is absent; a saved one
    // replaces it whole.
    importing::ImportMapping mapping = importing::automaticMapping(source.headings);
    if (parser.isSet(mappingOption)) {
        // Three failures are told apart: the base could not be read (r), no mapping has that name
        // (no value), and the stored text does not parse against this file's headings (ok stays
        // false).
        const std::optional<QString> saved = importing::savedMapping(s.infoBase, parser.value(mappingOption), &r);
        if (!r) return fail(r.text);
        if (!saved) return fail(QStringLiteral("Non esiste uno schema di importazione di nome \"%1\".").arg(parser.value(mappingOption)));
        bool ok = false;
        mapping = importing::mappingFromText(*saved, source.headings, &ok);
        if (!ok) return fail(QStringLiteral("Lo schema di importazione \"%1\" è illeggibile.").arg(parser.value(mappingOption)));
    }
    // Comes after the mapping is settled, so --key overrides the key field a saved mapping brings.
    // The name is trimmed and put in lower case, so "ABC " is looked up as "abc". A blank --key
    // passes the check and clears the key field.
    if (parser.isSet(keyOption)) {
        const QString key = parser.value(keyOption).trimmed().toLower();
        if (!key.isEmpty() && !importing::importableField(key))
            return fail(QStringLiteral("%1 non è un campo della scheda che si possa importare.").arg(parser.value(keyOption)));
        mapping.keyField = key;
    }
    // The trial and the real import use this same plan, so --dry-run reports on the rows as an
    // import would treat them. Skipped rows are listed in both cases.
    const importing::ImportPlan plan = importing::planAgainstBase(s.infoBase, source, mapping);
    if (!plan.ok()) return fail(plan.error);
    for (const QString& line : plan.skippedLines()) say(line);
    // Must stay ahead of runImport(): this return is what keeps a dry run from storing anything.
    if (parser.isSet(dryRunOption)) {
        say(importing::planSummary(plan, true));
        return 0;
    }
    // The user's code goes into the request only when the base has a users table. Elsewhere nobody
    // was checked, so a --user given there is left out instead of being recorded as if it had
    // been.
    importing::ImportRequest request{QDir::toNativeSeparators(path), s.infoBase.table(QStringLiteral("users")) ? access.user.trimmed().toUpper() : QString(),
                                     QDateTime::currentDateTime(), parser.isSet(strictOption)};
    const importing::ImportOutcome out = importing::runImport(s.infoBase, plan, request);
    if (!out.stored()) return fail(out.message);
    say(importing::planSummary(plan, false) + QStringLiteral(" Importazione numero %1.").arg(out.number));
    return 0;
}

} // namespace

// No options are listed because ownArguments is true and importCards() declares its own. That flag
// also makes takesUser() true, although "user" is not in the list.
const Command& importCommand() {
    static const Command c{
        QStringLiteral("import"),
        QStringLiteral("  import FILE [--mapping NAME] [--key FIELD] [--dry-run] [--all-or-nothing]\n"
                       "                                  cards from a CSV, .xlsx, .xls or vCard file; the columns as\n"
                       "                                  the saved mapping NAME says (else by their headings), a row\n"
                       "                                  whose FIELD value a card holds updates that card; --dry-run\n"
                       "                                  says what would happen, --all-or-nothing imports nothing when\n"
                       "                                  a row is refused\n"),
        {},
        true,
        importCards};
    return c;
}

} // namespace zev::admin
