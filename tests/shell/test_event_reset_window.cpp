// Through the real main window: while a card is being changed or added, the global settings opened from the
// reduced menu refuse an event reset with its reason, the card form stays on the card being edited, and
// "Conferma" stores that card and no other.
#include "cards/card_form_state.h"
#include "cards/ui/card_form.h"
#include "infobase/infobase.h"
#include "shell/ui/main_window.h"
#include "shell/ui/session_runner.h"
#include "shell/ui/wiring.h"
#include "support/admitted_session.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace zev;

namespace {

// Runs `act` on the modal window of this name once it is up; the caller then opens it.
void whenModal(const QString& name, std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != name) return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

void press(QWidget* window, const QString& name) {
    auto* b = window->findChild<QAbstractButton*>(name);
    QVERIFY2(b && b->isVisibleTo(window), qPrintable(name));
    b->click();
}

struct Desk {
    test::Workplace place;
    test::AdmittedSession dialogs;
    TestPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0))};
    std::unique_ptr<SessionRunner> runner;
    Wiring wiring;
    qint64 amato = 0, villa = 0;

    bool start() {
        dialogs.role = QStringLiteral("AMMINISTRATORE");
        dialogs.rights = QStringLiteral("111111");
        if (!place.openAsWorkstationOf(QStringLiteral("ROSSI"))) return false;
        // Event 2 holds marks on both cards, so that a reset that went through would show on them.
        const QVariantMap invited{{"e02", 1}, {"ce02", 1}, {"np02", 3}, {"howmany", 4}};
        QVariantMap a = invited, v = invited;
        a.insert({{"cognome", "AMATO"}, {"nome", "Lia"}});
        v.insert({{"cognome", "VILLA"}, {"nome", "Ugo"}});
        amato = place.addCard(a);
        if (!place.addCard(QStringLiteral("BRUNO"), QStringLiteral("Ada"))) return false;
        villa = place.addCard(v);
        if (!amato || !villa) return false;
        place.close();
        runner = std::make_unique<SessionRunner>(dialogs, prompter, clock);
        wiring = wireSubsystems(*runner);
        if (runner->start(place.programFolder()) != SessionRunner::Start::Running) return false;
        window()->show();
        return true;
    }
    ~Desk() { runner.reset(); }
    MainWindow* window() const { return runner->window(); }
    CardForm* form() const { return qobject_cast<CardForm*>(window()->managerForm()); }
    QString shown(const char* name) const {
        QWidget* w = form()->findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
        return QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
    }
};

} // namespace

class TestEventResetWindow : public QObject {
    Q_OBJECT
private slots:
    void resetRefusedWhileACardIsEdited_data();
    void resetRefusedWhileACardIsEdited();
};

void TestEventResetWindow::resetRefusedWhileACardIsEdited_data() {
    QTest::addColumn<bool>("adding");
    QTest::newRow("Modifica, nothing typed") << false;
    QTest::newRow("Aggiungi") << true;
}

void TestEventResetWindow::resetRefusedWhileACardIsEdited() {
    QFETCH(bool, adding);
    Desk d;
    QVERIFY(d.start());
    QVERIFY(d.form());
    QCOMPARE(d.shown("cognome"), QStringLiteral("AMATO"));
    press(d.form(), adding ? QStringLiteral("NewEntity") : QStringLiteral("ModifyEntity"));
    QCOMPARE(d.form()->state(), adding ? CardFormState::Adding : CardFormState::Editing);
    if (adding) QTest::keyClicks(d.form()->findChild<QLineEdit*>(QStringLiteral("cognome")), QStringLiteral("NERI"));

    // The full bar's pads, replaced by the reduced one, go at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QAction* settings = test::menuCommand(*d.runner, QStringLiteral("gsets"));
    QVERIFY(settings);
    QCOMPARE(settings->text().remove(QLatin1Char('&')), QStringLiteral("Configurazione ed Opzioni Globali ..."));
    bool resetTried = false;
    whenModal(QStringLiteral("gsets"), [&](QWidget* gsets) {
        whenModal(QStringLiteral("decision"), [](QWidget* decision) { press(decision, QStringLiteral("confirm")); });
        d.prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio"),
                          QStringLiteral("Eliminazione momentaneamente non possibile.\rRiprovare più tardi ...\r"
                                         "Motivo: su questa stazione di lavoro una scheda è in modifica: "
                                         "confermarla o annullarla prima."));
        press(gsets, QStringLiteral("reset02"));
        resetTried = true;
        press(gsets, QStringLiteral("exit"));
    });
    settings->trigger();
    QVERIFY(resetTried);
    QVERIFY(d.prompter.verifyDone());

    // The form is still on the card being edited, in its editing state.
    QCOMPARE(d.form()->state(), adding ? CardFormState::Adding : CardFormState::Editing);
    QCOMPARE(d.shown("cognome"), adding ? QStringLiteral("NERI") : QStringLiteral("AMATO"));
    QCOMPARE(d.shown("CardCode"), adding ? QStringLiteral("0") : QString::number(d.amato));
    press(d.form(), QStringLiteral("PreviousEntity"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.form()->state(), CardFormState::Looking);

    test::Station check(d.place.infoFolder());
    // Conferma stored the card that was being edited; VILLA, the last card, was not touched, and no reset ran.
    QCOMPARE(check.storedCard(d.villa, QStringLiteral("modifyby")).toString().trimmed(), QString());
    QCOMPARE(check.storedCard(d.villa, QStringLiteral("howmany")).toLongLong(), 4);
    QCOMPARE(check.storedCard(d.villa, QStringLiteral("e02")).toLongLong(), 1);
    QCOMPARE(check.storedCard(d.amato, QStringLiteral("e02")).toLongLong(), 1);
    QCOMPARE(check.storedCard(d.amato, QStringLiteral("howmany")).toLongLong(), adding ? 4 : 5);
    QCOMPARE(check.storedCard(d.amato, QStringLiteral("modifyby")).toString().trimmed(),
             adding ? QString() : QStringLiteral("ROSSI"));
    if (adding) {
        const qint64 neri = d.shown("CardCode").toLongLong();
        QCOMPARE(neri, d.villa + 1);
        QCOMPARE(check.storedCard(neri, QStringLiteral("cognome")).toString().trimmed(), QStringLiteral("NERI"));
    }
}

QTEST_MAIN(TestEventResetWindow)
#include "test_event_reset_window.moc"
