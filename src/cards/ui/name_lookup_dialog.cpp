/*
 * Turns keys, clicks and wheel turns into steps of the NameLookup state machine, then redraws the
 * boxes, the current-card line and the list from its state. Input comes in through `eventFilter`,
 * which swallows the keys of the search boxes so that the line edits never change their own text.
 * The position of the card table is shared state: the lookup moves it, the list is drawn around it
 * and `lookupResult` reads it after the window has closed. `runNameLookup` lifts the caller's
 * filter for that time and puts it back once the result is read.
 */
#include "cards/ui/name_lookup_dialog.h"

#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "platform/ui/accessible_names.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QWheelEvent>

namespace zev {

namespace {
const int kEnteColumn = 2;

// The search boxes take no text but what the lookup builds: no paste menu, no drop, no input method.
QLineEdit* searchBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(false);
    box->setDragEnabled(false);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    // `parent` has to be the dialog itself: its `eventFilter` is what gives the box its keys, and
    // without it the line edit would edit by itself.
    box->installEventFilter(parent);
    return box;
}
} // namespace

// Shift is not tested, so capitals arrive as ordinary characters. Whatever has no code here
// becomes 0.
int lookupKeyCode(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    switch (event.key()) {
    case Qt::Key_Tab:
        return mods & (Qt::ControlModifier | Qt::AltModifier) ? 0 : lookup_key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return lookup_key::Enter;
    case Qt::Key_Escape:
        return lookup_key::Escape;
    case Qt::Key_Up:
        return lookup_key::Up;
    case Qt::Key_Down:
        return lookup_key::Down;
    case Qt::Key_Backspace:
        return lookup_key::Backspace;
    case Qt::Key_Delete:
        return lookup_key::Delete;
    default:
        break;
    }
    // A character typed with Ctrl or Alt alone is a command, not text; both together are AltGr on Windows.
    const bool ctrl = mods & Qt::ControlModifier, alt = mods & Qt::AltModifier;
    // Ctrl+A has Ctrl without Alt and gives 0; AltGr with a letter reports both, so the two flags
    // are equal and its character goes on.
    if (ctrl != alt || (mods & Qt::MetaModifier)) return 0;
    const QString text = event.text();
    // Keys without text, such as the function keys, stop here, and so does a character that takes
    // two UTF-16 units.
    if (text.size() != 1) return 0;
    const int code = text.at(0).unicode();
    return isLookupPrintable(code) ? code : 0;
}

NameLookupDialog::NameLookupDialog(InfoBase& infoBase, Table& cards, int mode, const QString& item, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_lookup(cards), m_model(infoBase) {
    setObjectName(QStringLiteral("fis_anagrafico"));
    setWindowTitle(QStringLiteral("Seleziona  SCHEDA  [ INVIO/DOPPIO CLIC sulla riga: Conferma    ESC: Annulla ]"));
    setModal(true);

    m_names = searchBox(this, QStringLiteral("SearchNames"));
    m_organisation = searchBox(this, QStringLiteral("SearchOrganisation"));
    // The boxes stand over the columns they search, without captions of their own.
    nameControl(m_names, QStringLiteral("Cerca per Cognome e Nome"));
    nameControl(m_organisation, QStringLiteral("Cerca per Ente"));
    m_orderLabel = new QLabel(this);
    m_orderLabel->setObjectName(QStringLiteral("OrderLabel"));
    m_currentCard = new QLineEdit(this);
    m_currentCard->setObjectName(QStringLiteral("CurrentCard"));
    m_currentCard->setReadOnly(true);
    m_currentCard->setFocusPolicy(Qt::NoFocus);

    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("CardList"));
    m_list->setModel(&m_model);
    nameControl(m_list, QStringLiteral("Contatti trovati"));
    // The view has no selection of its own: the current card is the row of the card table, and
    // clicks reach it through `eventFilter`.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setTabKeyNavigation(false);
    // The model is given the number of rows that fit and is filled around the current card, so
    // there is nothing to scroll; arrows and wheel move the card instead.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->horizontalHeader()->setSectionsMovable(false);
    m_list->horizontalHeader()->setSectionsClickable(true);
    m_list->setWordWrap(false);
    m_list->installEventFilter(this);
    // Keys and focus arrive at the table view, but mouse, wheel and resize events arrive at its
    // viewport, so both need the filter.
    m_list->viewport()->installEventFilter(this);
    // Only the header of column 2 answers a click. It empties the name text in the lookup and in
    // the box, then makes the names box current. `enterBox` is called directly because `setFocus`
    // brings no FocusIn when that box already has the focus.
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section != kEnteColumn) return;
        m_lookup.clearNames();
        m_names->clear();
        enterBox(LookupBox::Names);
        m_names->setFocus(Qt::OtherFocusReason);
    });

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_names, 0, 0);
    layout->addWidget(m_organisation, 0, 1);
    layout->addWidget(m_orderLabel, 1, 0, 1, 2);
    layout->addWidget(m_currentCard, 2, 0, 1, 2);
    layout->addWidget(m_list, 3, 0, 1, 2);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setRowStretch(3, 1);
    resize(760, 460);

    // Only positions the lookup. The list and the boxes are filled in `showEvent`, because the
    // number of rows to show depends on the height the list gets.
    m_lookup.open(mode, item);
}

QLineEdit* NameLookupDialog::boxWidget(LookupBox box) const {
    return box == LookupBox::Names ? m_names : m_organisation;
}

// The id is that of the card the table stands on at the time of the call, whether or not it was
// chosen; `result` tells the two apart. It must therefore be called before anything else moves the
// table. Off any row the id is 0.
LookupResult NameLookupDialog::lookupResult() const {
    LookupResult r;
    r.result = m_lookup.result();
    const Table& cards = m_lookup.cards();
    r.cardId = cards.onRow() ? cards.integer(fields::contatto::cnt_ide) : 0;
    return r;
}

void NameLookupDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The rows are counted before `redraw`, which fills the model for that count. The names box is
    // entered explicitly because a window that is not active yet gets its FocusIn only later.
    fitRows();
    enterBox(LookupBox::Names);
    m_names->setFocus(Qt::OtherFocusReason);
    redraw();
}

void NameLookupDialog::fitRows() {
    // Integer division drops a row that would show only in part: 310 pixels with rows of 30 give
    // 10. The lower bound of 1 keeps the division from failing on a zero height.
    const int rowHeight = std::max(1, m_list->verticalHeader()->defaultSectionSize());
    m_model.setVisibleRows(m_list->viewport()->height() / rowHeight);
    // The columns share the list's width in the proportion of their fields; they cannot be resized or moved.
    const int width = m_list->viewport()->width();
    m_list->horizontalHeader()->resizeSection(0, width * 35 / 145);
    m_list->horizontalHeader()->resizeSection(1, width * 30 / 145);
    // The last column takes the remainder, so rounding leaves no bare strip. With a width of 700
    // the first two get 168 and 144 and this one 388; a share of 80/145 would give 386 and leave 2
    // pixels over.
    m_list->horizontalHeader()->resizeSection(2, width - width * 35 / 145 - width * 30 / 145);
}

// The order in force depends on the box, so the label is read again after each change of box.
void NameLookupDialog::enterBox(LookupBox box) {
    m_lookup.enterBox(box);
    m_orderLabel->setText(m_lookup.orderLabel());
}

void NameLookupDialog::redraw() {
    Table& cards = m_lookup.cards();
    m_model.showAround(cards);
    m_currentCard->setText(currentCardLine(cards.row()));
    m_names->setText(m_lookup.text(LookupBox::Names));
    m_organisation->setText(m_lookup.text(LookupBox::Organisation));
    // Comes after the texts, because `setText` moves the cursor to the end of the box.
    boxWidget(m_lookup.box())->setCursorPosition(m_lookup.cursorPosition());
}

// `press` has already changed the lookup when it returns; the action only says what the window
// must do to follow.
void NameLookupDialog::boxKey(int code) {
    switch (m_lookup.press(code)) {
    case NameLookup::Action::None:
        return;
    case NameLookup::Action::Redraw:
        redraw();
        return;
    case NameLookup::Action::FocusOther:
        m_orderLabel->setText(m_lookup.orderLabel());
        redraw();
        // The focus moves last: the FocusIn it causes selects the whole text of the new box, and a
        // `redraw` after it would undo that selection.
        boxWidget(m_lookup.box())->setFocus(Qt::TabFocusReason);
        return;
    case NameLookup::Action::Chosen:
        finish(true);
        return;
    case NameLookup::Action::Cancelled:
        finish(false);
        return;
    }
}

// The list has no text entry: keys outside this switch do nothing. `choose` and `cancel` come
// before `finish`, so that the lookup's result is settled when the window closes.
void NameLookupDialog::listKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        m_lookup.stepUp();
        break;
    case Qt::Key_Down:
        m_lookup.stepDown();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_lookup.choose();
        finish(true);
        return;
    case Qt::Key_Escape:
        m_lookup.cancel();
        finish(false);
        return;
    default:
        return;
    }
    redraw();
}

void NameLookupDialog::finish(bool chosen) {
    // Set before closing, so that a FocusIn arriving from here on leaves the order alone.
    m_finished = true;
    // Goes to the base class directly: this class's `reject` would call `closeWithoutChoice` after
    // the lookup has already been told how it ended.
    QDialog::done(chosen ? QDialog::Accepted : QDialog::Rejected);
}

// Escape pressed in a search box or in the list does not come here: the filter consumes it and
// ends the window through `finish`.
void NameLookupDialog::reject() {
    m_lookup.closeWithoutChoice();
    m_finished = true;
    QDialog::reject();
}

bool NameLookupDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_names || watched == m_organisation) {
        const LookupBox box = watched == m_names ? LookupBox::Names : LookupBox::Organisation;
        switch (event->type()) {
        case QEvent::FocusIn:
            // A window activated late, after the choice, must not switch the order the choice left.
            if (m_finished) return false;
            enterBox(box);
            boxWidget(box)->selectAll();
            return false;
        case QEvent::KeyPress:
            // The box's own editing is replaced entirely by the lookup's.
            boxKey(lookupKeyCode(*static_cast<QKeyEvent*>(event)));
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // The middle button would paste the selection of another program.
            return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
        default:
            return false;
        }
    }
    if (watched == m_list) {
        if (event->type() == QEvent::FocusIn) {
            m_currentCard->setText(currentCardLine(m_lookup.cards().row()));
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Tab and Shift+Tab go on to the view, which moves the focus since cell navigation is
            // off. The other keys are consumed, so Return and Escape do not reach the dialog as
            // well.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
            listKey(key);
            return true;
        }
        return false;
    }
    if (watched == m_list->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Below the last row `indexAt` gives an invalid index, whose row is -1. A rid of 0
            // means no card, and the lookup is then left as it is.
            const qint64 rid = m_model.ridAt(m_list->indexAt(mouse->position().toPoint()).row());
            if (rid == 0) return false;
            m_lookup.pickCard(rid);
            if (event->type() == QEvent::MouseButtonDblClick) {
                m_lookup.choose();
                finish(true);
                return true;
            }
            redraw();
            return false;
        }
        case QEvent::Wheel: {
            // Only the sign counts: a turn of 120 and one of 240 both move one card. A purely
            // sideways turn has 0 here and moves none.
            const int steps = static_cast<QWheelEvent*>(event)->angleDelta().y();
            if (steps > 0)
                m_lookup.stepUp();
            else if (steps < 0)
                m_lookup.stepDown();
            redraw();
            return true;
        }
        case QEvent::Resize:
            // Sizes set while the window is hidden need no work: `showEvent` measures and draws
            // the list itself.
            if (isVisible()) {
                fitRows();
                redraw();
            }
            return false;
        default:
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

LookupResult runNameLookup(QWidget* parent, FormContext context) {
    InfoBase& infoBase = context.infoBase;
    Table* cards = infoBase.table(tables::contatto);
    // The starting item is read from the caller's current card while the caller's filter is still
    // on, before the other overload clears it.
    return runNameLookup(parent, context, kLookupByName, cards ? lookupItemOf(*cards) : QString());
}

// The whole context is taken as every dialog of the card file takes it; the lookup itself shows no message.
LookupResult runNameLookup(QWidget* parent, FormContext context, int mode, const QString& item) {
    InfoBase& infoBase = context.infoBase;
    Table* cards = infoBase.table(tables::contatto);
    if (!cards) return {};
    // The lookup picks from the whole card file, whatever selection the caller browses; the caller gets its
    // selection back and decides what a card outside it means.
    const Filter selection = cards->filter();
    if (!selection.isEmpty()) cards->clearFilter();
    LookupResult result;
    {
        // The result is read, and the dialog destroyed, before the filter goes back on, since
        // setting a filter may move the table from the card the lookup stopped at.
        NameLookupDialog dialog(infoBase, *cards, mode, item, parent);
        dialog.exec();
        result = dialog.lookupResult();
    }
    if (!selection.isEmpty()) cards->setFilter(selection);
    return result;
}

} // namespace zev
