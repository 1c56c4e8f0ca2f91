#pragma once
// The rows of the call list `Grid1`: the calls of the register's period in storage order, in four columns. Rows
// are read when the grid shows them, through a cursor of their own, so that a period of a year costs what its
// visible rows cost.
#include "infobase/tables/row.h"

#include <QAbstractTableModel>
#include <QHash>
#include <memory>

namespace zev {

class CallRegister;
class Table;

class AgendaModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { When, Who, What, Notes, ColumnCount };

    // `reader` is a cursor on cagenda of its own (the register's table keeps the current call).
    AgendaModel(CallRegister& calls, std::unique_ptr<Table> reader, QObject* parent = nullptr);
    ~AgendaModel() override;

    // Reads the period again and redraws.
    void reload();
    // The call at a row of the list (read once, then kept until the next reload).
    const Row* callAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    CallRegister& m_calls;
    std::unique_ptr<Table> m_reader;
    mutable QHash<int, Row> m_rows;
};

} // namespace zev
