/*
 * Holds a row's values in the field order of its TableDef. Writes by `set` and `setAt` pass
 * through `normalised`, so that sameValues compares values of the same type. Reads by name go
 * through `value`, whose result the typed accessors convert.
 */
#include "infobase/tables/row.h"

#include "infobase/tables/storage_values.h"

namespace zev {

Row::Row(const TableDef* def) : m_def(def) {
    m_values.reserve(def->fields.size());
    for (const auto& f : def->fields) m_values.push_back(blank(f));
}

QVariant Row::blank(const FieldDef& field) {
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo: return QString();
    case FieldType::Integer:
    case FieldType::Flag: return qint64(0);
    case FieldType::Date: return QDate();
    case FieldType::DateTime: return QDateTime();
    }
    return {};
}

// A failed conversion raises no error: text that is no number becomes 0, an unreadable date a null
// date.
QVariant Row::normalised(const FieldDef& field, const QVariant& value) {
    switch (field.type) {
    // A text longer than its field is kept as it is: the commit refuses it, rather than storing less than was given.
    case FieldType::Text:
    case FieldType::Memo: return value.toString();
    case FieldType::Integer: return value.toLongLong();
    case FieldType::Flag:
        if (value.typeId() == QMetaType::Bool) return qint64(value.toBool() ? 1 : 0);
        // 5 becomes 1; the text "true" is no number and becomes 0.
        return qint64(value.toLongLong() != 0 ? 1 : 0);
    case FieldType::Date: return value.toDate();
    case FieldType::DateTime: return value.toDateTime();
    }
    return value;
}

QVariant Row::value(const QString& field) const {
    // A Row without a definition and an unknown name both give an invalid value, which the
    // accessors turn into "", 0, false or a null date.
    const int i = m_def ? m_def->fieldIndex(field) : -1;
    return i < 0 ? QVariant() : m_values.at(i);
}

QString Row::text(const QString& field) const { return value(field).toString(); }
qint64 Row::integer(const QString& field) const { return value(field).toLongLong(); }
bool Row::flag(const QString& field) const { return value(field).toLongLong() != 0; }
QDate Row::date(const QString& field) const { return value(field).toDate(); }
QDateTime Row::dateTime(const QString& field) const { return value(field).toDateTime(); }

bool Row::set(const QString& field, const QVariant& v) {
    const int i = m_def ? m_def->fieldIndex(field) : -1;
    if (i < 0) return false;
    setAt(i, v);
    return true;
}

// Nothing is checked here: the Row needs a definition and `index` must lie within its fields.
void Row::setAt(int index, const QVariant& v) { m_values[index] = normalised(m_def->field(index), v); }

} // namespace zev
