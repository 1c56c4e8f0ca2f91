// The global settings dialog: the names stored with "Alt+X ", the reset of an event on every card of the card file,
// everything undone together when the settings cannot be stored or the dialog is left otherwise, and the rights.
#include "events/event_reset.h"
#include "events/global_settings.h"
#include "events/ui/gsets_dialog.h"
#include "infobase/connection/paths.h"
#include "infobase/transactions/save_pattern.h"
#include "core/decision_result.h"
#include "core/session.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace zev;
using zev::test::WriteLock;

namespace {

// The expected prompt is this text plus one reason line that starts with a carriage return, so
// each test that expects a failure names the reason as well as the refusal.
const QString kChangeFailure =
    QStringLiteral("Registrazione modifiche momentaneamente non possibile.\rRiprovare più tardi ...");
const QString kConflictLine = QStringLiteral("\rMotivo: un'altra stazione di lavoro ha modificato la configurazione globale nel frattempo.");
const QString kResetFailure = QStringLiteral("Eliminazione momentaneamente non possibile.\rRiprovare più tardi ...");
// The trailing space belongs to the text: the recorded question is compared whole, so trimming it
// here would fail the comparison.
const QString kQuestion = QStringLiteral("Conferma l'azzeramento dell'evento ? ");
// These are the seven fields of one event slot, in the order used to compute positions in a
// CardSlots row. With ten slots they make the seventy columns.
const QStringList kSlotPrefixes = {"e", "ce", "cn", "np", "de", "nt", "pr"};

// Columns run slot by slot: e01 to pr01 take positions 0 to 6, e02 starts at 7, e03 at 14.
// storedSlots and afterReset both call this, so a change of order here stays consistent between
// them.
QStringList slotColumns() {
    QStringList columns;
    for (int e = 1; e <= kEventCount; ++e)
        for (const QString& prefix : kSlotPrefixes)
            columns << prefix + schema::slotNumber(e);
    return columns;
}

// Every card as stored, those marked deleted included: row id -> deleted mark and the seventy slot fields.
using CardSlots = QMap<qint64, QStringList>;

CardSlots storedSlots(Database& db) {
    CardSlots cards;
    const QStringList columns = slotColumns();
    // There is no WHERE clause and no Table view in between, so neither the card form's filter nor
    // a deleted mark hides a card from the comparison.
    db.select(QStringLiteral("SELECT rid, deleted, %1 FROM contatto").arg(columns.join(QStringLiteral(", "))), {},
              [&](const Database::RowReader& r) {
                  // Result column 0 is the rid used as key and column 1 the deleted mark, stored
                  // as element 0. The slot columns therefore start at result column 2 and at
                  // element 1 of the list.
                  QStringList values{r.text(1)};
                  for (int i = 0; i < columns.size(); ++i)
                      values << r.text(2 + i);
                  cards.insert(r.integer(0), values);
              });
    return cards;
}

// What a reset of `event` must leave: its three fields 0 on every card not marked deleted, nothing else changed.
CardSlots afterReset(CardSlots cards, int event) {
    // The map arrives by value, so this edits a copy and the caller's snapshot of the state before
    // the reset stays usable for further comparisons.
    const QStringList columns = slotColumns();
    for (auto it = cards.begin(); it != cards.end(); ++it) {
        // A card marked deleted keeps its slot values, so its row must come out of a reset exactly
        // as it went in.
        if (it.value().first() != QLatin1String("0")) continue;
        // The 1 skips the deleted mark at element 0. For event 3, e03 is column 14 and so element
        // 15, ce03 is element 16 and np03 element 18; cn03 at 17 and de03, nt03 and pr03 after it
        // stay as they were. Each reset field has to be among the slot columns, since an indexOf
        // of -1 would land on the deleted mark.
        for (const QString& field : eventResetFields(event))
            it.value()[1 + columns.indexOf(field)] = QStringLiteral("0");
    }
    return cards;
}

// Builds the seven fields of one slot under their column names, so slot 3 gives e03, ce03, cn03,
// np03, de03, nt03 and pr03. Passing {} for the date or the note gives an invalid date or a null
// string.
QVariantMap slot(int event, int invited, int yes, int no, int persons, const QDate& date, const QString& note,
                 int present) {
    const QString nn = schema::slotNumber(event);
    return {{"e" + nn, invited}, {"ce" + nn, yes},  {"cn" + nn, no},     {"np" + nn, persons},
            {"de" + nn, date},   {"nt" + nn, note}, {"pr" + nn, present}};
}

// Slots with different numbers have different keys and simply add up. If the same slot were passed
// twice, the later values would replace the earlier ones.
QVariantMap card(const QString& cognome, const QString& categoria, const QList<QVariantMap>& eventSlots) {
    QVariantMap fields{{"cognome", cognome}, {"nome", "X"}, {"categoria", categoria}};
    for (const QVariantMap& s : eventSlots)
        fields.insert(s);
    return fields;
}

// The confirmation dialog of the shell, played: each question is recorded and answered from the queue.
struct Decisions {
    QStringList asked;
    QList<int> answers;
    // The returned function captures this object by address, so the Decisions must neither move
    // nor die while a dialog can still ask. The tests create the dialog after the fixture, and so
    // it is destroyed first.
    AskDecision ask() {
        return [this](const QString& question) {
            asked << question;
            // With no answer queued the question is declined, but it is still recorded. An
            // unplanned question therefore cannot confirm a reset.
            return answers.isEmpty() ? FAIL : answers.takeFirst();
        };
    }
};

// A card file whose slots 1, 3, 4 and 10 hold marks on some cards, a card marked deleted among them, and the card
// form's view showing only one category.
struct Fixture {
    test::Workplace w;
    // This session holds the rights flags such as gs_modify and gs_kill. It is not w.session(),
    // whose begin() and depth() deal with the edit transaction of a card.
    Session session;
    TestPrompter prompter;
    Decisions decisions;
    qint64 rossi = 0;

    // Returns false at the first step that fails instead of using QVERIFY, which can only leave a
    // function returning void. The tests check the result before they go on.
    bool open() {
        if (!w.open()) return false;
        const QDate day(2024, 6, 2);
        // Slot 3 of this card has a value other than zero or empty in all seven fields, so a reset
        // that touched cn03, de03, nt03 or pr03 would show in the comparison.
        rossi = w.addCard(card("ROSSI", "PREFETTURA",
                               {slot(3, 1, 1, 1, 4, day, "tavolo 2", 1), slot(4, 1, 0, 0, 2, {}, {}, 0),
                                slot(10, 1, 1, 0, 3, day, "ospite", 0)}));
        w.addCard(card("ALBERTI", "PREFETTURA", {slot(1, 1, 1, 0, 1, {}, {}, 1)}));
        // This card is in COMUNE, outside the view set below, so it shows whether a reset reaches
        // past the filter. It has marks in both slot 3 and slot 1, which lets two resets fall on
        // one card.
        w.addCard(
            card("BIANCHI", "COMUNE", {slot(3, 1, 0, 0, 1, {}, "in attesa", 0), slot(1, 1, 1, 0, 2, day, {}, 0)}));
        w.addCard(card("VERDI", "COMUNE", {}));
        // Marked deleted a few lines down, this card keeps marks in slot 3 that a reset of event 3
        // must leave alone.
        const qint64 neri = w.addCard(card("NERI", "PREFETTURA", {slot(3, 1, 1, 0, 5, day, {}, 1)}));
        w.addCard(card("GIALLI", "QUESTURA", {slot(10, 1, 0, 1, 0, {}, {}, 0)}));
        Table& cards = w.cards();
        cards.setOrder(QStringLiteral("v0"));
        if (!cards.seek(neri) || !cards.markDeleted() || !cards.commit()) return false;
        Table& gmemory = w.table(QStringLiteral("gmemory"));
        gmemory.first();
        gmemory.setValue(QStringLiteral("orga"), QStringLiteral("Prefettura"));
        gmemory.setValue(QStringLiteral("de03"), QStringLiteral("Concerto"));
        if (!gmemory.commit()) return false;
        // The card form shows one category, by name, standing on its first card.
        cards.setOrder(QStringLiteral("v1"));
        cards.setFilter(Filter::sameText(QStringLiteral("categoria"), QStringLiteral("PREFETTURA")));
        // The view now stands on ALBERTI, the first PREFETTURA card by name. A later move to the
        // last card, ROSSI, can thus be told apart from a view that never moved.
        return cards.first();
    }
    CardSlots stored() { return storedSlots(*w.infoBase().container()); }
    QString storedSetting(const QString& field) {
        // A separate station on the same folder reads the row afresh, so the result is what has
        // been stored and not a value this session merely holds. A missing row gives a marker
        // text, distinct from an empty field.
        test::Station other(w.infoFolder());
        Table& g = other.table(QStringLiteral("gmemory"));
        return g.first() ? g.text(field) : QStringLiteral("<none>");
    }
    std::unique_ptr<GsetsDialog> dialog() {
        auto d = std::make_unique<GsetsDialog>(FormContext{session, w.infoBase(), prompter}, decisions.ask());
        // The dialog is shown and not executed, so although it is modal the call returns at once
        // and the test can go on to type and click in it.
        d->show();
        return d;
    }
};

// findChild gives a null pointer when no child has that name. This matters where the rights take
// the reset buttons away.
QPushButton* button(QWidget* dialog, const QString& name) {
    return dialog->findChild<QPushButton*>(name);
}
QLineEdit* field(QWidget* dialog, const QString& name) {
    return dialog->findChild<QLineEdit*>(name);
}

// The text goes in as key events, so the read-only state and the maximum length act as they would
// for a user; setText would write into a read-only field as well.
void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace

// Qt Test runs a slot once for each row of the function with the same name plus _data. The tests
// build their own base inside the function, so no row sees what another one stored.
class TestGlobalSettings : public QObject {
    Q_OBJECT
private slots:
    void resetClearsItsSlotOnEveryCard_data() {
        QTest::addColumn<int>("event");
        QTest::newRow("event 1") << 1;
        QTest::newRow("event 3, with every field of the slot set") << 3;
        QTest::newRow("event 4") << 4;
        // No card has marks in slot 5, so this row checks that a reset with nothing to clear still
        // asks, closes and leaves the cards equal.
        QTest::newRow("event 5, empty on every card") << 5;
        QTest::newRow("event 10") << 10;
    }
    void resetClearsItsSlotOnEveryCard() {
        QFETCH(int, event);
        Fixture f;
        QVERIFY(f.open());
        const CardSlots before = f.stored();
        auto dialog = f.dialog();
        // The answer has to be queued before the click, because the question is asked while
        // click() runs and an empty queue would decline it.
        f.decisions.answers << SUCCESS;
        button(dialog.get(), QStringLiteral("reset") + schema::slotNumber(event))->click();
        QCOMPARE(f.decisions.asked, QStringList{kQuestion});
        QVERIFY(dialog->isVisible());
        // The card form keeps its view, and stands on the last card of its order.
        Table& cards = f.w.cards();
        QCOMPARE(cards.filter(), Filter::sameText(QStringLiteral("categoria"), QStringLiteral("PREFETTURA")));
        QCOMPARE(cards.text(QStringLiteral("cognome")), QStringLiteral("ROSSI"));
        // The confirmed reset is still waiting for the dialog to end, yet it has opened no
        // transaction in the session that the card form edits with.
        QCOMPARE(f.w.session().depth(), 0);

        button(dialog.get(), QStringLiteral("exit"))->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(f.stored(), afterReset(before, event));
        // Without this, a reset that did nothing could pass if afterReset also changed nothing.
        // Event 5 is exempt because its slot is empty everywhere.
        QVERIFY(event == 5 || f.stored() != before);
        // The card form's current row is ROSSI, which had 1 in e03, e04 and e10, so for those
        // events the 0 shows that the open row follows the store.
        QCOMPARE(cards.integer(QStringLiteral("e") + schema::slotNumber(event)), 0);
        QVERIFY(f.prompter.verifyDone());
    }

    void decliningChangesNothing() {
        Fixture f;
        QVERIFY(f.open());
        const CardSlots before = f.stored();
        auto dialog = f.dialog();
        f.decisions.answers << FAIL;
        button(dialog.get(), QStringLiteral("reset03"))->click();
        QCOMPARE(f.decisions.asked, QStringList{kQuestion});
        QCOMPARE(f.stored(), before);
        button(dialog.get(), QStringLiteral("exit"))->click();
        // Compared again after the exit, because resets are stored only then: a declined reset
        // left waiting by mistake would not show in the comparison made before it.
        QCOMPARE(f.stored(), before);
        QVERIFY(f.prompter.verifyDone());
    }

    void namesAndResetsStoredTogether() {
        Fixture f;
        QVERIFY(f.open());
        const CardSlots before = f.stored();
        auto dialog = f.dialog();
        QCOMPARE(field(dialog.get(), "orga")->text(), QStringLiteral("Prefettura"));
        QCOMPARE(field(dialog.get(), "de03")->text(), QStringLiteral("Concerto"));
        retype(field(dialog.get(), "orga"), QStringLiteral("Prefettura di Roma"));
        retype(field(dialog.get(), "de03"), QStringLiteral("  Festa della Repubblica "));
        // Fifty characters are typed into a field that takes forty. The last ten are refused, and
        // the stored value is checked below to be exactly forty long.
        retype(field(dialog.get(), "de04"), QString(50, QLatin1Char('x')));
        f.decisions.answers << SUCCESS << SUCCESS;
        button(dialog.get(), "reset03")->click();
        button(dialog.get(), "reset10")->click();
        button(dialog.get(), "exit")->click();
        QVERIFY(!dialog->isVisible());

        QCOMPARE(f.storedSetting("orga"), QStringLiteral("Prefettura di Roma"));
        QCOMPARE(f.storedSetting("de04"), QString(40, QLatin1Char('x')));
        // The two resets clear different fields, so the order in which afterReset is nested does
        // not affect the expected result.
        QCOMPARE(f.stored(), afterReset(afterReset(before, 3), 10));
        // The forms read the names from the session's own row, which shows them at once, trimmed.
        const Table& gmemory = f.w.table(QStringLiteral("gmemory"));
        QCOMPARE(eventName(gmemory, 3), QStringLiteral("Festa della Repubblica"));
        QCOMPARE(eventName(gmemory, 5), QString());
        QVERIFY(f.prompter.verifyDone());
    }

    // The second workstation is a second process, which stores the settings row while the dialog is open.
    void failedSaveUndoesEveryReset_data() {
        QTest::addColumn<QList<int>>("events");
        QTest::newRow("one reset") << QList<int>{3};
        // BIANCHI has marks in slots 3 and 1, so both resets change the same card and undoing has
        // to bring back its state from before the first one.
        QTest::newRow("two resets clearing the same card") << QList<int>{3, 1};
    }
    void failedSaveUndoesEveryReset() {
        QFETCH(QList<int>, events);
        Fixture f;
        QVERIFY(f.open());
        const CardSlots before = f.stored();
        auto dialog = f.dialog();
        for (int event : events) {
            f.decisions.answers << SUCCESS;
            button(dialog.get(), QStringLiteral("reset") + schema::slotNumber(event))->click();
        }
        // The resets wait in the dialog's transaction: no card is stored before the settings are.
        QCOMPARE(f.stored(), before);
        retype(field(dialog.get(), "de01"), QStringLiteral("Mostra"));
        // The other workstation changes de02 while this dialog changes de01. The save must still
        // fail, so the conflict is judged on the row as a whole and not field by field.
        QCOMPARE(test::runWorker(
                     {QStringLiteral("gmemory"), f.w.infoFolder(), QStringLiteral("de02"), QStringLiteral("Altro")}),
                 QStringList{QStringLiteral("STORED")});

        f.prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"), kChangeFailure + kConflictLine);
        button(dialog.get(), "exit")->click();
        // A failed save closes the dialog all the same, so the user is not left in it with resets
        // that have already been undone.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(f.stored(), before);
        QCOMPARE(f.storedSetting("de01"), QString());
        QCOMPARE(f.storedSetting("de02"), QStringLiteral("Altro"));
        // The card form's row shows the stored card again, not the reset one it was left on.
        QCOMPARE(f.w.cards().integer(QStringLiteral("e03")), 1);
        QVERIFY(f.prompter.verifyDone());
    }

    void leavingOtherwiseAbandons_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("close box") << false;
        QTest::newRow("Esc") << true;
    }
    void leavingOtherwiseAbandons() {
        QFETCH(bool, escape);
        Fixture f;
        QVERIFY(f.open());
        const CardSlots before = f.stored();
        auto dialog = f.dialog();
        f.decisions.answers << SUCCESS;
        button(dialog.get(), "reset03")->click();
        retype(field(dialog.get(), "orga"), QStringLiteral("Altro Ente"));
        // Both ways out come after a confirmed reset and a retyped name, so each has a waiting
        // card change and an unsaved setting to drop.
        if (escape)
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            QVERIFY(dialog->close());
        QVERIFY(!dialog->isVisible());
        QCOMPARE(f.stored(), before);
        QCOMPARE(f.storedSetting("orga"), QStringLiteral("Prefettura"));
        QVERIFY(f.prompter.verifyDone());
    }

    // A card being edited here refuses the reset at once; a base another workstation holds lets the reset wait
    // in the dialog's transaction, and then the dialog's store fails with the reason and stores none of it.
    void resetThatCannotBeStored_data() {
        QTest::addColumn<bool>("cardBeingEdited");
        QTest::newRow("information base held by another workstation") << false;
        QTest::newRow("a card being edited on this workstation") << true;
    }
    void resetThatCannotBeStored() {
        QFETCH(bool, cardBeingEdited);
        Fixture f;
        QVERIFY(f.open());
        const CardSlots before = f.stored();
        const QString de05 = f.storedSetting("de05");
        Table& cards = f.w.cards();
        // The lock is declared outside the branch so that it lasts from before the dialog opens
        // until after the exit click. Held for less, it would let the store succeed.
        std::unique_ptr<WriteLock> lock;
        if (cardBeingEdited) {
            f.w.session().begin();
            // The card form stands on ALBERTI, which has no marks in slot 3, so this 1 is a
            // pending edit that the store does not have yet.
            QVERIFY(cards.setValue(QStringLiteral("e03"), 1));
        } else {
            lock = std::make_unique<WriteLock>(f.w.infoFolder());
            QVERIFY(lock->held());
        }
        auto dialog = f.dialog();
        f.decisions.answers << SUCCESS;
        // Only the card being edited brings a message at the click. With the base held elsewhere
        // the reset is accepted here, and the refusal is expected at the exit further down.
        if (cardBeingEdited)
            f.prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio"),
                              kResetFailure + QStringLiteral("\rMotivo: su questa stazione di lavoro una scheda è in "
                                                             "modifica: confermarla o annullarla prima."));
        button(dialog.get(), "reset03")->click();
        QVERIFY(dialog->isVisible());
        QCOMPARE(f.stored(), before);

        retype(field(dialog.get(), "de05"), QStringLiteral("Cena"));
        if (!cardBeingEdited)
            f.prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
                              kChangeFailure + QStringLiteral("\rMotivo: la Base Informativa è occupata da un'altra stazione di lavoro."));
        button(dialog.get(), "exit")->click();
        lock.reset();
        // The refused reset does not block the names: with a card being edited, de05 is still
        // stored as Cena. With the base locked, the whole store fails and the earlier value
        // remains.
        QCOMPARE(f.storedSetting("de05"), cardBeingEdited ? QStringLiteral("Cena") : de05);
        QCOMPARE(f.stored(), before);
        if (cardBeingEdited) {
            // The card's own save still decides about what was edited on it.
            QCOMPARE(cards.integer(QStringLiteral("e03")), 1);
            // The refused reset and the dialog's own store must leave the card's transaction open
            // and usable, or this confirm could not store the edit.
            QVERIFY(confirmEdit(f.w.session(), SaveOperation::Change, cards).stored());
        }
        QVERIFY(f.prompter.verifyDone());
    }

    // The reduced menu offers the dialog while a card is being edited: cancelling that card afterwards must not
    // take back the settings the dialog stored.
    void storedSettingsOutliveACancelledCardEdit() {
        Fixture f;
        QVERIFY(f.open());
        Table& cards = f.w.cards();
        f.w.session().begin();
        QVERIFY(cards.setValue(QStringLiteral("citta"), QStringLiteral("ROMA")));
        auto dialog = f.dialog();
        retype(field(dialog.get(), "de06"), QStringLiteral("Premiazione"));
        button(dialog.get(), "exit")->click();
        // A depth of 1 means the dialog stored its settings without closing or adding to the
        // transaction begun for the card.
        QCOMPARE(f.w.session().depth(), 1);
        QVERIFY(cancelEdit(f.w.session()));
        QCOMPARE(f.storedSetting("de06"), QStringLiteral("Premiazione"));
        // The session's own row is checked besides the stored one, because cancelling the card
        // edit could put back the old name in memory while the store kept the new one.
        QCOMPARE(eventName(f.w.table(QStringLiteral("gmemory")), 6), QStringLiteral("Premiazione"));
        QCOMPARE(cards.text(QStringLiteral("citta")), QString());
        QVERIFY(f.prompter.verifyDone());
    }

    void rightsDecideWhatCanChange_data() {
        QTest::addColumn<bool>("viewonly");
        QTest::addColumn<bool>("modify");
        QTest::addColumn<bool>("kill");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("resets");
        QTest::newRow("change and delete rights") << false << true << true << true << true;
        QTest::newRow("no change right") << false << false << true << false << true;
        QTest::newRow("no delete right") << false << true << false << true << false;
        QTest::newRow("neither right") << false << false << false << false << false;
        // The change right governs the names and the delete right the resets, each independently
        // of the other, but consult-only overrides both.
        QTest::newRow("consult-only, every flag true") << true << true << true << false << false;
    }
    void rightsDecideWhatCanChange() {
        QFETCH(bool, viewonly);
        QFETCH(bool, modify);
        QFETCH(bool, kill);
        QFETCH(bool, editable);
        QFETCH(bool, resets);
        Fixture f;
        QVERIFY(f.open());
        // The flags are set before the dialog is created, since they decide which controls it
        // contains and not only which are enabled.
        f.session.gs_viewonly = viewonly;
        f.session.gs_modify = modify;
        f.session.gs_kill = kill;
        f.session.gs_new = false;
        const CardSlots before = f.stored();
        auto dialog = f.dialog();

        QStringList fields{QStringLiteral("orga")};
        for (int e = 1; e <= kEventCount; ++e)
            fields << eventNameField(e);
        for (const QString& name : fields) {
            QLineEdit* edit = field(dialog.get(), name);
            QVERIFY2(edit, qPrintable(name));
            QCOMPARE(edit->isReadOnly(), !editable);
            const QString shown = edit->text();
            // Focus given from code does not select the text, so the Z is added at the end and
            // Prefettura becomes PrefetturaZ instead of being replaced.
            edit->setFocus();
            QTest::keyClicks(edit, QStringLiteral("Z"));
            QCOMPARE(edit->text() != shown, editable);
        }
        int resetButtons = 0;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->objectName().startsWith(QLatin1String("reset"))) ++resetButtons;
        // Without the delete right the buttons are absent, not just disabled, and the warning
        // about resets goes with them.
        QCOMPARE(resetButtons, resets ? kEventCount : 0);
        QCOMPARE(dialog->findChild<QLabel*>("warningText") != nullptr, resets);
        QVERIFY(button(dialog.get(), "exit"));

        if (resets) {
            f.decisions.answers << SUCCESS;
            button(dialog.get(), "reset04")->click();
        }
        button(dialog.get(), "exit")->click();
        QCOMPARE(f.storedSetting("orga"), editable ? QStringLiteral("PrefetturaZ") : QStringLiteral("Prefettura"));
        QCOMPARE(f.storedSetting("de03"), editable ? QStringLiteral("ConcertoZ") : QStringLiteral("Concerto"));
        // Resets are stored even where the names are read-only, so the exit has to save the cards
        // although no setting was edited.
        QCOMPARE(f.stored(), resets ? afterReset(before, 4) : before);
        QVERIFY(f.prompter.verifyDone());
    }

    void captionsAndWidths() {
        Fixture f;
        QVERIFY(f.open());
        // The rights flags stay as a new Session has them. The reset buttons are used below
        // without a null check, so those defaults must allow resets.
        auto dialog = f.dialog();
        QCOMPARE(dialog->objectName(), QStringLiteral("gsets"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Configurazioni e Personalizzazioni GLOBALI"));
        QVERIFY(dialog->isModal());
        QVERIFY(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(dialog->findChild<QLabel*>("label_orga")->text(), QStringLiteral("Ente"));
        QCOMPARE(field(dialog.get(), "orga")->maxLength(), 80);
        QCOMPARE(dialog->findChild<QLabel*>("eventsHeading")->text(), QStringLiteral("Descrizione Eventi"));
        for (int e = 1; e <= kEventCount; ++e) {
            const QString nn = schema::slotNumber(e);
            QCOMPARE(dialog->findChild<QLabel*>("label_de" + nn)->text(), QStringLiteral("Descrizione Evento ") + nn);
            QCOMPARE(field(dialog.get(), "de" + nn)->maxLength(), 40);
            QCOMPARE(button(dialog.get(), "reset" + nn)->text(), QStringLiteral("< Azzera Evento"));
            QCOMPARE(button(dialog.get(), "reset" + nn)->toolTip(), QStringLiteral("Elimina"));
        }
        QCOMPARE(dialog->findChild<QLabel*>("warningTitle")->text(), QStringLiteral("ATTENZIONE !!!"));
        QCOMPARE(dialog->findChild<QLabel*>("warningText")->text(),
                 QStringLiteral(
                     "Azzerare l'evento significa eliminare le spunte relative in tutte le schede dell'archivio."));
        // The ampersand makes X the button's mnemonic, so Alt+X presses it. The trailing space is
        // part of the compared caption.
        QCOMPARE(button(dialog.get(), "exit")->text(), QStringLiteral("Alt+&X "));
        QCOMPARE(button(dialog.get(), "exit")->toolTip(), QStringLiteral("Termina e Chiudi "));
        QVERIFY(f.prompter.verifyDone());
    }

    void resetFieldsOfASlot() {
        QCOMPARE(eventResetFields(1), (QStringList{"e01", "ce01", "np01"}));
        QCOMPARE(eventResetFields(10), (QStringList{"e10", "ce10", "np10"}));
        // Numbers just outside 1 to 10 give an empty list instead of names such as e00 or e11,
        // which are not slot columns.
        QVERIFY(eventResetFields(0).isEmpty());
        QVERIFY(eventResetFields(11).isEmpty());
    }

    // Every form that shows the settings reads them through one refresh, which sees what another workstation
    // stored meanwhile, whether the session's gmemory stood on its row or was not open yet.
    void refreshSeesAnotherWorkstation_data() {
        QTest::addColumn<bool>("openBefore");
        QTest::newRow("open on its row") << true;
        QTest::newRow("not open yet") << false;
    }
    void refreshSeesAnotherWorkstation() {
        QFETCH(bool, openBefore);
        test::Workplace w;
        QVERIFY(w.open());
        if (openBefore) {
            QVERIFY(w.table(QStringLiteral("gmemory")).first());
            // Event 4 has no name beforehand, so the text found at the end can only come from the
            // other workstation.
            QCOMPARE(eventName(w.table(QStringLiteral("gmemory")), 4), QString());
        } else {
            // With the table closed, the refresh has to open it and find the row by itself instead
            // of rereading a row it already stands on.
            w.infoBase().closeTable(QStringLiteral("gmemory"));
        }
        QCOMPARE(test::runWorker({QStringLiteral("gmemory"), w.infoFolder(), QStringLiteral("de04"),
                                  QStringLiteral("  Concerto di Natale ")}),
                 QStringList{QStringLiteral("STORED")});
        const Table* gmemory = refreshGlobalSettings(w.infoBase());
        QVERIFY(gmemory);
        // The refresh must return the information base's own table and not a private copy, so that
        // other readers of gmemory see the same refreshed row.
        QCOMPARE(gmemory, w.infoBase().table(QStringLiteral("gmemory")));
        QCOMPARE(eventName(*gmemory, 4), QStringLiteral("Concerto di Natale"));
    }
};

// QTEST_MAIN creates the QApplication that these widgets need; the guiless variant would not be
// enough here.
QTEST_MAIN(TestGlobalSettings)
#include "test_global_settings.moc"
