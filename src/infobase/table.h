#pragma once
// A buffered table: a cursor over the rows not marked deleted (current row, order by tag, optional filter,
// end-of-file past the last row) with a row buffer for changes, appended rows and deleted marks.
// Reads go by keyset and are always finished at once, so no read ever holds the file.
// `commit` stores the buffer in one short write transaction, and fails, changing nothing, when another
// workstation stored a change to a buffered row after this one read it.
#include "infobase/database.h"
#include "infobase/filter.h"
#include "infobase/row.h"

#include <functional>
#include <map>
#include <optional>

namespace zev {

class DataSession;

class Table {
public:
    Table(DataSession& session, Database& database, const TableDef& def);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const TableDef& def() const { return m_def; }
    const QString& name() const { return m_def.name; }
    Database& database() { return m_db; }

    // The order in force: an index tag's name, or empty for storage order. Keeps the current row.
    bool setOrder(const QString& tag);
    const QString& order() const { return m_order; }
    // The filter in force; the cursor stays where it is until it moves.
    void setFilter(const Filter& filter);
    void clearFilter() { setFilter(Filter{}); }
    const Filter& filter() const { return m_filter; }

    // Moves. Each answers whether the cursor stands on a row afterwards. `next` past the last row leaves the
    // cursor at end-of-file, from where `previous` comes back to the last row (and the same at the top).
    bool first();
    bool last();
    bool next();
    bool previous();
    // Makes current the row with this row id, when it is there and not marked deleted (the filter is not asked).
    bool gotoRid(qint64 rid);
    enum class Match { Exact, Prefix };
    // Seeks a key in the order in force (a text key is upper-trimmed first). When nothing matches the cursor
    // goes to end-of-file, or with `nearWhenMissing` to the first row after the key (still answering false).
    bool seek(const QVariant& key, Match match = Match::Exact, bool nearWhenMissing = false);

    bool isEof() const { return m_eof; }
    bool isBof() const { return m_bof; }
    bool onRow() const { return !m_eof && !m_bof && m_current.rid != 0; }
    qint64 rid() const { return onRow() ? m_current.rid : 0; }

    // The current row, with this workstation's buffered changes; blank at end-of-file.
    const Row& row() const { return m_current; }
    QVariant value(const QString& field) const { return m_current.value(field); }
    QString text(const QString& field) const { return m_current.text(field); }
    qint64 integer(const QString& field) const { return m_current.integer(field); }
    bool flag(const QString& field) const { return m_current.flag(field); }
    QDate date(const QString& field) const { return m_current.date(field); }
    QDateTime dateTime(const QString& field) const { return m_current.dateTime(field); }

    // Buffers a change of the current row; false when there is no current row or no such field.
    bool setValue(const QString& field, const QVariant& value);
    // A new blank row, buffered and current. Its number fields stay 0 until it is stored.
    void append();
    // Marks the current row deleted in the buffer.
    bool markDeleted();
    bool hasChanges() const { return !m_pending.empty(); }
    bool currentIsAppended() const;
    bool currentIsChanged() const;
    // Stores the buffer. Without `force` it fails when a buffered row was stored elsewhere after it was read.
    DbResult commit(bool force = false);
    // The same, with a check that runs inside the write transaction before anything is stored (for rules
    // such as a unique code, which another workstation could break between a look and the commit).
    using CommitCheck = std::function<DbResult(Database&)>;
    DbResult commit(const CommitCheck& check, bool force = false);
    // Whether a row not marked deleted has this upper-trimmed value in a field; for commit checks.
    static bool existsIn(Database& db, const TableDef& def, const QString& field, const QString& value, qint64 exceptRid = 0);
    // Sets fields on every stored row not marked deleted that passes `filter` (not the cursor's own filter), in one
    // short write transaction; rows that already hold the values are left alone. Fields that keys are made from
    // cannot be set this way. Inside a transaction the change is undone by its rollback. Answers the rows changed.
    DbResult updateAll(const Filter& filter, const QList<QPair<QString, QVariant>>& assignments, qint64* changed = nullptr);
    // Drops the buffer and shows the stored values again.
    void revert();
    // Reads the current row again from storage (its buffered changes, if any, stay).
    DbResult refresh();

    // Rows stored, those marked deleted included, as the table reports its size.
    qint64 reccount();
    // Rows not marked deleted that pass the filter, buffered changes included.
    qint64 count();

    // Up to `n` rows after (forward) or before the current row in the order in force, without moving the cursor;
    // for lists that show a window of rows.
    QList<Row> window(int n, bool forward, bool includeCurrent);

    // The key of a row in the order in force, and the key a typed text seeks.
    QVariant keyOf(const Row& row) const;

    // Used by transactions: the buffer and the position as they stand, and back again.
    struct Snapshot;
    std::shared_ptr<Snapshot> snapshot() const;
    void restore(const Snapshot& snapshot);
    DataSession& session() { return m_session; }

private:
    struct Pending {
        Row original; // as read from storage (its version is the one the commit checks)
        Row current;
        bool appended = false;
        bool markedDeleted = false;
    };
    struct Position {
        QVariant key;
        qint64 order = 0; // the row id, with rows only in the buffer after all stored ones
    };
    enum class From { Start, End, After, Before, AtOrAfter };

    std::optional<Row> stepFrom(From from, const Position& pos);
    QList<Row> fetch(From from, const Position& pos, int limit);
    void become(const Row& row);
    void becomeEof(bool atTop);
    Position positionOf(const Row& row) const;
    int comparePositions(const Position& a, const Position& b) const;
    QString selectList() const;
    QString orderColumn() const;
    void filterSql(QString& where, QVariantList& params) const;
    Row rowFromQuery(const class QSqlQuery& q) const;
    Row rowFromReader(const Database::RowReader& r) const;
    Row withPending(const Row& stored) const;
    QVariant keyForSeek(const QVariant& key) const;

    DataSession& m_session;
    Database& m_db;
    const TableDef& m_def;
    QString m_order;
    const TagDef* m_tag = nullptr;
    Filter m_filter;
    Row m_current;
    Position m_pos;
    bool m_eof = true;
    bool m_bof = false;
    std::map<qint64, Pending> m_pending;
    qint64 m_nextTemporary = -1;
    QString m_selectList;
    // Statement texts by the kind of step, made again when the order or the filter changes.
    mutable QHash<int, QString> m_stepSql;
};

} // namespace zev
