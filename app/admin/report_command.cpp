// zev-admin report: a list through the print dialogs' own runner, chain and layout, onto a file.
#include "admin/command.h"

#include "printing/report_command.h"
#include "printing/report_context.h"
#include "printing/report_lists.h"
#include "printing/report_runner.h"

#include <QDate>
#include <QElapsedTimer>
#include <cstdio>

namespace zev::admin {

namespace {

// This command takes its arguments raw, so the access data is gathered here by hand instead of
// through in.access(). Parsing comes before the base is opened; the right to ask for depends on
// the list that was parsed.
int report(const Invocation& in) {
    // --user CODE is the administration's own option, not the list's; the list reads every other one itself.
    QStringList args = in.arguments;
    Access access;
    const int userAt = args.indexOf(QStringLiteral("--user"));
    // The value is read before the removal shifts the list. With --user at index 2 of 4 arguments,
    // min(2, 2) removes option and code; with --user last at index 2 of 3, min(2, 1) removes just
    // the option and the code stays empty.
    if (userAt >= 0) {
        access.userGiven = true;
        access.user = args.value(userAt + 1);
        args.remove(userAt, std::min<qsizetype>(2, args.size() - userAt));
    }
    access.passwordGiven = in.arguments.contains(QStringLiteral("--password"));
    const printing::ReportCommand command = printing::parseReportCommand(args, QDate::currentDate());
    if (!command.ok()) {
        // A bad command line gives exit code 2 with the usage, as refuse() does for the commands
        // parsed in main.
        std::fprintf(stderr, "zev-admin: %s\n\n%s", command.error.toLocal8Bit().constData(),
                     in.usage.toLocal8Bit().constData());
        return 2;
    }
    Station s;
    DbResult r = s.open(true);
    if (!r) return fail(r.text);
    const printing::ReportList* list = printing::reportList(command.request.kind);
    // The list pointer is tested before administratorOnly is read; without a list the need is
    // PrintReports.
    const CommandNeed need = list && list->administratorOnly ? CommandNeed::Administrator : CommandNeed::PrintReports;
    if (!admitted(s.session, s.infoBase.table(QStringLiteral("users")), access, need)) return 1;
    printing::RunEnvironment env;
    env.container = s.infoBase.container();
    env.programFolder = s.infoBase.programFolder();
    env.workingFolder = printing::workingFolderOf(s.infoBase);
    env.homeCountry = printing::homeCountryOf(s.infoBase);
    printing::ReportRunner runner(env);
    const printing::ReportChain chain = printing::chainFor(command.request, printing::chainContextOf(s.infoBase));
    QElapsedTimer timer;
    timer.start();
    const printing::RunOutcome out = runner.runToFile(chain, command.out);
    // Empty is handled ahead of the general failure so that the fixed text is shown, its line
    // breaks turned into spaces to stay on one line.
    if (out.status == printing::RunOutcome::Status::Empty)
        return fail(QString(printing::kEmptyResultText).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    if (!out.ok()) return fail(out.message);
    const QString seconds = QString::number(timer.elapsed() / 1000.0, 'f', 1);
    // A result with no pages is described by its sheets instead.
    if (out.pages > 0)
        say(QStringLiteral("%1 righe, %2 pagine in %3 s: %4").arg(out.rows).arg(out.pages).arg(seconds, out.file));
    else
        say(QStringLiteral("%1 righe, %2 fogli in %3 s: %4").arg(out.rows).arg(out.sheets).arg(seconds, out.file));
    if (!out.message.isEmpty()) say(out.message);
    return 0;
}

} // namespace

const Command& reportCommand() {
    // The true makes runCommand skip its own parser and pass the arguments through whole, which is
    // why the option list is empty.
    static const Command c{QStringLiteral("report"), printing::reportCommandUsage(), {}, true, report};
    return c;
}

} // namespace zev::admin
