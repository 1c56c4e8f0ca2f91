// Through the real session driver and main window: Stampa > "Etichette ..." opens the label print, its
// "Cartellini ..." the badge print over it; the badges of the confirmed guests of an event, on a maker's stock from
// a later label of the sheet, go to the printer, and a reader we did not write decodes every card number.
#include "infobase/infobase.h"
#include "printing/default_layouts.h"
#include "printing/printing_fixture.h"
#include "shell/ui/session_runner.h"
#include "shell/ui/wiring.h"
#include "support/admitted_session.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zev;

namespace {

// Calls `act` with the modal window named `name` once it is on the screen.
void whenModal(const QString& name, std::function<void(QWidget*)> act) {
    // Must be set up before the window is opened: a modal window may hold its caller until it
    // closes, and the timer goes on firing in the window's own event loop.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        QWidget* modal = QApplication::activeModalWidget();
        // Any other state just waits for the next tick, so the window may appear late or behind
        // another modal one.
        if (!modal || !modal->isVisible() || modal->objectName() != name) return;
        // Stopped before act runs, because act may open a further modal window whose event loop
        // would otherwise fire this timer again. deleteLater is used since the timer is still
        // delivering its signal.
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

} // namespace

class TestEventCardsWindow : public QObject {
    Q_OBJECT
private slots:
    void badgesOfTheConfirmedGuestsFromTheLabelPrint() {
        test::Workplace place;
        QVERIFY(place.open());
        copyDefaultLayouts(QStringLiteral(ZEV_SOURCE_DIR "/layouts"),
                           place.programFolder() + QStringLiteral("layouts"));
        Table* memory = place.infoBase().memory();
        memory->setValue(QStringLiteral("ibpath"), place.infoFolder());
        QVERIFY(memory->commit());
        Table& users = place.table(QStringLiteral("users"));
        users.append();
        users.setValue(QStringLiteral("uname"), QStringLiteral("ROSSI"));
        QVERIFY(users.commit());
        QStringList confirmed;
        for (int i = 0; i < 7; ++i) {
            // Leaves out i = 1 and 4, so 0, 2, 3, 5 and 6 are confirmed: five badges out of seven
            // guests.
            const bool yes = i % 3 != 1;
            // All seven carry e02 and differ in ce02 alone, so a print that ignored the
            // confirmation would show seven numbers.
            const qint64 card = place.addCard({{QStringLiteral("cognome"), QStringLiteral("OSPITE%1").arg(i)},
                                               {QStringLiteral("nome"), QStringLiteral("Lia")},
                                               {QStringLiteral("ente"), QStringLiteral("Comune")},
                                               {QStringLiteral("e02"), 1},
                                               {QStringLiteral("ce02"), yes ? 1 : 0}});
            QVERIFY(card > 0);
            if (yes) confirmed << QString::number(card);
        }
        // A card marked for another event only; its number among the decoded ones would mean that
        // the choice of event had no effect.
        QVERIFY(place.addCard({{QStringLiteral("cognome"), QStringLiteral("ALTRO")}, {QStringLiteral("e01"), 1}}) > 0);
        // The prepared data is committed and closed before the runner opens the same program
        // folder for itself.
        place.close();

        test::AdmittedSession dialogs;
        TestPrompter prompter;
        FakeClock clock{QDateTime(QDate(2018, 12, 19), QTime(9, 0))};
        SessionRunner runner(dialogs, prompter, clock);
        const Wiring wiring = wireSubsystems(runner);
        QCOMPARE(runner.start(place.programFolder()), SessionRunner::Start::Running);

        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("cartellini.pdf"));
        // Queued before the print is asked for; the output goes to this PDF, which is decoded at
        // the end.
        prompter.queuePrinter(pdf);
        bool printed = false;
        whenModal(QStringLiteral("print03_lista_etichette"), [&](QWidget* labels) {
            // A QPointer turns null when its dialog is destroyed, so the delayed closing below can
            // test it first.
            const QPointer<QWidget> labelsDialog = labels;
            // Set up before the click on "Badges" that opens this window, for the reason given at
            // whenModal.
            whenModal(QStringLiteral("print07_cartellini"), [&, labelsDialog](QWidget* badges) {
                badges->findChild<QCheckBox*>(QStringLiteral("e02"))->click();
                badges->findChild<QCheckBox*>(QStringLiteral("WithConfirm"))->click();
                auto* stock = badges->findChild<QComboBox*>(QStringLiteral("ComboStock"));
                stock->setCurrentIndex(stock->findData(QStringLiteral("Avery L4785"))); // 80 x 50 mm, 2 x 5
                // With two labels across and five rows, starting at row 5 skips eight labels and
                // leaves two on the first sheet; the other three badges go to a second one, hence
                // 2 pages.
                badges->findChild<QSpinBox*>(QStringLiteral("StartRow"))->setValue(5);
                badges->findChild<QPushButton*>(QStringLiteral("PrintInfo"))->click();
                printed = true;
                const QPointer<QWidget> dialog = badges;
                // Closing is put off until this handler has returned, and the label print gets a
                // turn of its own after that, so the windows close from the top down.
                QTimer::singleShot(0, qApp, [dialog, labelsDialog] {
                    if (dialog) dialog->findChild<QPushButton*>(QStringLiteral("ExitClose"))->click();
                    QTimer::singleShot(0, qApp, [labelsDialog] {
                        if (labelsDialog) labelsDialog->findChild<QPushButton*>(QStringLiteral("ExitClose"))->click();
                    });
                });
            });
            labels->findChild<QPushButton*>(QStringLiteral("Badges"))->click();
        });
        test::menuCommand(runner, QStringLiteral("print03_lista_etichette"))->trigger();
        QTRY_VERIFY(printed);
        // Waits for both dialogs to be gone, so that the checks and the destructors do not run
        // under an open modal window.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(prompter.verifyDone());
        QCOMPARE(prompter.printings().size(), 1);
        QCOMPARE(prompter.printings().first().title, QStringLiteral("Cartellini"));
        QCOMPARE(prompter.printings().first().pages, 2); // five badges: two on the last row of the first sheet
        QStringList decoded = testing::decodedBarcodes(pdf, out.path());
        // Barcodes come back in the order they are read from the pages. Both lists hold text and
        // are sorted alike, so the comparison depends on the numbers alone, and a missing or
        // repeated badge still fails it.
        decoded.sort();
        confirmed.sort();
        QCOMPARE(decoded, confirmed);
    }
};

QTEST_MAIN(TestEventCardsWindow)
#include "test_event_cards_window.moc"
