/*
 * Spoils a database file in several ways: three functions write or truncate its raw bytes, while
 * the table is dropped through SQL.
 */
#include "support/damage.h"

#include "infobase/connection/database.h"

#include <QFile>
#include <QList>

namespace zev::test {

int damageTablePage(const QString& path, const QString& table) {
    QList<int> leaves;
    qint64 pageSize = 0;
    {
        DbResult r;
        auto db = Database::openSqlite(path, {false, true, 2}, &r);
        if (!db) return 0;
        pageSize = db->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        db->select(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY path"), {table},
                   [&](const Database::RowReader& row) { leaves << int(row.integer(0)); });
    }
    // With three leaves the index is 3 / 2 = 1, so the chosen page has a neighbour on both sides.
    if (leaves.size() < 3 || pageSize <= 0) return 0;
    const int page = leaves.at(leaves.size() / 2);
    QFile file(path);
    // SQLite numbers pages from 1: page 5 of 4096 bytes starts at 4 * 4096 = 16384.
    if (!file.open(QIODevice::ReadWrite) || !file.seek(qint64(page - 1) * pageSize)) return 0;
    QByteArray garbage(int(pageSize), '\0');
    // Byte 0 becomes 11, which is no b-tree page type in SQLite.
    for (int i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 37 + 11) & 0xff);
    if (file.write(garbage) != garbage.size()) return 0;
    return page;
}

bool emptyFile(const QString& path) {
    QFile file(path);
    // Opening for writing would create a missing file, so existence is tested first.
    return file.exists() && file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool overwriteHeader(const QString& path) {
    QFile file(path);
    // 17 bytes times 256 gives 4352; whatever lies beyond them in the file stays.
    const QByteArray letter = QByteArray("Gentile Dottore,\n").repeated(256);
    return file.exists() && file.open(QIODevice::ReadWrite) && file.write(letter) == letter.size();
}

bool dropTable(const QString& path, const QString& table) {
    DbResult r;
    auto db = Database::openSqlite(path, {}, &r);
    // The name goes into the statement unquoted, so it must be a plain identifier.
    return db && db->tableExists(table) && db->exec(QStringLiteral("DROP TABLE %1").arg(table)) &&
           !db->tableExists(table);
}

} // namespace zev::test
