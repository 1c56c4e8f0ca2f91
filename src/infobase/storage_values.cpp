/*
 * Converts values between their form in a row and their form in the database. The field's declared
 * type picks the conversion, whatever type the QVariant holds, and the two switches mirror each
 * other, so a new field type needs a case in both.
 */
#include "infobase/storage_values.h"

#include "utilities/dates.h"

namespace zev::storage {

QVariant toStorage(const FieldDef& field, const QVariant& value) {
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo: return text(value.toString());
    case FieldType::Integer:
    // A null value or a text that is not a number becomes 0, so the column gets no NULL.
    case FieldType::Flag: return value.toLongLong();
    case FieldType::Date: return text(storageDate(value.toDate()));
    case FieldType::DateTime: return text(storageDateTime(value.toDateTime()));
    }
    return value;
}

QVariant fromStorage(const FieldDef& field, const QVariant& stored) {
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo: return stored.toString();
    case FieldType::Integer:
    case FieldType::Flag: return stored.toLongLong();
    case FieldType::Date: return fromStorageDate(stored.toString());
    case FieldType::DateTime: return fromStorageDateTime(stored.toString());
    }
    return stored;
}

} // namespace zev::storage
