// The e-mail cart: addresses added card by card (after a mail list too), emptied with its message, copied with its
// notice, and the cart box that shows it.
#include "cards/email_cart.h"
#include "cards/ui/email_cart_box.h"
#include "core/session.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

using namespace zev;

namespace {

const QString kHyphens(87, u'-');
const QString kGroup1 = QStringLiteral("Gruppo 1 ") + kHyphens + u'\r';

} // namespace

class EmailCartTest : public QObject {
    Q_OBJECT
private slots:
    void addsAnAddress_data();
    void addsAnAddress();
    void addsTheCurrentCardsAddress();
    void emptiesTheCart();
    void copiesTheCart();
    void cartBoxShowsLineBreaks();
};

void EmailCartTest::addsAnAddress_data() {
    QTest::addColumn<QString>("cart");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty cart") << ""
                                << "mario@ente.it"
                                << "mario@ente.it";
    QTest::newRow("blank cart") << "   "
                                << "mario@ente.it"
                                << "mario@ente.it";
    QTest::newRow("second address") << "mario@ente.it"
                                    << "anna@ente.it"
                                    << "mario@ente.it,anna@ente.it";
    QTest::newRow("same address twice") << "mario@ente.it"
                                        << "mario@ente.it"
                                        << "mario@ente.it,mario@ente.it";
    QTest::newRow("address trimmed") << "mario@ente.it  "
                                     << "  anna@ente.it "
                                     << "mario@ente.it,anna@ente.it";
    QTest::newRow("empty address") << "mario@ente.it"
                                   << "   "
                                   << "mario@ente.it";
    QTest::newRow("after a mail list") << kGroup1 + "a@x.it, b@y.it"
                                       << "c@z.it" << kGroup1 + "a@x.it, b@y.it,c@z.it";
    // A mail list without addresses is its header line and line break: the address goes below it.
    QTest::newRow("after an empty mail list") << kGroup1 << "c@z.it" << kGroup1 + ",c@z.it";
}

void EmailCartTest::addsAnAddress() {
    QFETCH(QString, cart);
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QCOMPARE(cartWithAddress(cart, address), expected);
}

void EmailCartTest::addsTheCurrentCardsAddress() {
    test::Workplace place;
    QVERIFY(place.open());
    Session session;
    place.addCard({{"cognome", "ROSSI"}, {"nome", "Mario"}, {"email", "  mario@ente.it "}});
    QVERIFY(addCardToEmailCart(session, place.cards()));
    QVERIFY(addCardToEmailCart(session, place.cards()));
    QCOMPARE(session.gs_toemaillist, QStringLiteral("mario@ente.it,mario@ente.it"));

    // What the form shows counts, an edit not yet confirmed included; a card without address adds nothing.
    QVERIFY(place.cards().setValue("email", QString()));
    QVERIFY(!addCardToEmailCart(session, place.cards()));
    QCOMPARE(session.gs_toemaillist, QStringLiteral("mario@ente.it,mario@ente.it"));
}

void EmailCartTest::emptiesTheCart() {
    TestPrompter prompter;
    Session session;
    session.gs_toemaillist = kGroup1 + "a@x.it";
    int promptsWhenRedrawn = -1;
    prompter.expect(PromptIcon::Stop, "ATTENZIONE !!!", "Carrello lista email svuotato.");
    QVERIFY(emptyEmailCart(session, prompter, [&] { promptsWhenRedrawn = int(prompter.prompts().size()); }));
    QCOMPARE(session.gs_toemaillist, QString());
    // The box already shows the empty cart when the message appears.
    QCOMPARE(promptsWhenRedrawn, 0);

    // An empty cart stays empty, without a message and without a redraw.
    bool redrawn = false;
    QVERIFY(!emptyEmailCart(session, prompter, [&] { redrawn = true; }));
    QVERIFY(!redrawn);
    QVERIFY(prompter.verifyDone());
    QCOMPARE(prompter.prompts().size(), 1);
}

void EmailCartTest::copiesTheCart() {
    TestPrompter prompter;
    FakeClipboard clipboard;
    Session session;
    QVERIFY(!copyEmailCart(session, clipboard, prompter));
    QCOMPARE(clipboard.setCount(), 0);
    QVERIFY(prompter.notices().isEmpty());

    session.gs_toemaillist = kGroup1 + "a@x.it, b@y.it,c@z.it";
    QVERIFY(copyEmailCart(session, clipboard, prompter));
    QCOMPARE(clipboard.text(), session.gs_toemaillist);
    QCOMPARE(prompter.notices().size(), 1);
    QCOMPARE(prompter.notices().first().text, QStringLiteral("Lista delle email copiata negli APPUNTI..."));
    QCOMPARE(prompter.notices().first().timeoutMs, 3000);
    QVERIFY(prompter.verifyDone());
}

void EmailCartTest::cartBoxShowsLineBreaks() {
    QWidget form;
    QPlainTextEdit* box = createEmailCartBox(&form);
    QCOMPARE(box->objectName(), QStringLiteral("DstList"));
    QVERIFY(box->isReadOnly());
    Session session;
    session.gs_toemaillist = kGroup1 + "a@x.it, b@y.it\r\r\rGruppo 2 " + kHyphens + "\rc@z.it";
    showEmailCart(box, session);
    QCOMPARE(box->document()->blockCount(), 6);
    QCOMPARE(box->document()->findBlockByNumber(1).text(), QStringLiteral("a@x.it, b@y.it"));
    QCOMPARE(box->document()->findBlockByNumber(5).text(), QStringLiteral("c@z.it"));
}

QTEST_MAIN(EmailCartTest)
#include "test_email_cart.moc"
