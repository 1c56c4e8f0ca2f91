/*
 * Goes through a card's event answers in two passes and turns the first failure into an Italian
 * message. Nothing is shown or changed here: the caller gets the text and decides what to do with
 * it.
 */
#include "cards/slot_checks.h"

#include "infobase/tables/row.h"
#include "infobase/tables/schema.h"

namespace zev {

namespace {

// The event must lie in 1..kCheckedEvents because it indexes the array as event - 1: 3 gives
// "terzo", while 6 would read past the end.
QString ordinal(int event) {
    static const char* const names[kCheckedEvents] = {"primo", "secondo", "terzo", "quarto", "quinto"};
    return QString::fromLatin1(names[event - 1]);
}

QString bothAnswersMessage(int event) {
    // The first event's text has its own wording.
    if (event == 1)
        return QStringLiteral("Le conferme per il primo evento sono incongruenti. Scegliere una sola opzione.");
    return QStringLiteral("La conferma per il %1 evento sono incongruenti. Scegliere una sola opzione.")
        .arg(ordinal(event));
}

QString noPersonsMessage(int event) {
    return QStringLiteral("La conferma positiva per il %1 evento non ha un numero di persone specificato. "
                          "Inserire il numero di persone.")
        .arg(ordinal(event));
}

} // namespace

QString slotCheckMessage(const Row& card) {
    // Every slot is checked for both answers before any slot is checked for the number of persons.
    for (int e = 1; e <= kCheckedEvents; ++e) {
        const QString nn = schema::slotNumber(e);
        if (card.flag(fields::contatto::cn + nn) && card.flag(fields::contatto::ce + nn)) return bothAnswersMessage(e);
    }
    // Reached only when no slot holds both answers. With persons missing in slot 1 and both
    // answers in slot 4, the message is about slot 4.
    for (int e = 1; e <= kCheckedEvents; ++e) {
        const QString nn = schema::slotNumber(e);
        // A count of 0 matters only beside the ce flag.
        if (card.integer(fields::contatto::np + nn) == 0 && card.flag(fields::contatto::ce + nn))
            return noPersonsMessage(e);
    }
    return {};
}

QString invalidSlotDateMessage(int event) {
    return QStringLiteral(
               "La data dell'evento %1 non è una data valida.\rScriverla come giorno-mese-anno (gg-mm-aaaa).")
        .arg(event);
}

} // namespace zev
