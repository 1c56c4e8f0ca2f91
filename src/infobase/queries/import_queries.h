#pragma once
// What an import of cards asks the card file as a whole: the cards by the value of the field that the import
// matches its rows on, and the cards that an import made or changed, for its undo. They read stored cards only.
#include "infobase/result.h"

#include <QHash>
#include <QList>
#include <QString>

namespace zev {

class Database;

// The cards not marked deleted by the upper-trimmed value of one text field of contatto: the row id and version of
// the one card that holds it, or a row id of -1 where several cards hold the same value. Blank values are left out.
struct CardAtValue {
    qint64 rid = 0;
    qint64 version = 0;
};
struct CardsByValue {
    QHash<QString, CardAtValue> rids;
    DbResult result;
};
CardsByValue cardsByValue(Database& db, const QString& field);

// The cards not marked deleted that carry the number of an import, with their versions as stored.
struct ImportedCard {
    qint64 rid = 0;
    qint64 number = 0;
    qint64 version = 0;
};
struct ImportedCards {
    QList<ImportedCard> cards;
    DbResult result;
};
ImportedCards importedCards(Database& db, qint64 importNumber);

} // namespace zev
