// The decision of a login attempt over a real users table: every refusal with its message and status, the
// validity period, two rows of one code, the boxes, the re-storing of a legacy digest and the record layout.
#include "access/login_rules.h"
#include "access/password_store.h"
#include "access/sac_cryptor.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QTest>

using namespace zev;

namespace {

// The legacy digest depends on this date and time. addUser() stores them beside it, and the tests
// pass the same pair when they check that digest directly.
const QDate kLegacyDate(2021, 3, 4);
const QString kLegacyTime = QStringLiteral("08:15:30");

// Tests fill this by position, so the order of the members matters. The defaults give an active
// user with a current digest, and a test spells out only what it needs to differ.
struct UserRow {
    QString code;
    QString password;
    QString role = QStringLiteral("UTENTE OPERATIVO");
    QDate from = QDate(2020, 1, 1);
    QDate to = QDate(2030, 12, 31);
    // True stores the old digest with its fixed date and time; false stores one made by
    // hashPassword().
    bool legacy = false;
};

// Stores a user row the way the user administration would; answers its row id.
qint64 addUser(Table& users, const UserRow& u) {
    users.append();
    users.setValue(QStringLiteral("uname"), u.code);
    users.setValue(QStringLiteral("luname"), QStringLiteral("MARIO ROSSI"));
    users.setValue(QStringLiteral("uprofile"), u.role);
    // Four trailing blanks on purpose: the login record must give back 110100 without them.
    users.setValue(QStringLiteral("urights"), QStringLiteral("110100    "));
    users.setValue(QStringLiteral("sigla"), QStringLiteral("MR"));
    users.setValue(QStringLiteral("clist"), QStringLiteral("A01,B02"));
    users.setValue(QStringLiteral("vdal"), u.from);
    users.setValue(QStringLiteral("val"), u.to);
    if (u.legacy) {
        users.setValue(QStringLiteral("udata"), kLegacyDate);
        users.setValue(QStringLiteral("utime"), kLegacyTime);
        // The password is normalised before it enters the digest, and the date and time used are
        // the two values just stored. With any other pair in the row the digest could not be
        // recomputed at login.
        users.setValue(QStringLiteral("upass"), SAC_CRYPTOR(normalisedPassword(u.password), kLegacyDate, kLegacyTime));
    } else {
        users.setValue(QStringLiteral("udata"), QDate(2021, 1, 2));
        users.setValue(QStringLiteral("utime"), QStringLiteral("09:00:00"));
        users.setValue(QStringLiteral("upass"), hashPassword(u.password).value_or(QString()));
    }
    // 0 stands for failure, which lets callers wrap the call in QVERIFY.
    if (!users.commit()) return 0;
    return users.rid();
}

// The row as stored now, read through a cursor of its own.
Row storedRow(test::Workplace& w, qint64 rid) {
    // A separate cursor leaves the position of the table under test alone and does not show its
    // uncommitted edits.
    std::unique_ptr<Table> cursor = w.infoBase().openCursor(QStringLiteral("users"));
    if (!cursor || !cursor->gotoRid(rid)) return {};
    return cursor->row();
}

// Leaves the password change and the verification request at their defaults; tests that need them
// set them on the returned value.
LoginAttempt attempt(const QString& code, const QString& password) {
    LoginAttempt a;
    a.userCode = code;
    a.password = password;
    return a;
}

} // namespace

// Two entry points are tested. decideLogin() reads the table and reports in needsRehash that an
// old digest was met. attemptLogin() takes the session as well, stores the new digest and reports
// that in rehashed. Tests that look for writes use attemptLogin(); those that care only about the
// verdict mostly use decideLogin().
class TestLoginRules : public QObject {
    Q_OBJECT

private slots:
    void refusals_data();
    void refusals();
    void usersNotOpenKeepsDialogOpen();
    void admitsWithRecordFromRow();
    void validityPeriod_data();
    void validityPeriod();
    void firstRowOfCodeDecides();
    void verificationRequest_data();
    void verificationRequest();
    void passwordChangeAdmitsNobody();
    void legacyUpgradeAdmitsTheFirstTen_data();
    void legacyUpgradeAdmitsTheFirstTen();
    void newPasswordAfterUpgradeCountsWhole();
    void decisionAloneChangesNothing();
    void recordLayout();
    void recordFieldsCutToWidth();
};

void TestLoginRules::refusals_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QChar>("status");
    // The user code expected in the record. It is filled only when the attempt got as far as
    // looking the code up and the user was not out of his period.
    QTest::addColumn<QString>("recordCode");

    QTest::newRow("empty password") << "ROSSI"
                                    << ""
                                    << "Specificare una Password !!!" << QChar('2') << "";
    // Both the password and the code are bad, and the password message wins: the blank check comes
    // before the lookup. That is also why no code reaches the record.
    QTest::newRow("blank password, unknown code too") << "NESSUNO"
                                                      << "    "
                                                      << "Specificare una Password !!!" << QChar('2') << "";
    // Typed in lower case with a trailing blank, and reported raised and trimmed even though no
    // such user exists.
    QTest::newRow("unknown code") << "nessuno "
                                  << "SEGRETO"
                                  << "Nome Utente Errato !!!" << QChar('2') << "NESSUNO";
    // The row is marked deleted in the test body, and a deleted user must look just like one that
    // was never there.
    QTest::newRow("deleted row") << "CANCELLATO"
                                 << "SEGRETO"
                                 << "Nome Utente Errato !!!" << QChar('2') << "CANCELLATO";
    QTest::newRow("wrong password") << "ROSSI"
                                    << "SBAGLIATA"
                                    << "Chiave di Accesso Errata !!!" << QChar('2') << "ROSSI";
    QTest::newRow("wrong legacy password") << "VERDI"
                                           << "SBAGLIATA"
                                           << "Chiave di Accesso Errata !!!" << QChar('2') << "VERDI";
    QTest::newRow("expired, right password") << "SCADUTO"
                                             << "SEGRETO"
                                             << "L'Utente risulta NON ATTIVO!!!" << QChar(' ') << "";
    // Same answer as with the right password, so the period is judged before the password and the
    // reply does not tell whether the password was correct.
    QTest::newRow("expired, wrong password") << "SCADUTO"
                                             << "SBAGLIATA"
                                             << "L'Utente risulta NON ATTIVO!!!" << QChar(' ') << "";
    QTest::newRow("not yet valid") << "FUTURO"
                                   << "SEGRETO"
                                   << "L'Utente risulta NON ATTIVO!!!" << QChar(' ') << "";
}

void TestLoginRules::refusals() {
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QChar, status);
    QFETCH(QString, recordCode);

    test::Workplace w;
    QVERIFY(w.open());
    Table& users = w.table(QStringLiteral("users"));
    // Holds the live rows only. The deleted user's id is kept apart, since its row is not compared
    // afterwards.
    QList<qint64> rids;
    rids << addUser(users, {QStringLiteral("ROSSI"), QStringLiteral("SEGRETO")});
    rids << addUser(users, {QStringLiteral("VERDI"), QStringLiteral("SEGRETO"), QStringLiteral("CONSULTAZIONE"),
                            QDate(2020, 1, 1), QDate(2030, 1, 1), true});
    // This period ends on 22 September 2021 and FUTURO's below starts on the 24th. The clock's
    // default day must therefore be the 23rd, and both users miss it by a single day.
    rids << addUser(users, {QStringLiteral("SCADUTO"), QStringLiteral("SEGRETO"), QStringLiteral("CONSULTAZIONE"),
                            QDate(2020, 1, 1), QDate(2021, 9, 22)});
    rids << addUser(users, {QStringLiteral("FUTURO"), QStringLiteral("SEGRETO"), QStringLiteral("CONSULTAZIONE"),
                            QDate(2021, 9, 24), QDate(2030, 1, 1)});
    const qint64 deleted = addUser(users, {QStringLiteral("CANCELLATO"), QStringLiteral("SEGRETO")});
    QVERIFY(users.gotoRid(deleted));
    QVERIFY(users.markDeleted());
    QVERIFY(users.commit());
    // Taken after the setup is committed, so any difference found later comes from the login
    // attempt.
    QList<Row> before;
    for (const qint64 rid : rids)
        before << storedRow(w, rid);

    FakeClock clock;
    // Uses attemptLogin(), the variant that may write, so that unchanged rows mean something.
    // VERDI has a legacy digest, and a refusal must not upgrade it.
    const LoginDecision d = attemptLogin(w.session(), &users, attempt(code, password), clock);
    QCOMPARE(d.next, LoginNext::Close);
    QCOMPARE(d.message, message);
    QCOMPARE(d.record.text().at(41), status);
    QCOMPARE(d.record.userCode, recordCode);
    // A refusal fills nothing but the status and the user code.
    QCOMPARE(d.record.text().mid(42).trimmed(), QString());
    QVERIFY(!d.rehashed);
    for (int i = 0; i < rids.size(); ++i) {
        const Row after = storedRow(w, rids.at(i));
        // The version is compared besides the values, because equal values alone would not rule
        // out that the row had been written again.
        QCOMPARE(after.version, before.at(i).version);
        QVERIFY(after.sameValues(before.at(i)));
    }
    QCOMPARE(w.session().depth(), 0);
}

void TestLoginRules::usersNotOpenKeepsDialogOpen() {
    FakeClock clock;
    // A null table stands for users not being open, so no workplace is needed. The answer is
    // neither an admission nor a refusal: no message, no status, and the dialog stays.
    const LoginDecision d = decideLogin(nullptr, attempt(QStringLiteral("ROSSI"), QStringLiteral("SEGRETO")), clock);
    QCOMPARE(d.next, LoginNext::StayOpen);
    QVERIFY(d.message.isEmpty());
    QCOMPARE(d.record.status, DialogStatus::None);
}

void TestLoginRules::admitsWithRecordFromRow() {
    test::Workplace w;
    QVERIFY(w.open());
    Table& users = w.table(QStringLiteral("users"));
    // Stored as Rossi and typed as rossi between blanks, while the record must say ROSSI: neither
    // spelling is passed on as it stands.
    QVERIFY(addUser(users, {QStringLiteral("Rossi"), QStringLiteral("SEGRETO"), QStringLiteral("SUPER UTENTE")}));
    FakeClock clock;
    // Typed in lower case with blanks around: the fields raise the letters, the comparison trims.
    const LoginDecision d =
        attemptLogin(w.session(), &users, attempt(QStringLiteral("  rossi "), QStringLiteral(" segreto")), clock);
    QCOMPARE(d.next, LoginNext::Close);
    QVERIFY(d.message.isEmpty());
    QCOMPARE(d.record.status, DialogStatus::Confirmed);
    QCOMPARE(d.record.userCode, QStringLiteral("ROSSI"));
    QCOMPARE(d.record.rights, QStringLiteral("110100"));
    QCOMPARE(d.record.role, QStringLiteral("SUPER UTENTE"));
    QCOMPARE(d.record.initials, QStringLiteral("MR"));
    QCOMPARE(d.record.classList, QStringLiteral("A01,B02"));
    // The digest is already in the current form, so a successful login has nothing to store.
    QVERIFY(!d.needsRehash);
    QVERIFY(!d.rehashed);
}

void TestLoginRules::validityPeriod_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("admitted");

    const QDate first(2021, 9, 1);
    const QDate last(2021, 9, 30);
    // Both ends belong to the period: the 1st and the 30th are admitted, 31 August and 1 October
    // are not.
    QTest::newRow("first day") << first << last << first << true;
    QTest::newRow("day before the first") << first << last << first.addDays(-1) << false;
    QTest::newRow("last day") << first << last << last << true;
    QTest::newRow("day after the last") << first << last << last.addDays(1) << false;
    // First and last day coincide, which still leaves one valid day.
    QTest::newRow("one-day period") << first << first << first << true;
    // An empty first day sets no lower limit, so even 1990 is admitted; the last day still
    // applies.
    QTest::newRow("empty first day, before the last") << QDate() << last << QDate(1990, 1, 1) << true;
    QTest::newRow("empty first day, after the last") << QDate() << last << last.addDays(1) << false;
    // The two ends are not alike: an empty last day admits nobody, before or after the first day.
    // This fits an empty date sorting before real ones, since today is then later than the last
    // day.
    QTest::newRow("empty last day, after the first") << first << QDate() << first.addDays(1) << false;
    QTest::newRow("empty last day, before the first") << first << QDate() << first.addDays(-1) << false;
    QTest::newRow("both empty") << QDate() << QDate() << first << false;
    // Starts on the 30th and ends on the 1st. The 15th lies between the two dates but fails both
    // limits, so reversed ends are not swapped.
    QTest::newRow("last before first") << last << first << QDate(2021, 9, 15) << false;
}

void TestLoginRules::validityPeriod() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QDate, today);
    QFETCH(bool, admitted);

    test::Workplace w;
    QVERIFY(w.open());
    Table& users = w.table(QStringLiteral("users"));
    QVERIFY(addUser(users,
                    {QStringLiteral("ROSSI"), QStringLiteral("SEGRETO"), QStringLiteral("CONSULTAZIONE"), from, to}));
    // Late in the evening of the day: only the date counts.
    FakeClock clock(QDateTime(today, QTime(23, 59, 59)));
    // The password is right in every row of the data, so the dates alone decide the result.
    const LoginDecision d = decideLogin(&users, attempt(QStringLiteral("ROSSI"), QStringLiteral("SEGRETO")), clock);
    // Outside the period the status is None, not Refused, unlike a wrong password.
    QCOMPARE(d.record.status, admitted ? DialogStatus::Confirmed : DialogStatus::None);
    QCOMPARE(d.message, admitted ? QString() : QStringLiteral("L'Utente risulta NON ATTIVO!!!"));
}

// Two live rows share one code. The first is the only one consulted, and the search does not go on
// to the second when the password fails.
void TestLoginRules::firstRowOfCodeDecides() {
    test::Workplace w;
    QVERIFY(w.open());
    Table& users = w.table(QStringLiteral("users"));
    const qint64 first =
        addUser(users, {QStringLiteral("ROSSI"), QStringLiteral("PRIMA"), QStringLiteral("AMMINISTRATORE")});
    QVERIFY(addUser(users, {QStringLiteral("ROSSI"), QStringLiteral("SECONDA"), QStringLiteral("CONSULTAZIONE")}));
    FakeClock clock;

    // SECONDA is the right password of the second row, yet the first row answers and refuses it.
    LoginDecision d = decideLogin(&users, attempt(QStringLiteral("ROSSI"), QStringLiteral("SECONDA")), clock);
    QCOMPARE(d.message, QStringLiteral("Chiave di Accesso Errata !!!"));
    d = decideLogin(&users, attempt(QStringLiteral("ROSSI"), QStringLiteral("PRIMA")), clock);
    QCOMPARE(d.record.status, DialogStatus::Confirmed);
    QCOMPARE(d.record.role, QStringLiteral("AMMINISTRATORE"));

    // Once the first row is deleted, the second is the first of its code.
    QVERIFY(users.gotoRid(first));
    QVERIFY(users.markDeleted());
    QVERIFY(users.commit());
    d = decideLogin(&users, attempt(QStringLiteral("ROSSI"), QStringLiteral("SECONDA")), clock);
    QCOMPARE(d.record.status, DialogStatus::Confirmed);
    QCOMPARE(d.record.role, QStringLiteral("CONSULTAZIONE"));
}

void TestLoginRules::verificationRequest_data() {
    // Carried as an int and cast back in the test, so the data table needs no meta type for the
    // enum.
    QTest::addColumn<int>("request");
    QTest::addColumn<QChar>("position41");
    QTest::newRow("box never used") << int(VerificationRequest::Unused) << QChar(' ');
    QTest::newRow("left ticked") << int(VerificationRequest::Requested) << QChar('1');
    QTest::newRow("left unticked") << int(VerificationRequest::NotRequested) << QChar('0');
}

void TestLoginRules::verificationRequest() {
    QFETCH(int, request);
    QFETCH(QChar, position41);
    test::Workplace w;
    QVERIFY(w.open());
    Table& users = w.table(QStringLiteral("users"));
    QVERIFY(addUser(users, {QStringLiteral("ROSSI"), QStringLiteral("SEGRETO")}));
    FakeClock clock;
    LoginAttempt a = attempt(QStringLiteral("ROSSI"), QStringLiteral("SEGRETO"));
    a.verification = static_cast<VerificationRequest>(request);
    const LoginDecision d = decideLogin(&users, a, clock);
    QCOMPARE(d.record.status, DialogStatus::Confirmed);
    // Index 40 in the text, which is position 41 when counted from one.
    QCOMPARE(d.record.text().at(40), position41);
}

void TestLoginRules::passwordChangeAdmitsNobody() {
    test::Workplace w;
    QVERIFY(w.open());
    Table& users = w.table(QStringLiteral("users"));
    // A legacy row on purpose: the password is right and the digest old, so an ordinary login
    // would upgrade it. The dates are unusual so that they can be recognised in the result.
    const qint64 rid = addUser(users, {QStringLiteral("VERDI"), QStringLiteral("SEGRETO"),
                                       QStringLiteral("CONSULTAZIONE"), QDate(2020, 5, 6), QDate(2022, 7, 8), true});
    const Row before = storedRow(w, rid);
    FakeClock clock;
    // Both boxes ticked: the change runs and the verification does not.
    LoginAttempt a = attempt(QStringLiteral("VERDI"), QStringLiteral("SEGRETO"));
    a.changePassword = true;
    a.verification = VerificationRequest::Requested;
    const LoginDecision d = attemptLogin(w.session(), &users, a, clock);
    QCOMPARE(d.next, LoginNext::ChangePassword);
    QVERIFY(d.message.isEmpty());
    // The password was right, but the record says Refused, so the caller gets no admission out of
    // a password change.
    QCOMPARE(d.record.status, DialogStatus::Refused);
    QCOMPARE(d.record.text().at(40), QChar('0'));
    // The decision carries the row id along with what the change dialog displays, so the store can
    // later find the same row without another lookup by code.
    QCOMPARE(d.user.rid, rid);
    QCOMPARE(d.user.userCode, QStringLiteral("VERDI"));
    QCOMPARE(d.user.role, QStringLiteral("CONSULTAZIONE"));
    QCOMPARE(d.user.initials, QStringLiteral("MR"));
    QCOMPARE(d.user.validFrom, QDate(2020, 5, 6));
    QCOMPARE(d.user.validTo, QDate(2022, 7, 8));
    // The legacy password is left as it is until the change stores a new one (or a later login).
    QVERIFY(!d.rehashed);
    QVERIFY(storedRow(w, rid).sameValues(before));

    // A wrong password with the box ticked is an ordinary refusal.
    a.password = QStringLiteral("SBAGLIATA");
    // The change box is still ticked in this attempt, and Close instead of ChangePassword shows
    // that the old password is checked before a change is offered.
    QCOMPARE(decideLogin(&users, a, clock).next, LoginNext::Close);
}

// Each row names a real password, the text typed at the login that upgrades it, and three lists to
// try. PAROLACHIAVE1 and PAROLACHIAVE9 share PAROLACHIA, their first ten characters, and both
// pass. PAROLACHI has nine, is padded with a blank, and fails.
void TestLoginRules::legacyUpgradeAdmitsTheFirstTen_data() {
    QTest::addColumn<QString>("real");
    QTest::addColumn<QString>("typedAtUpgrade");
    QTest::addColumn<QStringList>("admitted");   // by the legacy digest, and after the upgrade
    QTest::addColumn<QStringList>("refused");    // by both
    QTest::addColumn<QStringList>("collisions"); // by the legacy digest only because its sum is the same

    // The legacy digest reads ten characters: a login typing another thirteenth one is admitted, and the
    // string stored then must keep admitting the real password.
    QTest::newRow("other text after ten typed")
        << "PAROLACHIAVE1"
        << "PAROLACHIAVE9"
        << QStringList{"PAROLACHIAVE1", "parolachiave1", "PAROLACHIAVE9", "PAROLACHIAVE", "PAROLACHIA"}
        << QStringList{"PAROLACHIB", "PAROLACHI", "PAROLACHIBVE1"} << QStringList{};
    // Characters 4 and 5 enter the sum only together, so the digest took them in either order.
    QTest::newRow("real password typed") << "PAROLACHIAVE1"
                                         << "PAROLACHIAVE1" << QStringList{"PAROLACHIAVE1", "PAROLACHIAVE9"}
                                         << QStringList{"AAROLACHIAVE1", "PAROLACHI"} << QStringList{"PARLOACHIAVE1"};
    // With a real password of exactly ten characters an added X is the eleventh and is ignored,
    // while a change in the tenth is noticed.
    QTest::newRow("exactly ten") << "PAROLACHIA"
                                 << "parolachia" << QStringList{"PAROLACHIA", "PAROLACHIAX"}
                                 << QStringList{"PAROLACHI", "PAROLACHIB"} << QStringList{};
    // A short password is padded with blanks to ten, so what follows blanks past the tenth counts no more.
    QTest::newRow("short") << "ROMA"
                           << " roma " << QStringList{"ROMA", "  Roma", "ROMA      X"}
                           << QStringList{"ROM", "ROMAX", "ROMA X"} << QStringList{};
    // Padded to ten, Z and ZZ differ in their second character, but the legacy sum comes out the
    // same. After the upgrade ZZ is refused, because it no longer rests on that sum.
    QTest::newRow("one character") << "Z"
                                   << "Z" << QStringList{"z"} << QStringList{"Y"} << QStringList{"ZZ"};
    // The digest knew characters by their single-byte code: letters outside that set all read as "?".
    QTest::newRow("outside the single-byte set")
        << QStringLiteral("MOSCAЖ") << QStringLiteral("MOSCAЖ")
        << QStringList{QStringLiteral("MOSCAЖ"), QStringLiteral("MOSCAЯ"), QStringLiteral("MOSCA?")}
        << QStringList{QStringLiteral("MOSCA")} << QStringList{};
}

// Runs in three stages: the legacy digest confirms the data table, one login upgrades the row, and
// the same lists are then tried against the new digest. The admitted texts must keep passing, and
// the collisions must stop.
void TestLoginRules::legacyUpgradeAdmitsTheFirstTen() {
    QFETCH(QString, real);
    QFETCH(QString, typedAtUpgrade);
    QFETCH(QStringList, admitted);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, collisions);

    test::Workplace w;
    QVERIFY(w.open());
    Table& users = w.table(QStringLiteral("users"));
    const qint64 rid = addUser(users, {QStringLiteral("VERDI"), real, QStringLiteral("CONSULTAZIONE"),
                                       QDate(2020, 1, 1), QDate(2030, 1, 1), true});
    const QString legacy = storedRow(w, rid).text(QStringLiteral("upass"));
    QVERIFY(!isArgon2idDigest(legacy));
    // The table is only right when the legacy digest itself decides each case as it says.
    for (const QString& typed : admitted + collisions)
        QVERIFY2(checkPassword(typed, legacy, kLegacyDate, kLegacyTime).accepted, qPrintable(typed));
    // Without this a text could count as refused by the new digest although the old one had
    // admitted it, and the user would lose a password that used to work.
    for (const QString& typed : refused)
        QVERIFY2(!checkPassword(typed, legacy, kLegacyDate, kLegacyTime).accepted, qPrintable(typed));

    FakeClock clock(QDateTime(QDate(2021, 9, 23), QTime(17, 4, 5)));
    // The only login here that may write. It hashes what was typed, which need not be the real
    // password beyond its tenth character.
    const LoginDecision d = attemptLogin(w.session(), &users, attempt(QStringLiteral("verdi"), typedAtUpgrade), clock);
    QCOMPARE(d.record.status, DialogStatus::Confirmed);
    // needsRehash says an old digest was met; rehashed says that the new one really was stored.
    QVERIFY(d.needsRehash);
    QVERIFY(d.rehashed);
    QCOMPARE(w.session().depth(), 0);

    const Row after = storedRow(w, rid);
    const QString upass = after.text(QStringLiteral("upass"));
    QVERIFY(isArgon2idDigest(upass));
    // The stamp moves together with the digest, from the legacy date and time to the clock's,
    // while the role column is left as it was.
    QCOMPARE(after.date(QStringLiteral("udata")), QDate(2021, 9, 23));
    QCOMPARE(after.text(QStringLiteral("utime")), QStringLiteral("17:04:05"));
    QCOMPARE(after.text(QStringLiteral("uprofile")), QStringLiteral("CONSULTAZIONE"));

    // Later logins go through the users table as it stands now, and find nothing more to store.
    for (const QString& typed : admitted) {
        // Each text is tried in a full login against the stored row, and none of them may call for
        // a second upgrade.
        const LoginDecision later = attemptLogin(w.session(), &users, attempt(QStringLiteral("VERDI"), typed), clock);
        QVERIFY2(later.record.status == DialogStatus::Confirmed, qPrintable(typed));
        QVERIFY(!later.needsRehash);
    }
    for (const QString& typed : refused + collisions)
        QVERIFY2(attemptLogin(w.session(), &users, attempt(QStringLiteral("VERDI"), typed), clock).record.status ==
                     DialogStatus::Refused,
                 qPrintable(typed));
    // The same digest text after all those logins, so neither an admission nor a refusal has
    // stored it again.
    QCOMPARE(storedRow(w, rid).text(QStringLiteral("upass")), upass);
    // The mark records that the digest covers ten characters only, and later checks cut the typed
    // text accordingly. The digest check above accepts a marked string, so the mark alone tells
    // the two kinds apart.
    QVERIFY(upass.startsWith(QLatin1String(kFirstTenMark)));
}

void TestLoginRules::newPasswordAfterUpgradeCountsWhole() {
    test::Workplace w;
    QVERIFY(w.open());
    Table& users = w.table(QStringLiteral("users"));
    const qint64 rid = addUser(users, {QStringLiteral("VERDI"), QStringLiteral("PAROLACHIAVE1"),
                                       QStringLiteral("CONSULTAZIONE"), QDate(2020, 1, 1), QDate(2030, 1, 1), true});
    FakeClock clock(QDateTime(QDate(2021, 9, 23), QTime(17, 4, 5)));
    // Typed with a 9 where the real password has a 1. It is admitted, and the row now holds a
    // marked digest of the shared first ten characters.
    QVERIFY(attemptLogin(w.session(), &users, attempt(QStringLiteral("VERDI"), QStringLiteral("PAROLACHIAVE9")), clock)
                .rehashed);

    // The user sets the same password again: from now on every character of it counts.
    LoginAttempt change = attempt(QStringLiteral("VERDI"), QStringLiteral("PAROLACHIAVE1"));
    change.changePassword = true;
    // Decided after the upgrade, so that d.user describes the row as it now stands; the store
    // works from this and not from what the earlier login saw.
    const LoginDecision d = decideLogin(&users, change, clock);
    QCOMPARE(d.next, LoginNext::ChangePassword);
    TestPrompter prompter;
    QVERIFY(storeNewPassword(w.session(), prompter, users, d.user, QStringLiteral("PAROLACHIAVE1"), clock));
    QVERIFY(prompter.verifyDone());
    const QString upass = storedRow(w, rid).text(QStringLiteral("upass"));
    QVERIFY(isArgon2idDigest(upass));
    // The password is the same, but it was set by the user and not carried over from an old
    // digest, so no mark is stored and all 13 characters count.
    QVERIFY(!upass.startsWith(QLatin1String(kFirstTenMark)));

    // Goes through attemptLogin(), so the row is read afresh each time and an unwanted re-store
    // would show in the last check.
    const auto status = [&](const QString& typed) {
        return attemptLogin(w.session(), &users, attempt(QStringLiteral("VERDI"), typed), clock).record.status;
    };
    QCOMPARE(status(QStringLiteral("PAROLACHIAVE1")), DialogStatus::Confirmed);
    // This text was admitted a moment ago, under the marked digest. PAROLACHIA, the bare first
    // ten, is refused below for the same reason.
    QCOMPARE(status(QStringLiteral("PAROLACHIAVE9")), DialogStatus::Refused);
    QCOMPARE(status(QStringLiteral("PAROLACHIA")), DialogStatus::Refused);
    QCOMPARE(storedRow(w, rid).text(QStringLiteral("upass")), upass);
}

void TestLoginRules::decisionAloneChangesNothing() {
    test::Workplace w;
    QVERIFY(w.open());
    Table& users = w.table(QStringLiteral("users"));
    const qint64 rid = addUser(users, {QStringLiteral("VERDI"), QStringLiteral("SEGRETO"),
                                       QStringLiteral("CONSULTAZIONE"), QDate(2020, 1, 1), QDate(2030, 1, 1), true});
    const Row before = storedRow(w, rid);
    FakeClock clock;
    const LoginDecision d = decideLogin(&users, attempt(QStringLiteral("VERDI"), QStringLiteral("SEGRETO")), clock);
    QCOMPARE(d.record.status, DialogStatus::Confirmed);
    // The decision only reports that the digest is old; storing a new one is left to
    // attemptLogin().
    QVERIFY(d.needsRehash);
    // Two places could show a write: edits still pending in the table, checked here, and the
    // stored row, checked next.
    QVERIFY(!users.hasChanges());
    QVERIFY(storedRow(w, rid).sameValues(before));
}

void TestLoginRules::recordLayout() {
    test::Workplace w;
    QVERIFY(w.open());
    Table& users = w.table(QStringLiteral("users"));
    const qint64 rid =
        addUser(users, {QStringLiteral("ROSSI"), QStringLiteral("SEGRETO"), QStringLiteral("AMMINISTRATORE")});
    FakeClock clock;
    LoginAttempt a = attempt(QStringLiteral("ROSSI"), QStringLiteral("SEGRETO"));
    // Set so that index 40 holds a digit to check instead of a blank.
    a.verification = VerificationRequest::Requested;
    const QString text = decideLogin(&users, a, clock).record.text();

    // The fields add up to the size: code 0 to 19, blanks to 39, verification at 40, status at 41,
    // rights 42 to 59, role 60 to 98, blanks to 118, initials 119 to 128, blanks to 199, class
    // list 200 to 239.
    QCOMPARE(text.size(), 240);
    QCOMPARE(text.mid(0, 20), QStringLiteral("ROSSI").leftJustified(20));
    // No digest leaves the users table: the positions that once held it stay blank.
    QCOMPARE(text.mid(20, 20), QString(20, QLatin1Char(' ')));
    // Looks for the stored digest anywhere in the text, beyond the blank positions checked above.
    QVERIFY(!text.contains(storedRow(w, rid).text(QStringLiteral("upass"))));
    // This 1 is the verification request, while the 1 at the next index is the confirmed status;
    // the two share a digit and nothing more.
    QCOMPARE(text.at(40), QChar('1'));
    QCOMPARE(text.at(41), QChar('1'));
    QCOMPARE(text.mid(42, 18), QStringLiteral("110100").leftJustified(18));
    QCOMPARE(text.mid(60, 39), QStringLiteral("AMMINISTRATORE").leftJustified(39));
    QCOMPARE(text.mid(99, 20), QString(20, QLatin1Char(' ')));
    QCOMPARE(text.mid(119, 10), QStringLiteral("MR").leftJustified(10));
    QCOMPARE(text.mid(129, 71), QString(71, QLatin1Char(' ')));
    QCOMPARE(text.mid(200, 40), QStringLiteral("A01,B02").leftJustified(40));

    // Read back at the same positions, as the session driver reads it.
    const LoginRecord back = LoginRecord::fromText(text);
    // The fields come back without their padding: ROSSI, not ROSSI followed by 15 blanks.
    QCOMPARE(back.userCode, QStringLiteral("ROSSI"));
    QCOMPARE(back.verification, VerificationRequest::Requested);
    QCOMPARE(back.status, DialogStatus::Confirmed);
    QCOMPARE(back.rights, QStringLiteral("110100"));
    QCOMPARE(back.role, QStringLiteral("AMMINISTRATORE"));
    QCOMPARE(back.initials, QStringLiteral("MR"));
    QCOMPARE(back.classList, QStringLiteral("A01,B02"));
}

// Each text field is longer than its place: 25 for 20, 30 for 18, 50 for 39, 15 for 10 and 60 for
// 40. Each uses a character of its own, so a spill into a neighbour would be seen.
void TestLoginRules::recordFieldsCutToWidth() {
    LoginRecord r;
    r.userCode = QString(25, QLatin1Char('U'));
    r.status = DialogStatus::Cancelled;
    r.rights = QString(30, QLatin1Char('1'));
    r.role = QString(50, QLatin1Char('R'));
    r.initials = QString(15, QLatin1Char('I'));
    r.classList = QString(60, QLatin1Char('C'));
    const QString text = r.text();
    // An over-long value never pushes the fields after it.
    QCOMPARE(text.size(), 240);
    QCOMPARE(text.mid(0, 20), QString(20, QLatin1Char('U')));
    // 21 blanks: the twenty unused positions and the verification at index 40, which is blank
    // because the box was not used.
    QCOMPARE(text.mid(20, 21), QString(21, QLatin1Char(' ')));
    QCOMPARE(text.at(41), QChar('3'));
    QCOMPARE(text.mid(42, 18), QString(18, QLatin1Char('1')));
    QCOMPARE(text.mid(60, 39), QString(39, QLatin1Char('R')));
    QCOMPARE(text.mid(119, 10), QString(10, QLatin1Char('I')));
    QCOMPARE(text.mid(200, 40), QString(40, QLatin1Char('C')));

    // A short text (the window frame's empty record) reads as no status.
    QCOMPARE(LoginRecord::fromText(QString()).status, DialogStatus::None);
}

// Starts without a GUI application, since the rules and the record need no widgets.
QTEST_GUILESS_MAIN(TestLoginRules)
#include "test_login_rules.moc"
