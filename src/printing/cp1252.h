#pragma once
// Text in Windows code page 1252, the code page an Excel 5.0 workbook declares, so that "Forlì" and "€" survive.
#include <QByteArray>
#include <QString>

namespace zev::printing {

// Characters outside the code page become "?".
QByteArray toCp1252(const QString& text);

} // namespace zev::printing
