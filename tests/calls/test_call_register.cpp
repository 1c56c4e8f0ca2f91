// The period of the call register: which calls a pair of days lists, in which order, and that they are found
// through the index of the day key rather than by reading the register.
#include "calls/call_register.h"
#include "infobase/queries/call_queries.h"
#include "infobase/connection/paths.h"
#include "test_call_fixture.h"

using namespace zev;
using namespace zev::test;

// Stores calls through a CallDesk, sets a first and last day on a CallRegister, calls reload() and
// checks the list that results. The register works on the same Table object as the test, so
// goToIndex() and first() move the row that d.calls() then reads. The desk's clock is fixed at 22
// December 2026, which is therefore the period of a new register. Two tests go round the register:
// one calls callsOfPeriod() on a connection of its own to look at the query plans, the other
// formats a Row held in memory.
class TestCallRegister : public QObject {
    Q_OBJECT
private slots:
    void periodListsTheDaysFromFirstToLast_data();
    void periodListsTheDaysFromFirstToLast();
    void rowsStandInStorageOrder();
    void deletedCallsAreNotListed();
    void neighboursOfACallOutsideThePeriod();
    void periodIsFoundThroughTheDayIndex();
    void whoJoinsTheNamesWithSingleBlanks();
};

void TestCallRegister::periodListsTheDaysFromFirstToLast_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("listed"); // the surnames, in storage order
    const QDate today(2026, 12, 22);
    QTest::newRow("today, as at opening") << today << today << "TODAY0000,TODAY2359";
    // The calls at this border are one second apart, 23:59:59 on the 21st and 00:00:00 on the
    // 22nd, so a period must cover whole days and nothing of the next.
    QTest::newRow("23:59 of the last day in, 00:00 of the next out")
        << today.addDays(-1) << today.addDays(-1) << "YESTERDAY2359";
    QTest::newRow("two days") << today.addDays(-1) << today << "YESTERDAY2359,TODAY0000,TODAY2359";
    // A reversed pair is neither swapped nor an error: reload() still has to succeed, with no
    // rows.
    QTest::newRow("first day after the last: empty") << today << today.addDays(-1) << "";
    // A null date leaves that end of the period open.
    QTest::newRow("open first day") << QDate() << today.addDays(-1) << "LASTYEAR,YESTERDAY2359";
    QTest::newRow("open last day") << today << QDate() << "TODAY0000,TODAY2359,TOMORROW";
    QTest::newRow("both open") << QDate() << QDate() << "LASTYEAR,YESTERDAY2359,TODAY0000,TODAY2359,TOMORROW";
}

void TestCallRegister::periodListsTheDaysFromFirstToLast() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, listed);
    CallDesk d;
    QVERIFY(d.valid);
    // Same day and month as today but a year earlier: it would show up under today if the year did
    // not count.
    d.addCall(QDateTime(QDate(2025, 12, 22), QTime(10, 0)), QStringLiteral("LASTYEAR"));
    d.addCall(at(21, 23, 59, 59), QStringLiteral("YESTERDAY2359"));
    d.addCall(at(22, 0, 0, 0), QStringLiteral("TODAY0000"));
    d.addCall(at(22, 23, 59, 0), QStringLiteral("TODAY2359"));
    d.addCall(at(23, 0, 0, 0), QStringLiteral("TOMORROW"));

    CallRegister reg(d.calls(), d.clock);
    QCOMPARE(reg.from(), QDate(2026, 12, 22));
    QCOMPARE(reg.to(), QDate(2026, 12, 22));
    reg.setFrom(from);
    reg.setTo(to);
    QVERIFY(reg.reload());
    QStringList names;
    for (int i = 0; i < reg.count(); ++i) {
        // Moves the shared table to the listed row, which is why the surname can be read from
        // d.calls() on the next line.
        QVERIFY(reg.goToIndex(i));
        names << d.calls().text(QStringLiteral("cognome"));
    }
    QCOMPARE(names.join(QLatin1Char(',')), listed);
}

void TestCallRegister::rowsStandInStorageOrder() {
    // A call begun earlier on one workstation but stored after one begun later stands after it.
    CallDesk d;
    QVERIFY(d.valid);
    d.addCall(at(22, 11), QStringLiteral("LATER"));
    d.addCall(at(22, 9), QStringLiteral("EARLIER"));
    CallRegister reg(d.calls(), d.clock);
    QVERIFY(reg.reload());
    QCOMPARE(reg.count(), 2);
    QVERIFY(reg.first());
    QCOMPARE(d.calls().text(QStringLiteral("cognome")), QStringLiteral("LATER"));
}

void TestCallRegister::deletedCallsAreNotListed() {
    CallDesk d;
    QVERIFY(d.valid);
    d.addCall(at(22, 9), QStringLiteral("UNO"));
    const qint64 two = d.addCall(at(22, 10), QStringLiteral("DUE"));
    QVERIFY(d.calls().gotoRid(two));
    QVERIFY(d.calls().markDeleted());
    QVERIFY(d.calls().commit());
    CallRegister reg(d.calls(), d.clock);
    QVERIFY(reg.reload());
    QCOMPARE(reg.count(), 1);
    // A call that is not listed cannot be gone to, and the failed attempt leaves the register on
    // no call.
    QVERIFY(!reg.goTo(two));
    QVERIFY(!reg.onCall());
}

void TestCallRegister::neighboursOfACallOutsideThePeriod() {
    CallDesk d;
    QVERIFY(d.valid);
    const qint64 a = d.addCall(at(20, 9));
    // Stored between the two listed calls, so its row id lies between theirs although its day is
    // outside the period; neighbours are found by row id.
    const qint64 outside = d.addCall(at(22, 9));
    const qint64 b = d.addCall(at(20, 10));
    CallRegister reg(d.calls(), d.clock);
    reg.setFrom(QDate(2026, 12, 20));
    reg.setTo(QDate(2026, 12, 20));
    QVERIFY(reg.reload());
    QCOMPARE(reg.count(), 2);
    QCOMPARE(reg.before(outside), a);
    QCOMPARE(reg.after(outside), b);
    // 0 means that there is no neighbour on that side.
    QCOMPARE(reg.before(a), qint64(0));
    QCOMPARE(reg.after(b), qint64(0));
}

void TestCallRegister::periodIsFoundThroughTheDayIndex() {
    CallDesk d;
    QVERIFY(d.valid);
    if (d.place.onServer()) QSKIP("the query plans of the file store; the server plans its own");
    // The days run from 1 to 28 and start again, so day 5 gets the calls of i = 4 and i = 32, and
    // days lie on both sides of it for the open periods.
    for (int i = 0; i < 60; ++i) d.addCall(at(1 + i % 28, 9 + i % 8));
    DbResult opened;
    auto db = Database::openSqlite(paths::infoBaseFile(d.place.infoFolder()), {false, false, 2}, &opened);
    QVERIFY2(db, qPrintable(opened.text));
    // Gathers the statistics SQLite's planner weighs, so that the plans are chosen for the filled
    // table.
    QVERIFY(db->exec(QStringLiteral("ANALYZE")));
    const QList<std::pair<QString, QString>> periods{{QStringLiteral("20261205"), QStringLiteral("20261205")},
                                                     {QString(), QStringLiteral("20261205")},
                                                     {QStringLiteral("20261205"), QString()}};
    for (const auto& [from, to] : periods) {
        const CallRids found = callsOfPeriod(*db, from, to);
        QVERIFY(found.result);
        QVERIFY(!found.rids.isEmpty());
        // In an open period the index yields day by day, which would put i = 28, again day 1,
        // before i = 1; the row ids must still come out ascending.
        QVERIFY(std::is_sorted(found.rids.begin(), found.rids.end()));
    }
    int checked = 0;
    for (const QString& sqlText : db->selectTexts()) {
        if (!sqlText.contains(QLatin1String("\"cagenda\"")) || !sqlText.startsWith(QLatin1String("SELECT"))) continue;
        QStringList plan;
        // Column 3 of SQLite's query plan rows is the readable detail, such as a line beginning
        // with SEARCH or SCAN.
        QVERIFY(db->select(QStringLiteral("EXPLAIN QUERY PLAN ") + sqlText, {},
                           [&](const Database::RowReader& row) { plan << row.text(3); }));
        const QString shown = sqlText + QStringLiteral("\n  ") + plan.join(QStringLiteral("\n  "));
        // A search of the day index over the period's range, reading nothing but the index.
        QVERIFY2(plan.join(QLatin1Char(' ')).contains(QLatin1String("COVERING INDEX cagenda_v2")), qPrintable(shown));
        // Needed beside the check above, because a covering index can also be scanned from end to
        // end.
        for (const QString& line : plan) QVERIFY2(!line.startsWith(QLatin1String("SCAN")), qPrintable(shown));
        ++checked;
    }
    // Each period must have left one statement to explain; without this count the loop could pass
    // having checked nothing.
    QCOMPARE(checked, periods.size());
}

void TestCallRegister::whoJoinsTheNamesWithSingleBlanks() {
    Row call(&schema::cagenda());
    call.set(QStringLiteral("titolo"), QStringLiteral(" Dott. "));
    call.set(QStringLiteral("cognome"), QStringLiteral("ROSSI  "));
    call.set(QStringLiteral("nome"), QStringLiteral("  Mario"));
    call.set(QStringLiteral("when"), at(22, 15, 4, 5));
    QCOMPARE(callWho(call), QStringLiteral("Dott. ROSSI Mario"));
    QCOMPARE(callDeleteLine(call), QStringLiteral("22-12-2026 03:04:05 PM - Dott. ROSSI Mario"));
    // An empty part must not leave its separating blank in front of the surname.
    call.set(QStringLiteral("titolo"), QString());
    QCOMPARE(callWho(call), QStringLiteral("ROSSI Mario"));
}

QTEST_GUILESS_MAIN(TestCallRegister)
#include "test_call_register.moc"
