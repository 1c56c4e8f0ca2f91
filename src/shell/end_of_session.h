#pragma once
// The end of a session: every open transaction ended, then the mirror copy of the information base's
// tables into the workstation's mirror folder, one table file each, all taken from one snapshot.
#include <QString>
#include <QStringList>

namespace zev {

class Database;
class InfoBase;
class WaitIndicator;
struct TableDef;

// MEMORY.ibbackup when it is not empty, otherwise the folder DATADUPLEX under the program folder; with the
// native separator at the end.
QString mirrorFolderOf(const QString& ibbackup, const QString& programFolder);
// The switch that disables the copy is offered only for a central information base.
bool mirrorSwitchOffered(const QString& gs_ibtype);
// What the wait window says while the copy runs.
QString mirrorWaitText(const QString& mirrorFolder);
// The name of a table's copy in the mirror folder ("contatto.db").
QString mirrorFileName(const QString& tableName);

struct MirrorReport {
    bool attempted = false; // a copy was asked for
    bool ok = false;        // every table was copied and every copy put in place
    QStringList copied;     // the tables whose new copies are now in the mirror folder
    QString error;          // what went wrong, for diagnostics
};

// Writes `table` of the snapshot `snapshot` into the new table file `file`: every row not marked deleted,
// with all its fields, and no index. Answers whether the file was written and passed its check.
bool PH_SetMirroring(Database& snapshot, const TableDef& table, const QString& file, QString* error = nullptr);

// Copies the shared tables that the session has open into `mirrorFolder`, which is made when missing. The
// copies come from one snapshot of the container, are written beside the earlier ones and replace them only
// when every table was written, so that a failed copy never costs the previous good one.
MirrorReport PH_InfoBaseMirroring(InfoBase& infoBase, const QString& mirrorFolder, WaitIndicator* wait = nullptr);

// "Fine Sessione di Lavoro": ends every open transaction, innermost first, and then, unless the copy was
// switched off, mirrors the tables into the folder that MEMORY names.
MirrorReport endSession(InfoBase& infoBase, bool copyDisabled, WaitIndicator* wait = nullptr);

} // namespace zev
