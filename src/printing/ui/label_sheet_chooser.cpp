/*
 * Lets the user choose a label sheet and the first free label on it. The two spin boxes hold the
 * start position; the picture only displays it. A click or arrow key in the picture emits picked,
 * which sets the spin boxes, and their change signals lead through startChanged back to setSheet,
 * which redraws. Choosing another stock first adjusts the ranges of the spin boxes and then takes
 * the same path. Rows and columns count from 1, while slots count from 0, left to right and then
 * down.
 */
#include "printing/ui/label_sheet_chooser.h"

#include "platform/prompter.h"
#include "printing/label_geometry.h"
#include "printing/ui/calibration_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zev {

using printing::LabelGrid;
using printing::LabelStock;

namespace {
// An upright A4 sheet in millimetres, the unit of the grid measures too. The picture draws every
// grid on a sheet of this size.
constexpr double kSheetWidth = 210;
constexpr double kSheetHeight = 297;
} // namespace

SheetPicture::SheetPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SheetPicture"));
    setAccessibleName(QStringLiteral("Foglio di etichette: prima etichetta da usare"));
    // Strong focus lets the picture take the keyboard by Tab as well as by click; without it the
    // arrow keys would not arrive.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(sizeHint());
}

void SheetPicture::setSheet(const LabelGrid& grid, int startSlot) {
    m_grid = grid;
    m_start = startSlot;
    // Turns the slot back into a row and column for the accessible description: slot 4 on a sheet
    // of 3 columns is row 2, column 2. The lower bound of 1 avoids a division by zero for a grid
    // without columns.
    const int row = startSlot / std::max(1, grid.columns) + 1, column = startSlot % std::max(1, grid.columns) + 1;
    setAccessibleDescription(
        QStringLiteral("Riga %1, colonna %2 di %3 x %4").arg(row).arg(column).arg(grid.columns).arg(grid.rows));
    update();
}

QRectF SheetPicture::sheetRect() const {
    // Pixels per millimetre, taking the tighter of the two directions so that the whole sheet
    // fits, with 2 pixels kept back for its outline. At 105 x 149 pixels the width decides: 103 /
    // 210 is about 0.49, giving a sheet of about 103 x 145.7 pixels, which is then centred.
    const double scale = std::min((width() - 2) / kSheetWidth, (height() - 2) / kSheetHeight);
    const QSizeF size(kSheetWidth * scale, kSheetHeight * scale);
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

// Expects a grid with at least one column and a slot counted from 0; the callers ask only for
// slots below perPage(). Each step to the next label is its size plus the gap, so with 70 mm
// labels, no gap and no left margin the second column begins at 70 mm, or about 34 pixels at the
// scale above.
QRectF SheetPicture::labelRect(int slot) const {
    const QRectF sheet = sheetRect();
    const double k = sheet.width() / kSheetWidth;
    const int c = slot % m_grid.columns, r = slot / m_grid.columns;
    return QRectF(sheet.left() + (m_grid.left + c * (m_grid.width + m_grid.columnGap)) * k,
                  sheet.top() + (m_grid.top + r * (m_grid.height + m_grid.rowGap)) * k, m_grid.width * k,
                  m_grid.height * k);
}

void SheetPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(sheetRect(), Qt::white);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(sheetRect());
    for (int slot = 0; slot < m_grid.perPage(); ++slot) {
        // The half pixel taken off each side keeps the outlines of touching labels apart when the
        // grid has no gaps.
        const QRectF r = labelRect(slot).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setBrush(slot < m_start    ? QColor(190, 190, 190)
                   : slot == m_start ? palette().color(QPalette::Highlight)
                                     : QColor(Qt::white));
        p.setPen(QColor(90, 90, 90));
        p.drawRect(r);
    }
    if (hasFocus()) {
        // Without clearing the brush the focus frame would be filled with the last label's colour
        // and cover the sheet. The frame is one pixel smaller so that its right and bottom lines
        // stay inside the widget.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// Only reports the label hit and leaves m_start alone; the new start comes back through setSheet.
// A click on a margin or gap matches no label and does nothing.
void SheetPicture::mousePressEvent(QMouseEvent* event) {
    for (int slot = 0; slot < m_grid.perPage(); ++slot)
        if (labelRect(slot).contains(event->position())) {
            emit picked(slot / m_grid.columns + 1, slot % m_grid.columns + 1);
            return;
        }
}

// Left and right move by one slot and so run on across rows: left from slot 3 on a sheet of 3
// columns goes to slot 2, the end of the row above.
void SheetPicture::keyPressEvent(QKeyEvent* event) {
    int slot = m_start;
    switch (event->key()) {
    case Qt::Key_Left:
        slot -= 1;
        break;
    case Qt::Key_Right:
        slot += 1;
        break;
    case Qt::Key_Up:
        slot -= m_grid.columns;
        break;
    case Qt::Key_Down:
        slot += m_grid.columns;
        break;
    default:
        // Keys the picture has no use for go to the base class, which lets them travel on to the
        // parent, so Return and Escape still reach the dialog.
        QWidget::keyPressEvent(event);
        return;
    }
    // A move off the sheet is dropped, not clamped: down from slot 22 of 24 with 3 columns would
    // be 25, so the start stays.
    if (slot >= 0 && slot < m_grid.perPage()) emit picked(slot / m_grid.columns + 1, slot % m_grid.columns + 1);
}

LabelSheetChooser::LabelSheetChooser(const LabelGrid& ownGrid, const QString& programFolder, Prompter& prompter,
                                     QWidget* parent)
    : QWidget(parent), m_programFolder(programFolder), m_prompter(prompter),
      m_catalogue(printing::readStocks(programFolder)) {
    setObjectName(QStringLiteral("LabelSheet"));
    LabelStock own;
    own.grid = ownGrid;
    // The layout's own sheet is entry 0, so the list is never empty. The combo box is filled from
    // this list in the same order, and stock() relies on the two indexes agreeing.
    m_offered << own << m_catalogue.stocks;

    auto* stockLabel = new QLabel(QStringLiteral("&Foglio"), this);
    stockLabel->setObjectName(QStringLiteral("LComboStock"));
    m_stock = new QComboBox(this);
    m_stock->setObjectName(QStringLiteral("ComboStock"));
    m_stock->setAccessibleName(QStringLiteral("Tipo Etichette"));
    stockLabel->setBuddy(m_stock);
    for (const LabelStock& s : std::as_const(m_offered))
        m_stock->addItem(s.caption(), s.id);
    m_stock->setMaxVisibleItems(20);
    m_stock->setMinimumContentsLength(30);
    m_stock->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_format = new QLabel(this);
    m_format->setObjectName(QStringLiteral("LStockOrigin"));
    m_format->setWordWrap(true);
    // An office stock file that cannot be read is said where its stock would be offered.
    auto* problems = new QLabel(this);
    problems->setObjectName(QStringLiteral("LStockProblems"));
    problems->setWordWrap(true);
    // Plain text keeps any markup characters in a problem message from being interpreted.
    problems->setTextFormat(Qt::PlainText);
    problems->setStyleSheet(QStringLiteral("color: #a00000"));
    problems->setText(QStringLiteral("Tipi di etichette non letti:\n") + m_catalogue.problems.join(QLatin1Char('\n')));
    problems->setVisible(!m_catalogue.problems.isEmpty());

    auto* rowLabel = new QLabel(QStringLiteral("Inizia dalla &riga"), this);
    m_row = new QSpinBox(this);
    m_row->setObjectName(QStringLiteral("StartRow"));
    m_row->setAccessibleName(QStringLiteral("Riga della prima etichetta"));
    rowLabel->setBuddy(m_row);
    auto* columnLabel = new QLabel(QStringLiteral("&colonna"), this);
    m_column = new QSpinBox(this);
    m_column->setObjectName(QStringLiteral("StartColumn"));
    m_column->setAccessibleName(QStringLiteral("Colonna della prima etichetta"));
    columnLabel->setBuddy(m_column);
    m_picture = new SheetPicture(this);

    auto* calibration = new QPushButton(QStringLiteral("Cali&brazione..."), this);
    calibration->setObjectName(QStringLiteral("Calibration"));
    calibration->setAccessibleName(QStringLiteral("Calibrazione della stampante"));
    calibration->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(stockLabel, 0, 0);
    fields->addWidget(m_stock, 0, 1, 1, 3);
    fields->addWidget(m_format, 1, 1, 1, 3);
    fields->addWidget(problems, 5, 0, 1, 4);
    fields->addWidget(rowLabel, 2, 0);
    fields->addWidget(m_row, 2, 1);
    fields->addWidget(columnLabel, 2, 2);
    fields->addWidget(m_column, 2, 3);
    fields->addWidget(calibration, 3, 1, 1, 1, Qt::AlignLeft);
    fields->setRowStretch(4, 1);
    fields->setColumnStretch(1, 1);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addLayout(fields, 1);
    row->addWidget(m_picture);

    // Connected only now, after the combo box is filled and the other controls exist, because
    // stockChosen uses all of them. The direct call at the end of the constructor does the first
    // update; its stockChanged signal comes before an owner can connect.
    connect(m_stock, &QComboBox::currentIndexChanged, this, &LabelSheetChooser::stockChosen);
    connect(m_row, &QSpinBox::valueChanged, this, &LabelSheetChooser::startChanged);
    connect(m_column, &QSpinBox::valueChanged, this, &LabelSheetChooser::startChanged);
    connect(m_picture, &SheetPicture::picked, this, [this](int r, int c) {
        m_row->setValue(r);
        m_column->setValue(c);
    });
    connect(calibration, &QPushButton::clicked, this, &LabelSheetChooser::openCalibration);
    stockChosen();
}

// With no current entry the index is -1 and the clamp gives the layout's own sheet. The reference
// stays good for the chooser's lifetime, since the list is not altered after construction.
const LabelStock& LabelSheetChooser::stock() const {
    return m_offered.at(std::clamp(m_stock->currentIndex(), 0, int(m_offered.size()) - 1));
}

void LabelSheetChooser::stockChosen() {
    const LabelStock& s = stock();
    // Narrowing a range pulls the value in with it: a start row of 7 becomes 5 on a sheet of 5
    // rows. That may already call startChanged while the column still has its old range, so the
    // call below is needed to show the final position, and also when neither value changed.
    m_row->setRange(1, s.grid.rows);
    m_column->setRange(1, s.grid.columns);
    m_format->setText(s.id.isEmpty() ? QStringLiteral("Il foglio del modello di stampa")
                                     : (s.description.isEmpty() ? s.id : s.description));
    startChanged();
    emit stockChanged(s);
}

void LabelSheetChooser::startChanged() {
    const printing::StartPosition start{m_row->value(), m_column->value()};
    m_picture->setSheet(stock().grid, start.slot(stock().grid));
}

void LabelSheetChooser::fill(printing::ReportRequest& request) const {
    // Only the id of the stock travels in the request, not its grid.
    request.stock = stock().id;
    request.startRow = m_row->value();
    request.startColumn = m_column->value();
}

void LabelSheetChooser::openCalibration() {
    // Window-modal and not waited for: the print dialog stays where it is, the calibration closes by itself.
    auto* dialog = new CalibrationDialog(window(), m_programFolder, stock(), m_prompter);
    // No pointer to the dialog is kept, so it has to delete itself on closing; otherwise every
    // opening would leave another one in memory.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
}

} // namespace zev
