// The call register in the real main window, as the session driver and the wiring build it: switched to from the
// manager pad, a call tied to a card through the name lookup, a new card made from a call, both seen in the card
// file afterwards; the list's buttons own their keys; the Stampa pad's "Elenco Telefonate ..." and the other
// commands that close the register bring it back at today, and the call list prints the register's calls.
#include "access/login_rules.h"
#include "calls/call_register.h"
#include "calls/ui/agenda_form.h"
#include "cards/ui/card_form.h"
#include "infobase/infobase.h"
#include "platform/ui/qt_prompter.h"
#include "printing/printing_fixture.h"
#include "shell/ui/main_window.h"
#include "shell/ui/menu_bar.h"
#include "shell/ui/session_runner.h"
#include "shell/ui/wiring.h"
#include "support/admitted_session.h"
#include "support/fakes.h"
#include "support/key_buttons_check.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zev;

namespace {

// Runs `act` on the next modal window of that name once it is shown (the caller then opens it and waits in it).
void onModal(const QString& name, std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != name || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        // The window manager of a desktop gives a new modal window the keyboard; the test platform does not.
        QApplication::setActiveWindow(modal);
        act(modal);
    });
    timer->start();
}

// Runs `act` once `ready` holds, looking again at every turn of the event loop that is running then.
void whenTrue(std::function<bool()> ready, std::function<void()> act) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, ready, act] {
        if (!ready()) return;
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start();
}

QString status(QWidget* card) { return card->findChild<QLabel*>(QStringLiteral("LabelStatus"))->text().trimmed(); }

void alt(QWidget* window, Qt::Key key) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, key, Qt::AltModifier);
}

// A workstation's program folder and information base with the user ROSSI and the layouts a program folder gets
// from the program (the tests are not built with them inside).
bool prepare(test::Workplace& place) {
    if (!place.openAsWorkstationOf(QStringLiteral("ROSSI"))) return false;
    test::copyShippedLayouts(place.programFolder());
    return true;
}

bool addCall(test::Workplace& place, const QDateTime& when, const QString& cognome, const QString& forwhat) {
    Table& calls = place.table(QStringLiteral("cagenda"));
    calls.append();
    calls.setValue(QStringLiteral("when"), when);
    calls.setValue(QStringLiteral("cognome"), cognome);
    calls.setValue(QStringLiteral("forwhat"), forwhat);
    return bool(calls.commit());
}

// Switches the session to the call register with "2  >> Telefonate ..." and answers its list.
AgendaForm* toCallRegister(SessionRunner& runner) {
    QAction* toCalls = test::menuCommand(runner, QStringLiteral("manager_ucm_agenda"));
    if (!toCalls) return nullptr;
    toCalls->trigger();
    if (!QTest::qWaitFor([&runner] { return qobject_cast<AgendaForm*>(runner.window()->managerForm()) != nullptr; }))
        return nullptr;
    return qobject_cast<AgendaForm*>(runner.window()->managerForm());
}

// The list's period typed into "Dal" as a person does.
void typeFrom(AgendaForm* list, const QString& day) {
    auto* from = list->findChild<QLineEdit*>(QStringLiteral("dal"));
    from->setText(day);
    QMetaObject::invokeMethod(from, "editingFinished");
}

int listed(AgendaForm* list) { return list->findChild<QTableView*>(QStringLiteral("Grid1"))->model()->rowCount(); }

} // namespace

class TestCallRegisterWindow : public QObject {
    Q_OBJECT
private slots:
    void recordCallsAndSeeTheirCardsInTheCardFile();
    void commandsClosingTheRegisterBringItBackAtToday_data();
    void commandsClosingTheRegisterBringItBackAtToday();
    void callListPrintsTheRegistersCalls();
    void datePickersOpenOverTheRegisterAndItsPrint();
    void callCardDialogsStandOverTheCard();
};

void TestCallRegisterWindow::recordCallsAndSeeTheirCardsInTheCardFile() {
    test::Workplace place;
    QVERIFY(place.open());
    Table* memory = place.infoBase().memory();
    memory->setValue(QStringLiteral("ibpath"), place.infoFolder());
    QVERIFY(memory->commit());
    Table& users = place.table(QStringLiteral("users"));
    users.append();
    users.setValue(QStringLiteral("uname"), QStringLiteral("ROSSI"));
    QVERIFY(users.commit());
    for (const char* name : {"ALFA", "BETA", "GAMMA"}) QVERIFY(place.addCard(QString::fromLatin1(name), QStringLiteral("Anna")));
    place.close();

    test::AdmittedSession dialogs;
    TestPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0))};
    SessionRunner runner(dialogs, prompter, clock);
    Wiring wiring = wireSubsystems(runner);
    QCOMPARE(runner.start(place.programFolder()), SessionRunner::Start::Running);
    MainWindow* window = runner.window();
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));

    // "2  >> Telefonate ..." on the manager pad.
    QAction* toCalls = runner.menu()->pad(QStringLiteral("manager"))->findChild<QAction*>(QStringLiteral("manager_ucm_agenda"));
    QVERIFY(toCalls);
    toCalls->trigger();
    QTRY_VERIFY(qobject_cast<AgendaForm*>(window->managerForm()));
    auto* list = qobject_cast<AgendaForm*>(window->managerForm());
    auto* grid = list->findChild<QTableView*>(QStringLiteral("Grid1"));
    QCOMPARE(grid->model()->rowCount(), 0);
    // The list's buttons own their letters: the Archivi di Base pad gives up its A.
    QTRY_COMPARE(runner.menu()->pad(QStringLiteral("archivi"))->title(), QStringLiteral("Archivi di Base"));

    // A call tied to BETA through the name lookup, opened with F11 (Aggiungi). Access keys click their buttons a
    // moment later, as a person sees them pressed: every step waits for what the one before did.
    onModal(QStringLiteral("ucm_scheda_evento"), [](QWidget* card) {
        QTest::keyClicks(card->findChild<QLineEdit*>(QStringLiteral("titolo")), QStringLiteral("Sig.ra"));
        onModal(QStringLiteral("fis_anagrafico"), [card](QWidget* lookup) {
            QWidget* box = lookup->findChild<QLineEdit*>(QStringLiteral("SearchNames"));
            QTest::keyClicks(box, QStringLiteral("BET"));
            QTest::keyClick(box, Qt::Key_Return);
            whenTrue([card] { return QApplication::activeModalWidget() == card; }, [card] {
                QApplication::setActiveWindow(card);
                QTest::keyClicks(card->findChild<QPlainTextEdit*>(QStringLiteral("forwhat")), QStringLiteral("Conferma"));
                alt(card, Qt::Key_C); // Conferma e Registra
                whenTrue([card] { return status(card) == QLatin1String("Visione"); }, [card] { alt(card, Qt::Key_X); });
            });
        });
        alt(card, Qt::Key_R); // Ricerca
    });
    QTest::keyClick(window, Qt::Key_F11);
    QTRY_COMPARE(grid->model()->rowCount(), 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The tie copied the card's title (none) over the one typed.
    QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("BETA Anna"));

    // A new card from a call, its names typed in small letters.
    clock.advanceSeconds(60);
    onModal(QStringLiteral("ucm_scheda_evento"), [](QWidget* card) {
        QTest::keyClicks(card->findChild<QLineEdit*>(QStringLiteral("cognome")), QStringLiteral("nuovi"));
        QTest::keyClicks(card->findChild<QLineEdit*>(QStringLiteral("nome")), QStringLiteral("Lia"));
        card->findChild<QCheckBox*>(QStringLiteral("newguy"))->click();
        alt(card, Qt::Key_C);
        whenTrue([card] { return status(card) == QLatin1String("Visione"); }, [card] { alt(card, Qt::Key_X); });
    });
    QApplication::setActiveWindow(window);
    alt(window, Qt::Key_A);
    QTRY_COMPARE(grid->model()->rowCount(), 2);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("nuovi Lia"));

    // Another period; the form made afresh by the manager loop (here: "2  >> Telefonate ..." again) is back at today.
    auto* from = list->findChild<QLineEdit*>(QStringLiteral("dal"));
    from->setText(QStringLiteral("01-12-2026"));
    QMetaObject::invokeMethod(from, "editingFinished");
    QCOMPARE(list->callRegister()->from(), QDate(2026, 12, 1));
    QPointer<QWidget> old = list;
    // The bar is built anew for every manager form: its commands are looked up again.
    runner.menu()->pad(QStringLiteral("manager"))->findChild<QAction*>(QStringLiteral("manager_ucm_agenda"))->trigger();
    QTRY_VERIFY(old.isNull() && qobject_cast<AgendaForm*>(window->managerForm()));
    list = qobject_cast<AgendaForm*>(window->managerForm());
    QCOMPARE(list->findChild<QLineEdit*>(QStringLiteral("dal"))->text(), QStringLiteral("22-12-2026"));
    QCOMPARE(list->findChild<QTableView*>(QStringLiteral("Grid1"))->model()->rowCount(), 2);

    // Back in the card file, the new card is the one shown, and BETA is there with its number.
    QAction* toCards = runner.menu()->pad(QStringLiteral("manager"))->findChild<QAction*>(QStringLiteral("manager_ucm_zev"));
    toCards->trigger();
    QTRY_VERIFY(qobject_cast<CardForm*>(window->managerForm()));
    QWidget* cards = window->managerForm();
    // Its card holds surname and name in capitals, as the card form stores them.
    QTRY_COMPARE(cards->findChild<QLineEdit*>(QStringLiteral("cognome"))->text(), QStringLiteral("NUOVI"));
    QCOMPARE(cards->findChild<QLineEdit*>(QStringLiteral("nome"))->text(), QStringLiteral("LIA"));
    QCOMPARE(runner.infoBase().table(QStringLiteral("contatto"))->text(QStringLiteral("cognome")).trimmed(),
             QStringLiteral("NUOVI"));
    QCOMPARE(cards->findChild<QLabel*>(QStringLiteral("CardCode"))->text().trimmed(), QStringLiteral("4"));
    Table* calls = runner.infoBase().table(QStringLiteral("cagenda"));
    QVERIFY(calls->first());
    QCOMPARE(calls->integer(QStringLiteral("cnt_rif")), qint64(2));
    QVERIFY(calls->next());
    QCOMPARE(calls->integer(QStringLiteral("cnt_rif")), qint64(4));
    QVERIFY(prompter.verifyDone());
}

void TestCallRegisterWindow::commandsClosingTheRegisterBringItBackAtToday_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("closeButton");
    QTest::newRow("Elenco Telefonate ...") << "print05_lista_telefonate"
                                           << "ExitClose";
    QTest::newRow("Categoria Contatto ...") << "usm_category"
                                            << "Close_Select";
    QTest::newRow("Classe Contatto ...") << "usm_classify"
                                         << "Close_Select";
}

void TestCallRegisterWindow::commandsClosingTheRegisterBringItBackAtToday() {
    QFETCH(QString, command);
    QFETCH(QString, closeButton);
    test::Workplace place;
    QVERIFY(prepare(place));
    QVERIFY(addCall(place, QDateTime(QDate(2026, 12, 21), QTime(18, 0)), QStringLiteral("IERI"), QString()));
    QVERIFY(addCall(place, QDateTime(QDate(2026, 12, 22), QTime(8, 30)), QStringLiteral("OGGI"), QString()));
    place.close();

    test::AdmittedSession dialogs;
    TestPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0))};
    SessionRunner runner(dialogs, prompter, clock);
    Wiring wiring = wireSubsystems(runner);
    QCOMPARE(runner.start(place.programFolder()), SessionRunner::Start::Running);
    AgendaForm* list = toCallRegister(runner);
    QVERIFY(list);
    typeFrom(list, QStringLiteral("21-12-2026"));
    QCOMPARE(listed(list), 2);

    // The command closes the register before its dialog opens, and the register comes back when it closes.
    QPointer<QWidget> before = list;
    QString seen;
    bool registerGone = false;
    onModal(command, [&](QWidget* modal) {
        seen = modal->objectName();
        registerGone = before.isNull() || !before->isVisible();
        auto* close = modal->findChild<QPushButton*>(closeButton);
        QVERIFY(close);
        close->click();
    });
    QAction* bar = test::menuCommand(runner, command);
    QVERIFY(bar);
    bar->trigger();
    QCOMPARE(seen, command);
    QVERIFY(registerGone);
    QTRY_VERIFY(before.isNull() && qobject_cast<AgendaForm*>(runner.window()->managerForm()));
    list = qobject_cast<AgendaForm*>(runner.window()->managerForm());
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->findChild<QLineEdit*>(QStringLiteral("dal"))->text(), QStringLiteral("22-12-2026"));
    QCOMPARE(list->findChild<QLineEdit*>(QStringLiteral("al"))->text(), QStringLiteral("22-12-2026"));
    QCOMPARE(listed(list), 1);
    QVERIFY(prompter.verifyDone());
}

void TestCallRegisterWindow::callListPrintsTheRegistersCalls() {
    test::Workplace place;
    QVERIFY(prepare(place));
    QVERIFY(addCall(place, QDateTime(QDate(2026, 12, 20), QTime(10, 0)), QStringLiteral("AVANTIERI"), QStringLiteral("invito")));
    QVERIFY(addCall(place, QDateTime(QDate(2026, 12, 21), QTime(23, 59)), QStringLiteral("IERISERA"), QStringLiteral("invito")));
    QVERIFY(addCall(place, QDateTime(QDate(2026, 12, 22), QTime(8, 30)), QStringLiteral("STAMANE"), QStringLiteral("auguri")));
    place.close();

    test::AdmittedSession dialogs;
    TestPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0))};
    SessionRunner runner(dialogs, prompter, clock);
    Wiring wiring = wireSubsystems(runner);
    QCOMPARE(runner.start(place.programFolder()), SessionRunner::Start::Running);
    MainWindow* window = runner.window();
    window->show();
    AgendaForm* list = toCallRegister(runner);
    QVERIFY(list);
    // The list restricted to the day before yesterday: the print does not inherit the list's period.
    typeFrom(list, QStringLiteral("20-12-2026"));
    list->findChild<QLineEdit*>(QStringLiteral("al"))->setText(QStringLiteral("20-12-2026"));
    QMetaObject::invokeMethod(list->findChild<QLineEdit*>(QStringLiteral("al")), "editingFinished");
    QCOMPARE(listed(list), 1);

    // The dialog opens at today; the print is asked from yesterday, to the printer (a PDF here).
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("telefonate.pdf"));
    QString periodShown;
    onModal(QStringLiteral("print05_lista_telefonate"), [&](QWidget* modal) {
        auto* from = modal->findChild<QLineEdit*>(QStringLiteral("dal"));
        periodShown = from->text() + QLatin1Char(' ') + modal->findChild<QLineEdit*>(QStringLiteral("al"))->text();
        from->setText(QStringLiteral("21/12/2026"));
        prompter.queuePrinter(pdf);
        const QPointer<QWidget> dialog = modal;
        modal->findChild<QPushButton*>(QStringLiteral("PrintInfo"))->click();
        // The output hid the dialog while it ran; once it is shown again, Chiude.
        whenTrue([dialog] { return !dialog || dialog->isVisible(); }, [dialog] {
            if (dialog) dialog->findChild<QPushButton*>(QStringLiteral("ExitClose"))->click();
        });
    });
    test::menuCommand(runner, QStringLiteral("print05_lista_telefonate"))->trigger();
    QTRY_VERIFY(qobject_cast<AgendaForm*>(window->managerForm()) && window->managerForm()->isVisible());
    QVERIFY(prompter.verifyDone());
    QCOMPARE(periodShown, QStringLiteral("22/12/2026 22/12/2026"));
    QCOMPARE(prompter.printings().size(), 1);

    // pdftotext reads the page: the title with the period, yesterday at 23:59 and today, newest first.
    const QString text = testing::pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Telefonate/Note dal 21-12-2026 al 22-12-2026.")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("AVANTIERI")), qPrintable(text));
    const qsizetype today = text.indexOf(QStringLiteral("STAMANE"));
    const qsizetype yesterday = text.indexOf(QStringLiteral("IERISERA"));
    QVERIFY2(today >= 0 && yesterday > today, qPrintable(text));
    // The register is back at today.
    QCOMPARE(listed(qobject_cast<AgendaForm*>(window->managerForm())), 1);
    QCOMPARE(window->managerForm()->findChild<QLineEdit*>(QStringLiteral("dal"))->text(), QStringLiteral("22-12-2026"));
}

// The register's "Dal" and the call list's "Al" get their dates from the date picker, which the shell hands to
// both: the picker opens over the window that asked, on the field's date, and its day goes into the field.
void TestCallRegisterWindow::datePickersOpenOverTheRegisterAndItsPrint() {
    test::Workplace place;
    QVERIFY(prepare(place));
    place.close();
    test::AdmittedSession dialogs;
    TestPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0))};
    SessionRunner runner(dialogs, prompter, clock);
    Wiring wiring = wireSubsystems(runner);
    QCOMPARE(runner.start(place.programFolder()), SessionRunner::Start::Running);
    runner.window()->show();
    AgendaForm* list = toCallRegister(runner);
    QVERIFY(list);

    // The day after the bound's, by the arrow key and Return.
    QString pickerParent;
    onModal(QStringLiteral("cal"), [&pickerParent](QWidget* picker) {
        pickerParent = picker->parentWidget() ? picker->parentWidget()->objectName() : QString();
        QTest::keyClick(picker, Qt::Key_Right);
        QTest::keyClick(picker, Qt::Key_Return);
    });
    list->findChild<QAbstractButton*>(QStringLiteral("Sel_cdal"))->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(pickerParent, list->objectName());
    QCOMPARE(list->findChild<QLineEdit*>(QStringLiteral("dal"))->text(), QStringLiteral("23-12-2026"));

    QString chosen;
    onModal(QStringLiteral("print05_lista_telefonate"), [&](QWidget* modal) {
        onModal(QStringLiteral("cal"), [&pickerParent](QWidget* picker) {
            pickerParent = picker->parentWidget() ? picker->parentWidget()->objectName() : QString();
            QTest::keyClick(picker, Qt::Key_Left);
            QTest::keyClick(picker, Qt::Key_Return);
        });
        // The picker runs inside the click.
        modal->findChild<QAbstractButton*>(QStringLiteral("Sel_cal"))->click();
        chosen = modal->findChild<QLineEdit*>(QStringLiteral("al"))->text();
        modal->findChild<QPushButton*>(QStringLiteral("ExitClose"))->click();
    });
    test::menuCommand(runner, QStringLiteral("print05_lista_telefonate"))->trigger();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(qobject_cast<AgendaForm*>(runner.window()->managerForm()));
    QCOMPARE(pickerParent, QStringLiteral("print05_lista_telefonate"));
    QCOMPARE(chosen, QStringLiteral("21/12/2026"));
    QVERIFY(prompter.verifyDone());
}

// The windows the call card opens (its question, its messages) come up centred on the card, a message box is wide
// enough for its caption beside a title bar's icon and buttons, and the keys of the list and the card say in words
// what they do.
void TestCallRegisterWindow::callCardDialogsStandOverTheCard() {
    test::Workplace place;
    QVERIFY(prepare(place));
    QVERIFY(place.addCard(QStringLiteral("ESISTENTE"), QStringLiteral("Ada")));
    QVERIFY(addCall(place, QDateTime(QDate(2026, 12, 22), QTime(8, 30)), QStringLiteral("OGGI"), QString()));
    place.close();

    test::AdmittedSession dialogs;
    dialogs.rights = QStringLiteral("111111");
    QtPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0))};
    SessionRunner runner(dialogs, prompter, clock);
    Wiring wiring = wireSubsystems(runner);
    QCOMPARE(runner.start(place.programFolder()), SessionRunner::Start::Running);
    MainWindow* window = runner.window();
    window->show();
    window->setGeometry(40, 30, 1000, 700);
    AgendaForm* list = toCallRegister(runner);
    QVERIFY(list);
    QCOMPARE(listed(list), 1);

    struct Seen {
        QString what;
        QRect card;
        QRect box;
        int needed = 0;
        bool ownedByCard = false;
    };
    QList<Seen> seen;
    // The keys of the list and of the card, in each state, say in words what they do.
    QStringList silent = test::keyButtonsWithoutWords(list);
    const auto look = [&seen](QWidget* card, QWidget* box, const QString& what) {
        Seen s{what, card->frameGeometry(), box->frameGeometry(), 0, box->parentWidget() == card};
        QFont bold = box->font();
        bold.setBold(true);
        s.needed = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) +
                   4 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        seen << s;
    };
    const auto closeBox = [](QWidget* box) {
        if (auto* b = qobject_cast<QMessageBox*>(box))
            b->buttons().first()->click();
        else if (auto* refuse = box->findChild<QPushButton*>(QStringLiteral("refuse")))
            refuse->click();
    };
    // Opened to modify the call: abandoned, then Precedente on the first call, Elimina declined, and a new contact
    // whose name the card file holds. Nothing here hands the card the keyboard: the platform may not, and the
    // windows the card opens still belong to it.
    const auto next = [&](QWidget* card, const QString& what, const char* button, std::function<void()> then) {
        whenTrue([card] { return QApplication::activeModalWidget() && QApplication::activeModalWidget() != card; },
                 [&, card, what, then] {
                     QWidget* box = QApplication::activeModalWidget();
                     look(card, box, what);
                     closeBox(box);
                     then();
                 });
        card->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    };
    whenTrue(
        [] {
            return QApplication::activeModalWidget() &&
                   QApplication::activeModalWidget()->objectName() == QLatin1String("ucm_scheda_evento");
        },
        [&] {
            QWidget* card = QApplication::activeModalWidget();
            silent << test::keyButtonsWithoutWords(card);
            card->findChild<QPushButton*>(QStringLiteral("NextEntity"))->click(); // Annulla
            silent << test::keyButtonsWithoutWords(card);
            next(card, QStringLiteral("Prima Scheda"), "PreviousEntity", [&, card] {
                next(card, QStringLiteral("decision"), "KillEntity", [&, card] {
                    card->findChild<QPushButton*>(QStringLiteral("NewEntity"))->click();
                    QTest::keyClicks(card->findChild<QLineEdit*>(QStringLiteral("cognome")), QStringLiteral("esist"));
                    card->findChild<QCheckBox*>(QStringLiteral("newguy"))->click();
                    next(card, QStringLiteral("NOMINATIVO"), "PreviousEntity", [card] {
                        card->findChild<QPushButton*>(QStringLiteral("NextEntity"))->click(); // Annulla
                        card->findChild<QPushButton*>(QStringLiteral("CloseExit"))->click();
                    });
                });
            });
        });
    auto* modify = list->findChild<QPushButton*>(QStringLiteral("ModifyEntity"));
    QVERIFY(modify && modify->isVisible());
    modify->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(seen.size(), 3);
    QStringList astray;
    for (const Seen& s : seen) {
        if (!s.ownedByCard) astray << s.what + QStringLiteral(" not owned by the card");
        const QPoint off = s.box.center() - s.card.center();
        if (off.manhattanLength() > 4)
            astray << QStringLiteral("%1 off the card's centre by %2,%3").arg(s.what).arg(off.x()).arg(off.y());
        if (s.box.width() < s.needed)
            astray << QStringLiteral("%1 %2 px wide for a caption needing %3")
                          .arg(s.what)
                          .arg(s.box.width())
                          .arg(s.needed);
    }
    QCOMPARE(astray.join(QStringLiteral("; ")), QString());
    QCOMPARE(silent.join(QLatin1Char(' ')), QString());
}

QTEST_MAIN(TestCallRegisterWindow)
#include "test_call_register_window.moc"
