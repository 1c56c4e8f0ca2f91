#pragma once
// What a screen reader says for a cell of a list: its text, or, for an empty cell, its column and that it holds
// nothing (a model answers it for Qt::AccessibleTextRole; the column's header is read from the model).
#include <QString>
#include <QVariant>

class QAbstractItemModel;
class QModelIndex;

namespace zev {

QString emptyCellText(const QString& column);
// The cell's accessible text: empty (the display text is read) unless the cell is empty.
QVariant accessibleCellText(const QAbstractItemModel& model, const QModelIndex& index);

} // namespace zev
