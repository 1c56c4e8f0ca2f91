#pragma once
// The call list print `print05_lista_telefonate`: the calls and notes of a period, newest first.
#include "printing/ui/print_dialog_frame.h"

class QLineEdit;
class QToolButton;

namespace zev {

class CallsPrintDialog : public PrintDialogFrame {
    Q_OBJECT
public:
    CallsPrintDialog(QWidget* parent, PrintContext& context);

protected:
    bool fillRequest(printing::ReportRequest& request) override;

private:
    QLineEdit* dateField(const QString& name);
    QToolButton* pickerButton(const QString& name, QLineEdit* field, const QString& which);
    // The date a field holds: null when it is empty; false after a message when it is no date.
    bool readDate(QLineEdit* field, QDate* date);

    QLineEdit* m_from;
    QLineEdit* m_to;
};

} // namespace zev
