#pragma once
// Name badges and place cards for the cards of one event: those invited, or only those who confirmed, or only those
// who came, of one category or all; on the layout's own sheet or another stock, from any label of the first sheet.
#include "printing/ui/print_dialog_frame.h"

class QCheckBox;
class QComboBox;

namespace zev {

class EventBoxes;
class LabelSheetChooser;

class EventCardsPrintDialog : public PrintDialogFrame {
    Q_OBJECT
public:
    enum class Kind { Badges, PlaceCards };
    EventCardsPrintDialog(QWidget* parent, PrintContext& context, Kind kind);

protected:
    bool fillRequest(printing::ReportRequest& request) override;

private:
    Kind m_kind;
    EventBoxes* m_events;
    QCheckBox* m_confirmed;
    QCheckBox* m_present;
    QComboBox* m_category;
    QCheckBox* m_useCategory;
    LabelSheetChooser* m_sheet;
};

// The two prints, each shown modal until it is closed.
void printBadges(QWidget* parent, PrintContext& context);
void printPlaceCards(QWidget* parent, PrintContext& context);

} // namespace zev
