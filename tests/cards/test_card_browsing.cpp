// Browsing the card form through its widgets: the header lines, the two end messages, the count messages, the
// category view filter and the order a lookup leaves behind.
#include "cards/card_browsing.h"
#include "cards/ui/name_lookup_dialog.h"
#include "test_card_fixture.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>
#include <QToolButton>

using namespace zev;
using namespace zev::test;

// Drives the card form as a person would: cards and categories are stored, d.open() shows the
// form, clicks and focus events go to widgets found by name, and the labels are read back. Form,
// test and lookup hook share the table d.place.cards(), so the order and row set on it decide
// which card is shown. The category in force stands both in session.gs_filter and in the table's
// filter, and the two must change together. Ticking VFilter only enables the list; the category is
// applied when the list loses the focus, which leaveList() plays. Expected prompts are announced
// before the click that raises them, and verifyDone() checks them afterwards.
class TestCardBrowsing : public QObject {
    Q_OBJECT
private slots:
    void headerLinesOfACard();
    void emptyCardFile();
    void endMessagesAtTheFirstPress_data();
    void endMessagesAtTheFirstPress();
    void countAtOpeningIncludesDeletedRows();
    void filterMatchesTheWholeDescription();
    void filterOnACategoryWithoutCards();
    void tickingAloneAppliesNothing();
    void leavingTheListAppliesTheShownCategory();
    void openingPutsTheFilterOff();
    void nameLookupPicksFromTheWholeFile_data();
    void nameLookupPicksFromTheWholeFile();
    void countFollowsAddDuplicateAndDelete();
    void lookupByOrganisationSetsTheOrder();
    void eventCaptionsFollowTheSettings();
    void unwiredButtonsSaySo_data();
    void unwiredButtonsSaySo();
    void advancedSearchReleasesTheForm();
    void statusButtonsPassTheirEvent();
    void refreshShowsWhatIsStoredNow();

private:
    static void leaveList(CardDesk& d) {
        // The event is sent straight to the list, so the test does not depend on the window really
        // having the focus, and the filter is in force when sendEvent() returns. The reason
        // matters: a focus lost to a popup is not taken as leaving the list.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(d.widget(QStringLiteral("ComboVFilter")), &out);
    }
    static QString surname(CardDesk& d) { return d.text(QStringLiteral("cognome")); }
};

void TestCardBrowsing::headerLinesOfACard() {
    CardDesk d;
    QVERIFY(d.valid);
    const qint64 n = d.place.addCard({{"cognome", "bianchi"},
                                      {"nome", "anna"},
                                      {"createdby", "VERDI"},
                                      {"created", QDateTime(QDate(2018, 7, 31), QTime(15, 15, 22))}});
    d.open();
    QCOMPARE(d.text("cwbi"),
             QStringLiteral("Base Informativa di Lavoro: ") + d.place.infoBase().infoPathFromMemory().trimmed());
    QCOMPARE(d.text("LabelStatus"), QStringLiteral("Visione"));
    QCOMPARE(d.shownNumber(), n);
    QCOMPARE(d.text("Creation"), QStringLiteral("Creata da VERDI il 31-07-2018 03:15:22 PM"));
    // A card never modified keeps the fixed words, with nothing where the name and the moment
    // would stand; hence the two blanks in a row.
    QCOMPARE(d.text("Modification"), QStringLiteral("Modificata da  il "));
    // The names were given in small letters; title and field show them in capitals.
    QCOMPARE(d.form->windowTitle(), QStringLiteral("BIANCHI ANNA"));
    QCOMPARE(surname(d), QStringLiteral("BIANCHI"));
    QCOMPARE(d.text("version"), QStringLiteral("Versione 3.5 - Ult. Agg.: 31/07/2018"));
    QVERIFY(d.prompter.verifyDone());
}

void TestCardBrowsing::emptyCardFile() {
    CardDesk d;
    QVERIFY(d.valid);
    d.open();
    QCOMPARE(d.text("CardCode"), QStringLiteral("0"));
    QCOMPARE(d.text("Creation"), QStringLiteral("Creata da  il "));
    QCOMPARE(d.text("LabelNumofCards"), QStringLiteral("Sono presenti in TOTALE 0 schede nell'archivio."));
    // The message comes up during the click, so it has to be expected beforehand. With no card at
    // all, both directions report their end.
    d.expectStop("Prima Scheda dell'Archivio");
    d.click("PreviousEntity");
    d.expectStop("Ultima Scheda dell'Archivio");
    d.click("NextEntity");
    QCOMPARE(surname(d), QString());
    QVERIFY(d.prompter.verifyDone());
}

void TestCardBrowsing::endMessagesAtTheFirstPress_data() {
    QTest::addColumn<bool>("atTop");
    QTest::newRow("Precedente on the first card") << true;
    QTest::newRow("Successiva on the last card") << false;
}

void TestCardBrowsing::endMessagesAtTheFirstPress() {
    QFETCH(bool, atTop);
    CardDesk d;
    QVERIFY(d.valid);
    for (const char* name : {"ALFA", "BETA", "GAMMA"})
        d.place.addCard(QString::fromLatin1(name), QStringLiteral("X"));
    d.place.cards().setOrder(QStringLiteral("v1"));
    // The form opens on the row where the table stands, so this choice puts it on ALFA or on
    // GAMMA.
    atTop ? d.place.cards().first() : d.place.cards().last();
    d.open();
    const QString end = atTop ? QStringLiteral("ALFA") : QStringLiteral("GAMMA");
    QCOMPARE(surname(d), end);
    // The first press must already give the message; a form that first stepped past the end
    // without a word would need a second one.
    d.expectStop(atTop ? "Prima Scheda dell'Archivio" : "Ultima Scheda dell'Archivio");
    d.click(atTop ? "PreviousEntity" : "NextEntity");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(surname(d), end);
    // The other way the neighbour is there at once.
    d.click(atTop ? "NextEntity" : "PreviousEntity");
    QCOMPARE(surname(d), QStringLiteral("BETA"));
    QVERIFY(d.prompter.verifyDone());
}

void TestCardBrowsing::countAtOpeningIncludesDeletedRows() {
    CardDesk d;
    QVERIFY(d.valid);
    d.place.addCard("UNO", "A");
    d.place.addCard("DUE", "B");
    d.place.addCard("TRE", "C");
    Table& cards = d.place.cards();
    // Marks the row on which the table stands after the last addCard(); which card it is does not
    // matter, only that one of the three is deleted.
    cards.markDeleted();
    QVERIFY(cards.commit());
    d.open();
    QCOMPARE(d.text("LabelNumofCards"), QStringLiteral("Sono presenti in TOTALE 3 schede nell'archivio."));
    // Ticking and unticking without leaving the list applies no category but makes the form count
    // again, this time without the deleted row: 3 at opening, 2 now.
    d.widget<QCheckBox>("VFilter")->setChecked(true);
    d.widget<QCheckBox>("VFilter")->setChecked(false);
    QCOMPARE(d.text("LabelNumofCards"), QStringLiteral("Sono presenti in TOTALE 2 schede nell'archivio."));
    QVERIFY(d.prompter.verifyDone());
}

void TestCardBrowsing::filterMatchesTheWholeDescription() {
    CardDesk d;
    QVERIFY(d.valid);
    d.addCategory("A", "AMICI");
    d.addCategory("AF", "AMICI DI FAMIGLIA");
    d.place.addCard("BRUNO", "B", "AMICI DI FAMIGLIA");
    // Letter case and outer blanks do not count in the comparison, so this card belongs to AMICI,
    // while AMICI DI FAMIGLIA, which merely begins with it, does not.
    d.place.addCard("CARLI", "C", " amici ");
    d.place.addCard("ARDITO", "A", "AMICI");
    d.place.addCard("DANTE", "D", "");
    d.open();
    d.widget<QCheckBox>("VFilter")->setChecked(true);
    auto* list = d.widget<QComboBox>("ComboVFilter");
    // findText() matches the whole entry by default, so the longer category cannot be picked by
    // mistake.
    list->setCurrentIndex(list->findText("AMICI"));
    leaveList(d);
    QCOMPARE(d.text("LabelNumofCards"), QStringLiteral("Sono presenti 2 schede aventi questa categoria."));
    QCOMPARE(d.session.gs_filter, QStringLiteral("AMICI"));
    // Applying the filter goes to the first match by name: ARDITO, although CARLI was stored
    // before it.
    QCOMPARE(surname(d), QStringLiteral("ARDITO"));
    d.click("NextEntity");
    QCOMPARE(surname(d), QStringLiteral("CARLI"));
    // DANTE follows CARLI by name but is outside the category, so the end message must come here.
    d.expectStop("Ultima Scheda dell'Archivio");
    d.click("NextEntity");
    QCOMPARE(surname(d), QStringLiteral("CARLI"));
    QVERIFY(d.prompter.verifyDone());
}

void TestCardBrowsing::filterOnACategoryWithoutCards() {
    CardDesk d;
    QVERIFY(d.valid);
    d.addCategory("V", "VUOTA");
    d.place.addCard("ROSSI", "R", "ALTRA");
    d.open();
    d.widget<QCheckBox>("VFilter")->setChecked(true);
    leaveList(d);
    QCOMPARE(d.text("LabelNumofCards"), QStringLiteral("Sono presenti 0 schede aventi questa categoria."));
    // With no match the form shows no card: number 0 and empty fields. ROSSI must not stay on view
    // as if it belonged to the category.
    QCOMPARE(d.text("CardCode"), QStringLiteral("0"));
    QCOMPARE(surname(d), QString());
    QVERIFY(d.prompter.verifyDone());
}

void TestCardBrowsing::tickingAloneAppliesNothing() {
    CardDesk d;
    QVERIFY(d.valid);
    d.addCategory("V", "VUOTA");
    d.place.addCard("ROSSI", "R", "ALTRA");
    d.open();
    QCOMPARE(d.text("LVFilter"), QStringLiteral("Filtro Visualizzazione DISATTIVATO"));
    QVERIFY(!d.widget("ComboVFilter")->isEnabled());
    d.widget<QCheckBox>("VFilter")->setChecked(true);
    QCOMPARE(d.text("LVFilter"), QStringLiteral("Filtro Visualizzazione ATTIVATO"));
    // No category has been applied yet, so there is no count to show.
    QCOMPARE(d.text("LabelNumofCards"), QStringLiteral("..."));
    QVERIFY(d.widget("ComboVFilter")->isEnabled());
    // Neither the session nor the table may hold a filter at this point, and the card on show
    // stays.
    QVERIFY(d.session.gs_filter.isEmpty());
    QVERIFY(d.place.cards().filter().isEmpty());
    QCOMPARE(surname(d), QStringLiteral("ROSSI"));
}

void TestCardBrowsing::leavingTheListAppliesTheShownCategory() {
    CardDesk d;
    QVERIFY(d.valid);
    d.addCategory("S", "SOCI");
    d.place.addCard("ZETA", "Z", "SOCI");
    d.place.addCard("ALBA", "A", "");
    d.place.addCard("MELE", "M", "soci");
    d.place.cards().setOrder(QStringLiteral("v1"));
    d.place.cards().first();
    d.open();
    d.widget<QCheckBox>("VFilter")->setChecked(true);
    // The list stands on its only category from the start; leaving it is enough.
    leaveList(d);
    // By name the cards are ALBA, MELE, ZETA. ALBA has no category, so the form moves on to MELE,
    // whose category in small letters matches too.
    QCOMPARE(surname(d), QStringLiteral("MELE"));
    QCOMPARE(d.text("LabelNumofCards"), QStringLiteral("Sono presenti 2 schede aventi questa categoria."));
    d.widget<QCheckBox>("VFilter")->setChecked(false);
    QCOMPARE(surname(d), QStringLiteral("ALBA"));
    QCOMPARE(d.text("LabelNumofCards"), QStringLiteral("Sono presenti in TOTALE 3 schede nell'archivio."));
    QVERIFY(d.session.gs_filter.isEmpty());
    // Opening the list's own drop-down is not leaving it.
    d.widget<QCheckBox>("VFilter")->setChecked(true);
    // A drop-down takes the focus with this reason. If it counted as leaving, the category shown
    // would be applied before the person could choose another.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(d.widget("ComboVFilter"), &popup);
    QVERIFY(d.session.gs_filter.isEmpty());
    QCOMPARE(surname(d), QStringLiteral("ALBA"));
}

void TestCardBrowsing::openingPutsTheFilterOff() {
    CardDesk d;
    QVERIFY(d.valid);
    d.place.addCard("UNO", "A", "SOCI");
    d.session.gs_filter = QStringLiteral("SOCI");
    // Differs from the session's leftover on purpose: both have to be cleared separately, and UNO
    // could not be shown while this one was in force, since no card is in NESSUNA.
    d.place.cards().setFilter(Filter::sameText(QStringLiteral("categoria"), QStringLiteral("NESSUNA")));
    d.open();
    QVERIFY(d.session.gs_filter.isEmpty());
    QVERIFY(d.place.cards().filter().isEmpty());
    QCOMPARE(d.place.cards().order(), QStringLiteral("v1"));
    QVERIFY(!d.widget<QCheckBox>("VFilter")->isChecked());
    QCOMPARE(surname(d), QStringLiteral("UNO"));
}

void TestCardBrowsing::lookupByOrganisationSetsTheOrder() {
    CardDesk d;
    QVERIFY(d.valid);
    // By name: ALFA, BETA, GAMMA. By organisation: GAMMA (ACME), ALFA (BANCA), BETA (ZENIT).
    d.place.addCard({{"cognome", "ALFA"}, {"nome", "a"}, {"ente", "Banca"}});
    d.place.addCard({{"cognome", "BETA"}, {"nome", "b"}, {"ente", "Zenit"}});
    d.place.addCard({{"cognome", "GAMMA"}, {"nome", "g"}, {"ente", "Acme"}});
    d.place.cards().setOrder(QStringLiteral("v1"));
    d.place.cards().first();
    QString keyGiven;
    // Acts on the shared table as a lookup by organisation would, changing the order and seeking a
    // card; the form has to take up both after the hook returns.
    d.hooks.nameLookup = [&](const QString& key) {
        keyGiven = key;
        Table& t = d.place.cards();
        t.setOrder(QStringLiteral("v2"));
        t.seek(QStringLiteral("ACME"));
    };
    d.open();
    d.click("SelectEntity");
    // The key handed to the lookup is surname and first name of the shown card, in capitals and
    // without a blank between them: ALFA and a give ALFAA.
    QCOMPARE(keyGiven, QStringLiteral("ALFAA"));
    QCOMPARE(surname(d), QStringLiteral("GAMMA"));
    // From GAMMA the next card by organisation is ALFA (Banca). By name GAMMA is the last card, so
    // a form that had gone back to v1 would give the end message here.
    d.click("NextEntity");
    QCOMPARE(surname(d), QStringLiteral("ALFA"));
    d.click("NextEntity");
    QCOMPARE(surname(d), QStringLiteral("BETA"));
    QVERIFY(d.prompter.verifyDone());
}

void TestCardBrowsing::eventCaptionsFollowTheSettings() {
    CardDesk d;
    QVERIFY(d.valid);
    // Captions go by position: the empty second one must leave e02 without text and not move
    // Concerto up to it. The outer blanks of the first are trimmed on the form.
    d.nameEvents({"  Festa della Repubblica  ", "", "Concerto"});
    d.place.addCard("UNO", "A");
    d.open();
    QCOMPARE(d.widget<QCheckBox>("e01")->text(), QStringLiteral("Festa della Repubblica"));
    QCOMPARE(d.widget<QCheckBox>("e02")->text(), QString());
    QCOMPARE(d.widget<QCheckBox>("e03")->text(), QStringLiteral("Concerto"));
    QCOMPARE(d.widget("ml01")->toolTip(), QStringLiteral("Crea la Mail List relativa all'evento "));
    QCOMPARE(d.widget("ml02")->toolTip(), QString());
    QCOMPARE(d.widget("ml06")->toolTip(), QStringLiteral("Crea la Mail List relativa all'evento "));
    QCOMPARE(d.widget("Sel_de04")->toolTip(), QStringLiteral(" Seleziona Data"));
}

void TestCardBrowsing::unwiredButtonsSaySo_data() {
    QTest::addColumn<QString>("button");
    // One row for each of the nine hooks that are set further down, so every button is tried both
    // without and with its hook.
    for (const char* name : {"SelectEntity", "PrintEntity", "AddToCart", "EmptyCart", "CopyCart", "SendMail", "GoToWeb",
                             "NotesEntity", "CopyEntity"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestCardBrowsing::unwiredButtonsSaySo() {
    QFETCH(QString, button);
    CardDesk d;
    QVERIFY(d.valid);
    d.place.addCard("UNO", "A");
    d.open();
    // No hook is set on this desk, so the click must end in this message and not in silence.
    d.prompter.expect(PromptIcon::Information, QStringLiteral("Messaggio per l'Utente"),
                      QStringLiteral("Funzione non ancora disponibile in questa versione."));
    d.click(button);
    QVERIFY(d.prompter.verifyDone());

    // Wired, the button calls its hook and shows the card again afterwards.
    CardDesk wired;
    // A second desk, so that the hooks are in place before its form is opened.
    QVERIFY(wired.valid);
    wired.place.addCard("UNO", "A");
    int calls = 0;
    auto count = [&] { ++calls; };
    // This hook is handed the key, so the parameterless counter below does not fit it.
    wired.hooks.nameLookup = [&](const QString&) { ++calls; };
    wired.hooks.printCard = wired.hooks.addToCart = wired.hooks.emptyCart = wired.hooks.copyCart = count;
    wired.hooks.sendMail = wired.hooks.openWebSite = wired.hooks.openNotes = wired.hooks.copyCard = count;
    wired.open();
    wired.click(button);
    // All hooks raise the same counter: 1 means that the click ran one hook, once, and with
    // verifyDone() that no message came with it.
    QCOMPARE(calls, 1);
    QVERIFY(wired.prompter.verifyDone());
}

void TestCardBrowsing::advancedSearchReleasesTheForm() {
    CardDesk d;
    QVERIFY(d.valid);
    d.session.gs_manager = QStringLiteral("UCM_ZEV");
    d.open();
    d.click("Seeker");
    // The button leaves the name of what comes next in the session and releases the form, once; it
    // raises no prompt.
    QCOMPARE(d.session.gs_manager, QStringLiteral("USM_RICERCACARD"));
    QCOMPARE(d.releases, 1);
    QVERIFY(d.prompter.verifyDone());
}

void TestCardBrowsing::statusButtonsPassTheirEvent() {
    CardDesk d;
    QVERIFY(d.valid);
    QList<int> events;
    d.hooks.eventStatus = [&](int event) { events << event; };
    d.open();
    // Pressed out of order, so that the numbers must come from the buttons and not from the
    // sequence; es10 covers the number with two digits.
    d.click("es07");
    d.click("es01");
    d.click("es10");
    QCOMPARE(events, (QList<int>{7, 1, 10}));
}

void TestCardBrowsing::refreshShowsWhatIsStoredNow() {
    CardDesk d;
    QVERIFY(d.valid);
    const qint64 n = d.place.addCard("ROSSI", "Mario");
    d.open();
    // Writes to the same information base from outside the form's own session, as another
    // workstation would.
    Station other(d.place.infoFolder());
    QVERIFY(other.storeCard(n, QStringLiteral("citta"), QStringLiteral("ROMA")));
    // The form keeps showing what it read at opening; the stored town appears only once
    // refreshCard() has read the card again.
    QCOMPARE(d.text("citta"), QString());
    d.form->refreshCard();
    QCOMPARE(d.text("citta"), QStringLiteral("ROMA"));
}

void TestCardBrowsing::nameLookupPicksFromTheWholeFile_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("filterStays");
    // VERDI is in ALTRI while the filter is on SOCI. The chosen card wins: the filter has to go,
    // or the card could not be shown.
    QTest::newRow("card of another category") << "VER"
                                              << "VERDI" << false;
    QTest::newRow("card of the category") << "ROS"
                                          << "ROSSI" << true;
}

void TestCardBrowsing::nameLookupPicksFromTheWholeFile() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, filterStays);
    CardDesk d;
    QVERIFY(d.valid);
    d.addCategory("S", "SOCI");
    d.place.addCard("ROSSI", "R", "SOCI");
    d.place.addCard("VERDI", "V", "ALTRI");
    d.place.addCard("BIANCHI", "B", "SOCI");
    // The real lookup window, typed into as a person would.
    d.hooks.nameLookup = [&d, typed](const QString& key) {
        // The lookup window is modal and holds up this hook until it closes, so the typing is
        // queued first. The timer fires once the window's own event loop runs, when it is the
        // active modal widget.
        QTimer::singleShot(0, qApp, [typed] {
            auto* box = QApplication::activeModalWidget()->findChild<QLineEdit*>(QStringLiteral("SearchNames"));
            // The typed text was captured by value, because this runs later, from the event loop.
            QTest::keyClicks(box, typed);
            QTest::keyClick(box, Qt::Key_Return);
        });
        // Returns when the Return key has closed the window; only then does the form look at which
        // card was chosen.
        runNameLookup(d.form.get(), {d.session, d.place.infoBase(), d.prompter}, kLookupByName, key);
    };
    d.open();
    d.widget<QCheckBox>("VFilter")->setChecked(true);
    leaveList(d);
    QCOMPARE(d.text("LabelNumofCards"), QStringLiteral("Sono presenti 2 schede aventi questa categoria."));
    d.click("SelectEntity");
    QCOMPARE(surname(d), shown);
    QCOMPARE(d.widget<QCheckBox>("VFilter")->isChecked(), filterStays);
    QCOMPARE(d.session.gs_filter.isEmpty(), !filterStays);
    // Tick, session and table must agree: all three keep the filter or all three drop it.
    QCOMPARE(d.place.cards().filter().isEmpty(), !filterStays);
    if (filterStays) {
        QCOMPARE(d.text("LabelNumofCards"), QStringLiteral("Sono presenti 2 schede aventi questa categoria."));
    } else {
        QCOMPARE(d.text("LVFilter"), QStringLiteral("Filtro Visualizzazione DISATTIVATO"));
        QVERIFY(!d.widget("ComboVFilter")->isEnabled());
        QCOMPARE(d.text("LabelNumofCards"), QStringLiteral("Sono presenti in TOTALE 3 schede nell'archivio."));
        // Browsing goes on in the whole file, from the card chosen.
        d.click("PreviousEntity");
        // ROSSI comes just before VERDI by name. It is in the other category, so reaching it shows
        // that browsing is not bound to the category of the chosen card either.
        QCOMPARE(surname(d), QStringLiteral("ROSSI"));
        // Back to VERDI, so that the end check below starts from the chosen card in both rows.
        d.click("NextEntity");
    }
    // The chosen card is the last one either way: of the category, or of the whole file.
    d.expectStop("Ultima Scheda dell'Archivio");
    d.click("NextEntity");
    QCOMPARE(surname(d), shown);
    QVERIFY(d.prompter.verifyDone());
}

void TestCardBrowsing::countFollowsAddDuplicateAndDelete() {
    CardDesk d;
    QVERIFY(d.valid);
    d.open();
    QCOMPARE(d.text("LabelNumofCards"), QStringLiteral("Sono presenti in TOTALE 0 schede nell'archivio."));
    d.click("NewEntity");
    d.type("cognome", "ROSSI");
    // Moving away from a new card stores it: the form is back to looking and the count rises to 1.
    // No end message is expected for this press, although the card is the only one.
    d.click("PreviousEntity");
    QCOMPARE(d.form->state(), CardFormState::Looking);
    QCOMPARE(d.text("LabelNumofCards"), QStringLiteral("Sono presenti in TOTALE 1 schede nell'archivio."));
    // The answer for the question that the next click asks; it is set anew before each duplication
    // or deletion.
    d.answers = {SUCCESS};
    d.click("CloneEntity");
    QCOMPARE(d.text("LabelNumofCards"), QStringLiteral("Sono presenti in TOTALE 2 schede nell'archivio."));
    d.answers = {SUCCESS};
    d.click("KillEntity");
    QCOMPARE(d.text("LabelNumofCards"), QStringLiteral("Sono presenti in TOTALE 1 schede nell'archivio."));
    // A declined deletion counts nothing again.
    d.answers = {FAIL};
    d.click("KillEntity");
    QCOMPARE(d.text("LabelNumofCards"), QStringLiteral("Sono presenti in TOTALE 1 schede nell'archivio."));
    QVERIFY(d.prompter.verifyDone());
}

// Widgets, and the lookup's modal window, need a full QApplication, which this macro sets up.
QTEST_MAIN(TestCardBrowsing)
#include "test_card_browsing.moc"
