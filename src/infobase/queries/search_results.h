#pragma once
// The result table `qrs` of an advanced card search: a work file of this workstation alone, replaced by every
// search of one run and listed by the search window.
#include "infobase/connection/database.h"

#include <QList>
#include <QString>
#include <memory>

namespace zev {

// One row of the result as the window lists it.
struct SearchResultLine {
    qint64 cardId = 0;
    QString cognome;
    QString nome;
    QString carica;
};

namespace search_results {

// Opens (making it when missing) the work file that holds the result table.
std::unique_ptr<Database> open(const QString& file, DbResult* error);
// The table before the first search: four fields (cnt_ide, cognome, nome, carica) and one blank row.
DbResult writeBlank(Database& results);
// Replaces the result table with every field of the cards of `container` whose row ids are `rids` (those marked
// deleted meanwhile left out), numbered 1.. in row-id order; `written` is how many. In one transaction of the
// work file: a failure leaves the result before it.
DbResult writeCards(Database& container, Database& results, const QList<qint64>& rids, qint64& written);
// The rows after `first` (0-based), at most `count`, in their order.
QList<SearchResultLine> lines(Database& results, qint64 first, int count, DbResult* result = nullptr);

} // namespace search_results
} // namespace zev
