// The server side of a connection: PostgreSQL through the Qt driver, with the same results as a file.
#include "infobase/connection/database.h"
#include "infobase/connection/server_target.h"

#include <QAtomicInteger>
#include <QCryptographicHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <libpq-fe.h>
#include <poll.h>

namespace zev {

namespace {

QAtomicInteger<quint64> g_serverConnections;

const QString kServerOutOfReach = QStringLiteral("il server della Base Informativa non è raggiungibile (server spento, "
                                                 "rete interrotta o indirizzo errato).");

const QString kStandbyRefused = QStringLiteral(
    "il server indicato è un server di riserva (standby), di sola lettura: indicare il server principale, oppure "
    "più server con target_session_attrs=read-write.");

// How long a statement waits for a row or table that another workstation holds, before it fails as busy.
constexpr int kLockTimeoutMs = 2000;

// A server prepares only queries and changes of rows; settings, transactions and definitions run as they are.
bool serverPreparable(const QString& sqlText) {
    static const QStringList prepared{QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                      QStringLiteral("DELETE"), QStringLiteral("WITH"), QStringLiteral("VALUES")};
    const QString head = sqlText.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return prepared.contains(head);
}

// The driver's handle is libpq's connection; Qt names its type by libpq's struct ("pg_conn*").
bool isLibpqHandle(const QVariant& handle) {
    return handle.isValid() &&
           (qstrcmp(handle.typeName(), "pg_conn*") == 0 || qstrcmp(handle.typeName(), "PGconn*") == 0);
}

} // namespace

// A PostgreSQL server's database through the Qt driver: a connection that is made again when the server drops it,
// one writer at a time by the server's advisory lock, and the same results as a file.
class ServerDatabase final : public Database {
public:
    ServerDatabase() : Database(true) {}
    ~ServerDatabase() override { close(); }
    DbResult reopen() override;
    bool writable() override;
    DbResult select(const QString& sqlText, const QVariantList& params,
                    const std::function<void(const RowReader&)>& onRow) override;
    DbResult beginWrite() override;
    DbResult beginRead() override;
    quint64 changeStamp() override;
    bool tableExists(const QString& table) override;
    int indexCount(const QString& table) override;
    QStringList columnsOf(const QString& table) override;
    DbResult setNextRowId(const QString& table, qint64 last) override;
    bool connectionLost() const override { return m_lost; }
    bool connectionDropped() override;

protected:
    // A connection the server dropped (restarted, the network gone) is made again before the next statement, but
    // never inside an open transaction: its work went with the connection, and its owner hears that first.
    DbResult ready() override;
    bool mayResend(const QString& sqlText, bool inTransactionBefore) const override;
    bool runsUnprepared(const QString& sqlText, const QVariantList& params) const override {
        return params.isEmpty() && !serverPreparable(sqlText);
    }
    void bindAll(QSqlQuery& query, const QVariantList& params) const override;
    DbResult failure(const QSqlQuery& query, const QString& what) override;

private:
    DbResult configure();
    bool connectionBroken() const;

    bool m_lost = false; // the server dropped the connection; made again before the next statement
    bool m_reconnecting = false;
};

DbResult Database::classifyServer(const QString& state, const QString& text) {
    // The kind comes from the SQLSTATE alone; no file's code is given to a server's failure (the state and the
    // server's words stay in the text, for the diagnostics).
    const int none = 0;
    if (state == QLatin1String("55P03") || state == QLatin1String("40001") || state == QLatin1String("40P01") ||
        state == QLatin1String("57014"))
        return DbResult::busy(text, none);
    if (state == QLatin1String("25006"))
        return DbResult::readOnly(text, none)
            .saying(QStringLiteral("il server della Base Informativa accetta per ora solo "
                                   "letture (server di sola lettura o in manutenzione)."));
    if (state == QLatin1String("42501"))
        return DbResult::readOnly(text, none)
            .saying(QStringLiteral("l'utente della connessione al server non ha il permesso "
                                   "di scrivere nella Base Informativa."));
    if (state == QLatin1String("53300"))
        return DbResult::busy(text, none).saying(QStringLiteral("il server della Base Informativa non accetta per ora altre "
                                                                "connessioni."));
    if (state == QLatin1String("53100")) return DbResult::diskFull(text, DbResult::kServerDiskFull);
    if (state == QLatin1String("XX001") || state == QLatin1String("XX002")) return DbResult::damaged(text, none);
    if (state == QLatin1String("28000") || state == QLatin1String("28P01"))
        return DbResult::cannotOpen(text, none).saying(
            QStringLiteral("il server ha rifiutato l'accesso: controllare l'utente della connessione e la sua password "
                           "nel file .pgpass."));
    if (state == QLatin1String("3D000"))
        return DbResult::cannotOpen(text, none).saying(QStringLiteral("il database indicato non esiste sul server."));
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02") ||
        state == QLatin1String("57P03"))
        return DbResult::cannotOpen(text, none).saying(kServerOutOfReach);
    // A unique rule broken is a kind of its own, so that the card number can be tried again.
    if (state == QLatin1String("23505")) return DbResult::unique(text);
    return DbResult::error(text, none);
}

std::unique_ptr<Database> Database::openServer(const QString& targetText, const Options& options, DbResult* error) {
    const ServerTarget target = ServerTarget::parse(targetText);
    if (!target.valid) {
        if (error) *error = DbResult::error(target.error, 1).saying(target.error);
        return nullptr;
    }
    std::unique_ptr<ServerDatabase> db(new ServerDatabase());
    db->m_path = target.text;
    db->m_options = options;
    db->m_dialect = Dialect::postgres();
    db->m_busy = std::make_unique<BusyState>();
    db->m_connection = QStringLiteral("zev-server-%1").arg(++g_serverConnections);
    DbResult r = db->reopen();
    if (!r) {
        if (error) *error = r;
        return nullptr;
    }
    return db;
}

DbResult ServerDatabase::reopen() {
    close();
    const ServerTarget target = ServerTarget::parse(m_path);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
    if (!m_db.isValid()) {
        close();
        return DbResult::cannotOpen(QStringLiteral("the PostgreSQL driver of Qt (libqt6sql6-psql) is not installed"), 0);
    }
    // Several hosts go to libpq as one list, which it tries in turn (target_session_attrs says which one it keeps);
    // the driver takes one port as a number, so several go as libpq's own keyword.
    QStringList connect = target.options;
    if (!target.host.isEmpty()) m_db.setHostName(target.host);
    if (target.ports.size() == 1) m_db.setPort(target.port.toInt());
    else if (!target.port.isEmpty()) connect << QStringLiteral("port=") + target.port;
    if (!target.user.isEmpty()) m_db.setUserName(target.user);
    if (!target.database.isEmpty()) m_db.setDatabaseName(target.database);
    if (std::none_of(connect.begin(), connect.end(), [](const QString& o) { return o.startsWith(QLatin1String("connect_timeout=")); }))
        connect << QStringLiteral("connect_timeout=10");
    m_db.setConnectOptions(connect.join(QLatin1Char(';')));
    if (!m_db.open()) {
        // The driver's text names the server and the reason; the target holds no password to leak.
        DbResult r = errorOf(m_db, QStringLiteral("connessione a %1").arg(target.display()));
        if (r.kind == DbResult::Kind::Error) r.kind = DbResult::Kind::CannotOpen;
        if (r.kind == DbResult::Kind::CannotOpen && r.detail.isEmpty()) r.detail = kServerOutOfReach;
        close();
        return r;
    }
    DbResult r = configure();
    if (!r) close();
    else ++m_connections;
    return r;
}

bool ServerDatabase::connectionBroken() const {
    if (!m_db.isValid() || !m_db.driver()) return true;
    const QVariant handle = m_db.driver()->handle();
    if (!isLibpqHandle(handle)) return !m_db.isOpen();
    PGconn* connection = *static_cast<PGconn* const*>(handle.data());
    return !connection || PQstatus(connection) == CONNECTION_BAD;
}

bool ServerDatabase::connectionDropped() {
    if (m_lost) return true;
    if (m_inWrite || m_inRead || !m_db.isValid() || !m_db.driver()) return false;
    const QVariant handle = m_db.driver()->handle();
    if (!isLibpqHandle(handle)) return false;
    PGconn* connection = *static_cast<PGconn* const*>(handle.data());
    if (!connection) return false;
    // An idle connection has nothing to read but a notice or the server's goodbye: what is there is read, and
    // the end of the stream marks the connection bad.
    for (int reads = 0; reads < 4 && PQstatus(connection) == CONNECTION_OK; ++reads) {
        pollfd waiting{PQsocket(connection), POLLIN, 0};
        if (waiting.fd < 0 || ::poll(&waiting, 1, 0) <= 0) break;
        if (!PQconsumeInput(connection)) break;
    }
    if (PQstatus(connection) != CONNECTION_BAD) return false;
    m_lost = true;
    return true;
}

DbResult ServerDatabase::ready() {
    if (!m_lost) return DbResult::success();
    if (m_inWrite || m_inRead)
        return DbResult::cannotOpen(QStringLiteral("connessione al server interrotta durante una transazione"), 0)
            .saying(QStringLiteral("la connessione al server della Base Informativa si è interrotta."));
    // Once only: a server that drops the new connection too while it is being set up is not tried again here.
    if (m_reconnecting) return DbResult::cannotOpen(QStringLiteral("connessione al server interrotta"), 0).saying(kServerOutOfReach);
    m_reconnecting = true;
    m_lost = false;
    DbResult r = reopen();
    m_reconnecting = false;
    if (!r) {
        m_lost = true;
        return DbResult::cannotOpen(r.text, 0).saying(r.detail.isEmpty() ? kServerOutOfReach : r.detail);
    }
    if (m_onReconnect) m_onReconnect();
    return r;
}

DbResult ServerDatabase::configure() {
    DbResult r = exec(QStringLiteral("SET client_encoding = 'UTF8'"));
    // A commit never hangs on another workstation's lock: it fails as busy, like a busy file.
    if (r) r = exec(QStringLiteral("SET lock_timeout = %1").arg(kLockTimeoutMs));
    if (r) r = exec(QStringLiteral("SET default_transaction_isolation = 'read committed'"));
    // Notices of the server (an extension already there, an index already made) are no workstation's business.
    if (r) r = exec(QStringLiteral("SET client_min_messages = warning"));
    // The cursor's statements carry their page size as a parameter: the server would plan every step anew for
    // its values (measured: a prefix seek twice as slow), where one plan along the tag's index serves them all.
    if (r) r = exec(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    if (r && m_options.readOnly) r = exec(QStringLiteral("SET default_transaction_read_only = on"));
    // A standby answers reads and refuses every write: a workstation working on one would find out only at its
    // first store, so it is refused at once (a reader that asked for read-only may use it).
    if (r && !m_options.readOnly) {
        DbResult asked;
        const QVariant recovering = scalar(QStringLiteral("SELECT pg_is_in_recovery()"), {}, &asked);
        if (!asked) return asked;
        if (recovering.toBool())
            return DbResult::readOnly(QStringLiteral("%1 is a standby server (in recovery), read-only").arg(m_path), 0)
                .saying(kStandbyRefused);
    }
    return r;
}

quint64 ServerDatabase::changeStamp() {
    // The server's snapshot (oldest open writer, next writer, writers still open) changes whenever anything
    // stored becomes visible, so it tells a stale read ahead as surely as a file's data version.
    QString snapshot;
    const DbResult r = select(QStringLiteral("SELECT pg_current_snapshot()::text"), {},
                              [&](const RowReader& row) { snapshot = row.text(0); });
    if (!r || snapshot.isEmpty()) return 0;
    const QByteArray digest = QCryptographicHash::hash(snapshot.toUtf8(), QCryptographicHash::Md5);
    quint64 stamp = 0;
    memcpy(&stamp, digest.constData(), sizeof stamp);
    return (stamp ^ m_writes) | 1;
}

void ServerDatabase::bindAll(QSqlQuery& query, const QVariantList& params) const {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        // The columns are NOT NULL and numbers are numbers: a null text is an empty one, a truth value 0 or 1.
        if (v.typeId() == QMetaType::QString && v.isNull()) query.bindValue(i, QStringLiteral(""));
        else if (v.typeId() == QMetaType::Bool) query.bindValue(i, v.toBool() ? 1 : 0);
        else query.bindValue(i, v);
    }
}

namespace {

class ServerRowReader final : public Database::RowReader {
public:
    explicit ServerRowReader(const QSqlQuery& q) : m_q(q) {}
    qint64 integer(int column) const override { return m_q.value(column).toLongLong(); }
    QString text(int column) const override {
        const QVariant v = m_q.value(column);
        return v.isNull() ? QString() : v.toString();
    }

private:
    const QSqlQuery& m_q;
};

} // namespace

DbResult ServerDatabase::select(const QString& sqlText, const QVariantList& params,
                                const std::function<void(const RowReader&)>& onRow) {
    const bool inTransaction = m_inWrite || m_inRead;
    bool delivered = false;
    auto once = [&]() -> DbResult {
        if (DbResult before = ready(); !before) return before;
        if (!m_db.isOpen()) return DbResult::cannotOpen(QStringLiteral("the database is not open"), 0);
        QSqlQuery& q = prepared(sqlText);
        bindAll(q, params);
        DbResult r = run(q);
        if (!r) return r;
        ServerRowReader reader(q);
        while (q.next()) {
            delivered = true;
            onRow(reader);
        }
        if (q.lastError().isValid()) r = failure(q, sqlText.left(120));
        q.finish();
        return r;
    };
    DbResult r = once();
    // A read that handed out no row yet is simply asked again of a server that dropped the connection meanwhile.
    if (!r && !delivered && mayResend(sqlText, inTransaction)) r = once();
    return r;
}

DbResult ServerDatabase::failure(const QSqlQuery& query, const QString& what) {
    const QSqlError e = query.lastError();
    if (connectionBroken()) {
        m_lost = true;
        return DbResult::cannotOpen(QStringLiteral("%1: connessione al server interrotta: %2").arg(what, e.text()), 0)
            .saying(QStringLiteral("la connessione al server della Base Informativa si è interrotta."));
    }
    return classifyServer(e.nativeErrorCode(), QStringLiteral("%1: %2").arg(what, e.text()));
}

bool ServerDatabase::writable() {
    return scalar(QStringLiteral("SELECT current_setting('transaction_read_only')")).toString() == QLatin1String("off");
}

bool ServerDatabase::mayResend(const QString& sqlText, bool inTransactionBefore) const {
    if (!m_lost || inTransactionBefore) return false;
    static const QStringList harmless{QStringLiteral("SELECT"), QStringLiteral("BEGIN"), QStringLiteral("SET"),
                                      QStringLiteral("SHOW")};
    return harmless.contains(sqlText.trimmed().section(QLatin1Char(' '), 0, 0).toUpper());
}

DbResult ServerDatabase::beginWrite() {
    DbResult r = Database::beginWrite();
    if (!r) return r;
    // One workstation applies its change set at a time, as on a file: the set is checked against storage as it
    // stands, and a workstation that holds the base for writing makes the others wait, within the lock timeout, and
    // then fail as busy.
    r = exec(QStringLiteral("SELECT pg_advisory_xact_lock(7420190420)"));
    if (!r) {
        exec(QStringLiteral("ROLLBACK"));
        m_inWrite = false;
        m_busy->writing = false;
    }
    return r;
}

DbResult ServerDatabase::beginRead() {
    // One snapshot for every statement of the read, and nothing written by it.
    const DbResult r = exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    m_inRead = bool(r);
    return r;
}

bool ServerDatabase::tableExists(const QString& table) {
    return scalar(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema() AND "
                                 "tablename = ?"),
                  {table})
               .toInt() > 0;
}

int ServerDatabase::indexCount(const QString& table) {
    return scalar(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_indexes WHERE schemaname = current_schema() AND "
                                 "tablename = ? AND indexname NOT LIKE '%\\_pkey'"),
                  {table})
        .toInt();
}

QStringList ServerDatabase::columnsOf(const QString& table) {
    QStringList out;
    select(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                          "AND table_name = ? ORDER BY ordinal_position"),
           {table}, [&](const RowReader& row) { out << row.text(0); });
    return out;
}

DbResult ServerDatabase::setNextRowId(const QString& table, qint64 last) {
    return exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'rid'), GREATEST(?::bigint, 1), ?::bigint > 0)"),
                {m_dialect->quote(table), last, last});
}

} // namespace zev
