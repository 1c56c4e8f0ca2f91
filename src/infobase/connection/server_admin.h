#pragma once
// Administration of a server that is not one information base's own work: making an empty database for a
// new base (tests and the office's set-up), and the address of a database beside the one a target names.
#include "infobase/result.h"

#include <QString>

namespace zev {

// The target `adminTarget` (a postgresql:// address) with its database replaced by `database`.
QString targetWithDatabase(const QString& adminTarget, const QString& database);
// Creates the empty database `name` (letters, digits and "_" only) through `adminTarget`.
DbResult createServerDatabase(const QString& adminTarget, const QString& name);
DbResult dropServerDatabase(const QString& adminTarget, const QString& name);

} // namespace zev
