// The name lookup: its key handling over the card table, the list around the current card, and the window.
#include "cards/name_lookup.h"
#include "cards/name_lookup_model.h"
#include "cards/ui/name_lookup_dialog.h"
#include "core/session.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace zev;

namespace {

// Cards in v1 order: ABATELUCA, ABCD, D'AMICOPIA, DAMIANIUGO, DE, DE LORENZOANNA, DE LUCAMARIO, DEANGELIS,
// ROSSIMARIO (twice), VERDIANNA.
struct CardSpec {
    const char* cognome;
    const char* nome;
    const char* ente;
};
// The position here is also the index into m_ids: 3 is ABATE, 7 DAMIANI, 9 the second ROSSI, 10
// VERDI. A card inserted in the middle shifts those numbers, and any new card may change the
// neighbours that the arrow and list tests expect.
const CardSpec kCards[] = {
    {"ROSSI", "Mario", "COMUNE DI ROMA"},
    {"DE LUCA", "Mario", "PREFETTURA"},
    {"AB", "CD", "ALFA"},
    {"ABATE", "Luca", "ZETA SPA"},
    {"DE", "", "ENTE DE"},
    {"DE LORENZO", "Anna", "QUESTURA"},
    {"D'AMICO", "Pia", "CAMERA"},
    {"DAMIANI", "Ugo", "MUSEO"},
    {"DE", "Angelis", "NOTAI"},
    {"ROSSI", "Mario", "ASL"},
    {"VERDI", "Anna", "BANCA"},
};

QString shownCard(const Table& cards) {
    if (!cards.onRow()) return QStringLiteral("<none>");
    return (cards.text(QStringLiteral("cognome")) + QLatin1Char(' ') + cards.text(QStringLiteral("nome"))).trimmed();
}

// Every character of `keys` is typed as its own code: "\x7f" is Backspace, "\t" Tab, "\x05" Up and so on.
void type(NameLookup& lookup, const QString& keys) {
    for (const QChar c : keys)
        lookup.press(c.unicode());
}

} // namespace

class TestNameLookup : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again for each data row, so a test may
    // delete cards, set a filter or change the order without touching the next one. Each starts in
    // v1 order on the first card, ABATE Luca.
    void init() {
        m_place = std::make_unique<test::Workplace>();
        QVERIFY(m_place->open());
        for (const CardSpec& c : kCards) {
            m_ids << m_place->addCard({{QStringLiteral("cognome"), QString::fromUtf8(c.cognome)},
                                       {QStringLiteral("nome"), QString::fromUtf8(c.nome)},
                                       {QStringLiteral("ente"), QString::fromUtf8(c.ente)}});
        }
        cards().setOrder(QStringLiteral("v1"));
        cards().first();
    }
    void cleanup() {
        // init appends to this list, so ids left over from the test before would push the new ones
        // out of step with kCards.
        m_ids.clear();
        m_place.reset();
    }

    void keysInTheNameBox_data();
    void keysInTheNameBox();
    void printableRange_data();
    void printableRange();
    void escapeReturnsToTheLastCardFound();
    void enterChoosesWhatTheTextLeftCurrent();
    void tabSwitchesBoxOrderAndLabel();
    void arrowsStopAtTheEndsAndRenewTheReturnCard();
    void openingPositions();
    void cancelWithAGoneCardGoesToTheFirst();
    void listWindowAroundTheCurrentCard();
    void dialogTypingDrawsListAndLine();
    void dialogEscapeEnterAndCloseBox();
    void dialogListMouseAndHeading();

private:
    Table& cards() { return m_place->cards(); }
    // The dialog gets the same card table that the tests read through cards(), so what a key or
    // click does in the window can be checked on the table directly.
    std::unique_ptr<NameLookupDialog> openDialog(int mode = kLookupByName, const QString& item = {}) {
        auto dialog = std::make_unique<NameLookupDialog>(m_place->infoBase(), cards(), mode, item);
        dialog->show();
        // Focus changes reach only the active window; offscreen nothing activates it by itself.
        QApplication::setActiveWindow(dialog.get());
        return dialog;
    }

    std::unique_ptr<test::Workplace> m_place;
    QList<qint64> m_ids;
};

// `card` is the card current after the last key, `text` what the box shows, and `hold` the last
// searched text that some key really began with. The last two part company when a search fails:
// after ROX the box shows ROX while the hold value is still RO.
void TestNameLookup::keysInTheNameBox_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hold");

    // Surname and name run together in the key, so ABC finds AB CD; with a blank the blank is searched for.
    QTest::newRow("ABC") << "ABC"
                         << "AB CD"
                         << "ABC"
                         << "ABC";
    // ABATELUCA is the first key beginning with AB. No key begins with "AB ", and since a blank
    // sorts before the letters the next key is again ABATELUCA, so the card does not move and the
    // hold value stays AB.
    QTest::newRow("AB blank C") << "AB C"
                                << "ABATE Luca"
                                << "AB C"
                                << "AB";
    QTest::newRow("compound surname") << "DE L"
                                      << "DE LORENZO Anna"
                                      << "DE L"
                                      << "DE L";
    QTest::newRow("small letters") << "de lu"
                                   << "DE LUCA Mario"
                                   << "DE LU"
                                   << "DE LU";
    QTest::newRow("blank passes the bare word") << "DE "
                                                << "DE LORENZO Anna"
                                                << "DE "
                                                << "DE ";
    // Taking the blank away starts no new search: one for DE would have gone back to the bare DE,
    // but the card and the hold value stay as "DE " left them.
    QTest::newRow("Backspace after the blank") << "DE \x7f"
                                               << "DE LORENZO Anna"
                                               << "DE"
                                               << "DE ";
    // The literal is split because a hex escape swallows every hex digit after it: written in one
    // piece, the A would become part of the escape instead of a typed letter.
    QTest::newRow("then a letter") << "DE \x7f"
                                      "A"
                                   << "DE Angelis"
                                   << "DEA"
                                   << "DEA";
    // A second blank in a row is dropped, so the box ends with the same text as after "DE L".
    QTest::newRow("two blanks") << "DE  L"
                                << "DE LORENZO Anna"
                                << "DE L"
                                << "DE L";
    QTest::newRow("apostrophe") << "D'A"
                                << "D'AMICO Pia"
                                << "D'A"
                                << "D'A";
    QTest::newRow("hyphen and comma ignored") << "R-O,S"
                                              << "ROSSI Mario"
                                              << "ROS"
                                              << "ROS";
    QTest::newRow("accented letter ignored") << QString::fromUtf8("VÈ") << "VERDI Anna"
                                             << "V"
                                             << "V";
    // ROX sorts after ROSSIMARIO, so the search comes to rest on the next key, VERDIANNA.
    QTest::newRow("no key begins: the next") << "ROX"
                                             << "VERDI Anna"
                                             << "ROX"
                                             << "RO";
    QTest::newRow("Backspace searches again") << "ROX\x7f"
                                              << "ROSSI Mario"
                                              << "RO"
                                              << "RO";
    QTest::newRow("Delete like Backspace") << "ROX\x07"
                                           << "ROSSI Mario"
                                           << "RO"
                                           << "RO";
    // The second Backspace still searches for R; the third empties the box and searches for
    // nothing, so both ROSSI Mario and the hold value R remain.
    QTest::newRow("Backspace to empty stays") << "ROX\x7f\x7f\x7f"
                                              << "ROSSI Mario"
                                              << ""
                                              << "R";
    // Z alone already lies beyond VERDIANNA, the last key. No typed text was ever found, so the
    // hold value is empty.
    QTest::newRow("beyond every key") << "ZZ"
                                      << "<none>"
                                      << "ZZ"
                                      << "";
}

// Each row starts from an empty box on the first card: open sets order and position, enterBox
// makes the name box the one that receives the keys.
void TestNameLookup::keysInTheNameBox() {
    QFETCH(QString, keys);
    QFETCH(QString, card);
    QFETCH(QString, text);
    QFETCH(QString, hold);
    NameLookup lookup(cards());
    lookup.open(kLookupByName, QString());
    lookup.enterBox(LookupBox::Names);
    type(lookup, keys);
    QCOMPARE(shownCard(cards()), card);
    QCOMPARE(lookup.text(LookupBox::Names), text);
    // The cursor must stand behind the last character even when the key was ignored or shortened
    // the text.
    QCOMPARE(lookup.cursorPosition(), text.size());
    QCOMPARE(lookup.holdValue(), hold);
    QCOMPARE(cards().order(), QStringLiteral("v1"));
}

// The codes sit on both sides of each limit: 122 is taken and 123 is not, 46 is taken and 45 and
// 44 are not. The blank and the apostrophe are let in because names such as DE LUCA and D'AMICO
// need them.
void TestNameLookup::printableRange_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("taken");
    QTest::newRow("hyphen 45") << 45 << false;
    QTest::newRow("comma 44") << 44 << false;
    QTest::newRow("dot 46") << 46 << true;
    QTest::newRow("z 122") << 122 << true;
    QTest::newRow("brace 123") << 123 << false;
    QTest::newRow("blank") << 32 << true;
    QTest::newRow("apostrophe") << 39 << true;
    QTest::newRow("quote 34") << 34 << false;
    QTest::newRow("a grave") << 0xE0 << false;
}

void TestNameLookup::printableRange() {
    QFETCH(int, code);
    QFETCH(bool, taken);
    NameLookup lookup(cards());
    lookup.open(kLookupByName, QString());
    lookup.enterBox(LookupBox::Names);
    const NameLookup::Action action = lookup.press(code);
    // A refused key must show in both ways: the action is not Redraw, and the box, empty before,
    // stays empty.
    QCOMPARE(action == NameLookup::Action::Redraw, taken);
    QCOMPARE(lookup.text(LookupBox::Names).size(), taken ? 1 : 0);
}

void TestNameLookup::escapeReturnsToTheLastCardFound() {
    NameLookup lookup(cards());
    lookup.open(kLookupByName, QString());
    lookup.enterBox(LookupBox::Names);
    // D finds D'AMICO, DE finds the bare DE; DEX finds nothing and only moves the list on.
    type(lookup, QStringLiteral("DEX"));
    // DEX sorts after DEANGELIS, so the next key is ROSSIMARIO. That card is only where the list
    // came to rest; it does not become the one to return to.
    QCOMPARE(shownCard(cards()), QStringLiteral("ROSSI Mario"));
    QCOMPARE(lookup.press(lookup_key::Escape), NameLookup::Action::Cancelled);
    // Esc goes back to the card found for DE, not to ABATE Luca, where the lookup opened.
    QCOMPARE(shownCard(cards()), QStringLiteral("DE"));
    QCOMPARE(lookup.result(), FAIL);
    QVERIFY(lookup.text(LookupBox::Names).isEmpty());
    QVERIFY(lookup.holdValue().isEmpty());
}

void TestNameLookup::enterChoosesWhatTheTextLeftCurrent() {
    NameLookup lookup(cards());
    lookup.open(kLookupByName, QString());
    lookup.enterBox(LookupBox::Names);
    type(lookup, QStringLiteral("ROX"));
    QCOMPARE(lookup.press(lookup_key::Enter), NameLookup::Action::Chosen);
    QCOMPARE(lookup.result(), SUCCESS);
    // Enter takes the current card even though its name does not begin with the typed text.
    QCOMPARE(shownCard(cards()), QStringLiteral("VERDI Anna"));
    QVERIFY(lookup.text(LookupBox::Names).isEmpty());

    // Beyond every key Enter still chooses, with no card current: the caller shows an empty card.
    NameLookup beyond(cards());
    beyond.open(kLookupByName, QString());
    beyond.enterBox(LookupBox::Names);
    type(beyond, QStringLiteral("ZZ\r"));
    QCOMPARE(beyond.result(), SUCCESS);
    QVERIFY(!cards().onRow());
}

void TestNameLookup::tabSwitchesBoxOrderAndLabel() {
    NameLookup lookup(cards());
    lookup.open(kLookupByName, QString());
    lookup.enterBox(LookupBox::Names);
    // The blank in front belongs to this label; the one for the organisation order has none.
    QCOMPARE(lookup.orderLabel(), QStringLiteral(" per Cognome e Nome"));
    // Tab comes first, so BAN goes into the organisation box and finds BANCA, the organisation of
    // VERDI Anna.
    type(lookup, QStringLiteral("\tBAN"));
    QCOMPARE(lookup.box(), LookupBox::Organisation);
    QCOMPARE(lookup.orderLabel(), QStringLiteral("per Ente"));
    QCOMPARE(shownCard(cards()), QStringLiteral("VERDI Anna"));
    type(lookup, QStringLiteral("\tROS"));
    // Tab cleared the name box only when it went into it; the organisation box keeps its text until Tab
    // comes back to it.
    QCOMPARE(lookup.text(LookupBox::Organisation), QStringLiteral("BAN"));
    // The second return to the organisation box empties it and the hold value, while the name box
    // now keeps its ROS.
    type(lookup, QStringLiteral("\t"));
    QVERIFY(lookup.text(LookupBox::Organisation).isEmpty());
    QCOMPARE(lookup.text(LookupBox::Names), QStringLiteral("ROS"));
    QVERIFY(lookup.holdValue().isEmpty());
    // Tab keeps the card shown and brings the organisation order into force.
    QCOMPARE(shownCard(cards()), QStringLiteral("ROSSI Mario"));
    QCOMPARE(cards().order(), QStringLiteral("v2"));
    QCOMPARE(lookup.press(lookup_key::Enter), NameLookup::Action::Chosen);
    // The card table goes on in the organisation order: after COMUNE DI ROMA comes ENTE DE.
    QCOMPARE(cards().text(QStringLiteral("ente")), QStringLiteral("COMUNE DI ROMA"));
    // This step tells the two orders apart: in v1 the card after this ROSSI Mario would be his
    // homonym at ASL.
    QVERIFY(cards().next());
    QCOMPARE(cards().text(QStringLiteral("ente")), QStringLiteral("ENTE DE"));
}

void TestNameLookup::arrowsStopAtTheEndsAndRenewTheReturnCard() {
    NameLookup lookup(cards());
    lookup.open(kLookupByName, QString());
    lookup.enterBox(LookupBox::Names);
    // The lookup opens on the first card, so both Up keys have nowhere to go and must not leave
    // the table without a card.
    type(lookup, QStringLiteral("\x05\x05"));
    QCOMPARE(shownCard(cards()), QStringLiteral("ABATE Luca"));
    // Two steps down from ABATE Luca pass AB CD and reach D'AMICO Pia.
    type(lookup, QStringLiteral("\x18\x18"));
    QCOMPARE(shownCard(cards()), QStringLiteral("D'AMICO Pia"));
    // The card reached with the arrows is the one a cancel returns to.
    type(lookup, QStringLiteral("ZZ\x1b"));
    QCOMPARE(shownCard(cards()), QStringLiteral("D'AMICO Pia"));

    NameLookup atEnd(cards());
    atEnd.open(kLookupByName, QStringLiteral("VERDI"));
    atEnd.enterBox(LookupBox::Names);
    // Down on the last card stays there; only a search can leave the table beyond its end.
    type(atEnd, QStringLiteral("\x18\x18"));
    QCOMPARE(shownCard(cards()), QStringLiteral("VERDI Anna"));
    // From past the last card Up comes back to the last.
    type(atEnd, QStringLiteral("ZZ\x05"));
    QCOMPARE(shownCard(cards()), QStringLiteral("VERDI Anna"));
    // The list's own arrows move the same way without renewing the card to return to.
    atEnd.stepUp();
    QCOMPARE(shownCard(cards()), QStringLiteral("ROSSI Mario"));
    atEnd.cancel();
    QCOMPARE(shownCard(cards()), QStringLiteral("VERDI Anna"));
}

void TestNameLookup::openingPositions() {
    // On the second of two homonyms, opened with its own key, the lookup stays on it, and Esc keeps it.
    cards().setOrder(QStringLiteral("v0"));
    // The seek by id needs the v0 order; open then puts the name order into force without losing
    // the card.
    QVERIFY(cards().seek(m_ids[9]));
    NameLookup homonym(cards());
    homonym.open(kLookupByName, lookupItemOf(cards()));
    homonym.enterBox(LookupBox::Names);
    // The two homonyms share surname and first name, so only the id shows which of them is
    // current. A plain search for ROSSIMARIO would stop at the first.
    QCOMPARE(cards().integer(QStringLiteral("cnt_ide")), m_ids[9]);
    homonym.press(lookup_key::Escape);
    QCOMPARE(cards().integer(QStringLiteral("cnt_ide")), m_ids[9]);

    struct Case {
        int mode;
        const char* item;
        const char* card;
    };
    // An item is trimmed and put in capitals before the search. One that no key begins with leads
    // to the first card of the order in force, ABATE Luca by name and AB CD (ALFA) by
    // organisation. Mode 0 ignores the item VERDI and opens by name on the first card.
    const Case cases[] = {{kLookupByName, " de lu ", "DE LUCA Mario"},
                          {kLookupByName, "XYZ", "ABATE Luca"},
                          {kLookupByOrganisation, "QUES", "DE LORENZO Anna"},
                          {kLookupByOrganisation, "ZZZ", "AB CD"},
                          {0, "VERDI", "ABATE Luca"}};
    for (const Case& c : cases) {
        NameLookup lookup(cards());
        lookup.open(c.mode, QString::fromUtf8(c.item));
        QCOMPARE(shownCard(cards()), QString::fromLatin1(c.card));
        // The table keeps the order of the case before, so each opening has to set its own.
        QCOMPARE(cards().order(), c.mode == kLookupByOrganisation ? QStringLiteral("v2") : QStringLiteral("v1"));
    }
}

void TestNameLookup::cancelWithAGoneCardGoesToTheFirst() {
    NameLookup lookup(cards());
    lookup.open(kLookupByName, QStringLiteral("VERDI"));
    lookup.enterBox(LookupBox::Names);
    // Another workstation deletes the card to return to while the list is open.
    test::Station other(m_place->infoFolder());
    // This is a second table over the same folder with its own position and order, so the seek and
    // the deletion do not move the lookup's own card.
    Table& theirs = other.table(QStringLiteral("contatto"));
    theirs.setOrder(QStringLiteral("v0"));
    QVERIFY(theirs.seek(m_ids[10]));
    QVERIFY(theirs.markDeleted());
    QVERIFY(theirs.commit());
    type(lookup, QStringLiteral("ROS\x1b"));
    QCOMPARE(shownCard(cards()), QStringLiteral("ROSSI Mario"));
    // The return card was renewed by the search; after a text beyond every key it is no card at all.
    type(lookup, QStringLiteral("ZZ"));
    // Entering the box takes the current position as the one to return to. Without this line the
    // cancel would go back to the last card found; with it there is no such card, and the first
    // one is the way out.
    lookup.enterBox(LookupBox::Names);
    lookup.cancel();
    QCOMPARE(shownCard(cards()), QStringLiteral("ABATE Luca"));
}

void TestNameLookup::listWindowAroundTheCurrentCard() {
    // A deleted card is never listed.
    cards().setOrder(QStringLiteral("v0"));
    // DAMIANI sorts between D'AMICO and DE, right where the list below begins, so it would show at
    // once if deleted cards were listed.
    QVERIFY(cards().seek(m_ids[7]));
    QVERIFY(cards().markDeleted());
    QVERIFY(cards().commit());
    cards().setOrder(QStringLiteral("v1"));

    NameLookupModel model(m_place->infoBase());
    // Four rows are few enough for a couple of steps to reach the foot of the list and make it
    // scroll.
    model.setVisibleRows(4);
    // The slash marks where the surname ends, so DE with the first name Angelis reads "DE/Angelis"
    // and cannot pass for a compound surname.
    auto names = [&] {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.data(model.index(r, 0)).toString() + QLatin1Char('/') +
                       model.data(model.index(r, 1)).toString();
        return out;
    };
    // The bare DE is the first key that begins with DE. The list drawn around it starts one card
    // earlier, which puts it in row 1.
    QVERIFY(cards().seek(QStringLiteral("DE"), Table::Match::Prefix));
    model.showAround(cards());
    QCOMPARE(names(), (QStringList{"D'AMICO/Pia", "DE/", "DE LORENZO/Anna", "DE LUCA/Mario"}));
    QCOMPARE(model.currentRow(), 1);
    QCOMPARE(model.data(model.index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(128, 255, 128));
    QCOMPARE(model.data(model.index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    QCOMPARE(model.data(model.index(1, 2)).toString(), QStringLiteral("ENTE DE"));
    // A step inside the list moves the highlight; a step past its foot scrolls by one.
    cards().next();
    model.showAround(cards());
    // The list remembers what it showed: the same four cards stay and only the current row goes
    // from 1 to 2. Drawn afresh around DE LORENZO it would start at DE instead.
    QCOMPARE(model.currentRow(), 2);
    cards().next();
    model.showAround(cards());
    QCOMPARE(model.currentRow(), 3);
    cards().next();
    model.showAround(cards());
    // DE Angelis was not in the list, so D'AMICO leaves at the top and the new card comes in at
    // the foot, in row 3.
    QCOMPARE(names(), (QStringList{"DE/", "DE LORENZO/Anna", "DE LUCA/Mario", "DE/Angelis"}));
    QCOMPARE(model.currentRow(), 3);
    // At the end the list fills up with the cards before; past the end no row is current.
    cards().last();
    model.showAround(cards());
    QCOMPARE(names().last(), QStringLiteral("VERDI/Anna"));
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.currentRow(), 3);
    cards().next();
    model.showAround(cards());
    // The table stands beyond its last card here, so no row may be highlighted, yet the list still
    // ends with VERDI.
    QCOMPARE(model.currentRow(), -1);
    QCOMPARE(names().last(), QStringLiteral("VERDI/Anna"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral(" Cognome"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral(" Nome"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral(" Ente"));
    // The list follows the card table's filter.
    cards().setFilter(Filter::sameText(QStringLiteral("ente"), QStringLiteral("BANCA")));
    cards().first();
    model.showAround(cards());
    // With a single card passing the filter the list shrinks to one row; it is not filled up to
    // four.
    QCOMPARE(names(), QStringList{"VERDI/Anna"});
}

void TestNameLookup::dialogTypingDrawsListAndLine() {
    auto dialog = openDialog(kLookupByName, QStringLiteral("ROSSIMARIO"));
    QCOMPARE(dialog->windowTitle(),
             QStringLiteral("Seleziona  SCHEDA  [ INVIO/DOPPIO CLIC sulla riga: Conferma    ESC: Annulla ]"));
    auto* names = dialog->findChild<QLineEdit*>(QStringLiteral("SearchNames"));
    auto* organisation = dialog->findChild<QLineEdit*>(QStringLiteral("SearchOrganisation"));
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("OrderLabel"));
    auto* line = dialog->findChild<QLineEdit*>(QStringLiteral("CurrentCard"));
    auto* list = dialog->findChild<QTableView*>(QStringLiteral("CardList"));
    // The pointers are used right below. A renamed widget gives a null pointer, and QVERIFY then
    // ends the test instead of letting it crash.
    QVERIFY(names && organisation && label && line && list);
    QVERIFY(names->hasFocus());
    // The opening item is the key ROSSIMARIO, which both homonyms have; the line shows the one at
    // COMUNE DI ROMA.
    QCOMPARE(line->text(), QStringLiteral("ROSSI Mario  / COMUNE DI ROMA"));

    // The letters appear as capitals and the closing hyphen is dropped, which leaves four
    // characters and the cursor at 4.
    QTest::keyClicks(names, QStringLiteral("de l-"));
    QCOMPARE(names->text(), QStringLiteral("DE L"));
    QCOMPARE(names->cursorPosition(), 4);
    QCOMPARE(line->text(), QStringLiteral("DE LORENZO Anna  / QUESTURA"));
    QCOMPARE(label->text(), QStringLiteral(" per Cognome e Nome"));
    // The row is asked of the model, so the checks hold wherever in the list the card comes to
    // stand.
    const int current = dialog->model().currentRow();
    QVERIFY(current >= 0);
    QCOMPARE(list->model()->index(current, 0).data().toString(), QStringLiteral("DE LORENZO"));
    QCOMPARE(list->model()->index(current, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(128, 255, 128));
    QVERIFY(list->horizontalHeader()->sectionResizeMode(0) == QHeaderView::Fixed);
    QVERIFY(!list->horizontalHeader()->sectionsMovable());

    // Tab has to reach the lookup as a key and move the focus too, or the letters that follow
    // would go on into the name box.
    QTest::keyClick(names, Qt::Key_Tab);
    QVERIFY(organisation->hasFocus());
    QCOMPARE(label->text(), QStringLiteral("per Ente"));
    QTest::keyClicks(organisation, QStringLiteral("ban"));
    QCOMPARE(organisation->text(), QStringLiteral("BAN"));
    QCOMPARE(line->text(), QStringLiteral("VERDI Anna  / BANCA"));
    QTest::keyClick(organisation, Qt::Key_Backspace);
    QCOMPARE(organisation->text(), QStringLiteral("BA"));
    // Ctrl with a letter is no text for the box.
    QTest::keyClick(organisation, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(organisation->text(), QStringLiteral("BA"));
}

void TestNameLookup::dialogEscapeEnterAndCloseBox() {
    {
        // The braces destroy each dialog before the next one opens, so no two of them work on the
        // card table at once.
        auto dialog = openDialog(kLookupByName, QStringLiteral("VERDIANNA"));
        auto* names = dialog->findChild<QLineEdit*>(QStringLiteral("SearchNames"));
        QTest::keyClicks(names, QStringLiteral("dam"));
        QTest::keyClick(names, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->lookupResult().result, FAIL);
        // DAM found DAMIANI Ugo, so Esc returns there and not to VERDI Anna, where the dialog
        // opened.
        QCOMPARE(shownCard(cards()), QStringLiteral("DAMIANI Ugo"));
    }
    {
        auto dialog = openDialog(kLookupByName, QStringLiteral("VERDIANNA"));
        auto* names = dialog->findChild<QLineEdit*>(QStringLiteral("SearchNames"));
        QTest::keyClicks(names, QStringLiteral("ab"));
        QTest::keyClick(names, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->lookupResult().result, SUCCESS);
        // ABATELUCA is the first key beginning with AB; the result names its card by id.
        QCOMPARE(dialog->lookupResult().cardId, m_ids[3]);
    }
    {
        // The close box: nothing chosen, and the card current at that moment stays.
        auto dialog = openDialog(kLookupByName, QStringLiteral("VERDIANNA"));
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("SearchNames")), QStringLiteral("DE "));
        dialog->close();
        QCOMPARE(dialog->lookupResult().result, FAIL);
        QCOMPARE(shownCard(cards()), QStringLiteral("DE LORENZO Anna"));
    }
}

void TestNameLookup::dialogListMouseAndHeading() {
    auto dialog = openDialog(kLookupByName, QStringLiteral("DE"));
    auto* names = dialog->findChild<QLineEdit*>(QStringLiteral("SearchNames"));
    auto* list = dialog->findChild<QTableView*>(QStringLiteral("CardList"));
    auto* line = dialog->findChild<QLineEdit*>(QStringLiteral("CurrentCard"));
    // ROS makes the first ROSSI Mario current, so the Down key below has the homonym as its next
    // card.
    QTest::keyClicks(names, QStringLiteral("ROS"));

    // Arrows in the list move one card at a time.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(shownCard(cards()), QStringLiteral("ROSSI Mario"));
    // The name is the same before and after the step; only the id proves that the card changed.
    QCOMPARE(cards().integer(QStringLiteral("cnt_ide")), m_ids[9]);

    // The " Ente" heading clears the name box and puts the focus into it.
    QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(list->horizontalHeader()->sectionViewportPosition(2) + 5, 5));
    QVERIFY(names->text().isEmpty());
    QVERIFY(names->hasFocus());

    // A click on a row makes its card current; a double click chooses it.
    const QRect first = list->visualRect(list->model()->index(0, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    const QString firstCard = list->model()->index(0, 0).data().toString();
    QCOMPARE(cards().text(QStringLiteral("cognome")), firstCard);
    // The blank after the surname keeps a longer surname with the same beginning from passing, as
    // DE LUCA would for DE L.
    QVERIFY(line->text().startsWith(firstCard + QLatin1Char(' ')));
    const QRect second = list->visualRect(list->model()->index(1, 1));
    // The surname is read beforehand, because the double click closes the dialog.
    const QString secondCard = list->model()->index(1, 0).data().toString();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->lookupResult().result, SUCCESS);
    QCOMPARE(cards().text(QStringLiteral("cognome")), secondCard);
}

// The include that follows is needed because the Q_OBJECT class is defined in a .cpp file, so its
// generated code has to be compiled in with it.
QTEST_MAIN(TestNameLookup)
#include "test_name_lookup.moc"
