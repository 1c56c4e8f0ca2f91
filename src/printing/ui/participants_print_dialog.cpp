/*
 * Builds both participant list dialogs from one class and turns the state of their controls into a
 * report request. The constructor picks the frame's captions by kind, lays out the category, class
 * and event filters that both kinds have, and adds the extra conditions, the order and the report
 * type for the detailed kind. Those extra members stay null in the simple kind, so code that
 * touches them must test the kind first. The frame's channel buttons later reach fillRequest,
 * which reads the controls as they stand at that moment.
 */
#include "printing/ui/participants_print_dialog.h"

#include "printing/ui/option_group.h"
#include "platform/ui/accessible_names.h"
#include "printing/ui/print_choices.h"
#include "printing/ui/print_layout_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace zev {

namespace {

// Runs while the base class is being constructed, before m_kind has a value, so it takes the kind
// as an argument. The simple kind sets no button captions and keeps the defaults of Frame, such as
// "Alt+&X".
PrintDialogFrame::Frame participantsFrame(ParticipantsPrintDialog::Kind kind) {
    PrintDialogFrame::Frame f;
    f.closingCheck = true;
    if (kind == ParticipantsPrintDialog::Kind::Detailed) {
        f.name = QStringLiteral("print02_lista_evento");
        f.caption = QStringLiteral(" Stampa Lista Partecipanti EVENTO");
        f.version = QStringLiteral("Versione 3.5 - Ult. Agg.: 15/06/2016");
        f.exitCaption = QStringLiteral("Chiudi");
        f.previewCaption = QStringLiteral("Anteprima Stampa");
        f.printCaption = QStringLiteral("Stampa");
        f.exportCaption = QStringLiteral("Esporta");
    } else {
        f.name = QStringLiteral("print02_lista_evento_semplice");
        f.caption = QStringLiteral(" Stampa Lista Semplice Partecipanti EVENTO ");
        f.version = QStringLiteral("Versione 3.6 - Ult. Agg.: 19/12/2018");
    }
    return f;
}

} // namespace

ParticipantsPrintDialog::ParticipantsPrintDialog(QWidget* parent, PrintContext& context, Kind kind)
    : PrintDialogFrame(parent, context, participantsFrame(kind)), m_kind(kind) {
    const bool detailed = kind == Kind::Detailed;
    // The detailed dialog's captions begin with a blank, the simple one's do not.
    const QString filterCaption = detailed ? QStringLiteral(" Considera Filtro ") : QStringLiteral("Considera Filtro ");

    auto* category = headedGroup(QStringLiteral("LCategoria"), QStringLiteral(" Categoria "), this);
    m_categoryFilter = namedCheckBox(QStringLiteral("CategoryFilter"), filterCaption, category);
    // Filling this list also puts the session's category table into description order. When no
    // entry matches the table's current description the list starts without a choice, and
    // chosenText then gives an empty string.
    m_category = makeCategoryList(context.infoBase, category);
    nameControl(m_category, QStringLiteral("Categoria"));
    nameControl(m_categoryFilter, filterBoxName(QStringLiteral("Categoria")));
    auto* categoryRow = new QHBoxLayout(category);
    categoryRow->addWidget(m_categoryFilter);
    // The stretch of 1 gives the list all the spare width of the row; the check box keeps its own.
    categoryRow->addWidget(m_category, 1);

    auto* classe = headedGroup(QStringLiteral("LClasse"), QStringLiteral(" Classe "), this);
    m_classFilter = namedCheckBox(QStringLiteral("ClassFilter"), filterCaption, classe);
    m_class = makeClassList(context.infoBase, classe);
    nameControl(m_class, QStringLiteral("Classe"));
    nameControl(m_classFilter, filterBoxName(QStringLiteral("Classe")));
    auto* classRow = new QHBoxLayout(classe);
    classRow->addWidget(m_classFilter);
    classRow->addWidget(m_class, 1);

    auto* events = headedGroup(QStringLiteral("LFiltriEvento"), QStringLiteral(" Filtri Evento "), this);
    auto* grid = new QGridLayout(events);
    m_eventFilter = namedCheckBox(QStringLiteral("EventFilter"), filterCaption, events);
    nameControl(m_eventFilter, filterBoxName(QStringLiteral("Evento")));
    grid->addWidget(m_eventFilter, 0, 0, 1, 2);
    m_events = new EventBoxes(events);
    // The boxes fill rows 1 to 5 of columns 0 and 1: event 7 has index 6, so it lands in row 1 + 6
    // % 5 = 2, column 6 / 5 = 1. That leaves row 0 for the filter box, row 6 for the note and
    // column 2 for the detailed conditions.
    m_events->addTo(grid, 1, 0);
    auto* first = new QLabel(detailed ? QStringLiteral("Viene considerato il primo evento selezionato.")
                                      : QStringLiteral("Attenzione! Viene considerato il primo evento selezionato."),
                             events);
    first->setObjectName(QStringLiteral("LPrimoEvento"));
    grid->addWidget(first, 6, 0, 1, 2);
    if (detailed) {
        m_withConfirm = namedCheckBox(QStringLiteral("WithConfirm"),
                                      QStringLiteral(" Considera Solo Chi ha Confermato l'Evento"), events);
        m_present = namedCheckBox(QStringLiteral("CHP"), QStringLiteral(" Considera Solo CHI HA PARTECIPATO "), events);
        auto* presentNote = new QLabel(QStringLiteral("( Numero Presenti > 0) "), events);
        presentNote->setObjectName(QStringLiteral("LCHP"));
        m_vip = namedCheckBox(QStringLiteral("VIP"), QStringLiteral(" Considera Solo VIP"), events);
        m_svip = namedCheckBox(QStringLiteral("SVIP"), QStringLiteral(" Considera Solo SVIP"), events);
        grid->addWidget(m_withConfirm, 0, 2);
        grid->addWidget(m_present, 1, 2);
        grid->addWidget(presentNote, 2, 2);
        grid->addWidget(m_vip, 3, 2);
        grid->addWidget(m_svip, 4, 2);
    }

    // The groups were made as children of the dialog; adding them here moves them into the body of
    // the frame's scroll area.
    optionsLayout()->addWidget(category);
    optionsLayout()->addWidget(classe);
    optionsLayout()->addWidget(events);

    if (detailed) {
        auto* order = headedGroup(QStringLiteral("LOrdinamento"), QStringLiteral(" Ordinamento "), this);
        m_order = new OptionGroup(QStringLiteral("OrderType"), orderCaptions(), order);
        (new QVBoxLayout(order))->addWidget(m_order);
        auto* type = headedGroup(QStringLiteral("LTipoReport"), QStringLiteral(" Tipo Report "), this);
        // Choosing a report type only presets the order: an order picked afterwards stands until
        // value 4 is chosen again.
        m_reportType = new OptionGroup(
            QStringLiteral("ReportType"),
            {QStringLiteral("Con Indirizzo"), QStringLiteral(" Semplice (Cognome, Nome, Ente, Carica)"),
             QStringLiteral("Elenco Singolo Evento"), QStringLiteral("Elenco Singolo Evento con Scheda Dati")},
            type);
        (new QVBoxLayout(type))->addWidget(m_reportType);
        // The event list with its card data reads best grouped by category.
        connect(m_reportType, &OptionGroup::chosen, this, [this](int value) {
            if (value == 4) m_order->setValue(2);
        });
        auto* choices = new QHBoxLayout;
        choices->addWidget(order, 1);
        choices->addWidget(type, 1);
        optionsLayout()->addLayout(choices);
    }
    // The event names are on their boxes before the dialog takes its size, so that it fits them from the start. A
    // minimum width set by hand takes the place of the one the layout needs: it is a floor under that one, never less.
    m_events->showEventNames(context.infoBase);
    // If the layout needs 800 pixels, both kinds get 800; if it needs 600, the detailed dialog
    // stays at 720 and the simple one gets 600 instead of 520.
    setMinimumWidth(std::max(detailed ? 720 : 520, layout()->totalMinimumSize().width()));
}

// Receives a request whose channel and destination are already set. No combination of options is
// refused, so the result is true in both kinds.
bool ParticipantsPrintDialog::fillRequest(printing::ReportRequest& request) {
    const bool detailed = m_kind == Kind::Detailed;
    request.kind = detailed ? printing::ReportKind::Participants : printing::ReportKind::ParticipantsSimple;
    request.categoryFilter = m_categoryFilter->isChecked();
    // The chosen text goes along even when its filter is off; the flag beside it tells the two
    // cases apart.
    request.category = chosenText(m_category);
    request.classFilter = m_classFilter->isChecked();
    request.classe = chosenText(m_class);
    request.eventFilter = m_eventFilter->isChecked();
    // The event number counts from 1, so a tick on the third box gives 3. It is 0 when no box is
    // ticked, even if the event filter is on.
    request.event = m_events->firstTicked();
    // The simple kind has none of these controls, so it leaves these fields as the request was
    // created.
    if (detailed) {
        request.confirmed = m_withConfirm->isChecked();
        request.present = m_present->isChecked();
        request.vip = m_vip->isChecked();
        request.svip = m_svip->isChecked();
        request.order = m_order->value();
        request.reportType = m_reportType->value();
    }
    return true;
}

} // namespace zev
