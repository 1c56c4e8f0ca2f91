#pragma once
// The search window `usm_ricercacard` and GetCard, which opens it as often as a search asks for it and answers
// the cnt_ide of the card chosen, or 0.
#include "cards/card_search.h"
#include "cards/card_search_model.h"
#include "core/form_context.h"

#include <QDialog>

class QLineEdit;
class QTableView;

namespace zev {

class InfoBase;
class WaitIndicator;

class CardSearchDialog : public QDialog {
    Q_OBJECT
public:
    // `wait` shows the wait window while a search runs (none when it is null).
    CardSearchDialog(CardSearch& search, Prompter& prompter, WaitIndicator* wait, QWidget* parent = nullptr);

    // The close box and Esc end the search like "Chiudi".
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runSearch();
    void chooseCurrent();

    CardSearch& m_search;
    Prompter& m_prompter;
    WaitIndicator* m_wait;
    CardSearchModel m_model;
    QLineEdit* m_key = nullptr;
    QTableView* m_list = nullptr;
};

// The advanced search: answers the cnt_ide of the card chosen, or 0 when none was chosen; the caller makes that
// card current. `wait` shows the wait window `infomsg` while a search runs; the clock names the result folder
// and tells which earlier ones are over a day old.
qint64 GetCard(QWidget* parent, FormContext context, WaitIndicator* wait = nullptr);
qint64 GetCard(QWidget* parent, FormContext context, WaitIndicator* wait, const Clock& clock);

} // namespace zev
