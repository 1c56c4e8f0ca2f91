#pragma once
// The tables of the information base and of the workstation: their fields, widths, index tags and key
// columns. Every width the system relies on is in schema.cpp and nowhere else.
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QString>
#include <functional>

namespace zev {

enum class FieldType { Text, Memo, Integer, Flag, Date, DateTime };

struct FieldDef {
    QString name;
    FieldType type;
    int width = 0; // characters for Text, digits for Integer; 0 means unbounded (Memo)
};

class Row;

// A key column holds a value the store computes in C++ from the row (upper-trimmed texts and the like),
// because the database's own upper() knows only ASCII.
struct KeyColumn {
    QString column;                              // column name in storage, "k_..."
    std::function<QString(const Row&)> compute;  // key of a row
    QStringList sources;                         // the fields the key is made from
    bool indexed = true;                         // false for a key that is scanned, never sought
};

// An index tag orders the rows by one column: a field (integer keys) or a key column (text keys).
struct TagDef {
    QString name;   // the tag's name ("v0", "v1", "hcode", ...)
    QString column; // the column it orders by
    bool numeric;   // integer column (compared as numbers) or text key
};

// An index that serves one query of the system rather than an order: its columns, only over the rows that
// satisfy `where` (written with quoted column names and constants, as the query writes it).
struct ExtraIndex {
    QString name;
    QStringList columns;
    QString where;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<KeyColumn> keys;
    QList<TagDef> tags;
    QList<ExtraIndex> indexes;
    QString autoNumberField; // a field that gets max + 1 of the rows not marked deleted when stored as 0
    // Fields of other tables (table, field) whose rows refer to these numbers: a number that a row not marked
    // deleted still holds there is never made again, even when its own row is deleted or purged.
    QList<QPair<QString, QString>> numberReferences;
    bool shared = true;      // lives in the information base (false: in the program folder)
    QHash<QString, int> byName; // lower-case field name -> index

    int fieldIndex(const QString& field) const; // -1 when unknown; case does not matter
    // Builds the name index; called once when a definition is complete.
    void finalise();
    const FieldDef& field(int index) const { return fields.at(index); }
    const TagDef* tag(const QString& tagName) const;
    const KeyColumn* keyFor(const QString& column) const;
    // The key column that holds the upper-trimmed value of a field, when the table keeps one.
    QString keyColumnOfField(const QString& field) const;
};

namespace schema {

// 2: the card file's search key k_search. 3: an index of the invited cards of each event. 4: the table of
// refused logins per user code.
inline constexpr int kSchemaVersion = 4;

// The fields of a card that the advanced search looks into, and the character that parts them in k_search.
const QStringList& cardSearchFields();
inline constexpr char16_t kSearchSeparator = 0x01;

const TableDef& contatto();
const TableDef& cagenda();
const TableDef& category();
const TableDef& classify();
const TableDef& users();
const TableDef& gmemory();
const TableDef& memory();

// The refused logins of each user code, shared by every workstation so that the wait after them holds on all of
// them and across restarts. No table slot, cursor or form opens it: the store counts in it in short commits of
// its own, apart from every edit. A base that lacks it (written before it existed) is not damaged.
const TableDef& loginFailures();

// The six shared tables in the order the rebuild treats them.
QList<const TableDef*> sharedTables();
const TableDef* byName(const QString& name);

// "01" .. "10": the event slot numbers.
QString slotNumber(int event);

} // namespace schema
} // namespace zev
