#pragma once
// What verification, repair and the verified copy mean for an information base on a server. The server keeps
// its own files whole (write-ahead log, checksums, crash recovery); what is checked here is what a workstation
// can check with the server's own tools, and nothing that is found is ever repaired by removing rows.
#include "infobase/error_monitor.h"
#include "infobase/safety/verification.h"

namespace zev {

class Database;

// The tables are there and every row of each can be read; with the amcheck extension (created when the role
// may create it) every index is checked against its table and every table's pages. Without amcheck the check
// says so in its problems and judges by the reading of the rows only.
FileCheck checkServerBase(const QString& target, const CheckOptions& options);

// The verification of a base on a server, for the caller that holds it alone: index damage is repaired with
// REINDEX; damage to a table's rows is reported and left as it is (the office restores the verified copy with
// zev-admin restore, or the server's own backups). Recorded with `monitor`.
VerifyReport verifyServerBase(const QString& target, const CheckOptions& options, ErrorMonitor* monitor);

// Writes every shared table of `from` into a new SQLite information base file `target` as it stood at one
// moment (one REPEATABLE READ snapshot on a server), checked for every table's row count and checksum, then
// renamed into place: the previous file stays until the new one is complete.
DbResult writeServerCopy(Database& from, const QString& target);

} // namespace zev
