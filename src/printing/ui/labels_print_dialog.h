#pragma once
// The label print `print03_lista_etichette`: address labels, 70 x 35 mm, 24 to a page, for the cards of one
// category, the cards invited to one event, or both; "TEST" prints the invitation labels with their barcodes for
// the cards of the card file as the card form holds it.
#include "printing/ui/print_dialog_frame.h"

class QCheckBox;
class QComboBox;

namespace zev {

class EventBoxes;
class LabelSheetChooser;

class LabelsPrintDialog : public PrintDialogFrame {
    Q_OBJECT
public:
    LabelsPrintDialog(QWidget* parent, PrintContext& context);

protected:
    bool fillRequest(printing::ReportRequest& request) override;

private:
    void printInvitations();

    EventBoxes* m_events;
    QComboBox* m_category;
    QCheckBox* m_useCategory;
    LabelSheetChooser* m_sheet;
};

} // namespace zev
