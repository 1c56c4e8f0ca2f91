#include "printing/ui/labels_print_dialog.h"

#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "platform/ui/accessible_names.h"
#include "printing/report_lists.h"
#include "printing/ui/print_choices.h"
#include "printing/ui/print_layout_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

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
    stockLabels->addWidget(namedLabel(QStringLiteral("LFormato"), QStringLiteral("70 x 35 mm"), stock));
    stockLabels->addWidget(namedLabel(QStringLiteral("LPerPagina"), QStringLiteral("24 etichette per pagina"), stock));
    stockRow->addLayout(stockLabels);
    stockRow->addStretch();
    auto* test = new QPushButton(QStringLiteral("TEST"), stock);
    test->setObjectName(QStringLiteral("Command1"));
    test->setToolTip(QStringLiteral("Anteprima Stampa"));
    test->setAutoDefault(false);
    connect(test, &QPushButton::clicked, this, &LabelsPrintDialog::printInvitations);
    stockRow->addWidget(test, 0, Qt::AlignBottom);

    optionsLayout()->addWidget(events);
    optionsLayout()->addWidget(categoryBox);
    optionsLayout()->addWidget(stock);
    // The event names are on their boxes before the dialog takes its size, so that it fits them from the start; the
    // width set by hand is a floor under the one the layout needs, never less.
    m_events->showEventNames(context.infoBase);
    setMinimumWidth(std::max(520, layout()->totalMinimumSize().width()));
}

bool LabelsPrintDialog::fillRequest(printing::ReportRequest& request) {
    request.kind = printing::ReportKind::Labels;
    request.categoryFilter = m_useCategory->isChecked();
    request.category = chosenText(m_category);
    request.event = m_events->firstTicked();
    return true;
}

void LabelsPrintDialog::printInvitations() {
    // The dialog's options play no part: the cards as the card form holds them, straight to the printer.
    printing::ReportRequest request;
    request.kind = printing::ReportKind::Invitations;
    request.channel = printing::Channel::Printer;
    request.viewFilter = m_context.session.gs_filter;
    if (Table* cards = m_context.infoBase.table(tables::contatto)) request.viewOrder = cards->order();
    runRequest(request);
}

} // namespace zev
