// zev-admin init: the program folder and the information base, in a folder or on a server.
#include "admin/command.h"

#include "infobase/connection/location.h"
#include "infobase/connection/paths.h"

#include <QDir>
#include <QFileInfo>

namespace zev::admin {

namespace {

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

int init(const Invocation& in) {
    if (in.isSet(QStringLiteral("server"))) {
        const QString server = in.value(QStringLiteral("server"));
        if (server.trimmed().isEmpty()) return fail(QStringLiteral("--server needs a target"));
        return initServer(server);
    }
    const bool pointed = in.isSet(QStringLiteral("infobase"));
    const QString folder = in.value(QStringLiteral("infobase"));
    if (pointed && folder.trimmed().isEmpty()) return fail(QStringLiteral("--infobase needs a folder"));
    if (pointed && InfoBaseLocation::parse(folder).isPostgreSql()) return initServer(folder);
    Station s;
    DbResult r = s.open(false);
    if (!r) return fail(r.text);
    if (pointed) {
        Table* memory = s.infoBase.memory();
        memory->setValue(QStringLiteral("ibpath"), placeOf(folder));
        if (!(r = memory->commit())) return fail(r.text);
        s.pointAtSettings();
    } else if (s.location.isFolder() && !QFileInfo(s.location.text()).isDir()) {
        // The folder the settings name is gone (a share not mounted, a path mistyped): a new empty base there
        // would be filled by the office while its cards sit on the share. Only a folder named here is made.
        const QString shown = QDir::toNativeSeparators(s.location.text());
        return fail(QStringLiteral("Base Informativa non trovata in %1: la cartella non esiste o non è raggiungibile "
                                   "(cartella di rete non collegata, percorso errato). Per creare una nuova Base "
                                   "Informativa in quella cartella: zev-admin init --infobase %1")
                        .arg(shown));
    }
    // A base already there is joined as it is: one that is damaged is not made anew over what its copy can restore.
    const InfoBase::Opening opening =
        InfoBase::containerExists(s.location) ? InfoBase::Opening::Existing : InfoBase::Opening::Create;
    if (!(r = s.infoBase.openContainer(s.location, opening))) {
        if (r.kind == DbResult::Kind::Damaged)
            return fail(QStringLiteral("Base Informativa in %1 danneggiata: nulla è stato modificato; zev-admin verify "
                                       "la ripristina dalla copia verificata (%2)")
                            .arg(QDir::toNativeSeparators(s.location.display()), r.text));
        return fail(r.text);
    }
    say(QStringLiteral("cartella di programma: %1").arg(s.infoBase.programFolder()));
    say(QStringLiteral("base informativa: %1").arg(s.location.isPostgreSql() ? s.location.display() : s.location.baseFile()));
    return 0;
}

} // namespace

const Command& initCommand() {
    static const Command c{
        QStringLiteral("init"),
        QStringLiteral(
            "  init [--infobase FOLDER]        create the program folder and the information base; with --infobase,\n"
            "                                  point this workstation at that (shared) folder first, made when missing;\n"
            "                                  without it, a missing folder named by the settings is refused\n"
            "  init --server TARGET            make the information base in an empty PostgreSQL database (TARGET is\n"
            "                                  postgresql://USER@HOST:PORT/DB or service=NAME; never a password: it comes\n"
            "                                  from ~/.pgpass or the service file) and point this workstation at it\n"),
        {QStringLiteral("infobase"), QStringLiteral("server")},
        false,
        init};
    return c;
}

} // namespace zev::admin
