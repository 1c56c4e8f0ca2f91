/*
 * Builds the copy texts of a card by extension: the name and office block grows into the address,
 * then the contacts, then the notes, so a change to an early piece shows in the later texts too.
 * Copying works from the text handed in, not from the card.
 */
#include "cards/card_copy.h"

#include "infobase/connection/paths.h"
#include "infobase/tables/row.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/table.h"
#include "platform/clipboard.h"
#include "platform/prompter.h"

#include <QDir>

namespace zev {

namespace {

const QChar kCr(u'\r');

QString field(const Row& card, const QString& name) {
    return card.text(name).trimmed();
}

// Notes typed in a text box break lines with line feeds; the copy texts break them with carriage returns.
QString withCarriageReturns(const QString& text) {
    // The pairs go first: replacing lone line feeds before them would turn "\r\n" into two
    // carriage returns, an extra empty line. "a\r\nb\nc" becomes "a\rb\rc".
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(u'\n', kCr);
}

} // namespace

// Only a blank starts a new word, so "ANNA-MARIA" gives "Anna-maria" and "d'angelo" gives
// "D'angelo".
QString properName(const QString& text) {
    QString out = text.toLower();
    bool wordStart = true;
    for (QChar& c : out) {
        if (c == u' ') {
            wordStart = true;
            continue;
        }
        if (wordStart) c = c.toUpper();
        wordStart = false;
    }
    return out;
}

// The separators are fixed, so an empty `titolo` leaves the name line starting with a blank: "
// Anna ROSSI".
std::array<QString, kCardCopyTexts> cardCopyTexts(const Row& card) {
    const QString nameLine = field(card, fields::contatto::titolo) + u' ' +
                             properName(field(card, fields::contatto::nome)) + u' ' +
                             field(card, fields::contatto::cognome).toUpper();
    const QString text1 = nameLine + kCr + field(card, fields::contatto::carica) + kCr +
                          field(card, fields::contatto::ente) + kCr + field(card, fields::contatto::ufficio);
    // Held without a closing line break because text 3 continues from it with its own; text 2 gets
    // its break only when the array is filled.
    const QString address = text1 + kCr + field(card, fields::contatto::indirizzo) + kCr +
                            field(card, fields::contatto::cap) + u' ' + field(card, fields::contatto::citta);
    const QString text3 = address + kCr + QStringLiteral("Tel. Uff.: ") + field(card, fields::contatto::teluff) + kCr +
                          QStringLiteral("Tel. Dir.: ") + field(card, fields::contatto::telcasa) + kCr +
                          QStringLiteral("Mobile   : ") + field(card, fields::contatto::cell) + kCr +
                          QStringLiteral("email    : ") + field(card, fields::contatto::email) + kCr +
                          QStringLiteral("website  : ") + field(card, fields::contatto::website);
    const QString heading = QStringLiteral("* NOTE ") + QString(50, u'-') + QStringLiteral("  ");
    // The first break ends the website line and the second makes the empty line above the heading.
    const QString text4 = text3 + kCr + kCr + heading + kCr + withCarriageReturns(field(card, fields::contatto::note));
    return {text1, address + kCr, text3, text4};
}

void copyCardText(const QString& boxText, Clipboard& clipboard, Prompter& prompter) {
    clipboard.setText(withCarriageReturns(boxText));
    prompter.notice(QString(), QString::fromUtf8(kCardCopiedText), kCardCopiedNoticeMs);
}

} // namespace zev
