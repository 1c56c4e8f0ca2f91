#include "calls/call_card.h"

#include "calls/call_register.h"
#include "calls/call_texts.h"
#include "core/decision_result.h"
#include "core/save_messages.h"
#include "core/session.h"
#include "infobase/queries/call_queries.h"
#include "infobase/tables/keys.h"
#include "infobase/transactions/save_pattern.h"
#include "infobase/tables/table.h"
#include "infobase/tables/schema.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace zev {

namespace {

const QString kWhen = fields::cagenda::when;
const QString kLink = fields::cagenda::cnt_rif;
// The fields a call copies from its card, and those the user types.
const QStringList kCopied{fields::cagenda::categoria, fields::cagenda::titolo, fields::cagenda::cognome,
                          fields::cagenda::nome};
const QStringList kTyped{fields::cagenda::titolo, fields::cagenda::cognome, fields::cagenda::nome,
                         fields::cagenda::forwhat, fields::cagenda::fordesc};

QString padded(const char* word) {
    const QString blanks(5, QLatin1Char(' '));
    return blanks + QString::fromLatin1(word) + blanks;
}

} // namespace

// The consult-only flag outweighs the single rights: with gs_viewonly set, gs_new opens nothing.
// The same three tests decide which buttons are shown and whether beginAdd(), beginModify() and
// remove() go ahead, so a change here reaches both.
bool mayAddCalls(const Session& session) { return !session.gs_viewonly && session.gs_new; }
bool mayModifyCalls(const Session& session) { return !session.gs_viewonly && session.gs_modify; }
bool mayDeleteCalls(const Session& session) { return !session.gs_viewonly && session.gs_kill; }

// A consult-only session gets the controls of Looking whatever state is passed, so its fields stay
// locked. The last two buttons serve two purposes: they browse in Looking and become confirm and
// cancel in the other states, where just the tooltip of the first tells an addition from a change.
CallCardControls callCardControls(CallCardState state, const Session& session) {
    if (session.gs_viewonly) state = CallCardState::Looking;
    const bool looking = state == CallCardState::Looking;
    CallCardControls c{};
    c.statusLabel = padded(looking ? "Visione" : state == CallCardState::Editing ? "Modifica" : "Inserimento");
    c.addButton = looking && mayAddCalls(session);
    c.modifyButton = looking && mayModifyCalls(session);
    c.killButton = looking && mayDeleteCalls(session);
    c.closeButton = looking;
    c.searchButton = !looking;
    c.newContact = !looking;
    c.fieldsEditable = !looking;
    if (looking) {
        c.previous = {QStringLiteral("Alt+P"), QStringLiteral("Precedente")};
        c.next = {QStringLiteral("Alt+S"), QStringLiteral("Successivo")};
    } else {
        c.previous = {QStringLiteral("Alt+C"), state == CallCardState::Editing ? QStringLiteral("Conferma Modifiche")
                                                                               : QStringLiteral("Conferma e Registra")};
        c.next = {QStringLiteral("Alt+A"), QStringLiteral("Annulla")};
    }
    return c;
}

CallCard::CallCard(CallRegister& calls, Table& cards, DataSession& data, Prompter& prompter, const Clock& clock,
                   const Session& session)
    : m_register(calls), m_cards(cards), m_data(data), m_prompter(prompter), m_clock(clock), m_session(session) {}

CallCard::~CallCard() {
    // A card taken away in the middle of an edit leaves the register as it was stored.
    if (m_state != CallCardState::Looking) m_data.rollback();
}

Table& CallCard::calls() { return m_register.calls(); }

void CallCard::open(int mode) {
    if (mode == kCallAdd) beginAdd();
    else if (mode == kCallModify) beginModify();
}

bool CallCard::callShown() {
    if (m_register.onCall()) return true;
    m_prompter.stop(QString::fromUtf8(call_texts::kNoCall));
    return false;
}

bool CallCard::beginAdd() {
    if (m_state != CallCardState::Looking || !mayAddCalls(m_session)) return false;
    // The transaction is opened before the row is appended, so that cancel() or the destructor can
    // take the new row away by rolling back.
    m_data.begin();
    m_state = CallCardState::Adding;
    m_newCard = 0;
    calls().append();
    // The moment of the call is taken now, when it is begun, and never edited afterwards.
    calls().setValue(kWhen, m_clock.now());
    return true;
}

bool CallCard::beginModify() {
    if (m_state != CallCardState::Looking || !mayModifyCalls(m_session)) return false;
    if (!callShown()) return false;
    // Another workstation may have changed or deleted the call since it was shown: edit what is stored now.
    const qint64 rid = calls().rid();
    const DbResult read = calls().refresh();
    if (!read || calls().row().deleted) {
        m_register.reload();
        if (!m_register.goTo(m_register.before(rid))) m_register.first();
        m_prompter.stop(QString::fromUtf8(call_texts::kNoCall));
        return false;
    }
    m_data.begin();
    m_state = CallCardState::Editing;
    return true;
}

bool CallCard::setField(const QString& field, const QString& value) {
    // The moment of the call, its category and its tie to a card are not among the typed fields,
    // so they cannot be changed through here.
    if (m_state == CallCardState::Looking || !kTyped.contains(field)) return false;
    return calls().setValue(field, value);
}

void CallCard::dropWaitingCard() {
    if (m_newCard == 0) return;
    // Going to the waiting card moves the cards table, which the lookup may just have left on the
    // user's choice. That row is remembered and gone back to, unless it is the very card being
    // deleted.
    const qint64 shown = m_cards.onRow() ? m_cards.rid() : 0;
    if (m_cards.gotoRid(m_newCard)) m_cards.markDeleted();
    if (shown != 0 && shown != m_newCard) m_cards.gotoRid(shown);
    // Writing 0 is not enough while the link stands, since the link fills the field in when the
    // call is stored.
    calls().dropNumberLink(kLink);
    calls().setValue(kLink, 0);
    m_newCard = 0;
}

void CallCard::search(const Lookup& lookup) {
    if (m_state == CallCardState::Looking || !lookup) return;
    const QString key =
        m_cards.onRow() ? keys::nameKey(m_cards.text(fields::contatto::cognome), m_cards.text(fields::contatto::nome))
                        : QString();
    const bool chosen = lookup(key) == SUCCESS && m_cards.onRow() && !m_cards.row().deleted && m_cards.rid() > 0;
    // A card made for this call by a failed store goes: the call now takes the tie Ricerca gives it, and the
    // number of the waiting card would otherwise overwrite it when the call is stored.
    dropWaitingCard();
    calls().setValue(kLink, chosen ? m_cards.integer(fields::contatto::cnt_ide) : 0);
    for (const QString& field : kCopied) calls().setValue(field, chosen ? m_cards.text(field) : QString());
}

bool CallCard::makeCard() {
    const QDateTime now = m_clock.now();
    if (m_newCard == 0 || !m_cards.gotoRid(m_newCard)) {
        m_cards.append();
        m_newCard = m_cards.rid();
    }
    // Only its number (made when it is stored), the names and the stamps: every other field stays empty.
    for (const QString& field : kCopied) m_cards.setValue(field, calls().text(field));
    // Surname and name go onto the card in capitals, as the card form stores them, whatever was typed in the call.
    for (const QString& field : {fields::cagenda::cognome, fields::cagenda::nome})
        m_cards.setValue(field, calls().text(field).toUpper());
    m_cards.setValue(fields::contatto::createdby, m_session.gs_username);
    m_cards.setValue(fields::contatto::modifyby, m_session.gs_username);
    m_cards.setValue(fields::contatto::created, now);
    m_cards.setValue(fields::contatto::modify, now);
    m_cards.setValue(fields::contatto::howmany, 1);
    return calls().takeNumberOf(kLink, m_cards);
}

CallCard::Confirmed CallCard::confirmAddition() {
    if (m_newContact) {
        const QString surname = keys::upperTrimmed(calls().text(fields::cagenda::cognome));
        const QString name = keys::upperTrimmed(calls().text(fields::cagenda::nome));
        // A call without surname and name names no one: nothing to look for, and the card is made.
        const CardMatch found = cardWithNameParts(m_cards.database(), surname, name);
        if (!found.result) {
            showReadFailure(m_prompter, found.result);
            return Confirmed::Failed;
        }
        if (found.rid != 0) {
            m_prompter.message(PromptIcon::Exclamation, QString::fromLatin1(call_texts::kDuplicateTitle),
                               QString::fromLatin1(call_texts::kDuplicateText));
            return Confirmed::Refused;
        }
        if (!makeCard()) {
            showSaveFailure(m_prompter, SaveOperation::Addition, DbResult::error(QStringLiteral("no card to tie the call to")));
            return Confirmed::Failed;
        }
    } else {
        // Unticked after a failed store that had made a card: the card goes, and with it the call's tie to it.
        dropWaitingCard();
    }
    // The call and its new card wait in the transaction and are stored together by its end: both or neither.
    DbResult r = calls().commit();
    if (r) r = m_cards.commit();
    if (r) r = m_data.end();
    if (!r) {
        showSaveFailure(m_prompter, SaveOperation::Addition, r);
        return Confirmed::Failed;
    }
    m_newCard = 0;
    return Confirmed::Stored;
}

// In Looking there is nothing to confirm and the answer is Refused. Any answer but Stored returns
// before the state changes, so the edit goes on where it was.
CallCard::Confirmed CallCard::confirm() {
    Confirmed outcome = Confirmed::Refused;
    if (m_state == CallCardState::Adding) {
        outcome = confirmAddition();
    } else if (m_state == CallCardState::Editing) {
        outcome = reportSave(m_prompter, confirmEdit(m_data, SaveOperation::Change, calls())) ? Confirmed::Stored
                                                                                              : Confirmed::Failed;
    }
    if (outcome != Confirmed::Stored) return outcome;
    m_state = CallCardState::Looking;
    // The row id is read after the store, because a row just added has a temporary one until then.
    const qint64 rid = calls().rid();
    m_register.reload();
    // An added call stays current even if its day lies outside the period, since goTo() looks in
    // the table and not in the list.
    m_register.goTo(rid);
    return outcome;
}

void CallCard::cancel() {
    if (m_state == CallCardState::Looking) return;
    const bool adding = m_state == CallCardState::Adding;
    // Taken before the rollback. For an added row the id has no use afterwards, so that case shows
    // the first call of the period instead.
    const qint64 rid = calls().rid();
    cancelEdit(m_data);
    m_newCard = 0;
    m_state = CallCardState::Looking;
    m_register.reload();
    if (adding) {
        m_register.first();
    } else if (!m_register.goTo(rid)) {
        // Deleted elsewhere meanwhile: the call before it.
        if (!m_register.goTo(m_register.before(rid))) m_register.first();
    }
}

bool CallCard::remove(const Decide& decide) {
    if (m_state != CallCardState::Looking || !mayDeleteCalls(m_session)) return false;
    if (!callShown()) return false;
    // A missing callback counts as a no.
    if (!decide || decide(QString::fromUtf8(call_texts::kCardDeleteQuestion)) != SUCCESS) return false;
    const qint64 rid = calls().rid();
    const bool stored =
        reportSave(m_prompter, runSave(m_data, SaveOperation::Deletion, {&calls()}, [this] { return calls().markDeleted(); }));
    m_register.reload();
    if (!stored) {
        m_register.goTo(rid);
        return false;
    }
    // The list no longer holds the deleted id. With calls 3, 7 and 9, deleting 7 makes before(7)
    // answer 3; deleting 3 makes before(3) answer 0, goTo(0) fails and first() shows 7.
    if (!m_register.goTo(m_register.before(rid))) m_register.first();
    return true;
}

bool CallCard::previous() {
    if (m_state != CallCardState::Looking) return false;
    const qint64 rid = m_register.onCall() ? calls().rid() : 0;
    const qint64 target = rid == 0 ? 0 : m_register.before(rid);
    // The target may have been deleted elsewhere since the list was read. goTo() then leaves the
    // table at end-of-file, so the call that was shown is made current again before the message.
    if (target == 0 || !m_register.goTo(target)) {
        if (rid != 0) m_register.goTo(rid);
        m_prompter.stop(QString::fromLatin1(call_texts::kFirstCall));
        return false;
    }
    return true;
}

bool CallCard::next() {
    if (m_state != CallCardState::Looking) return false;
    const qint64 rid = m_register.onCall() ? calls().rid() : 0;
    // With no call current rid is 0 and after(0) gives the first call of the period, so this
    // command can enter the list from nowhere; previous() stops with its message in that case.
    const qint64 target = m_register.after(rid);
    if (target == 0 || !m_register.goTo(target)) {
        if (rid != 0) m_register.goTo(rid);
        m_prompter.stop(QString::fromLatin1(call_texts::kLastCall));
        return false;
    }
    return true;
}

} // namespace zev
