#pragma once
// Copying a whole information base from one store to another (a folder's file to a server and back, a server
// to its verified copy): every row with its row id, version and deleted mark, in one read of the source and one
// write transaction of the target, checked table by table before it is kept.
#include "infobase/result.h"

#include <QByteArray>
#include <QString>

namespace zev {

class Database;
class InfoBaseLocation;
struct TableDef;

struct TableSum {
    qint64 rows = 0;
    QByteArray digest; // over every column of every row, in row-id order
    bool operator==(const TableSum&) const = default;
};

// The row count and checksum of one table as `db` reads it now.
DbResult sumOfTable(Database& db, const TableDef& table, TableSum* out);

// Copies the six shared tables of `from` into `to`, which holds an information base with no rows of its own
// beyond the one settings row a new base is made with (it is replaced). The source is read in one snapshot and
// never written; the target is written in one transaction that is kept only when every table's row count and
// checksum agree with the source's.
DbResult copyInformationBase(Database& from, Database& to);
// The same into a database that holds no table yet: its tables are made in the same transaction as its rows.
// A row the target refused names its table in `refusedTable`.
DbResult copyIntoEmptyBase(Database& from, Database& to, QString* refusedTable = nullptr);

// Where the information base may go: an empty database on a server or a folder that holds no base yet. Refused,
// with nothing written, otherwise. The target is made whole or not at all, so that after any failure the same
// copy can be asked again. A failure's text is the user's; the driver's own words go into `diagnostics`.
DbResult migrateInformationBase(const InfoBaseLocation& from, const InfoBaseLocation& to,
                                QString* diagnostics = nullptr);
// The same from a verified copy (IBBK.db), once it passed its check.
DbResult migrateCopyFile(const QString& copyFile, const InfoBaseLocation& to, QString* diagnostics = nullptr);
// The same as written in the settings or on the command line: a file given by name is a verified copy, anything
// else a base's location.
DbResult migrateInformationBase(const QString& fromTarget, const QString& toTarget, QString* diagnostics = nullptr);

} // namespace zev
