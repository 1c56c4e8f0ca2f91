#pragma once
// A call register on a fresh information base: a session, a test prompter, a fixed clock, and calls stored as
// another day's work left them.
#include "calls/call_card.h"
#include "calls/call_register.h"
#include "core/decision_result.h"
#include "core/session.h"
#include "infobase/tables/table.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QTest>
#include <memory>

namespace zev::test {

inline QDateTime at(int day, int hour, int minute = 0, int second = 0, int month = 12) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

struct CallDesk {
    Workplace place;
    Session session;
    TestPrompter prompter;
    FakeClock clock{at(22, 9)};
    bool valid = false;

    CallDesk() {
        valid = place.open();
        session.gs_username = QStringLiteral("ROSSI");
    }
    Table& calls() { return place.table(QStringLiteral("cagenda")); }
    Table& cards() { return place.cards(); }

    // Stores a call made at `when` and answers its row id.
    qint64 addCall(const QDateTime& when, const QString& cognome = QStringLiteral("VERDI"), qint64 card = 0,
                   const QString& forwhat = {}) {
        Table& t = calls();
        t.append();
        t.setValue(QStringLiteral("when"), when);
        t.setValue(QStringLiteral("cognome"), cognome);
        t.setValue(QStringLiteral("cnt_rif"), card);
        t.setValue(QStringLiteral("forwhat"), forwhat);
        if (!t.commit()) return 0;
        return t.rid();
    }
    // How many rows not marked deleted a table holds, as storage has them (another workstation reads them).
    qint64 stored(const QString& table) {
        Station other(place.infoFolder());
        return other.valid() ? other.table(table).count() : -1;
    }
};

} // namespace zev::test
