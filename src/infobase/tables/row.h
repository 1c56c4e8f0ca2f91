#pragma once
// One row of a table as the store hands it out: its row id in storage order, its version,
// its deleted mark and the values of its fields in the table's field order.
#include "infobase/tables/schema.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <QVector>

namespace zev {

class Row {
public:
    Row() = default;
    explicit Row(const TableDef* def);
    // A row to be filled from storage with appendStored, one value per field in the field order.
    struct FromStorage {};
    Row(const TableDef* def, FromStorage) : m_def(def) { m_values.reserve(def->fields.size()); }

    const TableDef* def() const { return m_def; }
    bool isNull() const { return m_def == nullptr; }

    qint64 rid = 0;     // row id in storage order; negative while the row is only in a buffer
    qint64 version = 0; // raised by every store; 0 for a row not yet stored
    bool deleted = false;

    const QVariant& at(int index) const { return m_values.at(index); }
    QVariant value(const QString& field) const;
    QString text(const QString& field) const;
    qint64 integer(const QString& field) const;
    bool flag(const QString& field) const;
    QDate date(const QString& field) const;
    QDateTime dateTime(const QString& field) const;

    // Stores a value converted to the field's type (a text is never cut: the commit checks it); false for an
    // unknown field.
    bool set(const QString& field, const QVariant& value);
    void setAt(int index, const QVariant& value);
    // Adds the next value read from storage, which has the field's type and width already.
    void appendStored(QVariant&& value) { m_values.push_back(std::move(value)); }

    // The blank value of a field type: "", 0, a null date.
    static QVariant blank(const FieldDef& field);
    static QVariant normalised(const FieldDef& field, const QVariant& value);

    bool sameValues(const Row& other) const { return m_values == other.m_values; }

private:
    const TableDef* m_def = nullptr;
    QVector<QVariant> m_values;
};

} // namespace zev
