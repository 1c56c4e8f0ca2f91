// The information base at start-up, through the real session driver with the person played by the test: a
// base that is not there is said so with its folder and never made anew (only a workstation's very first
// start makes the default one), the settings may point at the right one, a base held alone by another
// workstation is waited for with the wait window while the program keeps running, and Qt's own texts speak
// Italian.
#include "access/login_rules.h"
#include "infobase/infobase.h"
#include "infobase/paths.h"
#include "shell/ui/opening_wait_window.h"
#include "shell/ui/session_runner.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zev;

namespace {

QString admitted() {
    LoginRecord r;
    r.status = DialogStatus::Confirmed;
    r.userCode = QStringLiteral("ROSSI");
    r.role = QStringLiteral("UTENTE OPERATIVO");
    r.rights = QStringLiteral("110000");
    return r.text();
}

class PlayedDialogs : public SessionDialogs {
public:
    AccessChoice choice = AccessChoice::WorkSession;
    std::function<void(InfoBase&)> onSettings; // what the person does in the workstation settings
    int settingsShown = 0;
    int firstAdminAsked = 0;
    int loginsShown = 0;

    AccessChoice access(const Session&) override { return choice; }
    void settings(Session&, InfoBase& infoBase) override {
        ++settingsShown;
        if (onSettings) onSettings(infoBase);
    }
    bool firstAdministrator(const Session&, InfoBase&) override {
        ++firstAdminAsked;
        return false;
    }
    void showTopgate(const Session&) override {}
    void hideTopgate() override {}
    QString login(const Session&, InfoBase&, const QString&, const QString&) override {
        ++loginsShown;
        return admitted();
    }
};

struct Start {
    PlayedDialogs dialogs;
    TestPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0))};
    SessionRunner runner{dialogs, prompter, clock};
};

// Writes MEMORY.ibpath of a program folder (making the folder and its MEMORY).
void pointAt(const QString& programFolder, const QString& ibpath) {
    DataSession data;
    InfoBase ib(data);
    QVERIFY(ib.openProgramFolder(programFolder));
    QVERIFY(ib.memory()->setValue(QStringLiteral("ibpath"), ibpath));
    QVERIFY(ib.memory()->commit());
}

// An information base with one user in `folder`.
void makeBase(const QString& folder) {
    DataSession data;
    InfoBase ib(data);
    QVERIFY(ib.openContainer(folder, InfoBase::Opening::Create));
    Table* users = ib.open(QStringLiteral("users"));
    QVERIFY(users);
    users->append();
    users->setValue(QStringLiteral("uname"), QStringLiteral("ROSSI"));
    QVERIFY(users->commit());
}

// Every file under `folder`, with its size, so that a test sees anything made or changed there.
QStringList contentsOf(const QString& folder) {
    QStringList out;
    const QDir dir(folder);
    if (!dir.exists()) return {QStringLiteral("<none>")};
    for (const QFileInfo& f : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        out << QStringLiteral("%1 %2").arg(f.fileName()).arg(f.isDir() ? -1 : f.size());
    return out;
}

const QString kSettingsQuestion = QStringLiteral(
    "\r\rAprire le impostazioni della Stazione di Lavoro per correggere il percorso?\rNo: il programma termina.");

QString nativeFolder(const QString& path) {
    return QDir::toNativeSeparators(paths::folder(path));
}

bool waitWindowShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](QWidget* w) { return w->objectName() == QLatin1String("infomsg") && w->isVisible(); });
}

} // namespace

class TestStartupBase : public QObject {
    Q_OBJECT
private slots:
    void missingBaseIsNeverMade_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("network folder not mounted") << "unmounted";
        QTest::newRow("folder holding other files") << "other files";
        QTest::newRow("empty INFOBASE.db") << "empty file";
        QTest::newRow("the program folder's base removed") << "program folder";
    }
    void missingBaseIsNeverMade() {
        QFETCH(QString, kind);
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("prog"));
        QString folder = root.filePath(QStringLiteral("share/zev/ib"));
        QString reason;
        if (kind == QLatin1String("unmounted")) {
            reason = QStringLiteral(
                "La cartella non esiste o non è raggiungibile (cartella di rete non collegata, percorso errato).");
        } else if (kind == QLatin1String("other files")) {
            folder = root.filePath(QStringLiteral("docs"));
            QVERIFY(QDir().mkpath(folder));
            QFile note(folder + QStringLiteral("/lettera.txt"));
            QVERIFY(note.open(QIODevice::WriteOnly) && note.write("Gentile") == 7);
            reason = QStringLiteral("La cartella non contiene il file INFOBASE.db.");
        } else if (kind == QLatin1String("empty file")) {
            folder = root.filePath(QStringLiteral("docs"));
            QVERIFY(QDir().mkpath(folder));
            QFile empty(paths::infoBaseFile(paths::folder(folder)));
            QVERIFY(empty.open(QIODevice::WriteOnly));
            reason = QStringLiteral("Il file INFOBASE.db è vuoto.");
        } else {
            folder = program;
            reason = QStringLiteral("La cartella non contiene il file INFOBASE.db.");
        }
        pointAt(program, kind == QLatin1String("program folder") ? QString() : folder);
        const QStringList before = contentsOf(folder);

        Start start;
        start.prompter.expect(
            PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"),
            QStringLiteral("Base Informativa non trovata in %1\r%2").arg(nativeFolder(folder), reason) +
                kSettingsQuestion,
            PromptAnswer::No);
        QCOMPARE(start.runner.start(program), SessionRunner::Start::Failed);
        start.prompter.verifyDone();
        QCOMPARE(start.dialogs.firstAdminAsked, 0);
        QCOMPARE(start.dialogs.loginsShown, 0);
        QCOMPARE(contentsOf(folder), before);
        QVERIFY(!QDir(root.filePath(QStringLiteral("share"))).exists());
    }

    // A server named in the settings that cannot be had is said so as a server, with its reason, never as a folder
    // that is missing; a password written into the setting by hand is refused and never shown.
    void aServerThatCannotBeHad_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not reachable") << "postgresql://zev@127.0.0.1:1/zev?connect_timeout=2"
                                       << "postgresql://zev@127.0.0.1:1/zev?connect_timeout=2" << "127.0.0.1";
        QTest::newRow("password in the setting") << "postgresql://zev:segreta@127.0.0.1:1/zev"
                                                 << "postgresql://zev:***@127.0.0.1:1/zev" << ".pgpass";
    }
    void aServerThatCannotBeHad() {
        QFETCH(QString, target);
        QFETCH(QString, shown);
        QFETCH(QString, reason);
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("prog"));
        pointAt(program, target);
        Start start;
        start.prompter.expectAny(PromptAnswer::No);
        QCOMPARE(start.runner.start(program), SessionRunner::Start::Failed);
        start.prompter.verifyDone();
        const QString text = start.prompter.prompts().first().text;
        QVERIFY2(text.startsWith(QStringLiteral("Base Informativa sul server %1 non disponibile:\r").arg(shown)), qPrintable(text));
        QVERIFY2(text.contains(reason) && text.endsWith(kSettingsQuestion), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("segreta")) && !text.contains(QStringLiteral("cartella")));
        QCOMPARE(start.dialogs.loginsShown, 0);
    }

    void theSettingsFromTheMessagePointAtTheBase() {
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("prog"));
        const QString typo = root.filePath(QStringLiteral("basse"));
        const QString right = root.filePath(QStringLiteral("base"));
        makeBase(right);
        pointAt(program, typo);
        Start start;
        start.dialogs.onSettings = [&](InfoBase& ib) {
            ib.memory()->setValue(QStringLiteral("ibpath"), paths::folder(right));
            ib.memory()->commit();
        };
        start.prompter.expectAny(PromptAnswer::Yes);
        QCOMPARE(start.runner.start(program), SessionRunner::Start::Running);
        start.prompter.verifyDone();
        QVERIFY(start.prompter.prompts().first().text.startsWith(
            QStringLiteral("Base Informativa non trovata in %1\r").arg(nativeFolder(typo))));
        QCOMPARE(start.dialogs.settingsShown, 1);
        QCOMPARE(start.dialogs.loginsShown, 1);
        QCOMPARE(start.runner.session().gs_infopath, paths::folder(right));
        QVERIFY(!QDir(typo).exists());
    }

    // The first start of a workstation makes the base in its program folder; a folder named in the
    // settings on that same first start is not made without the settings' own confirmation.
    void onlyTheFirstStartMakesTheDefaultBase() {
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("prog"));
        {
            Start start;
            QCOMPARE(start.runner.start(program), SessionRunner::Start::Ended); // the first administrator given up
            QCOMPARE(start.dialogs.firstAdminAsked, 1);
            QVERIFY(QFile::exists(paths::infoBaseFile(paths::folder(program))));
        }
        QTemporaryDir other;
        const QString elsewhere = other.filePath(QStringLiteral("ib"));
        Start start;
        start.dialogs.choice = AccessChoice::Settings;
        start.dialogs.onSettings = [&](InfoBase& ib) {
            ib.memory()->setValue(QStringLiteral("ibpath"), paths::folder(elsewhere));
            ib.memory()->commit();
        };
        start.prompter.expectAny(PromptAnswer::No);
        QCOMPARE(start.runner.start(other.filePath(QStringLiteral("prog"))), SessionRunner::Start::Failed);
        start.prompter.verifyDone();
        QVERIFY(!QDir(elsewhere).exists());
        QCOMPARE(start.dialogs.firstAdminAsked, 0);
    }

    // The settings form asks before it makes a base; when it was open on the first start, its answer stands
    // and the start-up does not make the default base behind it.
    void aFirstStartThroughTheSettingsMakesNoBaseOfItsOwn() {
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("prog"));
        Start start;
        start.dialogs.choice = AccessChoice::Settings;
        start.prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"),
                              QStringLiteral("Base Informativa non trovata in %1\rLa cartella non contiene il file "
                                             "INFOBASE.db.")
                                      .arg(nativeFolder(program)) +
                                  kSettingsQuestion,
                              PromptAnswer::No);
        QCOMPARE(start.runner.start(program), SessionRunner::Start::Failed);
        start.prompter.verifyDone();
        QVERIFY(!QFile::exists(paths::infoBaseFile(paths::folder(program))));
    }

    // While another workstation holds the base alone the start-up waits with the wait window, and the program's
    // event loop keeps running: timers fire and windows paint. A lock that stays ends the wait with its message.
    void busyBaseIsWaitedForWithTheProgramRunning_data() {
        QTest::addColumn<bool>("released");
        QTest::newRow("the other workstation lets it go") << true;
        QTest::newRow("the other workstation keeps it") << false;
    }
    void busyBaseIsWaitedForWithTheProgramRunning() {
        QFETCH(bool, released);
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("prog"));
        const QString folder = root.filePath(QStringLiteral("ib"));
        makeBase(folder);
        pointAt(program, folder);
        test::Worker other({QStringLiteral("alone"), folder});
        QCOMPARE(other.readLine(), QStringLiteral("READY"));

        Start start;
        if (!released) start.runner.setOpeningPatience(1500);
        int ticks = 0;
        int ticksWithTheWaitWindow = 0;
        QString waitText;
        QTimer clock;
        clock.setInterval(50);
        connect(&clock, &QTimer::timeout, this, [&] {
            ++ticks;
            if (waitWindowShown()) {
                ++ticksWithTheWaitWindow;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("infomsg"))
                        waitText = w->findChild<QLabel*>(QStringLiteral("message"))->text();
            }
            if (released && ticksWithTheWaitWindow == 4) other.send(QStringLiteral("GO"));
        });
        clock.start();
        if (!released)
            start.prompter.expect(
                PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"),
                QStringLiteral("Base Informativa in %1 in uso esclusivo da un'altra stazione di lavoro\r"
                               "(verifica o ricostruzione in corso). Riprovare più tardi ...")
                        .arg(nativeFolder(folder)) +
                    kSettingsQuestion,
                PromptAnswer::No);
        const SessionRunner::Start outcome = start.runner.start(program);
        clock.stop();
        start.prompter.verifyDone();
        QCOMPARE(outcome, released ? SessionRunner::Start::Running : SessionRunner::Start::Failed);
        QCOMPARE(start.dialogs.loginsShown, released ? 1 : 0);
        // 1.5 s of waiting at 50 ms a tick: the loop ran all along, not just once at the end.
        QVERIFY2(ticksWithTheWaitWindow >= 4, qPrintable(QString::number(ticksWithTheWaitWindow)));
        QCOMPARE(waitText, QStringLiteral("Base Informativa in uso esclusivo da un'altra stazione di lavoro:\n"
                                          "attesa in corso ..."));
        QTRY_VERIFY(!waitWindowShown());
        if (!released) other.send(QStringLiteral("GO"));
        other.process().waitForFinished(30000);
        QCOMPARE(other.process().state(), QProcess::NotRunning);
        QCOMPARE(other.process().exitCode(), 0);
    }

    void qtSpeaksItalianAfterTheStartUp() {
        QTemporaryDir root;
        Start start;
        start.runner.start(root.filePath(QStringLiteral("prog")));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Cerca in:"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
    }
};

QTEST_MAIN(TestStartupBase)
#include "test_startup_base.moc"
