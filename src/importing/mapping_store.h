#pragma once
// The column mappings saved by name in the information base, shared by every workstation and by zev-admin.
#include "infobase/result.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zev {
class InfoBase;
}

namespace zev::importing {

// The names of the saved mappings, in order.
QStringList mappingNames(InfoBase& infoBase, DbResult* result = nullptr);
// The saved text of a mapping (compared upper-trimmed); none when no mapping has the name.
std::optional<QString> savedMapping(InfoBase& infoBase, const QString& name, DbResult* result = nullptr);
// The first saved mapping, in name order, that fits a file of these headings; empty when none does.
QString fittingMapping(InfoBase& infoBase, const QStringList& headings);
// Saves the mapping under its name, over an earlier one of the same name. A name is 1 to 40 characters.
DbResult saveMapping(InfoBase& infoBase, const QString& name, const QString& text);

} // namespace zev::importing
