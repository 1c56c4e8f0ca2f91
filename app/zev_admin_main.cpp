// zev-admin: administration of a workstation and its information base from the command line.
#include "access/command_access.h"
#include "access/first_admin.h"
#include "infobase/base_copy.h"
#include "infobase/data_session.h"
#include "infobase/environment.h"
#include "infobase/infobase.h"
#include "infobase/paths.h"
#include "infobase/rebuild.h"
#include "infobase/schema.h"
#include "infobase/server_target.h"
#include "platform/clock.h"
#include "printing/report_command.h"
#include "printing/report_context.h"
#include "printing/report_runner.h"
#include "seed/seed_store.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

using namespace zev;

namespace {

const char* const kUsage =
    "usage: zev-admin COMMAND [OPTIONS]\n"
    "\n"
    "The program folder is $ZEV_PROGRAM_FOLDER, or the default one; the information base is the folder that\n"
    "the workstation settings name (the program folder when they name none).\n"
    "\n"
    "commands:\n"
    "  init [--infobase FOLDER]        create the program folder and the information base; with --infobase,\n"
    "                                  point this workstation at that (shared) folder first, made when missing;\n"
    "                                  without it, a missing folder named by the settings is refused\n"
    "  init --server TARGET            make the information base in an empty PostgreSQL database (TARGET is\n"
    "                                  postgresql://USER@HOST:PORT/DB or service=NAME; never a password: it comes\n"
    "                                  from ~/.pgpass or the service file) and point this workstation at it\n"
    "  migrate --to TARGET [--from SOURCE]\n"
    "                                  copy the information base (this workstation's, or SOURCE) to an empty\n"
    "                                  server database or a new folder; the source is never changed\n"
    "  restore --from IBBK.db --to TARGET\n"
    "                                  bring a verified copy back into an empty server database or a new folder\n"
    "  create-admin --code CODE --name NAME [--sigla INITIALS]\n"
    "                                  store the first administrator; the password is read from standard input\n"
    "                                  (or asked twice on a terminal), never from the command line\n"
    "  seed --cards N [--seed S]       add N generated cards with their calls (repeatable from S, default 1); only\n"
    "                                  into a base that holds no card but generated ones\n"
    "  verify                          check the information base and repair what is damaged (exit 0 when\n"
    "                                  it can be used; a restore of the verified copy is announced)\n"
    "  rebuild                         verified copy, removal of deleted rows, index tags, compaction; only\n"
    "                                  on a sound base held alone, otherwise nothing is touched\n";

const char* const kAccessUsage =
    "\n"
    "On a base that has users, every command but init and create-admin takes --user CODE and reads that user's\n"
    "password from standard input (or asks for it on a terminal), never from the command line. It needs the\n"
    "right the desktop program needs: \"Stampa Reports\" for report, \"Inserimento Dati\" and \"Variazione\n"
    "Dati\" for seed, the administrator's role for migrate, restore, rebuild and the users list; any user\n"
    "may verify. After three wrong passwords of a user code every attempt waits longer, up to 30 seconds,\n"
    "as at the login.\n";

QString usage() {
    return QString::fromUtf8(kUsage) + printing::reportCommandUsage() + QString::fromUtf8(kAccessUsage);
}

int fail(const QString& text) {
    std::fprintf(stderr, "zev-admin: %s\n", text.toLocal8Bit().constData());
    return 1;
}

void say(const QString& text) { std::printf("%s\n", text.toLocal8Bit().constData()); }

QString option(const QStringList& args, const QString& name, bool* present = nullptr) {
    const int i = args.indexOf(name);
    if (present) *present = i >= 0;
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

QString readSecret(const char* prompt) {
#ifdef Q_OS_UNIX
    if (isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "%s", prompt);
        termios before{};
        tcgetattr(STDIN_FILENO, &before);
        termios quiet = before;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        char line[256] = {};
        const bool got = std::fgets(line, sizeof line, stdin) != nullptr;
        tcsetattr(STDIN_FILENO, TCSANOW, &before);
        std::fprintf(stderr, "\n");
        QString s = got ? QString::fromLocal8Bit(line) : QString();
        std::memset(line, 0, sizeof line);
        return s.trimmed();
    }
#else
    Q_UNUSED(prompt);
#endif
    QTextStream in(stdin);
    return in.readLine().trimmed();
}

bool interactive() {
#ifdef Q_OS_UNIX
    return isatty(STDIN_FILENO);
#else
    return false;
#endif
}

// On a base with users, the user named by --user, with the password read from standard input or the terminal,
// must be admitted as the login admits and hold the right `need`; on a base without users nobody is asked.
bool admitted(DataSession& session, Table* users, const QStringList& args, CommandNeed need) {
    if (args.contains(QStringLiteral("--password"))) {
        fail(QStringLiteral("the password is never taken from the command line: give it on standard input"));
        return false;
    }
    bool named = false;
    const QString code = option(args, QStringLiteral("--user"), &named);
    if (named && code.trimmed().isEmpty()) {
        fail(QStringLiteral("--user needs a user code"));
        return false;
    }
    SystemClock clock;
    const CommandAccess access =
        authoriseCommand(session, users, code, [] { return readSecret("Password: "); }, need, clock);
    if (!access.allowed) fail(access.message);
    return access.allowed;
}

// The users of the base or verified copy at `place`, read where they lie: nothing is made, joined or brought up
// to date. `users` stays null when the place holds no readable users table.
struct UsersAt {
    DataSession session;
    std::unique_ptr<Database> db;
    std::unique_ptr<Table> users;

    UsersAt(const QString& place, bool copyFile) {
        Database::Options options;
        options.create = false;
        // A verified copy is only read: a refused password is counted in a live base, never in a copy.
        options.readOnly = copyFile;
        options.setJournalMode = !copyFile;
        DbResult r;
        if (ServerTarget::looksLikeServer(place)) {
            db = Database::openServer(place.trimmed(), options, &r);
        } else {
            const QString file = copyFile ? place : paths::infoBaseFile(paths::folder(QDir(place).absolutePath()));
            if (QFileInfo(file).isFile()) db = Database::openSqlite(file, options, &r);
        }
        if (db && db->tableExists(schema::users().name)) users = std::make_unique<Table>(session, *db, schema::users());
    }
};

struct Station {
    DataSession session;
    InfoBase infoBase{session};
    QString infoFolder;

    DbResult open(bool tables) {
        DbResult r = infoBase.openProgramFolder(paths::defaultProgramFolder());
        if (!r) return r;
        infoFolder = infoBase.infoPathFromMemory();
        if (!tables) return r;
        // Only init makes an information base: any other command on a folder without one stops here.
        if (!InfoBase::containerExists(infoFolder))
            return DbResult::error(
                QStringLiteral("no information base in %1 (zev-admin init makes one)").arg(infoFolder), 1);
        r = infoBase.openContainer(infoFolder);
        if (!r) return r;
        for (const QString& name : InfoBase::slotOrder())
            if (!infoBase.open(name)) return DbResult::error(QStringLiteral("cannot open the table %1").arg(name));
        return r;
    }
};

void report(const ErrorMonitor& monitor) {
    if (monitor.recorded == 0) say(QStringLiteral("nessun errore registrato"));
    else say(QStringLiteral("errori registrati: %1; ultimo: %2 %3").arg(monitor.recorded).arg(monitor.em_number).arg(monitor.em_msg));
}

// The place an information base goes: a server's target as it is written, a folder made absolute.
QString placeOf(const QString& text) {
    if (const InfoBaseLocation where = InfoBaseLocation::parse(text); where.isPostgreSql()) return where.text();
    return paths::folder(QDir(text).absolutePath());
}

DbResult checkTarget(const QString& text) {
    const InfoBaseLocation where = InfoBaseLocation::parse(text);
    return where.valid() ? DbResult::success() : DbResult::error(where.error());
}

int initServer(const QString& target) {
    if (DbResult r = checkTarget(target); !r) return fail(r.text);
    Station s;
    DbResult r = s.open(false);
    if (!r) return fail(r.text);
    // A database that holds a base already is joined, as a folder that holds one is; any other table refuses.
    const bool joined = bool(InfoBase::probe(target));
    if (!joined && !(r = InfoBase::createContainer(target))) return fail(r.text);
    Table* memory = s.infoBase.memory();
    memory->setValue(QStringLiteral("ibpath"), target.trimmed());
    if (!(r = memory->commit())) return fail(r.text);
    say(QStringLiteral("cartella di programma: %1").arg(s.infoBase.programFolder()));
    say(QStringLiteral("base informativa sul server: %1%2")
            .arg(target.trimmed(), joined ? QStringLiteral(" (già presente)") : QString()));
    return 0;
}

int migrate(const QStringList& args, bool restore) {
    const QString to = option(args, QStringLiteral("--to"));
    QString from = option(args, QStringLiteral("--from"));
    if (to.trimmed().isEmpty()) return fail(QStringLiteral("--to is required"));
    if (restore && from.trimmed().isEmpty()) return fail(QStringLiteral("--from names the verified copy (IBBK.db)"));
    if (from.trimmed().isEmpty()) {
        Station s;
        if (DbResult r = s.open(false); !r) return fail(r.text);
        from = s.infoFolder;
    }
    for (const QString& t : {from, to})
        if (DbResult r = checkTarget(t); !r) return fail(r.text);
    const QString source = ServerTarget::looksLikeServer(from) ? from.trimmed() : QDir(from).absolutePath();
    {
        // The copy takes every card and every user's password digest: the administrator of the source only.
        const bool copyFile = !ServerTarget::looksLikeServer(source) && QFileInfo(source).isFile();
        UsersAt at(source, copyFile);
        // A place that holds no users table is no base: the copy refuses it below with its own reason.
        if (at.users && !admitted(at.session, at.users.get(), args, CommandNeed::Administrator)) return 1;
    }
    QElapsedTimer timer;
    timer.start();
    QString diagnostics;
    const DbResult r = migrateInformationBase(source, placeOf(to), &diagnostics);
    if (!r) {
        if (!diagnostics.isEmpty())
            std::fprintf(stderr, "zev-admin: diagnostica: %s\n", diagnostics.toLocal8Bit().constData());
        return fail(r.text);
    }
    say(QStringLiteral("copiata in %1 (%2 ms): righe e somme di controllo di ogni tabella corrispondono")
            .arg(placeOf(to))
            .arg(timer.elapsed()));
    return 0;
}

int init(const QStringList& args) {
    bool toServer = false;
    const QString server = option(args, QStringLiteral("--server"), &toServer);
    if (toServer) {
        if (server.trimmed().isEmpty()) return fail(QStringLiteral("--server needs a target"));
        return initServer(server);
    }
    bool pointed = false;
    const QString folder = option(args, QStringLiteral("--infobase"), &pointed);
    if (pointed && folder.trimmed().isEmpty()) return fail(QStringLiteral("--infobase needs a folder"));
    if (pointed && ServerTarget::looksLikeServer(folder)) return initServer(folder);
    Station s;
    DbResult r = s.open(false);
    if (!r) return fail(r.text);
    if (pointed) {
        Table* memory = s.infoBase.memory();
        memory->setValue(QStringLiteral("ibpath"), placeOf(folder));
        if (!(r = memory->commit())) return fail(r.text);
        s.infoFolder = s.infoBase.infoPathFromMemory();
    } else if (!paths::isServer(s.infoFolder) && !QFileInfo(paths::folder(s.infoFolder)).isDir()) {
        // The folder the settings name is gone (a share not mounted, a path mistyped): a new empty base there
        // would be filled by the office while its cards sit on the share. Only a folder named here is made.
        const QString shown = QDir::toNativeSeparators(paths::folder(s.infoFolder));
        return fail(QStringLiteral("Base Informativa non trovata in %1: la cartella non esiste o non è raggiungibile "
                                   "(cartella di rete non collegata, percorso errato). Per creare una nuova Base "
                                   "Informativa in quella cartella: zev-admin init --infobase %1")
                        .arg(shown));
    }
    // A base already there is joined as it is: one that is damaged is not made anew over what its copy can restore.
    const InfoBase::Opening opening =
        InfoBase::containerExists(s.infoFolder) ? InfoBase::Opening::Existing : InfoBase::Opening::Create;
    if (!(r = s.infoBase.openContainer(s.infoFolder, opening))) {
        if (r.kind == DbResult::Kind::Damaged)
            return fail(QStringLiteral("Base Informativa in %1 danneggiata: nulla è stato modificato; zev-admin verify "
                                       "la ripristina dalla copia verificata (%2)")
                            .arg(QDir::toNativeSeparators(paths::folder(s.infoFolder)), r.text));
        return fail(r.text);
    }
    say(QStringLiteral("cartella di programma: %1").arg(s.infoBase.programFolder()));
    say(QStringLiteral("base informativa: %1").arg(paths::infoBaseFile(s.infoFolder)));
    return 0;
}

int createAdmin(const QStringList& args) {
    const QString code = option(args, QStringLiteral("--code"));
    const QString name = option(args, QStringLiteral("--name"));
    const QString initials = option(args, QStringLiteral("--sigla"));
    if (code.trimmed().isEmpty()) return fail(QStringLiteral("--code is required"));
    if (args.contains(QStringLiteral("--password")))
        return fail(QStringLiteral("the password is never taken from the command line: give it on standard input"));
    Station s;
    DbResult r = s.open(true);
    if (!r) return fail(r.text);
    if (!usersTableEmpty(s.infoBase))
        return fail(QStringLiteral("the information base has users already; add more from the user administration"));
    const QString password = readSecret("Password: ");
    if (interactive() && readSecret("Password (di nuovo): ") != password) return fail(QStringLiteral("the two passwords differ"));
    SystemClock clock;
    r = createAdministrator(s.infoBase, s.session, code, name, password, clock, initials);
    if (!r) return fail(r.text);
    say(QStringLiteral("amministratore %1 registrato").arg(code.trimmed().toUpper()));
    return 0;
}

int seedCards(const QStringList& args) {
    bool ok = false;
    const qint64 cards = option(args, QStringLiteral("--cards")).toLongLong(&ok);
    if (!ok || cards <= 0) return fail(QStringLiteral("--cards needs a number greater than 0"));
    bool hasSeed = false;
    const QString seedText = option(args, QStringLiteral("--seed"), &hasSeed);
    const quint64 seedValue = hasSeed ? seedText.toULongLong(&ok) : 1;
    if (hasSeed && !ok) return fail(QStringLiteral("--seed needs a whole number"));
    Station s;
    DbResult r = s.open(true);
    if (!r) return fail(r.text);
    if (!admitted(s.session, s.infoBase.table(QStringLiteral("users")), args, CommandNeed::AddAndChange)) return 1;
    // Generated cards never go among the office's own: only a base that holds nothing but generated cards is filled.
    const seed::SeedRoom room = seed::roomForSeeding(s.infoBase);
    if (!room.allowed) return fail(room.reason);
    QElapsedTimer timer;
    timer.start();
    const seed::SeedReport rep = seed::seedInformationBase(s.infoBase, cards, seedValue, [&](qint64 stored) {
        if (stored % 10000 == 0) std::fprintf(stderr, "  %lld schede\n", static_cast<long long>(stored));
    });
    if (!rep.error.isEmpty()) return fail(QStringLiteral("after %1 cards: %2").arg(rep.cards).arg(rep.error));
    say(QStringLiteral("%1 schede e %2 telefonate aggiunte in %3 s").arg(rep.cards).arg(rep.calls).arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    return 0;
}

// Verify and rebuild ask the users of a base that can be read; a base whose users table cannot be read is
// damaged, which verify repairs and rebuild refuses, as on a base without users.
bool mayTreat(const QString& infoFolder, const QStringList& args, CommandNeed need) {
    UsersAt at(infoFolder, false);
    if (!at.users) return true;
    at.users->first();
    if (at.users->readFailed()) return true;
    return admitted(at.session, at.users.get(), args, need);
}

int verify(const QStringList& args) {
    Station s;
    DbResult r = s.open(false);
    if (!r) return fail(r.text);
    if (!mayTreat(s.infoFolder, args, CommandNeed::AnyUser)) return 1;
    ErrorMonitor monitor;
    const VerifyReport rep = verifyInformationBase(s.infoBase, s.infoFolder, monitor);
    report(monitor);
    if (!rep.message.isEmpty()) say(rep.message);
    switch (rep.outcome) {
    case VerifyReport::Outcome::Sound: say(QStringLiteral("base informativa integra")); break;
    case VerifyReport::Outcome::IndexesRebuilt:
    case VerifyReport::Outcome::Salvaged: say(QStringLiteral("base informativa riparata")); break;
    case VerifyReport::Outcome::Restored: say(QStringLiteral("base informativa ripristinata dalla copia verificata")); break;
    case VerifyReport::Outcome::NotChecked: say(QStringLiteral("base informativa non verificata")); break;
    case VerifyReport::Outcome::Refused: say(QStringLiteral("base informativa di una versione più recente: lasciata com'è")); break;
    case VerifyReport::Outcome::Damaged: say(QStringLiteral("base informativa danneggiata")); break;
    }
    return rep.passed() ? 0 : 1;
}

int rebuild(const QStringList& args) {
    Station s;
    DbResult r = s.open(false);
    if (!r) return fail(r.text);
    if (!mayTreat(s.infoFolder, args, CommandNeed::Administrator)) return 1;
    ErrorMonitor monitor;
    QElapsedTimer timer;
    timer.start();
    const RebuildReport rep = SetInfoBase(s.infoBase, s.infoFolder, false, true, monitor);
    say(QStringLiteral("copia IBBK: %1; accesso esclusivo: %2; righe eliminate: %3; %4 s")
            .arg(rep.copied ? QStringLiteral("sì") : QStringLiteral("no"), rep.exclusive ? QStringLiteral("sì") : QStringLiteral("no"))
            .arg(rep.removed)
            .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    report(monitor);
    return rep.copied && rep.exclusive && monitor.recorded == 0 ? 0 : 1;
}

// The very runner, chain and layout of the print dialogs, onto a file.
int report(const QStringList& allArgs) {
    // --user CODE is the administration's own option, not the list's.
    QStringList args = allArgs;
    const int userAt = args.indexOf(QStringLiteral("--user"));
    QStringList access;
    if (userAt >= 0) access = args.mid(userAt, 2), args.remove(userAt, std::min<qsizetype>(2, args.size() - userAt));
    if (allArgs.contains(QStringLiteral("--password"))) access << QStringLiteral("--password");
    const printing::ReportCommand command = printing::parseReportCommand(args, QDate::currentDate());
    if (!command.ok()) {
        std::fprintf(stderr, "zev-admin: %s\n", command.error.toLocal8Bit().constData());
        return 2;
    }
    Station s;
    DbResult r = s.open(true);
    if (!r) return fail(r.text);
    // The list of the users is printed from the user administration, which only the administrator opens.
    const CommandNeed need = command.request.kind == printing::ReportKind::Users ? CommandNeed::Administrator
                                                                                 : CommandNeed::PrintReports;
    if (!admitted(s.session, s.infoBase.table(QStringLiteral("users")), access, need)) return 1;
    printing::RunEnvironment env;
    env.container = s.infoBase.container();
    env.programFolder = s.infoBase.programFolder();
    env.workingFolder = printing::workingFolderOf(s.infoBase);
    printing::ReportRunner runner(env);
    const printing::ReportChain chain = printing::chainFor(command.request, printing::chainContextOf(s.infoBase));
    QElapsedTimer timer;
    timer.start();
    const printing::RunOutcome out = runner.runToFile(chain, command.out);
    if (out.status == printing::RunOutcome::Status::Empty)
        return fail(QString(printing::kEmptyResultText).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    if (!out.ok()) return fail(out.message);
    const QString seconds = QString::number(timer.elapsed() / 1000.0, 'f', 1);
    if (out.pages > 0)
        say(QStringLiteral("%1 righe, %2 pagine in %3 s: %4").arg(out.rows).arg(out.pages).arg(seconds, out.file));
    else
        say(QStringLiteral("%1 righe, %2 fogli in %3 s: %4").arg(out.rows).arg(out.sheets).arg(seconds, out.file));
    if (!out.message.isEmpty()) say(out.message);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // A report draws with fonts and writes PDF, which takes the graphical application on its offscreen platform.
    const bool drawing = argc > 1 && std::strcmp(argv[1], "report") == 0;
    if (drawing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = drawing ? std::make_unique<QGuiApplication>(argc, argv)
                                                    : std::make_unique<QCoreApplication>(argc, argv);
    const QStringList args = app->arguments().mid(1);
    const QString command = args.value(0);
    if (command.isEmpty() || command == QLatin1String("--help") || command == QLatin1String("-h")) {
        std::fputs(usage().toLocal8Bit().constData(), command.isEmpty() ? stderr : stdout);
        return command.isEmpty() ? 2 : 0;
    }
    if (command == QLatin1String("init")) return init(args);
    if (command == QLatin1String("migrate")) return migrate(args, false);
    if (command == QLatin1String("restore")) return migrate(args, true);
    if (command == QLatin1String("create-admin")) return createAdmin(args);
    if (command == QLatin1String("seed")) return seedCards(args);
    if (command == QLatin1String("verify")) return verify(args);
    if (command == QLatin1String("rebuild")) return rebuild(args);
    if (command == QLatin1String("report")) return report(args.mid(1));
    std::fprintf(stderr, "zev-admin: unknown command %s\n\n%s", command.toLocal8Bit().constData(),
                 usage().toLocal8Bit().constData());
    return 2;
}
