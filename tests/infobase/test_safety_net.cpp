// The safety net of the information base across real processes: workstations killed in the middle of their
// commits, damaged files, a base from a newer program, two rebuilds at once. Every card a workstation saw
// acknowledged is counted, and none may be missing afterwards, except, when the tables themselves were damaged
// and the verified copy was restored, exactly those stored after the copy, which the report announces.
#include "core/save_messages.h"
#include "infobase/connection/paths.h"
#include "infobase/safety/verification.h"
#include "seed/seed_store.h"
#include "support/damage.h"
#include "support/workplace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <unistd.h>

using namespace zev;

namespace {

const QString kAdmin = QStringLiteral(ZEV_BINARY_DIR "/app/zev-admin");

struct Run {
    int exitCode = -1;
    QString output;
};

// zev-admin as the office runs it, on the workstation whose program folder is `programFolder`.
Run admin(const QString& programFolder, const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), programFolder);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(kAdmin, arguments);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// The sqlite3 command-line program, which we did not write, reads what is stored.
QString sqlite3(const QString& file, const QString& statement) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {file, statement});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QSet<qint64> storedCards(const QString& file) {
    QSet<qint64> out;
    for (const QString& n : sqlite3(file, QStringLiteral("select cnt_ide from contatto where deleted = 0")).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out.insert(n.toLongLong());
    return out;
}

QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void overwrite(const QString& path, qint64 offset, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(offset));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Overwrites one leaf page of the b-tree `name` (a table or an index) with rubbish.
void damagePage(const QString& file, const QString& name) {
    const int pageSize = sqlite3(file, QStringLiteral("pragma page_size")).toInt();
    const int page = sqlite3(file, QStringLiteral("select pageno from dbstat where name = '%1' and pagetype = 'leaf' "
                                                  "order by pageno desc limit 1").arg(name)).toInt();
    QVERIFY2(page > 1, qPrintable(name));
    overwrite(file, qint64(page - 1) * pageSize, QByteArray(pageSize, '\x6b'));
}

QStringList filesLike(const QString& folder, const QString& pattern) { return QDir(folder).entryList({pattern}, QDir::Files); }

// A workplace whose settings point at its information base, as zev-admin finds it.
struct Office {
    test::Workplace w;
    QSet<qint64> cards;

    bool open() {
        if (!w.open()) return false;
        Table* memory = w.infoBase().memory();
        memory->setValue(QStringLiteral("ibpath"), w.infoFolder());
        return bool(memory->commit());
    }
    QString base() const { return paths::infoBaseFile(w.infoFolder()); }
    QString copy() const { return paths::backupFile(w.infoFolder()); }
    void add(int count, const QString& label) {
        for (int i = 0; i < count; ++i) {
            const qint64 n = w.addCard({{QStringLiteral("cognome"), label}, {QStringLiteral("nome"), QString::number(i)},
                                        {QStringLiteral("note"), QString(300, QLatin1Char('n'))}});
            QVERIFY(n > 0);
            cards.insert(n);
        }
    }
};

// The acknowledged numbers among the lines a worker printed.
void collectAcks(const QString& lines, QSet<qint64>& into) {
    for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.startsWith(QLatin1String("ACK "))) into.insert(line.mid(4).toLongLong());
}

} // namespace

class TestSafetyNet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo(kAdmin).isExecutable(), qPrintable(kAdmin));
        QVERIFY(!sqlite3(QStringLiteral(":memory:"), QStringLiteral("select count(*) from dbstat")).isEmpty());
    }

    // Workstations killed while they commit leave hot journals. The verification rolls them back and restores
    // nothing; the rebuild does the same; every acknowledged card is in the base and, after a rebuild, in the copy.
    void killedWorkstationsLoseNothing() {
        Office o;
        QVERIFY(o.open());
        o.add(20, QStringLiteral("PRIMA"));
        o.w.close();
        QCOMPARE(admin(o.w.programFolder(), {QStringLiteral("rebuild")}).exitCode, 0);
        QSet<qint64> acknowledged = o.cards;
        int verifiedHot = 0;
        for (int round = 0; round < 6; ++round) {
            test::Worker worker({QStringLiteral("commitloop"), o.w.infoFolder()});
            QSet<qint64> acks;
            while (acks.size() < 15 + round * 3) {
                const QString line = worker.readLine();
                QVERIFY2(line.startsWith(QLatin1String("ACK ")), qPrintable(line));
                acks.insert(line.mid(4).toLongLong());
            }
            ::kill(pid_t(worker.process().processId()), SIGKILL);
            QVERIFY(worker.process().waitForFinished(10000));
            collectAcks(QString::fromUtf8(worker.process().readAllStandardOutput()), acks);
            acknowledged += acks;
            // And one killed with half a commit already written into the file: its journal is what makes it whole.
            test::Worker halfway({QStringLiteral("midcommit"), o.w.infoFolder()});
            QCOMPARE(halfway.readLine(), QStringLiteral("WRITING"));
            ::kill(pid_t(halfway.process().processId()), SIGKILL);
            QVERIFY(halfway.process().waitForFinished(10000));
            const bool hot = QFileInfo(o.base() + QStringLiteral("-journal")).size() > 0;
            // Verification on the even rounds, the rebuild straight away on the odd ones.
            const bool verify = round % 2 == 0;
            const Run run = admin(o.w.programFolder(), {verify ? QStringLiteral("verify") : QStringLiteral("rebuild")});
            QVERIFY2(run.exitCode == 0, qPrintable(run.output));
            QVERIFY2(!run.output.contains(QLatin1String("Ripristinata")), qPrintable(run.output));
            if (verify && hot) ++verifiedHot;
            QVERIFY(!QFile::exists(o.base() + QStringLiteral("-journal")));
            QCOMPARE(sqlite3(o.base(), QStringLiteral("select count(*) from contatto where cognome = 'MEZZO'")), QStringLiteral("0"));
            const QSet<qint64> stored = storedCards(o.base());
            for (qint64 n : std::as_const(acknowledged)) QVERIFY2(stored.contains(n), qPrintable(QStringLiteral("card %1, round %2").arg(n).arg(round)));
        }
        QVERIFY(verifiedHot >= 1);
        QVERIFY(filesLike(o.w.infoFolder(), QStringLiteral("INFOBASE.db.damaged-*")).isEmpty());
        QCOMPARE(admin(o.w.programFolder(), {QStringLiteral("rebuild")}).exitCode, 0);
        const QSet<qint64> copied = storedCards(o.copy());
        for (qint64 n : std::as_const(acknowledged)) QVERIFY2(copied.contains(n), qPrintable(QString::number(n)));
    }

    // A share that is gone never turns into a new empty base: init, like every command that works on a base,
    // refuses the folder the settings name when it is missing, and leaves no trace of it; only init told the
    // folder makes a base there on purpose.
    void missingShareIsNeverMadeIntoABase() {
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("prog"));
        const QString share = root.filePath(QStringLiteral("M"));
        const QString folder = share + QStringLiteral("/base");
        Run run = admin(program, {QStringLiteral("init"), QStringLiteral("--infobase"), folder});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY(QFileInfo::exists(paths::infoBaseFile(paths::folder(folder))));
        QVERIFY(QDir(share).removeRecursively());

        const QString outDir = root.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(outDir));
        const QList<QStringList> commands{{QStringLiteral("init")},
                                          {QStringLiteral("verify")},
                                          {QStringLiteral("rebuild")},
                                          {QStringLiteral("seed"), QStringLiteral("--cards"), QStringLiteral("3")},
                                          {QStringLiteral("report"), QStringLiteral("contacts"),
                                           QStringLiteral("--out"), outDir + QStringLiteral("/contatti.pdf")}};
        for (const QStringList& command : commands) {
            run = admin(program, command);
            QVERIFY2(run.exitCode != 0, qPrintable(command.join(QLatin1Char(' ')) + QLatin1Char('\n') + run.output));
            QVERIFY2(!QFileInfo::exists(share), qPrintable(command.join(QLatin1Char(' '))));
        }
        run = admin(program, {QStringLiteral("init")});
        QVERIFY2(run.output.contains(QStringLiteral("Base Informativa non trovata in %1")
                                         .arg(QDir::toNativeSeparators(paths::folder(folder)))),
                 qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("zev-admin init --infobase")), qPrintable(run.output));

        run = admin(program, {QStringLiteral("init"), QStringLiteral("--infobase"), folder});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY(QFileInfo::exists(paths::infoBaseFile(paths::folder(folder))));
    }

    // init on a folder whose base is damaged joins nothing and makes nothing anew over it: the file stays as it
    // is, and the verification still finds the damage and restores the copy.
    void initLeavesADamagedBaseToTheVerification_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("zero bytes") << "zero bytes";
        QTest::newRow("table missing") << "table missing";
    }
    void initLeavesADamagedBaseToTheVerification() {
        QFETCH(QString, damage);
        Office o;
        QVERIFY(o.open());
        o.add(5, QStringLiteral("COPIATA"));
        o.w.close();
        QCOMPARE(admin(o.w.programFolder(), {QStringLiteral("rebuild")}).exitCode, 0);
        if (damage == QLatin1String("zero bytes")) QVERIFY(test::emptyFile(o.base()));
        else QVERIFY(test::dropTable(o.base(), QStringLiteral("contatto")));
        const QByteArray before = digest(o.base());

        Run run = admin(o.w.programFolder(), {QStringLiteral("init")});
        QVERIFY2(run.exitCode == 1, qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("danneggiata: nulla è stato modificato")), qPrintable(run.output));
        QCOMPARE(digest(o.base()), before);

        run = admin(o.w.programFolder(), {QStringLiteral("verify")});
        QVERIFY2(run.exitCode == 0 && run.output.contains(QLatin1String("Ripristinata")), qPrintable(run.output));
        QCOMPARE(storedCards(o.base()), o.cards);
    }

    // A base that is empty, missing, not a database, without a table, cut short or with a damaged table page is
    // damage: the verified copy is restored, the report names its time, and exactly the later cards are gone.
    void damagedBaseIsRestoredAndAnnounced_data() {
        QTest::addColumn<QString>("damage");
        for (const char* d : {"zero bytes", "missing", "not a database", "table missing", "truncated", "table page"})
            QTest::newRow(d) << QString::fromLatin1(d);
    }
    void damagedBaseIsRestoredAndAnnounced() {
        QFETCH(QString, damage);
        Office o;
        QVERIFY(o.open());
        o.add(120, QStringLiteral("COPIATA"));
        o.w.close();
        QCOMPARE(admin(o.w.programFolder(), {QStringLiteral("rebuild")}).exitCode, 0);
        const QSet<qint64> inCopy = o.cards;
        QVERIFY(o.w.open());
        o.add(15, QStringLiteral("DOPO"));
        o.w.close();
        QCOMPARE(storedCards(o.base()).size(), 135);

        const QString file = o.base();
        if (damage == QLatin1String("zero bytes")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        } else if (damage == QLatin1String("missing")) {
            QVERIFY(QFile::remove(file));
        } else if (damage == QLatin1String("not a database")) {
            overwrite(file, 0, QByteArray(4096, 'Z'));
        } else if (damage == QLatin1String("table missing")) {
            sqlite3(file, QStringLiteral("drop table cagenda"));
        } else if (damage == QLatin1String("truncated")) {
            QVERIFY(QFile::resize(file, QFileInfo(file).size() / 2));
        } else {
            damagePage(file, QStringLiteral("contatto"));
        }
        const QString moment = copyMomentText(QFileInfo(o.copy()).lastModified());

        const Run run = admin(o.w.programFolder(), {QStringLiteral("verify")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("Ripristinata la copia verificata del %1: le modifiche successive sono perdute.").arg(moment)),
                 qPrintable(run.output));
        QCOMPARE(sqlite3(file, QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        QCOMPARE(storedCards(file), inCopy);
        // The damaged file is kept (when there was one), and no temporary file of the restore is left.
        QCOMPARE(filesLike(o.w.infoFolder(), QStringLiteral("INFOBASE.db.damaged-*")).size(), damage == QLatin1String("missing") ? 0 : 1);
        QVERIFY(filesLike(o.w.infoFolder(), QStringLiteral("INFOBASE.db.restore-*")).isEmpty());
        // The restored base is sound: the rebuild takes it, and the copy holds the same cards.
        QCOMPARE(admin(o.w.programFolder(), {QStringLiteral("rebuild")}).exitCode, 0);
        QCOMPARE(storedCards(o.copy()), inCopy);
    }

    // Damage confined to an index is repaired from the rows: nothing restored, nothing lost.
    void damagedIndexIsRepairedWithoutLoss() {
        Office o;
        QVERIFY(o.open());
        o.add(300, QStringLiteral("INDICE"));
        o.w.close();
        QCOMPARE(admin(o.w.programFolder(), {QStringLiteral("rebuild")}).exitCode, 0);
        QVERIFY(o.w.open());
        o.add(20, QStringLiteral("DOPO"));
        o.w.close();
        damagePage(o.base(), QStringLiteral("contatto_v1"));
        QVERIFY(sqlite3(o.base(), QStringLiteral("pragma integrity_check")) != QLatin1String("ok"));

        const Run run = admin(o.w.programFolder(), {QStringLiteral("verify")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QLatin1String("indici danneggiati")) && run.output.contains(QLatin1String("nessun dato perduto")),
                 qPrintable(run.output));
        QVERIFY2(!run.output.contains(QLatin1String("Ripristinata")), qPrintable(run.output));
        QCOMPARE(sqlite3(o.base(), QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        QCOMPARE(storedCards(o.base()), o.cards);
        QVERIFY(filesLike(o.w.infoFolder(), QStringLiteral("INFOBASE.db.salvage-*")).isEmpty());
    }

    // A base from a newer program is neither verified, nor restored, nor rebuilt, nor opened: not one byte changes.
    void newerSchemaIsRefusedAndNeverWritten() {
        Office o;
        QVERIFY(o.open());
        o.add(10, QStringLiteral("NUOVA"));
        o.w.close();
        QCOMPARE(admin(o.w.programFolder(), {QStringLiteral("rebuild")}).exitCode, 0);
        sqlite3(o.base(), QStringLiteral("update zev_schema set version = 99; update contatto set deleted = 1 where cnt_ide = 1"));
        const QByteArray base = digest(o.base());
        const QByteArray copy = digest(o.copy());

        Run run = admin(o.w.programFolder(), {QStringLiteral("verify")});
        QVERIFY2(run.exitCode != 0 && run.output.contains(QStringLiteral("più recente")), qPrintable(run.output));
        run = admin(o.w.programFolder(), {QStringLiteral("rebuild")});
        QVERIFY2(run.exitCode != 0 && run.output.contains(QLatin1String("non eseguita")), qPrintable(run.output));
        test::Station station(o.w.infoFolder());
        QVERIFY(!station.valid());
        QCOMPARE(digest(o.base()), base);
        QCOMPARE(digest(o.copy()), copy);
        QCOMPARE(QDir(o.w.infoFolder()).entryList({QStringLiteral("*.db*")}, QDir::Files),
                 (QStringList{QStringLiteral("IBBK.db"), QStringLiteral("INFOBASE.db")}));
    }

    // Two rebuilds started at the same moment: one completes, the other stops with its message and touches
    // nothing, and the verified copy is there at every moment, complete.
    void twoRebuildsAtOnce() {
        Office o;
        QVERIFY(o.open());
        QVERIFY(seed::seedInformationBase(o.w.infoBase(), 4000, 7).error.isEmpty());
        QVERIFY(o.w.infoBase().container()->exec(QStringLiteral("UPDATE contatto SET deleted = 1 WHERE cnt_ide % 10 = 0")));
        o.w.close();
        QCOMPARE(admin(o.w.programFolder(), {QStringLiteral("rebuild")}).exitCode, 0);
        const QString kept = sqlite3(o.base(), QStringLiteral("select count(*) from contatto"));
        QCOMPARE(kept, QStringLiteral("3600"));
        int refused = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), o.w.programFolder());
            QProcess first, second;
            for (QProcess* p : {&first, &second}) {
                p->setProcessEnvironment(env);
                p->setProcessChannelMode(QProcess::MergedChannels);
            }
            first.start(kAdmin, {QStringLiteral("rebuild")});
            second.start(kAdmin, {QStringLiteral("rebuild")});
            bool copyAlwaysThere = true;
            while (first.state() != QProcess::NotRunning || second.state() != QProcess::NotRunning) {
                copyAlwaysThere = copyAlwaysThere && QFile::exists(o.copy());
                first.waitForFinished(1);
                second.waitForFinished(1);
            }
            QVERIFY(copyAlwaysThere);
            const QString outFirst = QString::fromUtf8(first.readAll());
            const QString outSecond = QString::fromUtf8(second.readAll());
            QVERIFY2(first.exitCode() == 0 || second.exitCode() == 0, qPrintable(outFirst + outSecond));
            for (const auto& [code, out] : {std::pair{first.exitCode(), outFirst}, std::pair{second.exitCode(), outSecond}}) {
                if (code == 0) continue;
                ++refused;
                QVERIFY2(out.contains(QLatin1String("in uso")) && out.contains(QStringLiteral("nulla è stato modificato")), qPrintable(out));
            }
            QCOMPARE(sqlite3(o.copy(), QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
            QCOMPARE(sqlite3(o.copy(), QStringLiteral("select count(*) from contatto")), kept);
            QCOMPARE(sqlite3(o.base(), QStringLiteral("select count(*) from contatto")), kept);
            QVERIFY(filesLike(o.w.infoFolder(), QStringLiteral("IBBK.db.*")).isEmpty());
        }
        qInfo("rebuilds refused because the other held the base: %d of 6", refused);
    }

    // Busy, unreachable and read-only are not damage: each has its message and nothing is restored.
    void busyUnreachableAndReadOnlyAreNotDamage() {
        Office o;
        QVERIFY(o.open());
        o.add(5, QStringLiteral("USO"));
        o.w.close();
        QCOMPARE(admin(o.w.programFolder(), {QStringLiteral("rebuild")}).exitCode, 0);
        const QByteArray base = digest(o.base());

        {
            test::Worker other({QStringLiteral("hold"), o.w.infoFolder()});
            QCOMPARE(other.readLine(), QStringLiteral("READY"));
            const Run run = admin(o.w.programFolder(), {QStringLiteral("verify")});
            QVERIFY2(run.exitCode != 0 && run.output.contains(QLatin1String("in uso")), qPrintable(run.output));
            other.send(QStringLiteral("STOP"));
            QCOMPARE(other.finish(), 0);
        }
        QCOMPARE(digest(o.base()), base);

        // The folder of the base is not there (a share not mounted): nothing is made in its place.
        {
            test::Workplace elsewhere;
            QVERIFY(elsewhere.open());
            Table* memory = elsewhere.infoBase().memory();
            const QString gone = elsewhere.root() + QStringLiteral("share/ib/");
            memory->setValue(QStringLiteral("ibpath"), gone);
            QVERIFY(memory->commit());
            elsewhere.close();
            const Run run = admin(elsewhere.programFolder(), {QStringLiteral("verify")});
            QVERIFY2(run.exitCode != 0 && run.output.contains(QLatin1String("non accessibile")), qPrintable(run.output));
            QVERIFY(!QDir(gone).exists());
        }

        // A folder the workstation may read but not write: checked by a user who is not the owner.
        const bool root = ::geteuid() == 0;
        QFile::remove(paths::presenceFile(o.w.infoFolder()));
        QVERIFY(QFile::setPermissions(o.w.root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(o.w.infoFolder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        auto asOtherUser = [root](const QString& program, const QStringList& arguments, const QString& programFolder) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), programFolder);
            env.insert(QStringLiteral("HOME"), programFolder);
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::MergedChannels);
            if (root)
                p.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                               QStringLiteral("--clear-groups"), program} + arguments);
            else
                p.start(program, arguments);
            p.waitForFinished(120000);
            return Run{p.exitCode(), QString::fromUtf8(p.readAll())};
        };
        // The other user's own program folder, which it may write.
        const QString theirs = o.w.root() + QStringLiteral("theirs/");
        QVERIFY(QDir().mkpath(theirs));
        if (root) QVERIFY(::chown(QFile::encodeName(theirs).constData(), 65534, 65534) == 0);
        const Run init = asOtherUser(kAdmin, {QStringLiteral("init"), QStringLiteral("--infobase"), o.w.infoFolder()}, theirs);
        const Run run = asOtherUser(kAdmin, {QStringLiteral("verify")}, theirs);
        QVERIFY2(run.exitCode != 0 && run.output.contains(QLatin1String("sola lettura")), qPrintable(init.output + run.output));
        QVERIFY2(!run.output.contains(QLatin1String("Ripristinata")), qPrintable(run.output));
        // Opening it says so at once, without waiting for a rebuild that is not there; with the presence file
        // readable, the base opens for consulting and a commit fails at once, saying why.
        Run store = asOtherUser(QStringLiteral(ZEV_TESTWORKER), {QStringLiteral("storeone"), o.w.infoFolder()}, theirs);
        QVERIFY2(store.output.contains(QLatin1String("OPEN ReadOnly")), qPrintable(store.output));
        {
            QFile presence(paths::presenceFile(o.w.infoFolder()));
            QVERIFY(presence.open(QIODevice::WriteOnly));
        }
        store = asOtherUser(QStringLiteral(ZEV_TESTWORKER), {QStringLiteral("storeone"), o.w.infoFolder()}, theirs);
        QVERIFY2(store.output.contains(QLatin1String("COMMIT ReadOnly")), qPrintable(store.output));
        QVERIFY(QFile::setPermissions(o.w.infoFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(digest(o.base()), base);
        QVERIFY(filesLike(o.w.infoFolder(), QStringLiteral("INFOBASE.db.*")).isEmpty());
        QVERIFY(!QFile::exists(o.base() + QStringLiteral("-journal")));
    }

    // The reason of a failed commit comes from SQLite's own error: a full disk, a read-only file, a damaged page.
    void failureKindsComeFromTheDatabase() {
        Office o;
        QVERIFY(o.open());
        o.add(40, QStringLiteral("MOTIVO"));
        Database& db = *o.w.infoBase().container();
        // The database may grow no further: as on a full disk.
        const int pages = db.scalar(QStringLiteral("PRAGMA page_count")).toInt();
        db.scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        Table& t = o.w.cards();
        t.append();
        t.setValue(QStringLiteral("cognome"), QStringLiteral("PIENO"));
        t.setValue(QStringLiteral("note"), QString(20000, QLatin1Char('p')));
        DbResult r = t.commit();
        QCOMPARE(r.kind, DbResult::Kind::DiskFull);
        QVERIFY2(failureReason(r).contains(QStringLiteral("disco è pieno")), qPrintable(failureReason(r)));
        t.revert();
        o.w.close();

        Database::Options readOnly;
        readOnly.create = false;
        readOnly.readOnly = true;
        auto reader = Database::openSqlite(o.base(), readOnly, &r);
        QVERIFY(reader);
        r = reader->exec(QStringLiteral("UPDATE contatto SET citta = 'X'"));
        QCOMPARE(r.kind, DbResult::Kind::ReadOnly);
        reader.reset();

        damagePage(o.base(), QStringLiteral("contatto"));
        Database::Options plain;
        plain.create = false;
        auto damaged = Database::openSqlite(o.base(), plain, &r);
        QVERIFY(damaged);
        r = damaged->select(QStringLiteral("SELECT note FROM contatto NOT INDEXED"), {}, [](const Database::RowReader&) {});
        QCOMPARE(r.kind, DbResult::Kind::Damaged);
        QVERIFY(failureReason(r).contains(QLatin1String("danneggiata")));
    }

    // Restores within one second keep every damaged file under a name of its own; what a restore cut short by a
    // crash left behind is cleared by the next verification, which leaves the sound base as it is.
    void restoresNeverCollideAndLeftoversAreCleared() {
        Office o;
        QVERIFY(o.open());
        o.add(10, QStringLiteral("DUE"));
        o.w.close();
        QCOMPARE(admin(o.w.programFolder(), {QStringLiteral("rebuild")}).exitCode, 0);
        for (int i = 0; i < 2; ++i) {
            overwrite(o.base(), 0, QByteArray(100, 'Q'));
            QString keptAs;
            QVERIFY(restoreFromCopy(o.base(), o.copy(), &keptAs));
        }
        QCOMPARE(filesLike(o.w.infoFolder(), QStringLiteral("INFOBASE.db.damaged-*")).size(), 2);

        const QByteArray base = digest(o.base());
        for (const QString& name : {QStringLiteral("INFOBASE.db.restore-20260101-000000-000-1"), QStringLiteral("INFOBASE.db.salvage-20260101-000000-000-1"),
                                    QStringLiteral("IBBK.db.partial"), QStringLiteral("IBBK.db.tmp-20260101-000000-000-1")}) {
            QFile f(o.w.infoFolder() + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("half a copy");
        }
        Run run = admin(o.w.programFolder(), {QStringLiteral("verify")});
        QVERIFY2(run.exitCode == 0 && run.output.contains(QLatin1String("integra")), qPrintable(run.output));
        QCOMPARE(digest(o.base()), base);
        QVERIFY(filesLike(o.w.infoFolder(), QStringLiteral("INFOBASE.db.restore-*")).isEmpty());
        QVERIFY(filesLike(o.w.infoFolder(), QStringLiteral("INFOBASE.db.salvage-*")).isEmpty());
        run = admin(o.w.programFolder(), {QStringLiteral("rebuild")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(filesLike(o.w.infoFolder(), QStringLiteral("IBBK.db.*")).isEmpty());
        QCOMPARE(storedCards(o.copy()), o.cards);
    }
};

QTEST_GUILESS_MAIN(TestSafetyNet)
#include "test_safety_net.moc"
