#include "events/global_settings_edit.h"

#include "events/event_reset.h"
#include "infobase/infobase.h"
#include "core/save_messages.h"
#include "infobase/transactions/save_pattern.h"
#include "infobase/tables/schema.h"

namespace zev {

namespace {

const QString kContatto = tables::contatto;

} // namespace

GlobalSettingsEdit::GlobalSettingsEdit(InfoBase& infoBase) : m_infoBase(infoBase) {
    if (Database* container = m_infoBase.container()) {
        m_gmemory = std::make_unique<Table>(m_session, *container, schema::gmemory());
        m_cards = std::make_unique<Table>(m_session, *container, schema::contatto());
        m_gmemory->first();
        m_read = readGlobalSettings(*m_gmemory);
    }
    m_session.begin();
    m_open = true;
}

GlobalSettingsEdit::~GlobalSettingsEdit() {
    if (m_open) abandon();
}

bool GlobalSettingsEdit::resetEvent(int event, Prompter& prompter) {
    if (!m_open || !m_cards) {
        showSaveFailure(prompter, SaveOperation::Deletion, DbResult::error(QStringLiteral("the card file is not open")));
        return false;
    }
    // A card being added or changed on this workstation holds the session's transaction open, typed into or not;
    // a reset stored beneath it would make that card's own save fail, and the form must stay on that card for its
    // Conferma and Annulla, so the reset waits until the card is saved or cancelled.
    Table* shown = m_infoBase.table(kContatto);
    if (m_infoBase.session().depth() > 0 || (shown && shown->hasChanges())) {
        showSaveRefusal(prompter, SaveOperation::Deletion, QString::fromUtf8(kCardBeingEditedReason));
        return false;
    }
    if (const DbResult r = resetEventOnCards(m_session, *m_cards, event); !r) {
        showSaveFailure(prompter, SaveOperation::Deletion, r);
        return false;
    }
    // The card form beneath shows the last card of its order when it is next refreshed.
    if (shown) shown->last();
    return true;
}

bool GlobalSettingsEdit::save(const GlobalSettings& settings, Prompter& prompter) {
    if (!m_open) return false;
    // The settings and every event reset of the dialog are stored together by the end, or none of them.
    DbResult r = m_gmemory && bufferGlobalSettings(*m_gmemory, settings)
                     ? m_gmemory->commit()
                     : DbResult::error(QStringLiteral("the global settings cannot be buffered"));
    if (r) r = m_session.end();
    if (!r) m_session.rollback();
    finish();
    if (!r) showSaveFailure(prompter, SaveOperation::Change, r);
    return bool(r);
}

void GlobalSettingsEdit::abandon() {
    if (!m_open) return;
    m_session.rollback();
    finish();
}

void GlobalSettingsEdit::finish() {
    m_open = false;
    // The session's own cursors read their rows again, so that the forms beneath show what is stored now.
    refreshGlobalSettings(m_infoBase);
    if (Table* cards = m_infoBase.table(kContatto)) cards->refresh();
}

} // namespace zev
