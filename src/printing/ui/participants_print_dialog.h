#pragma once
// The event participant lists: the detailed `print02_lista_evento` (category, class and event filters, only who
// confirmed or took part, VIP and SVIP, three orders, four report types) and the simple
// `print02_lista_evento_semplice` (category, class and event filters only).
#include "printing/ui/print_dialog_frame.h"

class QCheckBox;
class QComboBox;

namespace zev {

class EventBoxes;
class OptionGroup;

class ParticipantsPrintDialog : public PrintDialogFrame {
    Q_OBJECT
public:
    enum class Kind { Detailed, Simple };
    ParticipantsPrintDialog(QWidget* parent, PrintContext& context, Kind kind);

protected:
    bool fillRequest(printing::ReportRequest& request) override;

private:
    Kind m_kind;
    QCheckBox* m_categoryFilter;
    QComboBox* m_category;
    QCheckBox* m_classFilter;
    QComboBox* m_class;
    QCheckBox* m_eventFilter;
    EventBoxes* m_events;
    QCheckBox* m_withConfirm = nullptr;
    QCheckBox* m_present = nullptr;
    QCheckBox* m_vip = nullptr;
    QCheckBox* m_svip = nullptr;
    OptionGroup* m_order = nullptr;
    OptionGroup* m_reportType = nullptr;
};

} // namespace zev
