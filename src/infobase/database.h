#pragma once
// One connection to one database file (or server): the pragmas that make it safe on a shared folder,
// the busy handler, the cache of prepared statements, and the short write transactions.
#include "infobase/dialect.h"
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

class Database {
public:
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
    ~Database();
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
    DbResult select(const QString& sqlText, const QVariantList& params,
                    const std::function<void(const RowReader&)>& onRow);
    // The texts `select` has prepared on this connection, for the checks of their query plans.
    QStringList selectTexts() const { return m_raw.keys(); }

    // The write transaction that applies one change set: held only for the milliseconds of applying it.
    DbResult beginWrite();
    DbResult commitWrite();
    void rollbackWrite();
    bool inWrite() const { return m_inWrite; }
    // A read of several statements that sees one state of storage; ended without changing anything.
    DbResult beginRead();
    void endRead();
    // Changes whenever what is stored may have changed, by this connection or by another workstation's.
    // 0 when it cannot be told.
    quint64 changeStamp();

    // A database whose commits are stored at once, inside a transaction too, and never undone by its rollback:
    // the workstation's own settings, which are no part of what the user is editing.
    void setOutsideTransactions(bool outside) { m_outsideTransactions = outside; }
    bool outsideTransactions() const { return m_outsideTransactions; }

    bool tableExists(const QString& table);
    // The indexes of a table, those the database makes for itself left out.
    int indexCount(const QString& table);
    QStringList columnsOf(const QString& table);
    // Creates a missing table, adds missing columns and indexes; records the schema version.
    DbResult ensureTable(const TableDef& table);
    int schemaVersion();
    DbResult setSchemaVersion(int version);

    // Reopens the file (after it was replaced on disk by a repair).
    DbResult reopen();
    void close();
    bool isOpen() const { return m_db.isOpen(); }

    // False when SQLite could only open the file for reading (a read-only file or share).
    bool writable();

    // The kind of failure an SQLite error code stands for.
    static DbResult classify(int sqliteCode, const QString& text);
    static DbResult errorOf(const QSqlQuery& query, const QString& what);
    static DbResult errorOf(const QSqlDatabase& db, const QString& what);

    struct BusyState; // what the busy handler needs to know: is a write waiting

private:
    Database() = default;
    DbResult configure();
    DbResult failure(const QSqlQuery& query, const QString& what);

    QString m_path;
    QString m_connection;
    Options m_options;
    QSqlDatabase m_db;
    std::unique_ptr<Dialect> m_dialect;
    QHash<QString, QSqlQuery*> m_statements;
    QHash<QString, ::sqlite3_stmt*> m_raw;
    bool m_inWrite = false;
    bool m_outsideTransactions = false;
    quint64 m_writes = 0;
    std::unique_ptr<BusyState> m_busy;
};

} // namespace zev
