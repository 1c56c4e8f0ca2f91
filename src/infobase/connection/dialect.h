#pragma once
// Every SQL text of the store is written here, so that another server plugs in beside SQLite
// without touching the tables, the cursors or any form.
#include "infobase/tables/schema.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace zev {

class Dialect {
public:
    virtual ~Dialect() = default;
    virtual QString name() const = 0;

    QString quote(const QString& identifier) const;
    // Statements that create a table, its key columns and its indexes, if they are missing.
    virtual QStringList createTable(const TableDef& table) const;
    // A statement that adds one missing column.
    QString addColumn(const TableDef& table, const QString& column, bool keyColumn) const;
    QStringList createIndexes(const TableDef& table) const;
    QStringList dropIndexes(const TableDef& table) const;
    QString schemaTable() const { return QStringLiteral("zev_schema"); }

    // The upper-trimmed value of a column, for comparisons on fields that keep no key column.
    virtual QString upperTrimmed(const QString& columnExpression) const = 0;
    // "haystack contains needle" (both already upper-trimmed), with one parameter for the needle.
    virtual QString containsParam(const QString& haystack) const = 0;
    // The table as a cursor walks it: in storage order along the rows themselves, in a tag's order along that
    // tag's index (empty `index`: storage order), whatever else a filter could use.
    virtual QString walkSource(const QString& table, const QString& index) const { (void)index; return table; }
    // Starts the short write transaction that applies one change set.
    virtual QString beginWrite() const = 0;
    // The text type of a key column: ordered by bytes on every server.
    virtual QString keyType() const = 0;
    virtual QString integerType() const = 0;
    virtual QString rowIdColumn() const = 0;
    // What follows an INSERT so that the statement hands back the new row id ("" where the driver reports it).
    virtual QString returningRowId() const { return {}; }
    // The columns an index tag's index ends with after its key: the row id on a server, whose planner then walks
    // "key, rid" in one index range (SQLite keeps the row id in every index entry of its own).
    virtual QString indexTail() const { return {}; }
    // Statements around one try of a step that may break a unique rule, so that the try can be taken back
    // without the whole write transaction (empty where a failed statement leaves the transaction usable).
    virtual QString markTry() const { return {}; }
    virtual QString undoTry() const { return {}; }
    virtual QString keepTry() const { return {}; }

    // The definition of a field's column: its name, type and blank default.
    QString columnDefinition(const FieldDef& field) const;

    static std::unique_ptr<Dialect> sqlite();
    static std::unique_ptr<Dialect> postgres();
};

} // namespace zev
