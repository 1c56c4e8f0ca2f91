#include "cards/card_editing.h"

#include "cards/card_browsing.h"
#include "cards/slot_checks.h"
#include "core/save_messages.h"
#include "infobase/transactions/save_pattern.h"
#include "infobase/tables/table.h"
#include "infobase/tables/schema.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "core/decision_result.h"
#include "core/menu_ids.h"
#include "core/session.h"
#include "utilities/texts.h"

namespace zev {

namespace {
const QString kHowmany = fields::contatto::howmany;
const QString kModify = fields::contatto::modify;
const QString kModifyBy = fields::contatto::modifyby;
} // namespace

QString cloneSuffix(const QDateTime& moment) {
    return QStringLiteral(":CLONE ") + moment.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" - ") +
           moment.toString(QStringLiteral("HH:mm:ss"));
}

QString clonedText(const QString& text, int width, const QDateTime& moment) {
    return fitWidth(text.trimmed() + cloneSuffix(moment), width);
}

CardEditing::CardEditing(Table& cards, DataSession& data, Prompter& prompter, const Clock& clock,
                         const Session& session, MenuSwitch menuSwitch)
    : m_cards(cards), m_data(data), m_prompter(prompter), m_clock(clock), m_session(session),
      m_menuSwitch(std::move(menuSwitch)) {}

void CardEditing::switchMenu(const char* context) {
    if (m_menuSwitch) m_menuSwitch(QString::fromLatin1(context));
}

bool CardEditing::cardShown() {
    if (m_cards.onRow() && !m_cards.row().deleted) return true;
    m_prompter.stop(QString::fromUtf8(kNoCardText));
    return false;
}

bool CardEditing::beginAdd() {
    if (m_state != CardFormState::Looking || !mayAdd(m_session)) return false;
    switchMenu(menu_context::BASE_BASE);
    m_data.begin();
    m_state = CardFormState::Adding;
    m_cards.append();
    return true;
}

bool CardEditing::beginModify() {
    if (m_state != CardFormState::Looking || !mayModify(m_session)) return false;
    if (!cardShown()) return false;
    // Another workstation may have stored the card since it was shown: edit what is stored now.
    const DbResult read = m_cards.refresh();
    if (!read || m_cards.row().deleted) {
        // The card is gone meanwhile; show its neighbour instead of editing nothing.
        if (!m_cards.previous()) m_cards.first();
        m_prompter.stop(QString::fromUtf8(kNoCardText));
        return false;
    }
    switchMenu(menu_context::BASE_BASE);
    m_data.begin();
    m_state = CardFormState::Editing;
    m_storedHowmany = m_cards.integer(kHowmany);
    return true;
}

CardEditing::Confirmed CardEditing::confirm() {
    const QDateTime now = m_clock.now();
    if (m_state == CardFormState::Editing) {
        const QString refusal = slotCheckMessage(m_cards.row());
        if (!refusal.isEmpty()) {
            m_prompter.stop(refusal);
            return Confirmed::Refused;
        }
        m_cards.setValue(kModifyBy, m_session.gs_username);
        m_cards.setValue(kModify, now);
        m_cards.setValue(kHowmany, m_storedHowmany + 1);
        if (!reportSave(m_prompter, confirmEdit(m_data, SaveOperation::Change, m_cards))) return Confirmed::Failed;
    } else if (m_state == CardFormState::Adding) {
        // A new card is not checked. Its number is made by the store inside the write transaction of the commit
        // (the highest number of the cards not marked deleted, plus one), so two workstations never share one.
        m_cards.setOrder(QStringLiteral("v1"));
        m_cards.setValue(fields::contatto::createdby, m_session.gs_username);
        m_cards.setValue(kModifyBy, m_session.gs_username);
        m_cards.setValue(fields::contatto::created, now);
        m_cards.setValue(kModify, now);
        m_cards.setValue(kHowmany, 1);
        if (!reportSave(m_prompter, confirmEdit(m_data, SaveOperation::Addition, m_cards))) return Confirmed::Failed;
    } else {
        return Confirmed::Refused;
    }
    m_state = CardFormState::Looking;
    switchMenu(menu_context::BASE_CONTEXT);
    return Confirmed::Stored;
}

void CardEditing::cancel() {
    if (m_state == CardFormState::Looking) return;
    const bool adding = m_state == CardFormState::Adding;
    cancelEdit(m_data);
    if (adding) {
        m_cards.first();
    } else if (m_cards.onRow()) {
        // The edit may have failed on a change stored elsewhere meanwhile: show the card as it is stored now,
        // so that the next Modify starts from that version and can be confirmed.
        const DbResult read = m_cards.refresh();
        if (!read || m_cards.row().deleted) {
            if (!m_cards.previous()) m_cards.first();
        }
    }
    m_state = CardFormState::Looking;
    switchMenu(menu_context::BASE_CONTEXT);
}

bool CardEditing::remove(const Decide& decide) {
    if (m_state != CardFormState::Looking || !mayDelete(m_session)) return false;
    if (!cardShown()) return false;
    if (!decide || decide(QString::fromUtf8(kDeleteQuestion)) != SUCCESS) return false;
    const bool stored =
        reportSave(m_prompter, runSave(m_data, SaveOperation::Deletion, {&m_cards}, [&] { return m_cards.markDeleted(); }));
    if (stored && !m_cards.previous()) m_cards.first();
    return stored;
}

bool CardEditing::duplicate(const Decide& decide) {
    if (m_state != CardFormState::Looking || !mayAdd(m_session)) return false;
    if (!cardShown()) return false;
    if (!decide || decide(QString::fromUtf8(kCloneQuestion)) != SUCCESS) return false;
    const Row original = m_cards.row();
    const QDateTime now = m_clock.now();
    return reportSave(m_prompter, runSave(m_data, SaveOperation::Clone, {&m_cards}, [&] {
        m_cards.append();
        const TableDef& def = m_cards.def();
        for (int i = 0; i < def.fields.size(); ++i) {
            const FieldDef& f = def.field(i);
            // The copy gets a number of its own when it is stored; its notes stay empty, and no import made it.
            if (f.name == fields::contatto::cnt_ide || f.name == fields::contatto::note || f.name == fields::contatto::impid)
                continue;
            m_cards.setValue(f.name, original.at(i));
        }
        for (const QString& field : {fields::contatto::cognome, fields::contatto::nome}) {
            const FieldDef& f = def.field(def.fieldIndex(field));
            m_cards.setValue(field, clonedText(original.text(field), f.width, now));
        }
        return true;
    }));
}

} // namespace zev
