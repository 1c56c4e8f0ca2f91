/*
 * Turns a period of days into the ordered row ids of its calls and moves the shared table among
 * them. reload fills the id list from the two day keys; before, after and first answer from that
 * list, so it has to run again after a bound changes. Row id 0 stands for no call.
 */
#include "calls/call_register.h"

#include "infobase/queries/call_queries.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/table.h"
#include "infobase/tables/schema.h"
#include "platform/clock.h"
#include "utilities/dates.h"

#include <algorithm>

namespace zev {

QString callWho(const Row& call) {
    // Blank parts are skipped before joining, so a call with only a surname gets no leading or
    // trailing blank.
    QStringList parts;
    for (const QString& field : {fields::cagenda::titolo, fields::cagenda::cognome, fields::cagenda::nome}) {
        const QString part = call.text(field).trimmed();
        if (!part.isEmpty()) parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

QString callDeleteLine(const Row& call) {
    return dateTimeText(call.dateTime(fields::cagenda::when)) + QStringLiteral(" - ") + callWho(call);
}

QString periodDayKey(const QDate& day) { return day.isValid() ? day.toString(QStringLiteral("yyyyMMdd")) : QString(); }

CallRegister::CallRegister(Table& calls, const Clock& clock) : m_calls(calls), m_clock(clock) {
    // The register walks the table in storage order, with the period as its only restriction.
    m_calls.setOrder(QString());
    m_calls.clearFilter();
    resetToToday();
}

void CallRegister::resetToToday() {
    m_from = m_clock.today();
    m_to = m_from;
}

DbResult CallRegister::reload() {
    CallRids found = callsOfPeriod(m_calls.database(), periodDayKey(m_from), periodDayKey(m_to));
    m_rids = std::move(found.rids);
    m_read = found.result;
    return m_read;
}

// The binary search needs ascending ids. With 3, 7 and 9 held, before(7) gives 3, before(8) gives
// 7 although 8 is not held, and before(3) gives 0.
qint64 CallRegister::before(qint64 rid) const {
    auto it = std::lower_bound(m_rids.cbegin(), m_rids.cend(), rid);
    return it == m_rids.cbegin() ? 0 : *(it - 1);
}

qint64 CallRegister::after(qint64 rid) const {
    auto it = std::upper_bound(m_rids.cbegin(), m_rids.cend(), rid);
    return it == m_rids.cend() ? 0 : *it;
}

bool CallRegister::first() { return goTo(ridAt(0)); }

bool CallRegister::goTo(qint64 rid) {
    if (rid != 0 && m_calls.gotoRid(rid)) return true;
    // Standing on no call: the card shows nothing rather than a call outside the period.
    if (m_calls.last()) m_calls.next();
    return false;
}

bool CallRegister::onCall() const { return m_calls.onRow() && !m_calls.row().deleted; }

} // namespace zev
