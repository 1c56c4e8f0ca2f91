#pragma once
// The card sheet `print06_schedacorrente`: the card the card form shows, previewed or printed.
#include "printing/ui/print_dialog_frame.h"

namespace zev {

class CardPrintDialog : public PrintDialogFrame {
    Q_OBJECT
public:
    CardPrintDialog(QWidget* parent, PrintContext& context);

protected:
    bool fillRequest(printing::ReportRequest& request) override;
};

} // namespace zev
