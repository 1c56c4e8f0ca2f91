#pragma once
// The result list of the advanced search: the rows of qrs with the columns " COGNOME", " NOME" and "CARICA",
// read a page at a time, so that a search that found every card lists as quickly as one that found three.
#include "cards/card_search.h"

#include <QAbstractTableModel>
#include <QHash>

namespace zev {

class CardSearchModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CardSearchModel(CardSearch& search, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const SearchResultLine* line(int row) const;

    CardSearch& m_search;
    int m_rows = 0;
    // Pages of rows already read, by the number of their first row.
    mutable QHash<int, QList<SearchResultLine>> m_pages;
};

} // namespace zev
