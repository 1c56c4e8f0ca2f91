// The messages of a failed save: the operation's own two lines, and the reason when it is not a conflict.
#include "core/save_messages.h"
#include "support/test_prompter.h"

#include <QTest>

using namespace zev;

// Both table tests carry the enums as int and cast them back, so the enum types need no metatype
// declaration for QFETCH. reasons() checks the composed text and then the same text as shown by
// reportSave(), which keeps the two from drifting apart.
class TestSaveMessages : public QObject {
    Q_OBJECT
private slots:
    void linesOfEachOperation_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("change") << int(SaveOperation::Change) << "Messaggio per l'Utente" << "Registrazione modifiche momentaneamente non possibile.";
        QTest::newRow("addition") << int(SaveOperation::Addition) << "Messaggio per l'Utente" << "Aggiunta momentaneamente non possibile.";
        // The deletion is the one operation whose title is the bare "Messaggio", so a single
        // shared title would fail here.
        QTest::newRow("deletion") << int(SaveOperation::Deletion) << "Messaggio" << "Eliminazione momentaneamente non possibile.";
        QTest::newRow("clone") << int(SaveOperation::Clone) << "Messaggio per l'Utente" << "Clonazione momentaneamente non possibile.";
    }
    void linesOfEachOperation() {
        QFETCH(int, operation);
        QFETCH(QString, title);
        QFETCH(QString, firstLine);
        const SaveFailureText t = saveFailureText(SaveOperation(operation));
        QCOMPARE(t.title, title);
        // The two lines are joined by a carriage return alone, without a line feed, and the reason
        // is later appended in the same way.
        QCOMPARE(t.text, firstLine + QStringLiteral("\rRiprovare più tardi ..."));
    }

    void reasons_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        const int error = int(DbResult::Kind::Error);
        // A conflict has a sentence of its own without "Motivo:", and the technical text about row
        // 4 does not reach the user.
        QTest::newRow("conflict") << int(DbResult::Kind::Conflict) << 0 << "row 4 of contatto was changed"
                                  << "Un'altra stazione di lavoro ha modificato la scheda nel frattempo.";
        QTest::newRow("busy") << int(DbResult::Kind::Busy) << 5 << "database is locked"
                              << "Motivo: la Base Informativa è occupata da un'altra stazione di lavoro.";
        QTest::newRow("disk full") << error << 13 << "database or disk is full" << "Motivo: il disco è pieno.";
        QTest::newRow("read-only") << error << 8 << "attempt to write a readonly database"
                                   << "Motivo: la Base Informativa è in una cartella o in un file di sola lettura.";
        // SQLite keeps the primary code in the low byte of an extended one: 8 + 256 = 264, and 264
        // & 255 is 8 again. Comparing the whole number with 8 would let this case fall through to
        // the raw text.
        QTest::newRow("read-only, extended code") << error << 8 + (1 << 8) << "readonly" << "Motivo: la Base Informativa è in una cartella o in un file di sola lettura.";
        QTest::newRow("damaged") << error << 11 << "database disk image is malformed"
                                 << "Motivo: Base Informativa danneggiata: eseguire la verifica.";
        // Code 1 has no sentence of its own, so the database's text is passed on unchanged behind
        // "Motivo: ".
        QTest::newRow("anything else says what it was") << error << 1 << "no such table: contatto" << "Motivo: no such table: contatto";
    }
    void reasons() {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, line);
        // The members are filled in the order kind, text, code, which is not the order of the
        // table's columns.
        const DbResult why{DbResult::Kind(kind), text, code};
        const QString message = saveFailureMessage(SaveOperation::Change, why);
        QCOMPARE(message, saveFailureText(SaveOperation::Change).text + QLatin1Char('\r') + line);
        TestPrompter prompter;
        prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"), message);
        // A failed save makes reportSave() return false after showing its message, so the
        // expectation has to be queued first.
        QVERIFY(!reportSave(prompter, SaveResult::failure(SaveOperation::Change, why)));
        QVERIFY(prompter.verifyDone());
    }

    // A save that went through or that the change itself gave up shows nothing.
    void nothingToSay() {
        TestPrompter prompter;
        // A default SaveResult counts as stored and gives true.
        QVERIFY(reportSave(prompter, SaveResult{}));
        // An abandoned save gives false without a message, so a caller cannot take false to mean
        // that the user has been told something.
        QVERIFY(!reportSave(prompter, SaveResult{SaveResult::Outcome::Abandoned, SaveOperation::Addition, {}}));
        QVERIFY(prompter.verifyDone());
    }
};

// No widget is created here and the prompter is a test double, so a core application is enough and
// no display is needed.
QTEST_GUILESS_MAIN(TestSaveMessages)
#include "test_save_messages.moc"
