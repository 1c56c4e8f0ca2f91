#pragma once
// The "Storia" window of a card: every stored change of it (who, when, which field, from, to), oldest first, read
// with the keyboard like any list. For the administrator it also offers the person's data on request and the
// erasure of the card.
#include "core/form_context.h"
#include "privacy/history_lines.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>
#include <vector>

class QPushButton;
class QTableView;

namespace zev {

class HistoryModel : public QAbstractTableModel {
public:
    explicit HistoryModel(std::vector<HistoryLine> lines, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<HistoryLine> m_lines;
};

class HistoryDialog : public QDialog {
    Q_OBJECT
public:
    // `exportPerson` and `erase` are the administrator's actions; empty ones show no button.
    HistoryDialog(const QString& caption, std::vector<HistoryLine> lines, std::function<void()> exportPerson,
                  std::function<bool()> erase, QWidget* parent = nullptr);
    QTableView* view() const { return m_view; }

private:
    QTableView* m_view = nullptr;
};

// Opens the "Storia" window on the current card of contatto, modally over `parent`.
void usm_history(QWidget* parent, FormContext context);

} // namespace zev
