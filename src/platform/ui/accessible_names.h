#pragma once
// The names a screen reader says for the controls of a form: a field is named by its label, a picture or key-only
// button by what it does, a field of an event row by its event and column; a tool tip becomes the description.
// One place for them, so that every form names its controls the same way.
#include <QString>

class QLabel;
class QTableWidget;
class QWidget;

namespace zev {

// The text of a caption as a name: without access-key marks, surrounding blanks and a closing colon.
QString nameFromCaption(const QString& caption);
// `label` becomes the buddy of `field` (its access key moves the focus there) and its text the field's name.
void nameByLabel(QLabel* label, QWidget* field);
// `control` is called `name`; its tool tip, if it has one, is its description.
void nameControl(QWidget* control, const QString& name);
// The field of event `event` in the column `column`: "Evento 3 – Persone".
QString eventFieldName(int event, const QString& column);
void nameEventField(QWidget* field, int event, const QString& column);
// What a screen reader says for an empty cell: its column, and that it holds nothing.
QString emptyCellName(const QString& column);
// Every empty cell of `grid` says its column (a cell with a text is read by its text, its column by the header).
void nameEmptyCells(QTableWidget* grid);
// A box whose style draws no focus while it is read-only gets a frame in the highlight colour while it has it.
void keepFocusVisible(QWidget* box);

} // namespace zev
