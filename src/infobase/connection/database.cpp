#include "infobase/connection/database.h"

#include "infobase/tables/keys.h"

#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace zev {

namespace {

QAtomicInteger<quint64> g_connectionCounter;

// A writer is retried a fixed number of times, then its commit fails and the user is told;
// a reader waits a little longer, because another workstation holds the file only while it commits.
int busyHandler(void* context, int count) {
    auto* state = static_cast<Database::BusyState*>(context);
    if (state->writing) {
        if (count >= state->writeRetries) return 0;
        sqlite3_sleep(100 * (count + 1));
        return 1;
    }
    if (count >= 60) return 0;
    sqlite3_sleep(50);
    return 1;
}

void upperTrimFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_text(context, "", 0, SQLITE_STATIC);
        return;
    }
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(argv[0]));
    const int bytes = sqlite3_value_bytes16(argv[0]);
    const QString value = keys::upperTrimmed(QString::fromUtf16(text, bytes / 2));
    sqlite3_result_text16(context, value.utf16(), int(value.size() * 2), SQLITE_TRANSIENT);
}

sqlite3* rawHandle(const QSqlDatabase& db) {
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

} // namespace

// A database file in the base's folder (or the workstation's own settings), through SQLite.
class FileDatabase final : public Database {
public:
    FileDatabase() : Database(false) {}
    ~FileDatabase() override { close(); }
    DbResult reopen() override;
    bool writable() override;
    DbResult select(const QString& sqlText, const QVariantList& params,
                    const std::function<void(const RowReader&)>& onRow) override;
    quint64 changeStamp() override;
    bool tableExists(const QString& table) override;
    int indexCount(const QString& table) override;
    QStringList columnsOf(const QString& table) override;
    DbResult setNextRowId(const QString& table, qint64 last) override;

protected:
    DbResult failure(const QSqlQuery& query, const QString& what) override;

private:
    DbResult configure();
    // The data version, read by a statement and so under a lock; false when it cannot be read.
    bool readDataVersion(qint64& version);
    // When a statement last looked at the file for the change counter's sake.
    QElapsedTimer m_lockedLook;
};

DbResult Database::classify(int code, const QString& text) {
    // The driver hands over extended codes; their low byte is the primary one.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return DbResult::busy(text, code);
    case SQLITE_READONLY:
        // The file was removed or replaced under the open connection (a share that went away, a folder moved): the
        // base is out of reach, not read-only.
        if (code == SQLITE_READONLY_DBMOVED || code == SQLITE_READONLY_DIRECTORY) return DbResult::cannotOpen(text, code);
        return DbResult::readOnly(text, code);
    case SQLITE_PERM: return DbResult::readOnly(text, code);
    case SQLITE_FULL: return DbResult::diskFull(text, code);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return DbResult::damaged(text, code);
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH: return DbResult::cannotOpen(text, code);
    case SQLITE_CONSTRAINT:
        if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) return DbResult::unique(text, code);
        return DbResult::error(text, code);
    case SQLITE_IOERR:
        // A short read is a file cut off; the other I/O errors are the disk's or the network's: out of reach.
        if (code == SQLITE_IOERR_SHORT_READ) return DbResult::damaged(text, code);
        return DbResult::cannotOpen(text, code);
    default: return DbResult::error(text, code);
    }
}

std::unique_ptr<Database> Database::openSqlite(const QString& path, const Options& options, DbResult* error) {
    if (!options.create && !QFileInfo::exists(path)) {
        if (error) *error = DbResult::error(QStringLiteral("File does not exist: %1").arg(path), 1);
        return nullptr;
    }
    std::unique_ptr<FileDatabase> db(new FileDatabase());
    db->m_path = path;
    db->m_options = options;
    db->m_dialect = Dialect::sqlite();
    db->m_busy = std::make_unique<BusyState>();
    db->m_busy->writeRetries = options.writeRetries;
    db->m_connection = QStringLiteral("zev-%1").arg(++g_connectionCounter);
    DbResult r = db->reopen();
    if (!r) {
        if (error) *error = r;
        return nullptr;
    }
    return db;
}

// Each backend closes its connection itself, while its own overrides are still there.
Database::~Database() = default;

void Database::close() {
    // A file put in place of the old one (a restored copy) may be of a version without the history.
    m_keepsHistory = -1;
    qDeleteAll(m_statements);
    m_statements.clear();
    for (sqlite3_stmt* s : std::as_const(m_raw)) sqlite3_finalize(s);
    m_raw.clear();
    if (m_db.isValid()) {
        if (m_inWrite) rollbackWrite();
        m_inRead = false;
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

DbResult FileDatabase::reopen() {
    close();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(m_path);
    QString connectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=0");
    if (m_options.readOnly) connectOptions += QStringLiteral(";QSQLITE_OPEN_READONLY");
    m_db.setConnectOptions(connectOptions);
    if (!m_db.open()) {
        DbResult r = errorOf(m_db, QStringLiteral("open %1").arg(m_path));
        close();
        return r;
    }
    DbResult r = configure();
    if (!r) close();
    return r;
}

DbResult FileDatabase::configure() {
    sqlite3* handle = rawHandle(m_db);
    if (!handle) return DbResult::error(QStringLiteral("the SQLite driver gives no handle"));
    sqlite3_busy_handler(handle, busyHandler, m_busy.get());
    sqlite3_create_function_v2(handle, "zev_upper_trim", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                               upperTrimFunction, nullptr, nullptr, nullptr);
    // Reading the schema proves the file is a database at all.
    DbResult r;
    scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, &r);
    if (!r) return r;
    if (m_options.readOnly || !m_options.setJournalMode) return DbResult::success();
    // A shared folder may be a network share, where a write-ahead log corrupts the file: only the
    // rollback journal is allowed, and every commit reaches the disk before it is acknowledged.
    const QString mode = scalar(QStringLiteral("PRAGMA journal_mode=DELETE"), {}, &r).toString().toLower();
    if (!r) return r;
    if (mode != QLatin1String("delete"))
        return DbResult::error(
            QStringLiteral("the database %1 stays in journal mode %2; only DELETE is safe on a shared folder")
                .arg(m_path, mode));
    r = exec(QStringLiteral("PRAGMA synchronous=FULL"));
    if (!r) return r;
    return exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
}

QSqlQuery& Database::prepared(const QString& sqlText) {
    auto it = m_statements.find(sqlText);
    if (it != m_statements.end()) return **it;
    auto* q = new QSqlQuery(m_db);
    q->setForwardOnly(true);
    q->prepare(sqlText);
    m_statements.insert(sqlText, q);
    return *q;
}

DbResult Database::errorOf(const QSqlQuery& query, const QString& what) {
    const QSqlError e = query.lastError();
    if (query.driver() && query.driver()->dbmsType() == QSqlDriver::PostgreSQL)
        return classifyServer(e.nativeErrorCode(), QStringLiteral("%1: %2").arg(what, e.text()));
    return classify(e.nativeErrorCode().toInt(), QStringLiteral("%1: %2").arg(what, e.text()));
}

DbResult Database::errorOf(const QSqlDatabase& db, const QString& what) {
    const QSqlError e = db.lastError();
    if (db.driverName() == QLatin1String("QPSQL"))
        return classifyServer(e.nativeErrorCode(), QStringLiteral("%1: %2").arg(what, e.text()));
    return classify(e.nativeErrorCode().toInt(), QStringLiteral("%1: %2").arg(what, e.text()));
}

DbResult FileDatabase::failure(const QSqlQuery& query, const QString& what) {
    const QSqlError e = query.lastError();
    // A statement that could not even be prepared carries no code of its own: the connection has it.
    int code = e.nativeErrorCode().toInt();
    if (code == 0)
        if (sqlite3* handle = rawHandle(m_db)) code = sqlite3_extended_errcode(handle);
    return classify(code, QStringLiteral("%1: %2").arg(what, e.text()));
}

bool FileDatabase::writable() {
    sqlite3* handle = rawHandle(m_db);
    return handle && sqlite3_db_readonly(handle, "main") == 0;
}

DbResult Database::run(QSqlQuery& query) {
    if (!query.exec()) {
        DbResult r = failure(query, query.lastQuery().left(120));
        query.finish();
        return r;
    }
    return DbResult::success();
}

DbResult Database::exec(const QString& sqlText, const QVariantList& params) {
    const bool inTransaction = m_inWrite || m_inRead;
    DbResult r = execOnce(sqlText, params);
    if (!r && mayResend(sqlText, inTransaction)) r = execOnce(sqlText, params);
    return r;
}

DbResult Database::execOnce(const QString& sqlText, const QVariantList& params) {
    if (DbResult before = ready(); !before) return before;
    if (runsUnprepared(sqlText, params)) {
        QSqlQuery q(m_db);
        if (!q.exec(sqlText)) return failure(q, sqlText.left(120));
        return DbResult::success();
    }
    QSqlQuery& q = prepared(sqlText);
    if (q.lastError().isValid() && !q.isActive() && q.lastQuery().isEmpty()) return failure(q, sqlText);
    bindAll(q, params);
    DbResult r = run(q);
    q.finish();
    return r;
}

QVariant Database::scalar(const QString& sqlText, const QVariantList& params, DbResult* result) {
    const bool inTransaction = m_inWrite || m_inRead;
    DbResult r;
    QVariant v = scalarOnce(sqlText, params, &r);
    if (!r && mayResend(sqlText, inTransaction)) v = scalarOnce(sqlText, params, &r);
    if (result) *result = r;
    return v;
}

QVariant Database::scalarOnce(const QString& sqlText, const QVariantList& params, DbResult* result) {
    if (DbResult before = ready(); !before) {
        *result = before;
        return {};
    }
    QSqlQuery& q = prepared(sqlText);
    bindAll(q, params);
    DbResult r = run(q);
    QVariant v;
    if (r && q.next()) v = q.value(0);
    else if (r && q.lastError().isValid()) r = failure(q, sqlText);
    q.finish();
    if (result) *result = r;
    return v;
}

DbResult Database::beginWrite() {
    m_busy->writing = true;
    DbResult r = exec(m_dialect->beginWrite());
    // From here on nothing of this write is ever sent again on another connection.
    m_inWrite = bool(r);
    if (!r) {
        m_inWrite = false;
        m_busy->writing = false;
        return r;
    }
    return r;
}

DbResult Database::commitWrite() {
    DbResult r = exec(QStringLiteral("COMMIT"));
    if (!r) {
        rollbackWrite();
        return r;
    }
    m_inWrite = false;
    m_busy->writing = false;
    ++m_writes;
    return r;
}

void Database::bindAll(QSqlQuery& query, const QVariantList& params) const {
    for (int i = 0; i < params.size(); ++i) query.bindValue(i, params[i]);
}

DbResult Database::beginRead() {
    // On a server one snapshot for every statement of the read, and nothing written by it.
    const DbResult r = exec(QStringLiteral("BEGIN"));
    m_inRead = bool(r);
    return r;
}

void Database::endRead() {
    for (QSqlQuery* q : std::as_const(m_statements)) q->finish();
    exec(QStringLiteral("ROLLBACK"));
    m_inRead = false;
}

bool FileDatabase::readDataVersion(qint64& version) {
    return bool(select(QStringLiteral("PRAGMA data_version"), {}, [&](const RowReader& row) { version = row.integer(0); }));
}

quint64 FileDatabase::changeStamp() {
    // A network folder may answer a read from its cache until a lock makes it look at the file again: a statement
    // takes one at least this often, so a change is never missed for longer than a person takes between two steps.
    constexpr qint64 kLockedLookMs = 250;
    qint64 version = 0;
    if (!m_lockedLook.isValid() || m_lockedLook.elapsed() >= kLockedLookMs) {
        if (!readDataVersion(version)) return 0; // unknown: no read ahead is trusted
        m_lockedLook.start();
    }
    // Every commit to a file in rollback-journal mode moves the change counter in its header (bytes 24..27), so one
    // read of it through SQLite's own handle of the file tells as surely as the data version, without the locks
    // and file checks of a statement. SQLite's handle, not one of ours: closing a second descriptor of the file
    // would drop every lock this process holds on it. This connection's own writes are counted here.
    if (sqlite3* handle = rawHandle(m_db)) {
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
            file->pMethods) {
            unsigned char counter[4];
            if (file->pMethods->xRead(file, counter, 4, 24) == SQLITE_OK) {
                const quint64 value = (quint64(counter[0]) << 24) | (quint64(counter[1]) << 16) |
                                      (quint64(counter[2]) << 8) | quint64(counter[3]);
                return ((value << 32) ^ m_writes) | (quint64(1) << 63);
            }
        }
    }
    // A header that cannot be read this way: SQLite's data version moves when another connection stored something.
    if (!readDataVersion(version)) return 0;
    return (quint64(version) << 32) ^ m_writes;
}

void Database::rollbackWrite() {
    // Statements still open would keep the rollback from releasing the file.
    for (QSqlQuery* q : std::as_const(m_statements)) q->finish();
    exec(QStringLiteral("ROLLBACK"));
    m_inWrite = false;
    m_busy->writing = false;
}

namespace {

class SqliteRowReader final : public Database::RowReader {
public:
    explicit SqliteRowReader(sqlite3_stmt* s) : m_s(s) {}
    qint64 integer(int column) const override { return sqlite3_column_int64(m_s, column); }
    QString text(int column) const override {
        // The stored UTF-8 as it stands, without the database's own conversion copy; an empty text costs nothing.
        const unsigned char* t = sqlite3_column_text(m_s, column);
        if (!t) return QString();
        const int bytes = sqlite3_column_bytes(m_s, column);
        if (bytes == 0) return QStringLiteral("");
        return QString::fromUtf8(reinterpret_cast<const char*>(t), bytes);
    }

private:
    sqlite3_stmt* m_s;
};

int bindRaw(sqlite3_stmt* s, int index, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        // A null text is still a text: the columns are NOT NULL.
        if (v.typeId() == QMetaType::QString) return sqlite3_bind_text16(s, index, u"", 0, SQLITE_STATIC);
        return sqlite3_bind_null(s, index);
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool: return sqlite3_bind_int64(s, index, v.toLongLong());
    case QMetaType::Double: return sqlite3_bind_double(s, index, v.toDouble());
    default: {
        const QString text = v.toString();
        return sqlite3_bind_text16(s, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

DbResult FileDatabase::select(const QString& sqlText, const QVariantList& params,
                              const std::function<void(const RowReader&)>& onRow) {
    sqlite3* handle = rawHandle(m_db);
    if (!handle) return DbResult::error(QStringLiteral("the database is not open"));
    sqlite3_stmt*& s = m_raw[sqlText];
    if (!s) {
        if (sqlite3_prepare16_v3(handle, sqlText.utf16(), int(sqlText.size() * 2), SQLITE_PREPARE_PERSISTENT, &s,
                                 nullptr) != SQLITE_OK) {
            DbResult r = classify(sqlite3_extended_errcode(handle),
                                  QStringLiteral("%1: %2").arg(sqlText.left(120), QString::fromUtf8(sqlite3_errmsg(handle))));
            m_raw.remove(sqlText);
            return r;
        }
    }
    for (int i = 0; i < params.size(); ++i) bindRaw(s, i + 1, params[i]);
    SqliteRowReader reader(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) onRow(reader);
    DbResult r;
    if (rc != SQLITE_DONE) {
        r = classify(sqlite3_extended_errcode(handle),
                     QStringLiteral("%1: %2").arg(sqlText.left(120), QString::fromUtf8(sqlite3_errmsg(handle))));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return r;
}

bool FileDatabase::tableExists(const QString& table) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?"), {table})
               .toInt() > 0;
}

int FileDatabase::indexCount(const QString& table) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND tbl_name=? AND name NOT LIKE 'sqlite_%'"),
                  {table})
        .toInt();
}

QStringList FileDatabase::columnsOf(const QString& table) {
    QStringList out;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(m_dialect->quote(table))))
        while (q.next()) out << q.value(1).toString();
    q.finish();
    return out;
}

bool Database::keepsHistory() {
    if (m_keepsHistory < 0) m_keepsHistory = tableExists(tables::history) ? 1 : 0;
    return m_keepsHistory == 1;
}

DbResult Database::ensureTable(const TableDef& table) {
    m_keepsHistory = -1;
    if (!tableExists(table.name)) {
        for (const QString& s : m_dialect->createTable(table)) {
            QSqlQuery q(m_db);
            if (!q.exec(s)) return failure(q, s);
        }
        return DbResult::success();
    }
    // Later versions add fields: an older file gets the missing columns with their blank values.
    const QStringList have = columnsOf(table.name);
    auto missing = [&](const QString& c) {
        return std::none_of(have.begin(), have.end(), [&](const QString& h) { return h.compare(c, Qt::CaseInsensitive) == 0; });
    };
    QStringList statements;
    for (const auto& f : table.fields)
        if (missing(f.name)) statements << m_dialect->addColumn(table, f.name, false);
    for (const auto& k : table.keys)
        if (missing(k.column)) statements << m_dialect->addColumn(table, k.column, true);
    statements << m_dialect->createIndexes(table);
    for (const QString& s : statements) {
        QSqlQuery q(m_db);
        if (!q.exec(s)) return failure(q, s);
    }
    return DbResult::success();
}

DbResult FileDatabase::setNextRowId(const QString& table, qint64 last) {
    DbResult r = exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {table});
    if (r) r = exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {table, last});
    return r;
}

int Database::schemaVersion() {
    if (!tableExists(m_dialect->schemaTable())) return 0;
    return scalar(QStringLiteral("SELECT max(version) FROM %1").arg(m_dialect->schemaTable())).toInt();
}

DbResult Database::setSchemaVersion(int version) {
    DbResult r = exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (version INTEGER NOT NULL)").arg(m_dialect->schemaTable()));
    if (!r) return r;
    r = exec(QStringLiteral("DELETE FROM %1").arg(m_dialect->schemaTable()));
    if (!r) return r;
    return exec(QStringLiteral("INSERT INTO %1 (version) VALUES (?)").arg(m_dialect->schemaTable()), {version});
}

} // namespace zev
