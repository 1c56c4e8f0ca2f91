#pragma once
// Browsing the card file: the header lines of a card, the count messages, the steps to the previous and next
// card with their two end messages, and the category view filter.
#include <QString>

namespace zev {

class Prompter;
class Row;
class Table;
struct Session;

// The header lines of the form.
QString infoBaseLine(const QString& infoFolder); // cwbi
QString cardCaption(const Row& card);            // the window caption: SURNAME NAME
QString cardCodeText(const Row& card);           // CardCode: the card id, 0 for none
QString creationStamp(const Row& card);          // Creation
QString modificationStamp(const Row& card);      // Modification
inline constexpr char kCardFormVersion[] = "Versione 3.5 - Ult. Agg.: 31/07/2018";
inline constexpr char kCountingText[] = "...";

QString totalCountMessage(qint64 cards);
QString categoryCountMessage(qint64 cards);

// The label of the view filter box and its colour: green when on, red when off, each dark enough to read on the
// window's background; the words say the same.
QString viewFilterLabel(bool on);
inline constexpr char kFilterOnColour[] = "#006400";
inline constexpr char kFilterOffColour[] = "#c00000";

// The card file as the form opens it: order v1 (the current card stays), no view filter, gs_filter empty.
// A table that stands on no card yet shows the first one. Answers the opening count message, taken from the
// table's own size (cards marked deleted but not yet removed included), or the read failure line.
QString openCardFile(Table& cards, Session& session);

// When the last read of `cards` failed (a damaged page, a base out of reach), shows that the information base
// needs its verification, with the reason, and answers true: the cards are not fewer, they could not be read.
bool reportReadFailure(const Table& cards, Prompter& prompter);
// The count line when the count could not be read.
QString readFailureLine(const Table& cards);

// The previous or next card of the order and selection in force. At either end the card stays (at end-of-file
// the last card is shown) and the end message is shown; a read that fails is told as such and the card stays.
// Answers whether the cursor moved to another card.
bool showPreviousCard(Table& cards, Prompter& prompter);
bool showNextCard(Table& cards, Prompter& prompter);

// The category view filter: only cards whose upper-trimmed categoria equals the upper-trimmed description
// exactly. Sets gs_filter, shows the first card of the selection and answers the category count message.
QString applyCategoryFilter(Table& cards, Session& session, const QString& description);
// Removes it: gs_filter empty, every card not marked deleted, the first one shown; answers the total message.
QString removeCategoryFilter(Table& cards, Session& session);
// Removes it and keeps the card shown (one the name lookup chose outside the category); answers the total message.
QString dropCategoryFilter(Table& cards, Session& session);
// The count message of the selection browsed now: the category's when a category is applied, else the total of the
// cards not marked deleted.
QString currentCountMessage(Table& cards, const Session& session);

// The `v1` key of a card, with which the name lookup opens on it.
QString nameLookupKey(const Row& card);

// The message of Modify, Delete and Duplicate when the form shows no card.
inline constexpr char kNoCardText[] = "Nessuna scheda in visione.";

} // namespace zev
