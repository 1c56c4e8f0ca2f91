// Through the real session driver and main window with every subsystem wired: the Stampa pad's commands and the
// card form's "Stampa" open their print dialogs, hiding the other windows while they are open, and the call list
// closes the card form first and brings it back afterwards. A preview run from each dialog shows its list and
// leaves the dialog open for the next run, from the card file and from the call register alike.
#include "access/login_rules.h"
#include "calls/ui/agenda_form.h"
#include "printing/default_layouts.h"
#include "infobase/infobase.h"
#include "platform/paged_document.h"
#include "shell/ui/main_window.h"
#include "shell/ui/menu_bar.h"
#include "shell/ui/session_runner.h"
#include "shell/ui/wiring.h"
#include "support/admitted_session.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zev;

namespace {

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

// A workstation whose information base holds a card (invited to event 1) and a call of the test's day, with the
// default layouts in its program folder.
bool prepareWorkplace(test::Workplace& place, const QString& exportFolder = {}) {
    if (!place.open()) return false;
    copyDefaultLayouts(QStringLiteral(ZEV_SOURCE_DIR "/layouts"), place.programFolder() + QStringLiteral("layouts"));
    Table* memory = place.infoBase().memory();
    memory->setValue(QStringLiteral("ibpath"), place.infoFolder());
    if (!exportFolder.isEmpty()) memory->setValue(QStringLiteral("garbage"), exportFolder);
    memory->setValue(QStringLiteral("pheader"), QStringLiteral("Cerimoniale"));
    if (!memory->commit()) return false;
    Table& users = place.table(QStringLiteral("users"));
    users.append();
    users.setValue(QStringLiteral("uname"), QStringLiteral("ROSSI"));
    if (!users.commit()) return false;
    if (!place.addCard({{QStringLiteral("cognome"), QStringLiteral("VERDI")},
                        {QStringLiteral("nome"), QStringLiteral("Lia")},
                        {QStringLiteral("e01"), 1}}))
        return false;
    Table& calls = place.table(QStringLiteral("cagenda"));
    calls.append();
    calls.setValue(QStringLiteral("when"), QDateTime(QDate(2018, 12, 19), QTime(8, 30)));
    calls.setValue(QStringLiteral("cognome"), QStringLiteral("VERDI"));
    calls.setValue(QStringLiteral("forwhat"), QStringLiteral("Conferma invito"));
    if (!calls.commit()) return false;
    place.close();
    return true;
}

// What a preview run from a dialog left behind, seen from the event loop once the run has returned.
struct Run {
    QString dialog;
    bool managerHiddenWhileOpen = false;
    bool openAfterRun = false;
    bool firstPageDrawn = false;
};

// On the next modal dialog: press its preview button, look at the first page the preview shows, and once the run
// is over check that the dialog is still the modal window before closing it with its own button.
void previewOnceWhenTheDialogShows(Run* run, SessionRunner* runner, TestPrompter* prompter) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !modal->objectName().startsWith(QLatin1String("print"))) return;
        timer->stop();
        timer->deleteLater();
        run->dialog = modal->objectName();
        QWidget* manager = runner->window()->managerForm();
        run->managerHiddenWhileOpen = !manager || !manager->isVisible();
        prompter->expectPreview([run](PagedDocument& doc) {
            QImage page(400, 566, QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter painter(&page);
            run->firstPageDrawn = doc.paintPage(0, painter, 400 / 210.0);
        });
        modal->findChild<QPushButton*>(QStringLiteral("PreviewInfo"))->click();
        const QPointer<QWidget> dialog = modal;
        QTimer::singleShot(0, qApp, [run, dialog] {
            run->openAfterRun = dialog && dialog->isVisible() && QApplication::activeModalWidget() == dialog;
            if (dialog) dialog->findChild<QPushButton*>(QStringLiteral("ExitClose"))->click();
        });
    });
    timer->start();
}

// On the next print dialog: press one of its channel buttons, and once the run is over close the dialog with its
// own button.
void pressOnceWhenTheDialogShows(const QString& button, QString* dialogShown) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !modal->objectName().startsWith(QLatin1String("print"))) return;
        timer->stop();
        timer->deleteLater();
        *dialogShown = modal->objectName();
        modal->findChild<QPushButton*>(button)->click();
        const QPointer<QWidget> dialog = modal;
        QTimer::singleShot(0, qApp, [dialog] {
            if (dialog) dialog->findChild<QPushButton*>(QStringLiteral("ExitClose"))->click();
        });
    });
    timer->start();
}

// Runs `act` once the dialog, hidden by a run, is shown again and the layout has settled.
void whenShownAgain(const QPointer<QWidget>& dialog, std::function<void()> act) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, dialog, act] {
        if (dialog && !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (dialog) act();
    });
    timer->start();
}

// The wait window on the screen now, with its message; empty when none is shown.
QString waitWindowShown() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("infomsg") && window->isVisible())
            if (auto* message = window->findChild<QLabel*>(QStringLiteral("message"))) return message->text();
    return {};
}

// The test prompter, which also notes whether the wait window is on the screen when the printer choice comes.
class PrinterChoiceWatch : public TestPrompter {
public:
    QString waitAtChoice = QStringLiteral("<no printer choice>");
    PrintOutcome printDocument(PagedDocument& document) override {
        document.pageCount();
        waitAtChoice = waitWindowShown();
        return TestPrompter::printDocument(document);
    }
};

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
        test::AdmittedSession dialogs;
        TestPrompter prompter;
        FakeClock clock{QDateTime(QDate(2018, 12, 19), QTime(9, 0))};
        SessionRunner runner(dialogs, prompter, clock);
        const Wiring wiring = wireSubsystems(runner);
        QCOMPARE(runner.start(dir.path()), SessionRunner::Start::Running);
        QAction* bar = test::menuCommand(runner, command);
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
        test::AdmittedSession dialogs;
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

    void aPreviewFromEachDialogThroughTheMainWindow_data() {
        QTest::addColumn<QString>("manager"); // the manager context the command is chosen from
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title"); // the preview's: the list title, or the caption of a list without one
        const struct {
            const char* manager;
            const char* command;
            const char* title;
        } rows[] = {
            {"UCM_ZEV", "print03_lista_etichette", "Etichette"},
            {"UCM_ZEV", "print02_lista_evento_semplice", "Lista Completa per Cognome, Nome e Titolo"},
            {"UCM_ZEV", "print02_lista_evento", "Lista Completa per Cognome, Nome e Titolo"},
            {"UCM_ZEV", "print04_lista_contatti", "Lista Completa per Cognome, Nome e Titolo"},
            {"UCM_ZEV", "print05_lista_telefonate", "Telefonate/Note dal 19-12-2018 al 19-12-2018."},
            {"UCM_ZEV", "PrintEntity", "Scheda Contatto"},
            {"UCM_AGENDA", "print05_lista_telefonate", "Telefonate/Note dal 19-12-2018 al 19-12-2018."},
            {"UCM_AGENDA", "print04_lista_contatti", "Lista Completa per Cognome, Nome e Titolo"},
        };
        for (const auto& r : rows)
            QTest::addRow("%s %s", r.manager, r.command)
                << QString::fromLatin1(r.manager) << QString::fromLatin1(r.command) << QString::fromUtf8(r.title);
    }

    void aPreviewFromEachDialogThroughTheMainWindow() {
        QFETCH(QString, manager);
        QFETCH(QString, command);
        QFETCH(QString, title);
        test::Workplace place;
        QVERIFY(prepareWorkplace(place));
        test::AdmittedSession dialogs;
        TestPrompter prompter;
        FakeClock clock{QDateTime(QDate(2018, 12, 19), QTime(9, 0))};
        SessionRunner runner(dialogs, prompter, clock);
        const Wiring wiring = wireSubsystems(runner);
        QCOMPARE(runner.start(place.programFolder()), SessionRunner::Start::Running);
        MainWindow* window = runner.window();
        if (manager == QLatin1String("UCM_AGENDA")) {
            runner.menu()
                ->pad(QStringLiteral("manager"))
                ->findChild<QAction*>(QStringLiteral("manager_ucm_agenda"))
                ->trigger();
            QTRY_VERIFY(qobject_cast<AgendaForm*>(window->managerForm()));
        }
        Run run;
        previewOnceWhenTheDialogShows(&run, &runner, &prompter);
        if (command == QLatin1String("PrintEntity")) {
            auto* print = window->findChild<QPushButton*>(QStringLiteral("PrintEntity"));
            QVERIFY(print);
            print->click();
        } else {
            QAction* bar = test::menuCommand(runner, command);
            QVERIFY(bar);
            bar->trigger();
        }
        QTRY_VERIFY(!run.dialog.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(run.dialog,
                 command == QLatin1String("PrintEntity") ? QStringLiteral("print06_schedacorrente") : command);
        QVERIFY(run.managerHiddenWhileOpen || command == QLatin1String("PrintEntity"));
        QVERIFY2(run.openAfterRun, "the dialog ended with its run");
        QCOMPARE(prompter.previews().size(), 1);
        QCOMPARE(prompter.previews().first().title, title);
        QVERIFY(prompter.previews().first().pages >= 1);
        QVERIFY(run.firstPageDrawn);
        // The manager form the command was chosen from is there again.
        if (manager == QLatin1String("UCM_AGENDA"))
            QTRY_VERIFY(qobject_cast<AgendaForm*>(window->managerForm()) && window->managerForm()->isVisible());
        else
            QTRY_VERIFY(window->findChild<QWidget*>(QStringLiteral("ucm_zev")) &&
                        window->findChild<QWidget*>(QStringLiteral("ucm_zev"))->isVisible());
        QVERIFY(prompter.verifyDone());
    }

    // A list exported from its dialog is opened with the desktop's program for it; when no program on this desktop
    // opens it, the person is told where the file was saved.
    void anExportNoProgramOpensSaysWhereItWasSaved_data() {
        QTest::addColumn<bool>("opens");
        QTest::newRow("a program opens it") << true;
        QTest::newRow("no program opens it") << false;
    }
    void anExportNoProgramOpensSaysWhereItWasSaved() {
        QFETCH(bool, opens);
        QTemporaryDir exports;
        test::Workplace place;
        QVERIFY(prepareWorkplace(place, exports.path() + QLatin1Char('/')));
        test::AdmittedSession dialogs;
        TestPrompter prompter;
        FakeClock clock{QDateTime(QDate(2018, 12, 19), QTime(9, 0))};
        FakeShell shell;
        shell.setAnswer(opens);
        SessionRunner runner(dialogs, prompter, clock);
        const Wiring wiring = wireSubsystems(runner, &shell);
        QCOMPARE(runner.start(place.programFolder()), SessionRunner::Start::Running);
        const QString file = exports.filePath(QStringLiteral("Exporting Lista del 19-12-2018.XLS"));
        if (!opens)
            prompter.expect(PromptIcon::Information, QStringLiteral("ATTENZIONE !!!"),
                            QStringLiteral("Il documento esportato è stato salvato in:\r%1\r"
                                           "Nessun programma di questo computer apre i file di questo tipo.")
                                .arg(QDir::toNativeSeparators(file)));
        QString dialog;
        pressOnceWhenTheDialogShows(QStringLiteral("Export"), &dialog);
        test::menuCommand(runner, QStringLiteral("print04_lista_contatti"))->trigger();
        QTRY_VERIFY(!dialog.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(QFileInfo(file).isFile());
        QCOMPARE(shell.calls().size(), 1);
        QCOMPARE(shell.calls().first().target, file);
        QVERIFY(prompter.verifyDone());
    }

    // A preview of a long list takes a while before its first page: the wait window "Operazioni in corso ..." is on
    // the screen from the press of the button while the list is made and its pages are counted, and goes once the
    // preview shows its first page.
    void theWaitWindowStandsUntilThePreviewShowsItsFirstPage() {
        test::Workplace place;
        QVERIFY(prepareWorkplace(place));
        test::AdmittedSession dialogs;
        TestPrompter prompter;
        FakeClock clock{QDateTime(QDate(2018, 12, 19), QTime(9, 0))};
        SessionRunner runner(dialogs, prompter, clock);
        const Wiring wiring = wireSubsystems(runner);
        QCOMPARE(runner.start(place.programFolder()), SessionRunner::Start::Running);
        QString beforeFirstPage = QStringLiteral("<no preview>");
        QString afterFirstPage = QStringLiteral("<no preview>");
        bool drawn = false;
        prompter.expectPreview([&](PagedDocument& doc) {
            beforeFirstPage = waitWindowShown();
            QImage page(400, 566, QImage::Format_RGB32);
            QPainter painter(&page);
            drawn = doc.paintPage(0, painter, 400 / 210.0);
            afterFirstPage = waitWindowShown();
        });
        QString dialog;
        pressOnceWhenTheDialogShows(QStringLiteral("PreviewInfo"), &dialog);
        test::menuCommand(runner, QStringLiteral("print04_lista_contatti"))->trigger();
        QTRY_VERIFY(!dialog.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(beforeFirstPage, QStringLiteral("Operazioni in corso ..."));
        QVERIFY(drawn);
        QCOMPARE(afterFirstPage, QString());
        QCOMPARE(waitWindowShown(), QString());
        QVERIFY(prompter.verifyDone());
    }

    // The printer choice does not come up under the wait window: the window goes once the pages are counted.
    void theWaitWindowGoesBeforeThePrinterChoice() {
        test::Workplace place;
        QVERIFY(prepareWorkplace(place));
        test::AdmittedSession dialogs;
        PrinterChoiceWatch prompter;
        FakeClock clock{QDateTime(QDate(2018, 12, 19), QTime(9, 0))};
        SessionRunner runner(dialogs, prompter, clock);
        const Wiring wiring = wireSubsystems(runner);
        QCOMPARE(runner.start(place.programFolder()), SessionRunner::Start::Running);
        prompter.queuePrinter({});
        QString dialog;
        pressOnceWhenTheDialogShows(QStringLiteral("PrintInfo"), &dialog);
        test::menuCommand(runner, QStringLiteral("print04_lista_contatti"))->trigger();
        QTRY_VERIFY(!dialog.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(prompter.waitAtChoice, QString());
        QVERIFY(prompter.verifyDone());
    }

    void eventDialogsFitTheirTexts_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("Dettagliata ...") << "print02_lista_evento";
        QTest::newRow("Semplice ...") << "print02_lista_evento_semplice";
        QTest::newRow("Etichette ...") << "print03_lista_etichette";
    }

    // With event names as long as they may be, the dialogs with the event boxes show every text whole from the start,
    // fit a 1024x768 screen, and keep their size after a run, so that their buttons stay under the mouse.
    void eventDialogsFitTheirTexts() {
        QFETCH(QString, command);
        test::Workplace place;
        QVERIFY(prepareWorkplace(place));
        QVERIFY(place.open());
        Table& settings = place.table(QStringLiteral("gmemory"));
        QVERIFY(settings.first());
        const QStringList names{QStringLiteral("Inaugurazione dell'Anno Accademico 2027"),
                                QStringLiteral("Concerto di Natale nella Sala del Consiglio"),
                                QStringLiteral("Cerimonia di consegna delle onorificenze")};
        for (int e = 1; e <= 10; ++e)
            settings.setValue(QStringLiteral("de%1").arg(e, 2, 10, QLatin1Char('0')),
                              names.at(e % names.size()).left(40));
        QVERIFY(settings.commit());
        place.close();
        test::AdmittedSession dialogs;
        TestPrompter prompter;
        FakeClock clock{QDateTime(QDate(2018, 12, 19), QTime(9, 0))};
        SessionRunner runner(dialogs, prompter, clock);
        const Wiring wiring = wireSubsystems(runner);
        QCOMPARE(runner.start(place.programFolder()), SessionRunner::Start::Running);

        // The texts shown narrower than they need, as "name: shown/needed".
        const auto clipped = [](QWidget* dialog) {
            QStringList out;
            for (QWidget* w : dialog->findChildren<QWidget*>()) {
                if (!w->isVisible() || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w))) continue;
                if (w->width() < w->sizeHint().width())
                    out << QStringLiteral("%1: %2/%3").arg(w->objectName()).arg(w->width()).arg(w->sizeHint().width());
            }
            return out;
        };
        QSize opened;
        QSize afterRun;
        QStringList clippedAtOpening;
        QStringList clippedAfterRun;
        bool done = false;
        auto* timer = new QTimer(qApp);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal->objectName() != command) return;
            timer->stop();
            timer->deleteLater();
            opened = modal->frameGeometry().size();
            clippedAtOpening = clipped(modal);
            prompter.expectPreview();
            modal->findChild<QPushButton*>(QStringLiteral("PreviewInfo"))->click();
            const QPointer<QWidget> dialog = modal;
            whenShownAgain(dialog, [&, dialog] {
                afterRun = dialog->frameGeometry().size();
                clippedAfterRun = clipped(dialog);
                dialog->findChild<QPushButton*>(QStringLiteral("ExitClose"))->click();
                done = true;
            });
        });
        timer->start();
        test::menuCommand(runner, command)->trigger();
        QTRY_VERIFY(done);
        QCOMPARE(clippedAtOpening.join(QStringLiteral(", ")), QString());
        QCOMPARE(clippedAfterRun.join(QStringLiteral(", ")), QString());
        QCOMPARE(afterRun, opened);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(opened.width() <= 1024 && opened.height() <= 740, qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                                                                  .arg(opened.width())
                                                                                  .arg(opened.height())
                                                                                  .arg(screen.width())
                                                                                  .arg(screen.height())));
        QVERIFY(prompter.verifyDone());
    }
};

// The dialogs take their sizes on a screen of 1024x768, the smallest the office's workstations have.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && file.open(QIODevice::WriteOnly)) {
        file.write(R"({"screens": [{"name": "office", "x": 0, "y": 0, "width": 1024, "height": 768,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    TestPrintCommands test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_print_commands.moc"
