/*
 * Turns a filter into SQL conditions and bound values, appended to the caller's `where` and
 * `params`. Placeholders are bound by position, so a condition and its values must be added
 * together and in the same order. Text conditions compare upper-trimmed texts; numeric ones use
 * the plain column.
 */
#include "infobase/tables/filter_sql.h"

#include "infobase/tables/keys.h"
#include "infobase/tables/storage_values.h"

namespace zev {

namespace {
// The largest character, to turn a prefix into a range that an index can answer.
const QString kPrefixEnd = QString::fromUcs4(U"\U0010FFFF", 1);
} // namespace

void appendFilterSql(const Dialect& d, const TableDef& def, const Filter& filter, QString& where, QVariantList& params,
                     const QSet<QString>& leaveOut) {
    for (const auto& c : filter.all) {
        // The lookup is in lower case, so the entries of `leaveOut` must be lower case too.
        if (leaveOut.contains(c.field.toLower())) continue;
        const QString keyColumn = def.keyColumnOfField(c.field);
        const QString column = d.quote(c.field);
        // A stored key column spares the database the upper-trimming of each row.
        const QString expr = keyColumn.isEmpty() ? d.upperTrimmed(column) : d.quote(keyColumn);
        const QString value = keys::upperTrimmed(c.value.toString());
        switch (c.op) {
        case Condition::Op::SameText:
            where += QStringLiteral(" AND %1 = ?").arg(expr);
            params << storage::text(value);
            break;
        case Condition::Op::StartsWith:
            // An empty prefix matches any text, so it adds no condition.
            if (value.isEmpty()) break;
            where += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(expr);
            // Prefix RO becomes the range from RO up to RO plus U+10FFFF: ROSSI falls inside,
            // RUSSO outside.
            params << value << value + kPrefixEnd;
            break;
        case Condition::Op::Contains:
            if (value.isEmpty()) break;
            where += QStringLiteral(" AND ") + d.containsParam(expr);
            params << value;
            break;
        case Condition::Op::Equals:
            where += QStringLiteral(" AND %1 = ?").arg(column);
            params << c.value.toLongLong();
            break;
        case Condition::Op::NotEquals:
            where += QStringLiteral(" AND %1 <> ?").arg(column);
            params << c.value.toLongLong();
            break;
        }
    }
}

} // namespace zev
