/*
 * Collects the choices for a printed list of contacts and turns them into a report request. The
 * constructor builds the category, class, VIP, order and print type controls and stacks them in
 * the options area of the frame. When the frame needs a request, fillRequest reads the controls as
 * they stand at that moment; nothing is copied or remembered in between. It refuses no
 * combination, so it returns true for every state of the controls.
 */
#include "printing/ui/contacts_print_dialog.h"

#include "printing/ui/option_group.h"
#include "platform/ui/accessible_names.h"
#include "printing/ui/print_choices.h"
#include "printing/ui/print_layout_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zev {

namespace {

PrintDialogFrame::Frame contactsFrame() {
    PrintDialogFrame::Frame f;
    f.name = QStringLiteral("print04_lista_contatti");
    f.caption = QStringLiteral(" Stampa CONTATTI");
    f.version = QStringLiteral("Versione 2.7 - Ult. Agg.: 19/12/2018");
    return f;
}

} // namespace

// The control members have no initial value in the header, so each must be created here before
// fillRequest can read it. The Qt parents passed along own the widgets.
ContactsPrintDialog::ContactsPrintDialog(QWidget* parent, PrintContext& context)
    : PrintDialogFrame(parent, context, contactsFrame()) {
    auto* category = headedGroup(QStringLiteral("LCategoria"), QStringLiteral(" Categoria "), this);
    m_categoryFilter = namedCheckBox(QStringLiteral("CategoryFilter"), QStringLiteral("Considera Filtro "), category);
    m_category = makeCategoryList(context.infoBase, category);
    // Both filter boxes show the same caption, "Considera Filtro ", so each gets a name of its own
    // built from the field it belongs to.
    nameControl(m_category, QStringLiteral("Categoria"));
    nameControl(m_categoryFilter, filterBoxName(QStringLiteral("Categoria")));
    auto* categoryRow = new QHBoxLayout(category);
    categoryRow->addWidget(m_categoryFilter);
    categoryRow->addWidget(m_category, 1);

    auto* classe = headedGroup(QStringLiteral("LClasse"), QStringLiteral(" Classe  "), this);
    m_classFilter = namedCheckBox(QStringLiteral("ClassFilter"), QStringLiteral("Considera Filtro "), classe);
    m_class = makeClassList(context.infoBase, classe);
    nameControl(m_class, QStringLiteral("Classe"));
    nameControl(m_classFilter, filterBoxName(QStringLiteral("Classe")));
    auto* classRow = new QHBoxLayout(classe);
    classRow->addWidget(m_classFilter);
    classRow->addWidget(m_class, 1);

    auto* marks = headedGroup(QStringLiteral("LVIP"), QStringLiteral(" VIP "), this);
    m_vip = namedCheckBox(QStringLiteral("VIP"), QStringLiteral("Considera Solo VIP"), marks);
    m_svip = namedCheckBox(QStringLiteral("SVIP"), QStringLiteral("Considera Solo SVIP"), marks);
    auto* markRow = new QHBoxLayout(marks);
    markRow->addWidget(m_vip);
    markRow->addWidget(m_svip);
    markRow->addStretch();

    auto* order = headedGroup(QStringLiteral("LOrdinamento"), QStringLiteral(" Ordinamento "), this);
    // The position of a caption is its value, counted from 1, and fillRequest passes that number
    // on as the order. Reordering the captions changes what a number means.
    m_order = new OptionGroup(QStringLiteral("OrderType"), orderCaptions(), order);
    (new QVBoxLayout(order))->addWidget(m_order);
    auto* type = headedGroup(QStringLiteral("LTipoStampa"), QStringLiteral(" Tipo Stampa  "), this);
    m_printType =
        new OptionGroup(QStringLiteral("PrintType"), {QStringLiteral(" Rubrica"), QStringLiteral(" Elenco")}, type);
    (new QVBoxLayout(type))->addWidget(m_printType);
    auto* choices = new QHBoxLayout;
    choices->addWidget(order, 2);
    choices->addWidget(type, 1);

    optionsLayout()->addWidget(category);
    optionsLayout()->addWidget(classe);
    optionsLayout()->addWidget(marks);
    optionsLayout()->addLayout(choices);
    setMinimumWidth(560);
}

bool ContactsPrintDialog::fillRequest(printing::ReportRequest& request) {
    request.kind = printing::ReportKind::Contacts;
    request.categoryFilter = m_categoryFilter->isChecked();
    // The text goes into the request even when its filter box is not ticked, so the flag beside it
    // has to be read along with it.
    request.category = chosenText(m_category);
    request.classFilter = m_classFilter->isChecked();
    request.classe = chosenText(m_class);
    request.vip = m_vip->isChecked();
    request.svip = m_svip->isChecked();
    request.order = m_order->value();
    // 2 is " Elenco", the second caption given to the group; every other value falls back to
    // Rubrica.
    request.printType = m_printType->value() == 2 ? printing::PrintType::Elenco : printing::PrintType::Rubrica;
    return true;
}

} // namespace zev
