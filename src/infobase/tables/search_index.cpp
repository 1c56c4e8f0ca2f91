#include "infobase/tables/search_index.h"

#include "infobase/connection/database.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/storage_values.h"

namespace zev::search_index {

namespace {

const QString kIndex = QStringLiteral("contatto_search");
const QString kKey = QStringLiteral("k_search");

// The triggers that keep the FTS5 table in step with the card file, in the same statement as the card's store.
// An update that leaves the key as it was (an event's state, a deleted mark) does not touch the index.
QStringList fileTriggers() {
    const QString cards = schema::contatto().name;
    return {
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_ai AFTER INSERT ON %2 BEGIN "
                       "INSERT INTO %1 (rowid, %3) VALUES (new.rid, new.%3); END")
            .arg(kIndex, cards, kKey),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_ad AFTER DELETE ON %2 BEGIN "
                       "INSERT INTO %1 (%1, rowid, %3) VALUES ('delete', old.rid, old.%3); END")
            .arg(kIndex, cards, kKey),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_au AFTER UPDATE OF %3 ON %2 WHEN old.%3 IS NOT new.%3 BEGIN "
                       "INSERT INTO %1 (%1, rowid, %3) VALUES ('delete', old.rid, old.%3); "
                       "INSERT INTO %1 (rowid, %3) VALUES (new.rid, new.%3); END")
            .arg(kIndex, cards, kKey),
    };
}

// The index of a file keeps no copy of the keys (external content) and no positions (detail=none): a fragment
// is looked up as all of its trigrams, and the cards found are checked against the key itself.
QString createFileIndex() {
    return QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1 USING fts5(%2, content='%3', content_rowid='rid', "
                          "tokenize='trigram case_sensitive 1', detail=none)")
        .arg(kIndex, kKey, schema::contatto().name);
}

// The FTS5 query of every trigram of the fragment, each a quoted string.
QString trigramQuery(const QString& fragment) {
    const QList<uint> points = fragment.toUcs4();
    QStringList trigrams;
    for (qsizetype i = 0; i + kShortestIndexed <= points.size(); ++i) {
        QString t = QString::fromUcs4(points.constData() + i, kShortestIndexed);
        t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        const QString quoted = QLatin1Char('"') + t + QLatin1Char('"');
        if (!trigrams.contains(quoted)) trigrams << quoted;
    }
    return trigrams.join(QLatin1Char(' '));
}

// A LIKE pattern that matches the fragment anywhere, every character taken as itself.
QString likeAnywhere(const QString& fragment) {
    QString escaped = fragment;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

qint64 count(Database& db, const QString& sqlText, DbResult* r) {
    return db.scalar(sqlText, {}, r).toLongLong();
}

} // namespace

QString name() { return kIndex; }

bool isIndexTable(const QString& table) {
    return table.compare(kIndex, Qt::CaseInsensitive) == 0 ||
           table.startsWith(kIndex + QLatin1Char('_'), Qt::CaseInsensitive);
}

bool present(Database& db) {
    if (db.isPostgreSql())
        return db.scalar(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_indexes WHERE schemaname = current_schema() "
                                        "AND indexname = ?"),
                         {kIndex})
                   .toInt() > 0;
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = ?) OR "
                                    "(type = 'trigger' AND name IN (?, ?, ?))"),
                     {kIndex, kIndex + QStringLiteral("_ai"), kIndex + QStringLiteral("_ad"), kIndex + QStringLiteral("_au")})
               .toInt() == 4;
}

DbResult ensure(Database& db, QString* missing) {
    if (missing) missing->clear();
    if (present(db)) return DbResult::success();
    const Dialect& d = db.dialect();
    if (db.isPostgreSql()) {
        // pg_trgm is a trusted extension, but a server may lack it or refuse it: the base is then scanned, and the
        // failed try is taken back without the rest of the write transaction.
        DbResult r = db.exec(d.markTry());
        if (r) {
            const DbResult created = db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
            if (!created) {
                r = db.exec(d.undoTry());
                if (missing) *missing = QStringLiteral("pg_trgm not available, the search scans: %1").arg(created.text);
                return r;
            }
            r = db.exec(d.keepTry());
        }
        if (r)
            r = db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 USING gin (%3 gin_trgm_ops)")
                            .arg(d.quote(kIndex), d.quote(schema::contatto().name), d.quote(kKey)));
        return r;
    }
    // An SQLite without FTS5 could not store a card into a base whose triggers write to it: such a base is scanned.
    const bool fts5 = db.scalar(QStringLiteral("SELECT sqlite_compileoption_used('ENABLE_FTS5')")).toInt() > 0 ||
                      db.scalar(QStringLiteral("SELECT count(*) FROM pragma_module_list WHERE name = 'fts5'")).toInt() > 0;
    if (!fts5) {
        if (missing) *missing = QStringLiteral("this SQLite has no FTS5, the search scans");
        return DbResult::success();
    }
    // The triggers and the table go together: a table left without its triggers is filled again.
    DbResult r = db.exec(createFileIndex());
    for (const QString& s : fileTriggers())
        if (r) r = db.exec(s);
    if (r) r = refill(db);
    return r;
}

DbResult refill(Database& db) {
    if (db.isPostgreSql())
        return db.exec(QStringLiteral("REINDEX INDEX %1").arg(db.dialect().quote(kIndex)));
    return db.exec(QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(kIndex));
}

QStringList problems(Database& db, bool thorough) {
    QStringList out;
    if (db.isPostgreSql() || !db.tableExists(kIndex)) return out;
    if (!present(db)) out << QStringLiteral("indice di ricerca %1 senza i suoi trigger").arg(kIndex);
    DbResult r = thorough ? db.exec(QStringLiteral("INSERT INTO %1 (%1) VALUES ('integrity-check')").arg(kIndex))
                          : DbResult::success();
    // A check that cannot write its command (a file opened only for reading) says nothing about the index.
    if (!r && r.kind != DbResult::Kind::ReadOnly && r.kind != DbResult::Kind::Busy) {
        out << QStringLiteral("indice di ricerca %1: %2").arg(kIndex, r.text);
        return out;
    }
    // Every card has one entry: a store that went past the triggers leaves the counts apart.
    DbResult a, b;
    const qint64 indexed = count(db, QStringLiteral("SELECT count(*) FROM %1_docsize").arg(kIndex), &a);
    const qint64 cards = count(db, QStringLiteral("SELECT count(*) FROM %1").arg(schema::contatto().name), &b);
    if (!a || !b)
        out << QStringLiteral("indice di ricerca %1: %2").arg(kIndex, (!a ? a : b).text);
    else if (indexed != cards)
        out << QStringLiteral("indice di ricerca %1: %2 schede indicizzate su %3").arg(kIndex).arg(indexed).arg(cards);
    return out;
}

bool usable(const QString& fragment) {
    return fragment.toUcs4().size() >= kShortestIndexed;
}

DbResult lookUp(Database& db, const QStringList& fragments, const QString& condition, const QVariantList& params,
                qint64 after, int limit, QList<qint64>& rids) {
    const Dialect& d = db.dialect();
    const QString cards = d.quote(schema::contatto().name);
    const QString key = QStringLiteral("c.") + d.quote(kKey);
    const QString tail = limit > 0 ? QStringLiteral(" LIMIT %1").arg(limit) : QString();
    const auto onRow = [&rids](const Database::RowReader& row) { rids << row.integer(0); };
    QVariantList bound;
    QString sqlText;
    if (db.isPostgreSql()) {
        // LIKE is what the trigram index answers; the server checks every candidate against the key itself.
        QStringList likes;
        for (const QString& f : fragments) {
            likes << key + QStringLiteral(" LIKE ?");
            bound << likeAnywhere(f);
        }
        // The row id bound only when there is one: the planner would otherwise join the whole primary key's bitmap.
        sqlText = QStringLiteral("SELECT c.rid FROM %1 AS c WHERE %2 AND c.deleted = 0%3%4 ORDER BY c.rid%5")
                      .arg(cards, likes.join(QStringLiteral(" AND ")),
                           after > 0 ? QStringLiteral(" AND c.rid > ?") : QString(),
                           condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition, tail);
        if (after > 0) bound << after;
    } else {
        // The index walked in row-id order from `after`, each card it names read by its row id and checked.
        QStringList trigrams, contains;
        for (const QString& f : fragments) {
            trigrams << trigramQuery(f);
            contains << d.containsParam(key);
        }
        bound << trigrams.join(QLatin1Char(' ')) << after;
        for (const QString& f : fragments) bound << storage::text(f);
        sqlText = QStringLiteral("SELECT c.rid FROM %1 CROSS JOIN %2 AS c ON c.rid = %1.rowid WHERE %1 MATCH ? AND "
                                 "%1.rowid > ? AND c.deleted = 0 AND %3%4 ORDER BY %1.rowid%5")
                      .arg(kIndex, cards, contains.join(QStringLiteral(" AND ")),
                           condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition, tail);
    }
    bound << params;
    return db.select(sqlText, bound, onRow);
}

DbResult lookUp(Database& db, const QString& fragment, qint64 after, int limit, QList<qint64>& rids) {
    return lookUp(db, {fragment}, {}, {}, after, limit, rids);
}

} // namespace zev::search_index
