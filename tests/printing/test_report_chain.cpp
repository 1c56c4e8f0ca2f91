// The chains of the lists: which cards each set of options keeps, in which order, under which title, subtitle
// and layout; run over the work table that the runner builds in the workstation's cache.
#include "printing/report_fixture.h"

#include <QTest>

using namespace zev;
using namespace zev::printing;
using zev::testing::ReportPlace;

// QTest::addColumn and QFETCH carry a ReportRequest through the meta-type system. The macro
// specializes a template, so it stands at global scope, ahead of the unnamed namespace, and names
// the type in full.
Q_DECLARE_METATYPE(zev::printing::ReportRequest)

namespace {

// Starts from the default request and the kind, then lets the row's lambda change just the fields
// it is about, so a row shows its difference from the list as opened. Calling an empty
// std::function throws, hence the test before set(r).
ReportRequest request(ReportKind kind, const std::function<void(ReportRequest&)>& set = {}) {
    ReportRequest r;
    r.kind = kind;
    if (set) set(r);
    return r;
}

// Ending of the title when a list is sorted by name. It brings its own leading blank and is
// appended directly; rows whose list is sorted otherwise spell their ending out.
const QString kByName = QStringLiteral(" per Cognome, Nome e Titolo");

} // namespace

// Checks what a request turns into without printing anything: each test opens its own ReportPlace,
// asks it for the chain, and reads a column of the final result to see which cards are left and in
// which order. As every test, and every data row, starts from a new place, none depends on calls
// or edits left by another.
class TestReportChain : public QObject {
    Q_OBJECT

private slots:
    void chains_data() {
        QTest::addColumn<ReportRequest>("req");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("surnames"); // as the final result holds them, in its order

        // ÀLFIERI stands last because the sort goes by character code: À is U+00C0, beyond Z at
        // U+005A, so it follows VERDI. A sort by the rules of a language would put it first and
        // break the rows that use this list.
        const QStringList allUpper{"BIANCHI", "DE LUCA", "ROSSI", "VERDI", "ÀLFIERI"};
        using K = ReportKind;
        QTest::newRow("contacts, as opened") << request(K::Contacts) << "Lista Completa" + kByName << ""
                                             << "r04_lista_riferimenti" << allUpper;
        QTest::newRow("contacts, plain list") << request(K::Contacts, [](auto& r) { r.printType = PrintType::Elenco; })
                                              << "Lista Completa" + kByName << "" << "r01_listacontatti_simple"
                                              << allUpper;
        // The two flags are separate steps, so a card has to pass both. Each title piece ends in a
        // blank, and the last one is dropped before the order's ending, which is why a single
        // blank stands before "per".
        QTest::newRow("contacts, VIP and SVIP")
            << request(K::Contacts, [](auto& r) { r.vip = r.svip = true; })
            << "Lista Completa VIP SVIP" + kByName << "" << "r04_lista_riferimenti" << QStringList{"ROSSI"};
        // " cultura " stored in lower case with blanks still matches.
        QTest::newRow("contacts, category, second order")
            << request(K::Contacts, [](auto& r) { r.categoryFilter = true, r.category = "Cultura ", r.order = 2; })
            << "Lista Categoria: CULTURA per Categoria, Cognome, Nome e Titolo" << "" << "r04_lista_riferimenti"
            << QStringList{"BIANCHI", "ROSSI", "ÀLFIERI"};
        // classeb alone matches; the piece follows "Lista Completa " as it stands, hence two blanks.
        QTest::newRow("contacts, class in either field")
            << request(K::Contacts, [](auto& r) { r.classFilter = true, r.classe = "SCUOLA"; })
            << "Lista Completa  Classe: SCUOLA" + kByName << "" << "r04_lista_riferimenti"
            << QStringList{"BIANCHI", "VERDI"};
        // A ticked class filter stays in force when its text is blank: it is not taken as "any
        // class". The title keeps the label with nothing after it.
        QTest::newRow("contacts, a blank class matches no card")
            << request(K::Contacts, [](auto& r) { r.classFilter = true, r.classe = "  "; })
            << "Lista Completa  Classe:" + kByName << "" << "r04_lista_riferimenti" << QStringList{};
        // Same category and organisation: the higher office first.
        QTest::newRow("contacts, third order, office descending")
            << request(K::Contacts, [](auto& r) { r.order = 3; })
            << "Lista Completa per Categoria, Ente, Carica (Disc.)" << "" << "r04_lista_riferimenti"
            << QStringList{"ÀLFIERI", "BIANCHI", "ROSSI", "DE LUCA", "VERDI"};

        QTest::newRow("participants, as opened") << request(K::Participants) << "Lista Completa" + kByName << ""
                                                 << "r02_listapartecipantinew" << allUpper;
        QTest::newRow("participants, event 3 present")
            << request(K::Participants, [](auto& r) { r.eventFilter = r.present = true, r.event = 3; })
            << "Lista Completa CONCERTO Presenti" + kByName << "CONCERTO" << "r02_listapartecipantinew"
            << QStringList{"BIANCHI", "ROSSI"};
        // Confirmed narrows BIANCHI and ROSSI to ROSSI, yet the title is that of the row above:
        // this condition has no piece of its own.
        QTest::newRow("participants, event 3 present and confirmed")
            << request(K::Participants, [](auto& r) { r.eventFilter = r.present = r.confirmed = true, r.event = 3; })
            << "Lista Completa CONCERTO Presenti" + kByName << "CONCERTO" << "r02_listapartecipantinew"
            << QStringList{"ROSSI"};
        QTest::newRow("participants, VIP without the event filter does nothing")
            << request(K::Participants, [](auto& r) { r.vip = r.svip = true; }) << "Lista Completa" + kByName << ""
            << "r02_listapartecipantinew" << allUpper;
        // Event 3 alone keeps BIANCHI, ROSSI and VERDI; VIP then drops BIANCHI. Unlike in the
        // contact list, VIP adds no word to the title.
        QTest::newRow("participants, event filter with VIP")
            << request(K::Participants, [](auto& r) { r.eventFilter = r.vip = true, r.event = 3; })
            << "Lista Completa CONCERTO" + kByName << "CONCERTO" << "r02_listapartecipantinew"
            << QStringList{"ROSSI", "VERDI"};
        // No event ticked: event 1 stands in, "took part" is not applied and adds nothing to the title.
        QTest::newRow("participants, event filter and no event")
            << request(K::Participants, [](auto& r) { r.eventFilter = r.present = true; })
            << "Lista Completa Inaugurazione" + kByName << "?" << "r02_listapartecipantinew"
            << QStringList{"DE LUCA", "VERDI"};
        QTest::newRow("participants, event ticked without the event filter")
            << request(K::Participants, [](auto& r) { r.event = 4; }) << "Lista Completa" + kByName << ""
            << "r02_listapartecipantinew" << allUpper;
        // Type 2 has a fixed title: neither the category nor the order shows in it, though the
        // category still selects the cards, DE LUCA and VERDI being those of SPORT.
        QTest::newRow("participants, names list")
            << request(K::Participants, [](auto& r) { r.reportType = 2, r.categoryFilter = true, r.category = "SPORT"; })
            << "Lista Nominativi" << "" << "r02_listapartecipanti_semplice" << QStringList{"DE LUCA", "VERDI"};
        QTest::newRow("participants, single event") << request(K::Participants, [](auto& r) { r.reportType = 3; })
                                                    << "Lista Completa" + kByName << ""
                                                    << "r02_listapartecipanti_elenco" << allUpper;
        // Order 2 sorts by category first: the CULTURA cards BIANCHI, ROSSI, ÀLFIERI, then the
        // SPORT cards DE LUCA, VERDI. It is set by hand because this request does not pass through
        // parseReportCommand, which moves type 4 to this order by itself.
        QTest::newRow("participants, single event with data")
            << request(K::Participants, [](auto& r) { r.reportType = 4, r.order = 2; })
            << "Lista Completa per Categoria, Cognome, Nome e Titolo" << "" << "r02_listapartecipantinew_se"
            << QStringList{"BIANCHI", "ROSSI", "ÀLFIERI", "DE LUCA", "VERDI"};

        QTest::newRow("simple, as opened") << request(K::ParticipantsSimple) << "Lista Completa" + kByName << ""
                                           << "r02_listapartecipantisimple01" << allUpper;
        QTest::newRow("simple, event 2")
            << request(K::ParticipantsSimple, [](auto& r) { r.eventFilter = true, r.event = 2; })
            << "Lista Completa Festa" + kByName << "Festa" << "r02_listapartecipantisimple02"
            << QStringList{"DE LUCA"};
        QTest::newRow("simple, event filter and no event: every card")
            << request(K::ParticipantsSimple, [](auto& r) { r.eventFilter = true; })
            << "Lista Completa Inaugurazione" + kByName << "?" << "r02_listapartecipantisimple01" << allUpper;
        // The third order is asked for as well, and neither the title nor the rows follow it: this
        // list stays sorted by name.
        QTest::newRow("simple, event without the filter")
            << request(K::ParticipantsSimple, [](auto& r) { r.event = 4, r.order = 3; })
            << "Lista Completa" + kByName << "" << "r02_listapartecipantisimple01" << allUpper;

        // Labels: the stored cards, compared in their stored letter case by character code.
        QTest::newRow("labels, as opened") << request(K::Labels) << "" << "" << "labelx"
                                           << QStringList{"Bianchi", "Verdi", "de Luca", "rossi", "Àlfieri"};
        // Labels take the event from its number alone, with no event filter to tick. The category
        // gives Bianchi, rossi and Àlfieri; Àlfieri is not invited to event 3 and falls out.
        QTest::newRow("labels, category and event 3")
            << request(K::Labels, [](auto& r) { r.categoryFilter = true, r.category = "cultura", r.event = 3; })
            << "" << "" << "labelx" << QStringList{"Bianchi", "rossi"};
        QTest::newRow("labels, event 2") << request(K::Labels, [](auto& r) { r.event = 2; }) << "" << ""
                                         << "labelx" << QStringList{"de Luca"};
        QTest::newRow("labels, an event nobody is invited to")
            << request(K::Labels, [](auto& r) { r.event = 5; }) << "" << "" << "labelx" << QStringList{};
        // The barcode labels follow the card form: its category view and its order.
        QTest::newRow("invitations, card form filtered on a category")
            << request(K::Invitations, [](auto& r) { r.viewFilter = "Sport"; }) << "" << "" << "labelx_inviti_barcode"
            << QStringList{"de Luca", "Verdi"};
        QTest::newRow("invitations, card form in number order")
            << request(K::Invitations, [](auto& r) { r.viewOrder = "v0"; }) << "" << "" << "labelx_inviti_barcode"
            << QStringList{"rossi", "Bianchi", "Verdi", "de Luca", "Àlfieri"};
    }

    void chains() {
        QFETCH(ReportRequest, req);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, layout);
        QFETCH(QStringList, surnames);
        ReportPlace f;
        QVERIFY(f.open());
        const ReportChain chain = f.chain(req);
        QCOMPARE(chain.title(), title);
        QCOMPARE(chain.variables.value(QStringLiteral("DynaSubTitle")), subtitle);
        QCOMPARE(chain.layout, layout);
        // An expected empty list would also match a run that failed, so the error text is checked
        // as well: it tells "no card matches" from "the chain did not run".
        QString error;
        QCOMPARE(f.column(chain, QStringLiteral("cognome"), &error), surnames);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Each step keeps fewer rows or the same, under the names the lists give, and its title piece is there
    // when the step has run.
    void stepsOfTheContactList() {
        ReportPlace f;
        QVERIFY(f.open());
        ReportRequest r;
        r.categoryFilter = true;
        r.category = QStringLiteral("cultura");
        r.vip = true;
        r.svip = true;
        const ReportChain chain = f.chain(r);
        QStringList names, titles;
        for (const FilterStep& s : chain.steps) names << s.result, titles << s.titleAfter;
        // Three options are set but four steps come out: ZEVList00 has nothing to filter here,
        // hands its 3 rows on and leaves the title alone.
        QCOMPARE(names, (QStringList{"ZEVList000", "ZEVList00", "ZEVList00a", "ZEVList01"}));
        QCOMPARE(chain.sortResult, QStringLiteral("ZEVList02"));
        QCOMPARE(titles, (QStringList{"Lista Categoria: CULTURA", "Lista Categoria: CULTURA",
                                      "Lista Categoria: CULTURA VIP ", "Lista Categoria: CULTURA VIP SVIP "}));
        QString error;
        // Worked through: "cultura" keeps BIANCHI, ROSSI and ÀLFIERI, the idle step keeps the same
        // 3, VIP leaves ROSSI, and SVIP, which ROSSI passes too, leaves the count at 1.
        QCOMPARE(f.runner->stepCounts(chain, &error), (QList<qint64>{3, 3, 1, 1}));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(chain.workTable, QStringLiteral("xcontatto"));
        QVERIFY(f.runner->workFile(chain).startsWith(f.place.programFolder() + QStringLiteral("cache/")));
    }

    // The work table holds the four name fields upper-trimmed; with a chosen event its howmany is npNN.
    void workTableValues() {
        ReportPlace f;
        QVERIFY(f.open());
        ReportRequest r;
        r.kind = ReportKind::Participants;
        // The rows come in name order, BIANCHI first, so the third value is ROSSI's: stored as "
        // cultura ", it reads CULTURA in the work table.
        QCOMPARE(f.column(f.chain(r), QStringLiteral("categoria")),
                 (QStringList{"CULTURA", "SPORT", "CULTURA", "SPORT", "CULTURA"}));
        QCOMPARE(f.column(f.chain(r), QStringLiteral("nome")), (QStringList{"ANNA", "PIA", "MARIO", "LUCA", "BEA"}));
        QCOMPARE(f.column(f.chain(r), QStringLiteral("howmany")), (QStringList{"0", "0", "7", "0", "0"}));
        r.eventFilter = true;
        r.event = 3;
        // Event 3 keeps BIANCHI, ROSSI and VERDI, and howmany is now the number for that event:
        // ROSSI's stored 7 gives way to 2.
        QCOMPARE(f.column(f.chain(r), QStringLiteral("howmany")), (QStringList{"2", "2", "0"}));
        r.event = 0; // event 1 stands in, the stored value stays
        QCOMPARE(f.column(f.chain(r), QStringLiteral("howmany")), (QStringList{"0", "0"}));
        // The information base itself keeps the stored value.
        Table& cards = f.place.cards();
        // seek looks its key up in the current order, so v0, the order by card number, has to be
        // set before a number is sought.
        cards.setOrder(QStringLiteral("v0"));
        QVERIFY(cards.seek(f.numbers.value(QStringLiteral("rossi"))));
        // The 7 here and the blanks round the category below show that neither the event's number
        // nor the upper-trimmed text was written back.
        QCOMPARE(cards.integer(QStringLiteral("howmany")), qint64(7));
        QCOMPARE(cards.text(QStringLiteral("categoria")), QStringLiteral(" cultura "));
    }

    // The card sheet: the stored values of the card, or one blank row when there is no current card.
    void cardSheet() {
        ReportPlace f;
        QVERIFY(f.open());
        Table& cards = f.place.cards();
        cards.setOrder(QStringLiteral("v0"));
        QVERIFY(cards.seek(f.numbers.value(QStringLiteral("rossi"))));
        // The edit is set on the current record and not committed. The sheet must still give
        // "rossi", which shows that it reads the stored card and not the pending value.
        cards.setValue(QStringLiteral("cognome"), QStringLiteral("Changed but not saved"));
        ReportRequest r;
        r.kind = ReportKind::Card;
        r.card = f.numbers.value(QStringLiteral("rossi"));
        const ReportChain chain = f.chain(r);
        QCOMPARE(chain.variables.value(QStringLiteral("DynaTitle01")), QStringLiteral("ZEV"));
        // The sheet's slots carry the event names, without their surrounding blanks.
        QCOMPARE(chain.variables.value(QStringLiteral("evento01")), QStringLiteral("Inaugurazione"));
        QCOMPARE(chain.variables.value(QStringLiteral("evento03")), QStringLiteral("CONCERTO"));
        QCOMPARE(f.column(chain, QStringLiteral("cognome")), QStringList{"rossi"});
        r.card = 0;
        // One row holding an empty string, which is not the same as no rows: the blank sheet still
        // has a row to print.
        QCOMPARE(f.column(f.chain(r), QStringLiteral("cognome")), QStringList{""});
        QCOMPARE(cards.rid() != 0, true);
        cards.revert();
    }

    // The call list: the period by the day of `when`, newest first, and its title.
    void callList_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("title");
        QTest::newRow("December, 23:59 of the last day in, 00:00 of the next out")
            << QDate(2018, 12, 1) << QDate(2018, 12, 19) << QStringList{"lastminute", "first"}
            << "Telefonate/Note dal 01-12-2018 al 19-12-2018.";
        // A null start leaves the period open at the beginning, and this is the one row that lets
        // in the call without a moment; newest first, it comes last. The title keeps both blanks
        // around the missing date.
        QTest::newRow("no start: everything to the end, the empty moment too")
            << QDate() << QDate(2018, 12, 19) << QStringList{"lastminute", "first", "november", "nowhen"}
            << "Telefonate/Note dal  al 19-12-2018.";
        QTest::newRow("one day") << QDate(2018, 12, 20) << QDate(2018, 12, 20) << QStringList{"midnight"}
                                 << "Telefonate/Note dal 20-12-2018 al 20-12-2018.";
        // Reversed dates are not swapped: the result is empty and the title prints them as given.
        QTest::newRow("start after the end") << QDate(2018, 12, 19) << QDate(2018, 12, 1) << QStringList{}
                                             << "Telefonate/Note dal 19-12-2018 al 01-12-2018.";
    }
    void callList() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, names);
        QFETCH(QString, title);
        ReportPlace f;
        QVERIFY(f.open());
        // The calls go in out of time order, 20 December before 30 November, so the newest-first
        // lists expected have to come from the chain's sort.
        f.addCall(QDateTime(QDate(2018, 12, 1), QTime(10, 0)), QStringLiteral("first"));
        f.addCall(QDateTime(QDate(2018, 12, 19), QTime(23, 59)), QStringLiteral("lastminute"));
        f.addCall(QDateTime(QDate(2018, 12, 20), QTime(0, 0)), QStringLiteral("midnight"));
        f.addCall(QDateTime(QDate(2018, 11, 30), QTime(23, 59)), QStringLiteral("november"));
        f.addCall(QDateTime(), QStringLiteral("nowhen"));
        ReportRequest r;
        r.kind = ReportKind::Calls;
        r.from = from;
        r.to = to;
        const ReportChain chain = f.chain(r);
        QCOMPARE(chain.title(), title);
        QCOMPARE(chain.layout, QStringLiteral("r05_lista_telefonate"));
        QCOMPARE(chain.sortResult, QStringLiteral("xcagenda"));
        QCOMPARE(f.column(chain, QStringLiteral("cognome")), names);
    }
};

QTEST_MAIN(TestReportChain)
#include "test_report_chain.moc"
