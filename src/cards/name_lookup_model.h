#pragma once
// The rows the name lookup list shows: only as many as fit in the list, read around the current card through
// an independent cursor in the card table's order and selection, so that the list is as quick on a hundred
// thousand cards as on ten and never reads the whole table.
#include "infobase/infobase.h"

#include <QAbstractTableModel>
#include <QColor>
#include <memory>

namespace zev {

class NameLookupModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit NameLookupModel(InfoBase& infoBase, QObject* parent = nullptr);
    ~NameLookupModel() override;

    // The light green of the current row.
    static QColor currentRowColour() { return QColor(128, 255, 128); }

    // How many rows fit in the list; at least one.
    void setVisibleRows(int rows);
    int visibleRows() const { return m_visibleRows; }

    // Reads the rows around the current card of `cards`, in its order and under its filter. The current row
    // keeps its place in the list while it is there; a move beyond the list scrolls it by as much.
    void showAround(const Table& cards);

    // The row id of the card on a row of the list (0 for none), and the row of the current card (-1 when no
    // card is current, past the last card for instance).
    qint64 ridAt(int row) const;
    int currentRow() const { return m_currentRow; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::unique_ptr<Table> m_cursor;
    QList<Row> m_rows;
    int m_currentRow = -1;
    int m_visibleRows = 12;
};

} // namespace zev
