/*
 * Names the column of a blank cell for a screen reader; other cells get an invalid variant.
 */
#include "platform/accessible_text.h"

#include <QAbstractItemModel>

namespace zev {

QString emptyCellText(const QString& column) { return column.trimmed() + QStringLiteral(" (vuoto)"); }

QVariant accessibleCellText(const QAbstractItemModel& model, const QModelIndex& index) {
    // Text made only of blanks counts as empty here.
    if (!index.isValid() || !model.data(index, Qt::DisplayRole).toString().trimmed().isEmpty()) return {};
    return emptyCellText(model.headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString());
}

} // namespace zev
