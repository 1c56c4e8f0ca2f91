// Browsing a card file with a damaged page: the user is told that the information base needs its verification,
// never that the last card was reached.
#include "cards/card_browsing.h"
#include "core/session.h"
#include "infobase/connection/paths.h"
#include "support/damage.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QTest>

using namespace zev;

class TestCardReadFailure : public QObject {
    Q_OBJECT
private slots:
    void steppingIntoADamagedPage_data() {
        QTest::addColumn<bool>("forward");
        QTest::newRow("next") << true;
        QTest::newRow("previous") << false;
    }
    void steppingIntoADamagedPage() {
        QFETCH(bool, forward);
        test::Workplace w;
        QVERIFY(w.open());
        const int total = 120;
        for (int i = 0; i < total; ++i)
            w.addCard({{QStringLiteral("cognome"), QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'))},
                       {QStringLiteral("note"), QString(300, QLatin1Char('n'))}});
        w.close();
        QVERIFY(test::damageTablePage(paths::infoBaseFile(w.infoFolder()), QStringLiteral("contatto")) > 0);
        QVERIFY(w.open());
        Table& cards = w.cards();
        Session session;
        openCardFile(cards, session);
        cards.setOrder(QString());
        QVERIFY(forward ? cards.first() : cards.last());
        TestPrompter prompter;
        prompter.expectAny();
        int steps = 0;
        while (steps < total && (forward ? showNextCard(cards, prompter) : showPreviousCard(cards, prompter))) ++steps;
        QVERIFY(steps < total - 1);
        QVERIFY(prompter.verifyDone());
        const auto& shown = prompter.prompts().last();
        QCOMPARE(shown.icon, PromptIcon::Stop);
        // The reason alone: SQLite's own words go to the diagnostics.
        QCOMPARE(shown.text, QStringLiteral("Base Informativa danneggiata: eseguire la verifica."));
        // The card shown before stays shown.
        QVERIFY(cards.onRow());
    }
};

QTEST_MAIN(TestCardReadFailure)
#include "test_card_read_failure.moc"
