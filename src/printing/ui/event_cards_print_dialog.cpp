/*
 * Prints badges or place cards for the guests of one event, with a single dialog class serving
 * both. The Kind given at construction selects the frame's name and caption, the layout whose
 * label sheet is offered first, and the report kind written into the request. The constructor
 * reads that layout from disk to get its grid and hands it to the sheet chooser. fillRequest then
 * needs a ticked event before it gathers the filters and lets the chooser add the stock and start
 * position.
 */
#include "printing/ui/event_cards_print_dialog.h"

#include "platform/prompter.h"
#include "printing/layout_parser.h"
#include "printing/report_lists.h"
#include "printing/ui/label_sheet_chooser.h"
#include "printing/ui/print_choices.h"
#include "printing/ui/print_layout_helpers.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

namespace zev {

namespace {

// Badges is tested by name and anything else counts as place cards, so a further Kind would need
// its own case here and in eventCardsFrame.
printing::ReportKind reportKind(EventCardsPrintDialog::Kind kind) {
    return kind == EventCardsPrintDialog::Kind::Badges ? printing::ReportKind::Badges
                                                       : printing::ReportKind::PlaceCards;
}

PrintDialogFrame::Frame eventCardsFrame(EventCardsPrintDialog::Kind kind) {
    PrintDialogFrame::Frame f;
    const bool badges = kind == EventCardsPrintDialog::Kind::Badges;
    f.name = badges ? QStringLiteral("print07_cartellini") : QStringLiteral("print07_segnaposto");
    f.caption = badges ? QStringLiteral(" Stampa Cartellini") : QStringLiteral(" Stampa Segnaposto");
    f.exportChannel = false;
    return f;
}

// The sheet the list's layout is drawn for; the standard label sheet when the layout cannot be read (the run will
// then say why).
printing::LabelGrid layoutGrid(const QString& programFolder, printing::ReportKind kind) {
    // An unlisted kind gives a null pointer, which is checked below before its layout name is
    // used.
    const printing::ReportList* list = printing::reportList(kind);
    const printing::LayoutResult r = printing::loadLayout(
        printing::layoutFile(QDir(programFolder).filePath(QStringLiteral("layouts")), list ? list->layout : QString()));
    // The layout may be read only when the result tests true; a failure is not reported from here.
    return r ? r.layout->labels : printing::LabelGrid{};
}

} // namespace

EventCardsPrintDialog::EventCardsPrintDialog(QWidget* parent, PrintContext& context, Kind kind)
    : PrintDialogFrame(parent, context, eventCardsFrame(kind)), m_kind(kind) {
    auto* events = headedGroup(QStringLiteral("LFiltroEvento"), QStringLiteral(" Evento "), this);
    auto* grid = new QGridLayout(events);
    m_events = new EventBoxes(events);
    // The event boxes share this grid with the note in row 5 and the two check boxes in column 2.
    // Those positions are fixed numbers, so a change in the cells the boxes take must be matched
    // below.
    m_events->addTo(grid, 0, 0);
    auto* first = new QLabel(QStringLiteral("Viene considerato il primo evento selezionato."), events);
    first->setObjectName(QStringLiteral("LPrimoEvento"));
    grid->addWidget(first, 5, 0, 1, 2);
    m_confirmed = namedCheckBox(QStringLiteral("WithConfirm"),
                                QStringLiteral(" Considera Solo Chi ha Confermato l'Evento"), events);
    m_present = namedCheckBox(QStringLiteral("CHP"), QStringLiteral(" Considera Solo CHI HA PARTECIPATO "), events);
    grid->addWidget(m_confirmed, 0, 2);
    grid->addWidget(m_present, 1, 2);

    auto* categoryBox = new QWidget(this);
    auto* categoryRow = new QHBoxLayout(categoryBox);
    categoryRow->setContentsMargins(0, 0, 0, 0);
    auto* categoryLabel = new QLabel(QStringLiteral("Categoria"), categoryBox);
    categoryLabel->setObjectName(QStringLiteral("LCategoria"));
    categoryRow->addWidget(categoryLabel);
    m_category = makeCategoryList(context.infoBase, categoryBox);
    m_category->setAccessibleName(QStringLiteral("Categoria"));
    categoryLabel->setBuddy(m_category);
    categoryRow->addWidget(m_category, 1);
    m_useCategory = namedCheckBox(QStringLiteral("UseFilterCateg"), QStringLiteral("Considera Categoria"), categoryBox);
    categoryRow->addWidget(m_useCategory);

    // The layout file is read once, while the dialog is being built; a layout edited afterwards
    // shows its new grid only when the dialog is opened again.
    m_sheet = new LabelSheetChooser(layoutGrid(context.session.gs_lrp, reportKind(kind)), context.session.gs_lrp,
                                    context.prompter, this);
    optionsLayout()->addWidget(events);
    optionsLayout()->addWidget(categoryBox);
    optionsLayout()->addWidget(m_sheet);
    // The names must be set before the width is worked out in the next step, or the minimum would
    // be measured without them. A layout that needs 610 pixels gets 610, one that needs 480 gets
    // 560.
    m_events->showEventNames(context.infoBase);
    setMinimumWidth(std::max(560, layout()->totalMinimumSize().width()));
}

bool EventCardsPrintDialog::fillRequest(printing::ReportRequest& request) {
    request.kind = reportKind(m_kind);
    request.event = m_events->firstTicked();
    // 0 stands for no event ticked. The user gets a message and the method returns false, with
    // only the kind and the event written to the request.
    if (request.event == 0) {
        m_context.prompter.stop(QStringLiteral("Scegliere l'evento."));
        return false;
    }
    request.confirmed = m_confirmed->isChecked();
    request.present = m_present->isChecked();
    request.categoryFilter = m_useCategory->isChecked();
    request.category = chosenText(m_category);
    // The chooser writes the stock, start row and start column itself, so those fields are not set
    // here.
    m_sheet->fill(request);
    return true;
}

// The dialog lives on the stack and is destroyed with its child widgets as soon as runModal
// returns, so this only works with a call that waits for the dialog to close.
void printBadges(QWidget* parent, PrintContext& context) {
    EventCardsPrintDialog dialog(parent, context, EventCardsPrintDialog::Kind::Badges);
    dialog.runModal();
}

void printPlaceCards(QWidget* parent, PrintContext& context) {
    EventCardsPrintDialog dialog(parent, context, EventCardsPrintDialog::Kind::PlaceCards);
    dialog.runModal();
}

} // namespace zev
