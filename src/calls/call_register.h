#pragma once
// The call register `ucm_agenda` as its list and its record card share it: the period of days (`ago_dal`,
// `ago_al`), the calls of the period in storage order, and the call current in the register's table. The record
// card browses within the same period and order.
#include "infobase/result.h"

#include <QDate>
#include <QList>
#include <QString>

namespace zev {

class Clock;
class DataSession;
class Row;
class Table;

// "Chi": title, surname and name, each without surrounding blanks, joined by single blanks (empty ones left out).
QString callWho(const Row& call);
// The second line of the list's delete question: the call's date and time, " - ", and who.
QString callDeleteLine(const Row& call);
// The day key of a bound ("yyyyMMdd"); an empty date gives the empty text, an open bound.
QString periodDayKey(const QDate& day);

class CallRegister {
public:
    // `calls` is the session's cagenda table; the period starts at today.
    CallRegister(Table& calls, const Clock& clock);

    Table& calls() { return m_calls; }
    const Clock& clock() const { return m_clock; }

    // Both bounds today, as at every opening of the list.
    void resetToToday();
    const QDate& from() const { return m_from; }
    const QDate& to() const { return m_to; }
    // An invalid (empty) date is an open bound.
    void setFrom(const QDate& day) { m_from = day; }
    void setTo(const QDate& day) { m_to = day; }

    // Reads the calls of the period again (rows added or deleted elsewhere appear or go); on failure the list is
    // empty and the failure answered.
    DbResult reload();
    const DbResult& lastRead() const { return m_read; }
    int count() const { return int(m_rids.size()); }
    qint64 ridAt(int index) const { return index >= 0 && index < m_rids.size() ? m_rids.at(index) : 0; }
    int indexOf(qint64 rid) const { return int(m_rids.indexOf(rid)); }

    // The calls of the period before and after a call in storage order, also for a call outside the period
    // (one just added on another day); 0 when there is none.
    qint64 before(qint64 rid) const;
    qint64 after(qint64 rid) const;

    // Makes a call of the period current in the table: the first one, the one at `index`, or by row id; false
    // (the table at end-of-file) when there is none.
    bool first();
    bool goToIndex(int index) { return goTo(ridAt(index)); }
    bool goTo(qint64 rid);
    // Whether the table stands on a call that is not marked deleted.
    bool onCall() const;

private:
    Table& m_calls;
    const Clock& m_clock;
    QDate m_from;
    QDate m_to;
    QList<qint64> m_rids;
    DbResult m_read;
};

} // namespace zev
