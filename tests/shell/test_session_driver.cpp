// The session driver under the offscreen platform, with the start-up's dialogs played by the test.
#include "access/login_rules.h"
#include "infobase/infobase.h"
#include "infobase/connection/paths.h"
#include "shell/diagnostics.h"
#include "shell/ui/main_window.h"
#include "shell/ui/menu_bar.h"
#include "shell/ui/session_runner.h"
#include "support/fakes.h"
#include "support/test_prompter.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

using namespace zev;

namespace {

// Builds a login answer in the text form the dialog hands back. The defaults give an ordinary user
// whose rights "110000" allow adding and changing but not deleting.
QString record(DialogStatus status, const QString& code = QStringLiteral("ROSSI"),
               const QString& role = QStringLiteral("UTENTE OPERATIVO"),
               const QString& rights = QStringLiteral("110000"), bool verify = false) {
    LoginRecord r;
    r.status = status;
    r.userCode = code;
    r.role = role;
    r.rights = rights;
    r.initials = QStringLiteral("MR");
    r.classList = QStringLiteral("A");
    r.verification = verify ? VerificationRequest::Requested : VerificationRequest::NotRequested;
    return r.text();
}

// Stands in for the person at the start-up dialogs: the test sets the answers beforehand, and the
// runner's calls leave traces that the test reads afterwards.
class PlayedDialogs : public SessionDialogs {
public:
    AccessChoice choice = AccessChoice::WorkSession;
    QStringList records;       // the login answers, in order
    QStringList codesShown;    // the user code each login dialog was opened with
    QStringList tablesAtLogin; // the tables open when the login dialog was shown
    int firstAdminAsked = 0;
    bool topgateShown = false;

    AccessChoice access(const Session&) override { return choice; }
    void settings(Session&, InfoBase&) override {}
    // Stores a real user as the dialog would, and reports whether the commit succeeded. The table
    // is fetched and not opened, so the runner must have opened it before asking.
    bool firstAdministrator(const Session&, InfoBase& infoBase) override {
        ++firstAdminAsked;
        Table* users = infoBase.table(QStringLiteral("users"));
        users->append();
        users->setValue(QStringLiteral("uname"), QStringLiteral("ROSSI"));
        return bool(users->commit());
    }
    void showTopgate(const Session&) override { topgateShown = true; }
    void hideTopgate() override { topgateShown = false; }
    // The codes pile up, one for each time the dialog is shown, while the table names are
    // overwritten and describe the latest showing.
    QString login(const Session&, InfoBase& infoBase, const QString& userCode, const QString&) override {
        codesShown << userCode;
        tablesAtLogin = infoBase.openTableNames();
        // Once the prepared answers run out the login is cancelled, so a runner that keeps asking
        // comes to an end instead of looping for ever.
        return records.isEmpty() ? record(DialogStatus::Cancelled) : records.takeFirst();
    }
};

// One start of the program on a folder, with the person's answers played by `dialogs`.
struct Start {
    PlayedDialogs dialogs;
    TestPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0))};
    // Declared last and so destroyed first, before the dialogs, prompter and clock it was given.
    std::unique_ptr<SessionRunner> runner;

    // Only builds the runner; nothing touches a folder until run() is called, so a test can still
    // change the dialogs in between.
    explicit Start(const QStringList& records, AccessChoice choice = AccessChoice::WorkSession) {
        dialogs.records = records;
        dialogs.choice = choice;
        runner = std::make_unique<SessionRunner>(dialogs, prompter, clock);
    }
    SessionRunner::Start run(const QTemporaryDir& dir) { return runner->start(dir.path()); }
};

// findChildren searches the whole tree below the bar, so actions owned by submenus are found as
// well as those at the top.
QStringList actionNames(QMenuBar* bar) {
    QStringList names;
    for (QAction* a : bar->findChildren<QAction*>())
        names << a->objectName();
    return names;
}

// A program folder whose MEMORY holds what a test wants, and its information base with one user.
void prepareFolder(const QString& folder, const QVariantMap& memoryFields) {
    DataSession data;
    InfoBase ib(data);
    QVERIFY(ib.openProgramFolder(folder));
    // These fields must be set before the container is created, because its path is taken from
    // MEMORY: an ibpath given here decides where the information base goes.
    for (auto it = memoryFields.begin(); it != memoryFields.end(); ++it)
        ib.memory()->setValue(it.key(), it.value());
    QVERIFY(ib.memory()->commit());
    QVERIFY(ib.openContainer(ib.infoPathFromMemory(), InfoBase::Opening::Create));
    Table* users = ib.open(QStringLiteral("users"));
    users->append();
    // With this user in place the base does not count as empty. The test of the first
    // administrator leaves this helper out for that reason.
    users->setValue(QStringLiteral("uname"), QStringLiteral("BIANCHI"));
    QVERIFY(users->commit());
}

} // namespace

class TestSessionDriver : public QObject {
    Q_OBJECT
private slots:
    void cancelAtLoginEndsBeforeAnyOtherTable() {
        QTemporaryDir dir;
        prepareFolder(dir.path(), {});
        Start start({record(DialogStatus::Cancelled)});
        QCOMPARE(start.run(dir), SessionRunner::Start::Ended);
        // At the time of the login just these three tables are open, and the comparison fixes
        // their order too. A table opened earlier than needed breaks it.
        QCOMPARE(start.dialogs.tablesAtLogin, (QStringList{"MEMORY", "users", "gmemory"}));
        // No menu exists after a cancelled login, since the main window's bar is built only for a
        // session that goes on.
        QVERIFY(!start.runner->menu());
        QVERIFY(!start.dialogs.topgateShown);
        start.prompter.verifyDone();
    }

    void refusedLoginShowsTheStoredCodeAgain() {
        QTemporaryDir dir;
        prepareFolder(dir.path(), {{QStringLiteral("uname"), QStringLiteral("BIANCHI")}});
        // Three answers in turn: a refusal carrying another code, an empty text, and a
        // confirmation. The first two both lead to the dialog being shown again.
        Start start({record(DialogStatus::Refused, QStringLiteral("TYPED")), QString(),
                     record(DialogStatus::Confirmed, QStringLiteral("ROSSI"))});
        QCOMPARE(start.run(dir), SessionRunner::Start::Running);
        // Each showing starts from the code kept in MEMORY. The "TYPED" of the refused answer is
        // not carried over, and MEMORY changes only after the confirmation.
        QCOMPARE(start.dialogs.codesShown, (QStringList{"BIANCHI", "BIANCHI", "BIANCHI"}));
        const Session& s = start.runner->session();
        QCOMPARE(s.gs_username, QStringLiteral("ROSSI"));
        QCOMPARE(s.gs_ruolo, QStringLiteral("UTENTE OPERATIVO"));
        QCOMPARE(s.gs_sigla, QStringLiteral("MR"));
        // The rights "110000" read digit by digit: the first allows new cards, the second changes,
        // and the third, being 0, denies deletion.
        QVERIFY(s.gs_new);
        QVERIFY(s.gs_modify);
        QVERIFY(!s.gs_kill);
        QVERIFY(!s.gs_viewonly);
        // The login is remembered for the next start.
        QCOMPARE(start.runner->infoBase().memory()->text(QStringLiteral("uname")), QStringLiteral("ROSSI"));
        QCOMPARE(start.runner->infoBase().memory()->text(QStringLiteral("uprofile")),
                 QStringLiteral("UTENTE OPERATIVO"));
        // Every table is open now, and the bar is not the administrator's.
        QCOMPARE(start.runner->infoBase().openTableNames().size(), 7);
        // Follows from the role "UTENTE OPERATIVO" in the confirmed answer.
        QVERIFY(!actionNames(start.runner->window()->menuBar()).contains(QStringLiteral("users")));
        start.prompter.verifyDone();
    }

    void consultOnlyNeverLogsInNorGetsTheAdministratorsBar() {
        QTemporaryDir dir;
        // MEMORY holds an administrator's role, in lower case and with a trailing blank, to show
        // that a stored role gives no rights to a session without login.
        prepareFolder(dir.path(), {{QStringLiteral("ruolo"), QStringLiteral("amministratore ")}});
        Start start({}, AccessChoice::ConsultOnly);
        QCOMPARE(start.run(dir), SessionRunner::Start::Running);
        // No login dialog was shown at all, which is why no answers were prepared.
        QVERIFY(start.dialogs.codesShown.isEmpty());
        QVERIFY(start.runner->session().gs_viewonly);
        QVERIFY(start.runner->session().gs_username.isEmpty());
        // Both the name and the role stay empty in the session, so the bar has nothing to treat as
        // an administrator.
        QVERIFY(start.runner->session().gs_ruolo.isEmpty());
        QVERIFY(!actionNames(start.runner->window()->menuBar()).contains(QStringLiteral("users")));
        start.prompter.verifyDone();
    }

    void administratorGetsTheAdministratorsBar() {
        QTemporaryDir dir;
        prepareFolder(dir.path(), {});
        // Here the role comes from the login answer, the counterpart of the consulting session,
        // where a role in MEMORY has no effect.
        Start start({record(DialogStatus::Confirmed, QStringLiteral("ADMIN"), QStringLiteral("AMMINISTRATORE"),
                            QStringLiteral("111111"))});
        QCOMPARE(start.run(dir), SessionRunner::Start::Running);
        QVERIFY(actionNames(start.runner->window()->menuBar()).contains(QStringLiteral("users")));
    }

    void everySessionStartsInTheCardFile() {
        QTemporaryDir dir;
        // The previous session is made to look as if it had ended in the agenda; that value must
        // be ignored.
        prepareFolder(dir.path(), {{QStringLiteral("manager"), QStringLiteral("UCM_AGENDA")}});
        Start start({record(DialogStatus::Confirmed)});
        QCOMPARE(start.run(dir), SessionRunner::Start::Running);
        QCOMPARE(start.runner->currentContext(), QStringLiteral("UCM_ZEV"));
        // The start also writes the context back, replacing the stored UCM_AGENDA.
        QCOMPARE(start.runner->infoBase().memory()->text(QStringLiteral("manager")), QStringLiteral("UCM_ZEV"));
        // A command that only closes the manager form gets the same form again, built afresh.
        QPointer<QWidget> first = start.runner->window()->managerForm();
        // No context was chosen beforehand, so the current one is kept and its form built again.
        start.runner->closeManagerForm();
        // The old form is deleted and the new one built from the event loop, so these checks have
        // to let events run and retry.
        QTRY_VERIFY(first.isNull());
        QTRY_VERIFY(start.runner->window()->managerForm() != nullptr);
        QCOMPARE(start.runner->currentContext(), QStringLiteral("UCM_ZEV"));
        // A context switch opens the other form; any unknown context leads back to the card file.
        start.runner->switchContext(QStringLiteral("UCM_AGENDA"));
        // The switch only sets the context to go to; closing the open form is what brings up the
        // next one.
        start.runner->closeManagerForm();
        QTRY_COMPARE(start.runner->currentContext(), QStringLiteral("UCM_AGENDA"));
        start.runner->switchContext(QStringLiteral("WHATEVER"));
        start.runner->closeManagerForm();
        QTRY_COMPARE(start.runner->currentContext(), QStringLiteral("UCM_ZEV"));
    }

    void emptyIbpathMeansTheProgramFolder() {
        QTemporaryDir dir;
        prepareFolder(dir.path(), {{QStringLiteral("ibpath"), QStringLiteral("   ")}});
        Start start({record(DialogStatus::Confirmed)});
        QCOMPARE(start.run(dir), SessionRunner::Start::Running);
        // Three blanks count as empty. The expected value goes through paths::folder, so that both
        // sides have the same written form.
        QCOMPARE(start.runner->session().gs_infopath, paths::folder(dir.path()));
        QVERIFY(QFile::exists(paths::infoBaseFile(dir.path())));
    }

    void firstAdministratorIsAskedOnceForAnEmptyBase() {
        QTemporaryDir dir;
        // The folder is left bare: the runner has to create MEMORY and the information base
        // itself. The played dialog then stores ROSSI, the same code the login answer confirms.
        Start start({record(DialogStatus::Confirmed)});
        QCOMPARE(start.run(dir), SessionRunner::Start::Running);
        QCOMPARE(start.dialogs.firstAdminAsked, 1);
    }

    void listingNamesTheStateOfTheEnvironment() {
        QTemporaryDir dir;
        prepareFolder(dir.path(), {});
        Start start({record(DialogStatus::Confirmed)});
        QCOMPARE(start.run(dir), SessionRunner::Start::Running);
        // An open transaction raises the nesting depth to 1, the figure looked for in the listing.
        start.runner->data().begin();
        const QString path = writeInfobaseListing(start.runner->session(), start.runner->infoBase(),
                                                  start.runner->data(), start.runner->monitor());
        // Rolled back before the first check, since a failing check leaves the test at once and
        // would leave the transaction open.
        start.runner->data().rollback();
        QVERIFY(path.endsWith(QLatin1String("diagnostica/infobase.txt")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Decoded as UTF-8 because one of the expected lines contains an accented letter.
        const QString text = QString::fromUtf8(f.readAll());
        // ROSSI is the default user code of the prepared login answer.
        QVERIFY(text.contains(QLatin1String("gs_username = ROSSI")));
        QVERIFY(text.contains(QStringLiteral("profondità = 1")));
        QVERIFY(text.contains(QLatin1String("contatto")));
        QVERIFY(text.contains(QLatin1String("MEMORY.ibpath = ")));
    }
};

QTEST_MAIN(TestSessionDriver)
#include "test_session_driver.moc"
