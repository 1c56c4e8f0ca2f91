#pragma once
// The scans a station makes while the information base cannot be reached: kept in a file of the workstation's
// own, one line a scan with its unique id, and merged into the log when the base is back. A merge records each
// scan by its id, so a merge cut short and done again, or done twice, changes nothing twice.
#include "infobase/queries/checkin_log.h"

#include <QList>
#include <QString>

namespace zev {

class Database;

namespace checkin {

class OfflineScans {
public:
    explicit OfflineScans(QString file);
    const QString& file() const { return m_file; }

    // Adds a scan, flushed to the disk before it answers; false (and nothing kept) when the file cannot be written.
    bool keep(const ScanRecord& scan);
    // The scans kept and not merged yet, in the order they were made; a line that cannot be read is left out
    // of the list but never out of the file.
    QList<ScanRecord> pending() const;
    bool empty() const { return pending().isEmpty(); }

    struct Merged {
        int entered = 0;
        int repeats = 0;
        int refused = 0;  // not invited, deleted, not found: recorded nowhere, as at the door
        int known = 0;    // already in the log
        int left = 0;     // still kept: the base failed in the middle
        DbResult result;
    };
    // Records every kept scan in the log; the file keeps only those the base did not take.
    Merged merge(Database& db);

private:
    bool rewrite(const QList<QByteArray>& lines);
    QString m_file;
};

} // namespace checkin
} // namespace zev
