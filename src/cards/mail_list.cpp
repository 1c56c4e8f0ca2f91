/*
 * Builds the mail list of one event as text and puts it into the session's e-mail cart in place of
 * what was there. makeEventMailList drives the work: the user's answer sets the filter,
 * mailListAddresses reads, cleans and sorts the addresses, and mailListText lays them out in
 * numbered groups. The cart is written only after the read has succeeded.
 */
#include "cards/mail_list.h"

#include "cards/slot_checks.h"
#include "core/decision_result.h"
#include "core/session.h"
#include "infobase/queries/card_queries.h"
#include "platform/prompter.h"

#include <QSet>
#include <algorithm>

namespace zev {

namespace {

constexpr int kFirstGroupSize = 30;

// Ends in a carriage return, so the addresses start on the line below the header.
QString groupHeader(int group) {
    return QStringLiteral("Gruppo ") + QString::number(group) + QLatin1Char(' ') + QString(87, QLatin1Char('-')) +
           QLatin1Char('\r');
}

} // namespace

QString mailListQuestion() {
    return QStringLiteral(
        "Alt+X = Considera sono quelli che NON HANNO CONFERMATO\rAlt+A = Considera tutti gli invitati");
}

QStringList mailListAddresses(Database& db, int event, bool onlyUnanswered, DbResult* result) {
    const InviteeAddresses found = inviteeAddresses(db, event, onlyUnanswered);
    if (result) *result = found.result;
    // An empty list can also mean that no card matched, so a caller that must tell the two apart
    // has to pass `result`.
    if (!found.result) return {};
    QStringList addresses;
    QSet<QString> seen;
    for (const QString& stored : found.addresses) {
        const QString address = stored.trimmed();
        if (address.isEmpty()) continue;
        // Mail systems do not tell addresses apart by letter case: one entry per address.
        const QString folded = address.toCaseFolded();
        if (seen.contains(folded)) continue;
        seen.insert(folded);
        addresses.append(address);
    }
    std::sort(addresses.begin(), addresses.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return addresses;
}

QString mailListText(const QStringList& addresses) {
    QString text = groupHeader(1);
    int counter = 0;
    int group = 1;
    bool first = true;
    for (const QString& address : addresses) {
        ++counter;
        // The address that opens a later group is not counted: group 1 holds 30 addresses, every later one 31.
        if (counter > kFirstGroupSize) {
            // With 62 addresses, 1 to 30 fall in group 1, the 31st resets the counter and opens
            // group 2, which runs to the 61st, and the 62nd opens group 3.
            counter = 0;
            ++group;
            text += QStringLiteral("\r\r\r") + groupHeader(group) + address;
        } else {
            if (!first) text += QStringLiteral(", ");
            text += address;
        }
        first = false;
    }
    return text;
}

QString mailListCountMessage(int addresses) {
    return QStringLiteral("La MAIL LIST per l'evento creata ha ") + QString::number(addresses) +
           QStringLiteral(" elementi.");
}

bool makeEventMailList(Database& db, Session& session, Prompter& prompter, const MailListDecide& decide, int event,
                       const std::function<void()>& showCart) {
    // Without a `decide` callback, or with an answer other than SUCCESS, the list takes in all the
    // invitees.
    const bool onlyUnanswered = decide && decide(mailListQuestion()) == SUCCESS;
    DbResult r;
    const QStringList addresses = mailListAddresses(db, event, onlyUnanswered, &r);
    if (!r) {
        prompter.exclamation(
            QStringLiteral("Messaggio per l'Utente"),
            QStringLiteral("Lettura delle schede momentaneamente non possibile.\rRiprovare più tardi ..."));
        return false;
    }
    // With no addresses the cart still receives the header line of group 1, so its text is not
    // empty.
    session.gs_toemaillist = mailListText(addresses);
    if (showCart) showCart();
    prompter.stop(mailListCountMessage(int(addresses.size())));
    return true;
}

} // namespace zev
