/*
 * Describes the running environment as plain text and saves it for whoever has to diagnose a
 * problem. The text is put together first, from the session, the MEMORY row, the open tables, the
 * transaction depth and the recent failures; the writer then stores it in the diagnostic folder.
 * Building the text needs no file, so it can be used alone.
 */
#include "shell/diagnostics.h"

#include "core/failure_log.h"
#include "infobase/transactions/data_session.h"
#include "infobase/error_monitor.h"
#include "infobase/connection/server_target.h"
#include "infobase/infobase.h"
#include "infobase/connection/paths.h"
#include "infobase/tables/schema.h"
#include "core/session.h"
#include "utilities/dates.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>

namespace zev {

// The separator at the end lets callers append a file name directly: "C:\ZEV" gives
// "C:\ZEV\diagnostica\".
QString diagnosticFolder(const QString& programFolder) {
    return paths::folder(programFolder) + QStringLiteral("diagnostica") + QDir::separator();
}

QString infobaseListing(const Session& s, InfoBase& infoBase, DataSession& data, const ErrorMonitor& monitor,
                        const QStringList& extraLines) {
    // One entry is one line of the listing, and an empty entry makes the blank line between
    // sections.
    QStringList out;
    auto yes = [](bool b) { return b ? QStringLiteral(".T.") : QStringLiteral(".F."); };
    out << QStringLiteral("ZEV - stato dell'ambiente al %1").arg(dateTimeText(QDateTime::currentDateTime()))
        << s.vrelease << QString();
    // The base's location is written in its display form rather than as the raw text, because it
    // may be a server's target. Of the e-mail list only the length is written, which keeps the
    // addresses out of the file.
    out << QStringLiteral("[Sessione]")
        << QStringLiteral("gs_lrp = %1").arg(s.gs_lrp) << QStringLiteral("gs_infopath = %1").arg(InfoBaseLocation::parse(s.gs_infopath).display())
        << QStringLiteral("gs_imago = %1").arg(s.gs_imago) << QStringLiteral("gs_ibtype = %1").arg(s.gs_ibtype)
        << QStringLiteral("gs_isserver = %1").arg(yes(s.gs_isserver)) << QStringLiteral("gs_ibcheck = %1").arg(yes(s.gs_ibcheck))
        << QStringLiteral("gs_viewonly = %1").arg(yes(s.gs_viewonly)) << QStringLiteral("gs_manager = %1").arg(s.gs_manager)
        << QStringLiteral("gs_username = %1").arg(s.gs_username) << QStringLiteral("gs_ruolo = %1").arg(s.gs_ruolo)
        << QStringLiteral("gs_sigla = %1").arg(s.gs_sigla) << QStringLiteral("gs_rigths = %1").arg(s.gs_rigths)
        << QStringLiteral("gs_new = %1, gs_modify = %2, gs_kill = %3").arg(yes(s.gs_new), yes(s.gs_modify), yes(s.gs_kill))
        << QStringLiteral("gs_anno = %1").arg(s.gs_anno) << QStringLiteral("gs_filter = %1").arg(s.gs_filter)
        << QStringLiteral("gs_toemaillist = %1 caratteri").arg(s.gs_toemaillist.size())
        << QStringLiteral("em_number = %1").arg(monitor.em_number) << QStringLiteral("em_msg = %1").arg(monitor.em_msg)
        << QString();
    out << QStringLiteral("[Impostazioni della stazione di lavoro]");
    // With MEMORY closed the section keeps its heading and has no lines.
    if (Table* m = infoBase.memory()) {
        for (const auto& f : m->def().fields) {
            // The other fields are listed from the table's definition, so a field added to MEMORY
            // appears in the file by itself; one that should stay out must be named here.
            if (f.name == fields::memory::query || f.name == fields::memory::storia) continue;
            // Both markers are filled in one call, so a percent marker inside a value is not taken
            // for a place to fill.
            out << QStringLiteral("MEMORY.%1 = %2").arg(f.name, m->value(f.name).toString());
        }
    }
    out << QString() << QStringLiteral("[Tabelle aperte]");
    int slot = 0;
    for (const QString& name : infoBase.openTableNames()) {
        Table* t = infoBase.table(name);
        // The slot belongs to the table's name and is not a running count, so the numbers may have
        // gaps.
        slot = InfoBase::slotOf(name);
        // Names are padded on the right to ten characters to keep the columns aligned; a longer
        // one is not cut. An empty order means that the rows come as they are stored.
        out << QStringLiteral("%1  %2  ordine: %3  riga corrente: %4  righe: %5  modifiche in sospeso: %6")
                   .arg(slot)
                   .arg(name, -10)
                   .arg(t->order().isEmpty() ? QStringLiteral("(archiviazione)") : t->order())
                   .arg(t->rid())
                   .arg(t->reccount())
                   .arg(yes(t->hasChanges()));
    }
    out << QString() << QStringLiteral("[Transazioni]") << QStringLiteral("profondità = %1").arg(data.depth());
    // The failures the user was told about in Italian, with what the database or the system said.
    out << QString() << QStringLiteral("[Errori segnalati]") << recentFailures();
    if (!extraLines.isEmpty()) out << QString() << extraLines;
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString writeInfobaseListing(const Session& session, InfoBase& infoBase, DataSession& data, const ErrorMonitor& monitor,
                             const QStringList& extraLines) {
    const QString folder = diagnosticFolder(infoBase.programFolder());
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) return {};
    const QString path = folder + QStringLiteral("infobase.txt");
    // QSaveFile writes to a temporary file and replaces the earlier listing at commit, so a
    // failure half-way leaves the old one whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return {};
    file.write(infobaseListing(session, infoBase, data, monitor, extraLines).toUtf8());
    // A failed write makes commit fail too, so this one test covers the write above.
    return file.commit() ? path : QString();
}

} // namespace zev
