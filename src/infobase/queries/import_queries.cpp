/*
 * Gathers stored cards, and pairs of card numbers, for an import and for the duplicate finder,
 * without writing anything. Each function builds its SQL from the schema names quoted by the
 * dialect, lets a row callback fold the rows into a result struct, and puts the outcome of the
 * read in that struct's `result`. Callers look at `result` first: an empty list with a success
 * means nothing was found. The functions share no state and can be called in any order.
 */
#include "infobase/queries/import_queries.h"

#include "infobase/connection/database.h"
#include "infobase/tables/keys.h"
#include "infobase/tables/schema.h"

namespace zev {

namespace {
// Read in slices of row ids, each a short read, so that another workstation's commit is never kept waiting long.
constexpr qint64 kSlice = 20000;
} // namespace

CardsByValue cardsByValue(Database& db, const QString& field) {
    CardsByValue out;
    const TableDef& def = schema::contatto();
    const int index = def.fieldIndex(field);
    // The index is tested before the field is looked up by it, since an unknown name gives a
    // negative index.
    if (index < 0 || def.field(index).type != FieldType::Text) {
        out.result = DbResult::error(QStringLiteral("%1 is no text field of the card file").arg(field));
        return out;
    }
    const Dialect& d = db.dialect();
    const QString cards = d.quote(def.name);
    // On an empty table max(rid) is NULL, which turns into 0, so the loop below does not run and
    // the map comes back empty with a success.
    const qint64 lastRid = db.scalar(QStringLiteral("SELECT max(rid) FROM %1").arg(cards), {}, &out.result).toLongLong();
    if (!out.result) return out;
    // In SQLite the unary plus keeps the term on `deleted` from being served by an index, so the
    // range of row ids drives the read.
    const QString sqlText = QStringLiteral("SELECT rid, %1, ver FROM %2 WHERE rid > ? AND rid <= ? AND +deleted = 0")
                                .arg(d.quote(def.field(index).name), cards);
    // Each slice is open below and closed above, so no row id is read twice. With a last row id of
    // 45000 the slices are 1 to 20000, 20001 to 40000 and 40001 to 60000.
    for (qint64 from = 0; from < lastRid; from += kSlice) {
        out.result = db.select(sqlText, {from, from + kSlice}, [&](const Database::RowReader& row) {
            const QString key = keys::upperTrimmed(row.text(1));
            if (key.isEmpty()) return;
            // The map outlives the slices, so equal values far apart still meet. If cards 7 and 12
            // share a value, 7 is stored first and 12 turns the row id into -1; a third card
            // leaves it at -1. The version kept is then still that of card 7 and means nothing.
            auto it = out.rids.find(key);
            if (it == out.rids.end())
                out.rids.insert(key, {row.integer(0), row.integer(2)});
            else
                it->rid = -1;
        });
        // Half a map would show a shared value as held by one card, or a stored one as missing, so
        // it is emptied.
        if (!out.result) {
            out.rids.clear();
            return out;
        }
    }
    return out;
}

// An import number of 0 or less finds no card, because the condition also asks for a number above
// 0.
ImportedCards importedCards(Database& db, qint64 importNumber) {
    ImportedCards out;
    const Dialect& d = db.dialect();
    const QString impid = d.quote(fields::contatto::impid);
    // Written as the index of the imported cards is, so that the planner takes it.
    out.result = db.select(QStringLiteral("SELECT rid, %1, ver FROM %2 WHERE %3 > 0 AND %3 = ? AND deleted = 0")
                               .arg(d.quote(fields::contatto::cnt_ide), d.quote(schema::contatto().name), impid),
                           {importNumber}, [&](const Database::RowReader& row) {
                               out.cards.append({row.integer(0), row.integer(1), row.integer(2)});
                           });
    if (!out.result) out.cards.clear();
    return out;
}

} // namespace zev

namespace zev {

// Runs one query for each of the three match keys, so a card that shares its name key and its
// e-mail key with others appears in a group of each.
MatchGroups cardsSharingMatchKeys(Database& db, int largestGroup) {
    MatchGroups out;
    const Dialect& d = db.dialect();
    const QString cards = d.quote(schema::contatto().name);
    namespace f = fields::contatto;
    // The callback reads these columns by position: a column added or moved here must be followed
    // there and in `keyColumn`.
    const QStringList columns{QStringLiteral("rid"), d.quote(f::cnt_ide), d.quote(f::cognome), d.quote(f::nome),
                              d.quote(f::email), d.quote(f::ente), d.quote(f::citta), d.quote(f::teluff),
                              d.quote(f::cell), QStringLiteral("k_mname"), QStringLiteral("k_memail"),
                              QStringLiteral("k_mtel")};
    for (const char* key : {"k_mname", "k_memail", "k_mtel"}) {
        const QString k = QString::fromLatin1(key);
        // The shared values first, from the key's index; then their cards, in key order.
        const QString sqlText =
            QStringLiteral("SELECT %1 FROM %2 WHERE deleted = 0 AND %3 IN (SELECT %3 FROM %2 WHERE deleted = 0 AND %3 <> '' "
                           "GROUP BY %3 HAVING count(*) > 1) ORDER BY %3, rid")
                .arg(columns.join(QStringLiteral(", ")), cards, k);
        // The match keys stand at positions 9, 10 and 11 of the select list; k_mtel, at index 2,
        // gives 9 + 2 = 11.
        const int keyColumn = 9 + int(QStringList{QStringLiteral("k_mname"), QStringLiteral("k_memail"), QStringLiteral("k_mtel")}.indexOf(k));
        QString current;
        QList<MatchCard> group;
        // Ends the group in hand. With a `largestGroup` of 20, a group of 21 is only counted, one
        // of 2 to 20 is kept, and an empty one is dropped.
        const auto close = [&] {
            if (group.size() > largestGroup) ++out.tooLarge;
            else if (group.size() > 1) out.groups << group;
            group.clear();
        };
        out.result = db.select(sqlText, {}, [&](const Database::RowReader& row) {
            const QString value = row.text(keyColumn);
            // Rows come sorted by key, so a new value means that the group before it is complete.
            // The query leaves out empty keys, so the first row always differs from the empty
            // `current` and closes an empty group.
            if (value != current) {
                close();
                current = value;
            }
            MatchCard c;
            c.rid = row.integer(0);
            c.number = row.integer(1);
            c.cognome = row.text(2);
            c.nome = row.text(3);
            c.email = row.text(4);
            c.ente = row.text(5);
            c.citta = row.text(6);
            c.teluff = row.text(7);
            c.cell = row.text(8);
            c.nameKey = row.text(9);
            c.emailKey = row.text(10);
            c.phoneKey = row.text(11);
            group << c;
        });
        // No further row follows the last group to close it, so it is closed here.
        close();
        if (!out.result) {
            out.groups.clear();
            return out;
        }
    }
    return out;
}

NumberPairs notDuplicatePairs(Database& db) {
    NumberPairs out;
    // A base without this table has no pairs marked, which counts as a success.
    if (!db.tableExists(schema::notDuplicates().name)) return out;
    const Dialect& d = db.dialect();
    out.result = db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE deleted = 0")
                               .arg(d.quote(fields::notDuplicates::cnt_a), d.quote(fields::notDuplicates::cnt_b),
                                    d.quote(schema::notDuplicates().name)),
                           {}, [&](const Database::RowReader& row) {
                               out.pairs.append({row.integer(0), row.integer(1)});
                           });
    return out;
}

} // namespace zev
