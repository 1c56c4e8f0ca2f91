#include "printing/ui/print_choices.h"

#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "platform/ui/accessible_names.h"

#include <QCheckBox>
#include <QGridLayout>

namespace zev {

namespace {

QComboBox* listOf(InfoBase& infoBase, const QString& tableName, const QString& order, QWidget* parent,
                  const QString& name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false); // a choice from the rows only, never a typed text
    if (std::unique_ptr<Table> rows = infoBase.openCursor(tableName)) {
        if (!order.isEmpty()) rows->setOrder(order);
        for (bool on = rows->first(); on; on = rows->next())
            list->addItem(rows->text(fields::reflist::hdesc).trimmed());
    }
    QString current;
    if (Table* table = infoBase.table(tableName)) {
        // A table that stood past its end (it was empty when the session opened it) takes its next step, which
        // reads again what other workstations stored since.
        if (table->isEof()) table->next();
        if (table->onRow()) current = table->text(fields::reflist::hdesc).trimmed();
    }
    list->setCurrentIndex(list->findText(current));
    return list;
}

} // namespace

QComboBox* makeCategoryList(InfoBase& infoBase, QWidget* parent, const QString& name) {
    const QString order = QStringLiteral("hdesc");
    // The order stays on the session's category table, which keeps its current row.
    if (Table* categories = infoBase.table(tables::category)) categories->setOrder(order);
    return listOf(infoBase, tables::category, order, parent, name);
}

QComboBox* makeClassList(InfoBase& infoBase, QWidget* parent, const QString& name) {
    Table* classes = infoBase.table(tables::classify);
    return listOf(infoBase, tables::classify, classes ? classes->order() : QString(), parent, name);
}

QString chosenText(const QComboBox* list) {
    return list->currentIndex() < 0 ? QString() : list->currentText().trimmed();
}

EventBoxes::EventBoxes(QWidget* parent) : QObject(parent) {
    for (int i = 0; i < kEventCount; ++i) {
        auto* box = new QCheckBox(QStringLiteral(" Evento %1").arg(i + 1), parent);
        box->setObjectName(fields::contatto::e + schema::slotNumber(i + 1));
        m_boxes[i] = box;
        connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
            if (!on) return;
            for (QCheckBox* other : m_boxes)
                if (other != box) other->setChecked(false);
        });
    }
}

// Fills downwards, five to a column: event 8 has i = 7 and lands at row + 2, column + 1.
void EventBoxes::addTo(QGridLayout* grid, int row, int column) {
    for (int i = 0; i < kEventCount; ++i)
        grid->addWidget(m_boxes[i], row + i % 5, column + i / 5);
}

void EventBoxes::showEventNames(InfoBase& infoBase) {
    Table* settings = infoBase.table(tables::gmemory);
    if (!settings || !settings->onRow()) return;
    for (int i = 0; i < kEventCount; ++i) {
        const QString name = settings->text(fields::gmemory::de + schema::slotNumber(i + 1)).trimmed();
        m_boxes[i]->setText(name);
        // A box is told apart by its event's number, whether the event has a name, none, or another's.
        nameControl(m_boxes[i], name.isEmpty() ? QStringLiteral("Evento %1").arg(i + 1)
                                               : QStringLiteral("Evento %1 – ").arg(i + 1) + name);
    }
}

int EventBoxes::firstTicked() const {
    for (int i = 0; i < kEventCount; ++i)
        if (m_boxes[i]->isChecked()) return i + 1;
    return 0;
}

} // namespace zev
