#pragma once
// The files of a person's data: the PDF, drawn by the report engine with the program folder's layout
// r07_datipersona, and the JSON beside it (the same name ending in .json).
#include "privacy/person_data.h"

#include <QString>

namespace zev {

class InfoBase;

struct PersonFiles {
    QString pdf;
    QString json;
    QString message; // why not, in Italian; empty when both were written
    int pages = 0;
    bool ok() const { return message.isEmpty(); }
};

// The name the layout is found under in the program folder's layouts/.
inline constexpr char kPersonLayout[] = "r07_datipersona";

// The lines of the PDF: section, field, value, in the order they are printed.
struct PersonLine {
    QString section;
    QString field;
    QString value;
};
std::vector<PersonLine> personLines(const PersonData& data);

// Gathers card `number`'s data and writes both files; `pdf` must end in .pdf.
PersonFiles writePersonFiles(InfoBase& infoBase, qint64 number, const QString& pdf, const QString& by);

} // namespace zev
