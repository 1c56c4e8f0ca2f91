// Layout files: what a good one gives the engine, and the message a bad or missing one gives instead.
#include "printing/layout_parser.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zev::printing;

namespace {
// The samples are written with single quotes, which a layout file would not have, to keep them readable here.
QByteArray quotes(QByteArray json) {
    // Replaces each single quote, even one inside a text, so a sample cannot hold an apostrophe.
    // Samples already written with double quotes pass through unchanged.
    return json.replace('\'', '"');
}
} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table of
// rows for the test of the same name, which then runs once for each row.
class TestLayoutParser : public QObject {
    Q_OBJECT
private slots:
    void readsEveryPartOfALayout() {
        // Values differ from one another wherever they could be mixed up, such as the margins 10,
        // 11, 12 and 13, so that a swapped pair shows in the comparisons below.
        const QByteArray json =
            "{"
            "          'comment': 'a list',"
            "          'page': {'size': 'A4', 'orientation': 'landscape', 'margins': {'left': 10, 'top': 11, 'right': "
            "12, 'bottom': 13}},"
            "          'fonts': {'default': {'family': 'DejaVu Serif', 'size': 10}, 'title': {'size': 14, 'bold': "
            "true}},"
            "          'bands': {"
            "            'pageHeader': {'height': 20, 'items': ["
            "              {'type': 'text', 'x': 0, 'y': 0, 'w': 100, 'h': 8, 'text': '{{DynaTitle}}', 'font': "
            "'title', 'align': 'center'},"
            "              {'type': 'line', 'x1': 0, 'y1': 19, 'x2': 270, 'y2': 19, 'width': 0.4}]},"
            "            'groups': [{'key': '{{categoria}}', 'header': {'height': 7, 'items': ["
            "              {'type': 'box', 'x': 0, 'y': 0, 'w': 270, 'h': 7, 'width': 0, 'fill': 'lightgray'}]}}],"
            "            'detail': {'height': 6, 'items': ["
            "              {'type': 'text', 'x': 0, 'y': 0, 'w': 60, 'h': 6, 'text': '{{cognome}} {{nome}}', 'fit': "
            "'ellipsis',"
            "               'font': {'size': 8, 'italic': true}},"
            "              {'type': 'barcode', 'x': 60, 'y': 0, 'w': 40, 'h': 6, 'data': '{{cnt_ide}}'}]},"
            "            'pageFooter': {'height': 8, 'items': ["
            "              {'type': 'picture', 'x': 0, 'y': 0, 'w': 8, 'h': 8, 'file': 'imago/EARTH.ICO'}]}"
            "          }"
            "        }";
        const LayoutResult r = parseLayout(quotes(json), QStringLiteral("r99_prova.json"));
        // On a failure the macro prints the parser's message and leaves the test, so the layout is
        // not dereferenced when there is none.
        QVERIFY2(r, qPrintable(r.error));
        const Layout& l = *r.layout;
        QCOMPARE(l.orientation, QPageLayout::Landscape);
        QCOMPARE(l.margins, QMarginsF(10, 11, 12, 13));
        // A4 is 210 x 297 mm upright; the landscape orientation has to swap the sides to 297 x
        // 210.
        QCOMPARE(l.pageSizeMm().toSize(), QSize(297, 210));
        QCOMPARE(l.pageHeader.items.size(), 2);
        const Item& title = l.pageHeader.items.at(0);
        // The font named "title" gives a size and bold but no family, so the family has to come
        // from the "default" font.
        QCOMPARE(title.font.family, QStringLiteral("DejaVu Serif"));
        QCOMPARE(title.font.size, 14.0);
        QVERIFY(title.font.bold);
        // The sample asks for "center" alone, which settles the horizontal side; the vertical
        // centring comes without being asked for.
        QCOMPARE(title.align, Qt::AlignHCenter | Qt::AlignVCenter);
        QVERIFY(title.text.names().contains(QStringLiteral("DynaTitle")));
        QCOMPARE(l.groups.size(), 1);
        QCOMPARE(l.groups.at(0).header.items.at(0).kind, Item::Kind::Box);
        // A group may leave out its footer; the band then exists in the structure but reports
        // itself as not present.
        QVERIFY(!l.groups.at(0).footer.present());
        const Item& name = l.detail.items.at(0);
        QCOMPARE(name.fit, TextFit::Ellipsis);
        // A font written inside the item works like a named one: 8 replaces the default size 10,
        // while the family, not given, is still inherited.
        QCOMPARE(name.font.size, 8.0);
        QVERIFY(name.font.italic);
        QCOMPARE(name.font.family, QStringLiteral("DejaVu Serif"));
        QCOMPARE(l.detail.items.at(1).kind, Item::Kind::Barcode);
        QCOMPARE(l.pageFooter.items.at(0).picture, QStringLiteral("imago/EARTH.ICO"));
    }

    void readsALabelSheet() {
        const QByteArray json = "{'kind': 'labels', 'page': {'size': 'A4'},"
                                "          'labels': {'width': 70, 'height': 35, 'columns': 3, 'rows': 8, 'top': 8.5},"
                                "          'bands': {'detail': {'height': 35, 'items': []}}}";
        const LayoutResult r = parseLayout(quotes(json), QStringLiteral("labelx.json"));
        QVERIFY2(r, qPrintable(r.error));
        QCOMPARE(r.layout->kind, Layout::Kind::Labels);
        // 3 columns by 8 rows make 24. The sheet is filled exactly across, 3 x 70 = 210 mm, and
        // with the top margin reaches 8.5 + 8 x 35 = 288.5 of the 297 mm down.
        QCOMPARE(r.layout->labels.perPage(), 24);
        QCOMPARE(r.layout->labels.top, 8.5);
        // The sample gives no left margin, which counts as 0 and is not a fault.
        QCOMPARE(r.layout->labels.left, 0.0);
    }

    // Each row pairs a faulty layout with a piece of the Italian message it must cause. The piece
    // is searched for inside the message, so the words around it may change without breaking the
    // row.
    void namesTheFileAndTheFault_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("fault");
        // Left open on purpose: a row adds its item and then "]}}}", which closes the items, the
        // detail band, the bands and the whole object.
        const QByteArray detail = "'detail': {'height': 6, 'items': [";
        QTest::newRow("not json") << QByteArray("{\"page\": {}, \n \"bands\": [}") << QStringLiteral("riga 2, colonna");
        QTest::newRow("no detail") << QByteArray("{'page': {}, 'bands': {}}")
                                   << QStringLiteral("manca la banda \"detail\"");
        QTest::newRow("no page") << QByteArray("{'bands': {'detail': {'height': 5}}}")
                                 << QStringLiteral("page: deve essere un oggetto");
        // Items are counted from 1 in messages, so the first and only item is items[1].
        QTest::newRow("item without height") << QByteArray("{'page': {}, 'bands': {" + detail +
                                                           "{'type': 'text', 'x': 0, 'y': 0, 'w': 10, 'text': 'a'}]}}}")
                                             << QStringLiteral("bands.detail.items[1]: manca \"h\"");
        QTest::newRow("unknown item") << QByteArray("{'page': {}, 'bands': {" + detail + "{'type': 'circle'}]}}}")
                                      << QStringLiteral("tipo di elemento sconosciuto \"circle\"");
        QTest::newRow("unclosed section")
            << QByteArray("{'page': {}, 'bands': {" + detail +
                          "{'type': 'text', 'x': 0, 'y': 0, 'w': 10, 'h': 5, 'text': '{{#ente}}x'}]}}}")
            << QStringLiteral("Unclosed section \"ente\"");
        // An unknown key is refused and not passed over, so that a slip such as "txt" for "text"
        // does not end as an empty field on paper.
        QTest::newRow("misspelt key") << QByteArray("{'page': {}, 'bands': {" + detail +
                                                    "{'type': 'text', 'x': 0, 'y': 0, 'w': 10, 'h': 5, 'txt': 'a'}]}}}")
                                      << QStringLiteral("voce sconosciuta \"txt\"");
        QTest::newRow("unknown font")
            << QByteArray("{'page': {}, 'bands': {" + detail +
                          "{'type': 'text', 'x': 0, 'y': 0, 'w': 10, 'h': 5, 'text': 'a', 'font': 'titolo'}]}}}")
            << QStringLiteral("il carattere \"titolo\" non è definito");
        QTest::newRow("picture outside the program folder")
            << QByteArray("{'page': {}, 'bands': {" + detail +
                          "{'type': 'picture', 'x': 0, 'y': 0, 'w': 10, 'h': 5, 'file': '../../etc/passwd'}]}}}")
            << QStringLiteral("dentro la cartella del programma");
        // 200 + 100 = 300 mm of bands, more than the 297 mm of an upright A4 sheet.
        QTest::newRow("bands taller than the page")
            << QByteArray("{'page': {}, 'bands': {'pageHeader': {'height': 200}, 'detail': {'height': 100}}}")
            << QStringLiteral("le bande non stanno nella pagina");
        // Three labels of 75 mm need 225 mm across, while an upright A4 sheet has 210.
        QTest::newRow("labels wider than the sheet")
            << QByteArray(
                   "{'kind': 'labels', 'page': {}, 'labels': {'width': 75, 'height': 35, 'columns': 3, 'rows': 8},"
                   "                           'bands': {'detail': {'height': 35}}}")
            << QStringLiteral("le etichette non stanno sul foglio");
        QTest::newRow("wrong kind") << QByteArray("{'kind': 'letter', 'page': {}, 'bands': {'detail': {'height': 5}}}")
                                    << QStringLiteral("\"kind\" vale report o labels");
        QTest::newRow("negative size") << QByteArray("{'page': {}, 'bands': {'detail': {'height': -5}}}")
                                       << QStringLiteral("\"height\" non può essere minore");
    }
    void namesTheFileAndTheFault() {
        QFETCH(QByteArray, json);
        QFETCH(QString, fault);
        // The name passed here is only a label for the messages; the text parsed is the row's
        // json, and no file of that name is read.
        const LayoutResult r = parseLayout(quotes(json), QStringLiteral("r04_lista_riferimenti.json"));
        QVERIFY(!r);
        // The file name, in double quotes, is required for each row, so that the person reading
        // the message knows which layout to mend.
        QVERIFY2(r.error.contains(QStringLiteral("\"r04_lista_riferimenti.json\"")), qPrintable(r.error));
        QVERIFY2(r.error.contains(fault), qPrintable(r.error));
    }

    void aMissingFileIsNamed() {
        QTemporaryDir dir;
        // The layout is asked for by its bare name; layoutFile adds the folder and the ".json"
        // ending. The folder is new and empty, so the load that follows must fail.
        const QString path = layoutFile(dir.path(), QStringLiteral("r05_lista_telefonate"));
        QVERIFY(path.endsWith(QStringLiteral("r05_lista_telefonate.json")));
        const LayoutResult r = loadLayout(path);
        QVERIFY(!r);
        QVERIFY2(r.error.contains(QDir::toNativeSeparators(path)), qPrintable(r.error));
        QVERIFY2(r.error.contains(QStringLiteral("non esiste")), qPrintable(r.error));
    }
};

// Runs with a core application and no GUI, so parsing a layout, its fonts included, must not come
// to need a window system.
QTEST_GUILESS_MAIN(TestLayoutParser)
#include "test_layout_parser.moc"
