/*
 * Takes one scan from typed text to the words shown at the door. cardOfCode reads the card number,
 * recordScan stores the scan and gives a verdict, and describe turns that verdict into tone,
 * headline and detail; the tone in turn fixes the exit code. A text that is no card number is
 * refused before the database is touched, and its result carries no scan id.
 */
#include "checkin/door_scan.h"

#include "core/save_messages.h"
#include "infobase/tables/schema.h"

namespace zev::checkin {

std::optional<qint64> cardOfCode(const QString& code) {
    const QString digits = code.trimmed();
    const TableDef& cards = schema::contatto();
    // The limit comes from the table definition, so it follows a change of the field's width.
    // Leading zeros count towards it: "007" uses three places and reads as card 7.
    const int width = cards.field(cards.fieldIndex(fields::contatto::cnt_ide)).width;
    if (digits.isEmpty() || digits.size() > width) return std::nullopt;
    // Compared with the plain digits 0 to 9, since QChar::isDigit would also accept digits of
    // other scripts.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const qint64 number = digits.toLongLong();
    // Refuses "000", and also a number too large for 64 bits, for which toLongLong answers 0.
    if (number <= 0) return std::nullopt;
    return number;
}

int DoorResult::exitCode() const {
    switch (tone) {
    case Tone::Welcome: return 0;
    case Tone::Repeat: return 3;
    case Tone::Refusal: return 4;
    // A stored scan counts as a success, like an entry.
    case Tone::Stored: return 0;
    case Tone::Failure: return 1;
    }
    return 1;
}

QString personsText(int persons) {
    return persons == 1 ? QStringLiteral("1 persona") : QStringLiteral("%1 persone").arg(persons);
}

QString whoText(const CardAtDoor& card) {
    QStringList name;
    // Empty parts are dropped before joining, so a card without a title gets no leading blank.
    for (const QString& part : {card.titolo, card.nome, card.cognome})
        if (!part.isEmpty()) name << part;
    QStringList parts{name.join(QLatin1Char(' '))};
    if (!card.ente.isEmpty()) parts << card.ente;
    parts << personsText(card.persons);
    return parts.join(QStringLiteral(" – "));
}

DoorResult describe(const ScanOutcome& outcome) {
    using V = ScanOutcome::Verdict;
    using T = DoorResult::Tone;
    DoorResult out;
    out.outcome = outcome;
    // The store's result is looked at before the verdict, which is used only when the store
    // succeeded.
    if (!outcome.result) {
        out.tone = T::Failure;
        out.headline = QStringLiteral("Ingresso non registrato");
        out.detail = reasonText(outcome.result);
        return out;
    }
    switch (outcome.verdict) {
    case V::Entered:
        out.tone = T::Welcome;
        out.headline = QString::fromUtf8(kWelcome);
        out.detail = whoText(outcome.card);
        break;
    case V::Repeat:
        out.tone = T::Repeat;
        out.headline = QStringLiteral("Già presente dalle %1, ingresso %2")
                           .arg(outcome.firstAt.time().toString(QStringLiteral("HH:mm")), outcome.firstEntrance);
        out.detail = whoText(outcome.card);
        break;
    case V::NotInvited:
        out.tone = T::Refusal;
        out.headline = QString::fromUtf8(kNotInvited);
        out.detail = whoText(outcome.card);
        break;
    case V::NotFound:
        out.tone = T::Refusal;
        out.headline = QString::fromUtf8(kNotFound);
        // Only the card number is shown for a card that is missing or deleted, not the name and
        // persons.
        out.detail = QStringLiteral("Scheda n. %1").arg(outcome.card.card);
        break;
    case V::Deleted:
        out.tone = T::Refusal;
        out.headline = QString::fromUtf8(kDeleted);
        out.detail = QStringLiteral("Scheda n. %1").arg(outcome.card.card);
        break;
    case V::Known:
        out.tone = T::Stored;
        out.headline = QString::fromUtf8(kAlreadyRecorded);
        break;
    }
    return out;
}

DoorResult scanAtDoor(Database& db, const DoorPlace& place, const QString& code, const QDateTime& when,
                      QString scanId) {
    const std::optional<qint64> card = cardOfCode(code);
    if (!card) {
        DoorResult out;
        out.tone = DoorResult::Tone::Refusal;
        out.headline = QString::fromUtf8(kInvalidCode);
        return out;
    }
    // Settled before the record is filled, so that the record and the result carry the same id.
    if (scanId.isEmpty()) scanId = newScanId();
    ScanRecord scan;
    scan.card = *card;
    scan.slot = place.slot;
    scan.station = place.station;
    scan.scanId = scanId;
    scan.when = when;
    scan.entrance = place.entrance;
    scan.user = place.user;
    DoorResult out = describe(recordScan(db, scan));
    // describe does not set the scan id, so it is added afterwards.
    out.scanId = scanId;
    return out;
}

} // namespace zev::checkin
