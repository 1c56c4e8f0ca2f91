#pragma once
// The work tables of the prints: copies of a shared table in a work file of this workstation's cache/ (never in
// the information base), the filter steps counted over them and the final result written in its order, then read
// back a batch at a time. Every SQL text of the prints is here; the printing subsystem names fields and values.
#include "infobase/connection/database.h"
#include "infobase/tables/schema.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

namespace zev::report_work {

// What a work table is copied from: the rows not marked deleted of a shared table, as stored.
struct Source {
    QString table;                   // "contatto", "cagenda", "category", "classify", "users"
    QStringList fields;              // empty: every field of the table, in its order
    QStringList upperFields;         // fields stored without surrounding blanks and in upper case (width kept)
    QStringList keyFields;           // fields that also get an upper-trimmed key column for the filters
    QString howmanyFrom;             // the card file: a field whose value replaces `howmany` ("np03"), or empty
    qint64 onlyCard = -1;            // the card file: only the card with this `cnt_ide` (-1: every card)
    bool cardKeys = false;           // the card file: keep its name and organisation keys for kNameKey and
                                     // kOrganisationKey
};

// One condition of a filter step over the work table. Field names are checked against the table.
struct Condition {
    enum class Kind {
        KeyEquals,    // the upper-trimmed key of `field` equals `text` (already upper-trimmed)
        AnyKeyEquals, // for one of `fields`: its key is not blank and equals `text`
        NumberEquals, // `field` = `number`
        NumberAbove,  // `field` > `number`
        DayFrom,      // the day of the moment `field` (yyyymmdd) is on or after `text`
        DayTo         // ... on or before `text`
    };
    Kind kind = Kind::KeyEquals;
    QString field;
    QStringList fields;
    QString text;
    qint64 number = 0;
};

// One key of the final order. Texts compare by character code (the bytes of their UTF-8 form, COLLATE BINARY),
// numbers as numbers. `nameKey` orders by the card file's name key (surname followed by name, upper-trimmed),
// `organisationKey` by its organisation key, as the card form's orders do.
struct SortKey {
    QString field;
    bool descending = false;
};
inline const QString kNameKey = QStringLiteral("@v1");
inline const QString kOrganisationKey = QStringLiteral("@v2");

// The work file `file`; a file of this workstation alone, so written without waiting for the disk and without a
// journal. It is made afresh when it is missing, cannot be opened, is not a database or was left unfinished by a
// run that died: what it held is made again by the next run anyway. `fresh` tells whether it was made now.
std::unique_ptr<Database> open(const QString& file, DbResult* error, bool* fresh = nullptr);
// A second connection to a complete work file, for reading only, for a thread of its own (a connection belongs to
// the thread that opens it: a preview counting its pages while the first one draws, a PDF drawn in parts); nullptr
// with `error` set when the file is missing or unfinished. Never makes, changes or removes the file.
std::unique_ptr<Database> openToRead(const QString& file, DbResult* error);
// Marks the work file as being written (false) or complete (true); open() makes an unfinished one afresh.
DbResult setFinished(Database& work, bool finished);
// Closes the work file and removes it with its journal, so that a run that failed leaves no half-made file.
void discard(std::unique_ptr<Database> work, const QString& file);

// The fields a work table made from `source` holds, in order, with their kinds; empty when the source names a
// table or field that does not exist.
QList<FieldDef> fieldsOf(const Source& source);
// Why a work table cannot be made from `source` (a table or field that does not exist); empty when it can.
QString sourceError(const Source& source);

// Replaces the work table `table` of `work` with the rows of the source read from `container`, in row-id order.
// `written` is how many. In one transaction of the work file: a failure leaves the table as it was.
DbResult rebuild(Database& container, Database& work, const QString& table, const Source& source, qint64& written);

// The rows of `table` that satisfy every condition.
qint64 count(Database& work, const QString& table, const Source& source, const QList<Condition>& conditions,
             DbResult* result = nullptr);

// Replaces the table `resultTable` with the numbers of the rows of `table` that satisfy every condition, 1.. in the
// order of `keys` (rows equal in every key follow their order in the work table). `written` is how many.
DbResult writeResult(Database& work, const QString& table, const Source& source, const QList<Condition>& conditions,
                     const QList<SortKey>& keys, const QString& resultTable, qint64& written);
// Appends one row whose fields are all blank (zero, empty text, no date) to the work table and to a result.
DbResult addBlankRow(Database& work, const QString& table, const QString& resultTable, const Source& source);

// The rows of the result numbered after `after`, at most `count`, in their order, every value in the kind of its
// field (texts, numbers, QDate, QDateTime). The statement is finished before it returns.
DbResult readResult(Database& work, const QString& table, const QString& resultTable, const Source& source,
                    qint64 after, int count, const std::function<void(QVariantList&&)>& onRow);

} // namespace zev::report_work
