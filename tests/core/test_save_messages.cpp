// The messages of a failed save: the operation's own two lines, and the reason when it is not a conflict.
#include "core/failure_log.h"
#include "core/save_messages.h"
#include "infobase/connection/database.h"
#include "support/test_prompter.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace zev;

// Checks the Italian wording of a failed save from the database result to the message box. A
// DbResult is built by hand, mapped from a native code or a server state, or provoked in a real
// SQLite file; failureReason turns it into one "Motivo: ..." line, and saveFailureMessage puts
// that line under the operation's own two. reportSave then shows the whole through a TestPrompter,
// which stands in for the user. The driver's raw text must stay out of the reason, yet remain in
// the result or the failure log. Table-driven slots take their rows from the function of the same
// name ending in _data.
class TestSaveMessages : public QObject {
    Q_OBJECT
private slots:
    // The operation travels as an int, a type the columns take without registration, and the test
    // casts it back to SaveOperation.
    void linesOfEachOperation_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("change") << int(SaveOperation::Change) << "Messaggio per l'Utente" << "Registrazione modifiche momentaneamente non possibile.";
        QTest::newRow("addition") << int(SaveOperation::Addition) << "Messaggio per l'Utente" << "Aggiunta momentaneamente non possibile.";
        // Deletion is the one operation whose box has the shorter title "Messaggio".
        QTest::newRow("deletion") << int(SaveOperation::Deletion) << "Messaggio" << "Eliminazione momentaneamente non possibile.";
        QTest::newRow("clone") << int(SaveOperation::Clone) << "Messaggio per l'Utente" << "Clonazione momentaneamente non possibile.";
    }
    void linesOfEachOperation() {
        QFETCH(int, operation);
        QFETCH(QString, title);
        QFETCH(QString, firstLine);
        const SaveFailureText t = saveFailureText(SaveOperation(operation));
        QCOMPARE(t.title, title);
        // The two lines are joined by a carriage return, not a newline, and the whole text is
        // compared, so a changed separator fails as surely as a changed word.
        QCOMPARE(t.text, firstLine + QStringLiteral("\rRiprovare più tardi ..."));
    }

    // The reason is chosen by the kind of the failure (and the table of a conflict); the raw text never shows.
    void reasons_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        const int error = int(DbResult::Kind::Error);
        const int conflict = int(DbResult::Kind::Conflict);
        // Must stay negative: reasons() takes any kind below zero as the order to call
        // Database::classify instead of building the result itself.
        const int kByFile = -1; // the result as the file's own mapping makes it of the code
        const QString changed = QStringLiteral("Motivo: un'altra stazione di lavoro ha modificato %1 nel frattempo.");
        // For a conflict the table chooses the noun put in place of %1: "contatto" gives "la
        // scheda", "users" gives "l'utente".
        QTest::newRow("conflict on a card") << conflict << 0 << "contatto" << "row 4 of contatto was changed" << changed.arg("la scheda");
        QTest::newRow("conflict on a user") << conflict << 0 << "users" << "user changed meanwhile" << changed.arg("l'utente");
        QTest::newRow("conflict on a category") << conflict << 0 << "category" << "" << changed.arg("la categoria");
        QTest::newRow("conflict on a class") << conflict << 0 << "classify" << "" << changed.arg("la classe");
        QTest::newRow("conflict on a call") << conflict << 0 << "cagenda" << "" << changed.arg("la telefonata");
        QTest::newRow("busy") << int(DbResult::Kind::Busy) << 5 << "" << "database is locked"
                              << "Motivo: la Base Informativa è occupata da un'altra stazione di lavoro.";
        QTest::newRow("disk full") << int(DbResult::Kind::DiskFull) << 13 << "" << "database or disk is full" << "Motivo: il disco è pieno.";
        // Same kind as the row above; only the native code kServerDiskFull moves the blame from
        // the local disk to the server's.
        QTest::newRow("server's disk full") << int(DbResult::Kind::DiskFull) << DbResult::kServerDiskFull << ""
                                            << "could not extend file \"base/16384/2619\": No space left on device"
                                            << "Motivo: il disco del server della Base Informativa è pieno.";
        QTest::newRow("read-only") << int(DbResult::Kind::ReadOnly) << 8 << "" << "attempt to write a readonly database"
                                   << "Motivo: la Base Informativa è in una cartella o in un file di sola lettura.";
        // An extended SQLite code keeps its primary code in the low byte: 8 + (1 << 8) is 264, and
        // 264 & 0xff is 8 again, so it must be worded like the plain read-only row.
        QTest::newRow("read-only code, kind by the file's mapping") << kByFile << 8 + (1 << 8) << "" << "readonly"
                                                         << "Motivo: la Base Informativa è in una cartella o in un file di sola lettura.";
        QTest::newRow("damaged") << int(DbResult::Kind::Damaged) << 11 << "" << "database disk image is malformed"
                                 << "Motivo: Base Informativa danneggiata: eseguire la verifica.";
        // The code is 0 here, so the kind alone has to lead to this line.
        QTest::newRow("out of reach") << int(DbResult::Kind::CannotOpen) << 0 << ""
                                      << "could not connect to server: Connection refused"
                                      << "Motivo: la Base Informativa non è raggiungibile (cartella di rete scollegata, "
                                         "server spento o rete interrotta).";
        QTest::newRow("anything else") << error << 1 << "" << "no such table: contatto"
                                       << "Motivo: errore imprevisto della Base Informativa (i dettagli sono nella diagnostica).";
    }
    void reasons() {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QString, table);
        QFETCH(QString, text);
        QFETCH(QString, line);
        // The braces fill DbResult by position: kind, text, code, table. The classify branch gets
        // no table, so a row using kByFile cannot test a line that depends on one.
        const DbResult why = kind < 0 ? Database::classify(code, text) : DbResult{DbResult::Kind(kind), text, code, table};
        const QString message = saveFailureMessage(SaveOperation::Change, why);
        QCOMPARE(message, saveFailureText(SaveOperation::Change).text + QLatin1Char('\r') + line);
        TestPrompter prompter;
        // The expected box is set before reportSave runs, and verifyDone afterwards proves that it
        // was really shown. reportSave itself answers false, since nothing was saved.
        prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"), message);
        QVERIFY(!reportSave(prompter, SaveResult::failure(SaveOperation::Change, why)));
        QVERIFY(prompter.verifyDone());
        // What the user was not shown is kept for the diagnostics.
        if (!text.isEmpty()) QVERIFY(recentFailures().last().endsWith(text));
    }

    // A server's failures are told by their SQLSTATE, with the server's own words for the diagnostics only.
    void serverStates_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("line");
        QTest::newRow("disk full") << "53100" << "Motivo: il disco del server della Base Informativa è pieno.";
        QTest::newRow("read-only transaction") << "25006" << "Motivo: il server della Base Informativa accetta per ora "
                                                             "solo letture (server di sola lettura o in manutenzione).";
        QTest::newRow("no right to write") << "42501" << "Motivo: l'utente della connessione al server non ha il "
                                                         "permesso di scrivere nella Base Informativa.";
        QTest::newRow("connection lost") << "08006" << "Motivo: il server della Base Informativa non è raggiungibile "
                                                       "(server spento, rete interrotta o indirizzo errato).";
        QTest::newRow("password refused") << "28P01" << "Motivo: il server ha rifiutato l'accesso: controllare l'utente "
                                                        "della connessione e la sua password nel file .pgpass.";
        // A server's lock timeout gets the very words of the Busy row in reasons_data, so the user
        // reads the same line for a file and for a server.
        QTest::newRow("lock timeout") << "55P03" << "Motivo: la Base Informativa è occupata da un'altra stazione di lavoro.";
        QTest::newRow("unique rule") << "23505" << "Motivo: lo stesso valore, che deve essere unico, è già registrato per i dati.";
    }
    void serverStates() {
        QFETCH(QString, state);
        QFETCH(QString, line);
        // The same raw text serves each row, so only the state can make the lines differ.
        const QString raw = QStringLiteral("ERROR:  something the server said\nQPSQL: Unable to execute");
        const DbResult why = Database::classifyServer(state, raw);
        QCOMPARE(failureReason(why), line);
        QCOMPARE(why.text, raw);
        // A server's failure carries no file's code: the state tells the kind, nothing else is read of it.
        QVERIFY(why.nativeCode == 0 || why.nativeCode == DbResult::kServerDiskFull);
    }

    // Every kind of failure has words of its own in the one table; only an unforeseen error says "imprevisto", and
    // the raw text never reaches the user.
    void everyKindIsWorded() {
        using K = DbResult::Kind;
        // The list is written by hand: a kind added to DbResult is not covered until it is added
        // here too.
        const QList<K> kinds{K::Conflict, K::Busy, K::ReadOnly, K::DiskFull, K::Damaged, K::CannotOpen, K::Error, K::Refused, K::Unique};
        QSet<QString> seen;
        for (K kind : kinds) {
            DbResult why{kind, QStringLiteral("RAW driver text"), 0, QStringLiteral("contatto")};
            // A refusal is worded from its field and explanation, which the plain braces above
            // cannot give. The raw text is handed on, so the check for "RAW" below still has
            // something to catch.
            if (kind == K::Refused) why = DbResult::refused(QStringLiteral("contatto"), QStringLiteral("cognome"),
                                                            QStringLiteral("è troppo lungo."), why.text);
            const QString reason = failureReason(why);
            // "Motivo: " is 8 characters long, so a size above 12 asks for at least five more
            // after the prefix.
            QVERIFY2(reason.startsWith(QStringLiteral("Motivo: ")) && reason.size() > 12, qPrintable(reason));
            QVERIFY2(!reason.contains(QStringLiteral("RAW")), qPrintable(reason));
            // Comparing the two booleans tests both directions: Error must say "imprevisto" and
            // the other kinds must not.
            QCOMPARE(reason.contains(QStringLiteral("imprevisto")), kind == K::Error);
            // Looked up before the insert below; the other way round each reason would find
            // itself. Two kinds sharing a sentence fail here.
            QVERIFY2(!seen.contains(reason), qPrintable(reason));
            seen.insert(reason);
        }
        QVERIFY(failureReason(DbResult::success()).isEmpty());
    }

    // A file's unique rule broken is the same kind as a server's, with the table it was broken in.
    void uniqueRuleOfAFile() {
        // Declared before db, so it is destroyed after it: the database is released before its
        // folder is removed.
        QTemporaryDir dir;
        DbResult r;
        auto db = Database::openSqlite(dir.filePath(QStringLiteral("u.db")), {}, &r);
        QVERIFY(db);
        QVERIFY(db->exec(QStringLiteral("CREATE TABLE t (n INTEGER)")));
        QVERIFY(db->exec(QStringLiteral("CREATE UNIQUE INDEX t_n ON t (n)")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO t (n) VALUES (1)")));
        // The value 1 is already in the unique index, so this insert has to fail; its result is
        // kept for inspection where the earlier ones are simply required to succeed.
        r = db->exec(QStringLiteral("INSERT INTO t (n) VALUES (1)"));
        QCOMPARE(r.kind, DbResult::Kind::Unique);
        QVERIFY(r.text.contains(QStringLiteral("UNIQUE")));
    }

    // A save that went through or that the change itself gave up shows nothing.
    void nothingToSay() {
        // No box is expected of this prompter, so both calls must stay silent.
        TestPrompter prompter;
        QVERIFY(reportSave(prompter, SaveResult{}));
        // An abandoned save is silent but still answers false: a caller may read false as "not
        // saved", not as "the user has been told".
        QVERIFY(!reportSave(prompter, SaveResult{SaveResult::Outcome::Abandoned, SaveOperation::Addition, {}}));
        QVERIFY(prompter.verifyDone());
    }
};

// No GUI application is needed, because the messages go to the TestPrompter and not to real
// windows.
QTEST_GUILESS_MAIN(TestSaveMessages)
#include "test_save_messages.moc"
