// A connection that goes while COMMIT is on its way: the workstation looks its change set's mark up and knows
// whether it was stored. Cut before the server has the COMMIT, nothing is stored and confirming again stores it
// once; cut after the server stored it, the store reports it stored, with the card's number and version, and the
// next change meets no conflict with the workstation's own; while the server cannot say, the outcome is kept
// unknown and looked up first when the change is confirmed again, which never stores a card twice.
#include "support/cutting_proxy.h"
#include "support/workplace.h"
#include "core/save_messages.h"
#include "infobase/connection/database.h"
#include "infobase/infobase.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace zev;

Q_DECLARE_METATYPE(zev::test::CuttingProxy::Cut)

namespace {

int storedNamed(const QString& target, const QString& surname) {
    DbResult r;
    auto db = Database::openServer(target, {}, &r);
    if (!db) return -1;
    const QVariant n = db->scalar(QStringLiteral("SELECT count(*) FROM contatto WHERE deleted = 0 AND trim(cognome) = ?"),
                                  {surname}, &r);
    return r ? n.toInt() : -1;
}

QString throughProxy(const QString& target, int port) {
    QUrl url(target);
    url.setPort(port);
    return url.toString();
}

} // namespace

class TestServerCommitOutcome : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (test::testServerAdmin().isEmpty())
            QSKIP("server tests run as pg.infobase.test_server_commit_outcome, on the cluster the test run starts");
    }

    void cutDuringCommit_data() {
        QTest::addColumn<test::CuttingProxy::Cut>("cut");
        QTest::addColumn<bool>("existing");     // a change of a stored card, or a new card
        QTest::addColumn<bool>("transaction");  // stored by the end of a transaction, or at once
        QTest::newRow("new card, cut before") << test::CuttingProxy::Cut::BeforeCommit << false << false;
        QTest::newRow("new card, cut after") << test::CuttingProxy::Cut::AfterCommit << false << false;
        QTest::newRow("change, cut before") << test::CuttingProxy::Cut::BeforeCommit << true << false;
        QTest::newRow("change, cut after") << test::CuttingProxy::Cut::AfterCommit << true << false;
        QTest::newRow("transaction, cut after") << test::CuttingProxy::Cut::AfterCommit << false << true;
    }
    void cutDuringCommit() {
        QFETCH(test::CuttingProxy::Cut, cut);
        QFETCH(bool, existing);
        QFETCH(bool, transaction);
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 stored = existing ? w.addCard(QStringLiteral("PRIMA"), {}) : 0;
        test::CuttingProxy proxy(QUrl(w.infoFolder()).port());
        QTemporaryDir folder;
        DataSession session;
        InfoBase base(session);
        QVERIFY(base.openProgramFolder(folder.path() + QLatin1Char('/')));
        QVERIFY(base.openContainer(throughProxy(w.infoFolder(), proxy.port())));
        Table* cards = base.open(QStringLiteral("contatto"));
        QVERIFY(cards);
        cards->setOrder(QStringLiteral("v0"));
        if (existing) QVERIFY(cards->seek(stored));
        else cards->append();
        const QString name = QStringLiteral("UNAVOLTA");
        cards->setValue(QStringLiteral("cognome"), name);

        proxy.cutNextCommit(cut);
        if (transaction) session.begin();
        DbResult r = cards->commit();
        if (transaction && r) r = session.end();
        QCOMPARE(proxy.cuts(), 1);
        if (cut == test::CuttingProxy::Cut::BeforeCommit) {
            QVERIFY(!r);
            QCOMPARE(r.kind, DbResult::Kind::CannotOpen);
            QCOMPARE(storedNamed(w.infoFolder(), name), 0);
            QVERIFY2(cards->commit(), "confirmed again once the connection is back");
        } else {
            QVERIFY2(r, qPrintable(r.text));
        }
        QCOMPARE(storedNamed(w.infoFolder(), name), 1);
        const qint64 number = cards->integer(QStringLiteral("cnt_ide"));
        QVERIFY(number > 0);
        if (existing) QCOMPARE(number, stored);
        // The buffer took the stored version: the workstation's next change is no conflict with its own.
        cards->setValue(QStringLiteral("nome"), QStringLiteral("ANCORA"));
        const DbResult next = cards->commit();
        QVERIFY2(next, qPrintable(next.text));
        QCOMPARE(storedNamed(w.infoFolder(), name), 1);
    }

    void outcomeUnknownUntilTheServerAnswers() {
        test::Workplace w;
        QVERIFY(w.open());
        test::CuttingProxy proxy(QUrl(w.infoFolder()).port());
        QTemporaryDir folder;
        DataSession session;
        InfoBase base(session);
        QVERIFY(base.openProgramFolder(folder.path() + QLatin1Char('/')));
        QVERIFY(base.openContainer(throughProxy(w.infoFolder(), proxy.port())));
        Table* cards = base.open(QStringLiteral("contatto"));
        QVERIFY(cards);
        cards->append();
        const QString name = QStringLiteral("INCERTA");
        cards->setValue(QStringLiteral("cognome"), name);

        // Stored, the answer lost, and no new connection let through to ask.
        proxy.cutNextCommit(test::CuttingProxy::Cut::AfterCommit);
        proxy.refuseNewConnections(true);
        DbResult r = cards->commit();
        QVERIFY(!r);
        QCOMPARE(r.kind, DbResult::Kind::CannotOpen);
        const QString message = saveFailureMessage(SaveOperation::Addition, r);
        QVERIFY2(message.contains(QStringLiteral("non sarà registrata due volte")), qPrintable(message));
        QCOMPARE(storedNamed(w.infoFolder(), name), 1);
        // Confirmed again while the server still cannot be asked: still unknown, nothing sent.
        r = cards->commit();
        QVERIFY(!r);
        QCOMPARE(storedNamed(w.infoFolder(), name), 1);

        proxy.refuseNewConnections(false);
        r = cards->commit();
        QVERIFY2(r, qPrintable(r.text));
        QCOMPARE(storedNamed(w.infoFolder(), name), 1);
        QVERIFY(cards->integer(QStringLiteral("cnt_ide")) > 0);
        cards->setValue(QStringLiteral("nome"), QStringLiteral("POI"));
        QVERIFY(cards->commit());
        QCOMPARE(storedNamed(w.infoFolder(), name), 1);
    }
};

QTEST_MAIN(TestServerCommitOutcome)
#include "test_server_commit_outcome.moc"
