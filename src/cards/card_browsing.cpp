/*
 * Steps a Table cursor through the card file and turns what it finds into the lines the form
 * shows. The category view filter is held twice, as the selection on the Table and as text in
 * `gs_filter`; the functions that set or remove it change both together, and `currentCountMessage`
 * picks its wording from the text alone. A step that answers false can mean the end of the file or
 * a failed read, so `readFailed()` is asked before an end message is shown.
 */
#include "cards/card_browsing.h"

#include "core/save_messages.h"
#include "infobase/tables/filter.h"
#include "infobase/tables/keys.h"
#include "infobase/tables/table.h"
#include "infobase/tables/schema.h"
#include "platform/prompter.h"
#include "core/session.h"
#include "utilities/dates.h"
#include "utilities/texts.h"

namespace zev {

namespace {
const QString kCategoria = fields::contatto::categoria;
} // namespace

QString infoBaseLine(const QString& infoFolder) {
    return QStringLiteral("Base Informativa di Lavoro: ") + infoFolder.trimmed();
}

// Without a card the caption is a single blank, the same text as for a card whose two names are
// empty.
QString cardCaption(const Row& card) {
    if (card.isNull()) return QStringLiteral(" ");
    return upperTrim(card.text(fields::contatto::cognome)) + QLatin1Char(' ') +
           upperTrim(card.text(fields::contatto::nome));
}

QString cardCodeText(const Row& card) {
    return QString::number(card.isNull() ? 0 : card.integer(fields::contatto::cnt_ide));
}

// Without a card both gaps stay empty and the fixed words remain: "Creata da  il ".
QString creationStamp(const Row& card) {
    const QString by = card.isNull() ? QString() : card.text(fields::contatto::createdby).trimmed();
    const QString when = card.isNull() ? QString() : dateTimeText(card.dateTime(fields::contatto::created));
    return QStringLiteral("Creata da ") + by + QStringLiteral(" il ") + when;
}

QString modificationStamp(const Row& card) {
    const QString by = card.isNull() ? QString() : card.text(fields::contatto::modifyby).trimmed();
    const QString when = card.isNull() ? QString() : dateTimeText(card.dateTime(fields::contatto::modify));
    return QStringLiteral("Modificata da ") + by + QStringLiteral(" il ") + when;
}

QString totalCountMessage(qint64 cards) {
    return QStringLiteral("Sono presenti in TOTALE ") + QString::number(cards) +
           QStringLiteral(" schede nell'archivio.");
}

QString categoryCountMessage(qint64 cards) {
    return QStringLiteral("Sono presenti ") + QString::number(cards) +
           QStringLiteral(" schede aventi questa categoria.");
}

QString viewFilterLabel(bool on) {
    return on ? QStringLiteral("Filtro Visualizzazione ATTIVATO")
              : QStringLiteral("Filtro Visualizzazione DISATTIVATO");
}

QString openCardFile(Table& cards, Session& session) {
    session.gs_filter.clear();
    if (!cards.filter().isEmpty()) cards.clearFilter();
    cards.setOrder(QStringLiteral("v1"));
    if (!cards.onRow()) cards.first();
    if (cards.readFailed()) return readFailureLine(cards);
    // The count is itself a read, so it is taken before `readFailed()` is asked again; otherwise a
    // failure here would be shown as a number.
    const qint64 n = cards.reccount();
    return cards.readFailed() ? readFailureLine(cards) : totalCountMessage(n);
}

// Keeps only the part of the message before its first carriage return, because the count line has
// room for one line; a message without one is kept whole.
QString readFailureLine(const Table& cards) { return readFailureMessage(cards.lastError()).section(QLatin1Char('\r'), 0, 0); }

bool reportReadFailure(const Table& cards, Prompter& prompter) {
    if (!cards.readFailed()) return false;
    showReadFailure(prompter, cards.lastError());
    return true;
}

bool showPreviousCard(Table& cards, Prompter& prompter) {
    if (cards.previous()) return true;
    // Must come before the end-of-file handling: a page that can't be read would otherwise be
    // announced as the first card.
    if (reportReadFailure(cards, prompter)) return false;
    // Past the top: come back to the first card, which stays shown.
    cards.next();
    prompter.stop(QStringLiteral("Prima Scheda dell'Archivio"));
    return false;
}

bool showNextCard(Table& cards, Prompter& prompter) {
    if (cards.next()) return true;
    if (reportReadFailure(cards, prompter)) return false;
    // Past the end (also when the cursor stood there already): the last card is shown again.
    cards.previous();
    prompter.stop(QStringLiteral("Ultima Scheda dell'Archivio"));
    return false;
}

// The description is normalised once and the same text goes to `gs_filter` and to the filter: "
// Fornitori " selects the cards of "FORNITORI".
QString applyCategoryFilter(Table& cards, Session& session, const QString& description) {
    session.gs_filter = upperTrim(description);
    cards.setFilter(Filter::sameText(kCategoria, session.gs_filter));
    const qint64 n = cards.count();
    if (cards.readFailed()) return readFailureLine(cards);
    // The card shown before may lie outside the new selection, so the cursor moves to the first
    // card inside it.
    cards.first();
    return cards.readFailed() ? readFailureLine(cards) : categoryCountMessage(n);
}

QString removeCategoryFilter(Table& cards, Session& session) {
    session.gs_filter.clear();
    cards.clearFilter();
    const qint64 n = cards.count();
    if (cards.readFailed()) return readFailureLine(cards);
    cards.first();
    return cards.readFailed() ? readFailureLine(cards) : totalCountMessage(n);
}

// Unlike `removeCategoryFilter` it doesn't call `first()`, which would lose the card just chosen.
QString dropCategoryFilter(Table& cards, Session& session) {
    session.gs_filter.clear();
    cards.clearFilter();
    return totalCountMessage(cards.count());
}

QString currentCountMessage(Table& cards, const Session& session) {
    const qint64 n = cards.count();
    return session.gs_filter.isEmpty() ? totalCountMessage(n) : categoryCountMessage(n);
}

// No card gives an empty key.
QString nameLookupKey(const Row& card) {
    if (card.isNull()) return {};
    return keys::nameKey(card.text(fields::contatto::cognome), card.text(fields::contatto::nome));
}

} // namespace zev
