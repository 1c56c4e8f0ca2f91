/*
 * Keeps one reference list and carries an entry through its states without touching a widget. A
 * command moves the state from Looking to Adding or Editing and opens a transaction; confirming or
 * cancelling ends it and goes back to Looking. While an entry is open m_transaction is true, which
 * is what the destructor and cancel rely on to roll back. The work buffer is filled from the
 * current row by refresh and is written to the table only when the entry is confirmed. Deletion
 * goes through runSave instead and leaves m_transaction alone.
 */
#include "reflists/ref_list_editor.h"

#include "core/decision_result.h"
#include "core/save_messages.h"
#include "infobase/queries/card_queries.h"
#include "infobase/infobase.h"
#include "infobase/transactions/save_pattern.h"
#include "infobase/tables/table.h"
#include "infobase/tables/schema.h"
#include "platform/prompter.h"
#include "utilities/texts.h"

namespace zev {

namespace {

const QString kCode = fields::reflist::hcode;
const QString kDescription = fields::reflist::hdesc;
const QString kOrder = QStringLiteral("hcode");

// A code another row holds, checked again inside the write that stores the change, so that two workstations
// cannot give the same code at once.
Table::CommitCheck codeFree(const TableDef& def, const QString& code, qint64 exceptRid) {
    // The code is copied into the check, but the table definition is held by reference and must
    // outlive the commit. The row exceptRid is left out of the search, so a row does not clash
    // with itself; an addition passes 0.
    return [&def, code, exceptRid](Database& db) {
        return Table::existsIn(db, def, kCode, code, exceptRid) ? DbResult::conflictIn(def.name, QStringLiteral("code present"))
                                                                : DbResult::success();
    };
}

QString countedCards(qint64 cards) {
    if (cards == 0) return QStringLiteral("Nessuna scheda riporta questa voce.");
    if (cards == 1) return QStringLiteral("1 scheda riporta questa voce: la conserverà come testo.");
    return QStringLiteral("%1 schede riportano questa voce: la conserveranno come testo.").arg(cards);
}

} // namespace

QString RefListEditor::cardsCarryingText(const QString& description) {
    // The cards keep the text of a deleted row; the question says how many they are before anything goes.
    Database* db = m_infoBase.container();
    // With no open database an error result is made up here, so both failures end in the same
    // sentence. A failed count does not block the deletion: the question then says that the cards
    // could not be counted.
    const CardCount counted = db ? cardsCarrying(*db, m_traits.cardFields, description)
                                 : CardCount{0, DbResult::error(QStringLiteral("the information base is not open"))};
    if (!counted.result) return QStringLiteral("Non è stato possibile contare le schede che riportano questa voce.");
    return countedCards(counted.cards);
}

RefListEditor::RefListEditor(RefList list, const Session& session, InfoBase& infoBase, Prompter& prompter,
                             std::function<int(const QString&)> decision)
    : m_traits(refListTraits(list)), m_session(session), m_infoBase(infoBase), m_data(infoBase.session()),
      m_prompter(prompter), m_decision(std::move(decision)) {
    m_table = m_infoBase.open(m_traits.table);
    // Without the table m_table stays null, opened() is false and the commands return at their
    // first test.
    if (!m_table) return;
    m_table->setOrder(kOrder);
    m_table->first();
    refresh();
}

RefListEditor::~RefListEditor() {
    if (m_transaction) m_data.rollback();
}

// Decides visibility from the state and the session's rights. The closing buttons show in Looking
// only, so an open entry has to be confirmed or annulled first. In a view-only session the
// commands that change the list are hidden whatever the other rights say.
bool RefListEditor::shown(RefControl control) const {
    const bool looking = m_state == ListState::Looking;
    const bool changing = !m_session.gs_viewonly;
    switch (control) {
    case RefControl::Grid1:
    case RefControl::Codice:
    case RefControl::ALabel:
    case RefControl::PPreview:
        return true;
    case RefControl::AddEntity:
        return looking && changing && m_session.gs_new;
    case RefControl::ModifyEntity:
        return looking && changing && m_session.gs_modify;
    case RefControl::DeleteEntity:
        return looking && changing && m_session.gs_kill;
    case RefControl::PrintCategoryList:
    case RefControl::Exit_Close:
    case RefControl::Close_Select:
        return looking;
    case RefControl::Confirm:
    case RefControl::Annul:
        return !looking && changing;
    }
    return false;
}

bool RefListEditor::editable(RefControl control) const {
    switch (control) {
    case RefControl::Grid1:
        // The list is locked during an entry, which keeps the user from moving off the row being
        // changed.
        return m_state == ListState::Looking;
    case RefControl::Codice:
    case RefControl::ALabel:
        return m_state != ListState::Looking;
    default:
        return shown(control);
    }
}

QList<Row> RefListEditor::rows() {
    QList<Row> out;
    // A separate cursor walks the list, so the current row of m_table stays where the user left
    // it.
    std::unique_ptr<Table> cursor = m_infoBase.openCursor(m_traits.table);
    if (!cursor) return out;
    cursor->setOrder(kOrder);
    for (bool on = cursor->first(); on; on = cursor->next())
        out << cursor->row();
    return out;
}

qint64 RefListEditor::currentRid() const {
    return m_table ? m_table->rid() : 0;
}

void RefListEditor::select(qint64 rid) {
    if (!m_table || m_state != ListState::Looking) return;
    m_table->gotoRid(rid);
    refresh();
}

void RefListEditor::refresh() {
    // Tested first because m_table still stands on the previously selected row while a new entry
    // is being typed; its text must not land in the empty fields.
    if (m_state == ListState::Adding) {
        m_code.clear();
        m_description.clear();
        return;
    }
    if (!m_table || !m_table->onRow()) {
        m_code.clear();
        m_description.clear();
        return;
    }
    m_table->refresh();
    m_code = m_table->text(kCode);
    m_description = m_table->text(kDescription);
}

void RefListEditor::toLooking() {
    m_state = ListState::Looking;
    m_editedRid = 0;
    // After a row has disappeared the cursor may stand on none; going to the first one gives the
    // buffer something to show. On an empty list refresh clears it.
    if (m_table && !m_table->onRow()) m_table->first();
    refresh();
}

void RefListEditor::refuse(const QString& text) {
    // State and transaction are left as they are, so the user can correct the code and confirm
    // again.
    m_prompter.stop(text);
    m_codeFocus = true;
}

void RefListEditor::add() {
    m_codeFocus = false;
    if (!m_table || !shown(RefControl::AddEntity)) return;
    // The state changes before refresh, which clears the buffer only when it sees Adding.
    m_state = ListState::Adding;
    refresh();
    m_data.begin();
    m_transaction = true;
    m_codeFocus = true;
}

void RefListEditor::modify() {
    m_codeFocus = false;
    if (!m_table || !shown(RefControl::ModifyEntity)) return;
    if (m_code.trimmed().isEmpty()) {
        m_prompter.stop(QStringLiteral("Non è stata effetuata alcuna selezione."));
        return;
    }
    m_state = ListState::Editing;
    m_oldCode = m_table->text(kCode);
    m_oldDescription = m_table->text(kDescription);
    // Row id and version are kept so that confirmChange can find the same row and notice a change
    // made to it in the meantime.
    m_editedRid = m_table->rid();
    m_editedVersion = m_table->row().version;
    m_data.begin();
    m_transaction = true;
    m_codeFocus = true;
}

void RefListEditor::confirm() {
    m_codeFocus = false;
    if (!m_table || m_state == ListState::Looking) return;
    if (m_code.trimmed().isEmpty()) {
        refuse(QStringLiteral("Informazioni incomplete."));
        return;
    }
    if (m_state == ListState::Editing)
        confirmChange();
    else
        confirmAddition();
}

void RefListEditor::confirmChange() {
    const QString newKey = upperTrim(m_code);
    // A code changed only in its letter case or its blanks is the row's own code.
    const bool codeChanged = newKey != upperTrim(m_oldCode);
    if (codeChanged && Table::existsIn(m_table->database(), m_table->def(), kCode, newKey, m_editedRid)) {
        refuse(m_traits.changedCodePresent);
        return;
    }
    // The row is found again by its identity: one that another workstation deleted meanwhile is not made again.
    if (!m_table->gotoRid(m_editedRid)) {
        m_data.rollback();
        m_transaction = false;
        m_table->first();
        toLooking();
        return;
    }
    DbResult r;
    // If the version was 4 when the entry began and is now 5, nothing is written and the conflict
    // takes the same failure path as a refused commit.
    if (m_table->row().version != m_editedVersion) {
        // Another workstation changed the row after "Modifica" was pressed: its change is not written over.
        r = DbResult::conflictIn(m_table->def().name, QStringLiteral("row changed since it was read"));
    } else {
        m_table->setValue(kCode, m_code);
        m_table->setValue(kDescription, m_description);
        r = codeChanged ? m_table->commit(codeFree(m_table->def(), newKey, m_editedRid)) : m_table->commit();
        // The transaction is ended only after a successful commit; a failure of either step leads
        // to the rollback below.
        if (r) r = m_data.end();
    }
    if (!r) {
        m_data.rollback();
        showSaveFailure(m_prompter, SaveOperation::Change, r);
    }
    m_transaction = false;
    // Success and failure both end here. After a failure the typed text is dropped and the buffer
    // shows the table's row again, unlike a failed addition.
    toLooking();
}

void RefListEditor::confirmAddition() {
    // Codes are compared as everywhere else: "cul" and "CUL " are one code.
    const QString key = upperTrim(m_code);
    if (Table::existsIn(m_table->database(), m_table->def(), kCode, key)) {
        refuse(m_traits.addedCodePresent);
        return;
    }
    const QString code = m_code;
    const QString description = m_description;
    m_table->append();
    m_table->setValue(kCode, code);
    m_table->setValue(kDescription, description);
    DbResult r = m_table->commit(codeFree(m_table->def(), key, 0));
    if (r) r = m_data.end();
    if (!r) {
        // The entry stays on screen, in a transaction of its own, to be confirmed again or abandoned.
        m_data.rollback();
        showSaveFailure(m_prompter, SaveOperation::Addition, r);
        // m_transaction is still true from add(), and this new transaction keeps it so: a later
        // cancel or the destructor has something to roll back.
        m_data.begin();
        m_code = code;
        m_description = description;
        return;
    }
    m_transaction = false;
    m_state = ListState::Looking;
    refresh();
}

void RefListEditor::cancel() {
    m_codeFocus = false;
    if (m_state == ListState::Looking) return;
    if (m_transaction) m_data.rollback();
    m_transaction = false;
    toLooking();
}

void RefListEditor::remove() {
    m_codeFocus = false;
    if (!m_table || !shown(RefControl::DeleteEntity)) return;
    if (m_table->onRow()) {
        const QString question = QStringLiteral("Conferma l'eliminazione di \r") + m_table->text(kCode).trimmed() +
                                 QStringLiteral(" - ") + m_table->text(kDescription).trimmed() + QStringLiteral(" ?") +
                                 QStringLiteral("\r\r") + cardsCarryingText(m_table->text(kDescription));
        // Anything but SUCCESS, including no decision function at all, deletes nothing.
        if (m_decision && m_decision(question) == SUCCESS) {
            const SaveResult saved =
                runSave(m_data, SaveOperation::Deletion, {m_table}, [this] { return m_table->markDeleted(); });
            reportSave(m_prompter, saved);
        }
    }
    // Whether or not the row was deleted, the list returns to its first row and the buffer
    // follows.
    m_table->first();
    refresh();
}

} // namespace zev
