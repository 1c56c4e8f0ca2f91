/*
 * Shows one round of the advanced search on a CardSearch that GetCard keeps alive outside the
 * window. Each way of closing first writes a code to `xfeedback`: chosen, search again or closed.
 * Those codes, with the current row kept in the same object, are what the window hands back,
 * because the value of `exec` is dropped. A search that finds cards also closes the window, and
 * the next window built on the same CardSearch shows the rows.
 */
#include "cards/ui/card_search_dialog.h"

#include "platform/wait_indicator.h"
#include "platform/prompter.h"
#include "platform/ui/accessible_names.h"
#include "platform/ui/placement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace zev {

namespace {
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    // Enter belongs to the key box, which runs the search; no button takes it.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}
} // namespace

// The key, the result line and the selected row are read from `search` once, here. Nothing
// refreshes the two text boxes afterwards, so a new result needs a new window. `search` is held by
// reference and must outlive the dialog.
CardSearchDialog::CardSearchDialog(CardSearch& search, Prompter& prompter, WaitIndicator* wait, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_search(search), m_prompter(prompter), m_wait(wait), m_model(search) {
    setObjectName(QStringLiteral("usm_ricercacard"));
    setWindowTitle(QStringLiteral("Ricerca Scheda"));
    setModal(true);

    m_key = new QLineEdit(m_search.rlink, this);
    m_key->setObjectName(QStringLiteral("rlink"));
    m_key->setMaxLength(254);
    nameControl(m_key, QStringLiteral("Testo da cercare"));
    auto* searchButton =
        button(this, QStringLiteral("Ricerca"), QStringLiteral("Ricerca"), QStringLiteral("Procedi per la Ricerca "));

    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("ResultList"));
    m_list->setToolTip(QStringLiteral("Doppio Clic sulla Scheda che si vuole vedere"));
    m_list->setModel(&m_model);
    nameControl(m_list, QStringLiteral("Schede trovate"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setWordWrap(false);
    // Tab goes on to the buttons instead of from cell to cell; Return opens the card, as "Visualizza Scheda".
    m_list->setTabKeyNavigation(false);
    m_list->installEventFilter(this);
    // The current row in light green, the others white.
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Base, Qt::white);
    // The rows are white whatever the system's palette: their text is black on them, high contrast too.
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(128, 255, 128));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(128, 255, 128));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    m_list->setPalette(palette);

    auto* result = new QLineEdit(m_search.rinfoback, this);
    result->setObjectName(QStringLiteral("rinfoback"));
    // The result line is for reading only and takes no focus, so Tab goes from the list straight
    // to "Visualizza Scheda".
    result->setReadOnly(true);
    result->setFocusPolicy(Qt::NoFocus);
    auto* show = button(this, QStringLiteral("VisualizzaScheda"), QStringLiteral("Visualizza Scheda"),
                        QStringLiteral("Visualizza la Scheda selezionata"));
    auto* closing = button(this, QStringLiteral("Chiudi"), QStringLiteral("Chiudi"), QStringLiteral("Chiude"));

    auto* heading = new QHBoxLayout;
    heading->addWidget(label(this, QStringLiteral("LRicerca"), QStringLiteral("Ricerca")));
    heading->addWidget(label(this, QStringLiteral("LScheda"), QStringLiteral("Scheda")));
    heading->addStretch();
    heading->addWidget(
        label(this, QStringLiteral("LVersione"), QStringLiteral("Versione 2.7 - Ult. Agg.: 23/09/2021")));

    auto* layout = new QGridLayout(this);
    layout->addLayout(heading, 0, 0, 1, 3);
    layout->addWidget(label(this, QStringLiteral("LChiave"), QStringLiteral("Inserisci una chiave di ricerca.")), 1, 0,
                      1, 3);
    layout->addWidget(m_key, 2, 0, 1, 2);
    layout->addWidget(searchButton, 2, 2);
    layout->addWidget(m_list, 3, 0, 1, 3);
    layout->addWidget(
        label(this, QStringLiteral("LDoppioClic"),
              QStringLiteral("Si puo' usare il Doppio Clic sulla riga per visualizzare la relativa scheda.")),
        4, 0, 1, 3);
    layout->addWidget(label(this, QStringLiteral("LRisultato"), QStringLiteral("Risultato della Ricerca")), 5, 0);
    layout->addWidget(result, 5, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(show);
    buttons->addWidget(closing);
    layout->addLayout(buttons, 6, 0, 1, 3);
    layout->setRowStretch(3, 1);
    resize(720, 480);

    connect(m_key, &QLineEdit::returnPressed, this, &CardSearchDialog::runSearch);
    connect(searchButton, &QPushButton::clicked, this, &CardSearchDialog::runSearch);
    connect(show, &QPushButton::clicked, this, &CardSearchDialog::chooseCurrent);
    connect(closing, &QPushButton::clicked, this, &CardSearchDialog::reject);
    // The row is taken from the clicked index itself, so the choice does not depend on the
    // selection signal having come first.
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        m_search.setCurrentRow(index.row());
        m_search.xfeedback = kSearchChosen;
        accept();
    });
    // Keeps the current row of CardSearch in step with the list, with -1 for no row;
    // `chooseCurrent` relies on it. The selection model exists only since `setModel`, and another
    // `setModel` would replace it and lose this connection.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_search.setCurrentRow(current.isValid() ? current.row() : -1); });

    // Brings back the row held by CardSearch, but only if the list has it: with 3 rows, 0 to 2 are
    // selected, while -1 or 3 leave the list without a selection.
    const int current = m_search.currentRow();
    if (current >= 0 && current < m_model.rowCount()) m_list->selectRow(current);
}

// Centring waits until the window is being shown, when its size is settled. The focus goes to the
// key box at each showing, so the user can type a new key at once, also over a list of results.
void CardSearchDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOver(this, parentWidget());
    m_key->setFocus(Qt::OtherFocusReason);
}

// Sees the keys of the list before the list does. Return and the keypad's Enter choose the current
// row, and answering true stops the key there; all else keeps its usual handling.
bool CardSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseCurrent();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The window closes only when cards are found. After a blank key or a failed search it stays open
// with the typed text, the focus returns to the key box and `xfeedback` is left as it was. A key
// of three spaces counts as blank, but a key that passes goes to the search untrimmed.
void CardSearchDialog::runSearch() {
    if (m_key->text().trimmed().isEmpty()) {
        m_prompter.stop(QStringLiteral("Occorre specificare almeno una chiave di ricerca !!"));
        m_key->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_wait) m_wait->showWait(QStringLiteral("Ricerca  in corso ..."));
    const CardSearch::Outcome outcome = m_search.search(m_key->text());
    // The wait window goes away before the outcome is looked at, so it is not left standing beside
    // the failure message.
    if (m_wait) m_wait->hideWait();
    if (outcome != CardSearch::Outcome::Found) {
        const SearchFailureText failure = searchFailureText();
        m_prompter.exclamation(failure.title, failure.text);
        m_key->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_search.xfeedback = kSearchAgain;
    accept();
}

// Reads nothing from the list: the row has already been stored in `m_search` by the list's
// selection signal.
void CardSearchDialog::chooseCurrent() {
    m_search.xfeedback = kSearchChosen;
    accept();
}

// The code has to be written before the base class ends `exec`, since the caller looks at
// `xfeedback` as soon as the window has closed.
void CardSearchDialog::reject() {
    m_search.xfeedback = kSearchClosed;
    QDialog::reject();
}

qint64 GetCard(QWidget* parent, FormContext context, WaitIndicator* wait) {
    // Static, so that the clock outlives every search that refers to it.
    static const SystemClock clock;
    return GetCard(parent, context, wait, clock);
}

// The whole context is taken as every dialog of the card file takes it; the search keeps its own values in
// CardSearch.
qint64 GetCard(QWidget* parent, FormContext context, WaitIndicator* wait, const Clock& clock) {
    InfoBase& infoBase = context.infoBase;
    Prompter& prompter = context.prompter;
    // Lives outside the function that opens the window, so the key, the rows found and the current
    // row pass from one window to the next.
    CardSearch search(infoBase, clock);
    // When the search cannot start, the user is told and the answer is 0, the same as when no card
    // is chosen; no window opens.
    if (!search.start()) {
        const SearchFailureText failure = searchFailureText();
        prompter.exclamation(failure.title, failure.text);
        return 0;
    }
    return runCardSearch(search, [&](CardSearch& s) {
        // A fresh dialog for each round, destroyed before control returns to the search loop.
        CardSearchDialog dialog(s, prompter, wait, parent);
        dialog.exec();
    });
}

} // namespace zev
