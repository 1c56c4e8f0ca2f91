#pragma once
// Reading the change history: a row's own, a card's with its calls', and the card a number names.
#include "infobase/result.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace zev {

class Database;

struct HistoryEntry {
    QString table;
    qint64 rid = 0;
    qint64 card = 0;
    QString field;
    QString before;
    QString after;
    QString user;
    QString workstation;
    QDateTime when;
    QString set;
};

// The history of one stored row of `table`, oldest first. A base that keeps no history has none.
DbResult historyOfRow(Database& db, const QString& table, qint64 rid, std::vector<HistoryEntry>* out);
// Every history row that names card `number`, its own and those of its calls, oldest first.
DbResult historyOfCard(Database& db, qint64 number, std::vector<HistoryEntry>* out);

// The row id of the card numbered `number`: the card not marked deleted, or else the last one deleted under that
// number; 0 when there is none.
qint64 cardRowId(Database& db, qint64 number, DbResult* result = nullptr);

// Removes the history rows older than `cutoff`; their count goes into `removed`.
DbResult purgeHistoryBefore(Database& db, const QDateTime& cutoff, qint64* removed = nullptr);

// The years the base's history keeps its rows (the global settings' hkeep); 0 keeps them for ever.
int historyKeepYears(Database& db, DbResult* result = nullptr);
DbResult setHistoryKeepYears(Database& db, int years);
// The rebuild's purge: the rows older than the years the settings say, in one write transaction; nothing when
// they say 0. `now` is the moment the years count back from.
DbResult purgeExpiredHistory(Database& db, const QDateTime& now, qint64* removed = nullptr);

} // namespace zev
