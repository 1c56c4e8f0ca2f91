// The "Storia" window reached from the card form of the real main window: the changes a user just made, read
// with the keyboard; the administrator's erasure from it, after a confirmation, with the form left on another card.
#include "cards/card_form_state.h"
#include "cards/ui/card_form.h"
#include "infobase/queries/history_queries.h"
#include "privacy/ui/history_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/session_runner.h"
#include "shell/ui/wiring.h"
#include "support/admitted_session.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace zev;

namespace {

// One user's desk with the real main window on it: start() fills a workplace with two cards and
// runs the program there, showCard() brings a card onto the form, and withHistory() opens the
// history window. The prompter stands in for the person answering questions, and a test tells it
// beforehand which ones to expect.
struct Desk {
    test::Workplace place;
    test::AdmittedSession dialogs;
    TestPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0))};
    std::unique_ptr<SessionRunner> runner;
    Wiring wiring;
    qint64 number = 0;
    qint64 other = 0;

    // Gives false at the first step that fails, so a test wraps it in QVERIFY before using form()
    // or the runner. The role has to be set before the runner starts, since it decides what the
    // history window offers.
    bool start(const QString& role = QStringLiteral("UTENTE OPERATIVO")) {
        dialogs.role = role;
        if (!place.openAsWorkstationOf(QStringLiteral("ROSSI"))) return false;
        other = place.addCard(QStringLiteral("BIANCHI"), QStringLiteral("ANNA"));
        number = place.addCard(QStringLiteral("ZANARDI"), QStringLiteral("LIA"));
        // The workplace is closed once the cards are stored and before the runner opens the same
        // folder.
        place.close();
        runner = std::make_unique<SessionRunner>(dialogs, prompter, clock);
        wiring = wireSubsystems(*runner);
        if (runner->start(place.programFolder()) != SessionRunner::Start::Running) return false;
        runner->window()->show();
        QApplication::setActiveWindow(runner->window());
        // The tests send keys and check the focus, which needs a window that is really active.
        return QTest::qWaitForWindowActive(runner->window());
    }
    // Members are destroyed in reverse order, so wiring would go before the runner. Resetting the
    // runner first lets it shut down while everything declared around it still exists.
    ~Desk() { runner.reset(); }
    CardForm* form() const { return qobject_cast<CardForm*>(runner->window()->managerForm()); }
    // Widgets are found by object name; a wrong name gives null, and click() passes it on
    // unchecked, so the names used there must exist on the form.
    template <typename W> W* widget(const char* name) const { return form()->findChild<W*>(QString::fromLatin1(name)); }
    void click(const char* name) { QTest::mouseClick(widget<QAbstractButton>(name), Qt::LeftButton); }
    // The card is found in the table itself, and refreshCard() then makes the form show the record
    // the table stands on. A false return leaves the form without a refresh.
    bool showCard(qint64 n) {
        Table* cards = runner->infoBase().table(QStringLiteral("contatto"));
        cards->setOrder(QStringLiteral("v0"));
        if (!cards->seek(n)) return false;
        form()->refreshCard();
        return true;
    }
    // Opens the window with the card form's "Storia" button; `look` runs while it is open and must close it.
    void withHistory(const std::function<void(HistoryDialog&)>& look) {
        bool seen = false;
        std::function<void()> poll;
        // The window is modal, so the click below does not return until it is closed. The check
        // therefore has to be scheduled before the click; it runs inside the window's own event
        // loop and repeats after 10 ms until the window is there.
        poll = [&] {
            if (auto* d = qobject_cast<HistoryDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                look(*d);
                // A QVERIFY that fails inside look returns early with the window still open;
                // closing it here lets the click return and the test end.
                if (d->isVisible()) d->reject();
                return;
            }
            QTimer::singleShot(10, poll);
        };
        QTimer::singleShot(0, poll);
        click("HistoryEntity");
        // Without this, a button that opened nothing would skip the checks in look and the test
        // would pass.
        QVERIFY(seen);
    }
};

QString cell(QTableView* v, int row, int column) { return v->model()->index(row, column).data().toString(); }

} // namespace

// Each test builds its own Desk, so an erasure in one cannot affect the cards of another.
class TestHistoryWindow : public QObject {
    Q_OBJECT
private slots:
    void theChangesJustMadeAreShown() {
        Desk d;
        QVERIFY(d.start());
        QVERIFY(d.showCard(d.number));
        d.click("ModifyEntity");
        auto* city = d.widget<QLineEdit>("citta");
        QVERIFY(city);
        QTest::keyClicks(city, QStringLiteral("Roma"));
        // Pressed while the card is being modified, this button ends the modification without a
        // question: the form is back to Looking, and the history read below contains the new city.
        d.click("PreviousEntity");
        QVERIFY(d.prompter.verifyDone());
        QCOMPARE(d.form()->state(), CardFormState::Looking);

        d.withHistory([&](HistoryDialog& w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Storia di LIA ZANARDI"));
            QTableView* v = w.view();
            QVERIFY(!v->accessibleName().isEmpty());
            QCOMPARE(v->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Chi"));
            const int last = v->model()->rowCount() - 1;
            // Number, surname and name when it was added; then the modification, in the field order.
            QStringList fields;
            // Column 2 holds the field; columns 3 and 4 hold the value before and after. Five
            // changes make last equal to 4, and row 3 is the city, going from empty to Roma.
            for (int i = 0; i <= last; ++i) fields << cell(v, i, 2);
            QCOMPARE(fields, (QStringList{QStringLiteral("Numero"), QStringLiteral("Cognome"), QStringLiteral("Nome"),
                                          QStringLiteral("Citta"), QStringLiteral("Howmany")}));
            QCOMPARE(cell(v, 1, 4), QStringLiteral("ZANARDI"));
            QVERIFY(cell(v, 3, 0).startsWith(QLatin1String("ROSSI (1 ")));
            QCOMPARE(cell(v, 3, 3), QString());
            QCOMPARE(cell(v, 3, 4), QStringLiteral("Roma"));
            // The keyboard starts on the latest change and walks up the list.
            QTRY_VERIFY(v->hasFocus());
            QCOMPARE(v->currentIndex().row(), last);
            QTest::keyClick(v, Qt::Key_Up);
            QCOMPARE(v->currentIndex().row(), last - 1);
            // Only the administrator is offered the person's data and the erasure.
            QVERIFY(!w.findChild<QAbstractButton*>(QStringLiteral("EraseCard")));
            QVERIFY(!w.findChild<QAbstractButton*>(QStringLiteral("PersonData")));
            // Sent to the list, not to the window, because the list has the focus when a user
            // presses the key.
            QTest::keyClick(v, Qt::Key_Escape);
            QVERIFY(!w.isVisible());
        });
        QVERIFY(d.prompter.verifyDone());
    }

    void theAdministratorErasesTheCard() {
        Desk d;
        QVERIFY(d.start(QStringLiteral("AMMINISTRATORE")));
        QVERIFY(d.showCard(d.number));
        // The answers are queued before the window opens, since the questions come up while it is
        // open. The same question is expected twice, first refused and then accepted, followed by
        // the notice of what was removed.
        d.prompter.expect(PromptIcon::Question, QStringLiteral("Cancellazione della scheda"),
                          QStringLiteral("Cancellare per sempre la scheda numero %1 (LIA ZANARDI)?\r"
                                         "Saranno rimosse la scheda, le sue telefonate, le sue note e la sua storia; "
                                         "non potranno essere recuperate.")
                              .arg(d.number),
                          PromptAnswer::No);
        d.prompter.expect(PromptIcon::Question, QStringLiteral("Cancellazione della scheda"),
                          QStringLiteral("Cancellare per sempre la scheda numero %1 (LIA ZANARDI)?\r"
                                         "Saranno rimosse la scheda, le sue telefonate, le sue note e la sua storia; "
                                         "non potranno essere recuperate.")
                              .arg(d.number),
                          PromptAnswer::Yes);
        d.prompter.expect(PromptIcon::Information, QStringLiteral("Cancellazione della scheda"),
                          QStringLiteral("Scheda numero %1 cancellata per sempre (4 righe rimosse).").arg(d.number));
        d.withHistory([&](HistoryDialog& w) {
            auto* erase = w.findChild<QAbstractButton*>(QStringLiteral("EraseCard"));
            QVERIFY(erase && !erase->accessibleName().isEmpty());
            QTest::mouseClick(erase, Qt::LeftButton);
            QVERIFY(w.isVisible()); // "No" keeps everything
            QTest::mouseClick(erase, Qt::LeftButton);
            // After "Yes" the window closes by itself, so withHistory() has nothing left to close.
            QVERIFY(!w.isVisible());
        });
        QVERIFY(d.prompter.verifyDone());
        QVERIFY(d.widget<QLineEdit>("cognome")->text() != QStringLiteral("ZANARDI"));
        // A second station reads the same folder, so the check concerns what is stored and not
        // what the running window remembers. The other card must still be there, which shows that
        // the erasure was limited to one.
        test::Station other(d.place.infoFolder());
        QCOMPARE(other.storedCard(d.number, QStringLiteral("cognome")).toString(), QStringLiteral("<none>"));
        QCOMPARE(other.storedCard(d.other, QStringLiteral("cognome")).toString(), QStringLiteral("BIANCHI"));
        std::vector<HistoryEntry> left;
        // The reading must succeed as well as find nothing; otherwise a failed query would pass
        // for an erased history.
        QVERIFY(historyOfCard(*d.runner->infoBase().container(), d.number, &left));
        QVERIFY(left.empty());
    }
};

// This test shows real widgets, so it needs a full QApplication.
QTEST_MAIN(TestHistoryWindow)
#include "test_history_window.moc"
