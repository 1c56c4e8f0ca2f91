// zev-admin report, run as its own process on an information base this test made: a PDF of each list read back
// by pdftotext, the barcodes of the invitation labels read by zbarimg, the exports read by xlrd, Perl's
// Spreadsheet::ParseExcel and openpyxl, and the messages and exit codes of bad options and empty results.
#include "printing/printing_fixture.h"
#include "printing/report_command.h"
#include "printing/report_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTest>
#include <cmath>

using namespace zev;
using namespace zev::printing;
using zev::testing::ReportPlace;
using zev::testing::runTool;

namespace {

// ZEV_BINARY_DIR is a macro holding a string literal, so the compiler joins it to the path. The
// tests therefore run the zev-admin of their own build tree, not one found through PATH.
const QString kAdmin = QStringLiteral(ZEV_BINARY_DIR "/app/zev-admin");

// What one run of zev-admin left behind. exitCode stays -1 until the process has ended normally,
// so a run that hung, crashed or never started cannot pass for one of the codes 0, 1 or 2 the
// tests compare with.
struct AdminRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs zev-admin to its end and blocks meanwhile, for five minutes unless told otherwise. The
// program folder goes in by the environment, not as an argument, so args holds just the command
// and its options.
AdminRun admin(const QString& programFolder, const QStringList& args, int timeoutMs = 300000) {
    QProcess p;
    // Starts from the system's environment and adds to it, since the child still needs PATH, the
    // library paths and the locale of the test run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), programFolder);
    // The offscreen platform lets the child lay out pages on a machine without a display server.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(kAdmin, args);
    AdminRun run;
    // The second wait is reached only if the process started. Either failure comes back with
    // exitCode -1 and a text in err, which the callers print with their failed check.
    if (!p.waitForStarted(10000) || !p.waitForFinished(timeoutMs)) {
        p.kill();
        // Waits once more after the kill so that the child is gone before the QProcess is
        // destroyed; destroying it with a running child would make Qt warn and kill it there.
        p.waitForFinished();
        run.err = QStringLiteral("zev-admin did not finish");
        return run;
    }
    // QProcess gives no meaningful exitCode() after a crash, so a crash is turned into -1 here.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// The crafted card file of the chain tests, left for zev-admin: MEMORY names the base, the test lets go of it.
struct CommandPlace : ReportPlace {
    // Must run before report(): it fills the base, writes its folder into MEMORY and then closes
    // everything this process holds on it. The order matters, as the call and MEMORY can be
    // written only while the base is open. False means the place is unusable, and the tests stop
    // there.
    bool prepare() {
        if (!open()) return false;
        // A call in the last minute of the day: the calls row that asks for 01/12/2018 to
        // 19/12/2018 expects it, so the end date has to count as a whole day and not as its
        // midnight.
        addCall(QDateTime(QDate(2018, 12, 19), QTime(23, 59)), QStringLiteral("Chiamante"));
        Table* memory = place.infoBase().memory();
        // zev-admin is told just the program folder; it finds the information base through this
        // field, so the value must be committed before the process starts.
        memory->setValue(QStringLiteral("ibpath"), place.infoFolder());
        if (!memory->commit()) return false;
        // The runner works on the base that place holds open, so it is dropped before place is
        // closed.
        runner.reset();
        place.close();
        return true;
    }
    // Puts the word report in front, so args starts with the name of the list, the same shape
    // parseReportCommand takes in the tests that start no process.
    AdminRun report(const QStringList& args) { return admin(place.programFolder(), QStringList{"report"} + args); }
};

} // namespace

// Three kinds of test share this class. The parser tests call parseReportCommand in this process;
// the list tests start zev-admin on a small CommandPlace made anew for each data row; the tests
// that kill a run share the large base, because a run on five cards could end before the kill.
class TestReportCommand : public QObject {
    Q_OBJECT
    // A program folder whose base holds enough cards for an export to take a while; made once, on first use.
    QTemporaryDir m_large;
    // Returns an empty string when init or seed fails, which callers check before use. The 12000
    // cards are counted again by the work table test, so the two numbers must change together.
    QString largeProgram() {
        const QString program = m_large.filePath(QStringLiteral("prog"));
        if (!QFileInfo::exists(program)) {
            if (admin(program, {"init"}).exitCode != 0) return {};
            if (admin(program, {"seed", "--cards", "12000"}).exitCode != 0) return {};
        }
        return program;
    }

private slots:
    // Each row pairs a command line, without the word report, with the exact message expected. The
    // range rows sit just outside the limits: order 4 of 1 to 3, event 11 of 1 to 10, type 0 of 1
    // to 4.
    void badArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("no list") << QStringList{} << "report needs the name of a list";
        QTest::newRow("unknown list") << QStringList{"people", "--out", "a.pdf"} << "unknown list people";
        QTest::newRow("no file") << QStringList{"contacts"} << "report needs --out FILE";
        QTest::newRow("odd file") << QStringList{"contacts", "--out", "a.txt"}
                                  << "--out needs a file ending in .pdf, .xls or .xlsx";
        // .xls is a known ending, so the refusal here depends on the list and not on the file name
        // alone.
        QTest::newRow("labels have no export") << QStringList{"labels", "--out", "a.xls"}
                                               << "the list labels has no export: --out needs a .pdf file";
        QTest::newRow("an option of another list") << QStringList{"contacts", "--from", "01/12/2018", "--out", "a.pdf"}
                                                   << "--from is not an option of the list contacts";
        QTest::newRow("order out of range") << QStringList{"contacts", "--order", "4", "--out", "a.pdf"}
                                            << "--order needs 1, 2 or 3";
        QTest::newRow("event out of range") << QStringList{"labels", "--event", "11", "--out", "a.pdf"}
                                            << "--event needs a number from 1 to 10";
        QTest::newRow("type out of range") << QStringList{"participants", "--type", "0", "--out", "a.pdf"}
                                           << "--type needs a number from 1 to 4";
        QTest::newRow("print type") << QStringList{"contacts", "--print-type", "libro", "--out", "a.pdf"}
                                    << "--print-type needs rubrica or elenco";
        QTest::newRow("a date not of the form") << QStringList{"calls", "--from", "2018-12-01", "--out", "a.pdf"}
                                                << "--from needs a date written dd/mm/yyyy";
        // This date has the right form but is not in the calendar. It gets the same message as one
        // written in another form.
        QTest::newRow("a date that does not exist") << QStringList{"calls", "--to", "31/02/2018", "--out", "a.pdf"}
                                                    << "--to needs a date written dd/mm/yyyy";
        QTest::newRow("card number") << QStringList{"card", "--card", "x", "--out", "a.pdf"}
                                     << "--card needs a card number greater than 0";
        // --category stands last on purpose: no word follows it that could be taken as its value.
        QTest::newRow("value missing") << QStringList{"contacts", "--out", "a.pdf", "--category"}
                                       << "--category needs a value";
        QTest::newRow("twice") << QStringList{"contacts", "--vip", "--vip", "--out", "a.pdf"} << "--vip is given twice";
    }
    void badArguments() {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        // The date argument plays the part of today, so that no result depends on the day the
        // tests run.
        QCOMPARE(parseReportCommand(args, QDate(2018, 12, 19)).error, error);
    }

    // The options become the request the dialog would give.
    void argumentsBecomeTheRequest() {
        ReportCommand c = parseReportCommand({"participants", "--type", "4", "--event", "3", "--event-filter",
                                              "--confirmed", "--present", "--vip", "--out", "x.pdf"},
                                             QDate(2018, 12, 19));
        // ok() comes first, as the fields of a request are worth comparing only when the parse
        // succeeded.
        QVERIFY2(c.ok(), qPrintable(c.error));
        QCOMPARE(c.request.order, 2); // the fourth type moves the order, as on the dialog
        QVERIFY(c.request.eventFilter && c.request.confirmed && c.request.present && c.request.vip);
        QCOMPARE(c.request.event, 3);
        // The ending of the file picks the channel: .pdf gives Printer and, further down, .xls
        // gives Export.
        QCOMPARE(c.request.channel, Channel::Printer);
        // An order the user gives wins over the one type 4 brings, even when --order stands before
        // --type: it stays 3 and does not become 2.
        c = parseReportCommand({"participants", "--order", "3", "--type", "4", "--out", "x.xls"}, QDate());
        QCOMPARE(c.request.order, 3);
        QCOMPARE(c.request.channel, Channel::Export);
        // For the invitations --category fills viewFilter and leaves categoryFilter off, so the
        // same option lands in a different field of the request than its name suggests.
        c = parseReportCommand({"invitations", "--category", "Sport", "--out", "x.pdf"}, QDate());
        QCOMPARE(c.request.viewFilter, QStringLiteral("Sport"));
        QVERIFY(!c.request.categoryFilter);
        // Without --from and --to both ends of the period are the day passed in.
        c = parseReportCommand({"calls", "--out", "x.pdf"}, QDate(2018, 12, 19));
        QCOMPARE(c.request.from, QDate(2018, 12, 19));
        QCOMPARE(c.request.to, QDate(2018, 12, 19));
        // An empty --from is not the same as a missing one: the date stays null and does not fall
        // back to the day passed in, here 1 January 2020.
        c = parseReportCommand({"calls", "--from", "", "--to", "19/12/2018", "--out", "x.pdf"}, QDate(2020, 1, 1));
        QVERIFY(c.request.from.isNull());
    }

    // Every list's layout to PDF: its title, a name of the list, and the page of pages.
    void everyListToPdf_data() {
        // rows is the count the command must print, and pageOfPages says whether the layout
        // carries a page line. The unfiltered lists expect 5 of the crafted cards; the card named
        // Zeta is left out of them.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("pageOfPages");
        QTest::newRow("contacts") << QStringList{"contacts"} << "Lista Completa per Cognome, Nome e Titolo"
                                  << "BIANCHI" << 5 << true;
        QTest::newRow("contacts, plain list, third order")
            << QStringList{"contacts", "--print-type", "elenco", "--order", "3"}
            << "Lista Completa per Categoria, Ente, Carica (Disc.)" << "ÀLFIERI" << 5 << true;
        // The filters are typed in lower case and still find their card, and the title shows them
        // in upper case.
        QTest::newRow("contacts, category, class, VIP")
            << QStringList{"contacts", "--category", "cultura", "--class", "scuola"}
            << "Lista Categoria: CULTURA Classe: SCUOLA per Cognome, Nome e Titolo" << "BIANCHI" << 1 << true;
        // The title takes the name of event 3, CONCERTO, and the word Presenti for the --present
        // filter. The single event row below filters by --confirmed and --vip, which leave no word
        // in its title.
        QTest::newRow("participants, event 3 present")
            << QStringList{"participants", "--event-filter", "--event", "3", "--present"}
            << "Lista Completa CONCERTO Presenti per Cognome, Nome e Titolo" << "ROSSI" << 2 << true;
        QTest::newRow("participants, names") << QStringList{"participants", "--type", "2"} << "Lista Nominativi"
                                             << "VERDI" << 5 << true;
        QTest::newRow("participants, single event")
            << QStringList{"participants", "--type", "3", "--event-filter", "--event", "3", "--confirmed", "--vip"}
            << "Lista Completa CONCERTO per Cognome, Nome e Titolo" << "ROSSI" << 2 << true;
        // No --order is given, so the title by category shows that type 4 sorts in the second
        // order from the command line to the printed page.
        QTest::newRow("participants, single event with data")
            << QStringList{"participants", "--type", "4"} << "Lista Completa per Categoria, Cognome, Nome e Titolo"
            << "ÀLFIERI" << 5 << true;
        QTest::newRow("participants, simple, event 2")
            << QStringList{"participants-simple", "--event-filter", "--event", "2"}
            << "Lista Completa Festa per Cognome, Nome e Titolo" << "DE LUCA" << 1 << true;
        QTest::newRow("participants, simple") << QStringList{"participants-simple"}
                                              << "Lista Completa per Cognome, Nome e Titolo" << "VERDI" << 5 << true;
        // The labels print the surname as it is stored, Verdi, where the lists print it in upper
        // case. They have no page line, hence false.
        QTest::newRow("labels") << QStringList{"labels", "--category", "sport"} << "" << "Verdi" << 2 << false;
        // The options take dates with slashes, while the title prints them with dashes.
        QTest::newRow("calls") << QStringList{"calls", "--from", "01/12/2018", "--to", "19/12/2018"}
                               << "Telefonate/Note dal 01-12-2018 al 19-12-2018." << "Chiamante" << 1 << true;
        QTest::newRow("card") << QStringList{"card", "--card", "1"} << "ZEV" << "rossi" << 1 << false;
    }
    void everyListToPdf() {
        QFETCH(QStringList, args);
        QFETCH(QString, title);
        QFETCH(QString, name);
        QFETCH(int, rows);
        QFETCH(bool, pageOfPages);
        // A place of its own for each row, so no list sees a work table or file left by the row
        // before.
        CommandPlace f;
        QVERIFY(f.prepare());
        const QString pdf = f.out.filePath(QStringLiteral("lista.pdf"));
        const AdminRun run = f.report(args + QStringList{"--out", pdf});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The pages are counted in the PDF itself and then looked for in the command's message, so
        // the two have to agree. For 5 rows on one page the message starts with "5 righe, 1
        // pagine".
        const int pages = zev::testing::pdfPages(pdf);
        QVERIFY(pages >= 1);
        QVERIFY2(run.out.startsWith(QStringLiteral("%1 righe, %2 pagine").arg(rows).arg(pages)), qPrintable(run.out));
        // pdftotext keeps the words of a line apart by as many blanks as the layout puts between them.
        const QString text =
            zev::testing::pdfText(pdf).split(QLatin1Char('\f')).first().replace(QRegularExpression(" {2,}"), " ");
        QVERIFY2(text.contains(title), qPrintable(text));
        QVERIFY2(text.contains(name), qPrintable(text));
        if (pageOfPages) QVERIFY2(text.contains(QStringLiteral("Pagina 1 di %1").arg(pages)), qPrintable(text));
        // Hidden is needed in the filter, as otherwise a partial file whose name starts with a dot
        // would go unseen.
        QCOMPARE(QDir(QFileInfo(pdf).absolutePath()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden),
                 QStringList{});
    }

    // The labels leave out the country the office's settings name as its own, and print any other.
    void labelsFollowTheOfficesCountry() {
        CommandPlace f;
        QVERIFY(f.prepare());
        {
            // Changes the base as a second station would. The inner block ends its life before
            // zev-admin starts, so the process does not meet a station still at work.
            test::Station other(f.place.infoFolder());
            QVERIFY(other.valid());
            QVERIFY(other.storeCard(f.numbers.value(QStringLiteral("Verdi")), QStringLiteral("paese"),
                                    QStringLiteral("SVIZZERA")));
            QVERIFY(other.storeCard(f.numbers.value(QStringLiteral("de Luca")), QStringLiteral("paese"),
                                    QStringLiteral("ITALIA")));
            Table& g = other.table(QStringLiteral("gmemory"));
            // gmemory must be on a record before setValue, so first() is checked and not just
            // called.
            QVERIFY(g.first());
            // Written Svizzera here and SVIZZERA on the card: the label must leave the country out
            // although the case differs.
            g.setValue(QStringLiteral("hcountry"), QStringLiteral("Svizzera"));
            QVERIFY(g.commit());
        }
        const QString pdf = f.out.filePath(QStringLiteral("etichette.pdf"));
        const AdminRun run = f.report({"labels", "--category", "sport", "--out", pdf});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QString text = zev::testing::pdfText(pdf);
        // Proves that the label of Verdi was printed at all; without it, a missing label would
        // also satisfy the check that SVIZZERA is absent.
        QVERIFY2(text.contains(QStringLiteral("Verdi"), Qt::CaseInsensitive), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("SVIZZERA"), Qt::CaseInsensitive), qPrintable(text));
        // Exactly one: ITALIA is a foreign country for this office, and it stands on the card of
        // de Luca alone.
        QCOMPARE(text.count(QStringLiteral("ITALIA")), 1);
    }

    // Every barcode of the invitation labels decodes to the card number of its label.
    void invitationBarcodesDecodeToCardNumbers() {
        CommandPlace f;
        QVERIFY(f.prepare());
        const QString pdf = f.out.filePath(QStringLiteral("inviti.pdf"));
        const AdminRun run = f.report({"invitations", "--out", pdf});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QStringList expected;
        // Zeta is the card the lists leave out, so a barcode with its number would be an error.
        for (auto it = f.numbers.begin(); it != f.numbers.end(); ++it)
            if (it.key() != QLatin1String("Zeta")) expected << QString::number(it.value());
        QStringList decoded = zev::testing::decodedBarcodes(pdf, f.out.path());
        // Both lists are sorted as text, so the order of the labels is not tested. A barcode that
        // is missing, doubled or misread still makes them differ.
        decoded.sort();
        expected.sort();
        QCOMPARE(decoded, expected);
    }

    // An empty result and a base that is not there end with a message and a non-zero exit, and write nothing.
    void failuresAreTold() {
        CommandPlace f;
        QVERIFY(f.prepare());
        const QString pdf = f.out.filePath(QStringLiteral("vuota.pdf"));
        // No card is invited to event 5. The message is the one the dialog shows, but on a single
        // line: there it has a line break after "informazioni".
        AdminRun run = f.report({"labels", "--event", "5", "--out", pdf});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("Non ci sono informazioni relative a quanto specificato.")),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(pdf));
        run = f.report({"contacts", "--order", "9", "--out", pdf});
        // Exit code 2 stands for a command line that was refused, 1 for a run that started and
        // could not give a file.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("--order needs 1, 2 or 3")), qPrintable(run.err));
        // The folder manca does not exist. The export must say so and not create it.
        run = f.report({"contacts", "--out", f.out.filePath(QStringLiteral("manca/lista.xls"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("non esiste")), qPrintable(run.err));
    }

    // On a base of more cards than an Excel 5.0 sheet holds: the .XLS read by xlrd and by ParseExcel, the .XLSX by
    // openpyxl, all with the card file's field names; and the labels fill ceil(N/24) pages.
    void exportsAndLabelsOfALargeBase() {
        // Has its own base and not that of largeProgram(), whose 12000 cards would fit on one
        // sheet.
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("prog"));
        QVERIFY2(admin(program, {"init"}).exitCode == 0, "init");
        // A sheet holds 16384 rows, one of them the header, so 16383 cards. The other 117 go to a
        // second sheet, which with its own header has 118 rows.
        const int cards = 16500;
        const AdminRun seeded = admin(program, {"seed", "--cards", QString::number(cards)});
        QVERIFY2(seeded.exitCode == 0, qPrintable(seeded.err));

        const QString xls = dir.filePath(QStringLiteral("lista.xls"));
        const QString xlsx = dir.filePath(QStringLiteral("lista.xlsx"));
        AdminRun run = admin(program, {"report", "contacts", "--out", xls});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.startsWith(QStringLiteral("%1 righe, 2 fogli").arg(cards)), qPrintable(run.out));
        run = admin(program, {"report", "contacts", "--out", xlsx});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));

        // The expected header is built from the schema, so a field added to the card file is
        // expected in the exports without a change here.
        QStringList fields;
        for (const FieldDef& f : schema::contatto().fields) fields << f.name;
        // Both readers give the sheets, their rows, the header and the surnames of the first sheet.
        const QString python = QStringLiteral(
            "import json, sys, xlrd, openpyxl\n"
            "b = xlrd.open_workbook(sys.argv[1])\n"
            "x = [{'name': s.name, 'nrows': s.nrows, 'header': s.row_values(0), 'id': s.cell(1, 0).ctype,\n"
            "      'names': s.col_values(1, 1)} for s in b.sheets()]\n"
            "ws = openpyxl.load_workbook(sys.argv[2], read_only=True).active\n"
            "rows = list(ws.iter_rows(values_only=True))\n"
            "print(json.dumps({'xls': x, 'xlsx': {'nrows': len(rows), 'header': list(rows[0]),\n"
            "      'id': type(rows[1][0]).__name__, 'names': [r[1] for r in rows[1:]]}}))\n");
        // With -c the arguments after the script start at sys.argv[1]. The script reads column 1,
        // the surname, from the second row down, and prints both files as one JSON object.
        const auto read = runTool(zev::testing::debianPython(), {"-c", python, xls, xlsx});
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
        const QJsonObject both = QJsonDocument::fromJson(read.out.toUtf8()).object();
        const QJsonArray sheets = both.value("xls").toArray();
        QCOMPARE(sheets.size(), 2);
        QCOMPARE(sheets[0].toObject().value("name").toString(), QStringLiteral("Foglio1"));
        QCOMPARE(sheets[1].toObject().value("name").toString(), QStringLiteral("Foglio2"));
        // Two more than the cards, as each sheet repeats the header: 16384 + 118 = 16502. The
        // .XLSX has no such limit and needs one header, so 16501 rows.
        QCOMPARE(sheets[0].toObject().value("nrows").toInt() + sheets[1].toObject().value("nrows").toInt(), cards + 2);
        const QJsonObject book = both.value("xlsx").toObject();
        QCOMPARE(book.value("nrows").toInt(), cards + 1);
        for (const QJsonValue& header : {sheets[0].toObject().value("header"), sheets[1].toObject().value("header"),
                                         book.value("header")})
            QCOMPARE(header.toArray().toVariantList(), QVariant(fields).toList());
        QCOMPARE(sheets[0].toObject().value("id").toInt(), 2); // a number cell
        QCOMPARE(book.value("id").toString(), QStringLiteral("int"));
        // The surnames in the same order in both files, in upper case, accented letters kept.
        QJsonArray xlsNames = sheets[0].toObject().value("names").toArray();
        // Joins the second sheet to the first. Comparing the whole with the .XLSX also shows that
        // no card is lost or doubled where the sheets meet.
        for (const QJsonValue& v : sheets[1].toObject().value("names").toArray()) xlsNames.append(v);
        QCOMPARE(xlsNames, book.value("names").toArray());
        bool accented = false;
        for (const QJsonValue& v : xlsNames) {
            QCOMPARE(v.toString(), v.toString().toUpper());
            accented = accented || v.toString().contains(QRegularExpression(QStringLiteral("[ÀÈÉÌÒÙ]")));
        }
        // Without this check the seeded names could all be plain letters, and the loop above would
        // say nothing about accents.
        QVERIFY(accented);

        const QString perl = QStringLiteral(
            "use strict; use Spreadsheet::ParseExcel;\n"
            "my $b = Spreadsheet::ParseExcel->new->parse($ARGV[0]) or die 'parse failed';\n"
            "for my $s ($b->worksheets) { my ($r0, $r1) = $s->row_range; my ($c0, $c1) = $s->col_range;\n"
            "  printf \"%s|%d|%d|%s|%s\\n\", $s->get_name, $r1 - $r0 + 1, $c1 - $c0 + 1, $s->get_cell(0, 0)->value,\n"
            "    $s->get_cell(1, 0)->type; }\n");
        // With perl -e the first argument is $ARGV[0], not 1. Row and column ranges count from 0
        // and include both ends, hence the + 1 in the script.
        const auto parsed = runTool(QStringLiteral("perl"), {"-e", perl, xls});
        QVERIFY2(parsed.exitCode == 0, qPrintable(parsed.err));
        // For 16500 cards the second line starts with Foglio2|118, from 16500 - 16383 + 1.
        QCOMPARE(parsed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("Foglio1|16384|%1|cnt_ide|Numeric").arg(fields.size()),
                              QStringLiteral("Foglio2|%1|%2|cnt_ide|Numeric").arg(cards - 16383 + 1).arg(fields.size())}));

        const QString labels = dir.filePath(QStringLiteral("etichette.pdf"));
        run = admin(program, {"report", "labels", "--out", labels});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // 16500 / 24 is 687.5, so 688 pages. Dividing by 24.0 matters: with whole numbers the half
        // page would be dropped before ceil could round it up.
        QCOMPARE(zev::testing::pdfPages(labels), int(std::ceil(cards / 24.0)));
    }

    // zev-admin killed while it writes an export or a PDF leaves no hidden file and nothing in the temporary folder,
    // only its partial file, in sight, under a name that says whose it was; the next run into the folder removes it.
    void aKilledRunsPartialFileIsRemovedByTheNext_data() {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("xlsx") << "xlsx";
        QTest::newRow("xls") << "xls";
        QTest::newRow("pdf") << "pdf";
    }
    void aKilledRunsPartialFileIsRemovedByTheNext() {
        QFETCH(QString, suffix);
        const QString program = largeProgram();
        QVERIFY(!program.isEmpty());
        QTemporaryDir dir;
        // The output and the temporary files get separate folders, so that a leftover can be told
        // by where it lies.
        const QString out = dir.filePath(QStringLiteral("uscita"));
        const QString temp = dir.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(out) && QDir().mkpath(temp));
        // Lists hidden files too, since a leftover that is not in sight is just what must be ruled
        // out. It reads the folder anew at each call, as the waiting loop needs.
        const auto everything = [](const QString& folder) {
            return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        };

        // Started by hand because admin() returns only after the process has ended, while this
        // test needs its pid and must kill it midway.
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), program);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Sends the child's temporary files into a folder that the test can inspect afterwards.
        env.insert(QStringLiteral("TMPDIR"), temp);
        run.setProcessEnvironment(env);
        run.start(kAdmin, {"report", "contacts", "--out", out + "/lista." + suffix});
        QVERIFY(run.waitForStarted(10000));
        // Read while the process runs, since processId() gives 0 once it has ended.
        const qint64 pid = run.processId();
        // Waits for the first file in the output folder. The end of the process stops the wait as
        // well, so a run that failed early does not use up the two minutes.
        QTRY_VERIFY_WITH_TIMEOUT(!everything(out).isEmpty() || run.state() == QProcess::NotRunning, 120000);
        QVERIFY2(run.state() == QProcess::Running, "the run ended before it could be killed");
        // On Unix this is SIGKILL, so zev-admin gets no chance to tidy up and what lies on the
        // disk is what it had at that moment.
        run.kill();
        QVERIFY(run.waitForFinished(10000));

        const QStringList left = everything(out);
        QCOMPARE(left.size(), 1);
        // For pid 4711 the name would be lista.xlsx.zev-…-4711.part. What stands between the two
        // checked ends is left open.
        QVERIFY2(left.first().startsWith("lista." + suffix + ".zev-") &&
                     left.first().endsWith(QStringLiteral("-%1.part").arg(pid)),
                 qPrintable(left.first()));
        QCOMPARE(everything(temp), QStringList{});

        // Writes altra and not lista, so the leftover has to be cleared for the folder as a whole
        // and not just for a target of the same name.
        const AdminRun next = admin(program, {"report", "contacts", "--out", out + "/altra." + suffix});
        QVERIFY2(next.exitCode == 0, qPrintable(next.err));
        QCOMPARE(everything(out), QStringList{"altra." + suffix});
    }

    // zev-admin killed while it makes the work table of a list (its file written without a journal, so possibly
    // half-written) leaves nothing that spoils the next list: that one is whole.
    void aListKilledWhileItsWorkTableIsMadeLeavesTheNextWhole() {
        const QString program = largeProgram();
        QVERIFY(!program.isEmpty());
        const QString work = program + QStringLiteral("/cache/xcontatto.db");
        // An earlier test may have left this work table. It has to go, or the wait below would see
        // the old file and kill the run before it had made its own.
        QFile::remove(work);
        QTemporaryDir dir;
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZEV_PROGRAM_FOLDER"), program);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        run.setProcessEnvironment(env);
        run.start(kAdmin, {"report", "contacts", "--out", dir.filePath(QStringLiteral("lista.xlsx"))});
        QVERIFY(run.waitForStarted(10000));
        // A new QFileInfo in each round, because one object may keep the size it read first. Any
        // size above 0 means the table is being written.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(work).size() > 0 || run.state() == QProcess::NotRunning, 120000);
        run.kill();
        QVERIFY(run.waitForFinished(10000));
        // An output file here would mean that the run had already passed the work table, and the
        // kill would have come too late to test anything.
        QVERIFY2(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty(), "killed after its work table");

        const QString xlsx = dir.filePath(QStringLiteral("altra.xlsx"));
        const AdminRun next = admin(program, {"report", "contacts", "--out", xlsx});
        QVERIFY2(next.exitCode == 0, qPrintable(next.err));
        const auto read = runTool(zev::testing::debianPython(),
                                  {"-c",
                                   "import sys, openpyxl\n"
                                   "ws = openpyxl.load_workbook(sys.argv[1], read_only=True).active\n"
                                   "print(sum(1 for _ in ws.iter_rows(values_only=True)))\n",
                                   xlsx});
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
        // 12000 seeded cards and the header row. A list built on a half-written work table would
        // come out shorter.
        QCOMPARE(read.out.trimmed(), QStringLiteral("12001"));
    }
};

// Supplies main(), which makes the application object and runs the private slots. The .moc include
// has to follow the class, as a Q_OBJECT class in a .cpp file gets its meta-object code that way.
QTEST_MAIN(TestReportCommand)
#include "test_report_command.moc"
