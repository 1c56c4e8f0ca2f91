#pragma once
// Dates and date-times as the system shows and reads them: day, month, four-digit year with "-";
// date-times add the time on the 12-hour clock with seconds and AM/PM.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace zev {

// "23-09-2021"; an invalid date gives the empty text.
QString dateText(const QDate& date);
// "23-09-2021 03:04:05 PM"; an invalid moment gives the empty text.
QString dateTimeText(const QDateTime& moment);
// Reads "dd-mm-yyyy" (also with "/" or "." as separator); an invalid QDate when the text is no real date.
QDate parseDateText(const QString& text);
// Reads the form written by dateTimeText; an invalid QDateTime otherwise.
QDateTime parseDateTimeText(const QString& text);
// "23-09-2021" as used in list titles and export file names.
QString fileDateText(const QDate& date);

} // namespace zev
