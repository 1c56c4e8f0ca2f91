#pragma once
// A command of zev-admin: its name, its lines of the usage, its options and what it does. The dispatcher reads
// the options with QCommandLineParser and refuses, with exit code 2 and the command's usage, an option the
// command does not know, a value it does not expect, or a command nobody knows.
#include "admin/admin_support.h"

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

namespace zev::admin {

// What a command is given once its options are read.
struct Invocation {
    const QCommandLineParser& options;
    QStringList arguments; // the command's arguments as given (after its name)
    QString usage;         // the command's own usage, for a command that refuses its arguments itself

    QString value(const QString& name) const { return options.value(name); }
    bool isSet(const QString& name) const { return options.isSet(name); }
    // The card number given with --card; 0 when none, or not a number above 0, was given.
    qint64 cardNumber() const {
        bool numeric = false;
        const qint64 number = options.value(QStringLiteral("card")).toLongLong(&numeric);
        return numeric && number > 0 ? number : 0;
    }
    Access access() const {
        return {options.isSet(QStringLiteral("user")), options.value(QStringLiteral("user")),
                options.isSet(QStringLiteral("password"))};
    }
};

struct Command {
    QString name;
    QString usage;              // its lines of the usage, as the general --help shows them
    QStringList valueOptions;   // the options that take a value, without their "--"
    // The command reads its own arguments (report: the list's options depend on the list); it is handed them all.
    bool ownArguments = false;
    int (*run)(const Invocation&) = nullptr;

    bool takesUser() const { return ownArguments || valueOptions.contains(QStringLiteral("user")); }
};

// The commands, in the order the usage lists them.
const Command& initCommand();
const Command& migrateCommand();
const Command& restoreCommand();
const Command& createAdminCommand();
const Command& seedCommand();
const Command& verifyCommand();
const Command& rebuildCommand();
const Command& reportCommand();
const Command& historyCommand();
const Command& personCommand();
const Command& eraseCommand();
const Command& retentionCommand();
const Command& checkinCommand();
const Command& checkinExportCommand();
const Command& importCommand();

} // namespace zev::admin
