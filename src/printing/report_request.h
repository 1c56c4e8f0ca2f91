#pragma once
// Everything a print dialog (or `zev-admin report`) tells the report runner: which list, its options and the
// channel. Plain values only, so that a dialog fills it from its controls and a test or the command line from
// its arguments; the runner turns it into the list's chain of filter steps.
#include <QDate>
#include <QString>

namespace zev::printing {

// The lists of the system, one per print dialog.
enum class ReportKind {
    Contacts,           // print04_lista_contatti
    Participants,       // print02_lista_evento
    ParticipantsSimple, // print02_lista_evento_semplice
    Labels,             // print03_lista_etichette
    Invitations,        // print03_lista_etichette, button "TEST": barcode labels
    Calls,              // print05_lista_telefonate
    Card,               // print06_schedacorrente
    Categories,         // usm_category, "Stampa": the category list
    Classes,            // usm_classify, "Stampa": the class list
    Users,              // users, "Alt+P": the list of the authorised users
    Badges,             // name badges for the cards of an event, with the card's barcode
    PlaceCards          // folded place cards for the tables of an event
};

// "PREVIEW", "PRINT", "EXPORT".
enum class Channel { Preview, Printer, Export };

// The contact list's `PrintType`: " Rubrica" (address book) or " Elenco" (plain list).
enum class PrintType { Rubrica, Elenco };

struct ReportRequest {
    ReportKind kind = ReportKind::Contacts;
    Channel channel = Channel::Preview;

    // Category and class lists: the description chosen (pca_categoria, pca_classe) and whether the filter applies
    // (`CategoryFilter` / `UseFilterCateg`, `ClassFilter`). The descriptions are report variables even when the
    // filter is off.
    bool categoryFilter = false;
    QString category;
    bool classFilter = false;
    QString classe;

    // Only the cards with the mark (`VIP`, `SVIP`).
    bool vip = false;
    bool svip = false;

    // The event check boxes: the first ticked event 1..10, or 0 when none is ticked. `eventFilter` is the
    // participant lists' `EventFilter`; the labels have none, a ticked event is their filter.
    int event = 0;
    bool eventFilter = false;
    bool confirmed = false; // `WithConfirm`
    bool present = false;   // `CHP`

    // `OrderType`: 1 surname, name, title; 2 category, surname, name, title; 3 category, organisation, office
    // descending.
    int order = 1;
    // `ReportType` of the detailed participant list, 1..4.
    int reportType = 1;
    PrintType printType = PrintType::Rubrica;

    // The call list's period (pca_dal, pca_al); a null `from` sets no lower bound.
    QDate from;
    QDate to;

    // The card sheet: the card number `cnt_ide` of the card form's current card, 0 when there is none.
    qint64 card = 0;

    // The barcode labels run over the card file as the card form holds it: its category view filter (gs_filter,
    // empty for none) and its order (an index tag of the card file: "v0", "v1", "v2"; empty is "v1").
    QString viewFilter;
    QString viewOrder;

    // The export's destination folder (`Cache`), as the person typed or picked it.
    QString destination;

    // Labels, badges and place cards: the stock (empty: the layout's own sheet), the first label to use on the first
    // sheet (row and column from 1), and for a PDF file the printer whose calibration it is drawn with (empty: none).
    QString stock;
    int startRow = 1;
    int startColumn = 1;
    QString printer;
};

} // namespace zev::printing
