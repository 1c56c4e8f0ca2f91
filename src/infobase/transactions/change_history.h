#pragma once
// The change history the store writes beside every change it stores, in the same write transaction: one row per
// changed field of a card, user, list entry or call, with who stored it, from which workstation, when, and the
// change set it came with. What is rolled back or refused leaves none.
#include "infobase/result.h"
#include "infobase/transactions/change_set.h"

#include <QDateTime>

namespace zev {

class Database;

namespace history {

// What every history row of one change set shares.
struct Stamp {
    QString user;
    QString workstation;
    QDateTime when;
    QString set;
};
Stamp stampOf(const Database& db, const ChangeSet& set);

// The text the history keeps for a field's value: as storage holds it (ISO dates, 0/1 flags).
QString valueText(const FieldDef& field, const QVariant& value);
// What the history says in place of the values of a secret field.
inline constexpr char kSecretChanged[] = "(modificata)";
// The field a row's deletion is recorded under; its values are "0" and "1", as the deleted mark's.
inline constexpr char kDeletedField[] = "deleted";

// The history rows of one stored row: every field that differs between what storage held and what was stored
// (an added row: every field not blank; a deleted row: the deleted mark).
DbResult recordRow(Database& db, const TableDef& def, const ChangedRow& change, const StoredRow& stored,
                   const Stamp& stamp);
// The history rows of a change to every row that passes `where` (written with `params`, as the change's own
// statement writes it): one statement per assigned field, before the change itself.
DbResult recordSet(Database& db, const TableDef& def, const SetChange& change, const QString& where,
                   const QVariantList& params, const Stamp& stamp);

} // namespace history
} // namespace zev
