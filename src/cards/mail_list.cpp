#include "cards/mail_list.h"

#include "cards/slot_checks.h"
#include "infobase/database.h"
#include "infobase/schema.h"
#include "platform/prompter.h"
#include "core/decision_result.h"
#include "core/session.h"

#include <QSet>
#include <algorithm>

namespace zev {

namespace {

constexpr int kFirstGroupSize = 30;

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
    QStringList addresses;
    if (event < 1 || event > kEvents) {
        if (result) *result = DbResult::error(QStringLiteral("no event %1").arg(event));
        return addresses;
    }
    const Dialect& d = db.dialect();
    const QString nn = schema::slotNumber(event);
    QString where = QStringLiteral("deleted = 0 AND %1 = 1 AND trim(%2) <> ''")
                        .arg(d.quote(QStringLiteral("e") + nn), d.quote(QStringLiteral("email")));
    if (onlyUnanswered)
        where += QStringLiteral(" AND %1 = 0 AND %2 = 0")
                     .arg(d.quote(QStringLiteral("ce") + nn), d.quote(QStringLiteral("cn") + nn));
    QSet<QString> seen;
    const DbResult r = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                     .arg(d.quote(QStringLiteral("email")), d.quote(QStringLiteral("contatto")), where),
                                 {}, [&](const Database::RowReader& row) {
                                     const QString address = row.text(0).trimmed();
                                     if (address.isEmpty()) return;
                                     // Mail systems do not tell addresses apart by letter case: one entry per address.
                                     const QString folded = address.toCaseFolded();
                                     if (seen.contains(folded)) return;
                                     seen.insert(folded);
                                     addresses.append(address);
                                 });
    if (result) *result = r;
    if (!r) return {};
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

bool makeEventMailList(Database& db, Session& session, Prompter& prompter, const MailListDecide& decide, int event) {
    const bool onlyUnanswered = decide && decide(mailListQuestion()) == SUCCESS;
    DbResult r;
    const QStringList addresses = mailListAddresses(db, event, onlyUnanswered, &r);
    if (!r) {
        prompter.exclamation(
            QStringLiteral("Messaggio per l'Utente"),
            QStringLiteral("Lettura delle schede momentaneamente non possibile.\rRiprovare più tardi ..."));
        return false;
    }
    session.gs_toemaillist = mailListText(addresses);
    prompter.stop(mailListCountMessage(int(addresses.size())));
    return true;
}

} // namespace zev
