#pragma once
// The check-in log of one event as a CSV file that Italian spreadsheets open as they stand: UTF-8 with a byte
// order mark, fields parted by ";", dates as dd/MM/yyyy.
#include "infobase/result.h"

#include <QString>

namespace zev {

class Database;

namespace checkin {

struct ExportOutcome {
    bool ok = false;
    qint64 rows = 0;
    QString message; // why not, in Italian
};

// Writes the log of `slot` to `file` through a temporary file renamed over it, so a failed export leaves an
// older file whole.
ExportOutcome exportCheckinLog(Database& db, int slot, const QString& file);

// One field as the file holds it: quoted when it holds the separator, a quote or a line break; a text a
// spreadsheet would take for a formula is led by an apostrophe.
QString csvField(const QString& value);

} // namespace checkin
} // namespace zev
