// Two workstations, two processes, modifying the same card: the one that confirms second is told, keeps what it
// typed and stays in its edit; its Cancel then shows what the other one stored.
#include "test_card_fixture.h"

using namespace zev;
using namespace zev::test;

// Runs a card form in this process against a worker process on the same information base and
// checks what each sees of the other's stored changes. In the two editing tests both work on one
// card and the second to confirm is refused, once in the form and once in the worker. The last
// test only adds cards from the worker while the form stands at the end of the file. The order of
// the steps between the processes is what each test is about, so every worker result is awaited
// before the form goes on.
class TestCardWorkstations : public QObject {
    Q_OBJECT
private slots:
    void secondConfirmKeepsTheChangesOnScreen();
    void otherWorkstationConfirmingSecondIsRefused();
    void cardsStoredElsewhereReachedFromAnEmptyFile();
};

void TestCardWorkstations::secondConfirmKeepsTheChangesOnScreen() {
    CardDesk d;
    QVERIFY(d.valid);
    const qint64 n = d.place.addCard("ROSSI", "Mario");
    d.open();
    d.click("ModifyEntity");
    d.type("nome", "Maria");
    d.tick("e01");
    d.type("nt01", "in prima fila");

    // The worker runs to its end here, between the start of the edit and its confirmation, so the
    // card on disk is already newer than the one the form began with.
    const QStringList other = runWorker({QStringLiteral("cardedit"), d.place.infoFolder(), QString::number(n),
                                         QStringLiteral("nome"), QStringLiteral("Marta")});
    QVERIFY2(other.contains(QStringLiteral("STORED")), qPrintable(other.join(QLatin1Char('|'))));

    const QString failure =
        QStringLiteral("Registrazione modifiche momentaneamente non possibile.\rRiprovare più tardi ...\rMotivo: un'altra stazione di lavoro ha modificato la scheda nel frattempo.");
    d.prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"), failure);
    // While a card is being edited, PreviousEntity confirms and NextEntity cancels; outside an
    // edit, NextEntity steps to the next card.
    d.click("PreviousEntity");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.form->state(), CardFormState::Editing);
    // The refused confirmation leaves the edit's session level open. It returns to 0 only with the
    // cancel below.
    QCOMPARE(d.place.session().depth(), 1);
    QCOMPARE(d.menuContexts, QStringList{"BASE_BASE"});
    QCOMPARE(d.text("nome"), QStringLiteral("Maria"));
    QVERIFY(d.widget<QCheckBox>("e01")->isChecked());
    QCOMPARE(d.text("nt01"), QStringLiteral("in prima fila"));
    // Confirming again cannot overwrite the other workstation's change either.
    d.prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"), failure);
    d.click("PreviousEntity");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.form->state(), CardFormState::Editing);

    d.click("NextEntity");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.form->state(), CardFormState::Looking);
    QCOMPARE(d.place.session().depth(), 0);
    // Cancelling reads the card again instead of restoring the values from before the edit: those
    // would show Mario.
    QCOMPARE(d.text("nome"), QStringLiteral("Marta"));
    QVERIFY(!d.widget<QCheckBox>("e01")->isChecked());
    QCOMPARE(d.text("nt01"), QString());
    // Reads through a separate station, so these values come from the store and not from the form.
    // The name and modifyby are the worker's, and e01 is 0 because the tick was never stored.
    Station check(d.place.infoFolder());
    QCOMPARE(check.storedCard(n, QStringLiteral("nome")).toString(), QStringLiteral("Marta"));
    QCOMPARE(check.storedCard(n, QStringLiteral("modifyby")).toString(), QStringLiteral("SECONDA"));
    QCOMPARE(check.storedCard(n, QStringLiteral("e01")).toLongLong(), 0);
}

void TestCardWorkstations::otherWorkstationConfirmingSecondIsRefused() {
    CardDesk d;
    QVERIFY(d.valid);
    const qint64 n = d.place.addCard("ROSSI", "Mario");
    d.open();
    Worker other({QStringLiteral("cardedit"), d.place.infoFolder(), QString::number(n), QStringLiteral("nome"),
                  QStringLiteral("Marta"), QStringLiteral("wait")});
    // READY must be read before the form starts its edit. It shows that the worker has reached its
    // waiting point, and it will not confirm until it gets GO.
    QCOMPARE(other.readLine(), QStringLiteral("READY"));
    d.click("ModifyEntity");
    d.type("nome", "Maria");
    d.click("PreviousEntity");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.form->state(), CardFormState::Looking);
    other.send(QStringLiteral("GO"));
    // The worker prints the prompt on one line, with a slash where the form's message has a
    // carriage return.
    QCOMPARE(other.readLine(), QStringLiteral("PROMPT Messaggio per l'Utente|Registrazione modifiche momentaneamente "
                                              "non possibile./Riprovare più tardi .../Motivo: un'altra stazione di lavoro ha modificato la scheda nel frattempo."));
    QCOMPARE(other.readLine(), QStringLiteral("FAILED"));
    // The name the worker reports after its refusal is the form's, so Marta did not overwrite
    // Maria.
    QCOMPARE(other.readLine(), QStringLiteral("NOW Maria"));
    QCOMPARE(other.finish(), 3);
}

// The form opened on an empty card file stands past the end; cards another workstation stores meanwhile are
// there at the next step, and the steps after it walk them.
void TestCardWorkstations::cardsStoredElsewhereReachedFromAnEmptyFile() {
    CardDesk d;
    QVERIFY(d.valid);
    d.open();
    QCOMPARE(d.shownNumber(), 0);
    const QStringList other =
        runWorker({QStringLiteral("add"), d.place.infoFolder(), QStringLiteral("3"), QStringLiteral("NUOVA")});
    QVERIFY2(other.contains(QStringLiteral("DONE")), qPrintable(other.join(QLatin1Char('|'))));

    d.click("NextEntity");
    QVERIFY(d.prompter.verifyDone());
    // The worker numbers its cards from 0 in nome, so 0, 1, 2 shows that the steps reach each new
    // card in turn, beginning with the first.
    QCOMPARE(d.text("nome"), QStringLiteral("0"));
    d.click("NextEntity");
    QCOMPARE(d.text("nome"), QStringLiteral("1"));
    d.click("NextEntity");
    QCOMPARE(d.text("nome"), QStringLiteral("2"));
    d.expectStop(QStringLiteral("Ultima Scheda dell'Archivio"));
    d.click("NextEntity");
    QVERIFY(d.prompter.verifyDone());
    // A step past the end leaves the last card on screen.
    QCOMPARE(d.text("nome"), QStringLiteral("2"));

    // Standing on the last card, a card stored after it elsewhere is the next one.
    QVERIFY(runWorker({QStringLiteral("add"), d.place.infoFolder(), QStringLiteral("1"), QStringLiteral("ZETA")})
                .contains(QStringLiteral("DONE")));
    // The earlier message about the last card is not remembered: the step looks in the file again
    // and finds ZETA.
    d.click("NextEntity");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.text("cognome"), QStringLiteral("ZETA"));
}

QTEST_MAIN(TestCardWorkstations)
#include "test_card_workstations.moc"
