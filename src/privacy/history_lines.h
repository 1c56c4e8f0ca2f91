#pragma once
// The change history of a card as the office reads it: who, when, which field in words, from what, to what.
#include "infobase/queries/history_queries.h"
#include "infobase/result.h"

#include <QString>
#include <vector>

namespace zev {

class Database;

struct HistoryLine {
    QString when; // dd/MM/yyyy hh:mm:ss
    QString user;
    QString workstation;
    QString field; // in words: "Cognome", "Evento 03: confermato", "Scheda eliminata"
    QString before;
    QString after;
};

// The name of a field of `table` as the history shows it.
QString historyFieldCaption(const QString& table, const QString& field);
// One stored history row in words; flags read "sì" and "no", dates dd/MM/yyyy.
HistoryLine historyLineOf(const HistoryEntry& entry);

// The history of the card stored under row id `cardRid`, oldest first.
DbResult cardHistoryLines(Database& db, qint64 cardRid, std::vector<HistoryLine>* out);

// One line of text per change, fields parted by tabs, for the command line.
QString historyText(const HistoryLine& line);

} // namespace zev
