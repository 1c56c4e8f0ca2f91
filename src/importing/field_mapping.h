#pragma once
// Which card field each column of a file fills. Columns whose heading names a field (in Italian, as the card
// form calls it, or by the field's own name) are mapped by themselves; a mapping is saved by name, keyed by the
// headings, so that a file of the same kind is mapped again as it was.
#include <QList>
#include <QString>
#include <QStringList>

namespace zev::importing {

struct ImportableField {
    QString field;          // contatto's field name
    QString caption;        // as the card form labels it
    QStringList headings;   // other headings that name it, folded (see foldedHeading)
};
// The fields an import may fill, in the card form's order.
const QList<ImportableField>& importableFields();
const ImportableField* importableField(const QString& field);

// A heading reduced for comparison: lower case, accents taken off, only letters and digits ("E-mail" -> "email").
QString foldedHeading(const QString& heading);

struct ImportMapping {
    QStringList fieldOfColumn; // per column of the file, the field it fills; empty for a column left out
    QString keyField;          // the field whose value finds the card a row updates; empty: every row is a new card

    QString fieldOf(int column) const { return fieldOfColumn.value(column); }
};

// The mapping of headings that name fields; each field is taken by its first column only.
ImportMapping automaticMapping(const QStringList& headings);

// A mapping as it is saved (JSON: heading -> field, and the key field), and back for a file's headings: a
// heading it does not know is left out; a field it names that is no importable field is left out too.
QString mappingText(const ImportMapping& mapping, const QStringList& headings);
ImportMapping mappingFromText(const QString& text, const QStringList& headings, bool* ok = nullptr);
// Whether a saved mapping was made for files like this one: every heading it maps is among the file's.
bool mappingFits(const QString& text, const QStringList& headings);

} // namespace zev::importing
