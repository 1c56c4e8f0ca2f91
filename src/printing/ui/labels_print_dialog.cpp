/*
 * Gathers the options for address labels and also starts three other prints. The regular path goes
 * through fillRequest, which combines the event, the category and the sheet chooser's stock and
 * start position. The "TEST" button skips that path: printInvitations builds its own request and
 * runs it on the printer at once. Two further buttons open the badge and place card dialogs
 * modally over this one, sharing its print context but none of its choices. The format texts
 * follow the sheet chooser through its stockChanged signal.
 */
#include "printing/ui/labels_print_dialog.h"

#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "platform/ui/accessible_names.h"
#include "printing/report_lists.h"
#include "printing/ui/event_cards_print_dialog.h"
#include "printing/ui/label_sheet_chooser.h"
#include "printing/ui/print_choices.h"
#include "printing/ui/print_layout_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace zev {

namespace {

PrintDialogFrame::Frame labelsFrame() {
    PrintDialogFrame::Frame f;
    f.name = QStringLiteral("print03_lista_etichette");
    f.caption = QStringLiteral(" Stampa Lista Etichette");
    f.version = QStringLiteral("Versione 2.4 - Ult. Agg.: 17/03/2015");
    // The Export button only for a list that has an export.
    f.exportChannel = printing::reportList(printing::ReportKind::Labels)->exports();
    f.closingCheck = true;
    return f;
}

// The object name identifies the label within the widget tree; the parent owns it.
QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

LabelsPrintDialog::LabelsPrintDialog(QWidget* parent, PrintContext& context)
    : PrintDialogFrame(parent, context, labelsFrame()) {
    auto* events = headedGroup(QStringLiteral("LFiltroEvento"), QStringLiteral(" Filtro Evento "), this);
    auto* grid = new QGridLayout(events);
    m_events = new EventBoxes(events);
    m_events->addTo(grid, 0, 0);

    auto* categoryBox = new QWidget(this);
    auto* categoryRow = new QHBoxLayout(categoryBox);
    categoryRow->setContentsMargins(0, 0, 0, 0);
    QLabel* categoryLabel = namedLabel(QStringLiteral("LCategoria"), QStringLiteral("Categoria"), categoryBox);
    categoryRow->addWidget(categoryLabel);
    m_category = makeCategoryList(context.infoBase, categoryBox);
    nameByLabel(categoryLabel, m_category);
    categoryRow->addWidget(m_category, 1);
    m_useCategory = namedCheckBox(QStringLiteral("UseFilterCateg"), QStringLiteral("Considera Categoria"), categoryBox);
    categoryRow->addWidget(m_useCategory);

    auto* stock = new QWidget(this);
    auto* stockRow = new QHBoxLayout(stock);
    stockRow->setContentsMargins(0, 0, 0, 0);
    auto* stockLabels = new QVBoxLayout;
    stockLabels->addWidget(namedLabel(QStringLiteral("LTipoEtichette"), QStringLiteral("Tipo Etichette"), stock));
    // These two texts describe the standard sheet and stand until another stock is chosen, because
    // the chooser's first stockChanged is emitted in its constructor, before the connection below
    // exists.
    QLabel* format = namedLabel(QStringLiteral("LFormato"), QStringLiteral("70 x 35 mm"), stock);
    QLabel* perPage = namedLabel(QStringLiteral("LPerPagina"), QStringLiteral("24 etichette per pagina"), stock);
    stockLabels->addWidget(format);
    stockLabels->addWidget(perPage);
    stockRow->addLayout(stockLabels);
    stockRow->addStretch();
    auto* test = new QPushButton(QStringLiteral("TEST"), stock);
    test->setObjectName(QStringLiteral("Command1"));
    test->setToolTip(QStringLiteral("Anteprima Stampa"));
    // A push button in a dialog is auto-default unless told otherwise, and Return could then press
    // it and start a print.
    test->setAutoDefault(false);
    connect(test, &QPushButton::clicked, this, &LabelsPrintDialog::printInvitations);
    stockRow->addWidget(test, 0, Qt::AlignBottom);
    // The prints of an event's guests on their own sheets open from here, over this dialog.
    for (const auto& [name, caption, open] :
         {std::tuple{QStringLiteral("Badges"), QStringLiteral("Cartellini ..."), &printBadges},
          std::tuple{QStringLiteral("PlaceCards"), QStringLiteral("Segnaposto ..."), &printPlaceCards}}) {
        auto* b = new QPushButton(caption, stock);
        b->setObjectName(name);
        // Drops the last four characters, the space and three dots, so "Cartellini ..." is
        // announced as "Cartellini". A new caption in the list must end the same way.
        b->setAccessibleName(caption.chopped(4));
        b->setAutoDefault(false);
        // The function pointer is copied into the lambda because the loop's own names are gone by
        // the time the button is clicked.
        connect(b, &QPushButton::clicked, this, [this, open = open] { open(this, m_context); });
        stockRow->addWidget(b, 0, Qt::AlignBottom);
    }

    optionsLayout()->addWidget(events);
    optionsLayout()->addWidget(categoryBox);
    optionsLayout()->addWidget(stock);
    // The address labels' own sheet is the standard one; the invitation labels share it.
    m_sheet = new LabelSheetChooser(printing::LabelGrid{}, context.session.gs_lrp, context.prompter, this);
    connect(m_sheet, &LabelSheetChooser::stockChanged, this, [format, perPage](const printing::LabelStock& s) {
        // The C locale writes a decimal point whatever the user's settings, and the 'g' format
        // with 5 significant digits drops trailing zeros: 70 gives "70" and 63.5 gives "63.5".
        const QLocale c = QLocale::c();
        format->setText(
            QStringLiteral("%1 x %2 mm").arg(c.toString(s.grid.width, 'g', 5), c.toString(s.grid.height, 'g', 5)));
        perPage->setText(QStringLiteral("%1 etichette per pagina").arg(s.grid.perPage()));
    });
    optionsLayout()->addWidget(m_sheet);
    // The event names are on their boxes before the dialog takes its size, so that it fits them from the start; the
    // width set by hand is a floor under the one the layout needs, never less.
    m_events->showEventNames(context.infoBase);
    setMinimumWidth(std::max(520, layout()->totalMinimumSize().width()));
}

// Having no event ticked is allowed here, unlike in the badge and place card dialog: the event is
// then 0 and the request still goes ahead, with or without the category filter.
bool LabelsPrintDialog::fillRequest(printing::ReportRequest& request) {
    request.kind = printing::ReportKind::Labels;
    request.categoryFilter = m_useCategory->isChecked();
    request.category = chosenText(m_category);
    request.event = m_events->firstTicked();
    m_sheet->fill(request);
    return true;
}

void LabelsPrintDialog::printInvitations() {
    // The dialog's options play no part: the cards as the card form holds them, straight to the printer.
    printing::ReportRequest request;
    request.kind = printing::ReportKind::Invitations;
    request.channel = printing::Channel::Printer;
    // The filter comes from the session and the order from the card table, so the request follows
    // the card file's current view. If there is no such table, the order keeps its default.
    request.viewFilter = m_context.session.gs_filter;
    if (Table* cards = m_context.infoBase.table(tables::contatto)) request.viewOrder = cards->order();
    // The stock and start position do count for invitations: they are taken from the same chooser
    // as for the address labels, so a partly used sheet can be continued.
    m_sheet->fill(request);
    runRequest(request);
}

} // namespace zev
