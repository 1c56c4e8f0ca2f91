#pragma once
// What the dialog `gsets` does to the data, without widgets: one transaction from the dialog's opening to its
// closing, holding the changed settings and every event reset confirmed meanwhile, so that they are stored
// together or not at all.
#include "events/global_settings.h"
#include "infobase/transactions/data_session.h"
#include "infobase/tables/table.h"

#include <memory>

namespace zev {

class InfoBase;
class Prompter;

// Why a reset is refused while a card is being added or changed on this workstation.
inline constexpr char kCardBeingEditedReason[] =
    "Motivo: su questa stazione di lavoro una scheda è in modifica: confermarla o annullarla prima.";

class GlobalSettingsEdit {
public:
    // Reads the settings row and begins the transaction.
    explicit GlobalSettingsEdit(InfoBase& infoBase);
    // An edit still open is abandoned.
    ~GlobalSettingsEdit();
    GlobalSettingsEdit(const GlobalSettingsEdit&) = delete;
    GlobalSettingsEdit& operator=(const GlobalSettingsEdit&) = delete;

    bool isOpen() const { return m_open; }
    // The settings as they were read when the edit began.
    const GlobalSettings& settings() const { return m_read; }

    // Resets event 1..10 on every card as a nested transaction. When it cannot be stored no card changes, the
    // deletion failure is shown and the answer is false; the edit stays open either way. While a card is being
    // added or changed on this workstation the reset is refused with that reason, and the card table stays on it.
    bool resetEvent(int event, Prompter& prompter);
    // Stores the settings and ends the transaction, which makes the resets permanent too. When the settings
    // cannot be stored the transaction is rolled back, resets included, and the change failure is shown.
    // The edit is over in both cases; answers whether it was stored.
    bool save(const GlobalSettings& settings, Prompter& prompter);
    // Leaves without storing: the transaction is rolled back, resets included.
    void abandon();

private:
    void finish();

    InfoBase& m_infoBase;
    // The edit's own transactions, apart from the session's: the dialog may be opened while a card is being
    // edited, and cancelling that card must not undo what was stored here, nor may storing here store the card.
    DataSession m_session;
    std::unique_ptr<Table> m_gmemory;
    std::unique_ptr<Table> m_cards;
    GlobalSettings m_read;
    bool m_open = false;
};

} // namespace zev
