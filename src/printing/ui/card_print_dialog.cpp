#include "printing/ui/card_print_dialog.h"

#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "printing/report_lists.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zev {

namespace {

PrintDialogFrame::Frame cardFrame() {
    PrintDialogFrame::Frame f;
    f.name = QStringLiteral("print06_schedacorrente");
    f.caption = QStringLiteral(" Stampa Scheda Corrente");
    f.version = QStringLiteral("Rev. 2.2 -  18/03/2015");
    // The Export button only for a list that has an export.
    f.exportChannel = printing::reportList(printing::ReportKind::Card)->exports();
    f.previewCaption = QStringLiteral("Alt+&A");
    return f;
}

} // namespace

CardPrintDialog::CardPrintDialog(QWidget* parent, PrintContext& context)
    : PrintDialogFrame(parent, context, cardFrame()) {
    auto* current = new QLabel(QStringLiteral("Scheda Corrente "), this);
    current->setObjectName(QStringLiteral("LSchedaCorrente"));
    auto* seen = new QLabel(QStringLiteral("in visione."), this);
    seen->setObjectName(QStringLiteral("LInVisione"));
    QFont large = current->font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    large.setBold(true);
    current->setFont(large);
    seen->setFont(large);
    optionsLayout()->addWidget(current, 0, Qt::AlignHCenter);
    optionsLayout()->addWidget(seen, 0, Qt::AlignHCenter);
    setMinimumWidth(340);
}

bool CardPrintDialog::fillRequest(printing::ReportRequest& request) {
    request.kind = printing::ReportKind::Card;
    // The card the card form shows; the runner reads it as stored, not as it may stand edited on the form.
    Table* cards = m_context.infoBase.table(tables::contatto);
    request.card = cards && cards->onRow() ? cards->integer(fields::contatto::cnt_ide) : 0;
    return true;
}

} // namespace zev
