// A server that restarts while a workstation sits idle, on a cluster of the test's own (stopping the suite's
// shared one would cut the other tests off): the idle workstation is counted as present again by itself, within
// a few seconds of the server's return, and another workstation's rebuild is refused meanwhile.
#include "support/test_clusters.h"
#include "support/workplace.h"
#include "infobase/connection/database.h"
#include "infobase/error_monitor.h"
#include "infobase/infobase.h"
#include "infobase/safety/rebuild.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace zev;

namespace {

// The sessions that hold the presence lock of the base `target` names.
int presentSessions(const QString& admin, const QString& target) {
    DbResult r;
    auto db = Database::openServer(admin, {}, &r);
    if (!db) return -1;
    const QVariant n = db->scalar(
        QStringLiteral("SELECT count(*) FROM pg_locks l JOIN pg_database d ON d.oid = l.database WHERE l.locktype = "
                       "'advisory' AND l.classid = 1 AND l.objid = 3125223123 AND l.granted AND d.datname = ?"),
        {QUrl(target).path().mid(1)}, &r);
    return r ? n.toInt() : -1;
}

} // namespace

class TestServerRestart : public QObject {
    Q_OBJECT
private slots:
    void idleWorkstationPresentAgain() {
        test::PrivateCluster cluster;
        QVERIFY2(cluster.start(), qPrintable(cluster.error()));
        const QString target = cluster.newDatabase(QStringLiteral("zev_restart"));
        QVERIFY2(!target.isEmpty(), qPrintable(cluster.error()));
        QTemporaryDir folders;
        qint64 card = 0;
        {
            DataSession session;
            InfoBase base(session);
            QVERIFY(base.openProgramFolder(folders.path() + QStringLiteral("/prog1/")));
            QVERIFY(base.openContainer(target, InfoBase::Opening::Create));
            Table* cards = base.open(QStringLiteral("contatto"));
            QVERIFY(cards);
            cards->append();
            cards->setValue(QStringLiteral("cognome"), QStringLiteral("PRESENTE"));
            QVERIFY(cards->commit());
            card = cards->integer(QStringLiteral("cnt_ide"));
        }

        test::Worker idle({QStringLiteral("idle"), target});
        QCOMPARE(idle.readLine(), QStringLiteral("READY"));
        QCOMPARE(presentSessions(cluster.admin(), target), 1);

        QVERIFY2(cluster.halt(), qPrintable(cluster.error()));
        QVERIFY2(cluster.resume(), qPrintable(cluster.error()));
        QTRY_COMPARE_WITH_TIMEOUT(presentSessions(cluster.admin(), target), 1,
                                  ServerPresence::kKeepAliveLongestMs + 2 * ServerPresence::kKeepAliveMs);

        DataSession otherSession;
        InfoBase other(otherSession);
        QVERIFY(other.openProgramFolder(folders.path() + QStringLiteral("/prog2/")));
        ErrorMonitor monitor;
        const RebuildReport refused = SetInfoBase(other, target, false, true, monitor);
        QVERIFY(!refused.exclusive);
        QCOMPARE(monitor.em_number, errors::AccessDenied);

        // The workstation works on as before, and once it is gone the rebuild goes ahead.
        idle.send(QStringLiteral("STOP"));
        QCOMPARE(idle.finish(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(presentSessions(cluster.admin(), target), 0, 10000);
        ErrorMonitor alone;
        const RebuildReport done = SetInfoBase(other, target, false, true, alone);
        QVERIFY2(done.exclusive, qPrintable(alone.em_msg));
        QVERIFY(other.openContainer(target));
        Table* cards = other.open(QStringLiteral("contatto"));
        QVERIFY(cards);
        cards->setOrder(QStringLiteral("v0"));
        QVERIFY(cards->seek(card));
    }
};

QTEST_MAIN(TestServerRestart)
#include "test_server_restart.moc"
