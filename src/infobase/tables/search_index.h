#pragma once
// The index behind the card file's search key k_search: on a file an FTS5 table of trigrams whose content is the
// card file itself, kept in step by triggers in the same commit as every card's store; on a server a pg_trgm GIN
// index. It only narrows the cards a search reads: every card it names is checked against the key itself, so a
// search by index finds exactly what a scan finds. A base without it (written before it existed, or a server where
// pg_trgm cannot be had) is searched by a scan.
#include "infobase/result.h"

#include <QString>
#include <QStringList>

namespace zev {

class Database;

namespace search_index {

// A fragment shorter than this (in characters) has no trigram: it is searched by a scan.
inline constexpr int kShortestIndexed = 3;

// The name of the index (the FTS5 table on a file, the GIN index on a server).
QString name();
// Whether `table` is the index's own (the FTS5 table or one of its shadow tables): derived data, made again from
// the card file, never salvaged or counted as a table of the base.
bool isIndexTable(const QString& table);

// Whether the base has the index, whole with its triggers on a file.
bool present(Database& db);
// Makes the index where it is missing and fills it from the cards; inside the caller's write transaction. On a
// server where pg_trgm cannot be created the base stays without it (success, `missing` says why) and is scanned.
DbResult ensure(Database& db, QString* missing = nullptr);
// Fills the index again from the cards (the rebuild, the repair of a damaged index); inside the caller's write
// transaction on a file.
DbResult refill(Database& db);
// What is wrong with the index on a file (its triggers, a count of cards that differs from the card file's and,
// when `thorough`, its structure); empty when it is sound or absent.
QStringList problems(Database& db, bool thorough);

// Whether a fragment (already upper-trimmed) can be looked up by the index.
bool usable(const QString& fragment);
// The row ids of the cards not marked deleted whose k_search holds `fragment`, after `after`, in row-id order, at
// most `limit` (all of them when it is 0): one short read of the index and the cards it names.
DbResult lookUp(Database& db, const QString& fragment, qint64 after, int limit, QList<qint64>& rids);
// The same for cards whose key holds every one of `fragments` (each usable) and that pass `condition`, an SQL
// condition on the card file under the name c with the parameters `params`.
DbResult lookUp(Database& db, const QStringList& fragments, const QString& condition, const QVariantList& params,
                qint64 after, int limit, QList<qint64>& rids);

} // namespace search_index
} // namespace zev
