/*
 * Builds the SQL text for a table's life: creating it, adding a missing column, and creating or
 * dropping its indexes. The shared methods turn a TableDef into statements and return them as
 * text; nothing here runs them. Wherever SQLite and PostgreSQL differ, they call small virtual
 * hooks that the two final classes at the end answer, and callers obtain one of these through the
 * sqlite() and postgres() factories. Index names are composed separately in createIndexes and
 * dropIndexes, so the two must change together.
 */
#include "infobase/connection/dialect.h"

namespace zev {

// Inner double quotes are doubled, so the name a"b becomes "a""b" and cannot end the identifier
// early. The argument must be a bare name, since quoting twice would give a different identifier.
QString Dialect::quote(const QString& identifier) const {
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Integers and flags share one numeric column type with default 0; for them field.initial is not
// read. Every other type is stored as text with field.initial as its default. NOT NULL together
// with a default lets the same definition serve ALTER TABLE, where the rows already present need a
// value.
QString Dialect::columnDefinition(const FieldDef& field) const {
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::Flag: return quote(field.name) + QLatin1Char(' ') + integerType() + QStringLiteral(" NOT NULL DEFAULT 0");
    default: {
        QString initial = field.initial;
        // The default is an SQL string literal, so a single quote in it is doubled: it's becomes
        // 'it''s'.
        initial.replace(QLatin1Char('\''), QStringLiteral("''"));
        return quote(field.name) + QStringLiteral(" TEXT NOT NULL DEFAULT '") + initial + QLatin1Char('\'');
    }
    }
}

// The table statement comes first in the list because the index statements after it refer to the
// table and must run later.
QStringList Dialect::createTable(const TableDef& table) const {
    QStringList columns;
    // The + operator binds tighter than <<, so each joined text enters the list as one column. The
    // three fixed columns rid, ver and deleted precede the declared ones, and the indexes rely on
    // deleted being there.
    columns << rowIdColumn() << QStringLiteral("ver ") + integerType() + QStringLiteral(" NOT NULL DEFAULT 1")
            << QStringLiteral("deleted ") + integerType() + QStringLiteral(" NOT NULL DEFAULT 0");
    for (const auto& f : table.fields) columns << columnDefinition(f);
    for (const auto& k : table.keys) columns << quote(k.column) + QLatin1Char(' ') + keyType() + QStringLiteral(" NOT NULL DEFAULT ''");
    QStringList out;
    // Both values go into one arg() call, which fills the places in a single pass; a percent sign
    // and digit inside a default value are therefore not taken for a place marker.
    out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(quote(table.name), columns.join(QStringLiteral(", ")));
    out << createIndexes(table);
    return out;
}

// Uses the same definition that createTable would give the column, so an upgraded table matches a
// newly created one. When keyColumn is false, the name must be that of a field of the table,
// because its definition is looked up there.
QString Dialect::addColumn(const TableDef& table, const QString& column, bool keyColumn) const {
    QString def;
    if (keyColumn) {
        def = quote(column) + QLatin1Char(' ') + keyType() + QStringLiteral(" NOT NULL DEFAULT ''");
    } else {
        const int i = table.fieldIndex(column);
        def = columnDefinition(table.field(i));
    }
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quote(table.name), def);
}

QStringList Dialect::createIndexes(const TableDef& table) const {
    QStringList out;
    // The deleted mark leads every index, so that "rows not marked deleted, in tag order" is one index range.
    for (const auto& t : table.tags)
        out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (deleted, %3%4)")
                   .arg(quote(table.name + QLatin1Char('_') + t.name), quote(table.name), quote(t.column), indexTail());
    // A key column that a tag already uses gets no index of its own, as the tag's index starts
    // with the same (deleted, column) pair.
    for (const auto& k : table.keys)
        if (k.indexed &&
            std::none_of(table.tags.begin(), table.tags.end(), [&](const TagDef& t) { return t.column == k.column; }))
            out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (deleted, %3)")
                       .arg(quote(table.name + QLatin1Char('_') + k.column), quote(table.name), quote(k.column));
    // Declared indexes take their columns exactly as listed, without a leading deleted column. The
    // condition x.where goes in as raw SQL, so any names in it must already be quoted as needed.
    // The %5 stands first in the text but is filled by the fifth argument, either "UNIQUE " or
    // nothing.
    for (const auto& x : table.indexes) {
        QStringList columns;
        for (const QString& c : x.columns) columns << quote(c);
        out << QStringLiteral("CREATE %5INDEX IF NOT EXISTS %1 ON %2 (%3)%4")
                   .arg(quote(table.name + QLatin1Char('_') + x.name), quote(table.name), columns.join(QStringLiteral(", ")),
                        x.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + x.where,
                        x.unique ? QStringLiteral("UNIQUE ") : QString());
    }
    // The condition leaves out 0, the column's default, so many rows without a number can coexist.
    // Two live rows with number 57 collide, while a row marked deleted with 57 does not block a
    // new one.
    if (!table.autoNumberField.isEmpty())
        // No two stored rows that are not marked deleted may ever share a number.
        out << QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3) WHERE deleted = 0 AND %3 > 0")
                   .arg(quote(table.name + QStringLiteral("_unique_") + table.autoNumberField), quote(table.name),
                        quote(table.autoNumberField));
    return out;
}

// Names are built as in createIndexes: table "goods" with tag "name" gives "goods_name". Keys are
// not filtered here, so a key that never had its own index is named too, and IF EXISTS turns that
// statement into a no-op.
QStringList Dialect::dropIndexes(const TableDef& table) const {
    QStringList out;
    for (const auto& t : table.tags)
        out << QStringLiteral("DROP INDEX IF EXISTS %1").arg(quote(table.name + QLatin1Char('_') + t.name));
    for (const auto& k : table.keys)
        out << QStringLiteral("DROP INDEX IF EXISTS %1").arg(quote(table.name + QLatin1Char('_') + k.column));
    for (const auto& x : table.indexes)
        out << QStringLiteral("DROP INDEX IF EXISTS %1").arg(quote(table.name + QLatin1Char('_') + x.name));
    if (!table.autoNumberField.isEmpty())
        out << QStringLiteral("DROP INDEX IF EXISTS %1")
                   .arg(quote(table.name + QStringLiteral("_unique_") + table.autoNumberField));
    return out;
}

namespace {

// SQLite has no built-in zev_upper_trim, so the function must be registered on a connection before
// a statement using it is prepared. The savepoint hooks keep their empty defaults, because a
// failed constraint in SQLite undoes its own statement and leaves the transaction open.
class SqliteDialect final : public Dialect {
public:
    QString name() const override { return QStringLiteral("sqlite"); }
    QString upperTrimmed(const QString& e) const override { return QStringLiteral("zev_upper_trim(%1)").arg(e); }
    QString containsParam(const QString& h) const override { return QStringLiteral("instr(%1, ?) > 0").arg(h); }
    // IMMEDIATE takes the write lock at the start, so a competing writer shows up here and not
    // halfway through the changes.
    QString beginWrite() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    // INDEXED BY makes SQLite refuse the statement if it cannot use that index, and NOT INDEXED
    // forbids any index, so the planner cannot change the walk's order. Both names are inserted as
    // given and must arrive quoted where they need it.
    QString walkSource(const QString& table, const QString& index) const override {
        return index.isEmpty() ? table + QStringLiteral(" NOT INDEXED") : table + QStringLiteral(" INDEXED BY ") + index;
    }
    QString keyType() const override { return QStringLiteral("TEXT"); }
    QString integerType() const override { return QStringLiteral("INTEGER"); }
    // AUTOINCREMENT: a row id is never given twice, so storage order stays the order of arrival.
    QString rowIdColumn() const override { return QStringLiteral("rid INTEGER PRIMARY KEY AUTOINCREMENT"); }
};

class PostgresDialect final : public Dialect {
public:
    QString name() const override { return QStringLiteral("postgres"); }
    QString upperTrimmed(const QString& e) const override { return QStringLiteral("upper(btrim(%1))").arg(e); }
    QString containsParam(const QString& h) const override { return QStringLiteral("strpos(%1, ?) > 0").arg(h); }
    QString beginWrite() const override { return QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED"); }
    // The "C" collation compares bytes, as SQLite's default collation does, so keys sort alike on
    // both whatever the database's locale.
    QString keyType() const override { return QStringLiteral("TEXT COLLATE \"C\""); }
    QString integerType() const override { return QStringLiteral("BIGINT"); }
    QString rowIdColumn() const override { return QStringLiteral("rid BIGSERIAL PRIMARY KEY"); }
    QString returningRowId() const override { return QStringLiteral(" RETURNING rid"); }
    QString indexTail() const override { return QStringLiteral(", rid"); }
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back, at least to a savepoint. Rolling back to zev_try leaves the savepoint standing, so
    // another try may follow; RELEASE ends it and keeps the work.
    QString markTry() const override { return QStringLiteral("SAVEPOINT zev_try"); }
    QString undoTry() const override { return QStringLiteral("ROLLBACK TO SAVEPOINT zev_try"); }
    QString keepTry() const override { return QStringLiteral("RELEASE SAVEPOINT zev_try"); }
};

} // namespace

std::unique_ptr<Dialect> Dialect::sqlite() { return std::make_unique<SqliteDialect>(); }
std::unique_ptr<Dialect> Dialect::postgres() { return std::make_unique<PostgresDialect>(); }

} // namespace zev
