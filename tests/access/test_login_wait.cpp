// The wait after wrong passwords: it grows from the fourth attempt up to 30 seconds, holds off every check
// while it lasts, is cleared by an admitted login, lives in the information base (so a second workstation and
// a restart see it), is said through the real login dialog and shown in the user administration.
#include "access/login_rules.h"
#include "access/login_throttle.h"
#include "access/password_store.h"
#include "access/ui/login_dialog.h"
#include "infobase/queries/login_failures.h"
#include "shell/ui/main_window.h"
#include "shell/ui/session_runner.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"
#include "users_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zev;

namespace {

const QString kRight = QStringLiteral("GIUSTA");
const QString kWrong = QStringLiteral("SBAGLIATA");

void addUser(Table& users, const QString& code, const QString& role = QStringLiteral("AMMINISTRATORE")) {
    users.append();
    users.setValue(QStringLiteral("uname"), code);
    users.setValue(QStringLiteral("uprofile"), role);
    users.setValue(QStringLiteral("urights"), QStringLiteral("111111"));
    users.setValue(QStringLiteral("sigla"), code.left(2));
    users.setValue(QStringLiteral("vdal"), QDate(2020, 1, 1));
    users.setValue(QStringLiteral("val"), QDate(2030, 12, 31));
    users.setValue(QStringLiteral("udata"), QDate(2021, 1, 2));
    users.setValue(QStringLiteral("utime"), QStringLiteral("09:00:00"));
    users.setValue(QStringLiteral("upass"), hashPassword(kRight).value_or(QString()));
    QVERIFY(users.commit());
}

LoginAttempt attempt(const QString& code, const QString& password, bool changePassword = false) {
    LoginAttempt a;
    a.userCode = code;
    a.password = password;
    a.changePassword = changePassword;
    return a;
}

struct Desk {
    test::Workplace w;
    FakeClock clock;
    bool open() {
        if (!w.open()) return false;
        addUser(w.table(QStringLiteral("users")), QStringLiteral("ROSSI"));
        addUser(w.table(QStringLiteral("users")), QStringLiteral("VERDI"), QStringLiteral("UTENTE OPERATIVO"));
        return true;
    }
    LoginDecision login(const QString& code, const QString& password, bool changePassword = false) {
        return attemptLogin(w.session(), &w.table(QStringLiteral("users")), attempt(code, password, changePassword),
                            clock);
    }
    int count(const QString& code) { return loginFailuresOf(*w.infoBase().container(), code).count; }
};

} // namespace

class TestLoginWait : public QObject {
    Q_OBJECT

private slots:
    void waitGrowsAndIsKept();
    void waitRefusesWithoutChecking();
    void successClearsTheCount();
    void clockAheadElsewhereLocksNobodyOut();
    void sessionStartSaysTheWait();
    void userAdministrationShowsFailures();
};

// Three wrong passwords cost nothing; then 1, 2, 4, 8, 16 seconds and never more than 30, also after many more.
void TestLoginWait::waitGrowsAndIsKept() {
    Desk d;
    QVERIFY(d.open());
    for (int i = 0; i < 3; ++i) {
        const LoginDecision r = d.login(QStringLiteral("ROSSI"), kWrong);
        QCOMPARE(r.message, QStringLiteral("Chiave di Accesso Errata !!!"));
        QCOMPARE(r.waitSeconds, 0);
    }
    const QList<int> waits{1, 2, 4, 8, 16, 30, 30, 30};
    for (int i = 0; i < waits.size(); ++i) {
        const int failures = 3 + i;
        QCOMPARE(d.count(QStringLiteral("ROSSI")), failures);
        // At once, even with the right password, the attempt waits the whole wait.
        LoginDecision r = d.login(QStringLiteral("rossi "), kRight);
        QCOMPARE(r.record.status, DialogStatus::Refused);
        QCOMPARE(r.waitSeconds, waits[i]);
        QCOMPARE(r.message, loginWaitMessage(waits[i]));
        // One second before its end it still waits, and says so.
        d.clock.advanceSeconds(waits[i] - 1);
        if (waits[i] > 1) QCOMPARE(d.login(QStringLiteral("ROSSI"), kRight).waitSeconds, 1);
        d.clock.advanceSeconds(1);
        r = d.login(QStringLiteral("ROSSI"), kWrong);
        QCOMPARE(r.message, QStringLiteral("Chiave di Accesso Errata !!!"));
    }
    // The count is the base's: another workstation's session sees it and waits as well.
    test::Station other(d.w.infoFolder());
    QVERIFY(other.valid());
    const LoginDecision elsewhere = attemptLogin(d.w.session(), &other.table(QStringLiteral("users")),
                                                 attempt(QStringLiteral("ROSSI"), kRight), d.clock);
    QCOMPARE(elsewhere.waitSeconds, 30);
    // Another user is not held up by ROSSI's failures.
    QCOMPARE(d.login(QStringLiteral("VERDI"), kRight).record.status, DialogStatus::Confirmed);
    QCOMPARE(loginWaitMessage(16), QStringLiteral("Troppi tentativi di accesso errati per questo Codice Utente.\r"
                                                  "Riprovare tra 16 secondi."));
}

// During the wait nothing is looked at: a wrong password is not counted, the password change does not open, and
// an unknown code or an expired user counts nothing at all.
void TestLoginWait::waitRefusesWithoutChecking() {
    Desk d;
    QVERIFY(d.open());
    for (int i = 0; i < 4; ++i)
        d.login(QStringLiteral("ROSSI"), kWrong);
    QCOMPARE(d.count(QStringLiteral("ROSSI")), 3);
    d.clock.advanceSeconds(1);
    d.login(QStringLiteral("ROSSI"), kWrong);
    QCOMPARE(d.count(QStringLiteral("ROSSI")), 4);
    QCOMPARE(d.login(QStringLiteral("ROSSI"), kWrong).waitSeconds, 2);
    QCOMPARE(d.count(QStringLiteral("ROSSI")), 4);
    const LoginDecision change = d.login(QStringLiteral("ROSSI"), kRight, true);
    QCOMPARE(change.next, LoginNext::Close);
    QCOMPARE(change.waitSeconds, 2);
    // Once the wait is over, the right password with the box ticked opens the change, and clears the count.
    d.clock.advanceSeconds(2);
    QCOMPARE(d.login(QStringLiteral("ROSSI"), kRight, true).next, LoginNext::ChangePassword);
    QCOMPARE(d.count(QStringLiteral("ROSSI")), 0);

    for (int i = 0; i < 5; ++i)
        QCOMPARE(d.login(QStringLiteral("NESSUNO"), kWrong).message, QStringLiteral("Nome Utente Errato !!!"));
    QCOMPARE(d.count(QStringLiteral("NESSUNO")), 0);
    QVERIFY(allLoginFailures(*d.w.infoBase().container()).isEmpty());
}

// An admitted login starts the count afresh: the next wrong password costs no wait.
void TestLoginWait::successClearsTheCount() {
    Desk d;
    QVERIFY(d.open());
    for (int i = 0; i < 3; ++i)
        d.login(QStringLiteral("ROSSI"), kWrong);
    d.clock.advanceSeconds(1);
    QCOMPARE(d.login(QStringLiteral("ROSSI"), kRight).record.status, DialogStatus::Confirmed);
    QCOMPARE(d.count(QStringLiteral("ROSSI")), 0);
    QCOMPARE(d.login(QStringLiteral("ROSSI"), kWrong).message, QStringLiteral("Chiave di Accesso Errata !!!"));
    QCOMPARE(d.login(QStringLiteral("ROSSI"), kRight).record.status, DialogStatus::Confirmed);
}

// A failure stamped by a workstation whose clock is an hour ahead makes nobody wait more than 30 seconds: the
// last administrator always gets in.
void TestLoginWait::clockAheadElsewhereLocksNobodyOut() {
    Desk d;
    QVERIFY(d.open());
    Database& db = *d.w.infoBase().container();
    for (int i = 0; i < 12; ++i)
        QVERIFY(countLoginFailure(db, QStringLiteral("ROSSI"), d.clock.now().addSecs(3600)));
    QCOMPARE(d.login(QStringLiteral("ROSSI"), kRight).waitSeconds, 30);
    d.clock.advanceSeconds(30);
    QCOMPARE(d.login(QStringLiteral("ROSSI"), kRight).record.status, DialogStatus::Confirmed);
}

// The start of the program as a person goes through it: the real login dialog, shown again by the session driver
// after each refusal; after three wrong passwords the right one is refused with the wait and its seconds, and
// once the wait is over the same password opens the main window.
class TypedLogins : public SessionDialogs {
public:
    struct Try {
        qint64 secondsBefore;
        QString password;
    };
    TypedLogins(Prompter& prompter, FakeClock& clock) : m_prompter(prompter), m_clock(clock) {}
    QList<Try> tries;
    QList<DialogStatus> statuses;

    AccessChoice access(const Session&) override { return AccessChoice::WorkSession; }
    void settings(Session&, InfoBase&) override {}
    bool firstAdministrator(const Session&, InfoBase&) override { return false; }
    void showTopgate(const Session&) override {}
    void hideTopgate() override {}
    QString login(const Session& session, InfoBase& infoBase, const QString& userCode, const QString&) override {
        LoginDialog dialog({infoBase, m_prompter, m_clock, session.gs_imago},
                           QStringLiteral("Digitare i codici di accesso riservati"), 1, kServerStation, userCode,
                           QString(), QString());
        if (tries.isEmpty()) return LoginRecord{{}, {}, DialogStatus::Cancelled}.text();
        const Try t = tries.takeFirst();
        m_clock.advanceSeconds(t.secondsBefore);
        dialog.show();
        auto* code = dialog.findChild<QLineEdit*>(QStringLiteral("userCode"));
        code->clear();
        QTest::keyClicks(code, QStringLiteral("ROSSI"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("password")), t.password);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("confirm")), Qt::LeftButton);
        statuses << dialog.record().status;
        return dialog.resultText();
    }

private:
    Prompter& m_prompter;
    FakeClock& m_clock;
};

void TestLoginWait::sessionStartSaysTheWait() {
    QTemporaryDir dir;
    {
        DataSession data;
        InfoBase ib(data);
        QVERIFY(ib.openProgramFolder(dir.path()));
        QVERIFY(ib.openContainer(ib.infoPathFromMemory(), InfoBase::Opening::Create));
        Table* users = ib.open(QStringLiteral("users"));
        QVERIFY(users);
        addUser(*users, QStringLiteral("ROSSI"), QStringLiteral("UTENTE OPERATIVO"));
    }
    TestPrompter prompter;
    FakeClock clock;
    TypedLogins dialogs(prompter, clock);
    dialogs.tries = {{0, kWrong}, {0, kWrong.toLower()}, {0, kWrong}, {0, kRight}, {1, kRight}};
    for (int i = 0; i < 3; ++i)
        prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"),
                        QStringLiteral("Chiave di Accesso Errata !!!"));
    prompter.expect(
        PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"),
        QStringLiteral("Troppi tentativi di accesso errati per questo Codice Utente.\rRiprovare tra 1 secondo."));
    SessionRunner runner(dialogs, prompter, clock);
    QCOMPARE(runner.start(dir.path()), SessionRunner::Start::Running);
    QCOMPARE(dialogs.statuses, (QList<DialogStatus>{DialogStatus::Refused, DialogStatus::Refused, DialogStatus::Refused,
                                                    DialogStatus::Refused, DialogStatus::Confirmed}));
    QCOMPARE(runner.session().gs_username, QStringLiteral("ROSSI"));
    QVERIFY(runner.window() && runner.window()->isVisible());
    QVERIFY(prompter.verifyDone());
}

// The administrator sees how many wrong passwords each user was given, and when the last one came.
void TestLoginWait::userAdministrationShowsFailures() {
    test::UsersDesk desk;
    QVERIFY(desk.valid);
    desk.open();
    desk.addUser(QStringLiteral("ROSSI"), QStringLiteral("UTENTE OPERATIVO"));
    Database& db = *desk.place.infoBase().container();
    for (int i = 0; i < 4; ++i)
        QVERIFY(countLoginFailure(db, QStringLiteral("ROSSI"), QDateTime(QDate(2021, 9, 23), QTime(15, 4, 5))));
    auto* label = desk.form->findChild<QLabel*>(QStringLiteral("LoginFailures"));
    QVERIFY(label);
    QVERIFY(!label->accessibleName().isEmpty());
    desk.clickRow(desk.rowOf(QStringLiteral("CAPO")));
    QCOMPARE(label->text(), QStringLiteral("Tentativi di accesso errati: nessuno"));
    desk.clickRow(desk.rowOf(QStringLiteral("ROSSI")));
    QCOMPARE(label->text(), QStringLiteral("Tentativi di accesso errati: 4\nl'ultimo il 23/09/2021 03:04:05 PM"));
}

QTEST_MAIN(TestLoginWait)
#include "test_login_wait.moc"
