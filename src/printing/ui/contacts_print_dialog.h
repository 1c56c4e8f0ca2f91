#pragma once
// The contact list print `print04_lista_contatti`: the card file as an address book or a plain list, for every
// card or one category and class, optionally only the VIP or SVIP cards, in one of three orders.
#include "printing/ui/print_dialog_frame.h"

class QCheckBox;
class QComboBox;

namespace zev {

class OptionGroup;

class ContactsPrintDialog : public PrintDialogFrame {
    Q_OBJECT
public:
    ContactsPrintDialog(QWidget* parent, PrintContext& context);

protected:
    bool fillRequest(printing::ReportRequest& request) override;

private:
    QCheckBox* m_categoryFilter;
    QComboBox* m_category;
    QCheckBox* m_classFilter;
    QComboBox* m_class;
    QCheckBox* m_vip;
    QCheckBox* m_svip;
    OptionGroup* m_order;
    OptionGroup* m_printType;
};

} // namespace zev
