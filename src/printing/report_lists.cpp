/*
 * Builds the table of printable lists once, on first use, and answers lookups in it by kind or by
 * name. Rows with a fixed layout carry its name, while contacts and the two participant lists
 * carry a function that picks the layout from the request when layoutOf() is called. Both lookups
 * scan the same static table, so the pointers they return stay valid while the program runs and
 * are not the caller's to delete.
 */
#include "printing/report_lists.h"

namespace zev::printing {

namespace {

// Pads to two digits, as the per-event layout names need: 3 gives "03" and 10 gives "10".
QString slot(int event) { return QStringLiteral("%1").arg(event, 2, 10, QLatin1Char('0')); }

QString contactsLayout(const ReportRequest& r) {
    return r.printType == PrintType::Rubrica ? QStringLiteral("r04_lista_riferimenti")
                                             : QStringLiteral("r01_listacontatti_simple");
}

// Report types other than 2, 3 and 4, zero included, fall to the default layout.
QString participantsLayout(const ReportRequest& r) {
    switch (r.reportType) {
    case 2: return QStringLiteral("r02_listapartecipanti_semplice");
    case 3: return QStringLiteral("r02_listapartecipanti_elenco");
    case 4: return QStringLiteral("r02_listapartecipantinew_se");
    default: return QStringLiteral("r02_listapartecipantinew");
    }
}

// One layout per event; with no event chosen, the first event's.
QString participantsSimpleLayout(const ReportRequest& r) {
    // The range check keeps the suffix within 01 to 10: event 7 with the filter on ends in "07",
    // while event 11, or event 7 with the filter off, ends in "01".
    return QStringLiteral("r02_listapartecipantisimple") +
           slot(r.eventFilter && r.event >= 1 && r.event <= 10 ? r.event : 1);
}

// Rows are filled by position, and several neighbouring members are strings, so two swapped values
// can still compile. Members left off the end keep their defaults: no layout function, no export,
// open to more than the administrator.
QList<ReportList> makeLists() {
    using K = ReportKind;
    // The trailing space separates the text from the date that follows it in the file name.
    const QString listExport = QStringLiteral("Exporting Lista del ");
    QList<ReportList> l;
    // kind, name, caption, options, chain, layout, layoutFor, export, administrator only
    l << ReportList{K::Contacts, QStringLiteral("contacts"), QString(),
                    {"--category", "--class", "--vip", "--svip", "--order", "--print-type"},
                    chains::contacts, QString(), contactsLayout, listExport};
    l << ReportList{K::Participants, QStringLiteral("participants"), QString(),
                    {"--category", "--class", "--vip", "--svip", "--event", "--event-filter", "--confirmed",
                     "--present", "--order", "--type"},
                    chains::participants, QString(), participantsLayout, listExport};
    l << ReportList{K::ParticipantsSimple, QStringLiteral("participants-simple"), QString(),
                    {"--category", "--class", "--event", "--event-filter"},
                    chains::participants, QString(), participantsSimpleLayout, listExport};
    const QStringList sheet{"--stock", "--start-row", "--start-column", "--printer"};
    l << ReportList{K::Labels, QStringLiteral("labels"), QStringLiteral("Etichette"),
                    QStringList{"--category", "--event"} + sheet, chains::labels, QStringLiteral("labelx")};
    l << ReportList{K::Invitations, QStringLiteral("invitations"), QStringLiteral("Etichette Inviti"),
                    QStringList{"--category"} + sheet, chains::invitations, QStringLiteral("labelx_inviti_barcode")};
    const QStringList eventCards = QStringList{"--event", "--confirmed", "--present", "--category"} + sheet;
    l << ReportList{K::Badges, QStringLiteral("badges"), QStringLiteral("Cartellini"), eventCards,
                    chains::eventCards, QStringLiteral("cartellini")};
    l << ReportList{K::PlaceCards, QStringLiteral("placecards"), QStringLiteral("Segnaposto"), eventCards,
                    chains::eventCards, QStringLiteral("segnaposto")};
    // The nullptr only holds the place of layoutFor so that the export text lands in its own
    // member; layoutOf() then returns the fixed layout.
    l << ReportList{K::Calls, QStringLiteral("calls"), QString(), {"--from", "--to"}, chains::calls,
                    QStringLiteral("r05_lista_telefonate"), nullptr, QStringLiteral("Exporting Lista Telefonate del ")};
    l << ReportList{K::Card, QStringLiteral("card"), QStringLiteral("Scheda Contatto"), {"--card"}, chains::card,
                    QStringLiteral("r06_schedacontatto")};
    l << ReportList{K::Categories, QStringLiteral("categories"), QStringLiteral("Elenco Categorie"), {},
                    chains::referenceList, QStringLiteral("r06_lista_categorie")};
    l << ReportList{K::Classes, QStringLiteral("classes"), QStringLiteral("Elenco Classi"), {},
                    chains::referenceList, QStringLiteral("r06_lista_classi")};
    l << ReportList{K::Users, QStringLiteral("users"), QStringLiteral("Elenco Utenti"), {}, chains::userList,
                    QStringLiteral("r02_listautenti"), nullptr, QString(), true};
    return l;
}

} // namespace

const QList<ReportList>& reportLists() {
    static const QList<ReportList> lists = makeLists();
    return lists;
}

const ReportList* reportList(ReportKind kind) {
    for (const ReportList& l : reportLists())
        if (l.kind == kind) return &l;
    return nullptr;
}

// The match is exact and case-sensitive: "labels" finds its row, "Labels" gives null.
const ReportList* reportListNamed(const QString& name) {
    for (const ReportList& l : reportLists())
        if (l.name == name) return &l;
    return nullptr;
}

} // namespace zev::printing
