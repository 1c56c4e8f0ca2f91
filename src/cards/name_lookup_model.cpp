/*
 * Keeps a small window of card rows for a table view. The flow runs one way: showAround lines its
 * own cursor up with the caller's table, reads the rows into a plain list and swaps that list in,
 * and the view's queries are then answered from the list without touching the cursor. The size set
 * by setVisibleRows counts from the next showAround, so it is set first. The current row found by
 * one call is the starting place for the next.
 */
#include "cards/name_lookup_model.h"
#include "infobase/tables/schema.h"

#include <algorithm>

namespace zev {

namespace {
const QString kFields[] = {fields::contatto::cognome, fields::contatto::nome, fields::contatto::ente};
const char* const kHeadings[] = {" Cognome", " Nome", " Ente"};
constexpr int kColumns = 3;
} // namespace

NameLookupModel::NameLookupModel(InfoBase& infoBase, QObject* parent)
    : QAbstractTableModel(parent), m_cursor(infoBase.openCursor(tables::contatto)) {}

NameLookupModel::~NameLookupModel() = default;

void NameLookupModel::setVisibleRows(int rows) {
    m_visibleRows = std::max(1, rows);
}

void NameLookupModel::showAround(const Table& cards) {
    QList<Row> rows;
    int current = -1;
    if (m_cursor) {
        Table& cursor = *m_cursor;
        if (cursor.order() != cards.order()) cursor.setOrder(cards.order());
        if (!(cursor.filter() == cards.filter())) cursor.setFilter(cards.filter());
        const int n = m_visibleRows;
        if (cards.onRow() && cursor.gotoRid(cards.rid())) {
            // Where the current card stands in the list: where it stood already, else where the last one stood.
            int place = std::clamp(m_currentRow < 0 ? n / 3 : m_currentRow, 0, n - 1);
            for (int i = 0; i < m_rows.size(); ++i)
                if (m_rows[i].rid == cards.rid()) place = std::min(i, n - 1);
            // With 12 visible rows and no earlier place, place is 12 / 3 = 4: up to 4 rows before
            // the card and, when all 4 exist, 12 - 1 - 4 = 7 after it. If only 2 follow, the rows
            // before are read again with 12 - 1 - 2 = 9. Fewer than 4 before means the order
            // starts there, and a second reading would find no more.
            QList<Row> before = cursor.window(place, false, false);
            QList<Row> after = cursor.window(n - 1 - int(before.size()), true, false);
            // Near the end of the order the list fills up with the cards before.
            if (before.size() + 1 + after.size() < n && before.size() == place)
                before = cursor.window(n - 1 - int(after.size()), false, false);
            // The cursor returns the rows before the card nearest first, so they are turned round
            // into list order. The index of the current card is the list's size just before that
            // card is appended.
            std::reverse(before.begin(), before.end());
            rows = before;
            current = int(rows.size());
            rows << cursor.row();
            rows << after;
        } else if (cards.isBof()) {
            if (cursor.first()) rows = cursor.window(n, true, true);
        } else if (cursor.last()) {
            // Past the last card: the list shows the last cards, none of them current.
            rows = cursor.window(n, false, true);
            std::reverse(rows.begin(), rows.end());
        }
    }
    // Rows and current row change together inside the reset, so the view never sees an index from
    // the old list against the new one.
    beginResetModel();
    m_rows = rows;
    m_currentRow = current;
    endResetModel();
}

qint64 NameLookupModel::ridAt(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows[row].rid : 0;
}

int NameLookupModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int NameLookupModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant NameLookupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= kColumns) return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_rows[index.row()].text(kFields[index.column()]);
    case Qt::BackgroundRole:
        return index.row() == m_currentRow ? currentRowColour() : QColor(Qt::white);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    default:
        return {};
    }
}

QVariant NameLookupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
    return QString::fromLatin1(kHeadings[section]);
}

Qt::ItemFlags NameLookupModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

} // namespace zev
