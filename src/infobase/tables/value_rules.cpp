/*
 * Decides whether text may be stored, without altering it. checkRow goes through a row's fields
 * and stops at the first one for which refusal gives a reason, and refusal in turn asks
 * forbiddenCharacter before it looks at the length. Table::commit relies on this before storing
 * anything.
 */
#include "infobase/tables/value_rules.h"

#include "infobase/tables/row.h"

namespace zev::values {

qsizetype forbiddenCharacter(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if ((c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0x7f) return i;
    }
    return -1;
}

QString refusal(const FieldDef& field, const QVariant& value) {
    // Values of other types pass unchecked, and a Memo is checked for characters but has no length
    // limit.
    if (field.type != FieldType::Text && field.type != FieldType::Memo) return {};
    const QString text = value.toString();
    if (const qsizetype at = forbiddenCharacter(text); at >= 0)
        return QStringLiteral("contiene un carattere di controllo (codice %1) alla posizione %2, che non si può "
                              "registrare.")
            .arg(int(text.at(at).unicode()))
            .arg(at + 1);
    // A width of 0 sets no limit. Length is counted in UTF-16 units, so a character outside the
    // basic plane takes two.
    if (field.type == FieldType::Text && field.width > 0 && text.size() > field.width)
        return QStringLiteral("ammette al massimo %1 caratteri, il valore ne ha %2.").arg(field.width).arg(text.size());
    return {};
}

DbResult checkRow(const TableDef& table, const Row& row, const Row* before) {
    for (int i = 0; i < table.fields.size(); ++i) {
        if (before && !before->isNull() && before->at(i) == row.at(i)) continue;
        const QString why = refusal(table.field(i), row.at(i));
        if (!why.isEmpty())
            return DbResult::refused(table.name, table.field(i).name, why,
                                     QStringLiteral("%1.%2 of row %3 refused: %4")
                                         .arg(table.name, table.field(i).name)
                                         .arg(row.rid)
                                         .arg(why));
    }
    return DbResult::success();
}

} // namespace zev::values
