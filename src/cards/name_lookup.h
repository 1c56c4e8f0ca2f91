#pragma once
// The name lookup `fis_anagrafico`: the user types the beginning of a surname (run together with the name) or
// of an organisation, and the card file jumps to the first matching card at every key. This is the window's
// logic as a state machine over typed keys; it works directly on the session's card table, so the card it
// leaves current is the card chosen, and the order it last set stays in force there.
#include "infobase/tables/table.h"
#include "core/decision_result.h"

#include <QString>

namespace zev {

// The opening modes: position by surname and name (tag v1), by organisation (tag v2); any other value
// positions nowhere and opens on the first card.
inline constexpr int kLookupByName = 1;
inline constexpr int kLookupByOrganisation = 2;

// The key codes the search boxes understand; a printable key is its own character code.
namespace lookup_key {
inline constexpr int Delete = 7;
inline constexpr int Up = 5;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Down = 24;
inline constexpr int Escape = 27;
inline constexpr int Blank = 32;
inline constexpr int Backspace = 127;
} // namespace lookup_key

// The characters a search box takes: "." to "z", the blank and the apostrophe.
bool isLookupPrintable(int code);

enum class LookupBox { Names, Organisation };

// What the lookup gives its caller: SUCCESS when a card was chosen (FAIL otherwise), and the cnt_ide of the card
// current in the card table afterwards, 0 when no card is current.
struct LookupResult {
    int result = FAIL;
    qint64 cardId = 0;
};

// What the window shows for the current card: surname, name, and after a slash the organisation.
QString currentCardLine(const Row& row);
// The key the card form and the call card open the lookup with: the current card's v1 key.
QString lookupItemOf(const Table& cards);

class NameLookup {
public:
    // What the window has to do after a key.
    enum class Action {
        None,       // the key was ignored
        Redraw,     // the text or the current card may have changed
        FocusOther, // Tab: the focus moves into the other search box
        Chosen,     // Enter: close, a card is chosen
        Cancelled,  // Esc: close, the card to return to is current again
    };

    explicit NameLookup(Table& cards);

    // Opening: remembers the caller's card as the one to return to and positions the list.
    void open(int mode, const QString& item);

    // A search box receives the focus: its order comes into force and the current card becomes the one to
    // return to on cancel. The card shown does not change.
    void enterBox(LookupBox box);
    // A key typed in the box that has the focus.
    Action press(int code);

    // The list's own moves, one card up or down, never past the first or the last card.
    void stepUp();
    void stepDown();
    // A click on a row of the list makes its card current.
    void pickCard(qint64 rid);
    // The list's Enter or double click, and its Esc.
    void choose();
    void cancel();
    // The window's close box: nothing is chosen and the card current now stays.
    void closeWithoutChoice();
    // The " Ente" heading: the surname-and-name box is cleared (the window then moves the focus into it).
    void clearNames() { m_names.clear(); }

    Table& cards() { return m_cards; }
    const Table& cards() const { return m_cards; }
    LookupBox box() const { return m_box; }
    QString text(LookupBox box) const { return box == LookupBox::Names ? m_names : m_organisation; }
    // Where the text cursor stands in the box that has the focus: always at the end of its text.
    int cursorPosition() const { return text(m_box).size(); }
    QString orderLabel() const;
    const QString& holdValue() const { return m_holdValue; }
    int lastKeyPressed() const { return m_lastKey; }
    qint64 returnRid() const { return m_returnRid; }
    bool chosen() const { return m_chosen; }
    // SUCCESS when a card was chosen, FAIL otherwise.
    int result() const;

private:
    QString& boxText() { return m_box == LookupBox::Names ? m_names : m_organisation; }
    Action typeCharacter(int code);
    Action removeLast();
    Action arrow(bool up);
    // Prefix search of the order in force from its beginning, with near positioning; a found card also
    // becomes the card to return to, as the focus comes back into the box.
    bool searchFor(const QString& text, bool endsWithBlank);

    Table& m_cards;
    LookupBox m_box = LookupBox::Names;
    QString m_names;
    QString m_organisation;
    QString m_holdValue;
    int m_lastKey = 0;
    qint64 m_returnRid = 0;
    bool m_chosen = false;
};

// Seeks the first card whose key in the order in force begins with `prefix`, taken as it stands: a blank at
// its end is part of it. Without such a card the cursor stands on the first card after `prefix`, or at
// end-of-file. Answers whether a card was found.
bool seekKeyPrefix(Table& cards, const QString& prefix);

} // namespace zev
