// The first administrator of a new information base: the row it gets, the input it refuses, and its dialog.
#include "access/first_admin.h"
#include "access/login_rules.h"
#include "access/password_store.h"
#include "access/ui/first_admin_dialog.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zev;

namespace {

// Reads the users back through a cursor of its own, so the checks look at what the base holds and
// not at values a test has just set. The list is empty both for a table without rows and when the
// cursor cannot be opened, so tests that expect a row check the size before they call first().
QList<Row> storedUsers(test::Workplace& w) {
    QList<Row> rows;
    std::unique_ptr<Table> cursor = w.infoBase().openCursor(QStringLiteral("users"));
    if (!cursor) return rows;
    for (bool on = cursor->first(); on; on = cursor->next())
        rows << cursor->row();
    return rows;
}

// Fills in the code and the password alone; the other fields of the attempt keep their defaults.
LoginAttempt attempt(const QString& code, const QString& password) {
    LoginAttempt a;
    a.userCode = code;
    a.password = password;
    return a;
}

} // namespace

// Qt Test runs a slot ending in _data first and then calls the slot of the same name once per row.
// The tests share no state: they open a Workplace of their own, so they can be run singly or
// reordered.
class TestFirstAdmin : public QObject {
    Q_OBJECT

private slots:
    void createsAnAdministratorWhoCanLogIn();
    void onlyDeletedRowsCountAsEmpty();
    void refusesInput_data();
    void refusesInput();
    void refusesASecondAdministratorOfOneCode();
    void dialogCreates();
    void dialogRefuses_data();
    void dialogRefuses();
    void dialogCancelStoresNothing();
};

// Follows one administrator the whole way: created from untidy input, read back column by column,
// then admitted by decideLogin on the same table.
void TestFirstAdmin::createsAnAdministratorWhoCanLogIn() {
    test::Workplace w;
    QVERIFY(w.open());
    QVERIFY(usersTableEmpty(w.infoBase()));
    // The hour, minute and second are single digits on purpose: utime must come out as "07:08:09",
    // which shows both the zero padding and that the time is taken from the clock passed in.
    FakeClock clock(QDateTime(QDate(2021, 9, 23), QTime(7, 8, 9)));
    const DbResult r = createAdministrator(w.infoBase(), w.session(), QStringLiteral(" admin "),
                                           QStringLiteral(" mario rossi "), QStringLiteral("chiave"), clock);
    QVERIFY2(r.ok(), qPrintable(r.text));
    // The session must be back at depth 0, so a creation that raised the depth and did not lower
    // it again would be caught here.
    QCOMPARE(w.session().depth(), 0);
    QVERIFY(!usersTableEmpty(w.infoBase()));

    const QList<Row> rows = storedUsers(w);
    QCOMPARE(rows.size(), 1);
    const Row& row = rows.first();
    QCOMPARE(row.text(QStringLiteral("uname")), QStringLiteral("ADMIN"));
    QCOMPARE(row.text(QStringLiteral("luname")), QStringLiteral("MARIO ROSSI"));
    QCOMPARE(row.text(QStringLiteral("uprofile")), QStringLiteral("AMMINISTRATORE"));
    // The comparison stops after six characters, so the test says nothing about what the column
    // may hold beyond them.
    QCOMPARE(row.text(QStringLiteral("urights")).left(6), QStringLiteral("111111"));
    QCOMPARE(row.date(QStringLiteral("vdal")), QDate(2021, 9, 23));
    // Validity starts on the clock's day and runs to 9999-12-31, in practice without an end.
    QCOMPARE(row.date(QStringLiteral("val")), QDate(9999, 12, 31));
    QCOMPARE(row.date(QStringLiteral("udata")), QDate(2021, 9, 23));
    QCOMPARE(row.text(QStringLiteral("utime")), QStringLiteral("07:08:09"));
    // This checks the form of the stored value; that it belongs to the password is shown by the
    // login below.
    QVERIFY(isArgon2idDigest(row.text(QStringLiteral("upass"))));

    // The password was given as "chiave" and is tried as "CHIAVE", so letter case must not count.
    // The clock still stands on 23 September 2021, the row's vdal, so the first day of validity
    // must already admit.
    const LoginDecision d = decideLogin(&w.table(QStringLiteral("users")),
                                        attempt(QStringLiteral("ADMIN"), QStringLiteral("CHIAVE")), clock);
    QCOMPARE(d.record.status, DialogStatus::Confirmed);
    QCOMPARE(d.record.role, QStringLiteral("AMMINISTRATORE"));
    QCOMPARE(d.record.rights, QStringLiteral("111111"));
    // A digest that has just been made must not be reported as due for hashing again.
    QVERIFY(!d.needsRehash);
}

// usersTableEmpty has to look past rows marked as deleted; a plain row count would still give 1
// here.
void TestFirstAdmin::onlyDeletedRowsCountAsEmpty() {
    test::Workplace w;
    QVERIFY(w.open());
    FakeClock clock;
    // The empty name is deliberate: unlike the code and the password, it is not required.
    QVERIFY(
        createAdministrator(w.infoBase(), w.session(), QStringLiteral("ADMIN"), QString(), QStringLiteral("X"), clock));
    Table& users = w.table(QStringLiteral("users"));
    QVERIFY(users.first());
    QVERIFY(users.markDeleted());
    // The mark is committed before the question is asked, because usersTableEmpty gets the
    // information base and not this table object.
    QVERIFY(users.commit());
    QVERIFY(usersTableEmpty(w.infoBase()));
}

// An empty message marks input that must be accepted; the test derives the result and the number
// of stored rows from it.
void TestFirstAdmin::refusesInput_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty code") << ""
                                << "CHIAVE"
                                << "Specificare il Codice Utente !!!";
    // Blanks are trimmed before the check, so three of them give the same message as no code at
    // all.
    QTest::newRow("blank code") << "   "
                                << "CHIAVE"
                                << "Specificare il Codice Utente !!!";
    // One character over the limit of 20; the last row of this table covers the limit itself.
    QTest::newRow("code of 21 characters") << QString(21, QLatin1Char('A')) << "CHIAVE"
                                           << "Il Codice Utente non può superare i 20 caratteri !!!";
    QTest::newRow("empty password") << "ADMIN"
                                    << ""
                                    << "Specificare una Password !!!";
    QTest::newRow("blank password") << "ADMIN"
                                    << "    "
                                    << "Specificare una Password !!!";
    // Typed length is 2 + 20 + 1 = 23, but 20 remain after trimming, so the limit must be applied
    // to the trimmed code.
    QTest::newRow("code of 20 characters, blanks around") << "  " + QString(20, QLatin1Char('A')) + " "
                                                          << "CHIAVE"
                                                          << "";
}

// Puts the same input to the check alone and to the creation, which must agree: a refused input
// gives the same text from both and leaves no row behind.
void TestFirstAdmin::refusesInput() {
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, message);
    test::Workplace w;
    QVERIFY(w.open());
    FakeClock clock;
    QCOMPARE(administratorInputProblem(code, password), message);
    const DbResult r = createAdministrator(w.infoBase(), w.session(), code, QStringLiteral("NOME"), password, clock);
    QCOMPARE(r.ok(), message.isEmpty());
    if (!message.isEmpty()) QCOMPARE(r.text, message);
    QCOMPARE(storedUsers(w).size(), message.isEmpty() ? 1 : 0);
    QCOMPARE(w.session().depth(), 0);
}

// A duplicate is the same code together with the same role. ADMIN as CONSULTAZIONE leaves room for
// ADMIN as administrator, and a further administrator of that code is refused.
void TestFirstAdmin::refusesASecondAdministratorOfOneCode() {
    test::Workplace w;
    QVERIFY(w.open());
    FakeClock clock;
    InfoBase& ib = w.infoBase();
    Table& users = w.table(QStringLiteral("users"));
    // The same code with another role does not stand in the way.
    users.append();
    users.setValue(QStringLiteral("uname"), QStringLiteral("ADMIN"));
    users.setValue(QStringLiteral("uprofile"), QStringLiteral("CONSULTAZIONE"));
    QVERIFY(users.commit());
    // One row is already stored, so this also shows that createAdministrator does not itself
    // insist on an empty table.
    QVERIFY(createAdministrator(ib, w.session(), QStringLiteral("ADMIN"), QString(), QStringLiteral("UNO"), clock));
    // The code is given in small letters: it has to be brought to capitals before the search for a
    // duplicate, or "admin" would pass as a new user.
    const DbResult second =
        createAdministrator(ib, w.session(), QStringLiteral("admin"), QString(), QStringLiteral("DUE"), clock);
    QVERIFY(!second.ok());
    QCOMPARE(second.text, QStringLiteral("Utente Autorizzato già presente !"));
    // The two rows are the CONSULTAZIONE one and the first administrator.
    QCOMPARE(storedUsers(w).size(), 2);
}

// Widgets are looked up by object name, so these names are part of what the dialog must keep:
// findChild gives null for a name that no longer exists.
void TestFirstAdmin::dialogCreates() {
    test::Workplace w;
    QVERIFY(w.open());
    TestPrompter prompter;
    FakeClock clock;
    FirstAdminDialog d(w.infoBase(), prompter, clock, QString());
    d.show();
    QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("userCode")), QStringLiteral("admin"));
    QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("userName")), QStringLiteral("mario rossi"));
    QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("password")), QStringLiteral("chiave"));
    // Typed in capitals against "chiave" above: the two fields must count as equal whatever the
    // letter case.
    QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("passwordAgain")), QStringLiteral("CHIAVE"));
    QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("sigla")), QStringLiteral(" mr"));
    QCOMPARE(d.findChild<QLineEdit*>(QStringLiteral("password"))->echoMode(), QLineEdit::Password);
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("confirm")), Qt::LeftButton);
    QVERIFY(prompter.verifyDone());
    QVERIFY(d.created());
    QVERIFY(!d.isVisible());
    const QList<Row> rows = storedUsers(w);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().text(QStringLiteral("uname")), QStringLiteral("ADMIN"));
    QCOMPARE(rows.first().text(QStringLiteral("luname")), QStringLiteral("MARIO ROSSI"));
    // The date and time arguments are left empty, so a digest that needed the row's udata or utime
    // to be checked would be refused here.
    QVERIFY(checkPassword(QStringLiteral("CHIAVE"), rows.first().text(QStringLiteral("upass")), {}, {}).accepted);
    // With its initials, the user editor can later change it.
    QCOMPARE(rows.first().text(QStringLiteral("sigla")).trimmed(), QStringLiteral("MR"));
}

// The test never fills in the initials, so they are missing in all rows. The messages therefore
// also fix the order of the checks: code, password, equality of the two passwords, and the
// initials last.
void TestFirstAdmin::dialogRefuses_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("message");
    QTest::newRow("no code") << ""
                             << "CHIAVE"
                             << "CHIAVE"
                             << "Specificare il Codice Utente !!!";
    QTest::newRow("no password") << "ADMIN"
                                 << ""
                                 << ""
                                 << "Specificare una Password !!!";
    QTest::newRow("passwords differ") << "ADMIN"
                                      << "CHIAVE"
                                      << "CHIAVI"
                                      << "Le due Chiavi di Accesso NON SONO UGUALI !";
    // An empty repetition is reported as a difference, not as a missing password.
    QTest::newRow("second password missing") << "ADMIN"
                                             << "CHIAVE"
                                             << ""
                                             << "Le due Chiavi di Accesso NON SONO UGUALI !";
    QTest::newRow("no initials") << "ADMIN"
                                 << "CHIAVE"
                                 << "CHIAVE"
                                 << "Specificare la Sigla !!!";
}

void TestFirstAdmin::dialogRefuses() {
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, again);
    QFETCH(QString, message);
    test::Workplace w;
    QVERIFY(w.open());
    TestPrompter prompter;
    FakeClock clock;
    FirstAdminDialog d(w.infoBase(), prompter, clock, QString());
    d.show();
    // The expected prompt has to be registered before the click, because the click runs the
    // dialog's handler before it returns.
    prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"), message);
    QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("userCode")), code);
    QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("password")), password);
    QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("passwordAgain")), again);
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("confirm")), Qt::LeftButton);
    QVERIFY(prompter.verifyDone());
    // The dialog stays with what was typed, and nothing is stored.
    QVERIFY(d.isVisible());
    QVERIFY(!d.created());
    QCOMPARE(d.findChild<QLineEdit*>(QStringLiteral("userCode"))->text(), code);
    QVERIFY(usersTableEmpty(w.infoBase()));
}

// The initials are left out and no prompt is expected: Cancel must close without running the input
// checks, which would otherwise complain about them.
void TestFirstAdmin::dialogCancelStoresNothing() {
    test::Workplace w;
    QVERIFY(w.open());
    TestPrompter prompter;
    FakeClock clock;
    FirstAdminDialog d(w.infoBase(), prompter, clock, QString());
    d.show();
    QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("userCode")), QStringLiteral("ADMIN"));
    QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("password")), QStringLiteral("CHIAVE"));
    QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("passwordAgain")), QStringLiteral("CHIAVE"));
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QVERIFY(!d.created());
    QVERIFY(usersTableEmpty(w.infoBase()));
    QVERIFY(prompter.verifyDone());
}

// The dialog tests create widgets and so need the QApplication that QTEST_MAIN sets up in a Qt
// Widgets build; the guiless variant would not do.
QTEST_MAIN(TestFirstAdmin)
#include "test_first_admin.moc"
