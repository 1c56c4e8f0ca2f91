/*
 * Sorts a variant by its stored type into an empty, numeric or text cell, so that the writers need
 * not look at types themselves.
 */
#include "printing/workbook_cell.h"

#include "utilities/dates.h"

namespace zev::printing {

WorkbookCell workbookCell(const QVariant& value) {
    WorkbookCell cell;
    if (!value.isValid() || value.isNull()) return cell;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        cell.kind = WorkbookCell::Kind::Number;
        cell.number = value.toDouble();
        return cell;
    case QMetaType::QDate: cell.text = dateText(value.toDate()); break;
    case QMetaType::QDateTime: cell.text = dateTimeText(value.toDateTime()); break;
    default: cell.text = value.toString(); break;
    }
    // A value whose text is empty keeps the kind Empty, exactly like a null one.
    if (!cell.text.isEmpty()) cell.kind = WorkbookCell::Kind::Text;
    return cell;
}

} // namespace zev::printing
