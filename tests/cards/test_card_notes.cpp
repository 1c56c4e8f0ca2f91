// The notes window: notes stored without a stamp, read only in a consult-only session, final or gone with the
// card edit it was opened in, and a failed store that tells the user and keeps what was typed.
#include "cards/card_notes.h"
#include "cards/ui/card_notes_dialog.h"
#include "core/save_messages.h"
#include "infobase/transactions/save_pattern.h"
#include "core/session.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace zev;

namespace {

// A fixed past moment: if storing notes stamped the card, modify would no longer match it.
const QDateTime kModified(QDate(2021, 3, 4), QTime(15, 16, 17));

struct Fixture {
    test::Workplace place;
    Session session;
    TestPrompter prompter;
    qint64 card = 0;

    // The title test needs the outer blanks in the names, and the tests on line breaks need the
    // \r\n in the note.
    bool open() {
        if (!place.open()) return false;
        card = place.addCard({{"cognome", "ROSSI  "},
                              {"nome", " Mario"},
                              {"carica", "Direttore"},
                              {"note", "Prima riga\r\nSeconda riga"},
                              {"modify", kModified},
                              {"modifyby", "ANNA"},
                              {"howmany", 3}});
        return card != 0;
    }
    // Reads through a second workstation on the same folder, so it gives what is committed for
    // others and not what this session still holds in an open transaction.
    QVariant stored(const QString& field) {
        test::Station other(place.infoFolder());
        return other.storedCard(card, field);
    }
};

} // namespace

// The tests follow the transaction depth: opening editable notes adds a level and closing them
// removes it, whether the store succeeds or fails. On their own the notes go from 0 to 1 and back;
// inside a card edit from 1 to 2 and back, so the end of the card edit decides their fate.
class CardNotesTest : public QObject {
    Q_OBJECT
private slots:
    void storesWithoutStamp();
    void consultOnlyReadsOnly();
    void insideACardEdit_data();
    void insideACardEdit();
    void insideANewCardThatIsCancelled();
    void failedStoreKeepsWhatWasTyped();
    void windowShowsTheCardsNotes();
};

void CardNotesTest::storesWithoutStamp() {
    Fixture f;
    QVERIFY(f.open());
    {
        CardNotes notes(f.session, f.place.infoBase());
        QVERIFY(!notes.readOnly());
        QCOMPARE(f.place.session().depth(), 1);
        // close takes the text, stores it and ends the transaction begun by the constructor; the
        // depth is 0 before the object is destroyed.
        QCOMPARE(notes.close("Nuove note\nsu due righe"), CardNotes::Outcome::Stored);
        QCOMPARE(f.place.session().depth(), 0);
    }
    QCOMPARE(f.stored("note").toString(), QStringLiteral("Nuove note\nsu due righe"));
    QCOMPARE(f.stored("modifyby").toString(), QStringLiteral("ANNA"));
    QCOMPARE(f.stored("howmany").toLongLong(), 3);
    QCOMPARE(f.stored("modify").toDateTime(), kModified);
}

// No transaction begins in a consult-only session: the depth stays 0. close answers ReadOnly even
// when it is given a changed text, and the card keeps its note.
void CardNotesTest::consultOnlyReadsOnly() {
    Fixture f;
    QVERIFY(f.open());
    // Set before CardNotes is built, because the constructor is what decides whether to begin a
    // transaction.
    f.session.gs_viewonly = true;
    {
        CardNotes notes(f.session, f.place.infoBase());
        QVERIFY(notes.readOnly());
        QCOMPARE(f.place.session().depth(), 0);
        QCOMPARE(notes.close("Cambiate"), CardNotes::Outcome::ReadOnly);
    }
    CardNotesDialog dialog({f.session, f.place.infoBase(), f.prompter});
    dialog.show();
    auto* box = dialog.findChild<QPlainTextEdit*>("note");
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->toPlainText(), QStringLiteral("Prima riga\nSeconda riga"));
    QTest::keyClicks(box, "xyz");
    QCOMPARE(box->toPlainText(), QStringLiteral("Prima riga\nSeconda riga"));
    QTest::mouseClick(dialog.findChild<QPushButton*>("exit"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(f.stored("note").toString(), QStringLiteral("Prima riga\r\nSeconda riga"));
    QVERIFY(!f.place.cards().hasChanges());
    QVERIFY(f.prompter.verifyDone());
}

void CardNotesTest::insideACardEdit_data() {
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("card confirmed") << false;
    QTest::newRow("card cancelled") << true;
}

// The window's store is only a step inside the card's transaction. Cancelling must undo it
// although it was committed at depth 2; confirming must publish it together with the changed
// carica.
void CardNotesTest::insideACardEdit() {
    QFETCH(bool, cancelled);
    Fixture f;
    QVERIFY(f.open());
    // The card form begins its transaction when the modification begins, and the user changes a field.
    DataSession& data = f.place.session();
    data.begin();
    QVERIFY(f.place.cards().setValue("carica", "Dirigente"));
    {
        CardNotesDialog dialog({f.session, f.place.infoBase(), f.prompter});
        dialog.show();
        QCOMPARE(data.depth(), 2);
        auto* box = dialog.findChild<QPlainTextEdit*>("note");
        box->selectAll();
        QTest::keyClicks(box, "Note scritte durante la modifica");
        QTest::mouseClick(dialog.findChild<QPushButton*>("exit"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(data.depth(), 1);
    // Its commit covers every pending change of the card table; this workstation sees them, the others only
    // once the card's own transaction has ended.
    QCOMPARE(f.place.cards().text("note"), QStringLiteral("Note scritte durante la modifica"));
    QCOMPARE(f.place.cards().text("carica"), QStringLiteral("Dirigente"));
    QVERIFY(!f.place.cards().hasChanges());
    QCOMPARE(f.stored("note").toString(), QStringLiteral("Prima riga\r\nSeconda riga"));
    QCOMPARE(f.stored("carica").toString(), QStringLiteral("Direttore"));

    if (cancelled) {
        QVERIFY(cancelEdit(data));
        QCOMPARE(f.stored("note").toString(), QStringLiteral("Prima riga\r\nSeconda riga"));
        QCOMPARE(f.stored("carica").toString(), QStringLiteral("Direttore"));
        // The table itself must go back too, not just the database, or this workstation would go
        // on showing notes that no longer exist.
        QCOMPARE(f.place.cards().text("note"), QStringLiteral("Prima riga\r\nSeconda riga"));
    } else {
        QVERIFY(confirmEdit(data, SaveOperation::Change, f.place.cards()).stored());
        QCOMPARE(f.stored("note").toString(), QStringLiteral("Note scritte durante la modifica"));
        QCOMPARE(f.stored("carica").toString(), QStringLiteral("Dirigente"));
    }
    QCOMPARE(data.depth(), 0);
    QVERIFY(f.prompter.verifyDone());
}

// The notes are stored on a row that was appended and not yet confirmed, and CardNotes must accept
// it as editable. Cancelling the edit then has to take the row and its notes away together.
void CardNotesTest::insideANewCardThatIsCancelled() {
    Fixture f;
    QVERIFY(f.open());
    DataSession& data = f.place.session();
    Table& cards = f.place.cards();
    const qint64 before = cards.count();
    data.begin();
    cards.append();
    QVERIFY(cards.setValue("cognome", "NUOVA"));
    {
        CardNotes notes(f.session, f.place.infoBase());
        QVERIFY(!notes.readOnly());
        QCOMPARE(notes.close("Note della nuova scheda"), CardNotes::Outcome::Stored);
    }
    QVERIFY(cancelEdit(data));
    QCOMPARE(cards.count(), before);
    QCOMPARE(cards.reccount(), before);
}

// Another workstation stores the card after this window opened, which makes the conflict. The
// failed close must end at depth 0, leave no pending change in the card table and keep the typed
// text in the box.
void CardNotesTest::failedStoreKeepsWhatWasTyped() {
    Fixture f;
    QVERIFY(f.open());
    CardNotesDialog dialog({f.session, f.place.infoBase(), f.prompter});
    dialog.show();
    // Without a failure the window closes only with its button.
    QVERIFY(!dialog.findChild<QPushButton*>("cancel")->isVisible());
    // Qt closes a QDialog on Escape by default; here the key must do nothing, so that notes are
    // not lost without a word.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());

    // Another workstation stores the card while the notes are being written: this one's store must fail.
    test::Station other(f.place.infoFolder());
    // The order matters: the window must have read the card before this store, or its own store
    // would meet no conflict.
    QVERIFY(other.storeCard(f.card, "note", "Note dell'altra stazione"));
    auto* box = dialog.findChild<QPlainTextEdit*>("note");
    box->selectAll();
    QTest::keyClicks(box, "Le mie note");
    const SaveFailureText failure = saveFailureText(SaveOperation::Change);
    // The expectation is set before the click because the message comes up during the click. The
    // reason follows the general failure text after one \r.
    f.prompter.expect(PromptIcon::Exclamation, failure.title,
                      failure.text + QStringLiteral("\rMotivo: un'altra stazione di lavoro ha modificato la scheda nel frattempo."));
    QTest::mouseClick(dialog.findChild<QPushButton*>("exit"), Qt::LeftButton);
    QVERIFY(f.prompter.verifyDone());
    QVERIFY(dialog.isVisible());
    QCOMPARE(box->toPlainText(), QStringLiteral("Le mie note"));
    QCOMPARE(f.place.session().depth(), 0);
    QCOMPARE(f.stored("note").toString(), QStringLiteral("Note dell'altra stazione"));
    QVERIFY(!f.place.cards().hasChanges());

    // Now the window can be left without storing.
    auto* cancel = dialog.findChild<QPushButton*>("cancel");
    QVERIFY(cancel->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(f.stored("note").toString(), QStringLiteral("Note dell'altra stazione"));
}

void CardNotesTest::windowShowsTheCardsNotes() {
    Fixture f;
    QVERIFY(f.open());
    {
        CardNotesDialog dialog({f.session, f.place.infoBase(), f.prompter});
        dialog.show();
        QCOMPARE(dialog.objectName(), QStringLiteral("usm_zev_note"));
        // The title trims nome and cognome before joining them: " Mario" and "ROSSI  " give "Mario
        // ROSSI".
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Annotazioni di Mario ROSSI"));
        // Without a close button in the title bar, the user leaves through exit, which stores the
        // notes.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        auto* exit = dialog.findChild<QPushButton*>("exit");
        QCOMPARE(exit->text(), QStringLiteral("Alt+&X"));
        QCOMPARE(exit->toolTip(), QStringLiteral("Chiude"));
        // The box gives \n where the card has \r\n. Comparing the two directly would report a
        // change, and a store would then replace the line breaks; the check after closing guards
        // against this.
        QCOMPARE(dialog.findChild<QPlainTextEdit*>("note")->toPlainText(), QStringLiteral("Prima riga\nSeconda riga"));
        // Opened and closed without a change, the notes keep their own line breaks.
        QTest::mouseClick(exit, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(f.stored("note").toString(), QStringLiteral("Prima riga\r\nSeconda riga"));
    QCOMPARE(f.place.session().depth(), 0);
    QVERIFY(f.prompter.verifyDone());
}

QTEST_MAIN(CardNotesTest)
#include "test_card_notes.moc"
