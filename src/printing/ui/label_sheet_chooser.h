#pragma once
// The sheet of a label print: the stock (the layout's own sheet, the office's stocks and the makers' A4 templates),
// the first label to use on the first sheet as a row and a column and as a click on a small picture of the sheet,
// and the way to the printer calibration.
#include "printing/label_stock.h"
#include "printing/report_request.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;

namespace zev {

class Prompter;

// The sheet drawn small: the labels before the start grey (used), the start marked. A click picks the start.
class SheetPicture : public QWidget {
    Q_OBJECT
public:
    explicit SheetPicture(QWidget* parent);
    void setSheet(const printing::LabelGrid& grid, int startSlot);
    QSize sizeHint() const override { return {105, 149}; }

signals:
    void picked(int row, int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF sheetRect() const;
    QRectF labelRect(int slot) const;

    printing::LabelGrid m_grid;
    int m_start = 0;
};

class LabelSheetChooser : public QWidget {
    Q_OBJECT
public:
    // `ownGrid` is the layout's own sheet, offered first as "Standard"; `programFolder` holds the office's stocks
    // and the workstation's calibration.
    LabelSheetChooser(const printing::LabelGrid& ownGrid, const QString& programFolder, Prompter& prompter,
                      QWidget* parent);

    // The stock and the start into the request.
    void fill(printing::ReportRequest& request) const;
    const printing::LabelStock& stock() const;
    // The stocks offered, for tests and the calibration.
    const printing::StockCatalogue& catalogue() const { return m_catalogue; }

signals:
    void stockChanged(const printing::LabelStock& stock);

private:
    void stockChosen();
    void startChanged();
    void openCalibration();

    QString m_programFolder;
    Prompter& m_prompter;
    printing::StockCatalogue m_catalogue;
    QList<printing::LabelStock> m_offered;
    QComboBox* m_stock;
    QLabel* m_format;
    QSpinBox* m_row;
    QSpinBox* m_column;
    SheetPicture* m_picture;
};

} // namespace zev
