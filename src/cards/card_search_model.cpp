#include "cards/card_search_model.h"

#include "platform/accessible_text.h"

namespace zev {

namespace {
constexpr int kPage = 200;
// Pages kept at once; a list scrolled from end to end reads again what it left behind.
constexpr int kKeptPages = 50;
const char* const kHeadings[] = {" COGNOME", " NOME", "CARICA"};
constexpr int kColumns = 3;
} // namespace

CardSearchModel::CardSearchModel(CardSearch& search, QObject* parent)
    : QAbstractTableModel(parent), m_search(search), m_rows(int(search.resultRows())) {}

int CardSearchModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int CardSearchModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

const SearchResultLine* CardSearchModel::line(int row) const {
    if (row < 0 || row >= m_rows) return nullptr;
    // Pages are keyed by their first row: row 437 gives 437 - 37 = 400, and is entry 37 of that
    // page.
    const int first = row - row % kPage;
    auto it = m_pages.find(first);
    if (it == m_pages.end()) {
        // All pages go at once, so a pointer returned earlier may not be kept across calls.
        if (m_pages.size() >= kKeptPages) m_pages.clear();
        it = m_pages.insert(first, m_search.resultLines(first, kPage));
    }
    const int at = row - first;
    // A page can be shorter than asked for, as when the result table is closed; the cell then
    // stays blank.
    return at < it->size() ? &it->at(at) : nullptr;
}

QVariant CardSearchModel::data(const QModelIndex& index, int role) const {
    // A screen reader reads a cell by its text; an empty one says its column and that it holds nothing.
    if (role == Qt::AccessibleTextRole) return accessibleCellText(*this, index);
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const SearchResultLine* l = line(index.row());
    if (!l) return {};
    switch (index.column()) {
    case 0:
        return l->cognome;
    case 1:
        return l->nome;
    case 2:
        return l->carica;
    default:
        return {};
    }
}

QVariant CardSearchModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The range test protects the array access below, so kColumns must not exceed the number of
    // headings.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
    return QString::fromLatin1(kHeadings[section]);
}

Qt::ItemFlags CardSearchModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace zev
