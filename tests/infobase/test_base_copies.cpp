// Copies of a whole information base made by zev-admin as its own process (restore of a verified copy, migrate
// between a folder and a server), killed at random moments: the target is whole or holds no base at all, and the
// same command asked again succeeds. Also what dead runs leave beside their files: the next run of the same kind
// removes it, and never a file that a live run is writing.
#include "infobase/safety/base_copy.h"
#include "infobase/connection/database.h"
#include "infobase/connection/file_safety.h"
#include "infobase/connection/location.h"
#include "infobase/connection/paths.h"
#include "infobase/tables/schema.h"
#include "infobase/safety/verification.h"
#include "infobase/safety/verification_server.h"
#include "seed/seed_store.h"
#include "support/workplace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <csignal>
#include <map>

using namespace zev;

namespace {

const QString kAdmin = QStringLiteral(ZEV_BINARY_DIR "/app/zev-admin");
constexpr int kRounds = 20;

using Sums = std::map<QString, TableSum>;

Sums sumsOf(const QString& place) {
    Sums out;
    DbResult r;
    Database::Options options;
    options.create = false;
    auto db = InfoBaseLocation::parse(place).isPostgreSql()      ? Database::openServer(place, options, &r)
              : QFileInfo(place).isFile() ? Database::openSqlite(place, options, &r)
                                          : Database::openSqlite(paths::infoBaseFile(place), options, &r);
    if (!db) return out;
    for (const TableDef* t : schema::sharedTables())
        if (db->tableExists(t->name)) sumOfTable(*db, *t, &out[t->name]);
    return out;
}

qint64 tablesOn(const QString& target) {
    DbResult r;
    auto db = Database::openServer(target, {}, &r);
    if (!db) return -1;
    return db
        ->scalar(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON "
                                "n.oid = c.relnamespace WHERE n.nspname = current_schema() AND c.relkind = 'r'"))
        .toLongLong();
}

// Whether any session other than the asking one is still connected to the database of `target`: a killed client's
// server session rolls its transaction back before it goes. The server's own workers (autovacuum tidying a new
// index) are no client of it.
bool othersConnected(const QString& target) {
    DbResult r;
    auto admin = Database::openServer(test::testServerAdmin(), {}, &r);
    if (!admin) return true;
    return admin
               ->scalar(QStringLiteral(
                            "SELECT count(*) FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid() "
                            "AND backend_type = 'client backend'"),
                        {QUrl(target).path().mid(1)})
               .toLongLong() > 0;
}

QStringList filesLike(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden);
}

struct Run {
    int exitCode = -1;
    QString output;
};

void prepare(QProcess& p, const QString& programFolder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), programFolder);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
}

Run admin(const QString& programFolder, const QStringList& arguments, const QString& program = kAdmin) {
    QProcess p;
    prepare(p, programFolder);
    p.start(program, arguments);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

void killNow(QProcess& p) {
    if (p.state() != QProcess::NotRunning) ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished(30000);
}

// A pid that no process has any more: one of a process that has just ended.
qint64 deadPid() {
    QProcess p;
    p.start(QStringLiteral("true"), QStringList{});
    p.waitForStarted();
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

} // namespace

class TestBaseCopies : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_program, m_source, m_copy, m_serverSource;
    Sums m_sums;

    QString fresh(const QString& kind) {
        static int n = 0;
        if (kind == QLatin1String("server")) return test::newTestServerDatabase();
        return m_dir.filePath(QStringLiteral("target-%1/").arg(++n));
    }

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo(kAdmin).isExecutable(), qPrintable(kAdmin));
        QVERIFY(m_dir.isValid());
        m_program = m_dir.filePath(QStringLiteral("prog/"));
        m_source = m_dir.filePath(QStringLiteral("source/"));
        m_copy = m_dir.filePath(QStringLiteral("IBBK.db"));
        QVERIFY(InfoBase::createContainer(m_source));
        {
            DataSession session;
            InfoBase base(session);
            QVERIFY(base.openContainer(m_source));
            for (const QString& t : InfoBase::slotOrder())
                QVERIFY(base.open(t));
            const seed::SeedReport seeded = seed::seedInformationBase(base, 400, 7);
            QVERIFY2(seeded.error.isEmpty(), qPrintable(seeded.error));
        }
        QVERIFY(QFile::copy(paths::infoBaseFile(m_source), m_copy));
        m_sums = sumsOf(m_source);
        QCOMPARE(m_sums.at(QStringLiteral("contatto")).rows, 400);
        if (!test::testServerAdmin().isEmpty()) {
            m_serverSource = test::newTestServerDatabase();
            QVERIFY(migrateInformationBase(m_source, m_serverSource));
            QCOMPARE(sumsOf(m_serverSource), m_sums);
        }
    }

    void killedCopyLeavesWholeOrNothing_data() {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("toKind");
        if (test::testServerAdmin().isEmpty()) {
            QTest::newRow("restore to a folder") << "restore"
                                                 << "copy"
                                                 << "folder";
            QTest::newRow("migrate to a folder") << "migrate"
                                                 << "folder"
                                                 << "folder";
        } else {
            QTest::newRow("restore to a server") << "restore"
                                                 << "copy"
                                                 << "server";
            QTest::newRow("migrate folder to server") << "migrate"
                                                      << "folder"
                                                      << "server";
            QTest::newRow("migrate server to folder") << "migrate"
                                                      << "server"
                                                      << "folder";
        }
    }
    // After each kill the target holds no base (verify does not call it sound) or the whole one; the same command
    // then succeeds and leaves nothing of the dead run behind.
    void killedCopyLeavesWholeOrNothing() {
        QFETCH(QString, verb);
        QFETCH(QString, from);
        QFETCH(QString, toKind);
        const QString source = from == QLatin1String("copy")     ? m_copy
                               : from == QLatin1String("server") ? m_serverSource
                                                                 : m_source;
        const bool toServer = toKind == QLatin1String("server");
        auto command = [&](const QString& target) {
            return QStringList{verb, QStringLiteral("--from"), source, QStringLiteral("--to"), target};
        };
        // How long one copy takes here, so that the kills fall over the whole of it.
        QElapsedTimer timer;
        timer.start();
        const Run whole = admin(m_program, command(fresh(toKind)));
        QVERIFY2(whole.exitCode == 0, qPrintable(whole.output));
        const int span = int(timer.elapsed()) + 50;
        int killed = 0, empty = 0;
        for (int round = 0; round < kRounds; ++round) {
            const QString target = fresh(toKind);
            QProcess p;
            prepare(p, m_program);
            p.start(kAdmin, command(target));
            QVERIFY(p.waitForStarted());
            // A moment drawn for this round; a copy that is done by then is simply whole.
            if (!p.waitForFinished(QRandomGenerator::global()->bounded(span))) {
                killNow(p);
                ++killed;
            }
            const QString label = QStringLiteral("round %1: %2").arg(round).arg(target);
            bool wholeBefore = true;
            if (toServer) {
                QTRY_VERIFY_WITH_TIMEOUT(!othersConnected(target), 120000);
                const qint64 tables = tablesOn(target);
                if (tables == 0) {
                    ++empty;
                    wholeBefore = false;
                    QVERIFY2(!checkServerBase(target, {}).sound, qPrintable(label));
                } else {
                    QVERIFY2(sumsOf(target) == m_sums, qPrintable(label));
                }
            } else {
                const QString file = paths::infoBaseFile(target);
                if (!QFileInfo::exists(file)) {
                    ++empty;
                    wholeBefore = false;
                    QVERIFY2(!checkContainerFile(file).sound, qPrintable(label));
                } else {
                    QVERIFY2(checkContainerFile(file).sound, qPrintable(label));
                    QVERIFY2(sumsOf(target) == m_sums, qPrintable(label));
                }
            }
            // Asked again: a whole target is refused as one that holds a base, an empty one is made whole.
            const Run again = admin(m_program, command(target));
            QVERIFY2(wholeBefore ? again.exitCode == 1 && again.output.contains(QStringLiteral("contiene già"))
                                 : again.exitCode == 0,
                     qPrintable(label + QLatin1Char(' ') + again.output));
            QVERIFY2(sumsOf(target) == m_sums, qPrintable(label));
            if (!toServer) QVERIFY2(filesLike(target, QStringLiteral("*.new-*")).isEmpty(), qPrintable(label));
        }
        qInfo("%d of %d rounds killed, %d of them left the target empty", killed, kRounds, empty);
        QVERIFY(killed > 0);
        QCOMPARE(sumsOf(source), m_sums);
    }

    // Two copies into one place at the same moment: one makes it, the other is refused and changes nothing of it.
    void twoCopiesIntoOnePlace() {
        const QString target =
            fresh(test::testServerAdmin().isEmpty() ? QStringLiteral("folder") : QStringLiteral("server"));
        QProcess a, b;
        prepare(a, m_program);
        prepare(b, m_program);
        a.start(kAdmin,
                {QStringLiteral("migrate"), QStringLiteral("--from"), m_source, QStringLiteral("--to"), target});
        b.start(kAdmin, {QStringLiteral("restore"), QStringLiteral("--from"), m_copy, QStringLiteral("--to"), target});
        QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
        const QString said = QString::fromLocal8Bit(a.readAll() + b.readAll());
        QCOMPARE(int(a.exitCode() == 0) + int(b.exitCode() == 0), 1);
        QVERIFY2(said.contains(QStringLiteral("contiene già")) || said.contains(QStringLiteral("occupat")),
                 qPrintable(said));
        QCOMPARE(sumsOf(target), m_sums);
    }

    // A disk that takes no more: the copy says so in Italian, leaves no base and no hidden file behind, and succeeds
    // once there is room. (The limit on the size of the files a process may write stands in for a full disk.)
    void fullDiskLeavesNothing() {
        if (!test::testServerAdmin().isEmpty()) QSKIP("a folder's disk: the file store's run has it");
        const QString target = fresh(QStringLiteral("folder"));
        const Run full =
            admin(m_program,
                  {QStringLiteral("-c"), QStringLiteral("ulimit -f 101; trap '' XFSZ; exec \"$0\" \"$@\""), kAdmin,
                   QStringLiteral("restore"), QStringLiteral("--from"), m_copy, QStringLiteral("--to"), target},
                  QStringLiteral("/bin/sh"));
        QCOMPARE(full.exitCode, 1);
        // The user's line is Italian; the driver's words stay on the diagnostic line.
        const QString said = full.output.trimmed().section(QLatin1Char('\n'), -1);
        QVERIFY2(said.contains(QStringLiteral("nulla è stato scritto")) && !said.contains(QLatin1String("I/O")),
                 qPrintable(full.output));
        QVERIFY2(!QFileInfo::exists(paths::infoBaseFile(target)), qPrintable(full.output));
        QVERIFY(filesLike(target, QStringLiteral("INFOBASE.db*")).isEmpty());
        const Run roomy = admin(
            m_program, {QStringLiteral("restore"), QStringLiteral("--from"), m_copy, QStringLiteral("--to"), target});
        QVERIFY2(roomy.exitCode == 0, qPrintable(roomy.output));
        QCOMPARE(sumsOf(target), m_sums);
    }

    // A row the server refuses ends the copy with the server's database as empty as before; the message is the
    // user's, the server's words go to the diagnostics; with the row mended, the same copy succeeds.
    void refusedRowLeavesServerEmpty() {
        if (test::testServerAdmin().isEmpty()) QSKIP("needs the server: runs as pg.infobase.test_base_copies");
        const QString folder = m_dir.filePath(QStringLiteral("odd/"));
        QVERIFY(migrateInformationBase(m_source, folder));
        auto setName = [&](const QString& value) {
            DbResult r;
            auto db = Database::openSqlite(paths::infoBaseFile(folder), {}, &r);
            QVERIFY(db && db->exec(QStringLiteral("UPDATE contatto SET nome = ? WHERE rid = 200"), {value}));
        };
        setName(QStringLiteral("ANNA") + QChar(0) + QStringLiteral("MARIA"));
        const QString target = test::newTestServerDatabase();
        const Run refused = admin(
            m_program, {QStringLiteral("migrate"), QStringLiteral("--from"), folder, QStringLiteral("--to"), target});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.output.contains(QStringLiteral("nulla è stato scritto")), qPrintable(refused.output));
        QVERIFY2(refused.output.contains(QStringLiteral("diagnostica: ")), qPrintable(refused.output));
        QCOMPARE(tablesOn(target), 0);
        setName(QStringLiteral("ANNA MARIA"));
        const Run again = admin(
            m_program, {QStringLiteral("migrate"), QStringLiteral("--from"), folder, QStringLiteral("--to"), target});
        QVERIFY2(again.exitCode == 0, qPrintable(again.output));
        QCOMPARE(sumsOf(target), sumsOf(folder));
    }

    // A target that holds a base is refused in Italian and keeps it; so is a verified copy that is not sound.
    void refusalsAreItalianAndTouchNothing() {
        const QString target = fresh(QStringLiteral("folder"));
        QVERIFY(migrateInformationBase(m_copy, target));
        const Run twice = admin(
            m_program, {QStringLiteral("restore"), QStringLiteral("--from"), m_copy, QStringLiteral("--to"), target});
        QCOMPARE(twice.exitCode, 1);
        QVERIFY2(twice.output.contains(QStringLiteral("contiene già una Base Informativa")), qPrintable(twice.output));
        QCOMPARE(sumsOf(target), m_sums);
        const QString rubbish = m_dir.filePath(QStringLiteral("rubbish.db"));
        {
            QFile f(rubbish);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        }
        const QString elsewhere = fresh(QStringLiteral("folder"));
        const Run bad = admin(m_program, {QStringLiteral("restore"), QStringLiteral("--from"), rubbish,
                                          QStringLiteral("--to"), elsewhere});
        QCOMPARE(bad.exitCode, 1);
        QVERIFY2(bad.output.contains(QStringLiteral("non è una copia integra")), qPrintable(bad.output));
        QVERIFY(!QFileInfo::exists(paths::infoBaseFile(elsewhere)));
    }

    // A damaged base whose verified copy is no good either is left as it is, and the message says why in Italian.
    void verifyWithoutASoundCopySaysWhy() {
        if (!test::testServerAdmin().isEmpty()) QSKIP("a folder's verified copy: the file store's run has it");
        test::Workplace w;
        QVERIFY(w.open());
        Table* memory = w.infoBase().memory();
        memory->setValue(QStringLiteral("ibpath"), w.infoFolder());
        QVERIFY(memory->commit());
        w.close();
        for (const QString& file : {paths::infoBaseFile(w.infoFolder()), paths::backupFile(w.infoFolder())}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(100, 'Q'));
        }
        const QByteArray before = [&] {
            QFile f(paths::infoBaseFile(w.infoFolder()));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const Run run = admin(w.programFolder(), {QStringLiteral("verify")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(QStringLiteral("non ripristinata: la copia verificata non è integra")),
                 qPrintable(run.output));
        QFile f(paths::infoBaseFile(w.infoFolder()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // A rebuild killed while it writes its verified copy leaves the copy's temporary file; the next rebuild
    // removes it, with its journal, and on a server leaves alone the file of a run that still lives.
    void killedRebuildsLeaveNothingForGood() {
        test::Workplace w;
        QVERIFY(w.open());
        Table* memory = w.infoBase().memory();
        memory->setValue(QStringLiteral("ibpath"), w.infoFolder());
        QVERIFY(memory->commit());
        QVERIFY(seed::seedInformationBase(w.infoBase(), 400, 3).error.isEmpty());
        w.close();
        const QString folder = w.onServer() ? w.programFolder() + QStringLiteral("DATADUPLEX/") : w.infoFolder();
        const QString pattern = w.onServer() ? QStringLiteral("IBBK.db.new-*") : QStringLiteral("IBBK.db.tmp-*");
        const QString tag = w.onServer() ? QStringLiteral("new") : QStringLiteral("tmp");
        QDir().mkpath(folder);
        int caught = 0;
        // Three kills at least; on a loaded machine a rebuild may end before its copy is seen, so a few more rounds
        // are allowed until one is caught with its copy half made.
        for (int round = 0; round < 3 || (caught == 0 && round < 8); ++round) {
            QProcess p;
            prepare(p, w.programFolder());
            p.start(kAdmin, {QStringLiteral("rebuild")});
            QVERIFY(p.waitForStarted());
            // Killed the moment its temporary copy is there: looked for every millisecond, since on a small base the
            // copy stands for a few milliseconds only.
            QDeadlineTimer deadline(180000);
            while (filesLike(folder, pattern).isEmpty() && p.state() != QProcess::NotRunning && !deadline.hasExpired())
                p.waitForFinished(1);
            QVERIFY(!deadline.hasExpired());
            killNow(p);
            if (!filesLike(folder, pattern).isEmpty()) ++caught;
            if (w.onServer()) QTRY_VERIFY_WITH_TIMEOUT(!othersConnected(w.infoFolder()), 120000);
        }
        QVERIFY(caught > 0);
        const QString live = QStringLiteral("%1IBBK.db.%2-20260101-000000-000-%3")
                                 .arg(folder, tag)
                                 .arg(QCoreApplication::applicationPid());
        const QString dead = QStringLiteral("%1IBBK.db.%2-20260101-000000-000-%3").arg(folder, tag).arg(deadPid());
        for (const QString& name : {live, dead, dead + QStringLiteral("-journal")}) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const Run rebuilt = admin(w.programFolder(), {QStringLiteral("rebuild")});
        QVERIFY2(rebuilt.exitCode == 0, qPrintable(rebuilt.output));
        // Beside a folder's base the rebuild holds the base alone, so no copy of a live rebuild can be there; the
        // backup folder of a server's rebuild may be another run's too.
        QCOMPARE(filesLike(folder, pattern), w.onServer() ? QStringList{QFileInfo(live).fileName()} : QStringList{});
        QVERIFY(checkContainerFile(folder + QStringLiteral("IBBK.db")).sound);
        QCOMPARE(sumsOf(folder + QStringLiteral("IBBK.db")).at(QStringLiteral("contatto")).rows, 400);
    }

    // The names a dead run left are known by the pid at their end; a name of another form is no leftover.
    void onlyDeadRunsFilesAreRemoved() {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("INFOBASE.db"));
        const qint64 gone = deadPid();
        const QString own = QString::number(QCoreApplication::applicationPid());
        const QStringList names{QStringLiteral("INFOBASE.db.new-20260101-000000-000-%1").arg(gone),
                                QStringLiteral("INFOBASE.db.new-20260101-000000-000-%1-2-journal").arg(gone),
                                QStringLiteral("INFOBASE.db.new-20260101-000000-000-%1").arg(own),
                                QStringLiteral("INFOBASE.db.new-20260101-000000-000-%1-journal").arg(own),
                                QStringLiteral("INFOBASE.db.new-appunti"),
                                QStringLiteral("INFOBASE.db.old-20260101-000000-000-%1").arg(gone)};
        for (const QString& n : names) {
            QFile f(dir.filePath(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(files::removeDeadLeftovers(base, QStringLiteral("new")), 2);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{names[2], names[3], names[4], names[5]}));
    }
};

QTEST_GUILESS_MAIN(TestBaseCopies)
#include "test_base_copies.moc"
