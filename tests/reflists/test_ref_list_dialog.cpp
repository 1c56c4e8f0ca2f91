// The twin dialogs usm_category and usm_classify, every case run over both tables: what differs between them
// comes from their table of differences, everything else must behave alike.
#include "infobase/connection/paths.h"
#include "ref_list_fixture.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace zev;
using namespace zev::test;

namespace {

const QString kAttention = QStringLiteral("ATTENZIONE !!!");

// Its order is the order in which shownButtons reports, so lists compared with that result have to
// follow it.
const QStringList kAllButtons{"AddEntity", "ModifyEntity", "DeleteEntity", "PrintCategoryList", "PPreview",
                              "Confirm",   "Annul",        "Exit_Close",   "Close_Select"};

// Asks for visibility within the dialog, so a button hidden by state or right is left out. A
// disabled one would still be listed.
QStringList shownButtons(const ListDesk& d) {
    QStringList out;
    for (const QString& name : kAllButtons)
        if (d.visible(name)) out << name;
    return out;
}

} // namespace

// Each case runs once for every row of its _data slot, with a new ListDesk each time, so no rows,
// answers or expected prompts carry over from one list to the other.
class TestRefListDialog : public QObject {
    Q_OBJECT
private slots:
    void looksAsItsTableSays_data() { bothLists(); }
    void looksAsItsTableSays();
    void statesShowTheirControls_data() { bothLists(); }
    void statesShowTheirControls();
    void rightsAndConsultOnly_data();
    void rightsAndConsultOnly();
    void refusalsKeepTheEntry_data() { bothLists(); }
    void refusalsKeepTheEntry();
    void changingACode_data() { bothLists(); }
    void changingACode();
    void addingComparesCodesTrimmedInCapitals_data();
    void addingComparesCodesTrimmedInCapitals();
    void deleting_data() { bothLists(); }
    void deleting();
    void failedCommitsAreTold_data() { bothLists(); }
    void failedCommitsAreTold();
    void closingAndPrinting_data() { bothLists(); }
    void closingAndPrinting();
    void rowChangedElsewhereIsNotWrittenOver_data() { bothLists(); }
    void rowChangedElsewhereIsNotWrittenOver();
};

void TestRefListDialog::looksAsItsTableSays() {
    QFETCH(RefList, list);
    ListDesk d(list);
    QVERIFY(d.valid);
    // Added out of order, so that the order of insertion cannot pass for code order in the grid.
    d.addRow(QStringLiteral("b2"), QStringLiteral("SECONDA"));
    d.addRow(QStringLiteral("A1"), QStringLiteral("PRIMA"));
    d.addRow(QStringLiteral("c3"), QStringLiteral("TERZA"));
    d.open();
    const RefListTraits& t = refListTraits(list);
    QCOMPARE(d.dialog->objectName(), t.dialog);
    // The window has no caption of its own; the heading is the Title label checked next.
    QCOMPARE(d.dialog->windowTitle(), QString());
    QCOMPARE(d.widget<QLabel>(QStringLiteral("Title"))->text(), t.titleLabel);
    QCOMPARE(d.widget<QLabel>(QStringLiteral("Version"))->text(),
             QStringLiteral("Versione 2.8 - Ult. Agg.: 06/06/2016"));
    // The two lists differ here by one leading blank, which is why these header texts are compared
    // untrimmed.
    QCOMPARE(d.grid()->horizontalHeaderItem(0)->text(),
             list == RefList::Category ? QStringLiteral(" Codice") : QStringLiteral("  Codice"));
    QCOMPARE(d.grid()->horizontalHeaderItem(1)->text(), QStringLiteral(" Descrizione"));
    // Both lists show this same text, the class list too, so it is not chosen by list.
    QCOMPARE(d.widget<QAbstractButton>(QStringLiteral("PrintCategoryList"))->toolTip(),
             QStringLiteral("Stampa Lista Categorie"));
    QCOMPARE(d.widget<QAbstractButton>(QStringLiteral("Exit_Close"))->toolTip(),
             QStringLiteral("Chiude e Non Seleziona"));
    QCOMPARE(d.widget<QAbstractButton>(QStringLiteral("Close_Select"))->toolTip(),
             QStringLiteral("Chiude e Seleziona"));
    // In code order, upper-trimmed; the first row in the fields.
    QCOMPARE(d.grid()->rowCount(), 3);
    QCOMPARE(d.grid()->item(0, 0)->text().trimmed(), QStringLiteral("A1"));
    QCOMPARE(d.grid()->item(1, 0)->text().trimmed(), QStringLiteral("b2"));
    QCOMPARE(d.grid()->item(2, 0)->text().trimmed(), QStringLiteral("c3"));
    QCOMPARE(d.text(QStringLiteral("Codice")).trimmed(), QStringLiteral("A1"));
    QCOMPARE(d.text(QStringLiteral("ALabel")).trimmed(), QStringLiteral("PRIMA"));
    // A click on a row copies it into the fields.
    d.clickRow(2);
    QCOMPARE(d.text(QStringLiteral("Codice")).trimmed(), QStringLiteral("c3"));
    QCOMPARE(d.text(QStringLiteral("ALabel")).trimmed(), QStringLiteral("TERZA"));
    QVERIFY(d.prompter.verifyDone());
}

void TestRefListDialog::statesShowTheirControls() {
    QFETCH(RefList, list);
    ListDesk d(list);
    QVERIFY(d.valid);
    d.addRow(QStringLiteral("A1"), QStringLiteral("PRIMA"));
    d.open();
    // Both lists follow the order of kAllButtons. PPreview is in each of them, as it stays visible
    // while a row is being entered.
    const QStringList looking{"AddEntity", "ModifyEntity", "DeleteEntity", "PrintCategoryList",
                              "PPreview",  "Exit_Close",   "Close_Select"};
    const QStringList entering{"PPreview", "Confirm", "Annul"};
    QCOMPARE(d.dialog->editor().state(), ListState::Looking);
    QCOMPARE(shownButtons(d), looking);
    QVERIFY(!d.widget<QCheckBox>(QStringLiteral("PPreview"))->isChecked());
    QVERIFY(d.widget<QLineEdit>(QStringLiteral("Codice"))->isReadOnly());
    QVERIFY(d.widget<QLineEdit>(QStringLiteral("ALabel"))->isReadOnly());
    QVERIFY(d.grid()->isEnabled());

    d.click(QStringLiteral("AddEntity"));
    QCOMPARE(d.dialog->editor().state(), ListState::Adding);
    QCOMPARE(shownButtons(d), entering);
    QCOMPARE(d.text(QStringLiteral("Codice")), QString());
    QCOMPARE(d.text(QStringLiteral("ALabel")), QString());
    QVERIFY(!d.grid()->isEnabled());
    // AddEntity opens a transaction that stays open for as long as the entry is on screen. Confirm
    // or Annul has to end it and bring the depth back to 0.
    QCOMPARE(d.place.session().depth(), 1);
    // Typed only to be thrown away: after Annul the fields show A1 again and the table has no X9.
    d.type(QStringLiteral("Codice"), QStringLiteral("X9"));
    d.click(QStringLiteral("Annul"));
    QCOMPARE(d.dialog->editor().state(), ListState::Looking);
    QCOMPARE(d.place.session().depth(), 0);
    QCOMPARE(d.text(QStringLiteral("Codice")).trimmed(), QStringLiteral("A1"));
    QCOMPARE(d.stored(), QStringList{"A1|PRIMA"});

    d.click(QStringLiteral("ModifyEntity"));
    QCOMPARE(d.dialog->editor().state(), ListState::Editing);
    QCOMPARE(shownButtons(d), entering);
    QVERIFY(!d.widget<QLineEdit>(QStringLiteral("Codice"))->isReadOnly());
    // The dialog's own focus widget is compared, which does not depend on the window system having
    // made the window active.
    QCOMPARE(d.dialog->focusWidget(), d.widget(QStringLiteral("Codice")));
    // Every typed letter of the description is a capital.
    d.type(QStringLiteral("ALabel"), QStringLiteral("prima più"));
    // The accented letter shows that the capitals are not limited to ASCII.
    QCOMPARE(d.text(QStringLiteral("ALabel")), QStringLiteral("PRIMA PIÙ"));
    // The window frame does not close the dialog in the middle of an entry.
    d.dialog->reject();
    // While a row is being edited, reject() has no effect; when browsing it closes the dialog with
    // FAIL, as closingAndPrinting checks.
    QVERIFY(d.dialog->isVisible());
    d.click(QStringLiteral("Confirm"));
    QCOMPARE(d.dialog->editor().state(), ListState::Looking);
    QCOMPARE(d.place.session().depth(), 0);
    QCOMPARE(d.stored(), QStringList{"A1|PRIMA PIÙ"});
    QVERIFY(d.prompter.verifyDone());
}

void TestRefListDialog::rightsAndConsultOnly_data() {
    QTest::addColumn<RefList>("list");
    QTest::addColumn<bool>("viewonly");
    QTest::addColumn<QString>("rights"); // gs_new, gs_modify, gs_kill
    QTest::addColumn<QStringList>("shown");
    // Shown whatever the rights are, since none of these controls changes the list.
    const QStringList always{"PrintCategoryList", "PPreview", "Exit_Close", "Close_Select"};
    for (RefList list : {RefList::Category, RefList::Classify}) {
        const char* name = list == RefList::Category ? "category" : "classify";
        // The + binds tighter than <<, so the joined list goes into the row as one value for the
        // "shown" column.
        QTest::addRow("%s: every right", name)
            << list << false << "111" << QStringList{"AddEntity", "ModifyEntity", "DeleteEntity"} + always;
        QTest::addRow("%s: no insert right", name)
            << list << false << "011" << QStringList{"ModifyEntity", "DeleteEntity"} + always;
        QTest::addRow("%s: no delete right", name)
            << list << false << "110" << QStringList{"AddEntity", "ModifyEntity"} + always;
        QTest::addRow("%s: only the change right", name)
            << list << false << "010" << QStringList{"ModifyEntity"} + always;
        // Every right is granted here, so the change buttons can be hidden only by the
        // consult-only setting, which outranks the rights.
        QTest::addRow("%s: consult-only", name) << list << true << "111" << always;
    }
}

void TestRefListDialog::rightsAndConsultOnly() {
    QFETCH(RefList, list);
    QFETCH(bool, viewonly);
    QFETCH(QString, rights);
    QFETCH(QStringList, shown);
    ListDesk d(list);
    QVERIFY(d.valid);
    d.addRow(QStringLiteral("A1"), QStringLiteral("PRIMA"));
    // The session is filled before open(), so the dialog is built and shown under these rights.
    d.session.gs_viewonly = viewonly;
    d.session.gs_new = rights[0] == QLatin1Char('1');
    d.session.gs_modify = rights[1] == QLatin1Char('1');
    d.session.gs_kill = rights[2] == QLatin1Char('1');
    d.open();
    // Puts the expected names into the order of kAllButtons, so the data rows may name them in any
    // order.
    QStringList expected;
    for (const QString& name : kAllButtons)
        if (shown.contains(name)) expected << name;
    QCOMPARE(shownButtons(d), expected);
    // A hidden command cannot be reached behind the dialog's back either.
    if (!d.session.gs_new || viewonly) {
        // Calls the editor directly, since the fixture's click() would already fail on the hidden
        // button. The editor has to refuse by itself and stay in Looking.
        d.dialog->editor().add();
        QCOMPARE(d.dialog->editor().state(), ListState::Looking);
    }
    QVERIFY(d.widget<QLineEdit>(QStringLiteral("Codice"))->isReadOnly());
    QVERIFY(d.prompter.verifyDone());
}

void TestRefListDialog::refusalsKeepTheEntry() {
    QFETCH(RefList, list);
    ListDesk d(list);
    QVERIFY(d.valid);
    // No row is added first, so the dialog opens on an empty table.
    d.open();
    // An empty list has no row to modify.
    d.prompter.expect(PromptIcon::Stop, kAttention, QStringLiteral("Non è stata effetuata alcuna selezione."));
    // The refusal comes before any transaction is opened, so the depth checked below is 0 and
    // there is nothing to cancel.
    d.click(QStringLiteral("ModifyEntity"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.dialog->editor().state(), ListState::Looking);
    QCOMPARE(d.place.session().depth(), 0);

    d.click(QStringLiteral("AddEntity"));
    d.type(QStringLiteral("ALabel"), QStringLiteral("senza codice"));
    // The expectation is set before the click, because the prompt is raised while click() is still
    // running.
    d.prompter.expect(PromptIcon::Stop, kAttention, QStringLiteral("Informazioni incomplete."));
    d.click(QStringLiteral("Confirm"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.dialog->editor().state(), ListState::Adding);
    // A refused Confirm ends nothing: the transaction, the state and the typed description remain,
    // and the focus moves to the field that needs filling.
    QCOMPARE(d.place.session().depth(), 1);
    QCOMPARE(d.text(QStringLiteral("ALabel")), QStringLiteral("SENZA CODICE"));
    QCOMPARE(d.dialog->focusWidget(), d.widget(QStringLiteral("Codice")));
    // A description may be empty; only the code is needed.
    d.type(QStringLiteral("ALabel"), QString());
    d.type(QStringLiteral("Codice"), QStringLiteral("Z1"));
    d.click(QStringLiteral("Confirm"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.dialog->editor().state(), ListState::Looking);
    QCOMPARE(d.place.session().depth(), 0);
    // Nothing stands after the bar, so the row was stored with an empty description.
    QCOMPARE(d.stored(), QStringList{"Z1|"});

    d.click(QStringLiteral("ModifyEntity"));
    // Blanks alone count as no code. The same rule is tried here on an existing row, where the
    // state to return to is Editing and not Adding.
    d.type(QStringLiteral("Codice"), QStringLiteral("   "));
    d.prompter.expect(PromptIcon::Stop, kAttention, QStringLiteral("Informazioni incomplete."));
    d.click(QStringLiteral("Confirm"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.dialog->editor().state(), ListState::Editing);
    QCOMPARE(d.place.session().depth(), 1);
    d.click(QStringLiteral("Annul"));
    // The row keeps its code, as the blanks never reached the table.
    QCOMPARE(d.stored(), QStringList{"Z1|"});
}

void TestRefListDialog::changingACode() {
    QFETCH(RefList, list);
    ListDesk d(list);
    QVERIFY(d.valid);
    // Stored in small letters, so that the later change to CUL alters nothing but the case.
    d.addRow(QStringLiteral("cul"), QStringLiteral("CULTURA"));
    d.addRow(QStringLiteral("SPO"), QStringLiteral("SPORT"));
    d.open();
    // The code of another row, in another letter case and with blanks around it, is refused with the dialog's
    // own spelling of the message; the entry and its transaction stay.
    d.click(QStringLiteral("ModifyEntity"));
    // Trimmed and in capitals this is SPO, the code of the second row.
    d.type(QStringLiteral("Codice"), QStringLiteral(" spo "));
    d.prompter.expect(PromptIcon::Stop, kAttention,
                      list == RefList::Category ? QStringLiteral("Codice già presente.")
                                                : QStringLiteral("Codice gia' presente."));
    d.click(QStringLiteral("Confirm"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.dialog->editor().state(), ListState::Editing);
    QCOMPARE(d.place.session().depth(), 1);
    // The field keeps the blanks and small letters as typed: the trimming and capitals serve the
    // comparison and do not rewrite the entry.
    QCOMPARE(d.text(QStringLiteral("Codice")), QStringLiteral(" spo "));
    // Only the letter case of its own code: accepted, and the row takes it.
    d.type(QStringLiteral("Codice"), QStringLiteral("CUL"));
    // Compared in capitals, CUL equals the row's own cul, so the row being edited has to be left
    // out of the search for duplicates.
    d.click(QStringLiteral("Confirm"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.dialog->editor().state(), ListState::Looking);
    QCOMPARE(d.stored(), (QStringList{"CUL|CULTURA", "SPO|SPORT"}));
    // A new code nobody holds.
    d.click(QStringLiteral("ModifyEntity"));
    d.type(QStringLiteral("Codice"), QStringLiteral("ART"));
    d.type(QStringLiteral("ALabel"), QStringLiteral("arte"));
    d.click(QStringLiteral("Confirm"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.stored(), (QStringList{"ART|ARTE", "SPO|SPORT"}));
    // The grid shows the new code without the dialog being opened again.
    QCOMPARE(d.grid()->item(0, 0)->text(), QStringLiteral("ART"));
    QCOMPARE(d.place.session().depth(), 0);
}

// Each row gives a typed code and whether it collides with the stored CUL. "  Cul " becomes CUL
// and is refused, while CULT merely begins with it and is accepted.
void TestRefListDialog::addingComparesCodesTrimmedInCapitals_data() {
    QTest::addColumn<RefList>("list");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    for (RefList list : {RefList::Category, RefList::Classify}) {
        const char* name = list == RefList::Category ? "category" : "classify";
        QTest::addRow("%s: the same code", name) << list << "CUL" << true;
        QTest::addRow("%s: in small letters", name) << list << "cul" << true;
        QTest::addRow("%s: with blanks", name) << list << "  Cul " << true;
        QTest::addRow("%s: a longer code", name) << list << "CULT" << false;
    }
}

void TestRefListDialog::addingComparesCodesTrimmedInCapitals() {
    QFETCH(RefList, list);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    ListDesk d(list);
    QVERIFY(d.valid);
    // The stored code has a trailing blank, so the comparison has to trim the table's side as well
    // as the typed one.
    d.addRow(QStringLiteral("CUL "), QStringLiteral("CULTURA"));
    d.open();
    d.click(QStringLiteral("AddEntity"));
    d.type(QStringLiteral("Codice"), typed);
    d.type(QStringLiteral("ALabel"), QStringLiteral("altra"));
    // Both lists spell this one with its accent.
    if (refused) d.prompter.expect(PromptIcon::Stop, kAttention, QStringLiteral("Codice già presente."));
    d.click(QStringLiteral("Confirm"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.dialog->editor().state(), refused ? ListState::Adding : ListState::Looking);
    // A refused entry keeps its transaction open, an accepted one has closed it.
    QCOMPARE(d.place.session().depth(), refused ? 1 : 0);
    QCOMPARE(d.stored().size(), refused ? 1 : 2);
    // Only the refused entry is still open here; after an accepted one Annul is hidden and click()
    // would fail.
    if (refused) d.click(QStringLiteral("Annul"));
    QCOMPARE(d.place.session().depth(), 0);
}

// Four cards are prepared so that the question's count is 2 for B2, 1 for D4 and 0 for C3.
// Declined deletions are tried first, then one is confirmed.
void TestRefListDialog::deleting() {
    QFETCH(RefList, list);
    ListDesk d(list);
    QVERIFY(d.valid);
    d.addRow(QStringLiteral("A1"), QStringLiteral("PRIMA"));
    d.addRow(QStringLiteral("B2"), QStringLiteral("SECONDA"));
    // A card that uses the description keeps it when the row goes.
    const qint64 card = d.place.addCard(QStringLiteral("ROSSI"), QStringLiteral("Mario"), QStringLiteral("SECONDA"));
    // The question counts the cards that carry it: in any of the list's fields, in any letter case and with
    // blanks around, each card once; not a longer text, not a deleted card.
    const bool classes = list == RefList::Classify;
    // For classes the second field is used, so a count that looked at classea alone would miss
    // these cards.
    const QString field = classes ? QStringLiteral("classeb") : QStringLiteral("categoria");
    {
        const qint64 second = d.place.addCard(QStringLiteral("VERDI"), QString(), QString());
        const qint64 longer = d.place.addCard(QStringLiteral("BIANCHI"), QString(), QString());
        const qint64 gone = d.place.addCard(QStringLiteral("NERI"), QString(), QString());
        // The cards are changed through a second station, so the dialog has to count what is
        // stored in the base and not what its own connection wrote.
        Station other(d.place.infoFolder());
        // The same text in two class fields of one card has to count once. With categories the
        // card already carries SECONDA from addCard.
        if (classes) {
            QVERIFY(other.storeCard(card, QStringLiteral("classea"), QStringLiteral("SECONDA")));
            QVERIFY(other.storeCard(card, QStringLiteral("classeb"), QStringLiteral("SECONDA")));
        }
        // Counts: trimmed and compared without case, it equals SECONDA. With the first card this
        // makes the 2 of the question.
        QVERIFY(other.storeCard(second, field, QStringLiteral(" seconda ")));
        // Does not count for B2, as the whole text has to match; it is the one card counted for
        // D4.
        QVERIFY(other.storeCard(longer, field, QStringLiteral("SECONDA BIS")));
        QVERIFY(other.storeCard(gone, field, QStringLiteral("SECONDA")));
        Table& cards = other.table(QStringLiteral("contatto"));
        // The order is chosen before the seek, because seek looks its value up in the current
        // order.
        cards.setOrder(QStringLiteral("v0"));
        QVERIFY(cards.seek(gone));
        QVERIFY(cards.markDeleted());
        QVERIFY(cards.commit());
    }
    d.addRow(QStringLiteral("C3"), QStringLiteral("TERZA BIS"));
    d.addRow(QStringLiteral("D4"), QStringLiteral("SECONDA BIS"));
    d.open();
    // The rows stand in code order A1, B2, C3, D4, so index 1 is B2.
    d.clickRow(1);
    // Declined: nothing goes, and the list is back on its first row.
    d.answers = {FAIL};
    d.click(QStringLiteral("DeleteEntity"));
    QCOMPARE(d.questions, QStringList{QStringLiteral("Conferma l'eliminazione di \rB2 - SECONDA ?\r\r"
                                                     "2 schede riportano questa voce: la conserveranno come testo.")});
    QCOMPARE(d.stored(), (QStringList{"A1|PRIMA", "B2|SECONDA", "C3|TERZA BIS", "D4|SECONDA BIS"}));
    QCOMPARE(d.text(QStringLiteral("Codice")).trimmed(), QStringLiteral("A1"));
    QCOMPARE(d.grid()->currentRow(), 0);
    // One card, and none.
    d.answers = {FAIL, FAIL};
    // Row 3 is D4, carried by one card, and row 2 is C3, carried by none. The selection is made
    // anew before each deletion, since a declined one goes back to the first row.
    d.clickRow(3);
    d.click(QStringLiteral("DeleteEntity"));
    d.clickRow(2);
    d.click(QStringLiteral("DeleteEntity"));
    // The first question was checked above and is skipped. The wording changes with the count: a
    // singular sentence for one card and "Nessuna scheda" for none.
    QCOMPARE(d.questions.mid(1), (QStringList{QStringLiteral("Conferma l'eliminazione di \rD4 - SECONDA BIS ?\r\r"
                                                             "1 scheda riporta questa voce: la conserverà come testo."),
                                              QStringLiteral("Conferma l'eliminazione di \rC3 - TERZA BIS ?\r\r"
                                                             "Nessuna scheda riporta questa voce.")}));
    QCOMPARE(d.text(QStringLiteral("Codice")).trimmed(), QStringLiteral("A1"));
    QCOMPARE(d.grid()->currentRow(), 0);
    // Confirmed.
    d.clickRow(1);
    d.answers = {SUCCESS};
    d.click(QStringLiteral("DeleteEntity"));
    QCOMPARE(d.stored(), (QStringList{"A1|PRIMA", "C3|TERZA BIS", "D4|SECONDA BIS"}));
    QCOMPARE(d.grid()->rowCount(), 3);
    QCOMPARE(d.text(QStringLiteral("Codice")).trimmed(), QStringLiteral("A1"));
    QCOMPARE(d.place.session().depth(), 0);
    Station other(d.place.infoFolder());
    // Read through a new station, so the value comes from the base. Deleting the row leaves the
    // text on the card, as the question promised.
    QCOMPARE(other.storedCard(card, QStringLiteral("categoria")).toString().trimmed(), QStringLiteral("SECONDA"));
    if (list == RefList::Classify)
        QCOMPARE(other.storedCard(card, QStringLiteral("classea")).toString().trimmed(), QStringLiteral("SECONDA"));
    QVERIFY(d.prompter.verifyDone());
}

void TestRefListDialog::failedCommitsAreTold() {
    QFETCH(RefList, list);
    ListDesk d(list);
    QVERIFY(d.valid);
    d.addRow(QStringLiteral("A1"), QStringLiteral("PRIMA"));
    d.open();
    // The reason appended to each of the three failure messages below.
    const QString busy = QStringLiteral("\rMotivo: la Base Informativa è occupata da un'altra stazione di lavoro.");
    {
        // Held until the end of this block, so the three commits inside fail as if another
        // workstation were writing.
        WriteLock lock(d.place.infoFolder());
        QVERIFY(lock.held());
        // An addition that cannot be stored stays on screen, to be confirmed again.
        d.click(QStringLiteral("AddEntity"));
        d.type(QStringLiteral("Codice"), QStringLiteral("N1"));
        d.type(QStringLiteral("ALabel"), QStringLiteral("nuova"));
        d.prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
                          QStringLiteral("Aggiunta momentaneamente non possibile.\rRiprovare più tardi ...") + busy);
        d.click(QStringLiteral("Confirm"));
        QVERIFY(d.prompter.verifyDone());
        QCOMPARE(d.dialog->editor().state(), ListState::Adding);
        QCOMPARE(d.text(QStringLiteral("Codice")), QStringLiteral("N1"));
        QCOMPARE(d.text(QStringLiteral("ALabel")), QStringLiteral("NUOVA"));
        QCOMPARE(d.place.session().depth(), 1);
        // The failed addition still has its transaction, which has to be ended before the change
        // can begin.
        d.click(QStringLiteral("Annul"));
        // A change that cannot be stored goes back to browsing.
        d.click(QStringLiteral("ModifyEntity"));
        d.type(QStringLiteral("ALabel"), QStringLiteral("altra"));
        d.prompter.expect(
            PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
            QStringLiteral("Registrazione modifiche momentaneamente non possibile.\rRiprovare più tardi ...") + busy);
        d.click(QStringLiteral("Confirm"));
        QVERIFY(d.prompter.verifyDone());
        // Unlike the addition, a failed change is dropped: the state returns to Looking and the
        // field shows the stored PRIMA again.
        QCOMPARE(d.dialog->editor().state(), ListState::Looking);
        QCOMPARE(d.text(QStringLiteral("ALabel")).trimmed(), QStringLiteral("PRIMA"));
        // The deletion has to be confirmed, otherwise it would stop at the question and never try
        // to write. Its failure message has the shorter title "Messaggio".
        d.answers = {SUCCESS};
        d.prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio"),
                          QStringLiteral("Eliminazione momentaneamente non possibile.\rRiprovare più tardi ...") +
                              busy);
        d.click(QStringLiteral("DeleteEntity"));
        QVERIFY(d.prompter.verifyDone());
        QCOMPARE(d.place.session().depth(), 0);
    }
    QCOMPARE(d.stored(), QStringList{"A1|PRIMA"});
    // The lock gone, the same entry is stored.
    d.click(QStringLiteral("AddEntity"));
    d.type(QStringLiteral("Codice"), QStringLiteral("N1"));
    d.click(QStringLiteral("Confirm"));
    QVERIFY(d.prompter.verifyDone());
    // N1 has no description because this time only the code was typed, so nothing of the failed
    // attempt was kept.
    QCOMPARE(d.stored(), (QStringList{"A1|PRIMA", "N1|"}));
}

void TestRefListDialog::closingAndPrinting() {
    QFETCH(RefList, list);
    ListDesk d(list);
    QVERIFY(d.valid);
    d.addRow(QStringLiteral("A1"), QStringLiteral("PRIMA"));
    d.addRow(QStringLiteral("B2"), QStringLiteral("SECONDA"));
    d.open();
    d.click(QStringLiteral("PrintCategoryList"));
    d.widget<QCheckBox>(QStringLiteral("PPreview"))->setChecked(true);
    d.click(QStringLiteral("PrintCategoryList"));
    // The hook receives the state of the PPreview box at each click, first clear and then ticked.
    QCOMPARE(d.prints, (QList<bool>{false, true}));
    // A double click chooses the row and closes with SUCCESS; the table stays on it.
    QTableWidget* g = d.grid();
    // The point is worked out once, while the grid is still on screen, and serves both the click
    // and the double click.
    const QPoint second = g->visualItemRect(g->item(1, 0)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, second);
    QVERIFY(!d.dialog->isVisible());
    QCOMPARE(d.dialog->outcome(), SUCCESS);
    // Looks at the shared table of the base and not at a new cursor: its position is how the
    // caller learns which row was chosen.
    QCOMPARE(d.table().text(QStringLiteral("hcode")).trimmed(), QStringLiteral("B2"));

    // Each open() builds a new dialog, so the outcome read next belongs to the button just pressed
    // and not to an earlier closing.
    d.open();
    d.click(QStringLiteral("Exit_Close"));
    QCOMPARE(d.dialog->outcome(), FAIL);
    d.open();
    d.click(QStringLiteral("Close_Select"));
    QCOMPARE(d.dialog->outcome(), SUCCESS);
    d.open();
    d.dialog->reject();
    QCOMPARE(d.dialog->outcome(), FAIL);
    // A dialog that goes in the middle of an entry leaves no transaction behind.
    d.open();
    d.click(QStringLiteral("AddEntity"));
    QCOMPARE(d.place.session().depth(), 1);
    // Destroys the dialog while it is still Adding; its transaction has to end with it, or the
    // next work on this connection would run inside it.
    d.dialog.reset();
    QCOMPARE(d.place.session().depth(), 0);
    QVERIFY(d.prompter.verifyDone());
}

void TestRefListDialog::rowChangedElsewhereIsNotWrittenOver() {
    QFETCH(RefList, list);
    ListDesk d(list);
    QVERIFY(d.valid);
    d.addRow(QStringLiteral("A1"), QStringLiteral("PRIMA"));
    d.open();
    d.click(QStringLiteral("ModifyEntity"));
    // The change is now pending on this station but not yet written, which leaves the gap the
    // other station uses.
    d.type(QStringLiteral("ALabel"), QStringLiteral("mia"));
    {
        // The other station's commit has to succeed while the dialog is Editing, so an open entry
        // must not lock the base against other writers.
        Station other(d.place.infoFolder());
        Table& t = other.table(refListTraits(list).table);
        QVERIFY(t.first());
        t.setValue(QStringLiteral("hdesc"), QStringLiteral("SUA"));
        QVERIFY(t.commit());
    }
    // The reason differs from the busy message, and the noun follows the list: "la categoria" or
    // "la classe".
    d.prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
                      QStringLiteral("Registrazione modifiche momentaneamente non possibile.\rRiprovare più tardi ...\r"
                                     "Motivo: un'altra stazione di lavoro ha modificato %1 nel frattempo.")
                          .arg(list == RefList::Category ? QStringLiteral("la categoria") : QStringLiteral("la classe")));
    d.click(QStringLiteral("Confirm"));
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.dialog->editor().state(), ListState::Looking);
    // The other station's text stays in the table, and the field shows it too: the dialog read the
    // row again instead of keeping MIA.
    QCOMPARE(d.stored(), QStringList{"A1|SUA"});
    QCOMPARE(d.text(QStringLiteral("ALabel")).trimmed(), QStringLiteral("SUA"));
}

// These cases show widgets and send them key and mouse events, so the main function has to create
// a full GUI application.
QTEST_MAIN(TestRefListDialog)
#include "test_ref_list_dialog.moc"
