// The table of refused logins on both stores: a base written before it existed gets it when opened, with
// everything else as it was; a newer base is still refused; verification, rebuild and copies take a base with it
// and a base without it alike, and the copies carry the counts.
#include "infobase/safety/base_copy.h"
#include "shell/environment.h"
#include "infobase/error_monitor.h"
#include "infobase/queries/login_failures.h"
#include "infobase/connection/location.h"
#include "infobase/connection/paths.h"
#include "infobase/safety/rebuild.h"
#include "infobase/tables/schema.h"
#include "support/workplace.h"

#include <QTest>
#include <csignal>
#include <sys/types.h>

using namespace zev;

namespace {

const QDateTime kWhen(QDate(2024, 5, 6), QTime(7, 8, 9));

// The base as the previous version wrote it: no table of refused logins, schema 3.
bool makePreviousVersion(test::Workplace& w) {
    Database* db = w.infoBase().container();
    if (!db || !db->exec(QStringLiteral("DROP TABLE loginfail")) || !db->setSchemaVersion(3)) return false;
    w.close();
    return true;
}

bool addUser(test::Workplace& w, const QString& code) {
    Table& users = w.table(QStringLiteral("users"));
    users.append();
    users.setValue(QStringLiteral("uname"), code);
    users.setValue(QStringLiteral("uprofile"), QStringLiteral("AMMINISTRATORE"));
    return bool(users.commit());
}

std::unique_ptr<Database> openBase(const QString& place) {
    DbResult r;
    if (InfoBaseLocation::parse(place).isPostgreSql()) return Database::openServer(place, {}, &r);
    Database::Options options;
    options.create = false;
    return Database::openSqlite(paths::infoBaseFile(place), options, &r);
}

} // namespace

class TestLoginFailuresTable : public QObject {
    Q_OBJECT

private slots:
    void previousVersionIsBroughtUpToDate() {
        test::Workplace w;
        QVERIFY(w.open());
        QVERIFY(addUser(w, QStringLiteral("ROSSI")));
        w.addCard(QStringLiteral("Dellò"), QStringLiteral("Anna"));
        QVERIFY(makePreviousVersion(w));
        {
            auto db = openBase(w.infoFolder());
            QVERIFY(db);
            QCOMPARE(db->schemaVersion(), 3);
            QVERIFY(!db->tableExists(QStringLiteral("loginfail")));
            // A base that keeps no count yet answers none and counts nothing, instead of failing.
            QCOMPARE(loginFailuresOf(*db, QStringLiteral("ROSSI")).count, 0);
            QVERIFY(!countLoginFailure(*db, QStringLiteral("ROSSI"), kWhen));
        }
        QVERIFY(w.open());
        Database& db = *w.infoBase().container();
        QCOMPARE(db.schemaVersion(), schema::kSchemaVersion);
        QVERIFY(db.tableExists(QStringLiteral("loginfail")));
        QCOMPARE(w.table(QStringLiteral("users")).count(), 1);
        QCOMPARE(w.cards().count(), 1);
        int count = 0;
        QVERIFY(countLoginFailure(db, QStringLiteral(" rossi"), kWhen, &count));
        QVERIFY(countLoginFailure(db, QStringLiteral("ROSSI"), kWhen.addSecs(5), &count));
        QCOMPARE(count, 2);
        const LoginFailures f = loginFailuresOf(db, QStringLiteral("Rossi"));
        QCOMPARE(f.count, 2);
        QCOMPARE(f.last, kWhen.addSecs(5));
        QVERIFY(clearLoginFailures(db, QStringLiteral("ROSSI")));
        QCOMPARE(loginFailuresOf(db, QStringLiteral("ROSSI")).count, 0);
    }

    void newerBaseIsStillRefused() {
        test::Workplace w;
        QVERIFY(w.open());
        QVERIFY(w.infoBase().container()->setSchemaVersion(schema::kSchemaVersion + 1));
        w.close();
        QVERIFY(!w.open());
        auto db = openBase(w.infoFolder());
        QCOMPARE(db->schemaVersion(), schema::kSchemaVersion + 1);
    }

    // The verification of a base that the previous version wrote finds it sound (a missing count is no damage),
    // the rebuild takes it, and a copy of it is a base of this version.
    void previousVersionIsNoDamage() {
        test::Workplace w;
        QVERIFY(w.open());
        QVERIFY(addUser(w, QStringLiteral("ROSSI")));
        w.addCard(QStringLiteral("Rossi"), QStringLiteral("Mario"));
        QVERIFY(makePreviousVersion(w));
        {
            DataSession data;
            InfoBase ib(data);
            QVERIFY(ib.openProgramFolder(w.programFolder()));
            ErrorMonitor monitor;
            const VerifyReport report = verifyInformationBase(ib, w.location(), monitor);
            QVERIFY2(report.outcome == VerifyReport::Outcome::Sound, qPrintable(report.message));
        }
        const QString copy = w.root() + QStringLiteral("copy/");
        QVERIFY(migrateInformationBase(w.infoFolder(), copy));
        auto copied = openBase(copy);
        QVERIFY(copied && copied->tableExists(QStringLiteral("loginfail")));
        QCOMPARE(copied->schemaVersion(), schema::kSchemaVersion);
    }

    // A workstation killed inside the write of a count leaves the counts as they were, and the base whole.
    void killedMidCount() {
        test::Workplace w;
        QVERIFY(w.open());
        QVERIFY(addUser(w, QStringLiteral("ROSSI")));
        for (int i = 0; i < 2; ++i) QVERIFY(countLoginFailure(*w.infoBase().container(), QStringLiteral("ROSSI"), kWhen));
        w.close();
        test::Worker worker({QStringLiteral("midcount"), w.infoFolder()});
        QCOMPARE(worker.readLine(), QStringLiteral("WRITING"));
        ::kill(pid_t(worker.process().processId()), SIGKILL);
        QVERIFY(worker.process().waitForFinished(10000));
        QVERIFY(w.open());
        Database& db = *w.infoBase().container();
        QCOMPARE(loginFailuresOf(db, QStringLiteral("ROSSI")).count, 2);
        QCOMPARE(allLoginFailures(db).size(), 1);
        QCOMPARE(w.table(QStringLiteral("users")).count(), 1);
        int count = 0;
        QVERIFY(countLoginFailure(db, QStringLiteral("ROSSI"), kWhen, &count));
        QCOMPARE(count, 3);
    }

    // The counts go with the base into a copy, as every other table does.
    void copiesCarryTheCounts() {
        test::Workplace w;
        QVERIFY(w.open());
        QVERIFY(addUser(w, QStringLiteral("ROSSI")));
        for (int i = 0; i < 4; ++i)
            QVERIFY(countLoginFailure(*w.infoBase().container(), QStringLiteral("ROSSI"), kWhen));
        w.close();
        const QString copy = w.root() + QStringLiteral("copy/");
        QVERIFY(migrateInformationBase(w.infoFolder(), copy));
        auto copied = openBase(copy);
        QVERIFY(copied);
        QCOMPARE(loginFailuresOf(*copied, QStringLiteral("ROSSI")).count, 4);
        QCOMPARE(loginFailuresOf(*copied, QStringLiteral("ROSSI")).last, kWhen);
    }
};

QTEST_GUILESS_MAIN(TestLoginFailuresTable)
#include "test_login_failures_table.moc"
