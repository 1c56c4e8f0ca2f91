// The checks on the event slots when a modification is confirmed: the table of combinations, and on the form
// that a refusal stores nothing and keeps the edit, while events 6 to 10 and new cards are never checked.
#include "cards/slot_checks.h"
#include "infobase/tables/row.h"
#include "test_card_fixture.h"

using namespace zev;
using namespace zev::test;

namespace {

// The %1 is filled with the Italian ordinal at each use. arg returns a new string, so the constant
// can serve for several events.
const QString kPositiveWithoutPersons = QStringLiteral(
    "La conferma positiva per il %1 evento non ha un numero di persone specificato. Inserire il numero di persone.");

// Wording for events 2 to 5. Event 1 has a differently phrased message, which is why the table
// below keeps it in a string of its own.
QString bothAnswers(const char* ordinal) {
    return QStringLiteral("La conferma per il %1 evento sono incongruenti. Scegliere una sola opzione.")
        .arg(QLatin1String(ordinal));
}

} // namespace

class TestSlotChecks : public QObject {
    Q_OBJECT
private slots:
    void combinations_data();
    void combinations();
    void refusalKeepsTheEdit();
    void laterEventsAreStoredAsEntered();
    void newCardIsNotChecked();
};

// Each row gives the fields set on an otherwise untouched card and the message expected. An empty
// message means that the combination is accepted.
void TestSlotChecks::combinations_data() {
    QTest::addColumn<QVariantMap>("fields");
    QTest::addColumn<QString>("message");
    const QString first =
        QStringLiteral("Le conferme per il primo evento sono incongruenti. Scegliere una sola opzione.");
    QTest::newRow("nothing ticked") << QVariantMap{} << QString();
    QTest::newRow("invited, no answer yet") << QVariantMap{{"e01", 1}} << QString();
    QTest::newRow("positive with persons") << QVariantMap{{"e01", 1}, {"ce01", 1}, {"np01", 2}} << QString();
    // A negative answer needs neither an invitation nor a number of persons.
    QTest::newRow("negative alone") << QVariantMap{{"cn04", 1}} << QString();
    // A number of -1 passes. What the check refuses is a positive answer whose number was left
    // unset, as in the rows further down.
    QTest::newRow("positive with a negative number") << QVariantMap{{"ce05", 1}, {"np05", -1}} << QString();
    // np01 is filled in here so that the two answers are the one thing wrong with the card.
    QTest::newRow("both answers, event 1") << QVariantMap{{"ce01", 1}, {"cn01", 1}, {"np01", 3}} << first;
    QTest::newRow("both answers, event 2")
        << QVariantMap{{"ce02", 1}, {"cn02", 1}, {"np02", 1}} << bothAnswers("secondo");
    QTest::newRow("both answers, event 5")
        << QVariantMap{{"ce05", 1}, {"cn05", 1}, {"np05", 1}} << bothAnswers("quinto");
    QTest::newRow("positive without persons, event 1")
        << QVariantMap{{"ce01", 1}} << kPositiveWithoutPersons.arg("primo");
    QTest::newRow("positive without persons, event 3")
        << QVariantMap{{"e03", 1}, {"ce03", 1}} << kPositiveWithoutPersons.arg("terzo");
    QTest::newRow("positive without persons, event 4")
        << QVariantMap{{"ce04", 1}} << kPositiveWithoutPersons.arg("quarto");
    // This card breaks three rules: both answers for event 1, no persons for event 1 and none for
    // event 2. One message comes back, for the first of them.
    QTest::newRow("first failing check only") << QVariantMap{{"ce01", 1}, {"cn01", 1}, {"ce02", 1}} << first;
    // Every slot is checked for both answers before any is checked for its persons.
    QTest::newRow("both answers before persons")
        << QVariantMap{{"ce02", 1}, {"ce04", 1}, {"cn04", 1}, {"np04", 1}} << bothAnswers("quarto");
    // Both events lack their number; event 2 is reported because slots are examined in ascending
    // order.
    QTest::newRow("persons in slot order")
        << QVariantMap{{"ce05", 1}, {"ce02", 1}} << kPositiveWithoutPersons.arg("secondo");
    // Event 6 and event 10 carry both answers and event 7 has no persons, combinations that are
    // refused for events 1 to 5.
    QTest::newRow("events 6 to 10 are not checked")
        << QVariantMap{{"ce06", 1}, {"cn06", 1}, {"ce07", 1}, {"ce10", 1}, {"cn10", 1}} << QString();
}

void TestSlotChecks::combinations() {
    QFETCH(QVariantMap, fields);
    QFETCH(QString, message);
    // The row is built straight on the contatto schema, so these cases need neither a base nor a
    // form.
    Row card(&schema::contatto());
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        QVERIFY(card.set(it.key(), it.value()));
    QCOMPARE(slotCheckMessage(card), message);
}

// Confirms the same edit twice, first without and then with the number of persons, and looks at
// the stored card after each attempt.
void TestSlotChecks::refusalKeepsTheEdit() {
    CardDesk d;
    QVERIFY(d.valid);
    const qint64 n = d.place.addCard("ROSSI", "Mario");
    d.open();
    d.click("ModifyEntity");
    d.tick("e03");
    d.tick("ce03");
    // An unrelated field is changed too, to show that a refusal holds back the whole card and not
    // just the slot at fault.
    d.type("nome", "Maria");
    d.expectStop(kPositiveWithoutPersons.arg("terzo"));
    // While a card is being edited this button confirms the modification. The first click meets
    // the refusal, the second one below stores the card and returns the form to Looking.
    d.click("PreviousEntity");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.form->state(), CardFormState::Editing);
    QCOMPARE(d.place.session().depth(), 1);
    QCOMPARE(d.text("nome"), QStringLiteral("Maria"));
    QVERIFY(d.widget<QCheckBox>("ce03")->isChecked());
    // A second station on the same folder reads what is stored, independently of the values the
    // form still holds.
    Station other(d.place.infoFolder());
    QCOMPARE(other.storedCard(n, QStringLiteral("nome")).toString(), QStringLiteral("Mario"));
    QCOMPARE(other.storedCard(n, QStringLiteral("ce03")).toLongLong(), 0);
    // howmany is still 0 after the refusal and becomes 1 once the edit is accepted, so a refused
    // attempt leaves no trace in it.
    QCOMPARE(other.storedCard(n, QStringLiteral("howmany")).toLongLong(), 0);
    // With the number of persons the same edit is stored.
    d.type("np03", "2");
    d.click("PreviousEntity");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.form->state(), CardFormState::Looking);
    QCOMPARE(other.storedCard(n, QStringLiteral("np03")).toLongLong(), 2);
    QCOMPARE(other.storedCard(n, QStringLiteral("howmany")).toLongLong(), 1);
}

// Event 7 gets both answers and no persons, which would break two rules on events 1 to 5.
void TestSlotChecks::laterEventsAreStoredAsEntered() {
    CardDesk d;
    QVERIFY(d.valid);
    const qint64 n = d.place.addCard("ROSSI", "Mario");
    d.open();
    d.click("ModifyEntity");
    d.tick("ce07");
    d.tick("cn07");
    d.click("PreviousEntity");
    // No expectStop was registered, since the confirmation should go through without a message.
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.form->state(), CardFormState::Looking);
    Station other(d.place.infoFolder());
    QCOMPARE(other.storedCard(n, QStringLiteral("ce07")).toLongLong(), 1);
    QCOMPARE(other.storedCard(n, QStringLiteral("cn07")).toLongLong(), 1);
}

// The ticks break the rules for events 1 and 2, yet the card is stored as entered because it comes
// from NewEntity and not from ModifyEntity.
void TestSlotChecks::newCardIsNotChecked() {
    CardDesk d;
    QVERIFY(d.valid);
    d.open();
    d.click("NewEntity");
    d.tick("ce01");
    d.tick("cn01");
    d.tick("ce02");
    d.click("PreviousEntity");
    QVERIFY(d.prompter.verifyDone());
    QCOMPARE(d.form->state(), CardFormState::Looking);
    Station other(d.place.infoFolder());
    // The base was empty, so the new card has number 1.
    QCOMPARE(other.storedCard(1, QStringLiteral("cn01")).toLongLong(), 1);
    QCOMPARE(other.storedCard(1, QStringLiteral("ce02")).toLongLong(), 1);
}

QTEST_MAIN(TestSlotChecks)
#include "test_slot_checks.moc"
