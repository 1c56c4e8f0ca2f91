// The programs themselves, started as processes on a program folder whose settings name a folder without an
// information base (a network folder not mounted, a folder of other files, a base emptied and without a verified
// copy): the desktop program, on a private virtual display and driven with the keyboard as a person would, says
// so and makes nothing; zev-admin makes a base only with init.
#include "infobase/infobase.h"
#include "infobase/connection/paths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace zev;

namespace {

const QString kZev = QStringLiteral(ZEV_BINARY_DIR "/app/zev");
const QString kAdmin = QStringLiteral(ZEV_BINARY_DIR "/app/zev-admin");

// A program folder whose MEMORY names `ibpath` as the folder of the information base.
void pointAt(const QString& programFolder, const QString& ibpath) {
    DataSession data;
    InfoBase ib(data);
    QVERIFY(ib.openProgramFolder(programFolder));
    QVERIFY(ib.memory()->setValue(QStringLiteral("ibpath"), paths::folder(ibpath)));
    QVERIFY(ib.memory()->commit());
}

// The folder of the information base for one case, as the case leaves it before the program starts.
QString prepareCase(const QTemporaryDir& root, const QString& kind) {
    if (kind == QLatin1String("unmounted")) return root.filePath(QStringLiteral("mnt/ufficio/zev"));
    const QString folder = root.filePath(QStringLiteral("documenti"));
    QDir().mkpath(folder);
    if (kind == QLatin1String("emptied base")) {
        QFile emptied(paths::infoBaseFile(paths::folder(folder)));
        emptied.open(QIODevice::WriteOnly);
        return folder;
    }
    QFile note(folder + QStringLiteral("/lettera.txt"));
    if (note.open(QIODevice::WriteOnly)) note.write("Gentile");
    return folder;
}

// Every entry under `folder` with its size; "<none>" when the folder is not there.
QStringList contentsOf(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists()) return {QStringLiteral("<none>")};
    QStringList out;
    for (const QFileInfo& f : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        out << QStringLiteral("%1 %2").arg(f.fileName()).arg(f.isDir() ? -1 : f.size());
    return out;
}

// A private X display for the desktop program, made ready before it is handed out.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            return;
        // -displayfd: the server picks a free display and writes its number once it accepts clients.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        m_server.waitForStarted(10000);
        QDeadlineTimer deadline(30000);
        while (!m_server.canReadLine() && m_server.state() == QProcess::Running && !deadline.hasExpired())
            m_server.waitForReadyRead(int(deadline.remainingTime()));
        const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
        if (!number.isEmpty()) m_name = QLatin1Char(':') + number;
    }
    ~VirtualDisplay() {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) m_server.kill();
        m_server.waitForFinished(5000);
    }
    const QString& name() const { return m_name; }
    bool running() const { return m_server.state() == QProcess::Running; }

    QString xdotool(const QStringList& arguments) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_name);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), arguments);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // The visible window of the process with exactly this title, or an empty text.
    QString window(qint64 pid, const QString& title) const {
        const QStringList ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--pid"), QString::number(pid)})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& id : ids)
            if (xdotool({QStringLiteral("getwindowname"), id}) == title) return id;
        return {};
    }
    void press(const QString& window, const QString& key) const {
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("key"), key});
    }

private:
    QProcess m_server;
    QString m_name;
};

} // namespace

class TestStartupProcesses : public QObject {
    Q_OBJECT
private slots:
    void theProgramMakesNoBase_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("network folder not mounted") << "unmounted";
        QTest::newRow("folder holding other files") << "other files";
        QTest::newRow("base emptied, no verified copy") << "emptied base";
    }
    void theProgramMakesNoBase() {
        QFETCH(QString, kind);
        VirtualDisplay display;
        if (display.name().isEmpty()) QSKIP("Xvfb and xdotool are needed (scripts/setup installs them)");
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("prog"));
        const QString folder = prepareCase(root, kind);
        pointAt(program, folder);
        const QStringList before = contentsOf(folder);

        QProcess zev;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display.name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), program);
        zev.setProcessEnvironment(env);
        zev.start(kZev, {});
        QVERIFY(zev.waitForStarted(10000));

        // The access form (untitled: it shows the program's name), then "Inizio Sessione Lavoro >>".
        QString access;
        // What a failure to see the window says: whether the program and the display still run, what it wrote.
        const auto why = [&] {
            return QStringLiteral("program %1 (exit %2), display %3 %4; program said: %5")
                .arg(zev.state() == QProcess::Running ? QStringLiteral("running") : QStringLiteral("ended"))
                .arg(zev.exitCode())
                .arg(display.name(), display.running() ? QStringLiteral("running") : QStringLiteral("ended"),
                     QString::fromLocal8Bit(zev.readAllStandardError()).right(2000));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(!(access = display.window(zev.processId(), QStringLiteral("ZEV"))).isEmpty(),
                                  qPrintable(why()), 60000);
        display.press(access, QStringLiteral("Return"));
        // The message naming the folder, with nothing made there; Esc answers No and ends the program.
        QString message;
        QTRY_VERIFY2_WITH_TIMEOUT(
            !(message = display.window(zev.processId(), QStringLiteral("ATTENZIONE !!!"))).isEmpty(),
            qPrintable(why()), 60000);
        QCOMPARE(contentsOf(folder), before);
        QVERIFY(display.window(zev.processId(), QStringLiteral("Amministratore della Base Informativa")).isEmpty());
        display.press(message, QStringLiteral("Escape"));
        QVERIFY(zev.waitForFinished(60000));
        QCOMPARE(zev.exitCode(), 1);
        QCOMPARE(contentsOf(folder), before);
        QVERIFY(!QDir(root.filePath(QStringLiteral("mnt"))).exists());
    }

    // Only init makes an information base, and only in a folder that is there; every other command, and init
    // on a folder that is gone, leaves the folder as it found it.
    void adminMakesABaseOnlyWithInit_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("makes");
        const QStringList adm{"create-admin", "--code", "ADMIN", "--name", "Primo"};
        for (const char* kind : {"unmounted", "other files"}) {
            QTest::addRow("%s: create-admin", kind) << kind << adm << false;
            QTest::addRow("%s: seed", kind) << kind << QStringList{"seed", "--cards", "3"} << false;
            QTest::addRow("%s: verify", kind) << kind << QStringList{"verify"} << false;
            QTest::addRow("%s: rebuild", kind) << kind << QStringList{"rebuild"} << false;
            QTest::addRow("%s: init", kind) << kind << QStringList{"init"} << (QByteArray(kind) == "other files");
        }
    }
    void adminMakesABaseOnlyWithInit() {
        QFETCH(QString, kind);
        QFETCH(QStringList, arguments);
        QFETCH(bool, makes);
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("prog"));
        const QString folder = prepareCase(root, kind);
        pointAt(program, folder);
        const QStringList before = contentsOf(folder);

        QProcess admin;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), program);
        admin.setProcessEnvironment(env);
        admin.start(kAdmin, arguments);
        QVERIFY(admin.waitForStarted(10000));
        admin.write("Segreta.2026\n");
        admin.closeWriteChannel();
        QVERIFY(admin.waitForFinished(60000));
        if (makes) {
            QCOMPARE(admin.exitCode(), 0);
            DataSession data;
            InfoBase made(data);
            QVERIFY(made.openContainer(folder));
            QVERIFY(made.open(QStringLiteral("users")));
            QCOMPARE(made.table(QStringLiteral("users"))->count(), 0);
            return;
        }
        QVERIFY(!QFile::exists(paths::infoBaseFile(paths::folder(folder))));
        QVERIFY(!QFile::exists(paths::infoBaseFile(paths::folder(program))));
        if (kind == QLatin1String("unmounted"))
            QVERIFY(!QDir(root.filePath(QStringLiteral("mnt"))).exists());
        else
            QVERIFY(contentsOf(folder).contains(QStringLiteral("lettera.txt 7")));
        if (arguments.first() != QLatin1String("verify")) QCOMPARE(admin.exitCode(), 1);
        if (arguments.first() == QLatin1String("seed") || arguments.first() == QLatin1String("create-admin"))
            QVERIFY2(admin.readAllStandardError().contains("no information base in"), "the reason is given");
    }

    // The first administrator made by the command line gets its initials, which every later change of it needs.
    void createAdminStoresItsInitials() {
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("prog"));
        const QString folder = root.filePath(QStringLiteral("base"));
        pointAt(program, folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), program);
        for (const QStringList& arguments : {QStringList{"init", "--infobase", folder}, QStringList{"create-admin", "--code", "admin",
                                                                              "--name", "Primo", "--sigla", " pr"}}) {
            QProcess admin;
            admin.setProcessEnvironment(env);
            admin.start(kAdmin, arguments);
            QVERIFY(admin.waitForStarted(10000));
            admin.write("Segreta.2026\n");
            admin.closeWriteChannel();
            QVERIFY(admin.waitForFinished(60000));
            QVERIFY2(admin.exitCode() == 0, admin.readAllStandardError().constData());
        }
        DataSession data;
        InfoBase made(data);
        QVERIFY(made.openContainer(folder));
        Table* users = made.open(QStringLiteral("users"));
        QVERIFY(users && users->first());
        QCOMPARE(users->text(QStringLiteral("uname")).trimmed(), QStringLiteral("ADMIN"));
        QCOMPARE(users->text(QStringLiteral("sigla")).trimmed(), QStringLiteral("PR"));
    }
};

QTEST_GUILESS_MAIN(TestStartupProcesses)
#include "test_startup_processes.moc"
