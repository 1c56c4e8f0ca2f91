#pragma once
// One connection to the base's database, behind one interface: a file (the pragmas that make it safe on a shared
// folder, the busy handler) or a PostgreSQL server (its reconnection, its locks), each with its own dialect and its
// own mapping of failures to kinds; both share the cache of prepared statements and the short write transactions.
#include "infobase/connection/dialect.h"
#include "infobase/connection/location.h"
#include "infobase/result.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

struct sqlite3_stmt;

namespace zev {

struct UncertainCommit;

class Database {
public:
    enum class Backend { File, PostgreSql };
    struct Options {
        bool create = true;   // create the file when it does not exist
        bool readOnly = false;
        int writeRetries = 2; // a busy database is retried this many times, then the write fails
        // Sets the journal mode and the disk flushes; a check of a file that may come from a newer program
        // leaves them as the file has them, so that opening it writes nothing.
        bool setJournalMode = true;
    };

    // Opens an SQLite file; nullptr and the reason in `error` when it cannot be had.
    static std::unique_ptr<Database> openSqlite(const QString& path, const Options& options, DbResult* error);
    // Connects to a PostgreSQL server named by a connection target (postgresql://... or service=NAME), which
    // holds no password. `lockTimeoutMs` bounds every wait for another workstation's row or table lock.
    static std::unique_ptr<Database> openServer(const QString& target, const Options& options, DbResult* error);
    // Whether this is a PostgreSQL server's database rather than a file (not the session's "server workstation").
    // Opens the base's database where the location says: the folder's file, or the server.
    static std::unique_ptr<Database> open(const InfoBaseLocation& where, const Options& options, DbResult* error) {
        return where.isPostgreSql() ? openServer(where.text(), options, error) : openSqlite(where.baseFile(), options, error);
    }
    bool isPostgreSql() const { return m_server; }
    Backend backend() const { return m_server ? Backend::PostgreSql : Backend::File; }
    virtual ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return m_path; }
    const Dialect& dialect() const { return *m_dialect; }
    QSqlDatabase& sql() { return m_db; }

    // A prepared statement for this text, kept for reuse. The caller finishes it after reading.
    QSqlQuery& prepared(const QString& sqlText);
    // Runs one statement with its parameters and finishes it at once.
    DbResult exec(const QString& sqlText, const QVariantList& params = {});
    // Runs a query and hands back its first column of the first row (an invalid QVariant when none).
    QVariant scalar(const QString& sqlText, const QVariantList& params = {}, DbResult* result = nullptr);
    // Runs a prepared query that was bound by the caller, mapping the driver's error.
    DbResult run(QSqlQuery& query);

    // The columns of one result row, read without any conversion through QVariant.
    class RowReader {
    public:
        virtual ~RowReader() = default;
        virtual qint64 integer(int column) const = 0;
        virtual QString text(int column) const = 0;
    };
    // Runs a query and hands every row to `onRow`; the statement is always finished before it returns, so no
    // read is ever left open. This is the path every cursor step takes, so it avoids the driver's overhead.
    virtual DbResult select(const QString& sqlText, const QVariantList& params,
                            const std::function<void(const RowReader&)>& onRow) = 0;
    // The texts `select` has prepared on this connection, for the checks of their query plans.
    QStringList selectTexts() const { return m_raw.keys(); }

    // The write transaction that applies one change set: held only for the milliseconds of applying it.
    virtual DbResult beginWrite();
    DbResult commitWrite();
    void rollbackWrite();
    bool inWrite() const { return m_inWrite; }
    // A read of several statements that sees one state of storage; ended without changing anything.
    virtual DbResult beginRead();
    void endRead();
    // Changes whenever what is stored may have changed, by this connection or by another workstation's.
    // 0 when it cannot be told.
    virtual quint64 changeStamp() = 0;

    // A database whose commits are stored at once, inside a transaction too, and never undone by its rollback:
    // the workstation's own settings, which are no part of what the user is editing.
    void setOutsideTransactions(bool outside) { m_outsideTransactions = outside; }
    // Called after a connection that the server dropped was made again (the server's session locks went with it).
    void setOnReconnect(std::function<void()> onReconnect) { m_onReconnect = std::move(onReconnect); }
    // How many times this database has been connected; a change means a new server session.
    quint64 connections() const { return m_connections; }
    // Whether the last failure was the server's connection going (so an answer to COMMIT may have been lost).
    virtual bool connectionLost() const { return false; }
    // Whether the server has ended this idle connection (a restart), told without sending anything and without
    // waiting: a statement on a connection whose network is gone could wait for minutes. A dropped connection is
    // made again before the next statement.
    virtual bool connectionDropped() { return false; }
    // A change set whose COMMIT lost its connection, when its outcome could not be looked up yet: looked up before
    // this database stores anything else.
    std::shared_ptr<UncertainCommit>& uncertainCommit() { return m_uncertain; }
    bool outsideTransactions() const { return m_outsideTransactions; }
    // Who stores what this connection stores: the change history names them in every row it writes.
    struct ChangeAuthor {
        QString user;
        QString workstation;
    };
    void setChangeAuthor(ChangeAuthor author) { m_author = std::move(author); }
    const ChangeAuthor& changeAuthor() const { return m_author; }
    // Whether the base holds the change history table; asked once per connection and after a table is made.
    bool keepsHistory();

    virtual bool tableExists(const QString& table) = 0;
    // The indexes of a table, those the database makes for itself left out.
    virtual int indexCount(const QString& table) = 0;
    virtual QStringList columnsOf(const QString& table) = 0;
    // Creates a missing table, adds missing columns and indexes; records the schema version.
    DbResult ensureTable(const TableDef& table);
    // The next row id a table gives is one more than `last` (a copy keeps the row ids it copied).
    virtual DbResult setNextRowId(const QString& table, qint64 last) = 0;
    int schemaVersion();
    DbResult setSchemaVersion(int version);

    // Reopens the file (after it was replaced on disk by a repair).
    virtual DbResult reopen() = 0;
    void close();
    bool isOpen() const { return m_db.isOpen(); }

    // False when SQLite could only open the file for reading (a read-only file or share).
    virtual bool writable() = 0;

    // The kind of failure an SQLite error code stands for.
    static DbResult classify(int sqliteCode, const QString& text);
    // The kind of failure a server's SQLSTATE stands for.
    static DbResult classifyServer(const QString& sqlState, const QString& text);
    static DbResult errorOf(const QSqlQuery& query, const QString& what);
    static DbResult errorOf(const QSqlDatabase& db, const QString& what);

    // What the busy handler needs to know: is a write waiting.
    struct BusyState {
        bool writing = false;
        int writeRetries = 2;
    };

protected:
    explicit Database(bool server) : m_server(server) {}
    DbResult execOnce(const QString& sqlText, const QVariantList& params);
    QVariant scalarOnce(const QString& sqlText, const QVariantList& params, DbResult* result);
    // Before every statement: a server makes a dropped connection again (never inside an open transaction); a
    // file is always ready.
    virtual DbResult ready() { return DbResult::success(); }
    // Whether a statement that failed with the connection can be sent again on a new one: it changed nothing.
    virtual bool mayResend(const QString&, bool) const { return false; }
    // Whether a statement without parameters runs as it is, unprepared (a server's settings and definitions).
    virtual bool runsUnprepared(const QString&, const QVariantList&) const { return false; }
    virtual void bindAll(QSqlQuery& query, const QVariantList& params) const;
    // The driver's error of a statement, as a kind of this backend.
    virtual DbResult failure(const QSqlQuery& query, const QString& what) = 0;

    QString m_path;
    QString m_connection;
    Options m_options;
    QSqlDatabase m_db;
    std::unique_ptr<Dialect> m_dialect;
    QHash<QString, QSqlQuery*> m_statements;
    QHash<QString, ::sqlite3_stmt*> m_raw;
    const bool m_server;
    bool m_inWrite = false;
    bool m_inRead = false;
    quint64 m_connections = 0;
    std::function<void()> m_onReconnect;
    bool m_outsideTransactions = false;
    ChangeAuthor m_author;
    int m_keepsHistory = -1;
    quint64 m_writes = 0;
    std::unique_ptr<BusyState> m_busy;
    std::shared_ptr<UncertainCommit> m_uncertain;
};

} // namespace zev
