// Two workstations on one call register, as two processes: calls that make new cards at the same moment, and a call
// deleted on one workstation while the other modifies it.
#include "infobase/transactions/save_pattern.h"
#include "test_call_fixture.h"

#include <QSet>

using namespace zev;
using namespace zev::test;

class TestCallWorkstations : public QObject {
    Q_OBJECT
private slots:
    void newContactsAtOnceGetDistinctNumbers();
    void callDeletedWhileAnotherModifiesIt();
};

void TestCallWorkstations::newContactsAtOnceGetDistinctNumbers() {
    CallDesk d;
    QVERIFY(d.valid);
    d.place.addCard(QStringLiteral("GIA"), QStringLiteral("Presente"));
    const int each = 6;
    std::vector<std::unique_ptr<Worker>> workers;
    for (const char* label : {"ALFA", "BETA", "GAMMA"})
        workers.push_back(std::make_unique<Worker>(
            QStringList{QStringLiteral("callnew"), d.place.infoFolder(), QString::number(each), QString::fromLatin1(label)}));
    for (auto& w : workers) QCOMPARE(w->readLine(), QStringLiteral("READY"));
    for (auto& w : workers) w->send(QStringLiteral("GO"));
    QList<qint64> numbers;
    for (auto& w : workers) {
        for (QString line = w->readLine(); line != QLatin1String("DONE"); line = w->readLine()) {
            QVERIFY2(!line.isEmpty(), "a workstation stopped");
            // A busy base is told and confirmed again; nothing else may go wrong.
            if (line.startsWith(QLatin1String("PROMPT"))) {
                QVERIFY2(line.contains(QLatin1String("Aggiunta momentaneamente non possibile.")), qPrintable(line));
                continue;
            }
            QVERIFY2(line.startsWith(QLatin1String("CALL ")), qPrintable(line));
            numbers << line.mid(5).toLongLong();
        }
        QCOMPARE(w->finish(), 0);
    }
    QCOMPARE(numbers.size(), 3 * each);
    QCOMPARE(QSet<qint64>(numbers.begin(), numbers.end()).size(), 3 * each);
    QVERIFY(!numbers.contains(0));
    QVERIFY(!numbers.contains(1));

    // Every call is tied to the card made from it, and every card to one call.
    Station other(d.place.infoFolder());
    QVERIFY(other.valid());
    Table& calls = other.table(QStringLiteral("cagenda"));
    Table& cards = other.table(QStringLiteral("contatto"));
    cards.setOrder(QStringLiteral("v0"));
    QCOMPARE(cards.count(), qint64(1 + 3 * each));
    int checked = 0;
    for (bool on = calls.first(); on; on = calls.next()) {
        QVERIFY(cards.seek(calls.integer(QStringLiteral("cnt_rif"))));
        QCOMPARE(cards.text(QStringLiteral("cognome")), calls.text(QStringLiteral("cognome")));
        QCOMPARE(cards.text(QStringLiteral("createdby")), QStringLiteral("SECONDA"));
        QCOMPARE(cards.integer(QStringLiteral("howmany")), qint64(1));
        ++checked;
    }
    QCOMPARE(checked, 3 * each);
}

void TestCallWorkstations::callDeletedWhileAnotherModifiesIt() {
    CallDesk d;
    QVERIFY(d.valid);
    const qint64 rid = d.addCall(at(22, 9), QStringLiteral("CONTESA"));
    Worker editor({QStringLiteral("calledit"), d.place.infoFolder(), QString::number(rid), QStringLiteral("forwhat"),
                   QStringLiteral("Modifica dell'altra stazione")});
    QCOMPARE(editor.readLine(), QStringLiteral("READY"));
    // This workstation deletes the call the other one is modifying.
    CallRegister reg(d.calls(), d.clock);
    reg.reload();
    QVERIFY(reg.goTo(rid));
    CallCard card(reg, d.cards(), d.place.session(), d.prompter, d.clock, d.session);
    QVERIFY(card.remove([](const QString&) { return SUCCESS; }));
    editor.send(QStringLiteral("GO"));
    QCOMPARE(editor.readLine(),
             QStringLiteral("PROMPT Messaggio per l'Utente|Registrazione modifiche momentaneamente non possibile./"
                            "Riprovare più tardi .../Motivo: un'altra stazione di lavoro ha modificato la telefonata nel frattempo."));
    QCOMPARE(editor.readLine(), QStringLiteral("FAILED"));
    QCOMPARE(editor.finish(), 3);
    // The deletion stands: the other workstation's change brought nothing back.
    QCOMPARE(d.stored(QStringLiteral("cagenda")), qint64(0));
    d.prompter.verifyDone();
}

QTEST_MAIN(TestCallWorkstations)
#include "test_call_workstations.moc"
