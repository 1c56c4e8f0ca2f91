#pragma once
// The choices several print dialogs share: the category and class lists and the ten event check boxes.
#include "core/event_count.h"
#include "infobase/tables/schema.h"

#include <QComboBox>
#include <QObject>
#include <array>

class QCheckBox;
class QGridLayout;

namespace zev {

class InfoBase;

// The category list: the description of every category not marked deleted, in description order. The category
// table is put into that order, which stays for the rest of the session, and its current row is the first choice.
QComboBox* makeCategoryList(InfoBase& infoBase, QWidget* parent, const QString& name = fields::contatto::categoria);
// The class list: the class descriptions in the class table's own order, its current row the first choice.
QComboBox* makeClassList(InfoBase& infoBase, QWidget* parent, const QString& name = QStringLiteral("Classe"));
// The choice of a list without surrounding blanks; empty when the list has none.
QString chosenText(const QComboBox* list);

// The event check boxes e01 ... e10: at most one ticked, since ticking one unticks the others.
class EventBoxes : public QObject {
    Q_OBJECT
public:
    explicit EventBoxes(QWidget* parent);
    // Two columns of five.
    void addTo(QGridLayout* grid, int row, int column);
    // The captions become the event names (gmemory.de01 ... de10 without surrounding blanks).
    void showEventNames(InfoBase& infoBase);
    // The first ticked event 1..10, 0 when none is.
    int firstTicked() const;
    QCheckBox* box(int event) const { return m_boxes.at(event - 1); }

private:
    std::array<QCheckBox*, kEventCount> m_boxes{};
};

} // namespace zev
