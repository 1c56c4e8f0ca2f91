#pragma once
// Copying a whole information base from one store to another (a folder's file to a server and back, a server
// to its verified copy): every row with its row id, version and deleted mark, in one read of the source and one
// write transaction of the target, checked table by table before it is kept.
#include "infobase/result.h"

#include <QByteArray>
#include <QString>

namespace zev {

class Database;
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

// Where the information base may go: an empty database on a server (the schema is made there first) or a
// folder that holds no base yet. Refused, with nothing written, otherwise.
DbResult migrateInformationBase(const QString& fromTarget, const QString& toTarget);

} // namespace zev
