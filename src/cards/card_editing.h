#pragma once
// The editing operations of the card form on the session's current card: Add, Modify, Confirm, Cancel, Delete
// and Duplicate. Add and Modify begin a transaction that stays open through the whole edit, until Confirm
// stores the card or Cancel rolls it back; Delete and Duplicate run their own transaction inside one operation.
#include "cards/card_form_state.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace zev {

class Clock;
class DataSession;
class Prompter;
class Table;
struct Session;

// The confirmation questions of Delete and Duplicate.
inline constexpr char kDeleteQuestion[] = "Conferma l'eliminazione della scheda in visione ? ";
inline constexpr char kCloneQuestion[] = "Conferma la CLONAZIONE della scheda in visione ? ";

// ":CLONE dd-mm-yyyy - hh:mm:ss" of a moment, 24-hour clock.
QString cloneSuffix(const QDateTime& moment);
// The trimmed text followed by the suffix, cut to the field's width.
QString clonedText(const QString& text, int width, const QDateTime& moment);

class CardEditing {
public:
    // The confirmation dialog: SUCCESS or FAIL.
    using Decide = std::function<int(const QString& question)>;
    // The menu bar switch (BASE_BASE while a card is edited, BASE_CONTEXT afterwards).
    using MenuSwitch = std::function<void(const QString& context)>;

    CardEditing(Table& cards, DataSession& data, Prompter& prompter, const Clock& clock, const Session& session,
                MenuSwitch menuSwitch);

    CardFormState state() const { return m_state; }

    // A blank new card, current, in a transaction of its own; false without the insert right.
    bool beginAdd();
    // Modifying the card shown, read again first so that the user edits what is stored now. Without a card shown
    // it says so and changes nothing; false then, and without the change right.
    bool beginModify();

    enum class Confirmed {
        Stored,  // the card is stored; the form is browsing again
        Refused, // a slot check failed, its message was shown; nothing was stored
        Failed,  // the commit failed, its message was shown; the edit and its transaction go on
    };
    Confirmed confirm();
    // Rolls the edit back: a new card is dropped and the first card of the order shown; a modified card shows its
    // stored values again.
    void cancel();

    // Marks the card shown deleted after the confirmation, and shows the card before it (the new first card when
    // it was the first). Answers whether a card was deleted.
    bool remove(const Decide& decide);
    // Stores a copy of the card shown after the confirmation, with a new number, without its notes and with the
    // clone suffix on its surname and name; the copy is shown. Answers whether it was stored.
    bool duplicate(const Decide& decide);

private:
    bool cardShown();
    void switchMenu(const char* context);

    Table& m_cards;
    DataSession& m_data;
    Prompter& m_prompter;
    const Clock& m_clock;
    const Session& m_session;
    MenuSwitch m_menuSwitch;
    CardFormState m_state = CardFormState::Looking;
    // The save counter as stored when the edit began: a second Confirm after a failed one counts one store.
    qint64 m_storedHowmany = 0;
};

} // namespace zev
