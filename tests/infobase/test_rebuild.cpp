// Verification, repair and rebuild of the information base.
#include "shell/environment.h"
#include "infobase/connection/paths.h"
#include "infobase/safety/rebuild.h"
#include "infobase/safety/verification.h"
#include "support/workplace.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace zev;

namespace {

// The sqlite3 command-line program, which we did not write, must read what we wrote.
QString sqlite3(const QString& file, const QString& statement) {
    // Only standard output is read, and neither the exit code nor a timeout is looked at. A
    // statement that fails therefore gives an empty string, which a comparison with an expected
    // value catches, but a caller that ignores the result does not notice.
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {file, statement});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Leaves four cards, with BETA (number 2) marked deleted, and two categories, with XX marked
// deleted. Marked rows stay in the file until a rebuild, so the tests count 4 cards before it and
// 3 after. A failing QVERIFY in here returns only from this helper; the calling test runs on with
// the failure recorded.
void fillAndDelete(test::Workplace& w) {
    for (const char* s : {"ALFA", "BETA", "GAMMA", "DELTA"}) w.addCard(QString::fromLatin1(s), QStringLiteral("x"));
    Table& t = w.cards();
    // The order has to be chosen before the seek, because "BETA" is looked up among the keys of
    // the tag in force.
    t.setOrder(QStringLiteral("v1"));
    QVERIFY(t.seek(QStringLiteral("BETA"), Table::Match::Prefix));
    t.markDeleted();
    QVERIFY(t.commit());
    Table& c = w.table(QStringLiteral("category"));
    c.append();
    c.setValue(QStringLiteral("hcode"), QStringLiteral("ST"));
    c.setValue(QStringLiteral("hdesc"), QStringLiteral("STAMPA"));
    c.append();
    c.setValue(QStringLiteral("hcode"), QStringLiteral("XX"));
    c.setValue(QStringLiteral("hdesc"), QStringLiteral("DA TOGLIERE"));
    QVERIFY(c.commit());
    // The current row is the last one appended, so XX is marked and ST stays.
    QVERIFY(c.markDeleted());
    QVERIFY(c.commit());
}

// A file that cannot be opened gives the same empty array as an empty file, so comparing two
// results means something only when the file is known to exist.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void overwrite(const QString& path, qint64 offset, const QByteArray& bytes) {
    // ReadWrite changes the bytes in place and keeps the rest of the file. WriteOnly on its own
    // would truncate it and turn local damage into a cut-off file.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(offset));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

// Each test builds its own Workplace, so none depends on what another left on disk or on the order
// of the slots. The pattern is to prepare a base, call the set-up or the rebuild directly, then
// compare the report, the monitor and the file as sqlite3 reads it.
class TestRebuild : public QObject {
    Q_OBJECT
private slots:
    // When initTestCase fails, Qt Test runs none of the test functions, so a machine without the
    // program gives one clear message instead of many comparisons against empty strings.
    void initTestCase() { QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty(), "sqlite3 missing"); }

    void rebuildRemovesDeletedRowsAndKeepsTheRest() {
        test::Workplace w;
        QVERIFY(w.open());
        fillAndDelete(w);
        const QString file = paths::infoBaseFile(w.infoFolder());
        QCOMPARE(sqlite3(file, QStringLiteral("select count(*) from contatto")), QStringLiteral("4"));
        ErrorMonitor monitor;
        const RebuildReport report = SetInfoBase(w.infoBase(), w.infoFolder(), false, true, monitor);
        QVERIFY(report.copied);
        QVERIFY(report.exclusive);
        // One row from each table: the card BETA and the category XX.
        QCOMPARE(report.removed, 2);
        QCOMPARE(monitor.recorded, 0);
        QCOMPARE(sqlite3(file, QStringLiteral("select count(*) from contatto")), QStringLiteral("3"));
        // The inner select does the ordering and group_concat joins the names in the order it
        // receives them. The order follows the key column, so the keys are checked along with the
        // surviving names.
        QCOMPARE(sqlite3(file, QStringLiteral("select group_concat(cognome) from (select cognome from contatto order by k_v1)")),
                 QStringLiteral("ALFA,DELTA,GAMMA"));
        QCOMPARE(sqlite3(file, QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        // The verified copy was made before anything was removed, and another program opens it.
        const QString copy = paths::backupFile(w.infoFolder());
        QVERIFY(QFile::exists(copy));
        QCOMPARE(sqlite3(copy, QStringLiteral("select count(*) from contatto")), QStringLiteral("4"));
        QCOMPARE(sqlite3(copy, QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        // The tables open again and the index tags answer.
        QVERIFY(w.infoBase().open(QStringLiteral("contatto")));
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v1"));
        QVERIFY(t.seek(QStringLiteral("GAM"), Table::Match::Prefix));
        // GAMMA was the third card added and is still number 3: removing card 2 does not renumber
        // the cards after it.
        QCOMPARE(t.integer(QStringLiteral("cnt_ide")), 3);
        t.setOrder(QStringLiteral("v0"));
        // Tag v0 is searched by card number: 4 is DELTA, still there, and 2 is BETA, gone from the
        // index as well as from the table.
        QVERIFY(t.seek(4));
        QVERIFY(!t.seek(2));
        Table* c = w.infoBase().open(QStringLiteral("category"));
        c->setOrder(QStringLiteral("hdesc"));
        // The description was stored as STAMPA, so this also shows that the lookup on this tag
        // ignores case.
        QVERIFY(c->seek(QStringLiteral("stampa")));
        QCOMPARE(c->count(), 1);
    }

    // Key columns are made anew by the rebuild, so a key left wrong by an older program is mended.
    void rebuildRecomputesKeys() {
        test::Workplace w;
        QVERIFY(w.open());
        w.addCard(QStringLiteral("Dellò"), QStringLiteral("Anna"));
        const QString file = paths::infoBaseFile(w.infoFolder());
        // The base is closed while sqlite3 changes the key from outside, and opened again only for
        // the rebuild.
        w.close();
        sqlite3(file, QStringLiteral("update contatto set k_v1 = 'WRONG'"));
        QVERIFY(w.open());
        ErrorMonitor monitor;
        SetInfoBase(w.infoBase(), w.infoFolder(), false, true, monitor);
        // The key is surname and name run together in capitals with the accent kept: "Dellò" and
        // "Anna" give DELLÒANNA.
        QCOMPARE(sqlite3(file, QStringLiteral("select k_v1 from contatto")), QStringLiteral("DELLÒANNA"));
    }

    void rebuildWhileAnotherStationHoldsTheBase() {
        test::Workplace w;
        QVERIFY(w.open());
        fillAndDelete(w);
        test::Worker other({QStringLiteral("hold"), w.infoFolder()});
        // Waiting for READY ensures that the other process already holds the base when the rebuild
        // starts; without it the result would depend on which came first.
        QCOMPARE(other.readLine(), QStringLiteral("READY"));
        ErrorMonitor monitor;
        const RebuildReport report = SetInfoBase(w.infoBase(), w.infoFolder(), false, true, monitor);
        QVERIFY(!report.exclusive);
        QCOMPARE(monitor.em_number, errors::AccessDenied);
        QVERIFY(monitor.em_msg.contains(QLatin1String("in uso")));
        // Nothing lost, nothing removed, nothing written.
        const QString file = paths::infoBaseFile(w.infoFolder());
        QCOMPARE(sqlite3(file, QStringLiteral("select count(*) from contatto")), QStringLiteral("4"));
        QVERIFY(!QFile::exists(paths::backupFile(w.infoFolder())));
        other.send(QStringLiteral("STOP"));
        // The worker must have ended, not just been told to stop, before the second rebuild asks
        // for the base.
        QCOMPARE(other.finish(), 0);
        // Once it is gone, the rebuild can do its work.
        const RebuildReport again = SetInfoBase(w.infoBase(), w.infoFolder(), false, true, monitor);
        QVERIFY(again.exclusive);
        QCOMPARE(sqlite3(file, QStringLiteral("select count(*) from contatto")), QStringLiteral("3"));
    }

    // A base without one of its tables did not pass the verification: the rebuild leaves it and its copy alone.
    void rebuildWithATableMissingTouchesNothing() {
        test::Workplace w;
        QVERIFY(w.open());
        fillAndDelete(w);
        const QString file = paths::infoBaseFile(w.infoFolder());
        ErrorMonitor monitor;
        // This first rebuild succeeds. It removes BETA, leaving three cards, and makes the copy
        // whose bytes are compared at the end.
        QVERIFY(SetInfoBase(w.infoBase(), w.infoFolder(), false, true, monitor).copied);
        const QByteArray copyBefore = readAll(paths::backupFile(w.infoFolder()));
        QVERIFY(w.infoBase().container()->exec(QStringLiteral("DROP TABLE cagenda")));
        // Card 1 is marked so that a rebuild that went ahead would show: it would bring the count
        // from 3 down to 2.
        QVERIFY(w.infoBase().container()->exec(QStringLiteral("UPDATE contatto SET deleted = 1 WHERE cnt_ide = 1")));
        const RebuildReport report = SetInfoBase(w.infoBase(), w.infoFolder(), false, true, monitor);
        QVERIFY(!report.copied);
        QCOMPARE(report.removed, 0);
        QCOMPARE(monitor.em_number, errors::Corrupted);
        QVERIFY2(monitor.em_msg.contains(QLatin1String("cagenda")) && monitor.em_msg.contains(QLatin1String("non eseguita")),
                 qPrintable(monitor.em_msg));
        // The card marked deleted is still there, and the verified copy is the one made before.
        QCOMPARE(sqlite3(file, QStringLiteral("select count(*) from contatto")), QStringLiteral("3"));
        QCOMPARE(readAll(paths::backupFile(w.infoFolder())), copyBefore);
        // The pattern needs a dot after "db", so it skips the copy itself and matches only files
        // made beside it, such as IBBK.db.partial.
        QVERIFY(QDir(w.infoFolder()).entryList({QStringLiteral("IBBK.db.*")}).isEmpty());
    }

    void notAServerDoesNothing() {
        test::Workplace w;
        QVERIFY(w.open());
        fillAndDelete(w);
        ErrorMonitor monitor;
        // The fourth argument is the only difference from the rebuilds above. With it false the
        // marked card stays and no copy is made.
        SetInfoBase(w.infoBase(), w.infoFolder(), false, false, monitor);
        QVERIFY(!QFile::exists(paths::backupFile(w.infoFolder())));
        QCOMPARE(sqlite3(paths::infoBaseFile(w.infoFolder()), QStringLiteral("select count(*) from contatto")),
                 QStringLiteral("4"));
    }

    // A login without the verification opens the base as it is.
    void setCustomEnvWithoutVerification() {
        test::Workplace w;
        QVERIFY(w.open());
        fillAndDelete(w);
        ErrorMonitor monitor;
        const CustomEnvOutcome outcome = SetCustomEnv(w.infoBase(), w.location(), false, true, monitor);
        QVERIFY(!outcome.verified);
        QVERIFY(outcome.opened);
        QCOMPARE(w.infoBase().openTableNames(),
                 (QStringList{"MEMORY", "users", "gmemory", "category", "contatto", "cagenda", "classify"}));
        QVERIFY(!QFile::exists(paths::backupFile(w.infoFolder())));
        // BETA is still marked and still counted, so the login removed nothing.
        QCOMPARE(w.cards().reccount(), 4);
    }

    // One test body serves two kinds of damage: with the header destroyed the file is no longer
    // recognised as a database, while with a page of contatto destroyed it still opens.
    void damagedContainerIsRestoredFromTheCopy_data() {
        QTest::addColumn<bool>("header");
        QTest::newRow("header overwritten") << true;
        QTest::newRow("table page overwritten") << false;
    }
    void damagedContainerIsRestoredFromTheCopy() {
        QFETCH(bool, header);
        test::Workplace w;
        QVERIFY(w.open());
        for (int i = 0; i < 300; ++i) w.addCard(QStringLiteral("CARD%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("x"));
        ErrorMonitor monitor;
        // This login, with verification on and the base still whole, is what makes the copy
        // restored later. Without it there would be nothing to go back to.
        QVERIFY(SetCustomEnv(w.infoBase(), w.location(), true, true, monitor).opened);
        QCOMPARE(monitor.recorded, 0);
        const QString file = paths::infoBaseFile(w.infoFolder());
        // Root page and page size are read now because sqlite3 could not report them once the
        // header is overwritten.
        const int root = sqlite3(file, QStringLiteral("select rootpage from sqlite_master where name='contatto'")).toInt();
        const int pageSize = sqlite3(file, QStringLiteral("pragma page_size")).toInt();
        w.close();
        // The SQLite header is the first 100 bytes. Otherwise the root page of contatto is hit,
        // and pages count from 1: with root 5 and a page size of 4096 the page starts at 4 * 4096
        // = 16384, and 4080 bytes are written from 16392, sparing the first and last 8 bytes of
        // the page.
        if (header) overwrite(file, 0, QByteArray(100, '\x5a'));
        else overwrite(file, qint64(root - 1) * pageSize + 8, QByteArray(pageSize - 16, '\x7f'));

        const FileCheck damaged = checkDatabaseFile(file);
        QVERIFY(!damaged.sound);

        // With a damaged table page the base must still open; with a damaged header either outcome
        // is accepted here.
        QVERIFY(w.open() || header);
        if (header) {
            // The container cannot even be opened: the verification at login is what mends it.
            w.close();
            // A fresh session and InfoBase on the same program folder stand for a new login, since
            // the workplace's own base is closed.
            DataSession session;
            InfoBase ib(session);
            QVERIFY(ib.openProgramFolder(w.programFolder()));
            const CustomEnvOutcome outcome = SetCustomEnv(ib, w.location(), true, true, monitor);
            QVERIFY2(outcome.opened, qPrintable(outcome.opened.text + QLatin1Char('|') + outcome.verification.message + QLatin1Char('|') + monitor.em_msg));
            QCOMPARE(ib.table(QStringLiteral("contatto"))->count(), 300);
        } else {
            const CustomEnvOutcome outcome = SetCustomEnv(w.infoBase(), w.location(), true, true, monitor);
            QVERIFY(outcome.opened);
            QCOMPARE(w.cards().count(), 300);
        }
        // The monitor is the one from the first login, which had recorded nothing, so this number
        // comes from the restore.
        QCOMPARE(monitor.em_number, errors::Restored);
        QVERIFY2(monitor.em_msg.contains(QLatin1String("Ripristinata la copia verificata del")), qPrintable(monitor.em_msg));
        QCOMPARE(sqlite3(file, QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        // The damaged file is kept, not thrown away.
        QCOMPARE(QDir(w.infoFolder()).entryList({QStringLiteral("INFOBASE.db.damaged-*")}).size(), 1);
    }

    // Damage limited to an index must be repaired from the rows, not answered by restoring the
    // copy; the monitor has to report IndexMismatch, not Restored.
    void damagedIndexIsRebuilt() {
        test::Workplace w;
        QVERIFY(w.open());
        for (int i = 0; i < 50; ++i) w.addCard(QStringLiteral("CARD%1").arg(i), QStringLiteral("x"));
        const QString file = paths::infoBaseFile(w.infoFolder());
        w.close();
        // The index no longer describes what its b-tree holds: only the index is wrong.
        sqlite3(file, QStringLiteral("pragma writable_schema=on; update sqlite_master set sql = replace(sql, 'k_v1', 'k_v2') "
                                     "where name = 'contatto_v1'"));
        FileCheck damaged = checkDatabaseFile(file);
        QVERIFY(!damaged.sound);
        QString salvage;
        // The diagnosis fills in `indexOnly` and writes a salvage file, whose path it hands back.
        // Removing it falls to the caller, and the remove below also proves that the file was
        // made.
        diagnoseDamage(file, damaged, &salvage);
        QVERIFY2(damaged.indexOnly, qPrintable(damaged.problems.join(QLatin1String("; "))));
        QVERIFY(QFile::remove(salvage));
        DataSession session;
        InfoBase ib(session);
        QVERIFY(ib.openProgramFolder(w.programFolder()));
        ErrorMonitor monitor;
        QVERIFY(SetCustomEnv(ib, w.location(), true, true, monitor).opened);
        QCOMPARE(monitor.em_number, errors::IndexMismatch);
        QVERIFY2(monitor.em_msg.contains(QLatin1String("ricostruiti")), qPrintable(monitor.em_msg));
        QCOMPARE(sqlite3(file, QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        // The rebuild put the right definition back.
        QVERIFY(sqlite3(file, QStringLiteral("select sql from sqlite_master where name='contatto_v1'")).contains(QLatin1String("k_v1")));
        QCOMPARE(ib.table(QStringLiteral("contatto"))->count(), 50);
    }

    // A container written by the version before the search key gets the column, filled, when it is opened.
    void olderContainerIsBroughtUpToDate() {
        test::Workplace w;
        QVERIFY(w.open());
        w.addCard(QStringLiteral("Dellò"), QStringLiteral("Anna"));
        const QString file = paths::infoBaseFile(w.infoFolder());
        w.close();
        // That version had no search index either, whose triggers read the column.
        sqlite3(file, QStringLiteral("drop trigger contatto_search_ai; drop trigger contatto_search_ad; drop trigger "
                                     "contatto_search_au; drop table contatto_search; "
                                     "alter table contatto drop column k_search; update zev_schema set version = 1"));
        // Shows that the column is really gone before the base is opened again; otherwise the
        // checks below could pass on a base that was never made older.
        QVERIFY(!sqlite3(file, QStringLiteral("pragma table_info(contatto)")).contains(QLatin1String("k_search")));
        QVERIFY(w.open());
        QCOMPARE(sqlite3(file, QStringLiteral("select version from zev_schema")), QString::number(schema::kSchemaVersion));
        // instr gives a position counted from 1, or 0 when the text is absent, so "1" means that
        // the existing row was filled with its capitals and accent, not just given an empty
        // column.
        QCOMPARE(sqlite3(file, QStringLiteral("select instr(k_search, 'DELLÒ') > 0 from contatto")), QStringLiteral("1"));
    }

    void missingProgramFolderIsCreatedButNeverTheBase() {
        // The workplace is never opened here; it only lends its root folder, in which neither
        // "new" nor "new/prog" has been made by this test.
        test::Workplace w;
        DataSession session;
        InfoBase ib(session);
        const QString folder = w.root() + QStringLiteral("new/prog");
        QVERIFY(ib.openProgramFolder(folder));
        for (const char* sub : {"cache", "imago", "layouts"}) QVERIFY(QDir(paths::folder(folder) + QLatin1String(sub)).exists());
        QCOMPARE(ib.memory()->count(), 1);
        QCOMPARE(ib.memory()->integer(QStringLiteral("gsanno")), QDate::currentDate().year());
        // An empty ibpath means the program folder.
        QCOMPARE(ib.infoPathFromMemory(), paths::folder(folder));
        // The set-up opens the base that is there; making a new one is for the first start, init and the settings.
        ErrorMonitor monitor;
        // Opening must fail while no base exists, and the next two checks make sure that the
        // failed attempt leaves neither a base file nor a presence file behind.
        QVERIFY(!SetCustomEnv(ib, InfoBaseLocation::parse(ib.infoPathFromMemory()), false, true, monitor).opened);
        QVERIFY(!QFile::exists(paths::infoBaseFile(folder)));
        QVERIFY(!QFile::exists(paths::presenceFile(folder)));
        // Only this explicit Create makes the base. The same set-up call that failed above then
        // succeeds, and finds one gmemory row and no users.
        QVERIFY(ib.openContainer(folder, InfoBase::Opening::Create));
        QVERIFY(SetCustomEnv(ib, InfoBaseLocation::parse(ib.infoPathFromMemory()), false, true, monitor).opened);
        QCOMPARE(ib.table(QStringLiteral("gmemory"))->count(), 1);
        QCOMPARE(ib.table(QStringLiteral("users"))->count(), 0);
    }
};

// The guiless main creates a QCoreApplication, so the tests need no display. The moc file has to
// be included below because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestRebuild)
#include "test_rebuild.moc"
