#pragma once
// What one value of a result row becomes in a spreadsheet cell, the same for every file format: numbers as numbers,
// dates and moments as text in the system's date form, the rest as its text.
#include <QString>
#include <QVariant>

namespace zev::printing {

struct WorkbookCell {
    enum class Kind { Empty, Number, Text } kind = Kind::Empty;
    double number = 0;
    QString text;
};

WorkbookCell workbookCell(const QVariant& value);

} // namespace zev::printing
