#include "infobase/safety/snapshot.h"

#include "infobase/connection/database.h"
#include "infobase/tables/schema.h"

#include "infobase/safety/verification_server.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace zev {

DbResult writeSnapshot(Database& container, const QString& file) {
    // A server's tables are read in one snapshot into a file of the same form, so the mirror is made alike.
    if (container.isPostgreSql()) {
        if (QFileInfo::exists(file)) return DbResult::error(QStringLiteral("the file %1 exists already").arg(file));
        return writeServerCopy(container, file);
    }
    // The file name is bound as a parameter: the folder comes from the workstation's settings.
    return container.exec(QStringLiteral("VACUUM INTO ?"), {file});
}

std::unique_ptr<Database> openSnapshot(const QString& file, DbResult* error) {
    Database::Options options;
    options.create = false;
    return Database::openSqlite(file, options, error);
}

DbResult writeLiveRows(Database& snapshot, const TableDef& table, const QString& file) {
    DbResult r = snapshot.exec(QStringLiteral("ATTACH DATABASE ? AS mirror"), {file});
    if (!r) return r;
    auto detach = qScopeGuard([&] { snapshot.exec(QStringLiteral("DETACH DATABASE mirror")); });
    const Dialect& d = snapshot.dialect();
    QStringList definitions;
    QStringList columns;
    for (const FieldDef& f : table.fields) {
        definitions << d.columnDefinition(f);
        columns << d.quote(f.name);
    }
    const QString name = d.quote(table.name);
    r = snapshot.exec(QStringLiteral("CREATE TABLE mirror.%1 (%2)").arg(name, definitions.join(QStringLiteral(", "))));
    if (!r) return r;
    return snapshot.exec(
        QStringLiteral("INSERT INTO mirror.%1 (%2) SELECT %2 FROM main.%1 WHERE deleted = 0 ORDER BY rid")
            .arg(name, columns.join(QStringLiteral(", "))));
}

} // namespace zev
