// Editing cards on the card form: the state of every control in each form state and with each set of rights,
// Add, Modify, Confirm, Cancel, Delete and Duplicate with their transactions, stamps and new numbers.
#include "cards/card_editing.h"
#include "test_card_fixture.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace zev;
using namespace zev::test;

namespace {

// The same moment as the fixed clock of CardDesk, so stamps written by the form and the suffix of
// a duplicate can be compared for exact equality. Changing one without the other breaks the tests
// that check them.
const QDateTime kNow(QDate(2021, 3, 5), QTime(14, 7, 33));

QVariant stored(CardDesk& d, qint64 number, const char* field) {
    Station other(d.place.infoFolder());
    return other.storedCard(number, QString::fromLatin1(field));
}

} // namespace

// Drives the card form through its buttons and text boxes and then looks in three places: the
// controls, the transaction depth of the session, and the card file as a second station reads it.
// Each test builds its own CardDesk, stores cards, sets rights and hooks, and only then calls
// open(), which shows the card current at that moment. Expected messages and answers to questions
// have to be queued before the click that raises them. Add and Modify open a transaction that
// stays open until Confirm or Cancel, so a depth of 0 marks a finished operation.
class TestCardEditing : public QObject {
    Q_OBJECT
private slots:
    void controlsInEachState_data();
    void controlsInEachState();
    void rightsDecideTheEditingButtons_data();
    void rightsDecideTheEditingButtons();
    void consultOnlyChangesNothing();

    void addAndConfirm();
    void addWithEveryFieldEmpty();
    void cancelledAdditionShowsTheFirstCard();
    void failedAdditionStaysInAdding();
    void modifyAndConfirm();
    void modifyReadsTheStoredCardFirst();
    void cancelledModificationShowsTheStoredValues();
    void dateBoxesAndPicker();
    void formTakenAwayInTheMiddleOfAnEdit();

    void numberAfterTheHighestCardIsDeleted();
    void newCardUnderAViewFilterTakesTheWholeFileNumber();

    void deleteShowsTheCardBefore_data();
    void deleteShowsTheCardBefore();
    void declinedDeleteChangesNothing();
    void nothingShownNothingTouched_data();
    void nothingShownNothingTouched();

    void cloneOfALongSurname();
    void duplicateKeepsSlotsAndDropsNotes();
};

// Each row gives one state with the captions expected in it. Consult-only is a Looking row too:
// its captions are the same, and only the editing buttons tell it apart.
void TestCardEditing::controlsInEachState_data() {
    QTest::addColumn<QString>("reach"); // the button that leads to the state, empty for none
    QTest::addColumn<bool>("viewOnly");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("browsing");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("previousTip");
    QTest::addColumn<QString>("next");
    QTest::newRow("Looking") << "" << false << "Visione" << true << "&Precedente"
                             << "Precedente"
                             << "&Successiva";
    QTest::newRow("Editing") << "ModifyEntity" << false << "Modifica SCHEDA" << false << "&Conferma"
                             << "Conferma Modifiche"
                             << "&Annulla";
    QTest::newRow("Adding") << "NewEntity" << false << "Inserimento SCHEDA" << false << "&Conferma"
                            << "Conferma e Registra"
                            << "&Annulla";
    QTest::newRow("consult-only") << "" << true << "Visione" << true << "&Precedente"
                                  << "Precedente"
                                  << "&Successiva";
}

void TestCardEditing::controlsInEachState() {
    QFETCH(QString, reach);
    QFETCH(bool, viewOnly);
    QFETCH(QString, status);
    QFETCH(bool, browsing);
    QFETCH(QString, previous);
    QFETCH(QString, previousTip);
    QFETCH(QString, next);
    CardDesk d;
    QVERIFY(d.valid);
    // The right is set before open(), so the form is built with it.
    d.session.gs_viewonly = viewOnly;
    d.place.addCard("ROSSI", "MARIO");
    d.open();
    if (!reach.isEmpty()) d.click(reach);
    QWidget* form = d.form.get();
    // isVisibleTo asks whether the control would show if the form did, so the result does not
    // depend on the window really being on a screen.
    auto shown = [&](const char* name) { return d.widget(QString::fromLatin1(name))->isVisibleTo(form); };
    QCOMPARE(d.text("LabelStatus"), status);
    for (const char* name : {"SelectEntity", "Seeker", "PrintEntity", "es01", "es10"})
        QCOMPARE(shown(name), browsing);
    // Editing buttons need both conditions: Looking gives true && !false, so they show;
    // consult-only gives true && !true, so they are hidden although the form is browsing.
    for (const char* name : {"NewEntity", "CloneEntity", "ModifyEntity", "KillEntity"})
        QCOMPARE(shown(name), browsing && !viewOnly);
    for (const char* name : {"Sel_de01", "Sel_de10"})
        QCOMPARE(shown(name), !browsing);
    // Two buttons have a double role: while browsing they move to the previous and next card,
    // while editing or adding they are Confirm and Cancel. This is why the other tests click
    // PreviousEntity to confirm and NextEntity to cancel.
    auto* prev = d.widget<QPushButton>("PreviousEntity");
    QCOMPARE(prev->text(), previous);
    QCOMPARE(prev->toolTip(), previousTip);
    // Enabled in all four rows, even though the only card on file has no card before it.
    QVERIFY(prev->isEnabled());
    QCOMPARE(d.widget<QPushButton>("NextEntity")->text(), next);
    // Fields: text boxes and lists disabled, check boxes and notes read-only, while browsing.
    for (const char* name : {"cognome", "email", "categoria", "sesso", "np01", "de01", "nt10"})
        QCOMPARE(d.widget(QString::fromLatin1(name))->isEnabled(), !browsing);
    for (const char* name : {"e01", "ce05", "cn07", "pr10", "vip", "svip"})
        QCOMPARE(d.widget<ReadOnlyCheckBox>(QString::fromLatin1(name))->isReadOnly(), browsing);
    QCOMPARE(d.widget<QPlainTextEdit>("note")->isReadOnly(), browsing);
    // Always there: the mail lists, the cart and its buttons, the notes and card copy; the filter only while browsing.
    for (const char* name : {"ml01", "ml10", "DstList", "AddToCart", "EmptyCart", "CopyCart", "SendMail", "GoToWeb",
                             "NotesEntity", "CopyEntity"}) {
        QVERIFY2(shown(name), name);
        QVERIFY2(d.widget(QString::fromLatin1(name))->isEnabled(), name);
    }
    QCOMPARE(d.widget("VFilter")->isEnabled(), browsing);
}

// Rights are taken away one at a time, so a button tied to the wrong right fails in its own row;
// the last row takes away all three together.
void TestCardEditing::rightsDecideTheEditingButtons_data() {
    QTest::addColumn<bool>("insert");
    QTest::addColumn<bool>("change");
    QTest::addColumn<bool>("remove");
    QTest::newRow("all rights") << true << true << true;
    QTest::newRow("no insert") << false << true << true;
    QTest::newRow("no change") << true << false << true;
    QTest::newRow("no delete") << true << true << false;
    QTest::newRow("none") << false << false << false;
}

void TestCardEditing::rightsDecideTheEditingButtons() {
    QFETCH(bool, insert);
    QFETCH(bool, change);
    QFETCH(bool, remove);
    CardDesk d;
    QVERIFY(d.valid);
    d.session.gs_new = insert;
    d.session.gs_modify = change;
    d.session.gs_kill = remove;
    d.place.addCard("ROSSI", "MARIO");
    d.open();
    QWidget* form = d.form.get();
    QCOMPARE(d.widget("NewEntity")->isVisibleTo(form), insert);
    // Duplicating makes a new card, so its button follows the insert right and has none of its
    // own.
    QCOMPARE(d.widget("CloneEntity")->isVisibleTo(form), insert);
    QCOMPARE(d.widget("ModifyEntity")->isVisibleTo(form), change);
    QCOMPARE(d.widget("KillEntity")->isVisibleTo(form), remove);
    // The operations themselves are guarded too, not only their buttons.
    CardEditing editing(d.place.cards(), d.place.session(), d.prompter, d.clock, d.session, {});
    // A refused begin returns false and opens nothing, so there is nothing to cancel. A granted
    // one opens a transaction, which is cancelled here so that beginAdd starts from depth 0.
    QCOMPARE(editing.beginModify(), change);
    if (change) editing.cancel();
    QCOMPARE(editing.beginAdd(), insert);
    if (insert) editing.cancel();
    QCOMPARE(d.place.session().depth(), 0);
    QVERIFY(d.prompter.verifyDone());
}

void TestCardEditing::consultOnlyChangesNothing() {
    CardDesk d;
    QVERIFY(d.valid);
    d.session.gs_viewonly = true;
    const qint64 n = d.place.addCard("ROSSI", "MARIO");
    d.open();
    // Read-only check boxes are still enabled and do receive the mouse and the keyboard, so both
    // ways of ticking are tried. The surname box is disabled and should drop the keys.
    d.tick("e01");
    QTest::keyClick(d.widget("vip"), Qt::Key_Space);
    QTest::keyClicks(d.widget("cognome"), "X");
    QVERIFY(!d.widget<QCheckBox>("e01")->isChecked());
    QVERIFY(!d.widget<QCheckBox>("vip")->isChecked());
    QCOMPARE(d.text("cognome"), QStringLiteral("ROSSI"));
    // The table must hold no pending change either: one left in the buffer could be written by a
    // later commit even though the screen looks right.
    QVERIFY(!d.place.cards().hasChanges());
    QCOMPARE(stored(d, n, "e01").toLongLong(), 0);
    QVERIFY(d.prompter.verifyDone());
}

void TestCardEditing::addAndConfirm() {
    CardDesk d;
    QVERIFY(d.valid);
    d.place.addCard("ZORRO", "Z");
    d.place.addCard("BIANCHI", "B");
    // Puts the card table in an order other than the name order v1, so that the check after
    // Confirm proves that the form changed it back.
    d.place.cards().setOrder(QStringLiteral("v2"));
    d.open();
    d.place.cards().setOrder(QStringLiteral("v2")); // as a lookup by organisation leaves it
    d.click("NewEntity");
    QCOMPARE(d.form->state(), CardFormState::Adding);
    QCOMPARE(d.menuContexts, QStringList{"BASE_BASE"});
    // The transaction opens with Add, not with Confirm, and covers the whole time the user is
    // typing.
    QCOMPARE(d.place.session().depth(), 1);
    // A card being added shows 0: it gets its number only on Confirm, so a cancelled addition uses
    // none up.
    QCOMPARE(d.text("CardCode"), QStringLiteral("0"));
    QCOMPARE(d.text("cognome"), QString());
    d.type("cognome", "verdi");
    // The surname is turned to capitals while it is typed, so the stored value is in capitals as
    // well.
    QCOMPARE(d.text("cognome"), QStringLiteral("VERDI"));
    d.type("email", "verdi@example.it");
    d.tick("e03");
    d.click("PreviousEntity");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.form->state(), CardFormState::Looking);
    QCOMPARE(d.menuContexts, (QStringList{"BASE_BASE", "BASE_CONTEXT"}));
    QCOMPARE(d.place.session().depth(), 0);
    QCOMPARE(d.shownNumber(), 3);
    QCOMPARE(d.place.cards().order(), QStringLiteral("v1"));
    QCOMPARE(stored(d, 3, "cognome").toString(), QStringLiteral("VERDI"));
    QCOMPARE(stored(d, 3, "e03").toLongLong(), 1);
    // ROSSI is here the user name that CardDesk puts in the session, not a surname on a card. A
    // new card gets its modification stamps together with its creation stamps, both with the same
    // user and time.
    QCOMPARE(stored(d, 3, "createdby").toString(), QStringLiteral("ROSSI"));
    QCOMPARE(stored(d, 3, "modifyby").toString(), QStringLiteral("ROSSI"));
    QCOMPARE(stored(d, 3, "created").toDateTime(), kNow);
    QCOMPARE(stored(d, 3, "modify").toDateTime(), kNow);
    // The counter of a new card starts at 1, and each confirmed modification adds one.
    QCOMPARE(stored(d, 3, "howmany").toLongLong(), 1);
    // The label uses a twelve-hour clock, so 14:07:33 reads 02:07:33 PM.
    QCOMPARE(d.text("Creation"), QStringLiteral("Creata da ROSSI il 05-03-2021 02:07:33 PM"));
    // In name order VERDI follows BIANCHI and comes before ZORRO.
    d.click("PreviousEntity");
    QCOMPARE(d.text("cognome"), QStringLiteral("BIANCHI"));
}

// No field is compulsory: a blank card is accepted, and in an empty card file it becomes number 1.
void TestCardEditing::addWithEveryFieldEmpty() {
    CardDesk d;
    QVERIFY(d.valid);
    d.open();
    d.click("NewEntity");
    d.click("PreviousEntity");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.shownNumber(), 1);
    QCOMPARE(stored(d, 1, "howmany").toLongLong(), 1);
}

// Cancelling an addition does not go back to the card that was on screen. The form opens on OMEGA,
// the card stored last, and after Cancel it shows ALFA, which is first both by number and by name.
void TestCardEditing::cancelledAdditionShowsTheFirstCard() {
    CardDesk d;
    QVERIFY(d.valid);
    d.place.addCard("ALFA", "A");
    d.place.addCard("OMEGA", "O");
    d.open();
    QCOMPARE(d.text("cognome"), QStringLiteral("OMEGA"));
    d.click("NewEntity");
    d.type("cognome", "NUOVO");
    d.click("NextEntity");
    QCOMPARE(d.form->state(), CardFormState::Looking);
    QCOMPARE(d.menuContexts, (QStringList{"BASE_BASE", "BASE_CONTEXT"}));
    QCOMPARE(d.place.session().depth(), 0);
    QCOMPARE(d.text("cognome"), QStringLiteral("ALFA"));
    // Still two records, so the blank one begun by Add is gone and not merely hidden.
    QCOMPARE(d.place.cards().reccount(), 2);
    QVERIFY(d.prompter.verifyDone());
}

// A commit that fails must lose nothing: the typed text, the Adding state and the open transaction
// all stay, so the user can press Confirm again once the base is free.
void TestCardEditing::failedAdditionStaysInAdding() {
    CardDesk d;
    QVERIFY(d.valid);
    d.place.addCard("ALFA", "A");
    d.open();
    d.click("NewEntity");
    d.type("cognome", "NUOVO");
    {
        // Another workstation holds the base for writing: the commit cannot be made now.
        Station other(d.place.infoFolder());
        Database& db = other.table(QStringLiteral("contatto")).database();
        // Holding the write lock from a second station makes the failure certain and needs no
        // timing or threads.
        QVERIFY(db.beginWrite());
        d.prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
                          QStringLiteral("Aggiunta momentaneamente non possibile.\rRiprovare più tardi ...\rMotivo: la Base Informativa è occupata da un'altra stazione di lavoro."));
        d.click("PreviousEntity");
        QVERIFY(d.prompter.verifyDone());
        // The lock has to be released before the second Confirm below, which would otherwise fail
        // in the same way.
        db.rollbackWrite();
    }
    QCOMPARE(d.form->state(), CardFormState::Adding);
    QCOMPARE(d.place.session().depth(), 1);
    QCOMPARE(d.text("cognome"), QStringLiteral("NUOVO"));
    QCOMPARE(d.menuContexts, QStringList{"BASE_BASE"});
    d.click("PreviousEntity");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.form->state(), CardFormState::Looking);
    QCOMPARE(d.shownNumber(), 2);
    // The failed attempt leaves no trace in the counter or the number: the card is number 2, right
    // after ALFA, and its count is 1, not 2.
    QCOMPARE(stored(d, 2, "howmany").toLongLong(), 1);
}

void TestCardEditing::modifyAndConfirm() {
    CardDesk d;
    QVERIFY(d.valid);
    // The creation time and the creator VERDI differ from the clock and the session user, so a
    // modification that stamped them again would be noticed.
    const QDateTime created(QDate(2020, 1, 2), QTime(9, 0));
    const qint64 n = d.place.addCard(
        {{"cognome", "ROSSI"}, {"nome", "Mario"}, {"createdby", "VERDI"}, {"created", created}, {"howmany", 4}});
    d.open();
    d.click("ModifyEntity");
    QCOMPARE(d.form->state(), CardFormState::Editing);
    QCOMPARE(d.menuContexts, QStringList{"BASE_BASE"});
    QCOMPARE(d.place.session().depth(), 1);
    d.type("nome", "Maria");
    d.type("np02", "3");
    d.tick("ce02");
    d.tick("e02");
    d.click("PreviousEntity");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.form->state(), CardFormState::Looking);
    QCOMPARE(d.menuContexts, (QStringList{"BASE_BASE", "BASE_CONTEXT"}));
    QCOMPARE(d.place.session().depth(), 0);
    QCOMPARE(stored(d, n, "nome").toString(), QStringLiteral("Maria"));
    QCOMPARE(stored(d, n, "np02").toLongLong(), 3);
    QCOMPARE(stored(d, n, "ce02").toLongLong(), 1);
    // The card was stored with 4, and one confirmed modification makes it 5, however many fields
    // were changed.
    QCOMPARE(stored(d, n, "howmany").toLongLong(), 5);
    QCOMPARE(stored(d, n, "modifyby").toString(), QStringLiteral("ROSSI"));
    QCOMPARE(stored(d, n, "modify").toDateTime(), kNow);
    QCOMPARE(stored(d, n, "createdby").toString(), QStringLiteral("VERDI"));
    QCOMPARE(stored(d, n, "created").toDateTime(), created);
}

// Modify reads the card again before editing starts. Without that the form would work on the copy
// it read when it opened, and confirming could put the old empty telephone back over the one
// stored by the other station.
void TestCardEditing::modifyReadsTheStoredCardFirst() {
    CardDesk d;
    QVERIFY(d.valid);
    const qint64 n = d.place.addCard("ROSSI", "Mario");
    d.open();
    Station other(d.place.infoFolder());
    QVERIFY(other.storeCard(n, QStringLiteral("telcasa"), QStringLiteral("0612345")));
    // The form does not follow changes made elsewhere while it is only browsing, so the box is
    // still empty here.
    QCOMPARE(d.text("telcasa"), QString());
    d.click("ModifyEntity");
    QCOMPARE(d.text("telcasa"), QStringLiteral("0612345"));
    d.type("cell", "333");
    d.click("PreviousEntity");
    QVERIFY(d.prompter.verifyDone());
    // Both values must survive: the number written by the other station and the one typed here.
    QCOMPARE(stored(d, n, "telcasa").toString(), QStringLiteral("0612345"));
    QCOMPARE(stored(d, n, "cell").toString(), QStringLiteral("333"));
}

void TestCardEditing::cancelledModificationShowsTheStoredValues() {
    CardDesk d;
    QVERIFY(d.valid);
    const qint64 n = d.place.addCard({{"cognome", "ROSSI"}, {"nome", "Mario"}, {"note", "prima riga"}});
    d.open();
    d.click("ModifyEntity");
    d.type("cognome", "NERI");
    // The notes are set directly because type() of CardDesk finds only single-line boxes. With the
    // surname and the check box, this covers three kinds of control that Cancel has to restore.
    d.widget<QPlainTextEdit>("note")->setPlainText(QStringLiteral("altro"));
    d.tick("vip");
    d.click("NextEntity");
    QCOMPARE(d.form->state(), CardFormState::Looking);
    QCOMPARE(d.menuContexts, (QStringList{"BASE_BASE", "BASE_CONTEXT"}));
    QCOMPARE(d.place.session().depth(), 0);
    QCOMPARE(d.text("cognome"), QStringLiteral("ROSSI"));
    QCOMPARE(d.widget<QPlainTextEdit>("note")->toPlainText(), QStringLiteral("prima riga"));
    QVERIFY(!d.widget<QCheckBox>("vip")->isChecked());
    QCOMPARE(stored(d, n, "cognome").toString(), QStringLiteral("ROSSI"));
    QVERIFY(!d.place.cards().hasChanges());
    QVERIFY(d.prompter.verifyDone());
}

void TestCardEditing::dateBoxesAndPicker() {
    CardDesk d;
    QVERIFY(d.valid);
    const qint64 n = d.place.addCard({{"cognome", "ROSSI"}, {"de04", QDate(2021, 6, 2)}});
    QDate pickerStart;
    // Stands in for the calendar window: it records the date the form proposes and answers with a
    // fixed one. It is set before open(), which hands the hooks to the form.
    d.hooks.pickDate = [&](const QDate& start) {
        pickerStart = start;
        return QDate(2021, 12, 24);
    };
    d.open();
    QCOMPARE(d.text("de04"), QStringLiteral("02-06-2021"));
    d.click("ModifyEntity");
    d.click("Sel_de04");
    // The picker starts from the date already in its own box, not from today's date.
    QCOMPARE(pickerStart, QDate(2021, 6, 2));
    QCOMPARE(d.text("de04"), QStringLiteral("24-12-2021"));
    // A text that is no date is named on Confirm and nothing is stored.
    d.type("de01", "31-02-2021");
    // The number in the message is that of the event slot, so de01 gives "evento 1". 31 February
    // has the right shape but is no real date, so checking the format alone would let it through.
    d.expectStop(
        QStringLiteral("La data dell'evento 1 non è una data valida.\rScriverla come giorno-mese-anno (gg-mm-aaaa)."));
    d.click("PreviousEntity");
    QVERIFY(d.prompter.verifyDone());
    // A refused Confirm leaves the form in Editing with the wrong text still in the box, ready to
    // be corrected.
    QCOMPARE(d.form->state(), CardFormState::Editing);
    QCOMPARE(d.text("de01"), QStringLiteral("31-02-2021"));
    d.type("de01", "01-03-2021");
    d.click("PreviousEntity");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(stored(d, n, "de01").toDate(), QDate(2021, 3, 1));
    // The date chosen with the picker before the refused Confirm is still stored by the one that
    // succeeds.
    QCOMPARE(stored(d, n, "de04").toDate(), QDate(2021, 12, 24));
}

void TestCardEditing::formTakenAwayInTheMiddleOfAnEdit() {
    CardDesk d;
    QVERIFY(d.valid);
    const qint64 n = d.place.addCard("ROSSI", "Mario");
    d.open();
    d.click("ModifyEntity");
    d.type("nome", "Maria");
    // Destroying the form must roll back the edit, while the session and tables, which belong to
    // the desk, live on. From here on the helpers that look up controls cannot be used, because
    // there is no form.
    d.form.reset();
    QCOMPARE(d.place.session().depth(), 0);
    QVERIFY(!d.place.cards().hasChanges());
    // The menu is not switched back to BASE_CONTEXT: that change belongs to Confirm and Cancel,
    // not to closing.
    QCOMPARE(d.menuContexts, QStringList{"BASE_BASE"});
    QCOMPARE(stored(d, n, "nome").toString(), QStringLiteral("Mario"));
}

// A new number is the highest one on file plus one, so the number of a deleted last card is used
// again: with 3 gone the highest is 2, and the new card is 3.
void TestCardEditing::numberAfterTheHighestCardIsDeleted() {
    CardDesk d;
    QVERIFY(d.valid);
    d.place.addCard("ALFA", "A");
    d.place.addCard("BETA", "B");
    d.place.addCard("ZETA", "Z"); // number 3, current
    d.open();
    // Without a queued answer the decision hook of CardDesk replies FAIL, and the deletion would
    // count as declined.
    d.answers = {SUCCESS};
    d.click("KillEntity");
    QCOMPARE(d.questions, QStringList{QString::fromUtf8(kDeleteQuestion)});
    QCOMPARE(d.text("cognome"), QStringLiteral("BETA"));
    d.click("NewEntity");
    d.click("PreviousEntity");
    QCOMPARE(d.shownNumber(), 3);
    QVERIFY(d.prompter.verifyDone());
}

// The new number comes from the whole card file, not from the filtered view. ALFA is card 1 and
// the four others are 2 to 5. The filter leaves only card 1 in view, so counting there would give
// 2, which is taken; the right number is 6.
void TestCardEditing::newCardUnderAViewFilterTakesTheWholeFileNumber() {
    CardDesk d;
    QVERIFY(d.valid);
    d.addCategory("S", "SOCI");
    d.place.addCard("ALFA", "A", "SOCI");
    for (int i = 0; i < 4; ++i)
        d.place.addCard(QStringLiteral("ALTRO%1").arg(i), "X", "ALTRI");
    d.open();
    d.widget<QCheckBox>("VFilter")->setChecked(true);
    // The chosen category takes effect when the list loses the focus. Sending the event directly
    // avoids depending on which window really has the focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(d.widget("ComboVFilter"), &out);
    QCOMPARE(d.shownNumber(), 1);
    d.click("NewEntity");
    // The filter is locked while a card is being added and comes back after Confirm.
    QVERIFY(!d.widget("VFilter")->isEnabled());
    QVERIFY(!d.widget("ComboVFilter")->isEnabled());
    d.click("PreviousEntity");
    QCOMPARE(d.shownNumber(), 6);
    QVERIFY(d.widget("VFilter")->isEnabled());
    QVERIFY(d.prompter.verifyDone());
}

// The card before the deleted one is shown, in name order. The first card has none before it, so
// the one after it is shown instead.
void TestCardEditing::deleteShowsTheCardBefore_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("after");
    QTest::newRow("the middle card") << "BETA"
                                     << "ALFA";
    QTest::newRow("the first card") << "ALFA"
                                    << "BETA";
    QTest::newRow("the last card") << "GAMMA"
                                   << "BETA";
}

void TestCardEditing::deleteShowsTheCardBefore() {
    QFETCH(QString, shown);
    QFETCH(QString, after);
    CardDesk d;
    QVERIFY(d.valid);
    // Stored out of name order, so that number order would give other results: GAMMA is 1, ALFA 2
    // and BETA 3. Deleting ALFA must show BETA, where going by number would show GAMMA.
    for (const char* name : {"GAMMA", "ALFA", "BETA"})
        d.place.addCard(QString::fromLatin1(name), "X");
    Table& cards = d.place.cards();
    cards.setOrder(QStringLiteral("v1"));
    // The name order is searched by surname and name joined together, so BETA is looked up as
    // BETAX. The order has to be set before the seek.
    QVERIFY(cards.seek(shown + QStringLiteral("X")));
    // The number is noted now because the row cannot be asked for it once the card is deleted.
    const qint64 n = cards.integer(QStringLiteral("cnt_ide"));
    d.open();
    d.answers = {SUCCESS};
    d.click("KillEntity");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.text("cognome"), after);
    QCOMPARE(d.form->state(), CardFormState::Looking);
    QCOMPARE(d.place.session().depth(), 0);
    // Deleting never leaves the Looking state, so the menu is not switched at all, unlike with Add
    // and Modify.
    QVERIFY(d.menuContexts.isEmpty());
    QCOMPARE(stored(d, n, "cognome").toString(), QStringLiteral("<none>"));
    QCOMPARE(cards.count(), 2);
}

// Delete and Duplicate each ask their own question first, and a refusal to either leaves the file,
// the card shown and its number as they were.
void TestCardEditing::declinedDeleteChangesNothing() {
    CardDesk d;
    QVERIFY(d.valid);
    const qint64 n = d.place.addCard("ROSSI", "M");
    d.open();
    d.answers = {FAIL};
    d.click("KillEntity");
    d.answers = {FAIL};
    d.click("CloneEntity");
    QCOMPARE(d.questions, (QStringList{QString::fromUtf8(kDeleteQuestion), QString::fromUtf8(kCloneQuestion)}));
    QCOMPARE(d.place.cards().reccount(), 1);
    QCOMPARE(stored(d, n, "cognome").toString(), QStringLiteral("ROSSI"));
    QCOMPARE(d.shownNumber(), n);
    QVERIFY(d.prompter.verifyDone());
}

void TestCardEditing::nothingShownNothingTouched_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("filtered"); // an empty filtered selection over stored cards, or an empty card file
    // Three buttons by two situations make six rows. The filtered one matters most: cards are on
    // file but none is in view, so an operation that trusted the table's current row could hit a
    // card the user does not see.
    for (const char* button : {"ModifyEntity", "KillEntity", "CloneEntity"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, empty card file").arg(button))) << button << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, empty selection").arg(button))) << button << true;
    }
}

void TestCardEditing::nothingShownNothingTouched() {
    QFETCH(QString, button);
    QFETCH(bool, filtered);
    CardDesk d;
    QVERIFY(d.valid);
    if (filtered) {
        // Both cards belong to another category, so choosing VUOTA selects nothing and the form
        // shows number 0.
        d.addCategory("V", "VUOTA");
        d.place.addCard("ROSSI", "M", "ALTRA");
        d.place.addCard("NERI", "N", "ALTRA");
    }
    d.open();
    if (filtered) {
        d.widget<QCheckBox>("VFilter")->setChecked(true);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(d.widget("ComboVFilter"), &out);
        QCOMPARE(d.shownNumber(), 0);
    }
    // A yes is queued on purpose: if the form did ask its question, the operation would go ahead
    // and the checks below would catch it. The stop message has to come before any question.
    d.answers = {SUCCESS};
    d.expectStop(QStringLiteral("Nessuna scheda in visione."));
    d.click(button);
    QVERIFY(d.prompter.verifyDone());
    QVERIFY(d.questions.isEmpty());
    QCOMPARE(d.form->state(), CardFormState::Looking);
    QVERIFY(d.menuContexts.isEmpty());
    QCOMPARE(d.place.session().depth(), 0);
    // A second station has no filter set, so it counts the whole card file: 2 cards in the
    // filtered rows, 0 in the others.
    Station other(d.place.infoFolder());
    Table& all = other.table(QStringLiteral("contatto"));
    QCOMPARE(all.count(), filtered ? 2 : 0);
    QCOMPARE(all.reccount(), filtered ? 2 : 0);
}

// The suffix is 28 characters long and goes after the surname, or after the name when the surname
// already fills its 35 characters. Whatever does not fit the field is cut off at the end.
void TestCardEditing::cloneOfALongSurname() {
    QCOMPARE(cloneSuffix(kNow), QStringLiteral(":CLONE 05-03-2021 - 14:07:33"));
    CardDesk d;
    QVERIFY(d.valid);
    const QString longSurname = QStringLiteral("DELLA ROVERE DI SAN GIORGIO MAGGIOR"); // 35 characters
    QCOMPARE(longSurname.size(), 35);
    d.place.addCard(longSurname, "  Anna  ");
    d.open();
    d.answers = {SUCCESS};
    d.click("CloneEntity");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.shownNumber(), 2);
    // The surname has no room left, so it is copied unchanged. The name is trimmed first: Anna has
    // 4 characters, 4 + 28 = 32, and the last two digits are lost at a width of 30.
    QCOMPARE(stored(d, 2, "cognome").toString(), longSurname);
    // The name field is 30 characters wide.
    QCOMPARE(stored(d, 2, "nome").toString(), QStringLiteral("Anna:CLONE 05-03-2021 - 14:07:"));
    // ROSSI gives 5 + 28 = 33 characters and fits in 35. BIANCHINI gives 9 + 28 = 37, so the two
    // digits of the seconds are cut.
    QCOMPARE(clonedText(QStringLiteral("ROSSI"), 35, kNow), QStringLiteral("ROSSI:CLONE 05-03-2021 - 14:07:33"));
    QCOMPARE(clonedText(QStringLiteral("BIANCHINI"), 35, kNow), QStringLiteral("BIANCHINI:CLONE 05-03-2021 - 14:07:"));
}

// A duplicate is a copy of the stored card, not a new card filled in: the creation stamps and the
// counter come along too. The values here differ from the clock, the user and a first count of 1,
// so stamping them afresh would show up as a difference.
void TestCardEditing::duplicateKeepsSlotsAndDropsNotes() {
    CardDesk d;
    QVERIFY(d.valid);
    const QDateTime created(QDate(2019, 4, 1), QTime(8, 30));
    QVariantMap fields{{"cognome", "ROSSI"},
                       {"nome", "Mario"},
                       {"note", "da non copiare"},
                       {"email", "m@r.it"},
                       {"categoria", "SOCI"},
                       {"vip", 1},
                       {"e03", 1},
                       {"ce03", 1},
                       {"np03", 2},
                       {"de03", QDate(2021, 5, 1)},
                       {"nt03", "tavolo 4"},
                       {"pr10", 1},
                       {"created", created},
                       {"createdby", "VERDI"},
                       {"howmany", 7}};
    const qint64 original = d.place.addCard(fields);
    d.open();
    d.answers = {SUCCESS};
    d.click("CloneEntity");
    QVERIFY(d.prompter.verifyDone());
    // The copy is stored at once, without passing through Adding, so there is nothing for the user
    // to confirm and the menu is not switched.
    QCOMPARE(d.form->state(), CardFormState::Looking);
    QVERIFY(d.menuContexts.isEmpty());
    const qint64 copy = d.shownNumber();
    QCOMPARE(copy, original + 1);
    QCOMPARE(d.text("cognome"), QStringLiteral("ROSSI:CLONE 05-03-2021 - 14:07:33"));
    Station other(d.place.infoFolder());
    Table& t = other.table(QStringLiteral("contatto"));
    // Order v0 goes by card number, which is what the two seeks below look for.
    t.setOrder(QStringLiteral("v0"));
    QVERIFY(t.seek(original));
    const Row a = t.row();
    QVERIFY(t.seek(copy));
    const Row b = t.row();
    // Going through the schema instead of a fixed list means that a field added later is compared
    // too, and has to be copied or be named here as an exception.
    for (const FieldDef& f : schema::contatto().fields) {
        // These three may differ: the number is new, and the suffix goes into the surname or the
        // name.
        if (f.name == QLatin1String("cnt_ide") || f.name == QLatin1String("cognome") || f.name == QLatin1String("nome"))
            continue;
        if (f.name == QLatin1String("note")) {
            QCOMPARE(b.text(f.name), QString());
            continue;
        }
        QVERIFY2(a.value(f.name) == b.value(f.name), qPrintable(f.name));
    }
    QCOMPARE(b.integer(QStringLiteral("howmany")), 7);
}

// Supplies main() with an application object, which widgets need, and runs the private slots in
// turn. A slot with a namesake ending in _data runs once for each row of it. The moc include has
// to follow, because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestCardEditing)
#include "test_card_editing.moc"
