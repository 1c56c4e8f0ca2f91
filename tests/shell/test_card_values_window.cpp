// A card confirmed in the real main window when the store cannot take it: a box takes no more than its field holds,
// a control character pasted into the notes is refused at "Conferma" with the field named, and a folder that went
// away is said to be out of reach; the card stays in its editing state and nothing is stored.
#include "cards/card_form_state.h"
#include "cards/ui/card_form.h"
#include "shell/ui/main_window.h"
#include "shell/ui/session_runner.h"
#include "shell/ui/wiring.h"
#include "support/admitted_session.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace zev;

namespace {

struct Desk {
    test::Workplace place;
    test::AdmittedSession dialogs;
    TestPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0))};
    std::unique_ptr<SessionRunner> runner;
    Wiring wiring;
    qint64 number = 0;

    bool start() {
        if (!place.openAsWorkstationOf(QStringLiteral("ROSSI"))) return false;
        number = place.addCard({{QStringLiteral("cognome"), QStringLiteral("ALFA")}, {QStringLiteral("note"), QStringLiteral("prima")}});
        place.close();
        runner = std::make_unique<SessionRunner>(dialogs, prompter, clock);
        wiring = wireSubsystems(*runner);
        if (runner->start(place.programFolder()) != SessionRunner::Start::Running) return false;
        runner->window()->show();
        QApplication::setActiveWindow(runner->window());
        return QTest::qWaitForWindowActive(runner->window());
    }
    ~Desk() { runner.reset(); }
    CardForm* form() const { return qobject_cast<CardForm*>(runner->window()->managerForm()); }
    template <typename W> W* widget(const char* name) const { return form()->findChild<W*>(QString::fromLatin1(name)); }
    void click(const char* name) { QTest::mouseClick(widget<QAbstractButton>(name), Qt::LeftButton); }
    QVariant stored(const QString& field) {
        test::Station other(place.infoFolder());
        return other.storedCard(number, field);
    }
};

} // namespace

class TestCardValuesWindow : public QObject {
    Q_OBJECT
private slots:
    void surnameTakesWhatTheFieldHolds() {
        Desk d;
        QVERIFY(d.start());
        d.click("ModifyEntity");
        QCOMPARE(d.form()->state(), CardFormState::Editing);
        auto* surname = d.widget<QLineEdit>("cognome");
        QVERIFY(surname);
        QCOMPARE(surname->maxLength(), 35);
        surname->selectAll();
        QTest::keyClicks(surname, QString(40, QLatin1Char('b')));
        QCOMPARE(surname->text(), QString(35, QLatin1Char('B')));
        d.click("PreviousEntity");
        QVERIFY(d.prompter.verifyDone());
        QCOMPARE(d.form()->state(), CardFormState::Looking);
        QCOMPARE(d.stored(QStringLiteral("cognome")).toString(), QString(35, QLatin1Char('B')));
    }

    void controlCharacterInTheNotesIsRefused() {
        Desk d;
        QVERIFY(d.start());
        d.click("ModifyEntity");
        auto* note = d.widget<QPlainTextEdit>("note");
        QVERIFY(note);
        note->moveCursor(QTextCursor::End);
        // As a paste from another program would bring it.
        note->insertPlainText(QStringLiteral(" e") + QChar(u'\0') + QStringLiteral("dopo"));
        d.prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
                          QStringLiteral("Registrazione modifiche momentaneamente non possibile.\rRiprovare più tardi ...\r"
                                         "Motivo: il campo note contiene un carattere di controllo (codice 0) alla "
                                         "posizione 8, che non si può registrare."));
        d.click("PreviousEntity");
        QVERIFY(d.prompter.verifyDone());
        // Still being modified, with what the user typed, for a correction or "Annulla".
        QCOMPARE(d.form()->state(), CardFormState::Editing);
        QVERIFY(note->toPlainText().contains(QChar(u'\0')));
        QCOMPARE(d.stored(QStringLiteral("note")).toString(), QStringLiteral("prima"));
        note->setPlainText(QStringLiteral("prima e dopo"));
        d.click("PreviousEntity");
        QVERIFY(d.prompter.verifyDone());
        QCOMPARE(d.form()->state(), CardFormState::Looking);
        QCOMPARE(d.stored(QStringLiteral("note")).toString(), QStringLiteral("prima e dopo"));
    }

    // The shared folder goes away while a card is being modified: "Conferma" says the base is out of reach (not
    // read-only, and in the office's words only), the card stays in its editing state with what was typed, and a
    // second "Conferma" once the folder is back stores it.
    void folderGoneWhileEditing() {
        Desk d;
        if (d.place.onServer()) QSKIP("a server that goes away mid-session is infobase.test_server's serverGoneMidSession");
        QVERIFY(d.start());
        d.click("ModifyEntity");
        auto* city = d.widget<QLineEdit>("citta");
        QVERIFY(city);
        QTest::keyClicks(city, QStringLiteral("ROMA"));
        const QString folder = d.place.root() + QStringLiteral("ib");
        const QString away = d.place.root() + QStringLiteral("ib-scollegata");
        QVERIFY(QDir().rename(folder, away));
        d.prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
                          QStringLiteral("Registrazione modifiche momentaneamente non possibile.\rRiprovare più tardi ...\r"
                                         "Motivo: la Base Informativa non è raggiungibile (cartella di rete scollegata, "
                                         "server spento o rete interrotta)."));
        d.click("PreviousEntity");
        QVERIFY(d.prompter.verifyDone());
        QCOMPARE(d.form()->state(), CardFormState::Editing);
        QCOMPARE(city->text(), QStringLiteral("ROMA"));
        QVERIFY(QDir().rename(away, folder));
        d.click("PreviousEntity");
        QVERIFY(d.prompter.verifyDone());
        QCOMPARE(d.form()->state(), CardFormState::Looking);
        QCOMPARE(d.stored(QStringLiteral("citta")).toString(), QStringLiteral("ROMA"));
    }
};

QTEST_MAIN(TestCardValuesWindow)
#include "test_card_values_window.moc"
