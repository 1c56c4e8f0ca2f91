// How the lists read on paper, measured on the PDF by pdftotext's word boxes: one type size down a column, a value
// that does not fit takes a second line and its row grows, nothing below the floor, a cut only past two lines at
// the floor; the card sheet answers only for the events the card is invited to; no country line for the office's
// own country.
#include "infobase/tables/schema.h"
#include "printing/layout_parser.h"
#include "printing/report_renderer.h"
#include "printing_fixture.h"
#include "seed/seed_data.h"

#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <map>

using namespace zev::printing;
using zev::testing::pdfPages;
using zev::testing::pdfText;
using zev::testing::runTool;

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

struct Word {
    int page = 0;
    QRectF box; // points, from the top left corner of the page
    QString text;
};

QList<Word> words(const QString& pdf) {
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).out;
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> list;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        Word w;
        w.page = page;
        w.box = QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        w.text = m.captured(5);
        list << w;
    }
    return list;
}

QString renderToPdf(const Layout& layout, RowSource& rows, const ReportVariables& vars, const QString& pdf,
                    RenderResult* result = nullptr) {
    QPdfWriter writer(pdf);
    writer.setResolution(600);
    PagedDeviceCanvas canvas(writer);
    const RenderResult r = renderReport(layout, rows, vars, canvas);
    if (result) *result = r;
    return r.ok ? QString() : r.error;
}

// The height pdftotext gives a word for each point of its type, measured on a word set at 10 points.
double heightPerPoint(const QString& folder) {
    static double ratio = 0;
    if (ratio > 0) return ratio;
    const QByteArray json = R"({"page": {}, "bands": {"detail": {"height": 10, "items": [
        {"type": "text", "x": 0, "y": 0, "w": 100, "h": 10, "text": "Misura", "font": {"size": 10}, "fit": "ellipsis"}
    ]}}})";
    const LayoutResult layout = parseLayout(json, QStringLiteral("misura"));
    ListRowSource rows({QStringLiteral("x")}, {{QVariant()}});
    const QString pdf = QDir(folder).filePath(QStringLiteral("misura.pdf"));
    if (!layout || !renderToPdf(*layout.layout, rows, {}, pdf).isEmpty()) return 0;
    const QList<Word> w = words(pdf);
    if (w.isEmpty()) return 0;
    ratio = w.first().box.height() / 10;
    return ratio;
}

ListRowSource cardRows(const QList<QVariantMap>& maps) {
    const zev::TableDef table = zev::schema::contatto();
    QStringList fields;
    for (const zev::FieldDef& f : table.fields)
        fields << f.name;
    QList<QVariantList> rows;
    for (const QVariantMap& m : maps) {
        QVariantList row;
        for (const zev::FieldDef& f : table.fields) {
            const QVariant v = m.value(f.name);
            row << (f.type == zev::FieldType::Flag ? QVariant(v.toInt() == 1) : v);
        }
        rows << row;
    }
    return ListRowSource(fields, rows);
}

QString layoutsFolder() { return QStringLiteral(ZEV_SOURCE_DIR "/layouts"); }

// A list of three columns of 9 points: `a` wide enough for a short name, `b` narrow, `c` very narrow.
const QByteArray kColumns = R"({
  "page": {"margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
  "bands": {
    "pageHeader": {"height": 8, "items": [{"type": "text", "x": 0, "y": 0, "w": 100, "h": 6, "text": "Intestazione"}]},
    "detail": {"height": 5, "items": [
      {"type": "text", "x": 0, "y": 0, "w": 40, "h": 5, "text": "{{a}}", "fit": "column", "font": {"size": 9, "minSize": 6}},
      {"type": "text", "x": 50, "y": 0, "w": 30, "h": 5, "text": "{{b}}", "fit": "column", "font": {"size": 9, "minSize": 6}},
      {"type": "text", "x": 90, "y": 0, "w": 14, "h": 5, "text": "{{c}}", "fit": "column", "font": {"size": 9, "minSize": 6}},
      {"type": "line", "x1": 0, "y1": 4.9, "x2": 190, "y2": 4.9, "width": 0.1}
    ]},
    "pageFooter": {"height": 6, "items": [
      {"type": "text", "x": 0, "y": 1, "w": 100, "h": 4, "text": "Pagina {{PageNumber}} di {{PageCount}}"}]}
  }
})";

// The words of each column of kColumns, by the left edge of their box (points from the page's edge).
QMap<QString, QList<Word>> byColumn(const QList<Word>& all) {
    QMap<QString, QList<Word>> columns;
    const double top = (10 + 8) * kPointsPerMm; // under the page header
    for (const Word& w : all) {
        const double footer = (297 - 10 - 6) * kPointsPerMm;
        if (w.box.top() < top - 0.5 || w.box.top() >= footer) continue;
        const double x = w.box.left() / kPointsPerMm - 10;
        if (x < 41)
            columns[QStringLiteral("a")] << w;
        else if (x >= 49 && x < 81)
            columns[QStringLiteral("b")] << w;
        else if (x >= 89 && x < 105)
            columns[QStringLiteral("c")] << w;
    }
    return columns;
}

QSet<int> heights(const QList<Word>& list) {
    QSet<int> set;
    for (const Word& w : list)
        set << int(std::lround(w.box.height() * 10)); // tenths of a point
    return set;
}

} // namespace

class TestPrintQuality : public QObject {
    Q_OBJECT
private slots:
    // Each column keeps one size down the whole list; a value that takes two lines grows its row; a column whose
    // values cannot all fit two lines at its size gets smaller as a whole, never below the floor; past two lines at
    // the floor the value is cut.
    void aColumnKeepsOneSize() {
        const LayoutResult layout = parseLayout(kColumns, QStringLiteral("colonne"));
        QVERIFY2(layout, qPrintable(layout.error));
        QList<QVariantList> list;
        const QString twoLines = QStringLiteral("Accademia delle Scienze di Valdoria");
        const QString narrow = QStringLiteral("Comando Provinciale dei Vigili del Fuoco");
        const QString tooLong = QStringLiteral("Associazione Nazionale dei Carabinieri in congedo sezione di Valdoria");
        for (int i = 0; i < 90; ++i) {
            const bool odd = i % 3 == 1;
            list << QVariantList{odd ? twoLines : QStringLiteral("Rossi %1").arg(i), i == 40 ? narrow : QStringLiteral("Ente"),
                                 i == 41 ? tooLong : QStringLiteral("Sì")};
        }
        ListRowSource rows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, list);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("colonne.pdf"));
        RenderResult result;
        const QString error = renderToPdf(*layout.layout, rows, {}, pdf, &result);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const double perPoint = heightPerPoint(dir.path());
        QVERIFY(perPoint > 0);

        // Rows that grow take more pages; the count printed on them is the count of pages made.
        QVERIFY(result.pages >= 2);
        QCOMPARE(pdfPages(pdf), result.pages);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Pagina %1 di %1").arg(result.pages)), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Pagina %1 di").arg(result.pages + 1)));

        const QList<Word> all = words(pdf);
        const QMap<QString, QList<Word>> columns = byColumn(all);
        for (const QString& c : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            QVERIFY2(!columns.value(c).isEmpty(), qPrintable(c));
            QCOMPARE(heights(columns.value(c)).size(), 1);
        }
        const double a = columns.value(QStringLiteral("a")).first().box.height() / perPoint;
        const double b = columns.value(QStringLiteral("b")).first().box.height() / perPoint;
        const double c = columns.value(QStringLiteral("c")).first().box.height() / perPoint;
        QVERIFY2(std::abs(a - 9) < 0.1, qPrintable(QString::number(a))); // wrapped, not shrunk
        QVERIFY2(b < 8.9 && b > 7.05, qPrintable(QString::number(b)));    // smaller as a whole, above the floor
        QVERIFY2(std::abs(c - kColumnFloor) < 0.1, qPrintable(QString::number(c))); // at the floor, then cut
        QVERIFY(text.contains(QChar(0x2026)));
        QCOMPARE(text.count(QStringLiteral("Valdoria")), 30); // the cut value's last word is not there

        // The two-line value: "Valdoria" on a line of its own under "Accademia", and the next row's words below it.
        const Word* accademia = nullptr;
        const Word* valdoria = nullptr;
        for (const Word& w : columns.value(QStringLiteral("a"))) {
            if (w.page != 1) continue;
            if (!accademia && w.text == QLatin1String("Accademia")) accademia = &w;
            if (accademia && !valdoria && w.text == QLatin1String("Valdoria")) valdoria = &w;
        }
        QVERIFY(accademia && valdoria);
        QVERIFY(valdoria->box.top() > accademia->box.bottom() - 0.5);
        for (const Word& w : all)
            if (w.page == 1 && w.text == QLatin1String("Rossi") && w.box.top() > accademia->box.top())
                QVERIFY(w.box.top() >= valdoria->box.bottom() - 0.5);
        // No row runs into the page footer.
        const double footer = (297 - 10 - 6) * kPointsPerMm;
        for (const QList<Word>& column : columns)
            for (const Word& w : column)
                QVERIFY2(w.box.bottom() <= footer + 0.5, qPrintable(w.text));
    }

    // Every list the office prints, on cards whose organisation and office are long: in each column of the detail
    // band no more sizes than the band has fonts there, and none below the floor.
    void everyListHasOneSizePerColumn_data() {
        QTest::addColumn<QString>("name");
        for (const char* n : {"r01_listacontatti_simple", "r02_listapartecipanti_elenco",
                              "r02_listapartecipanti_semplice", "r02_listapartecipantinew",
                              "r02_listapartecipantinew_se", "r02_listapartecipantisimple01",
                              "r02_listapartecipantisimple06", "r04_lista_riferimenti"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void everyListHasOneSizePerColumn() {
        QFETCH(QString, name);
        LayoutResult loaded = loadLayout(layoutFile(layoutsFolder(), name));
        QVERIFY2(loaded, qPrintable(loaded.error));
        // The detail band alone between the page header and footer.
        Layout& layout = *loaded.layout;
        layout.groups.clear();
        layout.summary = Band();
        zev::seed::Generator generator(11);
        QList<QVariantMap> cards;
        for (int i = 0; i < 80; ++i) {
            QVariantMap card = generator.card();
            card[QStringLiteral("cnt_ide")] = 100 + i;
            if (i % 4 == 0) {
                card[QStringLiteral("ente")] = QStringLiteral("Ministero delle Infrastrutture e dei Trasporti – "
                                                              "Provveditorato Interregionale alle Opere Pubbliche");
                card[QStringLiteral("carica")] = QStringLiteral("Dirigente dell'Ufficio Tecnico Amministrativo");
                card[QStringLiteral("cognome")] = QStringLiteral("SANTAMARIA DELLA CROCE DI SAN GIOVANNI");
            }
            cards << card;
        }
        ListRowSource rows = cardRows(cards);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        const ReportVariables vars{{QStringLiteral("DynaTitle"), QStringLiteral("Lista Completa")}};
        const QString error = renderToPdf(layout, rows, vars, pdf);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const double perPoint = heightPerPoint(dir.path());
        QVERIFY(perPoint > 0);

        const double left = layout.margins.left();
        const double top = layout.margins.top() + layout.pageHeader.height;
        const double bottom = layout.pageSizeMm().height() - layout.margins.bottom() - layout.pageFooter.height;
        // The detail band's text items: a word belongs to each one whose x range holds its left edge.
        QList<const Item*> texts;
        for (const Item& item : layout.detail.items)
            if (item.kind == Item::Kind::Text) texts << &item;
        const QList<Word> all = words(pdf);
        for (const Item* item : texts) {
            QSet<QString> fonts; // the fonts of the items that share this x range
            double least = 1e9;
            for (const Item* other : texts)
                if (other->rect.left() < item->rect.right() && item->rect.left() < other->rect.right()) {
                    fonts << QStringLiteral("%1/%2/%3").arg(other->font.size).arg(other->font.bold).arg(other->font.italic);
                    least = std::min(least, std::min(other->font.size, kColumnFloor));
                }
            QList<Word> column;
            for (const Word& w : all) {
                const double x = w.box.left() / kPointsPerMm - left;
                const double y = w.box.top() / kPointsPerMm;
                if (y >= top - 0.3 && y < bottom && x >= item->rect.left() - 0.3 && x < item->rect.right())
                    column << w;
            }
            if (column.isEmpty()) continue;
            const QString where = QStringLiteral("%1 at x %2").arg(item->text.source()).arg(item->rect.left());
            QStringList seen;
            for (const Word& w : column)
                seen << QStringLiteral("%1:%2").arg(w.text).arg(w.box.height() / perPoint);
            QVERIFY2(heights(column).size() <= fonts.size(), qPrintable(where + seen.join(QLatin1Char(' ')).left(3000)));
            for (const Word& w : column)
                QVERIFY2(w.box.height() / perPoint >= least - 0.1,
                         qPrintable(where + QStringLiteral(": ") + w.text + QStringLiteral(" ") +
                                    QString::number(w.box.height() / perPoint)));
        }
    }

    // The address book, whose entries are as tall as their lines: a page drawn alone after the pages were counted
    // (as the preview does, sharing what the count learnt) is the same page as in the whole print.
    void aPageDrawnAloneMatchesTheWholePrint() {
        const LayoutResult layout = loadLayout(layoutFile(layoutsFolder(), QStringLiteral("r04_lista_riferimenti")));
        QVERIFY2(layout, qPrintable(layout.error));
        zev::seed::Generator generator(5);
        QList<QVariantMap> cards;
        for (int i = 0; i < 150; ++i) {
            QVariantMap card = generator.card();
            if (i % 5 == 0) card[QStringLiteral("ente")] = QStringLiteral("Ministero delle Infrastrutture e dei Trasporti – "
                                                                          "Provveditorato Interregionale alle Opere Pubbliche");
            cards << card;
        }
        ListRowSource rows = cardRows(cards);
        const ReportVariables vars{{QStringLiteral("DynaTitle"), QStringLiteral("Rubrica")}};
        QTemporaryDir dir;
        const QString whole = dir.filePath(QStringLiteral("intera.pdf"));
        RenderResult all;
        QVERIFY(renderToPdf(*layout.layout, rows, vars, whole, &all).isEmpty());
        QVERIFY(all.pages >= 4);
        const QStringList wholePages = pdfText(whole).split(QLatin1Char('\f'));

        RenderOptions options;
        options.memo = std::make_shared<RenderMemo>();
        const RenderResult counted = countPages(*layout.layout, rows, vars, options);
        QVERIFY2(counted.ok, qPrintable(counted.error));
        QCOMPARE(counted.pages, all.pages);
        QCOMPARE(options.memo->pageStarts.size(), all.pages);
        options.knownPageCount = counted.pages;
        const int page = all.pages - 2;
        const QString alone = dir.filePath(QStringLiteral("sola.pdf"));
        {
            QPdfWriter writer(alone);
            writer.setResolution(600);
            PagedDeviceCanvas device(writer);
            PageRangeCanvas range(device, page, page);
            const RenderResult r = renderReport(*layout.layout, rows, vars, range, options);
            QVERIFY2(r.ok, qPrintable(r.error));
        }
        QCOMPARE(pdfPages(alone), 1);
        QCOMPARE(pdfText(alone).split(QLatin1Char('\f')).first(), wholePages.at(page));
    }

    // The contact list by category over several pages: every page starts with a category heading, a new one or the
    // one going on marked "(segue)", and a heading always has at least two of its rows under it on its page.
    void categoryHeadingsKeepWithTheirRows() {
        const LayoutResult layout = loadLayout(layoutFile(layoutsFolder(), QStringLiteral("r01_listacontatti_simple")));
        QVERIFY2(layout, qPrintable(layout.error));
        QList<QVariantMap> cards;
        for (int c = 0; c < 14; ++c)
            for (int i = 0; i < 2 + (c * 7) % 17; ++i)
                cards << QVariantMap{{QStringLiteral("categoria"), QStringLiteral("CATEGORIA%1").arg(c, 2, 10, QLatin1Char('0'))},
                                     {QStringLiteral("cognome"), QStringLiteral("NOME%1").arg(cards.size(), 3, 10, QLatin1Char('0'))},
                                     {QStringLiteral("ente"), QStringLiteral("Comune")}};
        ListRowSource rows = cardRows(cards);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("categorie.pdf"));
        RenderResult result;
        const QString error = renderToPdf(*layout.layout, rows, {{QStringLiteral("GruppoCategoria"), QStringLiteral("1")}},
                                          pdf, &result);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(result.pages >= 3);
        const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        int continued = 0;
        QString open; // the category whose rows the last page ended in
        for (int p = 0; p < result.pages; ++p) {
            QStringList lines = pages.value(p).split(QLatin1Char('\n'));
            while (!lines.isEmpty() && !lines.first().contains(QStringLiteral("Cognome e Nome")))
                lines.removeFirst();
            lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
            QVERIFY2(lines.size() > 1, qPrintable(pages.value(p)));
            const QString first = lines.at(1).simplified();
            QVERIFY2(first.startsWith(QStringLiteral("Categoria: ")), qPrintable(first));
            if (first.endsWith(QStringLiteral("(segue)"))) {
                ++continued;
                QCOMPARE(first, QStringLiteral("Categoria: %1 (segue)").arg(open));
            }
            for (int i = 1; i < lines.size(); ++i) {
                const QString line = lines.at(i).simplified();
                if (!line.startsWith(QStringLiteral("Categoria: ")) || line.endsWith(QStringLiteral("(segue)"))) continue;
                open = line.mid(11);
                int under = 0;
                for (int j = i + 1; j < lines.size() && lines.at(j).contains(QStringLiteral("NOME")); ++j)
                    ++under;
                QVERIFY2(under >= 2, qPrintable(line + QStringLiteral(" on page ") + QString::number(p + 1)));
            }
        }
        QVERIFY(continued > 0);
    }

    // The sheet of a card invited to event 3 only: the answers of event 3 are there, the other nine events' rows
    // hold their names alone.
    void theCardSheetAnswersForInvitedEventsOnly() {
        const LayoutResult layout = loadLayout(layoutFile(layoutsFolder(), QStringLiteral("r06_schedacontatto")));
        QVERIFY2(layout, qPrintable(layout.error));
        QVariantMap card{{QStringLiteral("cnt_ide"), 9},
                         {QStringLiteral("cognome"), QStringLiteral("NERI")},
                         {QStringLiteral("e03"), 1},
                         {QStringLiteral("ce03"), 1},
                         {QStringLiteral("np03"), 4},
                         {QStringLiteral("de03"), QDate(2018, 12, 19)},
                         {QStringLiteral("nt03"), QStringLiteral("palco")}};
        for (int e = 1; e <= 10; ++e)
            if (e != 3) card[QStringLiteral("np%1").arg(e, 2, 10, QLatin1Char('0'))] = 0;
        card[QStringLiteral("nt05")] = QStringLiteral("vecchia nota");
        ListRowSource rows = cardRows({card});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("scheda.pdf"));
        const QString error = renderToPdf(*layout.layout, rows, {}, pdf);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QStringList lines = pdfText(pdf).split(QLatin1Char('\n'));
        for (int e = 1; e <= 10; ++e) {
            const QString label = QStringLiteral("Evento %1").arg(e);
            QString line;
            for (const QString& l : lines)
                if (l.trimmed() == label || l.trimmed().startsWith(label + QStringLiteral(" "))) line = l.simplified();
            QVERIFY2(!line.isEmpty(), qPrintable(label));
            if (e == 3)
                QCOMPARE(line, QStringLiteral("Evento 3 X Sì 4 19-12-2018 palco"));
            else
                QCOMPARE(line, label);
        }
    }

    // Labels and the address book: a card in the office's own country has no country line, however its country
    // is written; a card abroad has one.
    void noCountryLineAtHome_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("labelx") << QStringLiteral("labelx");
        QTest::newRow("r04_lista_riferimenti") << QStringLiteral("r04_lista_riferimenti");
    }
    void noCountryLineAtHome() {
        QFETCH(QString, name);
        const LayoutResult layout = loadLayout(layoutFile(layoutsFolder(), name));
        QVERIFY2(layout, qPrintable(layout.error));
        QList<QVariantMap> cards;
        for (const QString& country :
             {QStringLiteral("ITALIA"), QStringLiteral(" Italia "), QString(), QStringLiteral("FRANCIA")})
            cards << QVariantMap{{QStringLiteral("cnt_ide"), cards.size() + 1},
                                 {QStringLiteral("cognome"), QStringLiteral("NERI")},
                                 {QStringLiteral("cap"), QStringLiteral("40100")},
                                 {QStringLiteral("citta"), QStringLiteral("BOLOGNA")},
                                 {QStringLiteral("paese"), country}};
        ListRowSource rows = cardRows(cards);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        const QString error = renderToPdf(*layout.layout, rows, {}, pdf);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString text = pdfText(pdf);
        QVERIFY2(!text.contains(QStringLiteral("ITALIA"), Qt::CaseInsensitive), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("FRANCIA")), 1);
        QCOMPARE(text.count(QStringLiteral("40100 BOLOGNA")), 4);
    }
};

QTEST_MAIN(TestPrintQuality)
#include "test_print_quality.moc"
