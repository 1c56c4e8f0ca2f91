#include "cards/name_lookup.h"

#include "infobase/tables/keys.h"
#include "infobase/tables/schema.h"

namespace zev {

namespace {
const QString kNamesOrder = QStringLiteral("v1");
const QString kOrganisationOrder = QStringLiteral("v2");
} // namespace

bool isLookupPrintable(int code) {
    return (code >= 46 && code <= 122) || code == lookup_key::Blank || code == 39;
}

QString currentCardLine(const Row& row) {
    if (row.isNull()) return QStringLiteral("   / ");
    return row.text(fields::contatto::cognome).trimmed() + QLatin1Char(' ') +
           row.text(fields::contatto::nome).trimmed() + QStringLiteral("  / ") +
           row.text(fields::contatto::ente).trimmed();
}

QString lookupItemOf(const Table& cards) {
    if (!cards.onRow()) return QString();
    return keys::nameKey(cards.text(fields::contatto::cognome), cards.text(fields::contatto::nome));
}

bool seekKeyPrefix(Table& cards, const QString& prefix) {
    const bool found = cards.seek(prefix, Table::Match::Prefix, true);
    if (keys::upperTrimmed(prefix) == prefix) return found;
    // The store trims what it seeks, so a typed blank at the end is honoured here: the keys that lack it (the
    // bare word, say) sort before the ones that have it, and are passed over.
    while (cards.onRow()) {
        const QString key = cards.keyOf(cards.row()).toString();
        if (keys::compareText(key, prefix) >= 0) return key.startsWith(prefix);
        if (!cards.next()) return false;
    }
    return false;
}

NameLookup::NameLookup(Table& cards) : m_cards(cards) {}

void NameLookup::open(int mode, const QString& item) {
    m_returnRid = m_cards.rid();
    m_cards.setOrder(kNamesOrder);
    if (mode != kLookupByName && mode != kLookupByOrganisation) {
        m_cards.first();
        return;
    }
    if (mode == kLookupByOrganisation) m_cards.setOrder(kOrganisationOrder);
    const QString key = keys::upperTrimmed(item);
    // The callers pass the current card's own key: the list then stays on that card, so that a homonym
    // earlier in the order does not take its place (and a cancel does not move the caller to another card).
    const bool alreadyThere = m_cards.onRow() && m_cards.keyOf(m_cards.row()).toString() == key;
    if (!alreadyThere && !m_cards.seek(key, Table::Match::Prefix, false)) m_cards.first();
}

void NameLookup::enterBox(LookupBox box) {
    m_box = box;
    m_cards.setOrder(box == LookupBox::Names ? kNamesOrder : kOrganisationOrder);
    m_returnRid = m_cards.rid();
}

QString NameLookup::orderLabel() const {
    return m_box == LookupBox::Names ? QStringLiteral(" per Cognome e Nome") : QStringLiteral("per Ente");
}

int NameLookup::result() const {
    return m_chosen ? SUCCESS : FAIL;
}

NameLookup::Action NameLookup::press(int code) {
    if (isLookupPrintable(code)) return typeCharacter(code);
    switch (code) {
    case lookup_key::Enter:
        boxText().clear();
        m_holdValue.clear();
        choose();
        return Action::Chosen;
    case lookup_key::Escape:
        boxText().clear();
        m_holdValue.clear();
        cancel();
        return Action::Cancelled;
    case lookup_key::Tab: {
        const LookupBox other = m_box == LookupBox::Names ? LookupBox::Organisation : LookupBox::Names;
        (other == LookupBox::Names ? m_names : m_organisation).clear();
        m_holdValue.clear();
        enterBox(other);
        return Action::FocusOther;
    }
    case lookup_key::Up:
        return arrow(true);
    case lookup_key::Down:
        return arrow(false);
    case lookup_key::Backspace:
    case lookup_key::Delete:
        return removeLast();
    default:
        return Action::None;
    }
}

NameLookup::Action NameLookup::typeCharacter(int code) {
    QString& text = boxText();
    // A blank typed between two words survives the trimming: it is put back before the next character.
    const bool afterBlank = m_lastKey == lookup_key::Blank;
    text = text.trimmed() + (afterBlank ? QStringLiteral(" ") : QString()) + QChar(code).toUpper();
    m_lastKey = code;
    const bool blank = code == lookup_key::Blank;
    if (searchFor(text, blank)) m_holdValue = text;
    return Action::Redraw;
}

NameLookup::Action NameLookup::removeLast() {
    QString& text = boxText();
    if (m_lastKey == lookup_key::Blank) {
        // Only the typed blank goes; the list stays where the blank put it.
        if (text.endsWith(QLatin1Char(' '))) text.chop(1);
        m_lastKey = 0;
        return Action::Redraw;
    }
    QString shortened = text.trimmed();
    shortened.chop(1);
    text = shortened;
    if (!shortened.isEmpty() && searchFor(shortened, false)) m_holdValue = shortened;
    return Action::Redraw;
}

NameLookup::Action NameLookup::arrow(bool up) {
    if (up)
        stepUp();
    else
        stepDown();
    enterBox(m_box);
    return Action::Redraw;
}

void NameLookup::stepUp() {
    // Before the first card the cursor would stand on no card: it comes back to the first.
    if (!m_cards.previous()) m_cards.next();
}

void NameLookup::stepDown() {
    if (!m_cards.next()) m_cards.previous();
}

bool NameLookup::searchFor(const QString& text, bool endsWithBlank) {
    const QString sought = keys::upperTrimmed(text) + (endsWithBlank ? QStringLiteral(" ") : QString());
    if (!seekKeyPrefix(m_cards, sought)) return false;
    enterBox(m_box);
    return true;
}

void NameLookup::pickCard(qint64 rid) {
    m_cards.gotoRid(rid);
}

void NameLookup::choose() {
    m_chosen = true;
}

void NameLookup::cancel() {
    m_chosen = false;
    if (!m_cards.gotoRid(m_returnRid)) m_cards.first();
}

void NameLookup::closeWithoutChoice() {
    m_chosen = false;
}

} // namespace zev
