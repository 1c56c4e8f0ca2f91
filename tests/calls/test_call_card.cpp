// The call record card through its widgets: its three states, browsing the period with the messages at both ends,
// adding, modifying, deleting, the tie to a card through the name lookup and the card made by "Nuovo Contatto".
#include "calls/call_texts.h"
#include "calls/ui/call_card_dialog.h"
#include "infobase/connection/database.h"
#include "test_call_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace zev;
using namespace zev::test;

namespace {

const QString kFirst = QString::fromLatin1(call_texts::kFirstCall);
const QString kLast = QString::fromLatin1(call_texts::kLastCall);
const QString kDuplicate = QString::fromLatin1(call_texts::kDuplicateText);

// The card opened from the list on a period, shown without waiting.
struct Card {
    CallDesk& d;
    // The register is declared before the card built on it, and both before the dialog, so the
    // dialog is destroyed first while they still exist.
    CallRegister reg;
    CallCard card;
    QList<QString> lookups;     // the keys the lookup was opened with
    std::function<int()> pick;  // what the lookup does: moves the card table, answers SUCCESS or FAIL
    QList<int> answers;         // the confirmation answers
    std::unique_ptr<CallCardDialog> dialog;

    // Mode 0 opens the card for browsing, kCallAdd and kCallModify open it directly in those
    // states. listRow is the call's place in the period, counted from 0. Calls have to be stored
    // before this, since the register is loaded here.
    explicit Card(CallDesk& desk, int mode = 0, int listRow = 0)
        : d(desk), reg(desk.calls(), desk.clock), card(reg, desk.cards(), desk.place.session(), desk.prompter, desk.clock, desk.session) {
        reg.reload();
        reg.goToIndex(listRow);
        CallHooks hooks;
        hooks.nameLookup = [this](QWidget*, const QString& key) {
            lookups << key;
            // Without a pick the lookup ends as if it was left with no choice.
            return pick ? pick() : FAIL;
        };
        hooks.decision = [this](QWidget*, const QString&) { return answers.isEmpty() ? FAIL : answers.takeFirst(); };
        dialog = std::make_unique<CallCardDialog>(nullptr, card, desk.session, desk.prompter, hooks);
        // The state is set before the window appears, and show() returns at once, so the test
        // keeps control and can work the widgets.
        dialog->start(mode);
        dialog->show();
    }
    template <typename T = QWidget> T* w(const char* name) const { return dialog->findChild<T*>(QString::fromLatin1(name)); }
    bool shown(const char* name) const { return w(name) && w(name)->isVisible(); }
    QString text(const char* name) const {
        if (auto* e = w<QLineEdit>(name)) return e->text();
        if (auto* b = w<QPlainTextEdit>(name)) return b->toPlainText();
        if (auto* l = w<QLabel>(name)) return l->text();
        return QStringLiteral("<none>");
    }
    // Only a button on screen may be clicked, as for a user. When the check fails it leaves this
    // helper, not the test calling it: the test counts as failed but its next lines still run.
    void click(const char* name) {
        auto* b = w<QAbstractButton>(name);
        QVERIFY2(b && b->isVisible(), name);
        b->click();
    }
    void type(const char* name, const QString& text) {
        QWidget* target = w(name);
        QVERIFY2(target, name);
        // Only a single-line field is emptied first. In a text box the keys go in where the cursor
        // stands, beside any text already there.
        if (auto* e = qobject_cast<QLineEdit*>(target)) e->clear();
        QTest::keyClicks(target, text);
    }
};

} // namespace

class TestCallCard : public QObject {
    Q_OBJECT
private slots:
    void statesShowTheirControls_data();
    void statesShowTheirControls();
    void browsingStopsAtBothEnds();
    void addingStoresACallMadeNow();
    void cancelledAdditionLeavesTheRegisterAsItWas();
    void failedStoreOfCallAndCardStoresNeither();
    void untickedAfterAFailedStoreMakesNoCard();
    void searchAfterAFailedStoreKeepsItsTie();
    void modifyingNeverChangesWhen();
    void newContactRefusedForANameInTheCardFile_data();
    void newContactRefusedForANameInTheCardFile();
    void newContactMakesACardWithTheCallsNamesOnly();
    void newContactWithoutNamesMakesACard();
    void newContactWhileModifyingMakesNoCard();
    void searchTiesAndUntiesTheCall();
    void deletingShowsTheCallBefore();
    void modifyAndDeleteWithoutACallSaySo();
    void rightsDecideTheBrowsingCommands();
};

// The two browsing buttons change their work with the state. While adding or modifying,
// PreviousEntity confirms and NextEntity cancels, so the tests below click "PreviousEntity" to
// store a call.
void TestCallCard::statesShowTheirControls_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("previousTip");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("looking");
    QTest::newRow("Looking") << 0 << "     Visione     " << "Alt+&P" << "Precedente" << "Alt+&S" << true;
    QTest::newRow("Adding") << int(kCallAdd) << "     Inserimento     " << "Alt+&C" << "Conferma e Registra" << "Alt+&A" << false;
    QTest::newRow("Editing") << int(kCallModify) << "     Modifica     " << "Alt+&C" << "Conferma Modifiche" << "Alt+&A" << false;
}

void TestCallCard::statesShowTheirControls() {
    QFETCH(int, mode);
    QFETCH(QString, status);
    QFETCH(QString, previous);
    QFETCH(QString, previousTip);
    QFETCH(QString, next);
    QFETCH(bool, looking);
    CallDesk d;
    QVERIFY(d.valid);
    d.addCall(at(22, 9), QStringLiteral("BIANCHI"));
    Card c(d, mode);
    QCOMPARE(c.text("LabelStatus"), status);
    QCOMPARE(c.w<QPushButton>("PreviousEntity")->text(), previous);
    QCOMPARE(c.w<QPushButton>("PreviousEntity")->toolTip(), previousTip);
    QCOMPARE(c.w<QPushButton>("NextEntity")->text(), next);
    // The browsing commands and the name lookup with its box never show together: one group gives
    // way to the other.
    for (const char* name : {"NewEntity", "ModifyEntity", "KillEntity", "CloseExit"}) QCOMPARE(c.shown(name), looking);
    for (const char* name : {"SelectGuy", "newguy"}) QCOMPARE(c.shown(name), !looking);
    for (const char* name : {"titolo", "cognome", "nome"}) QCOMPARE(c.w<QLineEdit>(name)->isReadOnly(), looking);
    for (const char* name : {"forwhat", "fordesc"}) QCOMPARE(c.w<QPlainTextEdit>(name)->isReadOnly(), looking);
    // The moment of the call cannot be typed over in any of the three states.
    QVERIFY(c.w<QLineEdit>("when")->isReadOnly());
    QCOMPARE(c.w<QCheckBox>("newguy")->isChecked(), false);
    // The card closes only while it browses.
    c.dialog->reject();
    // reject() is what Escape calls; during an addition or a modification it must not throw away
    // what was typed.
    QCOMPARE(c.dialog->isVisible(), !looking);
    d.prompter.verifyDone();
}

void TestCallCard::browsingStopsAtBothEnds() {
    CallDesk d;
    QVERIFY(d.valid);
    d.addCall(at(22, 9), QStringLiteral("UNO"));
    // Stored between the other two but a day earlier: it lies outside the period, so browsing must
    // pass from UNO to DUE without meeting it.
    d.addCall(at(21, 9), QStringLiteral("IERI"));
    d.addCall(at(22, 10), QStringLiteral("DUE"));
    Card c(d);
    QCOMPARE(c.text("cognome"), QStringLiteral("UNO"));
    // Each end message is expected just before the click that causes it, and the call shown stays
    // the same.
    d.prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"), kFirst);
    c.click("PreviousEntity");
    QCOMPARE(c.text("cognome"), QStringLiteral("UNO"));
    c.click("NextEntity");
    QCOMPARE(c.text("cognome"), QStringLiteral("DUE"));
    d.prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"), kLast);
    c.click("NextEntity");
    QCOMPARE(c.text("cognome"), QStringLiteral("DUE"));
    // After the message at the end, browsing backwards still works from the last call.
    c.click("PreviousEntity");
    QCOMPARE(c.text("cognome"), QStringLiteral("UNO"));
    QVERIFY(d.prompter.verifyDone());
}

void TestCallCard::addingStoresACallMadeNow() {
    CallDesk d;
    QVERIFY(d.valid);
    d.addCall(at(22, 8), QStringLiteral("PRIMA"));
    Card c(d, kCallAdd);
    // The desk's clock stands at nine, and the moment is already filled in when the addition
    // begins.
    QCOMPARE(c.text("when"), QStringLiteral("22-12-2026 09:00:00 AM"));
    // Focus may arrive only once events have been handled, so the comparison is retried for a
    // while.
    QTRY_COMPARE(c.dialog->focusWidget(), c.w("titolo"));
    c.type("cognome", QStringLiteral("NERI"));
    c.type("forwhat", QStringLiteral("Invito"));
    // Return in the text box starts a new line and does not confirm the card, which the stored
    // text shows below.
    QTest::keyClick(c.w("forwhat"), Qt::Key_Return);
    QTest::keyClicks(c.w("forwhat"), QStringLiteral("al concerto"));
    // The clock moves to 09:01:30 before the confirmation, so the two possible moments differ.
    d.clock.advanceSeconds(90);
    c.click("PreviousEntity");
    QCOMPARE(c.card.state(), CallCardState::Looking);
    QCOMPARE(d.stored(QStringLiteral("cagenda")), qint64(2));
    // The period's own list has taken in the new call as well, not only the table.
    QCOMPARE(c.reg.count(), 2);
    // The moment it was begun, not the moment it was confirmed; no card is made unticked.
    QCOMPARE(d.calls().dateTime(QStringLiteral("when")), at(22, 9));
    QCOMPARE(d.calls().text(QStringLiteral("forwhat")), QStringLiteral("Invito\nal concerto"));
    QCOMPARE(d.calls().integer(QStringLiteral("cnt_rif")), qint64(0));
    QCOMPARE(d.stored(QStringLiteral("contatto")), qint64(0));
    // A call with every field empty but its moment is stored too.
    c.click("NewEntity");
    // After NewEntity the same button confirms, so these two clicks begin and store an empty call.
    c.click("PreviousEntity");
    QCOMPARE(d.stored(QStringLiteral("cagenda")), qint64(3));
    d.prompter.verifyDone();
}

void TestCallCard::cancelledAdditionLeavesTheRegisterAsItWas() {
    CallDesk d;
    QVERIFY(d.valid);
    d.addCall(at(22, 8), QStringLiteral("PRIMA"));
    d.addCall(at(22, 8, 30), QStringLiteral("SECONDA"));
    // Row 1 is the second call, so that returning to the first one after the cancellation can be
    // seen.
    Card c(d, 0, 1);
    QCOMPARE(c.text("cognome"), QStringLiteral("SECONDA"));
    c.click("NewEntity");
    c.type("cognome", QStringLiteral("NUOVO"));
    // Ticked on purpose: cancelling must drop the card that the box would have made, along with
    // the call.
    c.w<QCheckBox>("newguy")->click();
    c.click("NextEntity"); // Annulla
    QCOMPARE(c.card.state(), CallCardState::Looking);
    QCOMPARE(d.stored(QStringLiteral("cagenda")), qint64(2));
    QCOMPARE(d.stored(QStringLiteral("contatto")), qint64(0));
    // The first call of the period is shown; the box keeps its tick for the next addition.
    QCOMPARE(c.text("cognome"), QStringLiteral("PRIMA"));
    c.click("NewEntity");
    QVERIFY(c.w<QCheckBox>("newguy")->isChecked());
    d.prompter.verifyDone();
}

void TestCallCard::failedStoreOfCallAndCardStoresNeither() {
    // The call and the card made from it are stored by one commit: a base that cannot be written keeps neither,
    // and the card stays in its addition with everything typed, to confirm again.
    CallDesk d;
    QVERIFY(d.valid);
    Card c(d, kCallAdd);
    c.type("cognome", QStringLiteral("GIALLI"));
    c.type("nome", QStringLiteral("Ugo"));
    c.w<QCheckBox>("newguy")->click();
    // Holding the write lock of the information base acts as another workstation busy writing. It
    // is taken only after the fields are filled, so that the confirmation is the first thing to
    // meet it.
    auto other = std::make_unique<WriteLock>(d.place.infoFolder());
    QVERIFY(other->held());
    d.prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
                      QStringLiteral("Aggiunta momentaneamente non possibile.\rRiprovare più tardi ...\r"
                                     "Motivo: la Base Informativa è occupata da un'altra stazione di lavoro."));
    c.click("PreviousEntity");
    // Still adding, so the typed names and the tick remain for the second attempt.
    QCOMPARE(c.card.state(), CallCardState::Adding);
    // Gives the lock back, after which the same confirmation can succeed.
    other.reset();
    QCOMPARE(d.stored(QStringLiteral("cagenda")), qint64(0));
    QCOMPARE(d.stored(QStringLiteral("contatto")), qint64(0));
    // Confirmed again: one call, one card, tied.
    c.click("PreviousEntity");
    QCOMPARE(c.card.state(), CallCardState::Looking);
    QCOMPARE(d.stored(QStringLiteral("cagenda")), qint64(1));
    QCOMPARE(d.stored(QStringLiteral("contatto")), qint64(1));
    // The card file was empty, so the new card gets number 1, and the call carries that number as
    // its tie.
    QCOMPARE(d.calls().integer(QStringLiteral("cnt_rif")), qint64(1));
    d.prompter.verifyDone();
}

void TestCallCard::untickedAfterAFailedStoreMakesNoCard() {
    CallDesk d;
    QVERIFY(d.valid);
    Card c(d, kCallAdd);
    c.type("cognome", QStringLiteral("RIPENSATO"));
    c.w<QCheckBox>("newguy")->click();
    auto other = std::make_unique<WriteLock>(d.place.infoFolder());
    QVERIFY(other->held());
    // Any message will do here; its exact wording is checked in the test before.
    d.prompter.expectAny();
    c.click("PreviousEntity");
    other.reset();
    // The card waiting with the call goes when the box is unticked before confirming again.
    c.w<QCheckBox>("newguy")->click();
    c.click("PreviousEntity");
    QCOMPARE(c.card.state(), CallCardState::Looking);
    QCOMPARE(d.stored(QStringLiteral("cagenda")), qint64(1));
    QCOMPARE(d.stored(QStringLiteral("contatto")), qint64(0));
    // The number the waiting card would have given the call must go too, or the call would point
    // to a card that does not exist.
    QCOMPARE(d.calls().integer(QStringLiteral("cnt_rif")), qint64(0));
    QVERIFY(d.prompter.verifyDone());
}

void TestCallCard::searchAfterAFailedStoreKeepsItsTie() {
    // A card made by "Nuovo Contatto" waits with the call after a failed store; tying the call to an existing card
    // with Ricerca drops it, and the call is stored tied to the card chosen.
    CallDesk d;
    QVERIFY(d.valid);
    // Keeps the number of the existing card, which is what the stored call must carry in the end.
    const qint64 anna = d.place.addCard(QStringLiteral("ALFA"), QStringLiteral("Anna"));
    Card c(d, kCallAdd);
    c.type("cognome", QStringLiteral("NUOVA"));
    c.w<QCheckBox>("newguy")->click();
    auto other = std::make_unique<WriteLock>(d.place.infoFolder());
    QVERIFY(other->held());
    d.prompter.expectAny();
    c.click("PreviousEntity");
    QCOMPARE(c.card.state(), CallCardState::Adding);
    other.reset();
    // Plays a user choosing ALFA: the card table moves to that card and the lookup answers
    // SUCCESS.
    c.pick = [&] { return d.cards().seek(anna) ? SUCCESS : FAIL; };
    // The lookup seeks by card number, so the card table has to be in the order "v0" first.
    QVERIFY(d.cards().setOrder(QStringLiteral("v0")));
    c.click("SelectGuy");
    QCOMPARE(c.text("cognome"), QStringLiteral("ALFA"));
    // Still ticked, the person chosen is in the card file: refused, as for any name the card file holds.
    d.prompter.expect(PromptIcon::Exclamation, QString::fromLatin1(call_texts::kDuplicateTitle), kDuplicate);
    c.click("PreviousEntity");
    QCOMPARE(c.card.state(), CallCardState::Adding);
    // Without the tick no new card is wanted, so the name is no longer searched and the tie to
    // ALFA can be stored.
    c.w<QCheckBox>("newguy")->click();
    c.click("PreviousEntity");
    QCOMPARE(c.card.state(), CallCardState::Looking);
    // Only the existing card is there: the one that waited after the failed store was never
    // written.
    QCOMPARE(d.stored(QStringLiteral("contatto")), qint64(1));
    QCOMPARE(d.stored(QStringLiteral("cagenda")), qint64(1));
    // A cursor of its own reads what was really stored, not the record the card still has in hand.
    auto reader = d.place.infoBase().openCursor(QStringLiteral("cagenda"));
    QVERIFY(reader->first());
    QCOMPARE(reader->integer(QStringLiteral("cnt_rif")), anna);
    QCOMPARE(reader->text(QStringLiteral("cognome")), QStringLiteral("ALFA"));
    QVERIFY(d.prompter.verifyDone());
}

void TestCallCard::modifyingNeverChangesWhen() {
    CallDesk d;
    QVERIFY(d.valid);
    d.addCall(at(22, 8), QStringLiteral("BLU"));
    Card c(d, kCallModify);
    // Modifying starts in the text of the call, while adding starts in the title.
    QTRY_COMPARE(c.dialog->focusWidget(), c.w("forwhat"));
    // The moment is refused by the card itself, not only by the read-only field in the dialog.
    QVERIFY(!c.card.setField(QStringLiteral("when"), QStringLiteral("2020-01-01T00:00:00")));
    c.type("forwhat", QStringLiteral("Richiamare"));
    // An hour passes before the confirmation: a moment taken anew would read 09:00 and not 08:00.
    d.clock.advanceSeconds(3600);
    c.click("PreviousEntity");
    QCOMPARE(c.card.state(), CallCardState::Looking);
    auto reader = d.place.infoBase().openCursor(QStringLiteral("cagenda"));
    QVERIFY(reader->first());
    QCOMPARE(reader->dateTime(QStringLiteral("when")), at(22, 8));
    QCOMPARE(reader->text(QStringLiteral("forwhat")), QStringLiteral("Richiamare"));
    QCOMPARE(c.text("when"), QStringLiteral("22-12-2026 08:00:00 AM"));
    d.prompter.verifyDone();
}

void TestCallCard::newContactRefusedForANameInTheCardFile_data() {
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("refused");
    QTest::newRow("the same person") << "ROSSI" << "Mario" << true;
    // "oss" lies inside ROSSI and "ARI" inside Mario, so parts of a name are enough and capitals
    // make no difference.
    QTest::newRow("parts of both names") << "oss" << "ARI" << true;
    // An empty first name fits every card, so the surname alone decides.
    QTest::newRow("surname only") << "ROSSI" << "" << true;
    // Both names have to fit the same card: the surname does, Luca does not, and the contact is
    // allowed.
    QTest::newRow("another name") << "ROSSI" << "Luca" << false;
    QTest::newRow("a deleted card's name") << "CANCELLATI" << "Elsa" << false;
}

void TestCallCard::newContactRefusedForANameInTheCardFile() {
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(bool, refused);
    CallDesk d;
    QVERIFY(d.valid);
    d.place.addCard(QStringLiteral("ROSSI"), QStringLiteral("Mario"));
    d.place.addCard(QStringLiteral("CANCELLATI"), QStringLiteral("Elsa"));
    // The card table stands on the card added last, so this deletes CANCELLATI; adding the two
    // cards in the other order would delete ROSSI.
    QVERIFY(d.cards().markDeleted());
    QVERIFY(d.cards().commit());
    Card c(d, kCallAdd);
    c.type("cognome", cognome);
    c.type("nome", nome);
    c.w<QCheckBox>("newguy")->click();
    if (refused) d.prompter.expect(PromptIcon::Exclamation, QStringLiteral("Attenzione !!!"), kDuplicate);
    c.click("PreviousEntity");
    QCOMPARE(c.card.state(), refused ? CallCardState::Adding : CallCardState::Looking);
    // Deleted cards are not counted: ROSSI alone gives 1 when refused, and the new card makes it
    // 2.
    QCOMPARE(d.stored(QStringLiteral("contatto")), qint64(refused ? 1 : 2));
    // A refusal holds back the call as well as the card.
    QCOMPARE(d.stored(QStringLiteral("cagenda")), qint64(refused ? 0 : 1));
    if (refused) {
        // Unticked, the same call is stored and no card is made.
        c.w<QCheckBox>("newguy")->click();
        c.click("PreviousEntity");
        QCOMPARE(c.card.state(), CallCardState::Looking);
        QCOMPARE(d.stored(QStringLiteral("cagenda")), qint64(1));
        QCOMPARE(d.stored(QStringLiteral("contatto")), qint64(1));
    }
    QVERIFY(d.prompter.verifyDone());
}

void TestCallCard::newContactMakesACardWithTheCallsNamesOnly() {
    CallDesk d;
    QVERIFY(d.valid);
    d.place.addCard(QStringLiteral("ESISTENTE"), QStringLiteral("Ada"));
    Card c(d, kCallAdd);
    // A category comes only with a tie; here the call is untied, so the card's category is what the call holds.
    d.calls().setValue(QStringLiteral("categoria"), QStringLiteral("PREFETTURA"));
    c.type("titolo", QStringLiteral("Dott."));
    // Typed in small letters: the card takes them in capitals, as the card form stores them.
    c.type("cognome", QStringLiteral("viola"));
    c.type("nome", QStringLiteral("Ines"));
    c.type("forwhat", QStringLiteral("Chiede un invito"));
    c.w<QCheckBox>("newguy")->click();
    // Half a minute passes, so that the card's moment, 09:00:30, differs from the call's,
    // 09:00:00.
    d.clock.advanceSeconds(30);
    c.click("PreviousEntity");
    QCOMPARE(c.card.state(), CallCardState::Looking);
    // The existing card has number 1, so the new one is 2.
    QCOMPARE(d.calls().integer(QStringLiteral("cnt_rif")), qint64(2));

    auto reader = d.place.infoBase().openCursor(QStringLiteral("contatto"));
    QVERIFY(reader->setOrder(QStringLiteral("v0")));
    QVERIFY(reader->seek(2));
    const Row card = reader->row();
    const QDateTime confirmed = at(22, 9, 0, 30);
    // Only the fields that must be filled are named here; the loop below expects each of the
    // others to be blank.
    const QVariantMap expected{{QStringLiteral("cnt_ide"), 2},           {QStringLiteral("categoria"), QStringLiteral("PREFETTURA")},
                               {QStringLiteral("titolo"), QStringLiteral("Dott.")}, {QStringLiteral("cognome"), QStringLiteral("VIOLA")},
                               {QStringLiteral("nome"), QStringLiteral("INES")},    {QStringLiteral("createdby"), QStringLiteral("ROSSI")},
                               {QStringLiteral("modifyby"), QStringLiteral("ROSSI")}, {QStringLiteral("created"), confirmed},
                               {QStringLiteral("modify"), confirmed},             {QStringLiteral("howmany"), 1}};
    const TableDef& def = schema::contatto();
    // Goes through the table's own definition, so a field added to it later is checked too, as
    // blank unless it is named above.
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.field(i);
        // The expected value is brought into the field's own form first, so that both sides
        // compare alike.
        const QVariant want = expected.contains(f.name) ? Row::normalised(f, expected.value(f.name)) : Row::blank(f);
        QVERIFY2(card.at(i) == want, qPrintable(f.name + QStringLiteral(": ") + card.at(i).toString()));
    }
    // The card made is the session's current card, as the card file shows it next.
    QCOMPARE(d.cards().integer(QStringLiteral("cnt_ide")), qint64(2));
    d.prompter.verifyDone();
}

void TestCallCard::newContactWithoutNamesMakesACard() {
    // Empty names are parts of every name: they would find any card. They search nothing, and the card is made.
    CallDesk d;
    QVERIFY(d.valid);
    d.place.addCard(QStringLiteral("ROSSI"), QStringLiteral("Mario"));
    Card c(d, kCallAdd);
    c.w<QCheckBox>("newguy")->click();
    c.click("PreviousEntity");
    QCOMPARE(c.card.state(), CallCardState::Looking);
    // ROSSI and the new card without names; the tie to number 2 shows that the call belongs to the
    // new one.
    QCOMPARE(d.stored(QStringLiteral("contatto")), qint64(2));
    QCOMPARE(d.calls().integer(QStringLiteral("cnt_rif")), qint64(2));
    d.prompter.verifyDone();
}

void TestCallCard::newContactWhileModifyingMakesNoCard() {
    CallDesk d;
    QVERIFY(d.valid);
    d.addCall(at(22, 8), QStringLiteral("NUOVISSIMO"));
    Card c(d, kCallModify);
    // The box can be ticked while modifying, but it makes a card only for an addition.
    c.w<QCheckBox>("newguy")->click();
    c.type("nome", QStringLiteral("Piero"));
    c.click("PreviousEntity");
    QCOMPARE(c.card.state(), CallCardState::Looking);
    QCOMPARE(d.stored(QStringLiteral("contatto")), qint64(0));
    QCOMPARE(d.calls().integer(QStringLiteral("cnt_rif")), qint64(0));
    // The modification itself was stored, so the tick was ignored and did not block it.
    QCOMPARE(d.calls().text(QStringLiteral("nome")), QStringLiteral("Piero"));
    d.prompter.verifyDone();
}

void TestCallCard::searchTiesAndUntiesTheCall() {
    CallDesk d;
    QVERIFY(d.valid);
    const qint64 anna = d.place.addCard({{QStringLiteral("cognome"), QStringLiteral("ALFA")}, {QStringLiteral("nome"), QStringLiteral("Anna")},
                                         {QStringLiteral("titolo"), QStringLiteral("Prof.")},
                                         {QStringLiteral("categoria"), QStringLiteral("UNIVERSITA")}});
    d.place.addCard(QStringLiteral("BETA"), QStringLiteral("Bruno"));
    QVERIFY(d.cards().setOrder(QStringLiteral("v0")));
    QVERIFY(d.cards().seek(2)); // the card file shows BETA
    Card c(d, kCallAdd);
    // Typed first to show two things: the lookup does not open with it, and the chosen card's name
    // replaces it.
    c.type("cognome", QStringLiteral("SCRITTO"));
    c.pick = [&] { return d.cards().seek(anna) ? SUCCESS : FAIL; };
    c.click("SelectGuy");
    // The key is surname and first name joined in capitals, taken from the card the card file
    // stands on, here BETA, and not from the typed text.
    QCOMPARE(c.lookups, QStringList{QStringLiteral("BETABRUNO")});
    QCOMPARE(c.text("cognome"), QStringLiteral("ALFA"));
    QCOMPARE(c.text("titolo"), QStringLiteral("Prof."));
    // The tie and the category come from the chosen card together with the names.
    QCOMPARE(d.calls().integer(QStringLiteral("cnt_rif")), anna);
    QCOMPARE(d.calls().text(QStringLiteral("categoria")), QStringLiteral("UNIVERSITA"));
    // Left without a choice: untied, the names emptied.
    c.pick = [] { return FAIL; };
    c.click("SelectGuy");
    // The first lookup moved the card table to ALFA, so the second one opens there.
    QCOMPARE(c.lookups.last(), QStringLiteral("ALFAANNA"));
    for (const char* name : {"titolo", "cognome", "nome"}) QCOMPARE(c.text(name), QString());
    // Untying sets the number back to 0 and empties the category, so nothing of ALFA stays in the
    // call.
    QCOMPARE(d.calls().integer(QStringLiteral("cnt_rif")), qint64(0));
    QCOMPARE(d.calls().text(QStringLiteral("categoria")), QString());
    // Tied once more after being untied, to show that the last choice is the one stored.
    c.pick = [&] { return d.cards().seek(anna) ? SUCCESS : FAIL; };
    c.click("SelectGuy");
    c.click("PreviousEntity");
    auto reader = d.place.infoBase().openCursor(QStringLiteral("cagenda"));
    QVERIFY(reader->first());
    QCOMPARE(reader->integer(QStringLiteral("cnt_rif")), anna);
    QCOMPARE(reader->text(QStringLiteral("cognome")), QStringLiteral("ALFA"));
    d.prompter.verifyDone();
}

void TestCallCard::deletingShowsTheCallBefore() {
    CallDesk d;
    QVERIFY(d.valid);
    d.addCall(at(22, 8), QStringLiteral("UNO"));
    d.addCall(at(22, 9), QStringLiteral("DUE"));
    d.addCall(at(22, 10), QStringLiteral("TRE"));
    // Opens on the last of the three calls, so that there are calls before it to fall back on.
    Card c(d, 0, 2);
    c.answers = {FAIL};
    c.click("KillEntity");
    // Refused, so all three calls remain.
    QCOMPARE(d.stored(QStringLiteral("cagenda")), qint64(3));
    c.click("PreviousEntity");
    QCOMPARE(c.text("cognome"), QStringLiteral("DUE"));
    c.answers = {SUCCESS};
    c.click("KillEntity");
    QCOMPARE(d.stored(QStringLiteral("cagenda")), qint64(2));
    // DUE was in the middle: the call before it is shown, not TRE, which came after.
    QCOMPARE(c.text("cognome"), QStringLiteral("UNO"));
    // The first call deleted: the new first one.
    c.answers = {SUCCESS};
    c.click("KillEntity");
    // UNO had no call before it, so the only one left is shown.
    QCOMPARE(c.text("cognome"), QStringLiteral("TRE"));
    d.prompter.verifyDone();
}

void TestCallCard::modifyAndDeleteWithoutACallSaySo() {
    CallDesk d;
    QVERIFY(d.valid);
    // Stored two days earlier: the register is not empty, but the period shown has no call.
    d.addCall(at(20, 8), QStringLiteral("ALTROGIORNO"));
    Card c(d);
    QCOMPARE(c.text("cognome"), QString());
    for (const char* name : {"ModifyEntity", "KillEntity"}) {
        d.prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"), QString::fromUtf8(call_texts::kNoCall));
        c.click(name);
        // The command stops at the message, so the card neither opens for modifying nor leaves
        // browsing.
        QCOMPARE(c.card.state(), CallCardState::Looking);
    }
    QCOMPARE(d.stored(QStringLiteral("cagenda")), qint64(1));
    QVERIFY(d.prompter.verifyDone());
}

void TestCallCard::rightsDecideTheBrowsingCommands() {
    CallDesk d;
    QVERIFY(d.valid);
    // Only adding and deleting are taken away, so modifying and closing must still be offered.
    d.session.gs_new = false;
    d.session.gs_kill = false;
    Card c(d);
    QVERIFY(!c.shown("NewEntity"));
    QVERIFY(c.shown("ModifyEntity"));
    QVERIFY(!c.shown("KillEntity"));
    QVERIFY(c.shown("CloseExit"));
    // The right is checked by the card as well, so an addition cannot begin even when no button is
    // involved.
    QVERIFY(!c.card.beginAdd());
}

QTEST_MAIN(TestCallCard)
#include "test_call_card.moc"
