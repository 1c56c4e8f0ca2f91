#pragma once
// The mark a change set leaves on a server in the transaction that stores it, and what a workstation does with it
// when the connection went during COMMIT: it looks the mark up, and so knows whether the set was stored, instead
// of sending it again (a new card twice) or meeting its own stored version as another workstation's change.
#include "infobase/transactions/change_set.h"

namespace zev {

struct UncertainCommit {
    ChangeSet set;                                   // as it was applied
    std::map<QString, std::vector<StoredRow>> done;  // what storing it made (row ids, versions, numbers)
    qint64 setRows = 0;
};

namespace commitmarks {

enum class Outcome { Stored, NotStored, Unknown };

// How long a lookup waits for the server (restarting, or its standby being promoted) before the outcome is left
// unknown, to be looked up again before this workstation stores anything else.
inline constexpr int kLookupPatienceMs = 8000;

// Writes the set's mark inside the open write transaction, and now and then trims the marks older than a day.
DbResult write(Database& db, const QString& setId);
// Whether the set's mark is stored, once the transaction of a lost connection has ended on the server.
Outcome lookUp(Database& db, const QString& setId, DbResult* why = nullptr);
// Whether two change sets store the same rows in the same way (the same edit confirmed again).
bool sameChanges(const ChangeSet& a, const ChangeSet& b);

} // namespace commitmarks
} // namespace zev
