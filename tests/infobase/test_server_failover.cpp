// A primary and its synchronous streaming standby started by the test itself: workstations whose target names
// both, with target_session_attrs=read-write, work on the primary; when it is stopped (or killed) and the standby
// promoted, they carry on by themselves, the reason told meanwhile, and no change that was acknowledged is lost.
// A standby named alone is refused as read-only.
#include "support/test_clusters.h"
#include "support/workplace.h"
#include "core/save_messages.h"
#include "infobase/connection/database.h"
#include "infobase/connection/server_admin.h"
#include "infobase/infobase.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace zev;

namespace {

const QString kDatabase = QStringLiteral("zev_failover");

QList<qint64> storedNumbers(const QString& target, const QString& surname, DbResult* r) {
    QList<qint64> out;
    auto db = Database::openServer(target, {}, r);
    if (!db) return out;
    *r = db->select(QStringLiteral("SELECT cnt_ide FROM contatto WHERE deleted = 0 AND trim(cognome) = ?"), {surname},
                    [&](const Database::RowReader& row) { out << row.integer(0); });
    return out;
}

int presentSessions(const QString& admin) {
    DbResult r;
    auto db = Database::openServer(admin, {}, &r);
    if (!db) return -1;
    const QVariant n = db->scalar(
        QStringLiteral("SELECT count(*) FROM pg_locks l JOIN pg_database d ON d.oid = l.database WHERE l.locktype = "
                       "'advisory' AND l.classid = 1 AND l.objid = 3125223123 AND l.granted AND d.datname = ?"),
        {kDatabase}, &r);
    return r ? n.toInt() : -1;
}

// Reads the worker's lines until `until` says stop; the numbers it acknowledged go to `acked`.
bool readUntil(test::Worker& worker, QList<qint64>& acked, QStringList& waits, const std::function<bool(const QString&)>& until) {
    QString last;
    QDeadlineTimer patience(90000);
    for (;;) {
        const QString line = worker.readLine(60000);
        if (line.isEmpty() || patience.hasExpired()) {
            if (!last.isEmpty()) qWarning("the worker's last words: %s", qPrintable(last));
            return false;
        }
        if (line.startsWith(QLatin1String("STILL "))) last = line;
        if (line.startsWith(QLatin1String("ACK "))) acked << line.mid(4).toLongLong();
        else if (line.startsWith(QLatin1String("WAIT "))) waits << line.mid(5);
        else if (line.startsWith(QLatin1String("ERROR"))) {
            qWarning("%s", qPrintable(line));
            return false;
        }
        if (until(line)) return true;
    }
}

} // namespace

class TestServerFailover : public QObject {
    Q_OBJECT
private slots:
    void failover_data() {
        QTest::addColumn<bool>("kill");
        QTest::newRow("primary stopped") << false;
        QTest::newRow("primary killed") << true;
    }
    void failover() {
        QFETCH(bool, kill);
        test::ReplicatedCluster cluster;
        QVERIFY2(cluster.start(), qPrintable(cluster.error()));
        const QString primaryAdmin = cluster.adminOn(cluster.primaryPort());
        const QString standbyAdmin = cluster.adminOn(cluster.standbyPort());
        QVERIFY(createServerDatabase(primaryAdmin, kDatabase));
        const QString both = QStringLiteral("postgresql://%1@127.0.0.1:%2,127.0.0.1:%3/%4?target_session_attrs=read-write")
                                 .arg(cluster.user())
                                 .arg(cluster.primaryPort())
                                 .arg(cluster.standbyPort())
                                 .arg(kDatabase);
        QTemporaryDir folders;
        DataSession session;
        InfoBase here(session);
        QVERIFY(here.openProgramFolder(folders.path() + QStringLiteral("/prog/")));
        DbResult r = here.openContainer(both, InfoBase::Opening::Create);
        QVERIFY2(r, qPrintable(r.text));
        Table* cards = here.open(QStringLiteral("contatto"));
        QVERIFY(cards);
        cards->append();
        cards->setValue(QStringLiteral("cognome"), QStringLiteral("PRIMA"));
        QVERIFY(cards->commit());

        // The standby named alone: refused as read-only, with the reason, before anything is done there.
        {
            DataSession standbySession;
            InfoBase standby(standbySession);
            QVERIFY(standby.openProgramFolder(folders.path() + QStringLiteral("/prog2/")));
            const DbResult refused = standby.openContainer(targetWithDatabase(standbyAdmin, kDatabase));
            QVERIFY(!refused);
            QCOMPARE(refused.kind, DbResult::Kind::ReadOnly);
            QVERIFY2(refused.detail.contains(QStringLiteral("di sola lettura")), qPrintable(refused.detail));
        }

        test::Worker other({QStringLiteral("carryon"), both});
        QList<qint64> acked;
        QStringList waits;
        QVERIFY(readUntil(other, acked, waits, [&](const QString&) { return acked.size() >= 20; }));
        QTRY_COMPARE_WITH_TIMEOUT(presentSessions(primaryAdmin), 2, 10000);

        QVERIFY2(kill ? cluster.killPrimary() : cluster.stopPrimary(), qPrintable(cluster.error()));
        // Meanwhile a store is refused with the reason, and stays in the buffer to be confirmed again.
        cards->append();
        cards->setValue(QStringLiteral("cognome"), QStringLiteral("DURANTE"));
        r = cards->commit();
        QVERIFY(!r);
        QCOMPARE(r.kind, DbResult::Kind::CannotOpen);
        const QString message = saveFailureMessage(SaveOperation::Addition, r);
        QVERIFY2(message.contains(QStringLiteral("Riprovare più tardi")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("raggiungibile")) || message.contains(QStringLiteral("interrotta")),
                 qPrintable(message));

        QVERIFY2(cluster.promoteStandby(), qPrintable(cluster.error()));
        r = cards->commit();
        QVERIFY2(r, qPrintable(r.text));
        const qint64 during = cards->integer(QStringLiteral("cnt_ide"));
        // The other workstation carries on by itself, after telling its user why it waited.
        const int before = acked.size();
        QVERIFY(readUntil(other, acked, waits, [&](const QString& line) {
            return line == QLatin1String("BACK") || (acked.size() > before + 20 && !waits.isEmpty());
        }));
        QVERIFY(readUntil(other, acked, waits, [&](const QString&) { return acked.size() >= before + 20; }));
        QVERIFY(!waits.isEmpty());
        QVERIFY2(!waits.first().isEmpty(), "the reason is told");
        // Both are counted as present on the new primary.
        QTRY_COMPARE_WITH_TIMEOUT(presentSessions(standbyAdmin), 2, 10000);
        // Its last acknowledgements are read to its end.
        other.send(QStringLiteral("STOP"));
        readUntil(other, acked, waits, [](const QString&) { return false; });
        QCOMPARE(other.process().state(), QProcess::NotRunning);
        QCOMPARE(other.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(other.process().exitCode(), 0);

        // Every acknowledged card is on the new primary, once, and no number was given twice.
        const QString promoted = targetWithDatabase(standbyAdmin, kDatabase);
        DbResult read;
        const QList<qint64> stored = storedNumbers(promoted, QStringLiteral("AVANTI"), &read);
        QVERIFY2(read, qPrintable(read.text));
        const QSet<qint64> storedSet(stored.begin(), stored.end());
        QCOMPARE(storedSet.size(), stored.size());
        for (qint64 n : acked) QVERIFY2(storedSet.contains(n), qPrintable(QStringLiteral("card %1 lost").arg(n)));
        QCOMPARE(QSet<qint64>(acked.begin(), acked.end()).size(), acked.size());
        QCOMPARE(storedNumbers(promoted, QStringLiteral("PRIMA"), &read).size(), 1);
        QCOMPARE(storedNumbers(promoted, QStringLiteral("DURANTE"), &read), QList<qint64>{during});
    }
};

QTEST_MAIN(TestServerFailover)
#include "test_server_failover.moc"
