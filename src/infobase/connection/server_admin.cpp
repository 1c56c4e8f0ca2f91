/*
 * Creates and drops databases on a PostgreSQL server and works out the address of a sibling
 * database. Each of the two statements checks the name first, then opens its own connection to the
 * admin target.
 */
#include "infobase/connection/server_admin.h"

#include "infobase/connection/database.h"

#include <QRegularExpression>
#include <QUrl>

namespace zev {

namespace {
bool plainName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}
} // namespace

QString targetWithDatabase(const QString& adminTarget, const QString& database) {
    QUrl url(adminTarget.trimmed());
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

DbResult createServerDatabase(const QString& adminTarget, const QString& name) {
    // The name is written into the statement (a database name cannot be a parameter), so only plain names pass.
    if (!plainName(name)) return DbResult::error(QStringLiteral("nome di database non valido: %1").arg(name));
    DbResult r;
    auto db = Database::openServer(adminTarget, {}, &r);
    if (!db) return r;
    // PostgreSQL accepts an encoding other than template1's only when copying template0.
    return db->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(db->dialect().quote(name)));
}

DbResult dropServerDatabase(const QString& adminTarget, const QString& name) {
    if (!plainName(name)) return DbResult::error(QStringLiteral("nome di database non valido: %1").arg(name));
    DbResult r;
    auto db = Database::openServer(adminTarget, {}, &r);
    if (!db) return r;
    // FORCE ends sessions still connected, which would otherwise block the drop; a missing
    // database is no error.
    return db->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db->dialect().quote(name)));
}

} // namespace zev
