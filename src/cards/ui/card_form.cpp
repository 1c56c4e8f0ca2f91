/*
 * Runs the card screen as one cycle: a button or box event reaches a handler, the handler moves or
 * edits the current row of contatto through m_cards or m_editing, and display() paints that row
 * again. What a control does depends on state(): the same two buttons browse while a card is
 * looked at and confirm or cancel during an edit. Work that belongs to other windows goes out
 * through m_hooks, whose entries may be empty. The constructor has to build the widgets before it
 * loads the choices and connects the controls, and it opens the card file before the first
 * display().
 */
#include "cards/ui/card_form.h"

#include "cards/card_browsing.h"
#include "cards/card_editing.h"
#include "cards/mail_list.h"
#include "cards/slot_checks.h"
#include "cards/ui/card_form_buttons.h"
#include "cards/ui/card_form_fields.h"
#include "cards/ui/card_form_tools.h"
#include "cards/ui/card_form_widgets.h"
#include "cards/ui/slot_grid.h"
#include "events/global_settings.h"
#include "infobase/tables/filter.h"
#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/ui/accessible_names.h"
#include "core/decision_result.h"
#include "core/session.h"
#include "platform/ui/program_colours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace zev {

namespace {

// Adding `inside` to the layout makes it a child of the new frame, which deletes it from then on.
QFrame* framed(QWidget* inside, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(inside);
    return frame;
}

// Reads the list through a cursor of its own. Texts are compared after trimming, so "Soci" and
// "Soci " give one entry, and blank ones are dropped. A table that cannot be opened gives an empty
// list.
QStringList descriptionsOf(InfoBase& infoBase, const QString& tableName) {
    QStringList out;
    std::unique_ptr<Table> list = infoBase.openCursor(tableName);
    if (!list) return out;
    list->setOrder(QStringLiteral("hdesc"));
    for (bool on = list->first(); on; on = list->next()) {
        const QString description = list->text(fields::reflist::hdesc).trimmed();
        if (!description.isEmpty() && !out.contains(description)) out << description;
    }
    return out;
}

} // namespace

CardForm::CardForm(QWidget* parent, FormContext context, DataSession& dataSession, const Clock& clock,
                   CardFormHooks hooks)
    : QWidget(parent), m_session(context.session), m_infoBase(context.infoBase), m_data(dataSession),
      m_prompter(context.prompter), m_clock(clock), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("ucm_zev"));
    // This pointer can be null. The form then still stands, so the handlers test m_cards or
    // m_editing before they use the card file.
    m_cards = m_infoBase.open(tables::contatto);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("UCM_ZEVCARD"));
    // Fields that cannot be changed while a card is looked at stay readable: dark text, as on paper.
    QPalette readable = content->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        readable.setColor(QPalette::Disabled, role, readable.color(QPalette::Active, role));
    content->setPalette(readable);

    const QString imago = m_session.gs_imago;
    m_fields = new CardFields(imago, content);
    m_slots = new SlotGrid(imago, content);
    m_tools = new CardFormTools(imago, content);
    m_buttons = new CardFormButtons(imago, content);

    // The card on the left, the events and the cart on the right, the commands along the bottom.
    auto* right = new QVBoxLayout;
    right->addWidget(framed(m_slots, content));
    right->addWidget(m_tools, 1);
    auto* body = new QHBoxLayout;
    // The event block takes the larger share: its names and notes want the width more than the card's fields.
    body->addWidget(framed(m_fields, content), 1);
    body->addLayout(right, 2);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(6);
    // buildHeader() creates the labels that display(), applyControls() and the count messages
    // write to, so it has to run before any of them.
    layout->addWidget(buildHeader());
    layout->addLayout(body, 1);
    layout->addWidget(m_buttons);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("CardScroll"));
    nameControl(scroll, QStringLiteral("Scheda contatto"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    loadChoices();
    connectControls();

    // Without the card table the form stays visible but disabled. m_editing is never made, and
    // state() therefore answers Looking.
    if (!m_cards) {
        content->setEnabled(false);
        m_prompter.exclamation(QString::fromLatin1(kNotAvailableTitle),
                               QStringLiteral("L'archivio delle schede non è disponibile.\rRiprovare più tardi ..."));
        return;
    }
    // The editing object keeps references to the card table and to the form's services. Its
    // callback looks at m_closing at each call, so that the cancel in the destructor does not
    // reach the menu hook.
    m_editing =
        std::make_unique<CardEditing>(*m_cards, m_data, m_prompter, m_clock, m_session, [this](const QString& c) {
            if (!m_closing && m_hooks.setMenuContext) m_hooks.setMenuContext(c);
        });
    // The opening gives the count text, and a read failure is reported before the first card is
    // painted.
    m_count->setText(openCardFile(*m_cards, m_session));
    reportReadFailure(*m_cards, m_prompter);
    display();
}

CardForm::~CardForm() {
    // A form taken away in the middle of an edit leaves the card file as it was stored; the menu bar it would
    // switch back may be gone already.
    m_closing = true;
    if (m_editing && m_editing->state() != CardFormState::Looking) m_editing->cancel();
}

QWidget* CardForm::buildHeader() {
    auto* header = new QWidget;
    // Lines whose text can be long (a network folder, a user's code) give way first when the form is narrow.
    m_infoBaseLine = new ElidedLabel(header, Qt::ElideMiddle);
    m_infoBaseLine->setObjectName(QStringLiteral("cwbi"));
    auto* version = new QLabel(QString::fromLatin1(kCardFormVersion), header);
    version->setObjectName(QStringLiteral("version"));
    QFont small = version->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    version->setFont(small);
    m_infoBaseLine->setFont(small);

    m_status = new QLabel(header);
    m_status->setObjectName(QStringLiteral("LabelStatus"));
    QFont strong = m_status->font();
    strong.setBold(true);
    strong.setPointSizeF(strong.pointSizeF() * 1.25);
    m_status->setFont(strong);
    // Room is kept for this caption in the bold font, plus 8 pixels, so that a shorter status does
    // not pull the rest of the line to the left.
    m_status->setMinimumWidth(QFontMetrics(strong).horizontalAdvance(QStringLiteral("Inserimento SCHEDA")) + 8);
    auto* codeCaption = new QLabel(QStringLiteral("Scheda n."), header);
    codeCaption->setObjectName(QStringLiteral("label_CardCode"));
    m_cardCode = new QLabel(header);
    m_cardCode->setObjectName(QStringLiteral("CardCode"));
    m_cardCode->setFont(strong);
    m_cardCode->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_creation = new ElidedLabel(header);
    m_creation->setObjectName(QStringLiteral("Creation"));
    m_modification = new ElidedLabel(header);
    m_modification->setObjectName(QStringLiteral("Modification"));
    m_count = new QLabel(header);
    m_count->setObjectName(QStringLiteral("LabelNumofCards"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_infoBaseLine, 1);
    top->addWidget(version);
    auto* stamps = new QVBoxLayout;
    stamps->setSpacing(0);
    stamps->addWidget(m_creation);
    stamps->addWidget(m_modification);
    auto* line = new QHBoxLayout;
    line->addWidget(m_status);
    line->addSpacing(16);
    line->addWidget(codeCaption);
    line->addWidget(m_cardCode);
    line->addSpacing(24);
    line->addLayout(stamps);
    line->addStretch();
    line->addWidget(m_count);
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addLayout(line);
    return header;
}

void CardForm::connectControls() {
    CardFormButtons* b = m_buttons;
    connect(b->select(), &QPushButton::clicked, this, &CardForm::selectCard);
    connect(b->seeker(), &QPushButton::clicked, this, &CardForm::advancedSearch);
    connect(b->add(), &QPushButton::clicked, this, [this] {
        if (!m_editing) return;
        // The drop-down lists are brought up to date before the edit starts, so the user chooses
        // from the categories and classes stored now. beginAdd() may refuse: the form is painted
        // either way, but the focus moves to the surname only if the edit has begun.
        loadChoices();
        const bool started = m_editing->beginAdd();
        display();
        if (started) m_fields->focusSurname();
    });
    connect(b->modify(), &QPushButton::clicked, this, [this] {
        if (!m_editing) return;
        loadChoices();
        const bool started = m_editing->beginModify();
        display();
        if (started) m_fields->focusSurname();
    });
    connect(b->kill(), &QPushButton::clicked, this, [this] {
        if (!m_editing) return;
        // The question is passed in as a callback, so the editing code needs no window of its own.
        // The count is worked out again only when remove() reports that a card has gone.
        if (m_editing->remove([this](const QString& q) { return decide(q); })) recount();
        display();
    });
    connect(b->clone(), &QPushButton::clicked, this, [this] {
        if (!m_editing) return;
        if (m_editing->duplicate([this](const QString& q) { return decide(q); })) recount();
        display();
    });
    connect(b->print(), &QPushButton::clicked, this, [this] { runHook(m_hooks.printCard); });
    connect(b->previous(), &QPushButton::clicked, this, &CardForm::previousOrConfirm);
    connect(b->next(), &QPushButton::clicked, this, &CardForm::nextOrCancel);

    connect(m_fields, &CardFields::fieldEdited, this, &CardForm::fieldEdited);
    connect(m_slots, &SlotGrid::fieldEdited, this, &CardForm::fieldEdited);
    connect(m_slots, &SlotGrid::dateRequested, this, &CardForm::pickDate);
    connect(m_slots, &SlotGrid::statusRequested, this, &CardForm::showEventStatus);
    connect(m_slots, &SlotGrid::mailListRequested, this, &CardForm::makeMailList);

    // Each button is paired with a member of CardFormHooks, not with the function in it. The hook
    // is looked up in m_hooks at the click, and an empty one ends in the "not available" message
    // of runHook().
    const std::pair<QToolButton*, std::function<void()> CardFormHooks::*> hooked[] = {
        {m_fields->addToCartButton(), &CardFormHooks::addToCart}, {m_fields->webButton(), &CardFormHooks::openWebSite},
        {m_fields->notesButton(), &CardFormHooks::openNotes},     {m_fields->copyButton(), &CardFormHooks::copyCard},
        {m_fields->historyButton(), &CardFormHooks::openHistory},
        {m_tools->emptyCartButton(), &CardFormHooks::emptyCart},  {m_tools->copyCartButton(), &CardFormHooks::copyCart},
        {m_tools->mailButton(), &CardFormHooks::sendMail}};
    for (const auto& [button, hook] : hooked)
        connect(button, &QToolButton::clicked, this, [this, hook] { runHook(m_hooks.*hook); });

    connect(m_tools->filterBox(), &QCheckBox::toggled, this, &CardForm::filterSwitched);
    // The filter has to see the focus leave the list: the category is applied then, not at each
    // change of the choice, so stepping through the entries does not filter the file again and
    // again.
    m_tools->filterList()->installEventFilter(this);
}

void CardForm::loadChoices() {
    // The lists follow the category and class tables as they are stored now, also when another workstation
    // changed them; a list that did not change is left alone, with what is chosen in it.
    const QStringList categories = descriptionsOf(m_infoBase, tables::category);
    const QStringList classes = descriptionsOf(m_infoBase, tables::classify);
    // m_choicesLoaded makes the first call go through even when both tables are empty, since empty
    // lists would otherwise equal the initial members.
    if (m_choicesLoaded && categories == m_categories && classes == m_classes) return;
    m_choicesLoaded = true;
    m_categories = categories;
    m_classes = classes;
    m_fields->setChoices(categories, classes);
    QComboBox* filter = m_tools->filterList();
    const QString chosen = filter->currentText();
    // Clearing and filling the box changes its index several times; the blocker keeps those
    // changes from being signalled as choices of the user.
    const QSignalBlocker quiet(filter);
    m_tools->setCategories(categories);
    // The old choice is found again by its text, because its position may have moved. If the
    // category no longer exists, findText gives -1 and the box stays as setCategories left it.
    if (const int at = filter->findText(chosen); at >= 0) filter->setCurrentIndex(at);
}

CardFormState CardForm::state() const {
    return m_editing ? m_editing->state() : CardFormState::Looking;
}

void CardForm::refreshCard() {
    // The row is read again only while browsing: during an edit the buffer holds what the user typed.
    if (m_cards && state() == CardFormState::Looking) {
        m_cards->refresh();
        loadChoices();
    }
    display();
}

// deleteLater() waits for the event loop. This can be called from the click of a button that the
// form owns, and deleting at once would destroy that button while its signal is still being
// delivered.
void CardForm::release() {
    if (m_hooks.releaseForm)
        m_hooks.releaseForm();
    else
        deleteLater();
}

bool CardForm::event(QEvent* event) {
    // Coming back to the form (a child window closed) shows the card as it is stored now.
    if (event->type() == QEvent::WindowActivate && m_cards && state() == CardFormState::Looking) refreshCard();
    return QWidget::event(event);
}

bool CardForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tools->filterList() && event->type() == QEvent::FocusOut) {
        // Opening the list's own drop-down, or leaving the whole window, is not leaving the list.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A Tab or a click on another control counts as leaving the list and applies the category.
        // The event still goes on to the list itself, which needs it for its own focus handling.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) applyFilterFromList();
    }
    return QWidget::eventFilter(watched, event);
}

// The one place that paints the form from the current row; handlers call it after moving the row
// or changing the state. With no card table an empty static row is shown, so the code below needs
// no null checks.
void CardForm::display() {
    static const Row kNoCard;
    const Row& card = m_cards ? m_cards->row() : kNoCard;
    m_infoBaseLine->setText(infoBaseLine(m_infoBase.infoPathFromMemory()));
    setWindowTitle(cardCaption(card));
    m_cardCode->setText(cardCodeText(card));
    m_creation->setText(creationStamp(card));
    m_modification->setText(modificationStamp(card));
    applyControls();

    QStringList names;
    // The names may have been changed by the global settings since the last card was shown.
    if (const Table* gmemory = refreshGlobalSettings(m_infoBase)) {
        for (int e = 1; e <= kEvents; ++e)
            names << eventName(*gmemory, e);
        // The names are replaced only when the global settings could be read; otherwise the grid
        // keeps those it has.
        m_slots->setEventNames(names);
    }
    m_fields->load(card);
    m_slots->load(card);
    m_tools->showCart(m_session);
}

void CardForm::applyControls() {
    const CardFormState now = state();
    // Browsing from card to card does not change the state, so the controls are set only when it
    // does. m_controlsApplied is needed for the first call: m_appliedState starts as Looking,
    // which would match and leave the controls unset.
    if (m_controlsApplied && m_appliedState == now) return;
    const CardControls c = cardControls(now, m_session);
    m_status->setText(c.statusLabel);
    m_status->setStyleSheet(QStringLiteral("color: %1;").arg(
        colours::textOnWindow(now == CardFormState::Looking ? colours::kLooking : colours::kEditing, this)));
    m_buttons->apply(c);
    m_slots->setStatusButtonsShown(c.statusButtons);
    m_slots->setDateButtonsShown(c.dateButtons);
    m_fields->setEditable(c.fieldsEditable);
    m_slots->setEditable(c.fieldsEditable);
    // The tick of the filter box belongs to the user and is passed back as it is; the state
    // decides only the second argument.
    m_tools->showFilter(m_tools->filterBox()->isChecked(), c.viewFilter);
    m_controlsApplied = true;
    m_appliedState = now;
    // Sent last, when the buttons already carry their new state, so that a listener reads the new
    // access keys.
    emit commandsChanged();
}

// Needs m_cards. The callers have tested m_cards or m_editing, and m_editing exists only when the
// table was opened.
void CardForm::recount() {
    // The count of the opening is the table's size then; a card added, duplicated or deleted changes it.
    m_count->setText(currentCountMessage(*m_cards, m_session));
}

void CardForm::notAvailable() {
    m_prompter.message(PromptIcon::Information, QString::fromLatin1(kNotAvailableTitle),
                       QString::fromLatin1(kNotAvailableText));
}

// A hook may move the current row or change the session's cart, so the form is painted again after
// it returns.
void CardForm::runHook(const std::function<void()>& hook) {
    if (!hook) {
        notAvailable();
        return;
    }
    hook();
    display();
}

// Gives the answer as SUCCESS or FAIL, from the hook when there is one and otherwise from a yes/no
// box. Only Yes is SUCCESS; closing the box in another way counts as FAIL.
int CardForm::decide(const QString& question) {
    if (m_hooks.decision) return m_hooks.decision(question);
    const PromptAnswer answer =
        m_prompter.message(PromptIcon::Question, QStringLiteral("ATTENZIONE !!!"), question, PromptButtons::YesNo);
    return answer == PromptAnswer::Yes ? SUCCESS : FAIL;
}

void CardForm::selectCard() {
    if (!m_cards) return;
    if (!m_hooks.nameLookup) {
        notAvailable();
        return;
    }
    // The hook has finished its work when it returns, and the current row may be another one by
    // then. The test below therefore reads the row anew.
    m_hooks.nameLookup(nameLookupKey(m_cards->row()));
    // The lookup picks from the whole card file: a card chosen outside the category shown ends the view filter,
    // so that the form never browses a selection the card it shows is not part of.
    const Filter& selection = m_cards->filter();
    // Example: the view shows category A and the lookup lands on a card of category B. The filter
    // does not match that row, so it is dropped. With no filter, or no current row, there is
    // nothing to compare.
    if (!selection.isEmpty() && m_cards->onRow() && !selection.matches(m_cards->row())) {
        // Without the blocker, clearing the tick would run filterSwitched(false) and with it
        // removeCategoryFilter(), on top of the dropCategoryFilter() below.
        const QSignalBlocker quiet(m_tools->filterBox());
        m_tools->filterBox()->setChecked(false);
        m_tools->showFilter(false, state() == CardFormState::Looking);
        m_count->setText(dropCategoryFilter(*m_cards, m_session));
    }
    display();
}

void CardForm::advancedSearch() {
    if (m_hooks.advancedSearch) {
        m_hooks.advancedSearch();
        display();
        return;
    }
    // Without a hook the search opens in place of this form. The manager context must be set
    // before release(), since that may hand control to the session driver straight away. The form
    // is not painted again, as it is going.
    m_session.gs_manager = QStringLiteral("USM_RICERCACARD");
    release();
}

// While looking, this steps to the previous card; during an edit it stores the card. The edit
// stays open when a date is invalid, so the user can correct the box and confirm again.
void CardForm::previousOrConfirm() {
    if (!m_cards) return;
    if (state() == CardFormState::Looking) {
        showPreviousCard(*m_cards, m_prompter);
        display();
        return;
    }
    // A date box holding a text that is no date would otherwise be stored as the date it held before.
    if (const int event = m_slots->firstInvalidDate()) {
        // Event numbers start at 1, which leaves 0 free to mean that every date box is in order.
        m_prompter.stop(invalidSlotDateMessage(event));
        return;
    }
    // The state is read before confirm(), which may end the edit. Only a stored new card changes
    // the number of cards; a stored modification leaves the count alone.
    const bool adding = state() == CardFormState::Adding;
    if (m_editing->confirm() == CardEditing::Confirmed::Stored && adding) recount();
    display();
}

// The counterpart of previousOrConfirm(): it steps forward while looking and otherwise gives up
// the edit. No date check is needed, as nothing typed is to be stored.
void CardForm::nextOrCancel() {
    if (!m_cards) return;
    if (state() == CardFormState::Looking) {
        showNextCard(*m_cards, m_prompter);
    } else {
        m_editing->cancel();
    }
    display();
}

void CardForm::fieldEdited(const QString& field, const QVariant& value) {
    // Only the card being added or modified takes changes; the boxes are read-only otherwise.
    if (!m_cards || state() == CardFormState::Looking) return;
    m_cards->setValue(field, value);
}

void CardForm::pickDate(int event) {
    if (!m_cards || state() == CardFormState::Looking) return;
    const QString field = fields::contatto::de + schema::slotNumber(event);
    const QDate start = m_cards->date(field);
    // Without a picker wired the date stays as it is.
    if (!m_hooks.pickDate) return;
    // The picked date goes into the row first and the box is filled from the row, so the grid
    // shows what the card really holds after the assignment.
    m_cards->setValue(field, m_hooks.pickDate(start));
    m_slots->showDate(event, m_cards->date(field));
}

void CardForm::showEventStatus(int event) {
    if (m_hooks.eventStatus)
        m_hooks.eventStatus(event);
    else
        notAvailable();
}

// Does nothing when the infobase has no container open. The last callback repaints only the cart,
// so the slots and fields of the card are not loaded again.
void CardForm::makeMailList(int event) {
    Database* db = m_infoBase.container();
    if (!db) return;
    makeEventMailList(
        *db, m_session, m_prompter, [this](const QString& q) { return decide(q); }, event,
        [this] { m_tools->showCart(m_session); });
}

void CardForm::filterSwitched(bool on) {
    if (!m_cards) return;
    // Switching on leaves this text standing until applyFilterFromList() puts the count of the
    // chosen category in its place. Switching off replaces it at once, in this same call.
    m_count->setText(QString::fromLatin1(kCountingText));
    m_tools->showFilter(on, state() == CardFormState::Looking);
    if (on) return; // the category takes effect when the list is left
    m_count->setText(removeCategoryFilter(*m_cards, m_session));
    reportReadFailure(*m_cards, m_prompter);
    display();
}

// Called whenever the list loses the focus, so it checks for itself that there is work to do: the
// box must be ticked and no edit under way, because a new filter could move the current row away
// from the card being edited.
void CardForm::applyFilterFromList() {
    if (!m_cards || !m_tools->filterBox()->isChecked() || state() != CardFormState::Looking) return;
    m_count->setText(applyCategoryFilter(*m_cards, m_session, m_tools->filterList()->currentText()));
    // The filter is applied first, as its reading of the table is what can fail; the form is then
    // painted with the row it left current.
    reportReadFailure(*m_cards, m_prompter);
    display();
}

} // namespace zev
