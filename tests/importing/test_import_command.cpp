// zev-admin import as its own process: the user and the insert and change rights asked as for the desktop, the
// dry run that stores nothing, a mapping saved by name, and a run killed inside its commit that leaves the
// card file with all of its cards or none.
#include "access/password_store.h"
#include "importing/field_mapping.h"
#include "importing/mapping_store.h"
#include "infobase/connection/paths.h"
#include "infobase/tables/schema.h"
#include "support/workplace.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <csignal>

using namespace zev;

namespace {

// ZEV_BINARY_DIR is a string macro joined to the rest at compile time, so the tests start the
// zev-admin of the build tree they were configured with. It has to be built before they run.
const QString kAdmin = QStringLiteral(ZEV_BINARY_DIR "/app/zev-admin");

// exitCode keeps -1 when the process does not start, runs past its time or crashes. The tests
// compare with 0, 1 or 2, so none of these failures can pass for an expected refusal.
struct AdminRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The child inherits the whole environment of the test and gets one variable more. insert()
// replaces a value of the same name that the shell may already hold.
QProcessEnvironment environmentFor(const QString& programFolder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), programFolder);
    return env;
}

// Runs zev-admin to its end and collects what it wrote. The input, which is the password, goes
// through standard input with a line end added; closing the channel then gives the program an end
// of file, so it cannot wait for more.
AdminRun admin(const QString& programFolder, const QStringList& args, const QString& input) {
    QProcess p;
    p.setProcessEnvironment(environmentFor(programFolder));
    p.start(kAdmin, args);
    AdminRun run;
    if (!p.waitForStarted(10000)) return run;
    p.write((input + QLatin1Char('\n')).toUtf8());
    p.closeWriteChannel();
    // waitForFinished() also reads the child's output while it waits, so a long output cannot fill
    // the pipe and block the child. After five minutes the process is killed and run goes back
    // with -1 and no text.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    // After a crash QProcess gives no meaningful exit code, so a crash is reported as -1.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// Appends one user, valid from 2020 to the end of 2099. The password is stored as a hash, and the
// plain text is what the tests later pipe to the program. The function returns void because
// QVERIFY needs that.
void addUser(Table& users, const QString& code, const QString& rights, const QString& password) {
    users.append();
    users.setValue(QStringLiteral("uname"), code);
    users.setValue(QStringLiteral("uprofile"), QStringLiteral("UTENTE OPERATIVO"));
    users.setValue(QStringLiteral("urights"), rights);
    users.setValue(QStringLiteral("sigla"), code.left(2));
    users.setValue(QStringLiteral("vdal"), QDate(2020, 1, 1));
    users.setValue(QStringLiteral("val"), QDate(2099, 12, 31));
    users.setValue(QStringLiteral("udata"), QDate(2021, 1, 2));
    users.setValue(QStringLiteral("utime"), QStringLiteral("09:00:00"));
    users.setValue(QStringLiteral("upass"), hashPassword(password).value_or(QString()));
    QVERIFY(users.commit());
}

// One workplace and the list to import. prepare() leaves the workplace closed, run() lets the
// other process work on it, and cards() opens it just for the count. A test that opens w itself
// closes it again before the next run().
struct Place {
    test::Workplace w;
    QString file;

    bool prepare(const QByteArray& csv) {
        if (!w.open()) return false;
        Table& users = w.table(QStringLiteral("users"));
        // Both users can log on; they differ in their rights. SCRIVE may import, STAMPA is refused
        // even with the right password.
        addUser(users, QStringLiteral("SCRIVE"), QStringLiteral("111000"), QStringLiteral("SCRIVEPW"));
        addUser(users, QStringLiteral("STAMPA"), QStringLiteral("000100"), QStringLiteral("STAMPAPW"));
        Table* memory = w.infoBase().memory();
        // The runs are given the program folder and the list, not the folder of the card base.
        // That folder is written to ibpath and committed here, before the workplace is closed.
        memory->setValue(QStringLiteral("ibpath"), w.infoFolder());
        if (!memory->commit()) return false;
        file = w.root() + QStringLiteral("elenco.csv");
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size()) return false;
        f.close();
        w.close();
        return true;
    }
    AdminRun run(const QStringList& args, const QString& password) { return admin(w.programFolder(), args, password); }
    // Gives -1 when the workplace does not open, so a failed opening is not taken for an empty
    // card file where a test expects 0.
    qint64 cards() {
        if (!w.open()) return -1;
        const qint64 n = w.cards().count();
        w.close();
        return n;
    }
};

// Three rows under headings that are not the names of the card fields, hence the saved mapping.
// The %1 in the second row is filled by listWithBadRow().
const QByteArray kList = "Sig.;Comune;Posta\n"
                         "Rossi;Comune di Forlì;rossi@example.it\n"
                         "%1;Comune di Bari;\n"
                         "Bianchi;Comune di Pisa;bianchi@example.it\n";

QByteArray listWithBadRow() {
    return QString::fromUtf8(kList).arg(QString(40, QLatin1Char('Z'))).toUtf8();
}

} // namespace

// Each test prepares a Place of its own, runs the real program on it and judges the run from
// outside: by exit code, by printed text and by the cards found afterwards.
class TestImportCommand : public QObject {
    Q_OBJECT

private slots:
    void importNeedsTheUserAndItsRights() {
        Place p;
        QVERIFY(p.prepare(listWithBadRow()));
        AdminRun r = p.run({QStringLiteral("import"), p.file}, QString());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("--user")), qPrintable(r.err));
        r = p.run({QStringLiteral("import"), p.file, QStringLiteral("--user"), QStringLiteral("STAMPA")}, QStringLiteral("STAMPAPW"));
        QCOMPARE(r.exitCode, 1);
        r = p.run({QStringLiteral("import"), p.file, QStringLiteral("--user"), QStringLiteral("SCRIVE")}, QStringLiteral("WRONG"));
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(p.cards(), 0);
        // The password on standard input is right here, so the refusal comes from the --password
        // option alone.
        r = p.run({QStringLiteral("import"), p.file, QStringLiteral("--user"), QStringLiteral("SCRIVE"), QStringLiteral("--password"), QStringLiteral("x")}, QStringLiteral("SCRIVEPW"));
        QCOMPARE(r.exitCode, 1);
        // This command has no --user either, which gave 1 above. The 2 shows that an unknown
        // option is reported ahead of the missing user.
        r = p.run({QStringLiteral("import"), p.file, QStringLiteral("--colonne")}, QString());
        QCOMPARE(r.exitCode, 2);
        r = p.run({QStringLiteral("import"), QStringLiteral("--dry-run")}, QString());
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(p.cards(), 0);
    }

    void savedMappingDryRunAndImport() {
        Place p;
        QVERIFY(p.prepare(listWithBadRow()));
        {
            QVERIFY(p.w.open());
            importing::ImportMapping m;
            // The fields go by column position: "Sig." fills cognome, "Comune" fills ente, "Posta"
            // fills email. The e-mail is also the key by which a row finds an existing card.
            m.fieldOfColumn = {fields::contatto::cognome, fields::contatto::ente, fields::contatto::email};
            m.keyField = fields::contatto::email;
            QVERIFY(importing::saveMapping(p.w.infoBase(), QStringLiteral("Sindaci"),
                                           importing::mappingText(m, {QStringLiteral("Sig."), QStringLiteral("Comune"), QStringLiteral("Posta")})));
            p.w.close();
        }
        // The mapping was saved as "Sindaci" and is asked for as "sindaci": its name is found
        // whatever the case.
        const QStringList base{QStringLiteral("import"), p.file, QStringLiteral("--mapping"), QStringLiteral("sindaci"),
                               QStringLiteral("--user"), QStringLiteral("SCRIVE")};
        AdminRun r = p.run(base + QStringList{QStringLiteral("--dry-run")}, QStringLiteral("SCRIVEPW"));
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.out, QStringLiteral("riga 3: Cognome ammette al massimo 35 caratteri, il valore ne ha 40.\n"
                                       "Si creerebbero 2 schede nuove, si aggiornerebbero 0 schede esistenti, 1 righe scartate.\n"));
        QCOMPARE(p.cards(), 0);
        // With --all-or-nothing the one bad row stops the two good ones as well, and the exit code
        // turns to 1. Without it, below, the bad row is left out and the run counts as a success.
        r = p.run(base + QStringList{QStringLiteral("--all-or-nothing")}, QStringLiteral("SCRIVEPW"));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Nessuna scheda importata: 1 righe non si possono importare.")), qPrintable(r.err));
        QCOMPARE(p.cards(), 0);
        r = p.run(base, QStringLiteral("SCRIVEPW"));
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("Create 2 schede nuove")), qPrintable(r.out));
        QCOMPARE(p.cards(), 2);
        QVERIFY(p.w.open());
        Table& cards = p.w.cards();
        QVERIFY(cards.first());
        QCOMPARE(cards.text(fields::contatto::createdby), QStringLiteral("SCRIVE"));
        p.w.close();
        // The same file again: its rows find their cards by the e-mail and update them.
        r = p.run(base + QStringList{QStringLiteral("--dry-run")}, QStringLiteral("SCRIVEPW"));
        QVERIFY2(r.out.contains(QStringLiteral("Si creerebbero 0 schede nuove, si aggiornerebbero 2 schede esistenti")), qPrintable(r.out));
        r = p.run({QStringLiteral("import"), p.file, QStringLiteral("--mapping"), QStringLiteral("nessuno"),
                   QStringLiteral("--user"), QStringLiteral("SCRIVE")}, QStringLiteral("SCRIVEPW"));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Non esiste uno schema di importazione di nome \"nessuno\".")), qPrintable(r.err));
    }

    // The import killed while it writes its one transaction: the card file holds all of its cards or none, and the
    // same import then succeeds.
    void killedMidImport() {
        // 30000 rows with notes of 400 characters make about 12 MB, enough for the transaction to
        // stay open while the test looks for it.
        QByteArray csv = "Cognome;Nome;Note\n";
        const QByteArray note(400, 'n');
        for (int i = 0; i < 30000; ++i) csv += "COGNOME" + QByteArray::number(i) + ";Nome;" + note + "\n";
        Place p;
        QVERIFY(p.prepare(csv));
        // Started here and not through admin(), which would return after the process has ended.
        QProcess run;
        run.setProcessEnvironment(environmentFor(p.w.programFolder()));
        run.start(kAdmin, {QStringLiteral("import"), p.file, QStringLiteral("--user"), QStringLiteral("SCRIVE")});
        QVERIFY(run.waitForStarted(10000));
        run.write("SCRIVEPW\n");
        run.closeWriteChannel();
        if (!p.w.onServer()) {
            // The journal is there while the write transaction is open: the kill falls inside the commit.
            const QString journal = paths::infoBaseFile(p.w.infoFolder()) + QStringLiteral("-journal");
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(journal) || run.state() == QProcess::NotRunning, 120000);
        } else {
            // On the server: once the import's connection has written inside its transaction.
            DataSession data;
            InfoBase watcher(data);
            QVERIFY(watcher.openContainer(p.w.infoFolder()));
            // PostgreSQL gives a transaction its backend_xid when it first writes, so a connection
            // that has merely read is not counted. The watcher's own connection is left out by its
            // pid.
            const auto writing = [&watcher] {
                return watcher.container()
                           ->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                                   "AND pid <> pg_backend_pid() AND backend_xid IS NOT NULL"))
                           .toInt() > 0;
            };
            QTRY_VERIFY_WITH_TIMEOUT(writing() || run.state() == QProcess::NotRunning, 120000);
        }
        ::kill(pid_t(run.processId()), SIGKILL);
        QVERIFY(run.waitForFinished(30000));
        // SIGKILL cannot be caught, so the import had no chance to tidy up. What it left half
        // written has to be undone by the database itself before this count.
        const qint64 after = p.cards();
        qInfo("cards after the kill: %lld", after);
        QVERIFY2(after == 0 || after == 30000, qPrintable(QString::number(after)));
        // The second run shows that the killed one left nothing in the way, and the count of
        // exactly 30000 that no stray rows remained.
        if (after == 0) {
            const AdminRun again = p.run({QStringLiteral("import"), p.file, QStringLiteral("--user"), QStringLiteral("SCRIVE")}, QStringLiteral("SCRIVEPW"));
            QVERIFY2(again.exitCode == 0, qPrintable(again.err));
            QCOMPARE(p.cards(), 30000);
        }
    }
};

QTEST_GUILESS_MAIN(TestImportCommand)
#include "test_import_command.moc"
