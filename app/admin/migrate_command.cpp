// zev-admin migrate and restore: an information base, or its verified copy, copied whole into an empty place.
#include "admin/command.h"

#include "infobase/safety/base_copy.h"
#include "infobase/connection/location.h"

#include <memory>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace zev::admin {

namespace {

int copy(const Invocation& in, bool restore) {
    const QString to = in.value(QStringLiteral("to"));
    QString from = in.value(QStringLiteral("from"));
    if (to.trimmed().isEmpty()) return fail(QStringLiteral("--to is required"));
    if (restore && from.trimmed().isEmpty()) return fail(QStringLiteral("--from names the verified copy (IBBK.db)"));
    if (from.trimmed().isEmpty()) {
        Station s;
        if (DbResult r = s.open(false); !r) return fail(r.text);
        from = s.infoFolder;
    }
    for (const QString& t : {from, to})
        if (DbResult r = checkTarget(t); !r) return fail(r.text);
    // A file named as the source is a verified copy; anything else is a base's location.
    const InfoBaseLocation source = locationOf(from);
    const QString copyFile = source.isFolder() && QFileInfo(from).isFile() ? QDir(from).absolutePath() : QString();
    const InfoBaseLocation target = locationOf(to);
    {
        // The copy takes every card and every user's password digest: the administrator of the source only.
        const auto at = copyFile.isEmpty() ? std::make_unique<UsersAt>(source) : std::make_unique<UsersAt>(copyFile);
        // A place that holds no users table is no base: the copy refuses it below with its own reason.
        if (at->users && !admitted(at->session, at->users.get(), in.access(), CommandNeed::Administrator)) return 1;
    }
    QElapsedTimer timer;
    timer.start();
    QString diagnostics;
    const DbResult r = copyFile.isEmpty() ? migrateInformationBase(source, target, &diagnostics)
                                          : migrateCopyFile(copyFile, target, &diagnostics);
    if (!r) {
        if (!diagnostics.isEmpty())
            std::fprintf(stderr, "zev-admin: diagnostica: %s\n", diagnostics.toLocal8Bit().constData());
        return fail(r.text);
    }
    say(QStringLiteral("copiata in %1 (%2 ms): righe e somme di controllo di ogni tabella corrispondono")
            .arg(target.display())
            .arg(timer.elapsed()));
    return 0;
}

int migrate(const Invocation& in) { return copy(in, false); }
int restore(const Invocation& in) { return copy(in, true); }

} // namespace

const Command& migrateCommand() {
    static const Command c{
        QStringLiteral("migrate"),
        QStringLiteral("  migrate --to TARGET [--from SOURCE]\n"
                       "                                  copy the information base (this workstation's, or SOURCE) to an empty\n"
                       "                                  server database or a new folder; the source is never changed\n"),
        {QStringLiteral("to"), QStringLiteral("from"), QStringLiteral("user"), QStringLiteral("password")},
        false,
        migrate};
    return c;
}

const Command& restoreCommand() {
    static const Command c{
        QStringLiteral("restore"),
        QStringLiteral("  restore --from IBBK.db --to TARGET\n"
                       "                                  bring a verified copy back into an empty server database or a new folder\n"),
        {QStringLiteral("to"), QStringLiteral("from"), QStringLiteral("user"), QStringLiteral("password")},
        false,
        restore};
    return c;
}

} // namespace zev::admin
