#pragma once
// The notes window `usm_zev_note` on the current card: its free notes read and written outside the card's
// editing mode, and stored when the window closes. Its transaction lies inside the card form's when the form is
// adding or modifying a card, so that the card's Cancel takes the notes away with it.
#include "infobase/result.h"

#include <QString>

namespace zev {

class DataSession;
class InfoBase;
class Table;
struct Session;

// "Annotazioni di " followed by the trimmed name, a blank and the trimmed surname of the card.
QString notesCaption(const Table& cards);

class CardNotes {
public:
    // Opens the notes of the current card of contatto and begins the window's transaction. In a consult-only session,
    // or with no card to show, the notes can only be read and no transaction is begun.
    CardNotes(const Session& session, InfoBase& infoBase);
    // A transaction still open (the window went without its button) is rolled back.
    ~CardNotes();
    CardNotes(const CardNotes&) = delete;
    CardNotes& operator=(const CardNotes&) = delete;

    bool readOnly() const { return m_readOnly; }
    QString caption() const;
    // The notes as the card's row holds them, its buffered changes included.
    QString notes() const;

    enum class Outcome { Stored, ReadOnly, Failed };
    // "Alt+X": `text` into the card's row, then every pending change of contatto is committed (no stamp is set) and
    // the transaction ended. A failed commit rolls the transaction back and answers Failed: nothing is stored, and
    // a new call begins a new transaction and tries again.
    Outcome close(const QString& text);
    bool transactionOpen() const { return m_open; }
    // Why the last close failed.
    const DbResult& failure() const { return m_failure; }

private:
    Table* m_cards = nullptr;
    DataSession& m_data;
    bool m_readOnly = true;
    bool m_open = false;
    DbResult m_failure;
};

} // namespace zev
