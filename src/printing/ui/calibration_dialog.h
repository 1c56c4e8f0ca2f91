#pragma once
// The printer calibration of this workstation: for a printer, the offset (tenths of a millimetre, right and down)
// by which its labels are moved, tried on an outlines-only test page of the chosen stock before it is kept.
#include "printing/label_calibration.h"
#include "printing/label_stock.h"

#include <QDialog>

class QComboBox;
class QSpinBox;

namespace zev {

class Prompter;

class CalibrationDialog : public QDialog {
    Q_OBJECT
public:
    CalibrationDialog(QWidget* parent, const QString& programFolder, const printing::LabelStock& stock,
                      Prompter& prompter);

    // The offset as the fields stand.
    printing::PrinterOffset triedOffset() const;

private:
    void printerChosen();
    void printTestPage();
    void keep();

    QString m_programFolder;
    printing::LabelStock m_stock;
    Prompter& m_prompter;
    printing::LabelCalibration m_calibration;
    QComboBox* m_printer;
    QSpinBox* m_x;
    QSpinBox* m_y;
};

} // namespace zev
