// Through the real session driver and main window with every subsystem wired: the Stampa pad's commands and the
// card form's "Stampa" open their print dialogs, hiding the other windows while they are open, and the call list
// closes the card form first and brings it back afterwards.
#include "access/login_rules.h"
#include "infobase/infobase.h"
#include "shell/ui/main_window.h"
#include "shell/ui/session_runner.h"
#include "shell/ui/wiring.h"
#include "support/fakes.h"
#include "support/test_prompter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zev;

namespace {

class PlayedDialogs : public SessionDialogs {
public:
    AccessChoice access(const Session&) override { return AccessChoice::WorkSession; }
    void settings(Session&, InfoBase&) override {}
    bool firstAdministrator(const Session&, InfoBase&) override { return false; }
    void showTopgate(const Session&) override {}
    void hideTopgate() override {}
    QString login(const Session&, InfoBase&, const QString&, const QString&) override {
        LoginRecord r;
        r.status = DialogStatus::Confirmed;
        r.userCode = QStringLiteral("ROSSI");
        r.role = QStringLiteral("UTENTE OPERATIVO");
        r.rights = QStringLiteral("111000");
        return r.text();
    }
};

void prepareFolder(const QString& folder) {
    DataSession data;
    InfoBase ib(data);
    QVERIFY(ib.openProgramFolder(folder));
    QVERIFY(ib.memory()->commit());
    QVERIFY(ib.openContainer(ib.infoPathFromMemory(), InfoBase::Opening::Create));
    Table* users = ib.open(QStringLiteral("users"));
    users->append();
    users->setValue(QStringLiteral("uname"), QStringLiteral("ROSSI"));
    QVERIFY(users->commit());
}

// What the modal dialog showed when it came up, closed at once with its window's close box.
struct Seen {
    QString dialog;
    QString title;
    bool cardFormVisible = true;
};

void closeTheDialogWhenItShows(Seen* seen, SessionRunner* runner) {
    QTimer::singleShot(0, qApp, [seen, runner] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        seen->dialog = modal->objectName();
        seen->title = modal->windowTitle();
        QWidget* form = runner->window()->findChild<QWidget*>(QStringLiteral("ucm_zev"));
        seen->cardFormVisible = form && form->isVisible();
        modal->close();
    });
}

QAction* action(SessionRunner& runner, const QString& id) {
    for (QAction* a : runner.window()->menuBar()->findChildren<QAction*>())
        if (a->objectName() == id) return a;
    return nullptr;
}

} // namespace

class TestPrintCommands : public QObject {
    Q_OBJECT
private slots:
    void stampaCommandsOpenTheirDialogs_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("etichette") << "print03_lista_etichette"
                                   << " Stampa Lista Etichette";
        QTest::newRow("semplice") << "print02_lista_evento_semplice"
                                  << " Stampa Lista Semplice Partecipanti EVENTO ";
        QTest::newRow("dettagliata") << "print02_lista_evento"
                                     << " Stampa Lista Partecipanti EVENTO";
        QTest::newRow("contatti") << "print04_lista_contatti"
                                  << " Stampa CONTATTI";
        QTest::newRow("telefonate") << "print05_lista_telefonate"
                                    << " Stampa Lista TELEFONATE";
    }

    void stampaCommandsOpenTheirDialogs() {
        QFETCH(QString, command);
        QFETCH(QString, title);
        QTemporaryDir dir;
        prepareFolder(dir.path());
        PlayedDialogs dialogs;
        TestPrompter prompter;
        FakeClock clock{QDateTime(QDate(2018, 12, 19), QTime(9, 0))};
        SessionRunner runner(dialogs, prompter, clock);
        const Wiring wiring = wireSubsystems(runner);
        QCOMPARE(runner.start(dir.path()), SessionRunner::Start::Running);
        QAction* bar = action(runner, command);
        QVERIFY(bar);
        Seen seen;
        closeTheDialogWhenItShows(&seen, &runner);
        bar->trigger();
        QCOMPARE(seen.dialog, command);
        QCOMPARE(seen.title, title);
        // Every other window is hidden while the dialog is open; the call list closed the card form first.
        QVERIFY(!seen.cardFormVisible);
        // Afterwards the card file is there again (afresh for the call list).
        QTRY_VERIFY(runner.window()->findChild<QWidget*>(QStringLiteral("ucm_zev")) &&
                    runner.window()->findChild<QWidget*>(QStringLiteral("ucm_zev"))->isVisible());
        prompter.verifyDone();
    }

    void cardFormStampaOpensTheCardSheet() {
        QTemporaryDir dir;
        prepareFolder(dir.path());
        PlayedDialogs dialogs;
        TestPrompter prompter;
        FakeClock clock{QDateTime(QDate(2018, 12, 19), QTime(9, 0))};
        SessionRunner runner(dialogs, prompter, clock);
        const Wiring wiring = wireSubsystems(runner);
        QCOMPARE(runner.start(dir.path()), SessionRunner::Start::Running);
        auto* print = runner.window()->findChild<QPushButton*>(QStringLiteral("PrintEntity"));
        QVERIFY(print);
        Seen seen;
        closeTheDialogWhenItShows(&seen, &runner);
        print->click();
        QCOMPARE(seen.dialog, QStringLiteral("print06_schedacorrente"));
        QCOMPARE(seen.title, QStringLiteral(" Stampa Scheda Corrente"));
        prompter.verifyDone();
    }
};

QTEST_MAIN(TestPrintCommands)
#include "test_print_commands.moc"
