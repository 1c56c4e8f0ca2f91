#include "calls/agenda_model.h"

#include "calls/call_register.h"
#include "platform/accessible_text.h"
#include "infobase/tables/table.h"
#include "infobase/tables/schema.h"
#include "utilities/dates.h"

namespace zev {

AgendaModel::AgendaModel(CallRegister& calls, std::unique_ptr<Table> reader, QObject* parent)
    : QAbstractTableModel(parent), m_calls(calls), m_reader(std::move(reader)) {}

AgendaModel::~AgendaModel() = default;

void AgendaModel::reload() {
    beginResetModel();
    // Kept rows are keyed by their position in the list, and after the reload the same position
    // may belong to another call.
    m_rows.clear();
    m_calls.reload();
    endResetModel();
}

const Row* AgendaModel::callAt(int row) const {
    if (row < 0 || row >= m_calls.count() || !m_reader) return nullptr;
    auto it = m_rows.constFind(row);
    if (it == m_rows.constEnd()) {
        // A call deleted elsewhere since the list was read shows as an empty row until the next redraw.
        Row call = m_reader->gotoRid(m_calls.ridAt(row)) ? m_reader->row() : Row(&m_reader->def());
        it = m_rows.insert(row, call);
    }
    // The pointer leads into the hash, so it holds until the next insertion or reload: use it
    // before asking for another row.
    return &*it;
}

int AgendaModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_calls.count(); }

int AgendaModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant AgendaModel::data(const QModelIndex& index, int role) const {
    // A screen reader reads a cell by its text; an empty one says its column and that it holds nothing.
    if (role == Qt::AccessibleTextRole) return accessibleCellText(*this, index);
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    const Row* call = callAt(index.row());
    if (!call) return {};
    switch (index.column()) {
    case When: return dateTimeText(call->dateTime(fields::cagenda::when));
    case Who: return callWho(*call);
    case What: return call->text(fields::cagenda::forwhat);
    case Notes: return call->text(fields::cagenda::fordesc);
    default: return {};
    }
}

QVariant AgendaModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case When: return QStringLiteral(" Quando ");
    case Who: return QStringLiteral(" Chi");
    case What: return QStringLiteral(" Cosa");
    case Notes: return QStringLiteral(" Note");
    default: return {};
    }
}

} // namespace zev
