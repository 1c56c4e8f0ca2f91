/*
 * Reads and stores one card's notes inside a transaction that the constructor begins and that
 * close() or the destructor finishes. The flag m_open says whether a transaction is still pending,
 * so an object destroyed without a successful close() rolls back. After a failed close() the flag
 * is false, and the next call begins a new transaction.
 */
#include "cards/card_notes.h"

#include "infobase/infobase.h"
#include "infobase/tables/table.h"
#include "infobase/tables/schema.h"
#include "core/session.h"

namespace zev {

namespace {
const QString kNote = fields::contatto::note;
}

QString notesCaption(const Table& cards) {
    return QStringLiteral("Annotazioni di ") + cards.text(fields::contatto::nome).trimmed() + u' ' +
           cards.text(fields::contatto::cognome).trimmed();
}

CardNotes::CardNotes(const Session& session, InfoBase& infoBase)
    : m_cards(infoBase.table(tables::contatto)), m_data(infoBase.session()) {
    m_readOnly = session.gs_viewonly || !m_cards || !m_cards->onRow();
    if (m_readOnly) return;
    m_data.begin();
    m_open = true;
}

CardNotes::~CardNotes() {
    if (m_open) m_data.rollback();
}

QString CardNotes::caption() const {
    return m_cards ? notesCaption(*m_cards) : QStringLiteral("Annotazioni di  ");
}

QString CardNotes::notes() const {
    return m_cards ? m_cards->text(kNote) : QString();
}

CardNotes::Outcome CardNotes::close(const QString& text) {
    if (m_readOnly) return Outcome::ReadOnly;
    if (!m_open) {
        m_data.begin();
        m_open = true;
    }
    m_failure = DbResult::success();
    // Unchanged text is not written to the row, but the commit below runs all the same.
    if (text != m_cards->text(kNote) && !m_cards->setValue(kNote, text))
        m_failure = DbResult::error(QStringLiteral("the notes cannot be set on the card"));
    // A DbResult is true on success, so each step runs only if those before it succeeded.
    if (m_failure) m_failure = m_cards->commit();
    if (m_failure) m_failure = m_data.end();
    if (!m_failure) {
        m_data.rollback();
        m_open = false;
        return Outcome::Failed;
    }
    m_open = false;
    return Outcome::Stored;
}

} // namespace zev
