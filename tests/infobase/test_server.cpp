// The information base on a server: what only a server has (connection targets, moving a base between a folder
// and a server, its verification and rebuild). What it shares with a folder runs in the other store tests, on both.
#include "support/workplace.h"
#include "core/save_messages.h"
#include "infobase/connection/database.h"
#include "infobase/safety/base_copy.h"
#include "infobase/connection/location.h"
#include "infobase/connection/paths.h"
#include "infobase/safety/rebuild.h"
#include "infobase/work/report_work.h"
#include "infobase/tables/schema.h"
#include "infobase/connection/server_target.h"
#include "infobase/safety/snapshot.h"
#include "infobase/safety/verification.h"
#include "infobase/safety/verification_server.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QTest>
#include <csignal>
#include <future>
#include <thread>
#include <map>

using namespace zev;

namespace {

std::map<QString, TableSum> sumsOf(const QString& place) {
    std::map<QString, TableSum> out;
    DbResult r;
    Database::Options options;
    options.create = false;
    // A server, a base's folder, or a copy's file.
    auto db = InfoBaseLocation::parse(place).isPostgreSql()         ? Database::openServer(place, options, &r)
              : QFileInfo(place).isFile() ? Database::openSqlite(place, options, &r)
                                            : Database::openSqlite(paths::infoBaseFile(place), options, &r);
    if (!db) return out;
    for (const TableDef* t : schema::sharedTables()) sumOfTable(*db, *t, &out[t->name]);
    return out;
}

// The server gone for the database of `target`, as when it restarts or the network to it is cut: every connection
// to that database is ended and no new one is let in, until it comes back.
bool serverGone(const QString& target, bool gone) {
    const QString database = QUrl(target).path().mid(1);
    DbResult r;
    auto admin = Database::openServer(test::testServerAdmin(), {}, &r);
    if (!admin) return false;
    r = admin->exec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS %2")
                        .arg(admin->dialect().quote(database), gone ? QStringLiteral("false") : QStringLiteral("true")));
    if (r && gone)
        r = admin->exec(QStringLiteral("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = ? "
                                       "AND pid <> pg_backend_pid()"),
                        {database});
    return bool(r);
}

} // namespace

class TestServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (test::testServerAdmin().isEmpty())
            QSKIP("server tests run as pg.infobase.test_server, on the cluster the test run starts");
    }

    void targets_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("error"); // the whole refusal, or a part of it
        const QString pgpass = QStringLiteral(".pgpass");
        QTest::newRow("uri") << "postgresql://zev@db.ente.local:5433/zev?sslmode=verify-full" << true << "";
        QTest::newRow("service") << "service=zev" << true << "";
        QTest::newRow("short scheme") << "postgres://db/zev" << true << "";
        QTest::newRow("password in uri") << "postgresql://zev:segreta@db/zev" << false << pgpass;
        QTest::newRow("password parameter") << "postgresql://zev@db/zev?password=segreta" << false << pgpass;
        QTest::newRow("password as service") << "service=zev password=segreta" << false << pgpass;
        QTest::newRow("unknown keyword") << "postgresql://db/zev?options=-c%20x" << false
                                         << "Parametro di connessione non ammesso: \"options\".";
        // A keyword that is let in with a value that is not: the value is named, and why.
        QTest::newRow("blank smuggled") << "postgresql://db/zev?sslmode=require%20host=evil" << false
                                        << "Valore \"require host=evil\" non ammesso per il parametro di connessione "
                                           "\"sslmode\": contiene uno spazio.";
        QTest::newRow("blank in a name") << "postgresql://db/zev?application_name=Ufficio%20Protocollo" << false
                                         << "Valore \"Ufficio Protocollo\" non ammesso per il parametro di connessione "
                                            "\"application_name\": contiene uno spazio.";
        QTest::newRow("quote in a name") << "postgresql://db/zev?application_name=zev'" << false
                                         << "\"application_name\": contiene un apice (').";
        QTest::newRow("empty value") << "postgresql://db/zev?application_name=" << false
                                     << "Valore \"\" non ammesso per il parametro di connessione \"application_name\": è vuoto.";
        QTest::newRow("service with a separator") << "service=zev;x" << false
                                                  << "Nome del servizio \"zev;x\" non valido: contiene un punto e virgola (;).";
        // Every address form libpq takes: several hosts and ports, IPv6 in brackets, a socket folder, keywords.
        QTest::newRow("two hosts") << "postgresql://zev@127.0.0.1:5432,127.0.0.1:5433/zev?target_session_attrs=read-write"
                                   << true << "";
        QTest::newRow("hosts, one port") << "postgresql://db1,db2,db3:5432/zev" << true << "";
        QTest::newRow("ipv6") << "postgresql://zev@[::1]:5432,[2001:db8::7]/zev" << true << "";
        QTest::newRow("socket folder") << "postgresql://%2Fvar%2Frun%2Fpostgresql/zev" << true << "";
        QTest::newRow("hosts as parameters") << "postgresql:///zev?host=db1,db2&port=5432,5433" << true << "";
        QTest::newRow("keywords") << "host=db1,db2 port=5432,5433 dbname=zev user=zev target_session_attrs=read-write"
                                  << true << "";
        QTest::newRow("keywords quoted") << "host='db1' dbname = zev service=zev" << true << "";
        QTest::newRow("ports do not match") << "postgresql://db1:1,db2:2,db3/zev?port=1,2" << false << "2 porte per 3 server";
        QTest::newRow("port not a number") << "postgresql://db1:54x2/zev" << false << "la porta \"54x2\"";
        QTest::newRow("comma smuggled in a host") << "postgresql://db1%2Cevil/zev" << false << "contiene una virgola";
        QTest::newRow("password keyword") << "host=db user=zev password=segreta" << false << pgpass;
        QTest::newRow("password, second host") << "postgresql://zev:segreta@db1,db2/zev" << false << pgpass;
        QTest::newRow("unknown keyword form") << "host=db options=-cx" << false
                                              << "Parametro di connessione non ammesso: \"options\".";
        QTest::newRow("not keyword=value") << "host=db zev" << false << "\"zev\" non è nella forma parola=valore";
        QTest::newRow("unclosed bracket") << "postgresql://[::1/zev" << false << "Indirizzo del server non valido";
    }
    // No password ever passes into the workstation's settings; the refusal points to .pgpass. A refusal says what
    // was refused and why.
    void targets() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, error);
        const ServerTarget t = ServerTarget::parse(text);
        QCOMPARE(t.valid, valid);
        QVERIFY2(t.error.contains(error), qPrintable(t.error));
        if (valid) QVERIFY(!t.connectOptions().contains(QLatin1String("password")));
    }

    // Hosts and ports are handed over as the lists they are: the driver reads one host from each entry.
    void targetParts() {
        ServerTarget t = ServerTarget::parse(QStringLiteral("postgresql://zev@[::1]:5432,db2:5433/ib?sslmode=require"));
        QVERIFY2(t.valid, qPrintable(t.error));
        QCOMPARE(t.hosts, QStringList({QStringLiteral("::1"), QStringLiteral("db2")}));
        QCOMPARE(t.port, QStringLiteral("5432,5433"));
        QCOMPARE(t.user, QStringLiteral("zev"));
        QCOMPARE(t.database, QStringLiteral("ib"));
        QCOMPARE(t.connectOptions(), QStringLiteral("sslmode=require"));
        t = ServerTarget::parse(QStringLiteral("host=/tmp/s user=zev dbname=ib port=5432"));
        QVERIFY2(t.valid, qPrintable(t.error));
        QCOMPARE(t.host, QStringLiteral("/tmp/s"));
        QCOMPARE(t.port, QStringLiteral("5432"));
        QCOMPARE(t.database, QStringLiteral("ib"));
        QVERIFY(InfoBaseLocation::parse(QStringLiteral("host=db dbname=zev")).isPostgreSql());
    }

    // A target of two servers, the first gone: the workstation works on the one that answers for writing.
    void severalHostsConnect() {
        const QString database = test::newTestServerDatabase();
        const QUrl live(database);
        const QString dead = QStringLiteral("1"); // nothing listens there
        const QString twoHosts = QStringLiteral("postgresql://%1@127.0.0.1:%2,127.0.0.1:%3%4?target_session_attrs=read-write")
                                     .arg(live.userName(), dead, QString::number(live.port()), live.path());
        DataSession session;
        InfoBase base(session);
        QVERIFY(base.openProgramFolder(QDir::tempPath() + QStringLiteral("/zev-two-hosts-") +
                                       QString::number(QCoreApplication::applicationPid()) + QLatin1Char('/')));
        const DbResult r = base.openContainer(twoHosts, InfoBase::Opening::Create);
        QVERIFY2(r, qPrintable(r.text));
        QVERIFY(base.open(QStringLiteral("contatto")));
        QVERIFY(base.container()->writable());
    }

    // A password written into an old setting by hand is never shown or logged.
    void redactedForShowing() {
        QCOMPARE(ServerTarget::redacted(QStringLiteral("postgresql://zev:segreta@db/zev")), QStringLiteral("postgresql://zev:***@db/zev"));
        QCOMPARE(ServerTarget::redacted(QStringLiteral("postgresql://db/zev?password=segreta&sslmode=require")),
                 QStringLiteral("postgresql://db/zev?password=***&sslmode=require"));
        QCOMPARE(ServerTarget::redacted(QStringLiteral("service=zev password=segreta")), QStringLiteral("service=zev password=***"));
        QCOMPARE(ServerTarget::redacted(QStringLiteral("/srv/zev:a@b/")), QStringLiteral("/srv/zev:a@b/"));
        DataSession session;
        InfoBase base(session);
        const DbResult r = base.openContainer(QStringLiteral("postgresql://zev:segreta@127.0.0.1:1/zev"));
        QVERIFY(!r);
        QVERIFY2(!r.text.contains(QLatin1String("segreta")), qPrintable(r.text));
    }

    // Folder to server to folder gives back every row as it was, deleted marks and row ids included; the source is
    // never changed, and a target that holds a base already is refused with nothing written.
    void migrationRoundTrip() {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/ib/");
        const QString back = dir.path() + QStringLiteral("/back/");
        {
            QVERIFY(InfoBase::createContainer(folder));
            DataSession session;
            InfoBase base(session);
            QVERIFY(base.openContainer(folder));
            Table* cards = base.open(QStringLiteral("contatto"));
            for (const QString& name : {QStringLiteral("DELLÒ"), QStringLiteral("ÆSIR"), QStringLiteral("ROSSI")}) {
                cards->append();
                cards->setValue(QStringLiteral("cognome"), name);
                cards->setValue(QStringLiteral("note"), QStringLiteral("riga uno\nriga 'due'"));
                QVERIFY(cards->commit());
            }
            QVERIFY(cards->markDeleted());
            QVERIFY(cards->commit());
        }
        const auto source = sumsOf(folder);
        const QString server = test::newTestServerDatabase();
        QVERIFY(migrateInformationBase(folder, server));
        QCOMPARE(sumsOf(server), source);
        QVERIFY(migrateInformationBase(server, back));
        QCOMPARE(sumsOf(back), source);
        QCOMPARE(sumsOf(folder), source);
        QCOMPARE(source.at(QStringLiteral("contatto")).rows, 3);

        // Onto a base that exists: refused, and it keeps its rows.
        const DbResult again = migrateInformationBase(folder, server);
        QVERIFY(!again);
        QVERIFY2(again.text.contains(QLatin1String("vuoto")), qPrintable(again.text));
        QCOMPARE(sumsOf(server), source);
        QVERIFY(!migrateInformationBase(server, back));

        // The copy on the server goes on numbering after the rows it was given.
        DataSession session;
        InfoBase onServer(session);
        QVERIFY(onServer.openContainer(server));
        Table* cards = onServer.open(QStringLiteral("contatto"));
        cards->append();
        cards->setValue(QStringLiteral("cognome"), QStringLiteral("NUOVA"));
        QVERIFY(cards->commit());
        QCOMPARE(cards->rid(), 4);
        QCOMPARE(cards->integer(QStringLiteral("cnt_ide")), 3);
    }

    // A value a server cannot hold (a NUL written into a folder by an older program) stops the migration with its
    // table, row and field named; the server is left without a base, and once the value is corrected the same
    // migration goes through.
    void migrationNamesAValueItCannotCarry() {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/ib/");
        QVERIFY(InfoBase::createContainer(folder));
        qint64 rid = 0;
        {
            DataSession session;
            InfoBase base(session);
            QVERIFY(base.openContainer(folder));
            Table* cards = base.open(QStringLiteral("contatto"));
            for (const QString& name : {QStringLiteral("ROSSI"), QStringLiteral("VERDI")}) {
                cards->append();
                cards->setValue(QStringLiteral("cognome"), name);
                QVERIFY(cards->commit());
            }
            rid = cards->rid();
        }
        {
            DbResult r;
            auto db = Database::openSqlite(paths::infoBaseFile(folder), {}, &r);
            QVERIFY2(db, qPrintable(r.text));
            QVERIFY(db->exec(QStringLiteral("UPDATE contatto SET note = ? WHERE rid = ?"),
                             {QStringLiteral("prima") + QChar(u'\0') + QStringLiteral("dopo"), rid}));
        }
        const QString server = test::newTestServerDatabase();
        const DbResult refused = migrateInformationBase(folder, server);
        QCOMPARE(refused.kind, DbResult::Kind::Refused);
        QCOMPARE(refused.table, QStringLiteral("contatto"));
        QCOMPARE(refused.field, QStringLiteral("note"));
        QVERIFY2(refused.text.contains(QStringLiteral("tabella contatto, riga %1, campo note").arg(rid)), qPrintable(refused.text));
        QVERIFY2(refused.text.contains(QLatin1String("posizione 6")), qPrintable(refused.text));
        QVERIFY(!InfoBase::probe(server));
        {
            DataSession session;
            InfoBase base(session);
            QVERIFY(base.openContainer(folder));
            Table* cards = base.open(QStringLiteral("contatto"));
            QVERIFY(cards->gotoRid(rid));
            cards->setValue(QStringLiteral("note"), QStringLiteral("prima dopo"));
            QVERIFY(cards->commit());
        }
        QVERIFY(migrateInformationBase(folder, server));
        QCOMPARE(sumsOf(server), sumsOf(folder));
    }

    // A number taken by a writer that does not wait its turn (another program on the same database) is met by the
    // unique index when it commits; the card then takes the next number, and nothing is stored twice.
    void numberTakenMeanwhileIsTriedAgain() {
        test::Workplace w;
        QVERIFY(w.open());
        QCOMPARE(w.addCard(QStringLiteral("PRIMA"), {}), 1);
        std::promise<void> inserted;
        std::thread outsider([&] {
            DbResult r;
            auto db = Database::openServer(w.infoFolder(), {}, &r);
            db->exec(QStringLiteral("BEGIN"));
            db->exec(QStringLiteral("INSERT INTO contatto (cnt_ide, cognome) VALUES (2, 'ESTRANEA')"));
            inserted.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            db->exec(QStringLiteral("COMMIT"));
        });
        inserted.get_future().wait();
        const qint64 number = w.addCard(QStringLiteral("SECONDA"), {});
        outsider.join();
        QCOMPARE(number, 3);
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v0"));
        QVERIFY(t.seek(2));
        QCOMPARE(t.text(QStringLiteral("cognome")).trimmed(), QStringLiteral("ESTRANEA"));
    }

    // A workstation killed with its change set half applied leaves no row of it, and holds nothing that keeps the
    // others from storing.
    void killedWithAWriteOpen() {
        test::Workplace w;
        QVERIFY(w.open());
        test::Worker worker({QStringLiteral("midcommit"), w.infoFolder()});
        QCOMPARE(worker.readLine(), QStringLiteral("WRITING"));
        ::kill(pid_t(worker.process().processId()), SIGKILL);
        QVERIFY(worker.process().waitForFinished(10000));
        QVERIFY(w.addCard(QStringLiteral("DOPO"), {}) > 0);
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v1"));
        QVERIFY(!t.seek(QStringLiteral("MEZZO"), Table::Match::Prefix));
        QCOMPARE(t.count(), 1);
    }

    // The rebuild is refused while another workstation has the base open, and then changes nothing; alone, it
    // writes its verified copy to the workstation's backup folder first and removes the deleted rows.
    void rebuildOnlyAlone() {
        test::Workplace w;
        QVERIFY(w.open());
        w.addCard(QStringLiteral("TENUTA"), {});
        w.addCard(QStringLiteral("CANCELLATA"), {});
        QVERIFY(w.cards().markDeleted());
        QVERIFY(w.cards().commit());
        {
            test::Station other(w.infoFolder());
            QVERIFY(other.valid());
            ErrorMonitor monitor;
            const RebuildReport refused = SetInfoBase(w.infoBase(), w.infoFolder(), false, true, monitor);
            QVERIFY(!refused.exclusive);
            QCOMPARE(monitor.em_number, errors::AccessDenied);
            QCOMPARE(sumsOf(w.infoFolder()).at(QStringLiteral("contatto")).rows, 2);
        }
        ErrorMonitor monitor;
        const RebuildReport done = SetInfoBase(w.infoBase(), w.infoFolder(), false, true, monitor);
        QVERIFY2(done.exclusive && done.copied, qPrintable(monitor.em_msg));
        QCOMPARE(done.removed, 1);
        QVERIFY2(monitor.recorded == 0, qPrintable(monitor.em_msg));
        const QString copy = w.programFolder() + QStringLiteral("DATADUPLEX/IBBK.db");
        QVERIFY(checkContainerFile(copy).sound);
        const auto copied = sumsOf(copy);
        QCOMPARE(copied.at(QStringLiteral("contatto")).rows, 2);
        // The copy comes back into an empty database as it was, never over the base.
        QVERIFY(!migrateInformationBase(copy, w.infoFolder()));
        const QString restored = test::newTestServerDatabase();
        QVERIFY(migrateInformationBase(copy, restored));
        QCOMPARE(sumsOf(restored), copied);
        QCOMPARE(sumsOf(w.infoFolder()).at(QStringLiteral("contatto")).rows, 1);
        QVERIFY(w.infoBase().containerOpen());
        QVERIFY(w.infoBase().open(QStringLiteral("contatto")));
        QVERIFY(w.addCard(QStringLiteral("ANCORA"), {}) > 0);
    }

    // The verification reads every table and, with amcheck, checks every index against its table.
    void verificationChecksIndexes() {
        test::Workplace w;
        QVERIFY(w.open());
        w.addCard(QStringLiteral("ROSSI"), {});
        CheckOptions options;
        for (const TableDef* t : schema::sharedTables()) options.tables << t->name;
        ErrorMonitor monitor;
        const VerifyReport report = verifyServerBase(w.infoFolder(), options, &monitor);
        QCOMPARE(int(report.outcome), int(VerifyReport::Outcome::Sound));
        QVERIFY2(report.message.isEmpty(), qPrintable(report.message)); // the test cluster has amcheck
        options.tables << QStringLiteral("mancante");
        QVERIFY(!checkServerBase(w.infoFolder(), options).sound);
    }

    // The mirror copy reads one snapshot of the server into a file of the same form.
    void snapshotForTheMirror() {
        test::Workplace w;
        QVERIFY(w.open());
        w.addCard(QStringLiteral("ROSSI"), {});
        w.addCard(QStringLiteral("VERDI"), {});
        const QString file = w.root() + QStringLiteral("snapshot.db");
        QVERIFY(writeSnapshot(*w.infoBase().container(), file));
        DbResult r;
        auto snapshot = openSnapshot(file, &r);
        QVERIFY2(snapshot, qPrintable(r.text));
        TableSum cards;
        QVERIFY(sumOfTable(*snapshot, schema::contatto(), &cards));
        QCOMPARE(cards.rows, 2);
        QVERIFY(writeLiveRows(*snapshot, schema::contatto(), w.root() + QStringLiteral("contatto.db")));
    }

    // A server that goes away in the middle of a session: what is stored meanwhile fails with a message that says
    // so and stays in the buffer (or in the transaction's set), nothing stored before is lost, and once the server
    // answers again the same workstation stores it on a new connection and is counted as present again.
    void serverGoneMidSession() {
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 n = w.addCard(QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v0"));
        QVERIFY(t.seek(n));

        // A change kept by a transaction meets the outage when the transaction ends.
        w.session().begin();
        t.setValue(QStringLiteral("cap"), QStringLiteral("00100"));
        QVERIFY(t.commit());
        QVERIFY(serverGone(w.infoFolder(), true));
        DbResult r = w.session().end();
        QVERIFY(!r);
        QCOMPARE(r.kind, DbResult::Kind::CannotOpen);
        QCOMPARE(w.session().depth(), 1);
        QVERIFY(serverGone(w.infoFolder(), false));
        QVERIFY2(w.session().end(), "the set kept by the failed end is stored once the server is back");

        // A change stored at once.
        QVERIFY(serverGone(w.infoFolder(), true));
        t.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        r = t.commit();
        QVERIFY(!r);
        QCOMPARE(r.kind, DbResult::Kind::CannotOpen);
        const QString message = saveFailureMessage(SaveOperation::Change, r);
        QVERIFY2(message.contains(QStringLiteral("non è raggiungibile")), qPrintable(message));
        QCOMPARE(t.text(QStringLiteral("citta")), QStringLiteral("ROMA"));
        QVERIFY(serverGone(w.infoFolder(), false));
        QVERIFY(t.commit());

        {
            test::Station reader(w.infoFolder());
            QCOMPARE(reader.storedCard(n, QStringLiteral("cap")).toString(), QStringLiteral("00100"));
            QCOMPARE(reader.storedCard(n, QStringLiteral("citta")).toString(), QStringLiteral("ROMA"));
            QCOMPARE(reader.storedCard(n, QStringLiteral("cognome")).toString().trimmed(), QStringLiteral("ROSSI"));
        }

        // Present again: another workstation's rebuild is refused and changes nothing.
        DataSession otherSession;
        InfoBase other(otherSession);
        QVERIFY(other.openProgramFolder(w.root() + QStringLiteral("prog2/")));
        QVERIFY(other.openContainer(w.infoFolder()));
        ErrorMonitor monitor;
        QVERIFY(!SetInfoBase(other, w.infoFolder(), false, true, monitor).exclusive);
    }

    // The prints' work tables are copied from the server into the workstation's own work file: nothing of them is
    // ever made on the server, which holds the base's tables alone.
    void workTablesStayOnTheWorkstation() {
        test::Workplace w;
        QVERIFY(w.open());
        w.addCard(QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        w.addCard(QStringLiteral("VERDI"), QStringLiteral("ANNA"));
        Database& server = *w.infoBase().container();
        auto tablesOnServer = [&] {
            QStringList names;
            server.select(QStringLiteral("SELECT tablename FROM pg_catalog.pg_tables WHERE schemaname = current_schema() "
                                         "ORDER BY tablename"),
                          {}, [&](const Database::RowReader& row) { names << row.text(0); });
            return names;
        };
        const QStringList before = tablesOnServer();
        const QString file = w.programFolder() + QStringLiteral("cache/xcontatto.db");
        DbResult r;
        auto work = report_work::open(file, &r);
        QVERIFY2(work, qPrintable(r.text));
        report_work::Source source;
        source.table = QStringLiteral("contatto");
        qint64 written = 0;
        QVERIFY(report_work::rebuild(server, *work, QStringLiteral("xcontatto"), source, written));
        QCOMPARE(written, 2);
        QVERIFY(!work->isPostgreSql() && work->tableExists(QStringLiteral("xcontatto")));
        QCOMPARE(tablesOnServer(), before);
        QVERIFY(!before.contains(QStringLiteral("xcontatto")));
    }

    // zev-admin init --server makes the base in an empty database and points the workstation at it; a second
    // workstation joins the same base; a database that holds other tables, or a target with a password, is refused
    // and nothing is written.
    void adminInitOnAServer() {
        QTemporaryDir dir;
        auto admin = [&](const QString& station, const QStringList& args) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), dir.filePath(station));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(ZEV_BINARY_DIR "/app/zev-admin"), args);
            p.waitForFinished(60000);
            return std::make_pair(p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError()));
        };
        auto ibpathOf = [&](const QString& station) {
            DataSession data;
            InfoBase ib(data);
            return ib.openProgramFolder(dir.filePath(station)) ? ib.infoPathFromMemory() : QString();
        };
        const QString target = test::newTestServerDatabase();
        auto [code, out] = admin(QStringLiteral("uno"), {QStringLiteral("init"), QStringLiteral("--server"), target});
        QVERIFY2(code == 0, qPrintable(out));
        QVERIFY(InfoBase::probe(target));
        QCOMPARE(ibpathOf(QStringLiteral("uno")), target);
        std::tie(code, out) = admin(QStringLiteral("due"), {QStringLiteral("init"), QStringLiteral("--server"), target});
        QVERIFY2(code == 0 && out.contains(QStringLiteral("già presente")), qPrintable(out));
        QCOMPARE(ibpathOf(QStringLiteral("due")), target);

        const QString foreign = test::newTestServerDatabase();
        {
            DbResult r;
            auto db = Database::openServer(foreign, {}, &r);
            QVERIFY(db && db->exec(QStringLiteral("CREATE TABLE fatture (n integer)")));
        }
        std::tie(code, out) = admin(QStringLiteral("tre"), {QStringLiteral("init"), QStringLiteral("--server"), foreign});
        QVERIFY2(code == 1 && out.contains(QStringLiteral("vuoto")), qPrintable(out));
        QVERIFY(!InfoBase::probe(foreign));
        QVERIFY(ibpathOf(QStringLiteral("tre")).isEmpty() || !InfoBaseLocation::parse(ibpathOf(QStringLiteral("tre"))).isPostgreSql());

        QString withPassword = target;
        withPassword.replace(QStringLiteral("zevtest@"), QStringLiteral("zevtest:segreta@"));
        std::tie(code, out) = admin(QStringLiteral("quattro"), {QStringLiteral("init"), QStringLiteral("--server"), withPassword});
        QVERIFY2(code == 1 && out.contains(QStringLiteral(".pgpass")), qPrintable(out));
        QVERIFY(!out.contains(QStringLiteral("segreta")));
    }

    // A server that cannot be reached says so, and names no secret.
    void unreachableServer() {
        const QString target = QStringLiteral("postgresql://zev@127.0.0.1:1/zev?connect_timeout=2");
        const DbResult r = InfoBase::probe(target);
        QVERIFY(!r);
        QVERIFY2(r.text.contains(QLatin1String("non raggiungibile")), qPrintable(r.text));
        QVERIFY(InfoBase::probe(test::newTestServerDatabase()).text.contains(QLatin1String("zev-admin init --server")));
    }
};

QTEST_GUILESS_MAIN(TestServer)
#include "test_server.moc"
