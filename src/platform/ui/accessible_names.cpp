/*
 * Gives Qt widgets and table cells the names and descriptions that assistive programs read. Label
 * texts and column headers are first cleaned by nameFromCaption(), while a name passed to
 * nameControl() is used as it stands. Tool tips are read at the moment of the call, so a control's
 * tool tip has to be set before it is named.
 */
#include "platform/ui/accessible_names.h"

#include "platform/accessible_text.h"

#include <QLabel>
#include <QTableWidget>

namespace zev {

// "&Nome && Cognome :" becomes "Nome & Cognome": the first mark is dropped, the pair leaves one
// ampersand, and the blank before the colon goes with it.
QString nameFromCaption(const QString& caption) {
    QString name;
    name.reserve(caption.size());
    // "&&" is a literal ampersand; a single "&" marks the access key.
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) name += QLatin1Char('&'), ++i;
            continue;
        }
        name += caption.at(i);
    }
    name = name.simplified();
    while (name.endsWith(QLatin1Char(':')))
        name = name.chopped(1).trimmed();
    return name;
}

void nameByLabel(QLabel* label, QWidget* field) {
    label->setBuddy(field);
    field->setAccessibleName(nameFromCaption(label->text()));
    if (!field->toolTip().isEmpty()) field->setAccessibleDescription(field->toolTip());
}

void nameControl(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    if (!control->toolTip().isEmpty()) control->setAccessibleDescription(control->toolTip());
}

QString eventFieldName(int event, const QString& column) {
    return QStringLiteral("Evento %1 \u2013 %2").arg(event).arg(column);
}

void nameEventField(QWidget* field, int event, const QString& column) {
    nameControl(field, eventFieldName(event, column));
}

QString emptyCellName(const QString& column) { return emptyCellText(nameFromCaption(column)); }

void nameEmptyCells(QTableWidget* grid) {
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c) {
            QTableWidgetItem* item = grid->item(r, c);
            // The spoken name is stored in an item, so a cell without one gets a read-only item,
            // which the grid then owns.
            if (!item) {
                item = new QTableWidgetItem;
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                grid->setItem(r, c, item);
            }
            const QTableWidgetItem* header = grid->horizontalHeaderItem(c);
            const QString column = header ? header->text() : QString();
            // The invalid value clears a name set earlier, so a repeated call after cells were
            // filled lets their text be read again.
            item->setData(Qt::AccessibleTextRole,
                          item->text().trimmed().isEmpty() ? QVariant(emptyCellName(column)) : QVariant());
        }
}

void keepFocusVisible(QWidget* box) {
    const QString type = QString::fromLatin1(box->metaObject()->className());
    box->setStyleSheet(box->styleSheet() +
                       QStringLiteral(" %1:focus { border: 2px solid palette(highlight); }").arg(type));
}

} // namespace zev
