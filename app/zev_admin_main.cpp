// zev-admin: administration of a workstation and its information base from the command line. Each command is
// its own file under admin/; this file finds the command, reads its options and hands them over.
#include "admin/command.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace zev;
using namespace zev::admin;

namespace {

const char* const kHeader =
    "usage: zev-admin COMMAND [OPTIONS]\n"
    "\n"
    "The program folder is $ZEV_PROGRAM_FOLDER, or the default one; the information base is the folder that\n"
    "the workstation settings name (the program folder when they name none).\n"
    "\n"
    "commands:\n";

const char* const kAccessUsage =
    "\n"
    "On a base that has users, every command but init and create-admin takes --user CODE and reads that user's\n"
    "password from standard input (or asks for it on a terminal), never from the command line. It needs the\n"
    "right the desktop program needs: \"Stampa Reports\" for report and checkin-export, \"Inserimento Dati\" and\n"
    "\"Variazione Dati\" for seed, import and checkin, the administrator's role for migrate, restore, rebuild, the\n"
    "users list, person, erase and retention; any user may verify and read a card's history. After three wrong\n"
    "passwords of a user code every attempt waits longer, up to 30 seconds, as at the login.\n";

const QList<const Command*>& commands() {
    static const QList<const Command*> all{&initCommand(),  &migrateCommand(), &restoreCommand(),
                                           &createAdminCommand(), &seedCommand(), &verifyCommand(),
                                           &rebuildCommand(), &reportCommand(), &historyCommand(),
                                           &personCommand(), &eraseCommand(), &retentionCommand(), &checkinCommand(),
                                           &checkinExportCommand(), &importCommand()};
    return all;
}

QString usage() {
    QString text = QString::fromUtf8(kHeader);
    for (const Command* c : commands()) text += c->usage;
    return text + QString::fromUtf8(kAccessUsage);
}

QString usageOf(const Command& c) {
    return QStringLiteral("usage: zev-admin %1 [OPTIONS]\n\n").arg(c.name) + c.usage +
           (c.takesUser() ? QString::fromUtf8(kAccessUsage) : QString());
}

void print(FILE* to, const QString& text) { std::fputs(text.toLocal8Bit().constData(), to); }

// A wrong option, value or argument: what is wrong and the command's usage, exit code 2; nothing is touched.
int refuse(const Command& c, const QString& what) {
    print(stderr, QStringLiteral("zev-admin %1: %2\n\n").arg(c.name, what) + usageOf(c));
    return 2;
}

int runCommand(const Command& c, const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("this help"));
    if (c.ownArguments) {
        if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
            print(stdout, usageOf(c));
            return 0;
        }
        return c.run(Invocation{parser, arguments, usageOf(c)});
    }
    parser.addOption(help);
    for (const QString& name : c.valueOptions) parser.addOption(QCommandLineOption(name, QString(), name.toUpper()));
    // An option left without its value at the end is given empty, so that the command says what it needs.
    QStringList given = arguments;
    if (!given.isEmpty() && given.last().startsWith(QLatin1String("--")) && c.valueOptions.contains(given.last().mid(2)))
        given << QString();
    if (!parser.parse(QStringList{QStringLiteral("zev-admin")} + given)) return refuse(c, parser.errorText());
    if (parser.isSet(help)) {
        print(stdout, usageOf(c));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(c, QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
    return c.run(Invocation{parser, arguments, usageOf(c)});
}

} // namespace

int main(int argc, char** argv) {
    // A report and a person's data draw with fonts and write PDF, which takes the graphical application on its
    // offscreen platform.
    const bool drawing = argc > 1 && (std::strcmp(argv[1], "report") == 0 || std::strcmp(argv[1], "person") == 0);
    if (drawing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = drawing ? std::make_unique<QGuiApplication>(argc, argv)
                                                    : std::make_unique<QCoreApplication>(argc, argv);
    const QStringList args = app->arguments().mid(1);
    const QString name = args.value(0);
    if (name.isEmpty() || name == QLatin1String("--help") || name == QLatin1String("-h")) {
        print(name.isEmpty() ? stderr : stdout, usage());
        return name.isEmpty() ? 2 : 0;
    }
    for (const Command* c : commands())
        if (c->name == name) return runCommand(*c, args.mid(1));
    print(stderr, QStringLiteral("zev-admin: unknown command %1\n\n").arg(name) + usage());
    return 2;
}
