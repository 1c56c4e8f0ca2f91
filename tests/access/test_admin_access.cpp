// zev-admin, run as its own process, on an information base that has users: each command asks for a user code
// and that user's password on standard input, and for the right the desktop program needs for the same work;
// the wait after wrong passwords is the login's, counted in the base across processes; generated cards go only
// into a base of generated cards.
#include "access/login_rules.h"
#include "access/login_throttle.h"
#include "access/password_store.h"
#include "infobase/safety/base_copy.h"
#include "infobase/queries/login_failures.h"
#include "infobase/connection/paths.h"
#include "support/admitted_session.h"
#include "support/fakes.h"
#include "support/workplace.h"

#include <QProcess>
#include <QTest>
#include <memory>
#include <vector>

using namespace zev;

namespace {

const QString kAdmin = QStringLiteral(ZEV_BINARY_DIR "/app/zev-admin");

struct AdminRun {
    int exitCode = -1;
    QString out;
    QString err;
};

AdminRun admin(const QString& programFolder, const QStringList& args, const QString& input) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), programFolder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(kAdmin, args);
    AdminRun run;
    if (!p.waitForStarted(10000)) return run;
    p.write((input + QLatin1Char('\n')).toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        run.err = QStringLiteral("zev-admin did not finish");
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

void addUser(Table& users, const QString& code, const QString& role, const QString& rights, const QString& password) {
    users.append();
    users.setValue(QStringLiteral("uname"), code);
    users.setValue(QStringLiteral("uprofile"), role);
    users.setValue(QStringLiteral("urights"), rights);
    users.setValue(QStringLiteral("sigla"), code.left(2));
    users.setValue(QStringLiteral("vdal"), QDate(2020, 1, 1));
    users.setValue(QStringLiteral("val"), QDate(2099, 12, 31));
    users.setValue(QStringLiteral("udata"), QDate(2021, 1, 2));
    users.setValue(QStringLiteral("utime"), QStringLiteral("09:00:00"));
    users.setValue(QStringLiteral("upass"), hashPassword(password).value_or(QString()));
    QVERIFY(users.commit());
}

// A workstation whose settings name its information base, left for zev-admin: with `users`, an administrator
// and two users of fewer rights, and one card of the office.
struct AdminPlace {
    test::Workplace w;

    bool prepare(bool users = true) {
        if (!w.open()) return false;
        if (users) {
            Table& t = w.table(QStringLiteral("users"));
            addUser(t, QStringLiteral("ADMIN"), QStringLiteral("AMMINISTRATORE"), QStringLiteral("111111"),
                    QStringLiteral("ADMINPW"));
            addUser(t, QStringLiteral("STAMPA"), QStringLiteral("UTENTE OPERATIVO"), QStringLiteral("000100"),
                    QStringLiteral("STAMPAPW"));
            addUser(t, QStringLiteral("NOPRINT"), QStringLiteral("UTENTE OPERATIVO"), QStringLiteral("111000"),
                    QStringLiteral("NOPRINTPW"));
            w.addCard({{QStringLiteral("cognome"), QStringLiteral("Rossi")},
                       {QStringLiteral("nome"), QStringLiteral("Mario")},
                       {QStringLiteral("createdby"), QStringLiteral("ADMIN")}});
        }
        Table* memory = w.infoBase().memory();
        memory->setValue(QStringLiteral("ibpath"), w.infoFolder());
        if (!memory->commit()) return false;
        test::copyShippedLayouts(w.programFolder());
        w.close();
        return true;
    }
    AdminRun run(const QStringList& args, const QString& password = {}) {
        return admin(w.programFolder(), args, password);
    }
    int cards() {
        if (!w.open()) return -1;
        const int n = int(w.cards().count());
        w.close();
        return n;
    }
    LoginFailures failures(const QString& code) {
        if (!w.open()) return {};
        const LoginFailures f = loginFailuresOf(*w.infoBase().container(), code);
        w.close();
        return f;
    }
    bool countFailures(const QString& code, int n, const QDateTime& when) {
        if (!w.open()) return false;
        Database& db = *w.infoBase().container();
        bool ok = bool(clearLoginFailures(db, code));
        for (int i = 0; ok && i < n; ++i)
            ok = bool(countLoginFailure(db, code, when));
        w.close();
        return ok;
    }
};

} // namespace

class TestAdminAccess : public QObject {
    Q_OBJECT

private slots:
    // %R% is the test's folder, %COPY% a copy of the base as a file (the form of a verified copy).
    void commandsNeedTheUserAndTheRight_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("made"); // a place the command makes when, and only when, it may run

        const QString pdf = QStringLiteral("%R%/list.pdf");
        const QStringList report{"report", "contacts", "--out", pdf};
        QTest::newRow("report, no user") << report << "" << 1 << "--user CODICE" << pdf;
        QTest::newRow("report, wrong password")
            << report + QStringList{"--user", "STAMPA"} << "ADMINPW" << 1 << "Chiave di Accesso Errata !!!" << pdf;
        QTest::newRow("report, unknown user")
            << report + QStringList{"--user", "NESSUNO"} << "X" << 1 << "Nome Utente Errato !!!" << pdf;
        QTest::newRow("report, without the print right")
            << report + QStringList{"--user", "NOPRINT"} << "NOPRINTPW" << 1 << "Stampa Reports" << pdf;
        QTest::newRow("report, with the print right")
            << QStringList{"report", "contacts", "--user", "stampa", "--out", pdf} << "stampapw" << 0 << "" << pdf;

        // The users list comes from the user administration, the administrator's alone.
        const QStringList usersList{"report", "users", "--out", pdf};
        QTest::newRow("users list, print right only")
            << usersList + QStringList{"--user", "STAMPA"} << "STAMPAPW" << 1 << "AMMINISTRATORE" << pdf;
        QTest::newRow("users list, administrator")
            << usersList + QStringList{"--user", "ADMIN"} << "ADMINPW" << 0 << "" << pdf;

        const QString copy = QStringLiteral("%R%/copy/");
        const QStringList migrate{"migrate", "--to", copy};
        QTest::newRow("migrate, no user") << migrate << "" << 1 << "--user CODICE" << copy;
        QTest::newRow("migrate, not administrator")
            << migrate + QStringList{"--user", "NOPRINT"} << "NOPRINTPW" << 1 << "AMMINISTRATORE" << copy;
        QTest::newRow("migrate, administrator")
            << migrate + QStringList{"--user", "ADMIN"} << "ADMINPW" << 0 << "" << copy;

        const QString restored = QStringLiteral("%R%/restored/");
        const QStringList restore{"restore", "--from", "%COPY%", "--to", restored};
        QTest::newRow("restore, no user") << restore << "" << 1 << "--user CODICE" << restored;
        QTest::newRow("restore, not administrator")
            << restore + QStringList{"--user", "STAMPA"} << "STAMPAPW" << 1 << "AMMINISTRATORE" << restored;
        QTest::newRow("restore, administrator")
            << restore + QStringList{"--user", "ADMIN"} << "ADMINPW" << 0 << "" << restored;

        QTest::newRow("rebuild, no user") << QStringList{"rebuild"} << "" << 1 << "--user CODICE"
                                          << "";
        QTest::newRow("rebuild, not administrator")
            << QStringList{"rebuild", "--user", "NOPRINT"} << "NOPRINTPW" << 1 << "AMMINISTRATORE"
            << "";
        QTest::newRow("rebuild, administrator") << QStringList{"rebuild", "--user", "ADMIN"} << "ADMINPW" << 0 << ""
                                                << "";
        QTest::newRow("verify, no user") << QStringList{"verify"} << "" << 1 << "--user CODICE"
                                         << "";
        QTest::newRow("verify, any user") << QStringList{"verify", "--user", "STAMPA"} << "STAMPAPW" << 0 << ""
                                          << "";

        QTest::newRow("seed, without the rights")
            << QStringList{"seed", "--cards", "3", "--user", "STAMPA"} << "STAMPAPW" << 1 << "Inserimento Dati"
            << "";
        QTest::newRow("seed, into the office's cards")
            << QStringList{"seed", "--cards", "3", "--user", "ADMIN"} << "ADMINPW" << 1 << "not generated"
            << "";
        QTest::newRow("password on the command line")
            << QStringList{"verify", "--user", "ADMIN", "--password", "ADMINPW"} << "" << 1
            << "never taken from the command line"
            << "";
        QTest::newRow("--user without a code") << QStringList{"verify", "--user"} << "" << 1 << "--user needs"
                                               << "";
    }
    void commandsNeedTheUserAndTheRight() {
        QFETCH(QStringList, args);
        QFETCH(QString, password);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QFETCH(QString, made);
        AdminPlace p;
        QVERIFY(p.prepare());
        const QString source = p.w.root() + QStringLiteral("source/");
        QVERIFY(migrateInformationBase(p.w.infoFolder(), source));
        const auto place = [&](QString text) {
            return text.replace(QStringLiteral("%R%"), p.w.root().chopped(1))
                .replace(QStringLiteral("%COPY%"), paths::infoBaseFile(source));
        };
        for (QString& a : args)
            a = place(a);
        made = place(made);

        const AdminRun run = p.run(args, password);
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
        if (!error.isEmpty()) QVERIFY2(run.err.contains(error), qPrintable(run.err));
        if (!made.isEmpty()) QCOMPARE(QFileInfo::exists(made), exitCode == 0);
        // Nothing the command was refused for reached the base, and no command puts cards among the office's.
        QCOMPARE(p.cards(), 1);
    }

    // The wait after wrong passwords holds on the command line, counted in the base: a wrong password given to
    // zev-admin waits on the desktop too, and a right one during the wait is refused unchecked.
    void waitHoldsOnTheCommandLine() {
        AdminPlace p;
        QVERIFY(p.prepare());
        // Three workstations at once: every wrong password is counted, none lost between two of them.
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 3; ++i) {
            auto& run = runs.emplace_back(std::make_unique<QProcess>());
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), p.w.programFolder());
            run->setProcessEnvironment(env);
            run->start(kAdmin, {"verify", "--user", "ADMIN"});
            QVERIFY(run->waitForStarted(10000));
            run->write("SBAGLIATA\n");
            run->closeWriteChannel();
        }
        for (auto& run : runs) {
            QVERIFY(run->waitForFinished(60000));
            QCOMPARE(run->exitCode(), 1);
            const QString err = QString::fromUtf8(run->readAllStandardError());
            QVERIFY2(err.contains(QLatin1String("Chiave di Accesso Errata !!!")), qPrintable(err));
        }
        const LoginFailures counted = p.failures(QStringLiteral("ADMIN"));
        QCOMPARE(counted.count, 3);
        {
            // The desktop's login, in this process, at the moment of the last refusal.
            QVERIFY(p.w.open());
            FakeClock clock(counted.last);
            LoginAttempt a;
            a.userCode = QStringLiteral("ADMIN");
            a.password = QStringLiteral("ADMINPW");
            const LoginDecision d = attemptLogin(p.w.session(), &p.w.table(QStringLiteral("users")), a, clock);
            QCOMPARE(d.message, loginWaitMessage(1));
            p.w.close();
        }
        // Eight failures just now: the right password waits, and is not counted as wrong.
        QVERIFY(p.countFailures(QStringLiteral("ADMIN"), 8, QDateTime::currentDateTime()));
        AdminRun run = p.run({"verify", "--user", "ADMIN"}, QStringLiteral("ADMINPW"));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("Riprovare tra")) && run.err.contains(QLatin1String("secondi")),
                 qPrintable(run.err));
        QCOMPARE(p.failures(QStringLiteral("ADMIN")).count, 8);
        // Once the wait is over the administrator gets in, and the count starts afresh.
        QVERIFY(p.countFailures(QStringLiteral("ADMIN"), 8, QDateTime::currentDateTime().addSecs(-60)));
        run = p.run({"verify", "--user", "ADMIN"}, QStringLiteral("ADMINPW"));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(p.failures(QStringLiteral("ADMIN")).count, 0);
    }

    // On a base without users nobody is asked; generated cards go only into a base that holds nothing else.
    void seedOnlyIntoGeneratedBases() {
        AdminPlace p;
        QVERIFY(p.prepare(false));
        AdminRun run = p.run({"seed", "--cards", "3"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        run = p.run({"seed", "--cards", "2", "--seed", "7"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(p.cards(), 5);
        QVERIFY(p.w.open());
        p.w.addCard(QStringLiteral("Bianchi"), QStringLiteral("Anna"));
        p.w.close();
        run = p.run({"seed", "--cards", "3"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("1 cards that were not generated")), qPrintable(run.err));
        QCOMPARE(p.cards(), 6);
    }
};

QTEST_GUILESS_MAIN(TestAdminAccess)
#include "test_admin_access.moc"
