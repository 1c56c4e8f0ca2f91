// The event status summary: its counts over the stored cards invited to the event, and the window that shows
// them (0 rather than nothing when no card is invited).
#include "events/event_status.h"
#include "events/ui/event_status_dialog.h"
#include "infobase/infobase.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zev;
using namespace zev::test;

// counts() asks eventCounts() directly, while the two window tests go through EventStatusDialog
// and read its fields by object name. Each test opens a Workplace of its own, so cards from one
// row of the table never add to the counts of the next.
class TestEventStatus : public QObject {
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void noCardInvitedShowsZero();
    void windowShowsTheEventAndCloses();
};

void TestEventStatus::counts_data() {
    QTest::addColumn<QList<QVariantMap>>("cards");
    QTest::addColumn<QList<qint64>>("expected"); // invited, positive, negative, participants of event 7
    using Cards = QList<QVariantMap>;
    // Three cards are invited, two accept and one declines; the participants are 3 + 2 = 5, the
    // declining card adding none.
    QTest::newRow("two invited with 3 and 2 persons") << Cards{{{"e07", 1}, {"ce07", 1}, {"np07", 3}},
                                                               {{"e07", 1}, {"ce07", 1}, {"np07", 2}},
                                                               {{"e07", 1}, {"cn07", 1}}}
                                                      << QList<qint64>{3, 2, 1, 5};
    // The second card accepts for 4 persons and the third declines, but neither has e07 set. Only
    // the first card counts, so the result is 1, 0, 0, 0.
    QTest::newRow("answers without invitation add nothing")
        << Cards{{{"e07", 1}}, {{"ce07", 1}, {"np07", 4}}, {{"cn07", 1}}} << QList<qint64>{1, 0, 0, 0};
    QTest::newRow("other events do not count")
        << Cards{{{"e01", 1}, {"ce01", 1}, {"np01", 2}}, {{"e08", 1}, {"cn08", 1}}} << QList<qint64>{0, 0, 0, 0};
}

void TestEventStatus::counts() {
    QFETCH(QList<QVariantMap>, cards);
    QFETCH(QList<qint64>, expected);
    Workplace place;
    QVERIFY(place.open());
    // The map is taken by value because a surname is added to it before the card is stored.
    for (QVariantMap card : cards) {
        card.insert(QStringLiteral("cognome"), QStringLiteral("X"));
        QVERIFY(place.addCard(card) > 0);
    }
    // A deleted card never counts, and neither does a change this workstation has not stored.
    place.addCard({{"cognome", "DELETED"}, {"e07", 1}, {"ce07", 1}, {"np07", 9}});
    Table& t = place.cards();
    // This marks the row the table stands on, which has to be the card just added. If addCard()
    // left the table elsewhere, one of the counted cards would be deleted instead.
    QVERIFY(t.markDeleted());
    QVERIFY(t.commit());
    QVERIFY(t.first());
    // These three values are set and not committed. If they leaked into the summary, the 50
    // persons alone would exceed the participants expected in any row of the table.
    QVERIFY(t.setValue(QStringLiteral("e07"), 1));
    QVERIFY(t.setValue(QStringLiteral("ce07"), 1));
    QVERIFY(t.setValue(QStringLiteral("np07"), 50));
    DbResult r;
    // The counts come from the database itself rather than from the open table. The result is
    // passed out separately, so that a failed query is not mistaken for an event with no
    // invitations.
    const EventStatus s = eventCounts(*place.infoBase().container(), 7, &r);
    QVERIFY(r.ok());
    QCOMPARE((QList<qint64>{s.invited, s.positive, s.negative, s.participants}), expected);
}

void TestEventStatus::noCardInvitedShowsZero() {
    Workplace place;
    QVERIFY(place.open());
    // The card answers for 2 persons without being invited, so there is something stored for event
    // 3 and all four fields must still show 0.
    place.addCard({{"cognome", "X"}, {"ce03", 1}, {"np03", 2}});
    TestPrompter prompter;
    EventStatusDialog dialog(place.infoBase(), prompter, 3, QString(), {});
    dialog.show();
    for (const char* name : {"Inviti", "ConfermePositive", "ConfermeNegative", "Partecipanti"}) {
        auto* field = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
        QVERIFY2(field, name);
        QCOMPARE(field->text(), QStringLiteral("0"));
        QVERIFY(field->isReadOnly());
    }
    QVERIFY(prompter.verifyDone());
}

void TestEventStatus::windowShowsTheEventAndCloses() {
    Workplace place;
    QVERIFY(place.open());
    Table& g = place.table(QStringLiteral("gmemory"));
    // setValue() below works on the current row, so the table is placed on its first one unless it
    // already stands on a row.
    if (!g.onRow()) g.first();
    g.setValue(QStringLiteral("de07"), QStringLiteral("  Concerto di Natale  "));
    QVERIFY(g.commit());
    place.addCard({{"cognome", "X"}, {"e07", 1}, {"ce07", 1}, {"np07", 4}});
    place.addCard({{"cognome", "Y"}, {"e01", 1}, {"ce01", 1}, {"np01", 1}});
    TestPrompter prompter;
    int checks = 0;
    EventStatusDialog dialog(place.infoBase(), prompter, 7, QString(), [&] { ++checks; });
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Situazione Evento"));
    // Until the dialog is shown the heading holds a neutral word. Showing it brings in the event's
    // name, trimmed of the blanks stored around it.
    QCOMPARE(dialog.findChild<QLabel*>("heading")->text(), QStringLiteral("Evento"));
    dialog.show();
    QCOMPARE(dialog.findChild<QLabel*>("heading")->text(), QStringLiteral("Concerto di Natale"));
    // The card invited to event 1 must stay out: one invitation and 4 participants, not two and 5.
    QCOMPARE(dialog.findChild<QLineEdit*>("Inviti")->text(), QStringLiteral("1"));
    QCOMPARE(dialog.findChild<QLineEdit*>("Partecipanti")->text(), QStringLiteral("4"));
    QCOMPARE(dialog.findChild<QLabel*>("version")->text(), QStringLiteral("Versione 2.7 - Ult. Agg.: 20/05/2013"));
    auto* exit = dialog.findChild<QPushButton*>("exit");
    QCOMPARE(exit->text(), QStringLiteral("Alt+&X"));
    QCOMPARE(exit->toolTip(), QStringLiteral("Chiude"));
    exit->click();
    // The callback given to the constructor has run exactly once by the time the exit button has
    // closed the window.
    QCOMPARE(checks, 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QVERIFY(prompter.verifyDone());
}

QTEST_MAIN(TestEventStatus)
#include "test_event_status.moc"
