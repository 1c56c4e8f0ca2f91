// Writing the change history inside the store's write transaction.
#include "infobase/transactions/change_history.h"

#include "infobase/connection/database.h"
#include "infobase/tables/storage_values.h"

#include <QSqlQuery>

namespace zev::history {

namespace {

// Turns the changes of a change set into rows of the history table. Both recorders do nothing for
// a table that keeps no history, and both bind their values in the column order listed here.
// recordRow compares a single row field by field in memory and sends one multi-row INSERT, while
// recordSet leaves the comparison to the database in one INSERT from SELECTs. The Stamp passed to
// them supplies user, workstation, time and set id.
const QStringList& historyColumns() {
    static const QStringList columns{fields::history::htable, fields::history::hrid,  fields::history::hcard,
                                     fields::history::hfield, fields::history::hold,  fields::history::hnew,
                                     fields::history::huser,  fields::history::hws,   fields::history::hwhen,
                                     fields::history::hset};
    return columns;
}

QString quotedColumns(const Dialect& d) {
    QStringList out;
    for (const QString& c : historyColumns()) out << d.quote(c);
    return out.join(QStringLiteral(", "));
}

struct Entry {
    QString field;
    QString before;
    QString after;
};

} // namespace

// The clock is read here, so one stamp has to serve the whole set if its rows are to show the same
// time.
Stamp stampOf(const Database& db, const ChangeSet& set) {
    return {db.changeAuthor().user, db.changeAuthor().workstation, QDateTime::currentDateTime(), set.id};
}

QString valueText(const FieldDef& field, const QVariant& value) {
    const QVariant stored = storage::toStorage(field, value);
    // A value that holds nothing converts to 0, so these types give "0" and not an empty text.
    if (field.type == FieldType::Integer || field.type == FieldType::Flag) return QString::number(stored.toLongLong());
    // A NUL that another program left in a text could not go to a server with the rest of the base: the history
    // keeps a replacement character in its place.
    return stored.toString().replace(QChar(u'\0'), QChar(0xFFFD));
}

DbResult recordRow(Database& db, const TableDef& def, const ChangedRow& change, const StoredRow& stored,
                   const Stamp& stamp) {
    if (!def.keepsHistory) return DbResult::success();
    std::vector<Entry> entries;
    // A deletion leaves this single entry, without the row's other fields. A row both added and
    // deleted in the set takes the other branch.
    if (change.image.deleted && !change.inserted) {
        entries.push_back({QString::fromLatin1(kDeletedField), QStringLiteral("0"), QStringLiteral("1")});
    } else {
        for (int i = 0; i < def.fields.size(); ++i) {
            const FieldDef& f = def.fields[i];
            if (def.historyLeavesOut.contains(f.name)) continue;
            QString before = change.inserted ? valueText(f, Row::blank(f)) : valueText(f, change.stored.at(i));
            QString after = valueText(f, change.image.at(i));
            // The number made while storing replaces the image's value before the comparison, so a
            // new number 57 is recorded as "57".
            if (f.name == def.autoNumberField && stored.number) after = QString::number(stored.number);
            if (before == after) continue;
            // Masking comes after the comparison: done earlier, the marker would differ from the
            // emptied old text and log unchanged secrets too.
            if (def.secretFields.contains(f.name)) {
                before.clear();
                after = QString::fromLatin1(kSecretChanged);
            }
            entries.push_back({f.name, before, after});
        }
    }
    // Without entries the INSERT would end in an empty VALUES list.
    if (entries.empty()) return DbResult::success();
    qint64 card = 0;
    if (const QString column = schema::cardColumnOf(def.name); !column.isEmpty()) {
        card = change.image.integer(column);
        if (column == def.autoNumberField && stored.number) card = stored.number;
    }
    // One statement for all the fields of the row; a prepared text per number of fields, reused.
    const Dialect& d = db.dialect();
    QStringList rows;
    QVariantList params;
    // Ten marks for the ten history columns: three changed fields make three groups and 30 bound
    // values.
    const QString marks = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString when = storage::momentToText(stamp.when);
    for (const Entry& e : entries) {
        rows << marks;
        params << def.name << stored.rid << card << e.field << storage::text(e.before) << storage::text(e.after)
               << storage::text(stamp.user) << storage::text(stamp.workstation) << when << stamp.set;
    }
    QSqlQuery& q = db.prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                   .arg(d.quote(tables::history), quotedColumns(d), rows.join(QStringLiteral(", "))));
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    DbResult r = db.run(q);
    q.finish();
    return r;
}

// Has to run before the change itself: afterwards the old values are gone and the comparison with
// the new value finds nothing to record.
DbResult recordSet(Database& db, const TableDef& def, const SetChange& change, const QString& where,
                   const QVariantList& params, const Stamp& stamp) {
    if (!def.keepsHistory) return DbResult::success();
    const Dialect& d = db.dialect();
    const QString column = schema::cardColumnOf(def.name);
    // The rows the change reaches are read once into a small set, and each assigned field's rows taken from it,
    // so that a change to every card reads the card file once, not once per field.
    QStringList picked{QStringLiteral("rid"), (column.isEmpty() ? QStringLiteral("0") : d.quote(column)) + QStringLiteral(" AS card")};
    QStringList selects;
    // Marks are bound by position, and the WHERE inside the WITH comes first in the text, so its
    // values lead.
    QVariantList all = params;
    for (const auto& [index, value] : change.assignments) {
        const FieldDef& f = def.field(index);
        if (def.historyLeavesOut.contains(f.name)) continue;
        const bool secret = def.secretFields.contains(f.name);
        picked << d.quote(f.name);
        const QString before = secret ? QStringLiteral("''") : QStringLiteral("CAST(%1 AS TEXT)").arg(d.quote(f.name));
        // Eight marks per field, the last for the comparison: two filter values and two fields
        // bind 2 + 16 = 18. A secret field is still compared by its real column; only its old text
        // is left empty.
        selects << QStringLiteral("SELECT ?, rid, card, ?, %1, ?, ?, ?, ?, ? FROM changed WHERE %2 <> ?").arg(before, d.quote(f.name));
        all << def.name << f.name << (secret ? QString::fromLatin1(kSecretChanged) : valueText(f, value))
            << storage::text(stamp.user) << storage::text(stamp.workstation) << storage::momentToText(stamp.when) << stamp.set
            << storage::toStorage(f, value);
    }
    if (selects.isEmpty()) return DbResult::success();
    // This form of arg() fills all markers in one pass, so a "%1" within the filter text stays
    // untouched.
    return db.exec(QStringLiteral("WITH changed AS MATERIALIZED (SELECT %1 FROM %2 WHERE %3) INSERT INTO %4 (%5) %6")
                       .arg(picked.join(QStringLiteral(", ")), d.quote(def.name), where, d.quote(tables::history),
                            quotedColumns(d), selects.join(QStringLiteral(" UNION ALL "))),
                   all);
}

} // namespace zev::history
