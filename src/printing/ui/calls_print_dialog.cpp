/*
 * Adds a period of two dates to the common print dialog and turns it into a request for the list
 * of calls. Both dates start at today and can be typed or set with the picker buttons; the text of
 * the two fields is the only place where this class keeps them. fillRequest reads them back
 * through readDate, which takes an empty field as no date and refuses a wrong one with a message.
 */
#include "printing/ui/calls_print_dialog.h"

#include "platform/clock.h"
#include "platform/ui/accessible_names.h"
#include "platform/prompter.h"
#include "platform/ui/pictures.h"
#include "printing/ui/print_layout_helpers.h"
#include "utilities/dates.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace zev {

namespace {

PrintDialogFrame::Frame callsFrame() {
    PrintDialogFrame::Frame f;
    f.name = QStringLiteral("print05_lista_telefonate");
    f.caption = QStringLiteral(" Stampa Lista TELEFONATE");
    return f;
}

// An invalid date gives an empty text, which readDate in turn reads as an invalid QDate, so "no
// date" survives the way there and back.
QString shownDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

CallsPrintDialog::CallsPrintDialog(QWidget* parent, PrintContext& context)
    : PrintDialogFrame(parent, context, callsFrame()) {
    auto* period = headedGroup(QStringLiteral("LPeriodo"), QStringLiteral(" Periodo "), this);
    auto* grid = new QGridLayout(period);
    m_from = dateField(QStringLiteral("dal"));
    m_to = dateField(QStringLiteral("al"));
    auto* fromLabel = new QLabel(QStringLiteral("Dal"), period);
    fromLabel->setObjectName(QStringLiteral("LDal"));
    auto* toLabel = new QLabel(QStringLiteral("Al"), period);
    toLabel->setObjectName(QStringLiteral("LAl"));
    nameByLabel(fromLabel, m_from);
    nameByLabel(toLabel, m_to);
    grid->addWidget(fromLabel, 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(pickerButton(QStringLiteral("Sel_cdal"), m_from, fromLabel->text()), 0, 2);
    grid->addWidget(toLabel, 0, 3);
    grid->addWidget(m_to, 0, 4);
    grid->addWidget(pickerButton(QStringLiteral("Sel_cal"), m_to, toLabel->text()), 0, 5);
    // The empty seventh column takes the spare width, which keeps the fields and their buttons
    // together on the left.
    grid->setColumnStretch(6, 1);
    optionsLayout()->addWidget(period);

    const QDate today = context.clock.today();
    m_from->setText(shownDate(today));
    m_to->setText(shownDate(today));
    setMinimumWidth(480);
}

QLineEdit* CallsPrintDialog::dateField(const QString& name) {
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setInputMask(QStringLiteral("99/99/9999"));
    field->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return field;
}

QToolButton* CallsPrintDialog::pickerButton(const QString& name, QLineEdit* field, const QString& which) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(QStringLiteral(" Seleziona Data"));
    // The two pickers look alike: the name says which date each one chooses.
    nameControl(button, QStringLiteral("Seleziona Data – ") + which);
    button->setIcon(
        imagoIcon(m_context.session.gs_imago, QStringLiteral("cal.bmp"), QStyle::SP_FileDialogContentsView));
    connect(button, &QToolButton::clicked, this, [this, field] {
        // Without a picker wired the field stays as it is.
        if (!m_context.pickDate) return;
        field->setText(shownDate(m_context.pickDate(this, parseDateText(field->text()))));
    });
    return button;
}

bool CallsPrintDialog::readDate(QLineEdit* field, QDate* date) {
    QString digits = field->text();
    // The input mask keeps its slashes in an empty field, which reads as "//". Only without them
    // can it be told from a date begun but not finished, which has to be refused.
    digits.remove(QLatin1Char('/'));
    if (digits.trimmed().isEmpty()) {
        *date = QDate();
        return true;
    }
    *date = parseDateText(field->text().simplified().remove(QLatin1Char(' ')));
    if (date->isValid()) return true;
    m_context.prompter.stop(QStringLiteral("Data non valida: %1").arg(field->text()));
    field->setFocus();
    return false;
}

// The second date is read only when the first is good, so the person gets one message at a time
// and the focus stays on the field it names. On false the request may already be partly filled.
bool CallsPrintDialog::fillRequest(printing::ReportRequest& request) {
    request.kind = printing::ReportKind::Calls;
    return readDate(m_from, &request.from) && readDate(m_to, &request.to);
}

} // namespace zev
