// The mail list of an event: its groups of 30 and 31 addresses with their header lines, the cards it selects
// (distinct addresses, Alt+X against Alt+A, never a deleted or uninvited card) and the cart it replaces.
#include "cards/mail_list.h"
#include "test_card_fixture.h"

#include <QPlainTextEdit>

using namespace zev;
using namespace zev::test;

namespace {

QStringList numbered(int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("p%1@ente.it").arg(i, 3, 10, QLatin1Char('0'));
    return out;
}

// The expected heading is spelled out here, not taken from the code under test: the group number,
// 87 hyphens and a bare carriage return, with no line feed.
QString header(int group) {
    return QStringLiteral("Gruppo %1 ").arg(group) + QString(87, QLatin1Char('-')) + QLatin1Char('\r');
}

} // namespace

// groups checks the text layout alone, selection the choice of addresses, and the last two slots
// the whole path through the prompt and the session's cart.
class TestMailList : public QObject {
    Q_OBJECT
private slots:
    void groups_data();
    void groups();
    void selection_data();
    void selection();
    void replacesTheCart();
    void storedCardsOnly();
};

// The sizes column gives how many addresses each group holds, in order. The first group takes 30
// and the later ones 31, so 61 addresses fill two groups exactly and the 62nd opens a third.
void TestMailList::groups_data() {
    QTest::addColumn<int>("addresses");
    QTest::addColumn<QList<int>>("sizes");
    // An empty list still yields one group, a header with nothing under it, hence a single size of
    // 0 and not an empty list of sizes.
    QTest::newRow("none") << 0 << QList<int>{0};
    QTest::newRow("30") << 30 << QList<int>{30};
    QTest::newRow("31") << 31 << QList<int>{30, 1};
    QTest::newRow("61") << 61 << QList<int>{30, 31};
    QTest::newRow("62") << 62 << QList<int>{30, 31, 1};
}

void TestMailList::groups() {
    QFETCH(int, addresses);
    QFETCH(QList<int>, sizes);
    const QStringList all = numbered(addresses);
    QString expected;
    int from = 0;
    // Rebuilds the expected text group by group, with from as the running offset. For 62 addresses
    // the slices are mid(0, 30), mid(30, 31) and mid(61, 1).
    for (int g = 0; g < sizes.size(); ++g) {
        // Three carriage returns stand between groups, not after the last one.
        if (g > 0) expected += QStringLiteral("\r\r\r");
        expected += header(g + 1) + all.mid(from, sizes[g]).join(QStringLiteral(", "));
        from += sizes[g];
    }
    const QString text = mailListText(all);
    QCOMPARE(text, expected);
    QVERIFY(!text.contains(QLatin1Char('\n')));
    // Only the empty list ends in a carriage return, because there the header is the last thing
    // written.
    QCOMPARE(text.endsWith(QLatin1Char('\r')), addresses == 0);
    QCOMPARE(mailListCountMessage(addresses),
             QStringLiteral("La MAIL LIST per l'evento creata ha %1 elementi.").arg(addresses));
}

void TestMailList::selection_data() {
    QTest::addColumn<bool>("onlyUnanswered");
    QTest::addColumn<QStringList>("expected");
    // Cards A, B and C share one address once blanks and capitals are set aside, so it appears
    // once, in the spelling of the first card.
    QTest::newRow("Alt+A: every invitee") << false << QStringList{"a@x.it", "d@x.it", "e@x.it"};
    // D has ce02 and E has cn02, so both have answered event 2 and drop out, which leaves the
    // address shared by A, B and C.
    QTest::newRow("Alt+X: who has not answered") << true << QStringList{"a@x.it"};
}

void TestMailList::selection() {
    QFETCH(bool, onlyUnanswered);
    QFETCH(QStringList, expected);
    Workplace place;
    QVERIFY(place.open());
    place.addCard({{"cognome", "A"}, {"e02", 1}, {"email", "a@x.it"}});
    place.addCard({{"cognome", "B"}, {"e02", 1}, {"email", "  a@x.it  "}}); // the same address, with blanks
    place.addCard({{"cognome", "C"}, {"e02", 1}, {"email", "A@X.IT"}});     // the same address, in capitals
    place.addCard({{"cognome", "D"}, {"e02", 1}, {"ce02", 1}, {"np02", 2}, {"email", "d@x.it"}});
    place.addCard({{"cognome", "E"}, {"e02", 1}, {"cn02", 1}, {"email", "e@x.it"}});
    place.addCard({{"cognome", "F"}, {"ce02", 1}, {"cn02", 0}, {"email", "f@x.it"}}); // answered, never invited
    place.addCard({{"cognome", "H"}, {"e02", 1}, {"email", "   "}});
    place.addCard({{"cognome", "I"}, {"e01", 1}, {"email", "i@x.it"}}); // another event
    // G goes in last because markDeleted below takes no key: it acts on the card the table stands
    // on. G is invited and unanswered, so being deleted is all that keeps it out of both lists.
    place.addCard({{"cognome", "G"}, {"e02", 1}, {"email", "g@x.it"}});
    Table& cards = place.cards();
    QVERIFY(cards.markDeleted());
    QVERIFY(cards.commit());
    DbResult r;
    const QStringList got = mailListAddresses(*place.infoBase().container(), 2, onlyUnanswered, &r);
    QVERIFY(r.ok());
    QCOMPARE(got, expected);
}

// 31 cards are the fewest that need a second group, so one run covers the header, the separator
// and the replaced cart.
void TestMailList::replacesTheCart() {
    Workplace place;
    QVERIFY(place.open());
    for (int i = 1; i <= 31; ++i)
        place.addCard({{"cognome", QStringLiteral("P%1").arg(i)},
                       {"e09", 1},
                       {"email", QStringLiteral("p%1@e.it").arg(i, 2, 10, QLatin1Char('0'))}});
    Session session;
    session.gs_toemaillist = QStringLiteral("vecchio@e.it,altro@e.it");
    TestPrompter prompter;
    QStringList asked;
    prompter.expect(PromptIcon::Stop, QStringLiteral("ATTENZIONE !!!"),
                    QStringLiteral("La MAIL LIST per l'evento creata ha 31 elementi."));
    // None of these cards holds an answer for event 9, so both choices in the question would
    // select the same 31. The lambda records the question so that its wording can be compared
    // afterwards.
    QVERIFY(makeEventMailList(
        *place.infoBase().container(), session, prompter,
        [&](const QString& q) {
            asked << q;
            return FAIL;
        },
        9));
    QVERIFY(prompter.verifyDone());
    QCOMPARE(
        asked,
        QStringList{"Alt+X = Considera sono quelli che NON HANNO CONFERMATO\rAlt+A = Considera tutti gli invitati"});
    QVERIFY(session.gs_toemaillist.startsWith(header(1) + QStringLiteral("p01@e.it, p02@e.it")));
    // The 31st address stands alone in group 2, as in the "31" row of groups_data.
    QVERIFY(session.gs_toemaillist.endsWith(QStringLiteral("\r\r\r") + header(2) + QStringLiteral("p31@e.it")));
    QVERIFY(!session.gs_toemaillist.contains(QStringLiteral("vecchio")));
}

void TestMailList::storedCardsOnly() {
    CardDesk d;
    QVERIFY(d.valid);
    d.place.addCard({{"cognome", "ALFA"}, {"e04", 1}, {"email", "alfa@x.it"}});
    d.place.addCard({{"cognome", "BETA"}, {"email", "beta@x.it"}});
    d.open();
    QCOMPARE(d.text("cognome"), QStringLiteral("BETA"));
    // BETA is invited on screen but not stored so: the list reads the stored cards.
    d.click("ModifyEntity");
    d.tick("e04");
    d.answers = {SUCCESS};
    // The count is 1 for ALFA. It would be 2 if the tick just set on the screen were taken into
    // account.
    d.expectStop(QStringLiteral("La MAIL LIST per l'evento creata ha 1 elementi."));
    // The new list already stands in the cart box behind the count message.
    const QString shownList =
        QStringLiteral("Gruppo 1 ") + QString(87, QLatin1Char('-')) + QStringLiteral("\nalfa@x.it");
    QString behindMessage;
    // The callback runs while the message is up and merely copies the box's text; the comparison
    // waits until the click has returned.
    d.prompter.whileShown = [&](const TestPrompter::Prompt&) {
        behindMessage = d.widget<QPlainTextEdit>("DstList")->toPlainText();
    };
    d.click("ml04");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(behindMessage, shownList);
    // The session keeps the carriage return after the header, while toPlainText gives a line feed
    // at the same place, so the two expected strings differ.
    QCOMPARE(d.session.gs_toemaillist, header(1) + QStringLiteral("alfa@x.it"));
    QCOMPARE(d.widget<QPlainTextEdit>("DstList")->toPlainText(), shownList);
    // Making the list neither confirms nor drops the edit in progress: the form stays in Editing
    // and the unsaved tick is still there.
    QCOMPARE(d.form->state(), CardFormState::Editing);
    QVERIFY(d.widget<QCheckBox>("e04")->isChecked());
}

QTEST_MAIN(TestMailList)
#include "test_mail_list.moc"
