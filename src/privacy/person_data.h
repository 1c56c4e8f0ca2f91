#pragma once
// A person's data on request: everything the base holds about one card (the card, its event slots in words, its
// calls, its notes, its history), gathered once and written as JSON for another program to read.
#include "infobase/queries/history_queries.h"
#include "infobase/result.h"
#include "infobase/tables/row.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <vector>

namespace zev {

class InfoBase;

struct PersonData {
    qint64 number = 0;
    std::vector<Row> cards;  // the card, and any card deleted under the same number and not yet purged
    std::vector<Row> calls;
    std::vector<HistoryEntry> history;
    QStringList eventNames;  // the ten event names of the global settings
};

// Gathers what the base holds about card `number`; an error when nothing names it.
DbResult collectPersonData(InfoBase& infoBase, qint64 number, PersonData* out);

// The state of each event slot of a card in words, one line per slot that holds anything:
// "Evento 03 (Concerto): invitato, confermato, 2 persone, 06/05/2024, presente".
QStringList eventSlotsInWords(const Row& card, const QStringList& eventNames);

// The JSON document of the data, made at `made` for the user `by`.
QByteArray personJson(const PersonData& data, const QDateTime& made, const QString& by);

// Writes the JSON to `file` through a temporary file renamed over it; false with the reason in `error`.
bool writePersonJson(const PersonData& data, const QString& file, const QString& by, QString* error);

} // namespace zev
