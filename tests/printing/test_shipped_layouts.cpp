// The layouts shipped with the program: each one reads, and a page of it shows the header text, the title, a name
// and "Pagina n di m"; the label sheets hold 24 labels and every invitation barcode reads back as its card number.
#include "infobase/tables/schema.h"
#include "printing/layout_parser.h"
#include "printing/report_renderer.h"
#include "printing_fixture.h"
#include "seed/seed_data.h"

#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace zev::printing;
using zev::testing::pdfPages;
using zev::testing::pdfText;
using zev::testing::runTool;

namespace {

// Handed to the layouts as the HeaderLabel variable and then searched for word for word in the
// extracted PDF text, so the accents and the long dash have to survive both the font and the text
// extraction.
const QString kHeader = QStringLiteral("Comune di Valdoria – Ufficio del Cerimoniale");
// Passed whole as FooterLabel, but the page test looks only for its opening words, "Piazza del
// Municipio 1".
const QString kFooter = QStringLiteral("Piazza del Municipio 1 – 40100 Valdoria – tel. 051 000000");

// ZEV_SOURCE_DIR has to be a string literal supplied by the build, because it is joined to
// "/layouts" at compile time. The tests therefore read the layouts in the source tree, not an
// installed copy.
QString layoutsFolder() {
    return QStringLiteral(ZEV_SOURCE_DIR "/layouts");
}

// Rows as a run hands them over: flags as true or false, so that a layout's {{#vip}} sections work.
ListRowSource tableRows(const zev::TableDef& table, const QList<QVariantMap>& maps) {
    // The table definition decides which columns exist and in what order. The two loops over
    // table.fields must stay in step, since a row is a bare list whose values match the field
    // names only by position.
    QStringList fields;
    for (const zev::FieldDef& f : table.fields)
        fields << f.name;
    QList<QVariantList> rows;
    for (const QVariantMap& m : maps) {
        QVariantList row;
        for (const zev::FieldDef& f : table.fields) {
            // A key the map lacks gives an invalid QVariant here, so a column is never skipped. A
            // map key that the table does not define is dropped without notice.
            const QVariant v = m.value(f.name);
            // Only the number 1 counts as true. A missing flag converts to 0 and so becomes false,
            // which means a flag column always holds a real boolean.
            row << (f.type == zev::FieldType::Flag ? QVariant(v.toInt() == 1) : v);
        }
        rows << row;
    }
    return ListRowSource(fields, rows);
}

// Builds n contact rows. Each call starts a new generator from the same number, and the card
// numbers are then overwritten with known values, so that tests can predict them.
QList<QVariantMap> cards(int n) {
    zev::seed::Generator generator(9);
    QList<QVariantMap> list;
    for (int i = 0; i < n; ++i) {
        QVariantMap card = generator.card();
        // Gives distinct four-digit numbers for the sizes used here: 4200, 4237, 4274 and so on,
        // up to 4200 + 119 * 37 = 8603 for 120 cards. The card sheet test relies on the first one
        // being 4200.
        card[QStringLiteral("cnt_ide")] = 4200 + i * 37;
        card[QStringLiteral("howmany")] = 2;
        list << card;
    }
    return list;
}

// Each call gets a card of its own, drawn from the same generator just before it, and a number
// counted up from 100: calls(90) runs from 100 to 189.
QList<QVariantMap> calls(int n) {
    zev::seed::Generator generator(9);
    QList<QVariantMap> list;
    for (int i = 0; i < n; ++i) {
        const QVariantMap card = generator.card();
        list << generator.call(100 + i, card);
    }
    return list;
}

QList<QVariantMap> users() {
    QList<QVariantMap> list;
    // std::pair deduces const char* for both parts, so the three entries share one type in spite
    // of their different lengths, as the braced list requires.
    for (const auto& [code, name] : {std::pair{"ADMIN", "Amministratore del sistema"},
                                     std::pair{"MROSSI", "Maria Rossi"}, std::pair{"GBIANCHI", "Giovanni Bianchi"}})
        list << QVariantMap{{QStringLiteral("uname"), QString::fromLatin1(code)},
                            {QStringLiteral("luname"), QString::fromLatin1(name)},
                            {QStringLiteral("uprofile"), QStringLiteral("OPERATORE")},
                            {QStringLiteral("vdal"), QDate(2024, 1, 1)},
                            {QStringLiteral("val"), QDate(2027, 12, 31)}};
    return list;
}

// Turns code and description pairs into rows with the columns hcode and hdesc. Categories and
// classes both go through here, and both are then laid out with the category table definition.
QList<QVariantMap> listRows(const QList<QPair<QString, QString>>& pairs) {
    QList<QVariantMap> list;
    for (const auto& [code, desc] : pairs)
        list << QVariantMap{{QStringLiteral("hcode"), code}, {QStringLiteral("hdesc"), desc}};
    return list;
}

struct Rendered {
    RenderResult result;
    QString text;
    int pdfPages = 0;
    QStringList firstNames; // a name that must appear on the first page
};

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table of
// cases for the slot of the same name. A failed QVERIFY or QCOMPARE returns from the slot at once,
// so the lines after it do not run for that case.
class TestShippedLayouts : public QObject {
    Q_OBJECT
private slots:
    // Checks the folder in both directions: every name must load, and the count at the end must
    // match. A new layout file therefore has to be added to this list, or the test fails.
    void everyNamedLayoutIsShipped() {
        QStringList names{QStringLiteral("r04_lista_riferimenti"),
                          QStringLiteral("r01_listacontatti_simple"),
                          QStringLiteral("r02_listapartecipantinew"),
                          QStringLiteral("r02_listapartecipanti_semplice"),
                          QStringLiteral("r02_listapartecipanti_elenco"),
                          QStringLiteral("r02_listapartecipantinew_se"),
                          QStringLiteral("labelx"),
                          QStringLiteral("labelx_inviti_barcode"),
                          QStringLiteral("r05_lista_telefonate"),
                          QStringLiteral("r06_schedacontatto"),
                          QStringLiteral("r02_listautenti"),
                          QStringLiteral("r06_lista_categorie"),
                          QStringLiteral("r06_lista_classi"),
                          QStringLiteral("cartellini"),
                          QStringLiteral("segnaposto"),
                          QStringLiteral("r07_datipersona")};
        // The number is padded to two digits: 1 gives "01" and 10 gives "10". With the 16 names
        // above, that makes 26 layouts.
        for (int e = 1; e <= 10; ++e)
            names << QStringLiteral("r02_listapartecipantisimple%1").arg(e, 2, 10, QLatin1Char('0'));
        for (const QString& name : names) {
            const LayoutResult r = loadLayout(layoutFile(layoutsFolder(), name));
            QVERIFY2(r, qPrintable(r.error));
        }
        // Since all the names have loaded by now, an equal count means that the folder holds no
        // other .json file.
        QCOMPARE(QDir(layoutsFolder()).entryList({QStringLiteral("*.json")}).size(), names.size());
    }

    // The title column serves twice: it is handed to the layout as DynaTitle and is then expected
    // on the first page. The table column chooses the rows that aPageOfEachLayout builds.
    void aPageOfEachLayout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("table"); // what the rows are
        QTest::addColumn<QString>("title");
        for (const char* n : {"r04_lista_riferimenti", "r01_listacontatti_simple"})
            QTest::newRow(n) << QString::fromLatin1(n) << QStringLiteral("contatto")
                             << QStringLiteral("Lista Completa per Cognome, Nome e Titolo");
        for (const char* n : {"r02_listapartecipantinew", "r02_listapartecipanti_elenco", "r02_listapartecipantinew_se",
                              "r02_listapartecipantisimple01", "r02_listapartecipantisimple07"})
            QTest::newRow(n) << QString::fromLatin1(n) << QStringLiteral("contatto")
                             << QStringLiteral("Lista Completa CONCERTO DI NATALE per Cognome, Nome e Titolo");
        QTest::newRow("r02_listapartecipanti_semplice")
            << QStringLiteral("r02_listapartecipanti_semplice") << QStringLiteral("contatto")
            << QStringLiteral("Lista Nominativi");
        QTest::newRow("r05_lista_telefonate") << QStringLiteral("r05_lista_telefonate") << QStringLiteral("cagenda")
                                              << QStringLiteral("Telefonate/Note dal 01-12-2018 al 19-12-2018.");
        QTest::newRow("r02_listautenti") << QStringLiteral("r02_listautenti") << QStringLiteral("users")
                                         << QStringLiteral("Elenco Utenti");
        QTest::newRow("r06_lista_categorie") << QStringLiteral("r06_lista_categorie") << QStringLiteral("category")
                                             << QStringLiteral("Elenco Categorie");
        // "classify" has no branch of its own in the test: whatever is not contatto, cagenda or
        // users ends in the last branch, where only "category" picks the categories.
        QTest::newRow("r06_lista_classi")
            << QStringLiteral("r06_lista_classi") << QStringLiteral("classify") << QStringLiteral("Elenco Classi");
    }
    // Renders one layout to a real PDF and reads its text back, so that parsing, rendering and
    // fonts are checked together. The expected name is taken from the input rows before rendering.
    void aPageOfEachLayout() {
        QFETCH(QString, name);
        QFETCH(QString, table);
        QFETCH(QString, title);
        const LayoutResult layout = loadLayout(layoutFile(layoutsFolder(), name));
        QVERIFY2(layout, qPrintable(layout.error));
        QString firstName;
        // Held by pointer because the source is built in one of four branches and must live on
        // until renderReport has read it.
        std::unique_ptr<ListRowSource> rows;
        if (table == QLatin1String("contatto")) {
            const QList<QVariantMap> list = cards(120);
            // The first row's surname is looked for on the first page, so this also checks that
            // the start of the list is printed there.
            firstName = list.first().value(QStringLiteral("cognome")).toString();
            rows = std::make_unique<ListRowSource>(tableRows(zev::schema::contatto(), list));
        } else if (table == QLatin1String("cagenda")) {
            const QList<QVariantMap> list = calls(90);
            firstName = list.first().value(QStringLiteral("cognome")).toString();
            rows = std::make_unique<ListRowSource>(tableRows(zev::schema::cagenda(), list));
        } else if (table == QLatin1String("users")) {
            firstName = QStringLiteral("Maria Rossi");
            rows = std::make_unique<ListRowSource>(tableRows(zev::schema::users(), users()));
        } else {
            const auto pairs = table == QLatin1String("category") ? zev::seed::Generator::categories()
                                                                  : zev::seed::Generator::classes();
            // The second part of a pair is the description, the text that goes into hdesc.
            firstName = pairs.first().second;
            rows = std::make_unique<ListRowSource>(tableRows(zev::schema::category(), listRows(pairs)));
        }
        // The folder and its files are deleted when this object goes out of scope. It is declared
        // before the writer so that it is destroyed after it, and keepForALook has to copy the PDF
        // before the slot ends.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        PagedDeviceCanvas canvas(writer);
        RenderOptions options;
        // A fixed day instead of the current one, because the written-out date is compared further
        // down: 19 December 2018 was a Wednesday, hence "mercoledì".
        options.today = QDate(2018, 12, 19);
        const ReportVariables vars{{QStringLiteral("DynaTitle"), title},
                                   {QStringLiteral("DynaSubTitle"), QStringLiteral("CONCERTO DI NATALE")},
                                   {QStringLiteral("HeaderLabel"), kHeader},
                                   {QStringLiteral("FooterLabel"), kFooter}};
        const RenderResult r = renderReport(*layout.layout, *rows, vars, canvas, options);
        QVERIFY2(r.ok, qPrintable(r.error));
        // The file is read while the writer is still alive, so this relies on renderReport having
        // finished the document before it returns. It also checks that the reported page count is
        // the one in the file.
        QCOMPARE(pdfPages(pdf), r.pages);
        // The extracted text has a form feed at the end of each page, so the first piece is page
        // one alone. Without the split, a header or name found only on a later page would pass.
        const QString first = pdfText(pdf).split(QLatin1Char('\f')).first();
        QVERIFY2(first.contains(kHeader), qPrintable(first));
        QVERIFY2(first.contains(title), qPrintable(first));
        QVERIFY2(first.contains(firstName), qPrintable(firstName + QStringLiteral(" in ") + first));
        // Page one must already show the final total, so the renderer has to know the number of
        // pages when it fills in this text.
        QVERIFY2(first.contains(QStringLiteral("Pagina 1 di %1").arg(r.pages)), qPrintable(first));
        QVERIFY(first.contains(QStringLiteral("mercoledì 19 dicembre 2018")));
        QVERIFY(first.contains(QStringLiteral("Piazza del Municipio 1")));
        keepForALook(pdf);
    }

    // A card that lacks the office, the organisation or the street: no line of its block starts with the dash
    // that joins the missing part to the next.
    void aMissingPartLeavesNoDash_data() {
        QTest::addColumn<QString>("name");
        for (const char* n : {"r04_lista_riferimenti", "r02_listapartecipantinew", "r02_listapartecipantinew_se"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    // The two cards cover both ways for a part to be missing. The first has ente and carica as
    // empty strings and no indirizzo key at all, while the second has no ufficio, carica or citta
    // key.
    void aMissingPartLeavesNoDash() {
        QFETCH(QString, name);
        const LayoutResult layout = loadLayout(layoutFile(layoutsFolder(), name));
        QVERIFY2(layout, qPrintable(layout.error));
        const QVariantMap card{{QStringLiteral("cnt_ide"), 7},
                               {QStringLiteral("cognome"), QStringLiteral("NERI")},
                               {QStringLiteral("nome"), QStringLiteral("ADA")},
                               {QStringLiteral("ufficio"), QStringLiteral("Segreteria")},
                               {QStringLiteral("ente"), QStringLiteral("")},
                               {QStringLiteral("carica"), QStringLiteral("")},
                               {QStringLiteral("cap"), QStringLiteral("47121")},
                               {QStringLiteral("citta"), QStringLiteral("FORLI'")}};
        const QVariantMap other{{QStringLiteral("cnt_ide"), 8},
                                {QStringLiteral("cognome"), QStringLiteral("BRUNI")},
                                {QStringLiteral("ente"), QStringLiteral("Comune di Forlì")},
                                {QStringLiteral("indirizzo"), QStringLiteral("Piazza Saffi, 8")},
                                {QStringLiteral("cap"), QStringLiteral("47121")}};
        ListRowSource rows = tableRows(zev::schema::contatto(), {card, other});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        QPdfWriter writer(pdf);
        PagedDeviceCanvas canvas(writer);
        const RenderResult r =
            renderReport(*layout.layout, rows, {{QStringLiteral("DynaTitle"), QStringLiteral("T")}}, canvas);
        QVERIFY2(r.ok, qPrintable(r.error));
        const QString text = pdfText(pdf);
        // These two checks come first so that the search for dashes cannot pass on a page that
        // printed nothing. The second also shows that the dash is still there when both of its
        // neighbours are present.
        QVERIFY2(text.contains(QStringLiteral("47121 FORLI'")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Piazza Saffi, 8 – 47121")), qPrintable(text));
        // For example, a line "NERI    – Segreteria" splits at the wide gap into two boxes, and
        // the second one fails. A dash inside a box, as in "Piazza Saffi, 8 – 47121", is accepted.
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            // pdftotext may put the boxes of one line side by side: every box starts after a wide gap.
            for (const QString& box : line.split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts))
                QVERIFY2(!box.trimmed().startsWith(QStringLiteral("–")), qPrintable(line));
        }
    }

    // Prints one card on one sheet, with event names that come from the variables and not from the
    // row.
    void theCardSheet() {
        const LayoutResult layout = loadLayout(layoutFile(layoutsFolder(), QStringLiteral("r06_schedacontatto")));
        QVERIFY2(layout, qPrintable(layout.error));
        const QList<QVariantMap> list = cards(1);
        ListRowSource rows = tableRows(zev::schema::contatto(), list);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("r06_schedacontatto.pdf"));
        QPdfWriter writer(pdf);
        PagedDeviceCanvas canvas(writer);
        ReportVariables vars{{QStringLiteral("DynaTitle01"), QStringLiteral("ZEV")},
                             {QStringLiteral("DynaTitle02"), QString()}};
        // Of the event variables only this one is set. The text "Evento 10" expected below is in
        // none of the variables passed here.
        vars.insert(QStringLiteral("evento03"), QStringLiteral("CONCERTO DI NATALE"));
        const RenderResult r = renderReport(*layout.layout, rows, vars, canvas);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.pages, 1);
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("ZEV")));
        // 4200 is the number that cards() gives to its first row.
        QVERIFY(text.contains(QStringLiteral("Scheda Contatto N. 4200")));
        QVERIFY(text.contains(list.first().value(QStringLiteral("cognome")).toString()));
        QVERIFY(text.contains(QStringLiteral("CONCERTO DI NATALE")));
        QVERIFY(text.contains(QStringLiteral("Evento 10")));
        keepForALook(pdf);

        // No current card: one empty sheet.
        ListRowSource empty = tableRows(zev::schema::contatto(), {QVariantMap()});
        // The source above has one row whose values are all invalid, apart from flags, which are
        // false. That is not the same as a source without rows. The second PDF gets its own file
        // and writer, as the first writer still belongs to the filled sheet.
        const QString blank = dir.filePath(QStringLiteral("vuota.pdf"));
        QPdfWriter blankWriter(blank);
        PagedDeviceCanvas blankCanvas(blankWriter);
        const RenderResult b = renderReport(*layout.layout, empty, vars, blankCanvas);
        QVERIFY2(b.ok, qPrintable(b.error));
        QCOMPARE(pdfPages(blank), 1);
    }

    void labelSheets_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("labelx") << QStringLiteral("labelx");
        QTest::newRow("labelx_inviti_barcode") << QStringLiteral("labelx_inviti_barcode");
    }
    // Fifty cards fill two sheets of 24 and leave two labels for a third, so a full page, a page
    // break and a partly filled page are all covered.
    void labelSheets() {
        QFETCH(QString, name);
        const LayoutResult layout = loadLayout(layoutFile(layoutsFolder(), name));
        QVERIFY2(layout, qPrintable(layout.error));
        const QList<QVariantMap> list = cards(50);
        ListRowSource rows = tableRows(zev::schema::contatto(), list);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        PagedDeviceCanvas canvas(writer);
        const RenderResult r = renderReport(*layout.layout, rows, {{QStringLiteral("HeaderLabel"), kHeader}}, canvas);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.pages, 3); // ceil(50 / 24)
        QCOMPARE(pdfPages(pdf), 3);
        // The last card's surname is looked for in the whole document, to show that the rows of
        // the unfinished last sheet are printed too.
        QVERIFY(pdfText(pdf).contains(list.last().value(QStringLiteral("cognome")).toString()));
        keepForALook(pdf);
        // The plain labels end here; what follows needs the barcodes.
        if (name != QLatin1String("labelx_inviti_barcode")) return;
        // The first sheet's 24 barcodes, read by zbarimg from a 300 dpi picture, are the first 24 card numbers.
        runTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), QStringLiteral("-png"),
                 QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                 dir.filePath(QStringLiteral("p"))});
        // pdftoppm adds the page number and the extension to the prefix "p", so the name is
        // matched by pattern. The options -f 1 -l 1 limit it to the first page, hence exactly one
        // picture.
        const QStringList pngs = QDir(dir.path()).entryList({QStringLiteral("p*.png")});
        QCOMPARE(pngs.size(), 1);
        // The order of the -S options matters: the first switches every barcode type off, the
        // second switches Code 128 back on. With --raw each line holds only the content, without
        // the type in front, so it can be compared directly with a card number.
        const auto read = runTool(QStringLiteral("zbarimg"),
                                  {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                                   QStringLiteral("-Scode128.enable"), dir.filePath(pngs.first())});
        QStringList decoded = read.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The numbers run from 4200 to 4200 + 23 * 37 = 5051, one for each label on the first
        // sheet.
        QStringList expected;
        for (int i = 0; i < 24; ++i)
            expected << list.at(i).value(QStringLiteral("cnt_ide")).toString();
        // The reader need not report the codes in label order, so both lists are sorted as text.
        // The comparison still notices a missing, misread or repeated code, but not two labels
        // that have changed places.
        decoded.sort();
        expected.sort();
        QCOMPARE(decoded, expected);
    }

private:
    // With ZEV_LAYOUT_PICTURES set, the PDFs are kept there for a person to look at.
    static void keepForALook(const QString& pdf) {
        // An unset variable reads as an empty string, and then nothing is copied. The tests call
        // this after their checks on the PDF's content, so a page that fails them is not kept.
        const QString folder = qEnvironmentVariable("ZEV_LAYOUT_PICTURES");
        if (folder.isEmpty()) return;
        const QString target = QDir(folder).filePath(QFileInfo(pdf).fileName());
        // QFile::copy refuses to overwrite an existing file, so the copy from an earlier run has
        // to go first.
        QFile::remove(target);
        QFile::copy(pdf, target);
    }
};

// Supplies main() with the Qt application object and runs the slots. The .moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestShippedLayouts)
#include "test_shipped_layouts.moc"
