/*
 * Shows an editable list of printers with two offset fields, prints a test page with the offsets
 * as typed and saves them to the program folder on request. The constructor loads the stored
 * offsets, fills the list and lets printerChosen copy the current printer's pair into the fields.
 * From then on the fields are the working copy: triedOffset reads them for both printTestPage and
 * keep, so what is saved is what the fields show. After loading, m_calibration changes only in
 * keep, just before it is written.
 */
#include "printing/ui/calibration_dialog.h"

#include "platform/prompter.h"
#include "printing/label_test_page.h"
#include "printing/report_document.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zev {

namespace {

QSpinBox* offsetBox(const QString& name, const QString& accessible, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    // The range also binds values set by code: a stored offset beyond kMaxOffsetTenths shows as
    // the limit when printerChosen sets it, and triedOffset then returns that limit. A value of 15
    // means 1.5 mm.
    box->setRange(-printing::kMaxOffsetTenths, printing::kMaxOffsetTenths);
    box->setSuffix(QStringLiteral(" decimi di mm"));
    return box;
}

} // namespace

CalibrationDialog::CalibrationDialog(QWidget* parent, const QString& programFolder, const printing::LabelStock& stock,
                                     Prompter& prompter)
    : QDialog(parent), m_programFolder(programFolder), m_stock(stock), m_prompter(prompter) {
    setObjectName(QStringLiteral("LabelCalibration"));
    setWindowTitle(QStringLiteral("Calibrazione Stampante"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QString error;
    if (!m_calibration.load(programFolder, &error)) m_prompter.stop(error);

    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("ComboPrinter"));
    m_printer->setAccessibleName(QStringLiteral("Stampante"));
    m_printer->setEditable(true);
    QStringList printers = QPrinterInfo::availablePrinterNames();
    const QString usual = QPrinterInfo::defaultPrinterName();
    // The default printer moves to the front so that the box opens on it: A, B, C with B as the
    // default becomes B, A, C.
    if (!usual.isEmpty()) {
        printers.removeAll(usual);
        printers.prepend(usual);
    }
    // A printer with a stored offset can still be chosen when the system does not list it at the
    // moment.
    for (const QString& known : m_calibration.offsets().keys())
        if (!printers.contains(known)) printers << known;
    m_printer->addItems(printers);
    m_x = offsetBox(QStringLiteral("OffsetX"), QStringLiteral("Spostamento verso destra"), this);
    m_y = offsetBox(QStringLiteral("OffsetY"), QStringLiteral("Spostamento verso il basso"), this);

    auto* note = new QLabel(QStringLiteral("Stampare la pagina di prova su un foglio di etichette (%1), misurare di "
                                           "quanto i riquadri cadono fuori dalle etichette e indicare lo spostamento "
                                           "da applicare alla stampa (positivo verso destra e verso il basso).")
                                .arg(stock.caption()),
                            this);
    note->setObjectName(QStringLiteral("LCalibrationNote"));
    note->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Stampante"), m_printer);
    form->addRow(QStringLiteral("Orizzontale (&X)"), m_x);
    form->addRow(QStringLiteral("Verticale (&Y)"), m_y);

    auto* buttons = new QDialogButtonBox(this);
    auto* test = buttons->addButton(QStringLiteral("Pagina di &prova"), QDialogButtonBox::ActionRole);
    test->setObjectName(QStringLiteral("TestPage"));
    // The role only places the button: the accepted signal of the box is not connected, so a click
    // goes to keep, which decides whether the dialog closes.
    auto* keep = buttons->addButton(QStringLiteral("&Salva"), QDialogButtonBox::AcceptRole);
    keep->setObjectName(QStringLiteral("SaveCalibration"));
    auto* close = buttons->addButton(QStringLiteral("&Chiudi"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("ExitClose"));
    for (QPushButton* b : {test, keep, close})
        b->setAutoDefault(false);
    connect(test, &QPushButton::clicked, this, &CalibrationDialog::printTestPage);
    connect(keep, &QPushButton::clicked, this, &CalibrationDialog::keep);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only now because addItems already changes the current text, at a time when m_x and
    // m_y do not exist yet. The first fill therefore needs the direct call at the end.
    connect(m_printer, &QComboBox::currentTextChanged, this, &CalibrationDialog::printerChosen);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(buttons);
    printerChosen();
}

printing::PrinterOffset CalibrationDialog::triedOffset() const {
    return {m_x->value(), m_y->value()};
}

// Runs on each edit of the name as well as on a choice from the list, and replaces both fields, so
// offsets typed but not saved are lost.
void CalibrationDialog::printerChosen() {
    const printing::PrinterOffset o = m_calibration.offset(m_printer->currentText());
    m_x->setValue(o.x);
    m_y->setValue(o.y);
}

void CalibrationDialog::printTestPage() {
    printing::LabelTestPages pages(m_stock, triedOffset());
    printing::ReportDocument document(pages);
    if (m_prompter.printDocument(document) == PrintOutcome::Failed) m_prompter.stop(document.error());
}

void CalibrationDialog::keep() {
    const QString printer = m_printer->currentText().trimmed();
    if (printer.isEmpty()) {
        m_prompter.stop(QStringLiteral("Indicare la stampante da calibrare."));
        return;
    }
    m_calibration.setOffset(printer, triedOffset());
    QString error;
    // A failed save leaves the dialog open with the fields as typed, so that the person can try
    // again.
    if (!m_calibration.save(m_programFolder, &error)) {
        m_prompter.stop(error);
        return;
    }
    accept();
}

} // namespace zev
