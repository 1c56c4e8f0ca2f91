// zev-admin's command line, run as its own process: a misspelled or unknown option, or an argument no command
// takes, is refused with exit code 2 and the command's usage before anything is made or opened; --help of each
// command shows its own usage.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives the built program as a child process and judges it by its exit code, its two output
// streams and what it leaves in a temporary folder. The helper admin() does the running and hands
// back an AdminRun, which the tests then check. Two tests take their rows from the _data slot of
// the same name, while the last one runs three fixed command lines. ZEV_BINARY_DIR has to be a
// string literal, because it is joined to the path as the source is compiled.
const QString kAdmin = QStringLiteral(ZEV_BINARY_DIR "/app/zev-admin");

struct AdminRun {
    // Stays -1 when the program did not start, ran too long or crashed, so such a run matches
    // neither the 0 nor the 2 that the tests expect.
    int exitCode = -1;
    QString out;
    QString err;
};

// zev-admin run in `folder`, with a program folder inside it that does not exist yet.
AdminRun admin(const QString& folder, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces a value inherited from the caller's environment, so a real program folder set there
    // is not used.
    env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), folder + QStringLiteral("/prog"));
    // Lets the child run on a machine with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // Relative arguments such as "base" resolve inside the temporary folder, where the tests'
    // directory listing would show anything made by mistake.
    p.setWorkingDirectory(folder);
    p.start(kAdmin, args);
    AdminRun run;
    if (!p.waitForStarted(10000)) return run;
    // Gives the child end of file on standard input, so a command that reads from it does not sit
    // waiting until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        // The second wait lets the killed process end before the QProcess is destroyed; its output
        // is dropped and the exit code stays -1.
        p.kill();
        p.waitForFinished();
        return run;
    }
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -1.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

} // namespace

// Qt Test runs the private slots in order and calls a _data slot only to fill the rows of its
// namesake.
class TestAdminCommandLine : public QObject {
    Q_OBJECT

private slots:
    void wrongArgumentsAreRefusedBeforeAnythingIsMade_data() {
        // Column names and types must match the QFETCH lines of the test.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        QTest::newRow("init, misspelled folder") << QStringList{"init", "--infobse", "base"} << "infobse";
        QTest::newRow("init, misspelled server") << QStringList{"init", "--sever", "service=zev"} << "sever";
        QTest::newRow("init, single dash") << QStringList{"init", "-infobase", "base"} << "Unknown option";
        // Spelled correctly and accepted by other commands, but not by init.
        QTest::newRow("init, a user it does not take") << QStringList{"init", "--user", "ADMIN"} << "user";
        QTest::newRow("migrate") << QStringList{"migrate", "--too", "base"} << "too";
        QTest::newRow("restore") << QStringList{"restore", "--form", "IBBK.db", "--to", "base"} << "form";
        QTest::newRow("create-admin") << QStringList{"create-admin", "--code", "A", "--nmae", "N"} << "nmae";
        QTest::newRow("seed") << QStringList{"seed", "--cards", "3", "--sed", "2"} << "sed";
        QTest::newRow("verify") << QStringList{"verify", "--usr", "ADMIN"} << "usr";
        QTest::newRow("verify, an argument") << QStringList{"verify", "base"} << "unexpected argument base";
        QTest::newRow("rebuild") << QStringList{"rebuild", "--uesr", "ADMIN"} << "uesr";
        QTest::newRow("report") << QStringList{"report", "contacts", "--otu", "a.pdf"}
                                << "--otu is not an option of the list contacts";
    }
    void wrongArgumentsAreRefusedBeforeAnythingIsMade() {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const AdminRun run = admin(dir.path(), args);
        // Passing the child's error text makes a failing row show what the program said.
        QVERIFY2(run.exitCode == 2, qPrintable(run.err));
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        // The first argument is the command, so the "migrate" row looks for "usage: zev-admin
        // migrate".
        QVERIFY2(run.err.contains(QStringLiteral("usage: zev-admin %1").arg(args.first())), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        // Neither the program folder nor a base in the folder it was run from.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    }

    // Each command's --help: its own usage on standard output, exit 0, nothing made; the user note only where the
    // command takes --user.
    void eachCommandHasItsHelp_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("takesUser");
        QTest::newRow("init") << "init" << "init --server TARGET" << false;
        QTest::newRow("migrate") << "migrate" << "migrate --to TARGET [--from SOURCE]" << true;
        QTest::newRow("restore") << "restore" << "restore --from IBBK.db --to TARGET" << true;
        QTest::newRow("create-admin") << "create-admin" << "create-admin --code CODE --name NAME" << false;
        QTest::newRow("seed") << "seed" << "seed --cards N [--seed S]" << true;
        // Two spaces before and three after: the "usage: zev-admin verify" heading has one space
        // before the name and cannot satisfy this.
        QTest::newRow("verify") << "verify" << "  verify   " << true;
        QTest::newRow("rebuild") << "rebuild" << "  rebuild   " << true;
        QTest::newRow("report") << "report" << "participants-simple" << true;
    }
    void eachCommandHasItsHelp() {
        QFETCH(QString, command);
        QFETCH(QString, line);
        QFETCH(bool, takesUser);
        QTemporaryDir dir;
        for (const QString& help : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            const AdminRun run = admin(dir.path(), {command, help});
            QVERIFY2(run.exitCode == 0, qPrintable(run.err));
            QVERIFY2(run.out.startsWith(QStringLiteral("usage: zev-admin %1 ").arg(command)), qPrintable(run.out));
            QVERIFY2(run.out.contains(line), qPrintable(run.out));
            // Checked both ways: the note must be there for seed and absent for init.
            QCOMPARE(run.out.contains(QStringLiteral("--user CODE")), takesUser);
            // Only this command's lines: no other command is described.
            const QString other = command == QLatin1String("seed") ? QStringLiteral("  rebuild ") : QStringLiteral("  seed --cards");
            QVERIFY2(!run.out.contains(other), qPrintable(run.out));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    }

    // The general help names every command; no command, or one nobody knows, is refused with it.
    void theGeneralHelp() {
        QTemporaryDir dir;
        const AdminRun help = admin(dir.path(), {"--help"});
        QCOMPARE(help.exitCode, 0);
        for (const char* command : {"init", "migrate", "restore", "create-admin", "seed", "verify", "rebuild",
                                       "report"})
            QVERIFY2(help.out.contains(QStringLiteral("\n  %1 ").arg(command)), qPrintable(command));
        const AdminRun none = admin(dir.path(), {});
        QCOMPARE(none.exitCode, 2);
        // Without a command the text is the same as for --help, but it arrives on standard error.
        QCOMPARE(none.err, help.out);
        const AdminRun unknown = admin(dir.path(), {"inti", "--infobase", "base"});
        QCOMPARE(unknown.exitCode, 2);
        QVERIFY2(unknown.err.startsWith(QStringLiteral("zev-admin: unknown command inti\n\n") + help.out),
                 qPrintable(unknown.err));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    }
};

QTEST_MAIN(TestAdminCommandLine)
#include "test_admin_command_line.moc"
