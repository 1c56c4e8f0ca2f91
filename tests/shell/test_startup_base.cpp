// The information base at start-up, through the real session driver with the person played by the test: a
// base that is not there is said so with its folder and never made anew (only a workstation's very first
// start makes the default one), the settings may point at the right one, a base held alone by another
// workstation is waited for with the wait window while the program keeps running, and Qt's own texts speak
// Italian.
#include "access/first_admin.h"
#include "access/login_rules.h"
#include "access/ui/login_dialog.h"
#include "infobase/infobase.h"
#include "infobase/connection/paths.h"
#include "infobase/safety/rebuild.h"
#include "shell/ui/opening_wait_window.h"
#include "shell/ui/session_runner.h"
#include "support/damage.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <unistd.h>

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
    std::function<QString(const Session&, InfoBase&)> onLogin; // what the person does at the login
    QString login(const Session& session, InfoBase& infoBase, const QString&, const QString&) override {
        ++loginsShown;
        return onLogin ? onLogin(session, infoBase) : admitted();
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

// The real login dialog on the base the start-up hands it, as its station type shows it: the person types a code
// and a password and confirms, or cancels when `password` is empty. Answers the dialog's record.
QString typeLogin(const Session& session, InfoBase& infoBase, Prompter& prompter, const Clock& clock,
                  const QString& code, const QString& password, bool* boxesShown) {
    const LoginServices services{infoBase, prompter, clock, session.gs_imago};
    LoginDialog dialog(services, QStringLiteral("Digitare i codici di accesso riservati"), 1,
                       session.gs_isserver ? kServerStation : kClientStation, QString(), QString(), QString());
    dialog.show();
    if (boxesShown)
        *boxesShown = dialog.findChild<QCheckBox*>(QStringLiteral("verifyInfoBase"))->isVisible() ||
                      dialog.findChild<QCheckBox*>(QStringLiteral("changePassword"))->isVisible();
    if (password.isEmpty()) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    } else {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("userCode")), code);
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("password")), password);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("confirm")), Qt::LeftButton);
    }
    return dialog.resultText();
}

// An office whose base holds its administrator and the card COPIATA in the verified copy of the last rebuild,
// and the card DOPO stored after it.
struct DamagedOffice {
    QTemporaryDir root;
    QString program = root.filePath(QStringLiteral("prog"));
    QString folder = paths::folder(root.filePath(QStringLiteral("ib")));
    QString file = paths::infoBaseFile(folder);
    QString copy = paths::backupFile(folder);

    void make(const Clock& clock, bool withCopy) {
        pointAt(program, folder);
        DataSession data;
        InfoBase ib(data);
        QVERIFY(ib.openContainer(folder, InfoBase::Opening::Create));
        for (const QString& t : InfoBase::slotOrder())
            QVERIFY(ib.open(t));
        QVERIFY(createAdministrator(ib, data, QStringLiteral("BIANCHI"), QStringLiteral("Anna Bianchi"),
                                    QStringLiteral("SEGRETO"), clock));
        addCard(ib, QStringLiteral("COPIATA"));
        if (withCopy) {
            ErrorMonitor monitor;
            QVERIFY(SetInfoBase(ib, folder, false, true, monitor).copied);
            QVERIFY(QFile::exists(copy));
            QVERIFY(ib.openContainer(folder));
        }
        addCard(ib, QStringLiteral("DOPO"));
    }
    static void addCard(InfoBase& ib, const QString& cognome) {
        Table* cards = ib.open(QStringLiteral("contatto"));
        QVERIFY(cards);
        cards->append();
        cards->setValue(QStringLiteral("cognome"), cognome);
        QVERIFY(cards->commit());
    }
    void damage(const QString& kind) {
        if (kind == QLatin1String("empty INFOBASE.db"))
            QVERIFY(test::emptyFile(file));
        else if (kind == QLatin1String("not a database"))
            QVERIFY(test::overwriteHeader(file));
        else
            QVERIFY(test::dropTable(file, QStringLiteral("contatto")));
    }
    QByteArray bytes() const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QString copyDay() const { return QFileInfo(copy).lastModified().toString(QStringLiteral("dd/MM/yyyy")); }
    QString copyTime() const { return QFileInfo(copy).lastModified().toString(QStringLiteral("hh:mm")); }
};

// Nothing of the driver's or the file system's own words in what the office reads.
void saysNothingRaw(const QString& text) {
    for (const char* raw : {"SELECT", "sqlite", "Nessuna query", "Impossibile ottenere", "vuoto", "non disponibile",
                            "file is", "lacks", "holds no", "impostazioni della Stazione di Lavoro"})
        QVERIFY2(!text.contains(QLatin1String(raw), Qt::CaseInsensitive), qPrintable(text));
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

    // A damaged base at the start says so with the moment of its verified copy, and a person who logs in (against
    // that copy, whose users the restored base will have) has it restored by the verification: the session opens on
    // the copy's cards, the damaged file is kept, and the login is not asked twice.
    void damagedBaseIsRestoredFromTheStart_data() {
        QTest::addColumn<QString>("damage");
        for (const char* d : {"empty INFOBASE.db", "not a database", "table missing"})
            QTest::newRow(d) << d;
    }
    void damagedBaseIsRestoredFromTheStart() {
        QFETCH(QString, damage);
        Start start;
        DamagedOffice office;
        office.make(start.clock, true);
        office.damage(damage);

        bool boxesShown = true;
        start.dialogs.onLogin = [&](const Session& session, InfoBase& ib) {
            return typeLogin(session, ib, start.prompter, start.clock, QStringLiteral("bianchi"),
                             QStringLiteral("segreto"), &boxesShown);
        };
        start.prompter.expectAny(PromptAnswer::Yes);
        start.prompter.expectAny();
        QCOMPARE(start.runner.start(office.program), SessionRunner::Start::Running);
        start.prompter.verifyDone();
        const TestPrompter::Prompt asked = start.prompter.prompts().at(0);
        QCOMPARE(asked.icon, PromptIcon::Stop);
        QCOMPARE(asked.buttons, PromptButtons::YesNo);
        QVERIFY2(asked.text.startsWith(
                     QStringLiteral("La Base Informativa in %1 è danneggiata").arg(nativeFolder(office.folder))),
                 qPrintable(asked.text));
        QVERIFY2(
            asked.text.contains(
                QStringLiteral("Esiste una copia verificata del %1 alle %2.").arg(office.copyDay(), office.copyTime())),
            qPrintable(asked.text));
        QVERIFY2(asked.text.contains(QStringLiteral("Eseguire la verifica della Base Informativa?")),
                 qPrintable(asked.text));
        saysNothingRaw(asked.text);
        const TestPrompter::Prompt told = start.prompter.prompts().at(1);
        QCOMPARE(told.title, QStringLiteral("Verifica Base Informativa"));
        QVERIFY2(
            told.text.startsWith(QStringLiteral("Base Informativa ripristinata dalla copia verificata del %1 alle %2")
                                     .arg(office.copyDay(), office.copyTime())),
            qPrintable(told.text));
        saysNothingRaw(told.text);

        QCOMPARE(start.dialogs.loginsShown, 1);
        QVERIFY(!boxesShown);
        QCOMPARE(start.runner.session().gs_username, QStringLiteral("BIANCHI"));
        QCOMPARE(start.runner.currentContext(), QStringLiteral("UCM_ZEV"));
        Table* cards = start.runner.infoBase().table(QStringLiteral("contatto"));
        QVERIFY(cards);
        QCOMPARE(cards->count(), 1);
        QVERIFY(cards->first());
        QCOMPARE(cards->text(QStringLiteral("cognome")).trimmed(), QStringLiteral("COPIATA"));
        QCOMPARE(QDir(office.folder).entryList({QStringLiteral("INFOBASE.db.damaged-*")}, QDir::Files).size(), 1);
        QVERIFY(QDir(office.program + QStringLiteral("/cache"))
                    .entryList({QStringLiteral("verifica-*")}, QDir::AllEntries)
                    .isEmpty());
    }

    // Whoever may not run the verification, or finds no copy to restore, is told whom to call; nobody who has not
    // logged in has it run; and in every such case the damaged base stays exactly as it was.
    void damagedBaseIsLeftAsItIsWithoutTheVerification_data() {
        QTest::addColumn<QString>("person");
        QTest::addColumn<bool>("withCopy");
        QTest::addColumn<int>("logins");
        QTest::newRow("consult-only session") << "consult" << true << 0;
        QTest::newRow("no verified copy") << "admin" << false << 0;
        QTest::newRow("the verification declined") << "declines" << true << 0;
        QTest::newRow("a wrong password, then cancel") << "wrong" << true << 2;
    }
    void damagedBaseIsLeftAsItIsWithoutTheVerification() {
        QFETCH(QString, person);
        QFETCH(bool, withCopy);
        QFETCH(int, logins);
        Start start;
        DamagedOffice office;
        office.make(start.clock, withCopy);
        office.damage(QStringLiteral("not a database"));
        const QByteArray before = office.bytes();
        if (person == QLatin1String("consult")) start.dialogs.choice = AccessChoice::ConsultOnly;
        start.dialogs.onLogin = [&](const Session& session, InfoBase& ib) {
            const bool first = start.dialogs.loginsShown == 1;
            return typeLogin(session, ib, start.prompter, start.clock, QStringLiteral("BIANCHI"),
                             first ? QStringLiteral("SBAGLIATA") : QString(), nullptr);
        };
        const bool offered = person == QLatin1String("declines") || person == QLatin1String("wrong");
        start.prompter.expectAny(offered && person == QLatin1String("wrong") ? PromptAnswer::Yes
                                 : offered                                   ? PromptAnswer::No
                                                                             : PromptAnswer::Ok);
        if (person == QLatin1String("wrong"))
            start.prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"),
                                  QStringLiteral("Chiave di Accesso Errata !!!"));
        QCOMPARE(start.runner.start(office.program), SessionRunner::Start::Failed);
        start.prompter.verifyDone();
        const TestPrompter::Prompt told = start.prompter.prompts().at(0);
        QCOMPARE(told.icon, PromptIcon::Stop);
        QVERIFY2(told.text.startsWith(
                     QStringLiteral("La Base Informativa in %1 è danneggiata").arg(nativeFolder(office.folder))),
                 qPrintable(told.text));
        saysNothingRaw(told.text);
        if (!withCopy)
            QVERIFY2(told.text.contains(QStringLiteral("Non esiste una copia verificata")), qPrintable(told.text));
        else
            QVERIFY2(told.text.contains(QStringLiteral("Esiste una copia verificata del %1 alle %2.")
                                            .arg(office.copyDay(), office.copyTime())),
                     qPrintable(told.text));
        if (!offered) {
            QCOMPARE(told.buttons, PromptButtons::Ok);
            QVERIFY2(told.text.contains(QStringLiteral("Rivolgersi all'amministratore della Base Informativa")),
                     qPrintable(told.text));
        }
        QCOMPARE(start.dialogs.loginsShown, logins);
        QCOMPARE(office.bytes(), before);
        QVERIFY(QDir(office.folder).entryList({QStringLiteral("INFOBASE.db.*")}, QDir::Files).isEmpty());
    }

    // A workstation killed in the middle of a commit leaves its journal, not damage: the start opens the base as
    // it was acknowledged, with no word about damage and nothing restored.
    void aKilledWorkstationsJournalIsNoDamage() {
        Start start;
        DamagedOffice office;
        office.make(start.clock, true);
        test::Worker halfway({QStringLiteral("midcommit"), office.folder});
        QCOMPARE(halfway.readLine(), QStringLiteral("WRITING"));
        ::kill(pid_t(halfway.process().processId()), SIGKILL);
        QVERIFY(halfway.process().waitForFinished(10000));
        QVERIFY(QFileInfo(office.file + QStringLiteral("-journal")).size() > 0);

        QCOMPARE(start.runner.start(office.program), SessionRunner::Start::Running);
        start.prompter.verifyDone();
        QVERIFY(start.prompter.prompts().isEmpty());
        QCOMPARE(start.dialogs.loginsShown, 1);
        QCOMPARE(start.runner.infoBase().table(QStringLiteral("contatto"))->count(), 2);
        QVERIFY(QDir(office.folder).entryList({QStringLiteral("INFOBASE.db.*")}, QDir::Files).isEmpty());
    }

    // A damaged base that another workstation still has open is not replaced under it: the verification is not
    // run, the person hears why, and the file and the other workstation's place in it stay as they were.
    void damagedBaseInUseElsewhereIsNotReplaced() {
        Start start;
        DamagedOffice office;
        office.make(start.clock, true);
        test::Worker other({QStringLiteral("hold"), office.folder});
        QCOMPARE(other.readLine(), QStringLiteral("READY"));
        office.damage(QStringLiteral("table missing"));
        const QByteArray before = office.bytes();
        start.dialogs.onLogin = [&](const Session& session, InfoBase& ib) {
            return typeLogin(session, ib, start.prompter, start.clock, QStringLiteral("BIANCHI"),
                             QStringLiteral("SEGRETO"), nullptr);
        };
        start.prompter.expectAny(PromptAnswer::Yes);
        start.prompter.expectAny();
        QCOMPARE(start.runner.start(office.program), SessionRunner::Start::Failed);
        start.prompter.verifyDone();
        const TestPrompter::Prompt told = start.prompter.prompts().at(1);
        QCOMPARE(told.title, QStringLiteral("Verifica Base Informativa"));
        QVERIFY2(told.text.startsWith(QStringLiteral("Verifica non eseguita: la Base Informativa è aperta da un'altra "
                                                     "stazione di lavoro")),
                 qPrintable(told.text));
        saysNothingRaw(told.text);
        QCOMPARE(office.bytes(), before);
        QVERIFY(QDir(office.folder).entryList({QStringLiteral("INFOBASE.db.*")}, QDir::Files).isEmpty());
        other.send(QStringLiteral("GO"));
        QVERIFY(other.process().waitForFinished(30000));
        QCOMPARE(other.process().exitCode(), 0);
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
