/*
 * Builds the copy texts by extending one another, from the name block to the whole card, and puts
 * a box's text on the clipboard. The row is read only while building; copying works on the text it
 * is handed.
 */
#include "cards/card_copy.h"

#include "infobase/paths.h"
#include "infobase/row.h"
#include "infobase/schema.h"
#include "infobase/table.h"
#include "platform/clipboard.h"
#include "platform/prompter.h"

#include <QDir>

namespace zev {

namespace {

const QChar kCr(u'\r');

QString field(const Row& card, const char* name) {
    return card.text(QString::fromLatin1(name)).trimmed();
}

// Notes typed in a text box break lines with line feeds; the copy texts break them with carriage returns.
QString withCarriageReturns(const QString& text) {
    // Pairs are replaced first; the other way round, "\r\n" would become two returns and show an
    // extra empty line.
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(u'\n', kCr);
}

} // namespace

QString properName(const QString& text) {
    QString out = text.toLower();
    bool wordStart = true;
    for (QChar& c : out) {
        // Only a blank starts a new word, so "JEAN-PAUL" becomes "Jean-paul".
        if (c == u' ') {
            wordStart = true;
            continue;
        }
        if (wordStart) c = c.toUpper();
        wordStart = false;
    }
    return out;
}

std::array<QString, kCardCopyTexts> cardCopyTexts(const Row& card) {
    const QString nameLine =
        field(card, "titolo") + u' ' + properName(field(card, "nome")) + u' ' + field(card, "cognome").toUpper();
    const QString text1 =
        nameLine + kCr + field(card, "carica") + kCr + field(card, "ente") + kCr + field(card, "ufficio");
    // Kept without a final return because text 3 goes on from here with its own; text 2 gets one
    // added when returned.
    const QString address =
        text1 + kCr + field(card, "indirizzo") + kCr + field(card, "cap") + u' ' + field(card, "citta");
    const QString text3 = address + kCr + QStringLiteral("Tel. Uff.: ") + field(card, "teluff") + kCr +
                          QStringLiteral("Tel. Dir.: ") + field(card, "telcasa") + kCr + QStringLiteral("Mobile   : ") +
                          field(card, "cell") + kCr + QStringLiteral("email    : ") + field(card, "email") + kCr +
                          QStringLiteral("website  : ") + field(card, "website");
    const QString heading = QStringLiteral("* NOTE ") + QString(50, u'-') + QStringLiteral("  ");
    const QString text4 = text3 + kCr + kCr + heading + kCr + withCarriageReturns(field(card, "note"));
    return {text1, address + kCr, text3, text4};
}

void copyCardText(const QString& boxText, Clipboard& clipboard, Prompter& prompter) {
    clipboard.setText(withCarriageReturns(boxText));
    prompter.notice(QString(), QString::fromUtf8(kCardCopiedText), kCardCopiedNoticeMs);
}

} // namespace zev
