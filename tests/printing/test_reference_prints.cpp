// The prints of the category list, the class list and the user list, through the same runner as every list,
// read back from their PDF by pdftotext.
#include "access/first_admin.h"
#include "printing_fixture.h"
#include "report_fixture.h"

#include <QRegularExpression>
#include <QTest>

using namespace zev;
using namespace zev::printing;
using namespace zev::testing;

namespace {

// Appends one row and commits it. QVERIFY returns only from the function it stands in, so a failed
// commit marks the test as failed but the calling test carries on with its next statement.
void addListRow(test::Workplace& place, const QString& table, const QString& code, const QString& description) {
    Table& t = place.table(table);
    t.append();
    t.setValue(QStringLiteral("hcode"), code);
    t.setValue(QStringLiteral("hdesc"), description);
    QVERIFY(t.commit());
}

// The lines of the text that hold any of `words`, in their order on the pages.
QStringList linesWith(const QString& text, const QStringList& words) {
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n')))
        for (const QString& w : words)
            if (line.contains(w)) {
                // The matched word is kept, not the line, so a result can be compared with a plain
                // list of words. A line counts once, for the first word in `words` it holds, while
                // a word found on two lines appears twice and breaks the comparison.
                out << w;
                break;
            }
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, except that the slot ending in _data supplies the rows
// for the slot of the same name. Each test opens its own ReportPlace, so no rows carry over.
class TestReferencePrints : public QObject {
    Q_OBJECT
private slots:
    void categoryAndClassLists_data();
    void categoryAndClassLists();
    void emptyListStillPrintsItsPage();
    void userList();
};

// The enums travel as int, a type QFETCH can handle without registration, and are cast back in the
// test. A new row needs a kind and a table that belong together.
void TestReferencePrints::categoryAndClassLists_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("channel");
    QTest::newRow("categories, preview") << int(ReportKind::Categories) << "category"
                                         << "Elenco Categorie" << int(Channel::Preview);
    QTest::newRow("classes, printer") << int(ReportKind::Classes) << "classify"
                                      << "Elenco Classi" << int(Channel::Printer);
}

void TestReferencePrints::categoryAndClassLists() {
    QFETCH(int, kind);
    QFETCH(QString, table);
    QFETCH(QString, heading);
    QFETCH(int, channel);
    ReportPlace f;
    QVERIFY(f.open());
    // The codes and the entry order both disagree with the expected order. By entry the print
    // would give ARCHIVIO, VOLONTARIATO, MUSEI, and by code it would start with MUSEI or
    // VOLONTARIATO, so only sorting by description passes.
    addListRow(f.place, table, QStringLiteral("Z9"), QStringLiteral("ARCHIVIO"));
    addListRow(f.place, table, QStringLiteral("a1"), QStringLiteral("VOLONTARIATO"));
    addListRow(f.place, table, QStringLiteral("M5"), QStringLiteral("MUSEI"));
    addListRow(f.place, table, QStringLiteral("G7"), QStringLiteral("GONE"));
    Table& t = f.place.table(table);
    // G7 is a code, so the table is ordered by hcode before the seek. The && chain marks a row
    // deleted only once the seek has succeeded.
    t.setOrder(QStringLiteral("hcode"));
    QVERIFY(t.seek(QStringLiteral("G7")) && t.markDeleted() && t.commit());
    ReportRequest r;
    r.kind = static_cast<ReportKind>(kind);
    r.channel = static_cast<Channel>(channel);
    const RunOutcome out = f.runner->runChannel(r, f.context());
    QVERIFY2(out.ok(), qPrintable(out.message));
    // Four rows were added and one marked deleted, which leaves three.
    QCOMPARE(out.rows, 3);
    // The sum proves that one output took place, and the next check proves which: a preview gives
    // 1 + 0, a printer choice 0 + 1.
    QCOMPARE(f.display->previews + f.display->printChoices, 1);
    QCOMPARE(f.display->printChoices, r.channel == Channel::Printer ? 1 : 0);
    const QString text = pdfText(f.display->file());
    QVERIFY2(text.contains(heading), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Prefettura di Zevaria - Ufficio Protocollo")));
    // By description, with the code beside it; the row marked deleted is not there.
    QCOMPARE(linesWith(text, {"ARCHIVIO", "MUSEI", "VOLONTARIATO", "GONE"}),
             (QStringList{"ARCHIVIO", "MUSEI", "VOLONTARIATO"}));
    // The spacing between columns in the extracted text is not fixed, hence \s+. The match is
    // case-sensitive, so the code must print as a1, as it was stored.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("a1\\s+VOLONTARIATO"))));
    QVERIFY(f.prompter.verifyDone());
}

void TestReferencePrints::emptyListStillPrintsItsPage() {
    ReportPlace f;
    QVERIFY(f.open());
    ReportRequest r;
    // No row is added to the class table, and the channel keeps the request's default.
    r.kind = ReportKind::Classes;
    const RunOutcome out = f.runner->runChannel(r, f.context());
    QVERIFY2(out.ok(), qPrintable(out.message));
    QCOMPARE(out.rows, 0);
    QCOMPARE(pdfPages(f.display->file()), 1);
    QVERIFY(pdfText(f.display->file()).contains(QStringLiteral("Elenco Classi")));
    // No "Non ci sono informazioni": the prompter expected nothing.
    QVERIFY(f.prompter.verifyDone());
}

void TestReferencePrints::userList() {
    ReportPlace f;
    QVERIFY(f.open());
    FakeClock clock;
    // The administrator is a user row too and counts in the print. It is entered as zorro but
    // looked for below as ZORRO, in a case-sensitive search.
    QVERIFY(createAdministrator(f.place.infoBase(), f.place.session(), QStringLiteral("zorro"), QStringLiteral("Capo"),
                                QStringLiteral("segreto"), clock));
    Table& users = f.place.table(QStringLiteral("users"));
    const auto add = [&](const QString& code, const QString& role, const QString& name) {
        users.append();
        users.setValue(QStringLiteral("uname"), code);
        users.setValue(QStringLiteral("uprofile"), role);
        users.setValue(QStringLiteral("luname"), name);
        // A recognisable digest, so that the checks at the end can search the printed text for its
        // parts.
        users.setValue(QStringLiteral("upass"), QStringLiteral("$argon2id$v=19$NONDEVEUSCIRE"));
        users.setValue(QStringLiteral("urights"), QStringLiteral("101000"));
        users.setValue(QStringLiteral("vdal"), QDate(2021, 1, 2));
        QVERIFY(users.commit());
    };
    // Entered out of order on purpose: by code alone ZORRO would come last, whereas the expected
    // list has it first because role outranks code.
    add(QStringLiteral("VERDI"), QStringLiteral("UTENTE OPERATIVO"), QStringLiteral("LUCA VERDI"));
    add(QStringLiteral("BIANCHI"), QStringLiteral("UTENTE OPERATIVO"), QStringLiteral("ANNA BIANCHI"));
    add(QStringLiteral("ALFA"), QStringLiteral("CONSULTAZIONE"), QStringLiteral("ALFA UNO"));
    ReportRequest r;
    r.kind = ReportKind::Users;
    // The chain is built from the same request that is run below, so its result can be inspected
    // for fields before anything is printed.
    const ReportChain chain = f.chain(r);
    QCOMPARE(chain.sortResult, QStringLiteral("LUsers"));
    // The password digests stay in the information base: the work table has no such field.
    std::unique_ptr<RowSource> rows = f.runner->result(chain);
    QVERIFY(rows);
    QVERIFY(!rows->fields().contains(QStringLiteral("upass")));
    QVERIFY(rows->fields().contains(QStringLiteral("clist")));

    const RunOutcome out = f.runner->runChannel(r, f.context());
    QVERIFY2(out.ok(), qPrintable(out.message));
    // Three users added here plus the administrator.
    QCOMPARE(out.rows, 4);
    const QString text = pdfText(f.display->file());
    QVERIFY2(text.contains(QStringLiteral("Elenco Utenti")), qPrintable(text));
    // By role, then by user code.
    QCOMPARE(linesWith(text, {"ZORRO", "ALFA UNO", "ANNA BIANCHI", "LUCA VERDI"}),
             (QStringList{"ZORRO", "ALFA UNO", "ANNA BIANCHI", "LUCA VERDI"}));
    QVERIFY(!text.contains(QStringLiteral("argon")));
    QVERIFY(!text.contains(QStringLiteral("NONDEVEUSCIRE")));
    QVERIFY(f.prompter.verifyDone());
}

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// here, after the class definition.
QTEST_MAIN(TestReferencePrints)
#include "test_reference_prints.moc"
