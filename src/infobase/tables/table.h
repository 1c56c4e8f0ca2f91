#pragma once
// A buffered table: a cursor over the rows not marked deleted (current row, order by tag, optional filter,
// end-of-file past the last row) with a row buffer for changes, appended rows and deleted marks.
// Reads go by keyset, a page of rows at a time, and are always finished at once, so no read ever holds the
// file; a page read ahead is used only while nothing was stored since. Inside a transaction the cursor shows
// storage with the transaction's waiting changes over it.
// `commit` fails, changing nothing, when another workstation stored a change to a buffered row after this
// one read it. Outside a transaction it stores the buffer in one short write transaction; inside one, the
// buffer joins the transaction's change set, stored by the outermost end.
#include "infobase/transactions/change_set.h"
#include "infobase/connection/database.h"
#include "infobase/tables/filter.h"
#include "infobase/tables/row.h"

#include <functional>
#include <map>
#include <optional>
#include <QSet>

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

    // Moves. Each answers whether the cursor stands on a row afterwards; a read that fails answers false too,
    // leaves the cursor where it was and is kept as the last error. `next` past the last row leaves the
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
    // The field of the current row takes, when stored, the number the store makes for the row current in
    // `source`, a row added in the same transaction (a call tied to the card made from it). False when either
    // row is missing or the source is no new row with an automatic number.
    bool takeNumberOf(const QString& field, const Table& source);
    // Undoes that: the field keeps the value it holds.
    bool dropNumberLink(const QString& field);
    bool hasChanges() const { return !m_pending.empty(); }
    // The failure of the last read (a move, a count, a refresh); success when it went well.
    const DbResult& lastError() const { return m_lastError; }
    bool readFailed() const { return !m_lastError.ok(); }
    bool currentIsAppended() const;
    bool currentIsChanged() const;
    // Stores the buffer (inside a transaction: hands it to the change set, see above). Without `force` it fails
    // when a buffered row was stored elsewhere after it was read.
    DbResult commit(bool force = false);
    // The same, with a check against storage made before anything is stored, and again inside the write
    // transaction that stores it (for rules such as a unique code, which another workstation could break
    // between a look and the commit).
    using CommitCheck = zev::CommitCheck;
    DbResult commit(const CommitCheck& check, bool force = false);
    // Whether a row not marked deleted has this upper-trimmed value in a field; for commit checks.
    static bool existsIn(Database& db, const TableDef& def, const QString& field, const QString& value, qint64 exceptRid = 0);
    // Sets fields on every row not marked deleted that passes `filter` (not the cursor's own filter); rows that
    // already hold the values are left alone. Fields that keys are made from cannot be set this way. Outside a
    // transaction it is one short write transaction; inside one it waits in the change set as this one
    // operation, shown by the cursors, and is stored by the outermost end. Answers the rows it changes.
    DbResult updateAll(const Filter& filter, const QList<QPair<QString, QVariant>>& assignments, qint64* changed = nullptr);
    // Drops the buffer and shows the stored values again.
    void revert();
    // Reads the current row again from storage (its buffered changes, if any, stay).
    DbResult refresh();
    // Told what the store did with rows of this table (new row ids and numbers, new versions); the current row
    // follows, and is read again. With `buffered`, changes buffered on those rows were made on top of what was
    // stored (by the outermost end of their own transaction) and take the new versions too.
    void adoptStored(const std::vector<StoredRow>& stored, bool buffered = false);

    // Rows stored, those marked deleted included, as the table reports its size.
    qint64 reccount();
    // Rows not marked deleted that pass the filter, buffered and waiting changes included.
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
        std::optional<NumberLink> numberOf;
    };
    struct Position {
        QVariant key;
        qint64 order = 0; // the row id, with rows only in the buffer after all stored ones
    };
    enum class From { Start, End, After, Before, AtOrAfter };
    // Stored rows read ahead in one direction, from a bound (exclusive) or from the first (last) row, and
    // good while storage, the change set and the statement stay as they were.
    struct ReadAhead {
        bool valid = false;
        bool backwards = false;
        bool bounded = false;
        Position bound;
        std::vector<Row> rows;
        std::vector<Position> positions;
        bool complete = false; // the rows reach the end of the order
        int page = 0;
        quint64 storageStamp = 0;
        quint64 sessionStamp = 0;
    };

    std::optional<Row> stepFrom(From from, const Position& pos);
    // The first row from one end (Start or End), or end-of-file on an empty view.
    bool toEdge(From edge);
    std::optional<Row> storedStep(From from, const Position& pos, const TableChanges* waiting);
    bool readAheadCovers(From from, const Position& pos, bool backwards) const;
    bool fillReadAhead(From from, const Position& pos, bool backwards);
    bool extendReadAhead();
    std::optional<QList<Row>> fetch(From from, const Position& pos, int limit);
    const TableChanges* waiting() const;
    bool shadowed(qint64 rid, const TableChanges* waiting) const;
    Row seen(const Row& stored, const TableChanges* waiting) const;
    QSet<QString> filterFieldsChangedBySets(const TableChanges* waiting) const;
    void readFailedWith(const DbResult& r);
    std::optional<Row> readStored(qint64 rid, bool deletedToo);
    DbResult checkAgainstStorage(const CommitCheck& check, bool force, TableChanges& into);
    DbResult commitNow(const CommitCheck& check, bool force);
    DbResult commitIntoTransaction(ChangeSet& set, const CommitCheck& check, bool force);
    ChangedRow changedRowOf(const Pending& p, bool force) const;
    void afterCommit(const std::vector<StoredRow>& stored);
    qint64 countByWalking();
    DbResult setChangeOf(const Filter& filter, const QList<QPair<QString, QVariant>>& assignments, SetChange& out) const;
    qint64 rowsASetChanges(const SetChange& change, const TableChanges* waiting, DbResult& r);
    void become(const Row& row);
    void becomeEof(bool atTop);
    Position positionOf(const Row& row) const;
    int comparePositions(const Position& a, const Position& b) const;
    QString selectList() const;
    QString orderColumn() const;
    void filterSql(QString& where, QVariantList& params, const QSet<QString>& leaveOut = {}) const;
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
    QString m_selectList;
    // Statement texts by the kind of step, made again when the order or the filter changes.
    mutable QHash<int, QString> m_stepSql;
    QSet<QString> m_stepSqlLeavesOut; // filter fields the texts leave to the C++ check
    ReadAhead m_ahead;
    DbResult m_lastError;
};

} // namespace zev
