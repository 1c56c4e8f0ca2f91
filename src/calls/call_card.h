#pragma once
// The call record card `ucm_scheda_evento` without its window: its three states, the controls of each, and the
// commands that browse, add, modify and delete calls of the register's period. Aggiungi and Modifica begin a
// transaction that stays open until Conferma stores the call (and the card made from it, in the same commit of
// the information base) or Annulla rolls it back.
#include <QChar>
#include <QString>
#include <functional>

namespace zev {

class CallRegister;
class Clock;
class DataSession;
class Prompter;
class Table;
struct Session;

enum class CallCardState {
    Looking, // browsing; status "Visione"
    Editing, // modifying the call shown; status "Modifica"
    Adding,  // entering a new call; status "Inserimento"
};

// The opening modes the list passes.
inline constexpr int kCallAdd = 1;
inline constexpr int kCallModify = 2;

struct CallButtonLook {
    QString caption; // "Alt+P"
    QString toolTip;
};

struct CallCardControls {
    QString statusLabel; // the word with five blanks on each side
    bool addButton;      // NewEntity
    bool modifyButton;   // ModifyEntity
    bool killButton;     // KillEntity
    bool closeButton;    // CloseExit
    bool searchButton;   // SelectGuy
    bool newContact;     // newguy
    bool fieldsEditable; // titolo, cognome, nome, forwhat, fordesc
    CallButtonLook previous; // PreviousEntity: Precedente or Conferma
    CallButtonLook next;     // NextEntity: Successivo or Annulla
};
CallCardControls callCardControls(CallCardState state, const Session& session);

bool mayAddCalls(const Session& session);
bool mayModifyCalls(const Session& session);
bool mayDeleteCalls(const Session& session);

class CallCard {
public:
    // The confirmation dialog: SUCCESS or FAIL.
    using Decide = std::function<int(const QString& question)>;
    // The name lookup in its surname-and-name mode, opened at a `v1` key on the session's card table, which it
    // leaves on the card chosen: SUCCESS when one was chosen, FAIL otherwise.
    using Lookup = std::function<int(const QString& v1Key)>;

    // `cards` is the session's contatto table: the lookup works on it and a new card is added to it.
    CallCard(CallRegister& calls, Table& cards, DataSession& data, Prompter& prompter, const Clock& clock,
             const Session& session);
    ~CallCard();

    CallCardState state() const { return m_state; }
    // Opening with mode 1 adds, with mode 2 modifies the call current in the register; any other mode browses.
    void open(int mode);

    bool beginAdd();
    // Modifying the call shown, read again first; without a call it says so and changes nothing.
    bool beginModify();
    // Buffers a typed field of the call (titolo, cognome, nome, forwhat, fordesc); `when` is never edited.
    bool setField(const QString& field, const QString& value);
    // Ricerca: ties the call to the card chosen in the lookup, or unties it when none was chosen.
    void search(const Lookup& lookup);
    bool newContact() const { return m_newContact; }
    void setNewContact(bool ticked) { m_newContact = ticked; }

    enum class Confirmed {
        Stored,  // stored; browsing again
        Refused, // "Nuovo Contatto" found the person in the card file; nothing stored, still adding
        Failed,  // the store failed, its message was shown; the edit and its transaction go on
    };
    Confirmed confirm();
    void cancel();
    // Deletes the call shown after the confirmation and shows the one before it.
    bool remove(const Decide& decide);
    // Browsing within the period; at either end the message is shown and the call stays.
    bool previous();
    bool next();
    // The card closes only from Looking.
    bool mayClose() const { return m_state == CallCardState::Looking; }

    Table& calls();

private:
    Confirmed confirmAddition();
    bool makeCard();
    // The card made for the call by a failed store, and the call's tie to it, go.
    void dropWaitingCard();
    bool callShown();

    CallRegister& m_register;
    Table& m_cards;
    DataSession& m_data;
    Prompter& m_prompter;
    const Clock& m_clock;
    const Session& m_session;
    CallCardState m_state = CallCardState::Looking;
    bool m_newContact = false;
    // The card made from the call being added and not yet stored (its temporary row id), so that a second
    // Conferma after a failed one makes no second card.
    qint64 m_newCard = 0;
};

} // namespace zev
