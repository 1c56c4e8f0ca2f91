// An import on both stores: the plan of a file's rows (created, updated by a key, left out with line and
// reason), the import in one transaction with the card numbers of the store, the import's number on every card,
// the undo of a whole import while its cards are unchanged, a change by another workstation that makes the
// import or the undo fail whole, the mappings saved by name, and a base of the previous version brought up.
#include "importing/field_mapping.h"
#include "importing/import_plan.h"
#include "importing/import_run.h"
#include "importing/mapping_store.h"
#include "infobase/connection/location.h"
#include "infobase/connection/paths.h"
#include "infobase/tables/schema.h"
#include "support/workplace.h"

#include <QTest>

using namespace zev;
using namespace zev::importing;

namespace {

// A fixed moment instead of the clock, so that the outcome of a run never depends on when the
// tests are started. The undo test adds 60 seconds to it to set an undo later than its import.
const QDateTime kNow(QDate(2024, 3, 4), QTime(10, 11, 12));

// By default refused rows are left out and the rest is stored. With allOrNothing one refused row
// is enough to stop the import.
ImportRequest request(bool allOrNothing = false) {
    return {QStringLiteral("elenco.csv"), QStringLiteral("ROSSI"), kNow, allOrNothing};
}

// The office's list of mayors: one row that updates a card by its e-mail, a row too long for the surname, an
// empty row, a row whose key repeats an earlier one and a sex that is neither M nor F.
QByteArray mayors() {
    return QStringLiteral("Cognome;Nome;E-mail;Città;Sesso;Colonna ignota\n"
                          "d'alò;Nicolò;nicolo@example.it;Forlì;m;x\n"
                          "  Bianchi ;Anna;anna@example.it;Bari;F;\n"
                          "%1;Troppo;lungo@example.it;Roma;;\n"
                          ";;;;;\n"
                          "Verdi;Luca;NICOLO@example.it ;Pisa;;\n"
                          "Neri;Ugo;;Lucca;X;\n"
                          "Gialli;Eva;;Siena;;\n")
        .arg(QString(36, QLatin1Char('A')))
        .toUtf8();
}

// Maps the columns by their headings, then sets the key by hand, which decides the cards a row may
// update. Tests that pass {} as the key want each accepted row to become a new card. The plan is
// made against the base as it is at the call, so cards a test needs must be stored before it.
ImportPlan plan(test::Workplace& w, const QByteArray& csv, const QString& key = fields::contatto::email) {
    const ImportSource source = readCsv(csv);
    ImportMapping mapping = automaticMapping(source.headings);
    mapping.keyField = key;
    return planAgainstBase(w.infoBase(), source, mapping);
}

// Walks the cards in whatever order the table has and returns the number of the first whose text
// is exactly the value, so callers must pass it as stored ("BIANCHI", not "Bianchi"). It returns 0
// when no card matches, and it moves the position of the shared cards table.
qint64 cardWith(test::Workplace& w, const QString& field, const QString& value) {
    Table& t = w.cards();
    for (bool on = t.first(); on; on = t.next())
        if (t.text(field) == value) return t.integer(fields::contatto::cnt_ide);
    return 0;
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a failed check leaves that slot at
// once. Those that need a base build their own Workplace, so no cards pass from one to the next
// and the exact counts hold. Most follow one path: a plan is made from CSV text, runImport stores
// it, and the cards and import records are read back.
class TestImportRun : public QObject {
    Q_OBJECT

private slots:
    void headingsMapThemselves() {
        // The result has one entry for each column, so an unmapped column must stay as an empty
        // string to keep the positions aligned. Here "Telefono" takes teluff first, so the later
        // column headed "teluff" gets nothing, just like the second "Cognome". Capitals, outer
        // spaces and the missing accent of "Citta" do not prevent a match.
        const ImportMapping m = automaticMapping({QStringLiteral("COGNOME"), QStringLiteral(" Nome "), QStringLiteral("E-Mail"),
                                                  QStringLiteral("Telefono"), QStringLiteral("Citta"), QStringLiteral("teluff"),
                                                  QStringLiteral("Cognome"), QStringLiteral("Codice fiscale")});
        // The second column naming a field already taken is left out, as is a heading that names none.
        QCOMPARE(m.fieldOfColumn, (QStringList{"cognome", "nome", "email", "teluff", "citta", "", "", ""}));
    }

    void dryRunSaysWhatWouldHappenAndWhy() {
        test::Workplace w;
        QVERIFY(w.open());
        w.addCard({{fields::contatto::cognome, QStringLiteral("DALO")}, {fields::contatto::email, QStringLiteral("Nicolo@Example.it")}});
        const ImportPlan p = plan(w, mayors());
        QVERIFY2(p.ok(), qPrintable(p.error));
        QCOMPARE(p.created, 2);
        QCOMPARE(p.updated, 1);
        QCOMPARE(p.skipped, 4);
        // The refused rows are among the skipped ones, not added to them: 2 created, 1 updated and
        // 4 skipped already make the seven data rows. This is the count that stops an
        // all-or-nothing import.
        QCOMPARE(p.refused, 3);
        QCOMPARE(p.skippedLines(),
                 (QStringList{"riga 4: Cognome ammette al massimo 35 caratteri, il valore ne ha 36.", "riga 5: riga vuota",
                              "riga 6: lo stesso valore chiave della riga 2",
                              "riga 7: Sesso ammette solo M o F, il valore è \"X\"."}));
        QCOMPARE(p.rows[0].action, RowAction::Update);
        // Trimmed, the surname and the sex in capitals, as the card form stores them.
        QCOMPARE(p.rows[1].values, (QList<QPair<QString, QString>>{{"cognome", "BIANCHI"}, {"nome", "Anna"}, {"email", "anna@example.it"}, {"citta", "Bari"}, {"sesso", "F"}}));
        QCOMPARE(planSummary(p, true), QStringLiteral("Si creerebbero 2 schede nuove, si aggiornerebbero 1 schede esistenti, 4 righe scartate."));
        // Nothing was stored by the plan.
        QCOMPARE(w.cards().count(), 1);
    }

    void categoriesAndClassesTakeTheirListsWriting() {
        test::Workplace w;
        QVERIFY(w.open());
        // One description is in capitals and the other is not, while the CSV writes both in small
        // letters. Only a plan that takes the list's own text can give "SINDACI" and "Prefetti";
        // plain capitals would fail on the second.
        for (const auto& [table, description] : {std::pair{tables::category, QStringLiteral("SINDACI")},
                                                 std::pair{tables::classify, QStringLiteral("Prefetti")}}) {
            Table& list = w.table(table);
            list.append();
            list.setValue(fields::reflist::hcode, QStringLiteral("X"));
            list.setValue(fields::reflist::hdesc, description);
            QVERIFY(list.commit());
        }
        const ImportPlan p = plan(w, "Cognome;Categoria;Classe A\nUNO; sindaci ;prefetti\nDUE;Assessori;\n", {});
        QCOMPARE(p.created, 1);
        QCOMPARE(p.rows[0].values, (QList<QPair<QString, QString>>{{"cognome", "UNO"}, {"categoria", "SINDACI"}, {"classea", "Prefetti"}}));
        // A category that is not in its list refuses the row; the plan does not add it to the
        // list.
        QCOMPARE(p.skippedLines(), QStringList{"riga 3: Categoria \"Assessori\" non è una voce della lista Categoria Contatto."});
    }

    void keyHeldBySeveralCardsIsRefused() {
        test::Workplace w;
        QVERIFY(w.open());
        // With two cards under one e-mail there is no telling which the row means, so it must be
        // left out rather than update one of them or create a third.
        for (int i = 0; i < 2; ++i) w.addCard({{fields::contatto::cognome, QStringLiteral("DOPPIO")}, {fields::contatto::email, QStringLiteral("d@example.it")}});
        const ImportPlan p = plan(w, "Cognome,E-mail\nNuovo, d@example.it\n");
        QCOMPARE(p.refused, 1);
        // The message shows the key in the capitals used for comparing, not as the CSV writes it.
        QCOMPARE(p.skippedLines(), QStringList{"riga 2: più schede hanno il valore chiave \"D@EXAMPLE.IT\""});
    }

    void importStoresEveryCardWithItsNumberAndUndoPutsThemBack() {
        test::Workplace w;
        QVERIFY(w.open());
        // The card has a name and a town that the import overwrites and a home telephone that the
        // CSV has no column for. Together they show what an update replaces, what it keeps and
        // what the undo must bring back.
        const qint64 existing = w.addCard({{fields::contatto::cognome, QStringLiteral("DALO")},
                                           {fields::contatto::nome, QStringLiteral("N.")},
                                           {fields::contatto::email, QStringLiteral("nicolo@example.it")},
                                           {fields::contatto::citta, QStringLiteral("Cesena")},
                                           {fields::contatto::telcasa, QStringLiteral("0547 1")}});
        const ImportOutcome out = runImport(w.infoBase(), plan(w, mayors()), request());
        QVERIFY2(out.stored(), qPrintable(out.message + out.why.text));
        QCOMPARE(out.created, 2);
        QCOMPARE(out.updated, 1);
        QVERIFY(out.number > 0);
        QCOMPARE(w.cards().count(), 3);
        // New cards take the next numbers of the card file; every imported card carries the import's number.
        const qint64 bianchi = cardWith(w, fields::contatto::cognome, QStringLiteral("BIANCHI"));
        const qint64 gialli = cardWith(w, fields::contatto::cognome, QStringLiteral("GIALLI"));
        QCOMPARE(bianchi, existing + 1);
        QCOMPARE(gialli, existing + 2);
        Table& cards = w.cards();
        // The seeks below pass a card number, so the order must be set before them. It also serves
        // the seek made after the undo.
        cards.setOrder(QStringLiteral("v0"));
        for (const qint64 n : {existing, bianchi, gialli}) {
            QVERIFY(cards.seek(n));
            QCOMPARE(cards.integer(fields::contatto::impid), out.number);
            QCOMPARE(cards.text(fields::contatto::modifyby), QStringLiteral("ROSSI"));
        }
        QVERIFY(cards.seek(existing));
        QCOMPARE(cards.text(fields::contatto::cognome), QStringLiteral("D'ALÒ"));
        QCOMPARE(cards.text(fields::contatto::citta), QStringLiteral("Forlì"));
        QCOMPARE(cards.text(fields::contatto::telcasa), QStringLiteral("0547 1")); // not in the file: kept
        const QList<ImportRecord> records = importRecords(w.infoBase());
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].number, out.number);
        QCOMPARE(records[0].created, 2);
        QCOMPARE(records[0].user, QStringLiteral("ROSSI"));

        const UndoOutcome undo = undoImport(w.infoBase(), out.number, QStringLiteral("ROSSI"), kNow.addSecs(60));
        QVERIFY2(undo.done, qPrintable(undo.message + undo.why.text));
        QCOMPARE(undo.removed, 2);
        QCOMPARE(undo.restored, 1);
        QCOMPARE(w.cards().count(), 1);
        QVERIFY(cards.seek(existing));
        // This same table object has already shown the card with its imported values, so the
        // record is read afresh before the old ones are checked.
        cards.refresh();
        QCOMPARE(cards.text(fields::contatto::cognome), QStringLiteral("DALO"));
        QCOMPARE(cards.text(fields::contatto::nome), QStringLiteral("N."));
        QCOMPARE(cards.text(fields::contatto::citta), QStringLiteral("Cesena"));
        QCOMPARE(cards.integer(fields::contatto::impid), 0);
        // The undo keeps the import's record and marks it with a time. That mark is what lets the
        // second undo be told apart from one for an unknown number.
        QVERIFY(importRecords(w.infoBase())[0].undone.isValid());
        const UndoOutcome again = undoImport(w.infoBase(), out.number, QStringLiteral("ROSSI"), kNow);
        QVERIFY(!again.done);
        QCOMPARE(again.message, QStringLiteral("L'importazione %1 è già stata annullata.").arg(out.number));
    }

    void allOrNothingStoresNothingWhenARowIsRefused() {
        test::Workplace w;
        QVERIFY(w.open());
        const ImportOutcome out = runImport(w.infoBase(), plan(w, mayors()), request(true));
        QVERIFY(!out.stored());
        QCOMPARE(out.message, QStringLiteral("Nessuna scheda importata: 3 righe non si possono importare."));
        QCOMPARE(w.cards().count(), 0);
        QVERIFY(importRecords(w.infoBase()).isEmpty());
    }

    void undoIsRefusedOnceACardChangedSince() {
        test::Workplace w;
        QVERIFY(w.open());
        const ImportOutcome out = runImport(w.infoBase(), plan(w, "Cognome;Nome\nUNO;A\nDUE;B\n", {}), request());
        QVERIFY(out.stored());
        const qint64 due = cardWith(w, fields::contatto::cognome, QStringLiteral("DUE"));
        // A second station on the same base changes one of the two imported cards. The card UNO is
        // unchanged, yet it must stay as well: an undo is whole or not at all.
        test::Station other(w.infoFolder());
        QVERIFY(other.storeCard(due, fields::contatto::nome, QStringLiteral("Bruno")));
        const UndoOutcome undo = undoImport(w.infoBase(), out.number, QStringLiteral("ROSSI"), kNow);
        QVERIFY(!undo.done);
        QCOMPARE(undo.message, QStringLiteral("L'importazione %1 non si può annullare: la scheda %2 è stata modificata "
                                              "dopo l'importazione.").arg(out.number).arg(due));
        QCOMPARE(w.cards().count(), 2);
    }

    void cardChangedElsewhereMakesTheImportFailWhole() {
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 n = w.addCard({{fields::contatto::cognome, QStringLiteral("DALO")}, {fields::contatto::email, QStringLiteral("nicolo@example.it")}});
        const ImportPlan p = plan(w, mayors());
        // The order matters: the plan is made first, then the other station writes, then the
        // import runs. A change made before the plan would simply be part of what the plan read,
        // and there would be no conflict.
        test::Station other(w.infoFolder());
        QVERIFY(other.storeCard(n, fields::contatto::nome, QStringLiteral("cambiato altrove")));
        const ImportOutcome out = runImport(w.infoBase(), p, request());
        QCOMPARE(out.status, ImportOutcome::Status::Failed);
        QCOMPARE(out.message, QStringLiteral("La scheda %1 (riga 2) è stata modificata da un'altra stazione dopo la "
                                             "prova: nessuna scheda importata.").arg(n));
        // The failed import must leave no transaction open in the session, or later writes would
        // fall inside it.
        QCOMPARE(w.session().depth(), 0);
        QCOMPARE(w.cards().count(), 1);
        QCOMPARE(other.storedCard(n, fields::contatto::nome).toString(), QStringLiteral("cambiato altrove"));
        QVERIFY(importRecords(w.infoBase()).isEmpty());
    }

    void mappingsAreSavedByNameAndOfferedAgain() {
        test::Workplace w;
        QVERIFY(w.open());
        const QStringList headings{QStringLiteral("Sig."), QStringLiteral("Comune"), QStringLiteral("Posta")};
        ImportMapping m;
        m.fieldOfColumn = {fields::contatto::cognome, fields::contatto::ente, fields::contatto::email};
        m.keyField = fields::contatto::email;
        QVERIFY(saveMapping(w.infoBase(), QStringLiteral("Sindaci"), mappingText(m, headings)));
        // The town column now points to another field, so the second save under the same name can
        // be told from the first: citta must come back below, not ente.
        m.fieldOfColumn[1] = fields::contatto::citta;
        QVERIFY(saveMapping(w.infoBase(), QStringLiteral(" sindaci "), mappingText(m, headings))); // the same name
        QVERIFY(saveMapping(w.infoBase(), QStringLiteral("Prefetture"), mappingText(m, headings)));
        // The second save replaced the entry without adding one, and the name keeps its first
        // writing. The names come sorted, since Prefetture was saved last.
        QCOMPARE(mappingNames(w.infoBase()), (QStringList{"Prefetture", "Sindaci"}));
        QVERIFY(!saveMapping(w.infoBase(), QString(41, QLatin1Char('x')), QStringLiteral("{}")));
        const std::optional<QString> saved = savedMapping(w.infoBase(), QStringLiteral("SINDACI"));
        QVERIFY(saved);
        // A file of the same kind with its columns in another order, one of them missing.
        const ImportMapping again = mappingFromText(*saved, {QStringLiteral("Posta"), QStringLiteral("Altro"), QStringLiteral("Comune")});
        // Columns are matched by heading and not by position: "Posta" was third and is now first.
        // "Altro" is unknown to the mapping and stays empty, and the absent "Sig." leaves no
        // trace.
        QCOMPARE(again.fieldOfColumn, (QStringList{"email", "", "citta"}));
        QCOMPARE(again.keyField, QStringLiteral("email"));
        QVERIFY(!savedMapping(w.infoBase(), QStringLiteral("nessuno")));
        // Offered for a file that has every heading a mapping names, and for no other.
        QCOMPARE(fittingMapping(w.infoBase(), {QStringLiteral("Comune"), QStringLiteral("Sig."), QStringLiteral("Posta"), QStringLiteral("Note")}),
                 QStringLiteral("Prefetture"));
        QCOMPARE(fittingMapping(w.infoBase(), {QStringLiteral("Comune"), QStringLiteral("Posta")}), QString());
    }

    void previousVersionIsBroughtUpToDate() {
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 n = w.addCard(QStringLiteral("Dellò"), QStringLiteral("Anna"));
        {
            // The base as the previous version wrote it: no import tables, no import number on the cards.
            Database& db = *w.infoBase().container();
            QVERIFY(db.exec(QStringLiteral("DROP TABLE imports")));
            QVERIFY(db.exec(QStringLiteral("DROP TABLE impmaps")));
            // The index goes before the column, because SQLite refuses to drop a column that an
            // index still uses.
            QVERIFY(db.exec(QStringLiteral("DROP INDEX contatto_imported")));
            QVERIFY(db.exec(QStringLiteral("ALTER TABLE contatto DROP COLUMN impid")));
            QVERIFY(db.setSchemaVersion(4));
        }
        // The base is brought up to date when it is opened, so it has to be closed and opened
        // again. The reference to the old database ended with the block above, and a new one is
        // taken after opening.
        w.close();
        QVERIFY(w.open());
        Database& db = *w.infoBase().container();
        QCOMPARE(db.schemaVersion(), schema::kSchemaVersion);
        QVERIFY(db.tableExists(QStringLiteral("imports")));
        QVERIFY(db.tableExists(QStringLiteral("impmaps")));
        Table& cards = w.cards();
        cards.setOrder(QStringLiteral("v0"));
        QVERIFY(cards.seek(n));
        QCOMPARE(cards.text(fields::contatto::cognome), QStringLiteral("Dellò"));
        // Cards from before the upgrade read 0, the same as a card that no import has touched.
        QCOMPARE(cards.integer(fields::contatto::impid), 0);
        // A real import proves the added tables and column usable, not merely present.
        const ImportOutcome out = runImport(w.infoBase(), plan(w, "Cognome\nNUOVO\n", {}), request());
        QVERIFY2(out.stored(), qPrintable(out.message + out.why.text));
        QCOMPARE(w.cards().count(), 2);
        // A base of a newer version is still refused.
        QVERIFY(db.setSchemaVersion(schema::kSchemaVersion + 1));
        w.close();
        QVERIFY(!w.open());
    }
};

// Supplies a main without a graphical interface. The moc output is included after it because a
// class with Q_OBJECT that is defined in a source file needs its generated code in the same unit.
QTEST_GUILESS_MAIN(TestImportRun)
#include "test_import_run.moc"
