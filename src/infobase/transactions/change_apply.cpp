// Storing a change set: one write transaction, held only for the milliseconds of applying it, with the
// version check that keeps one workstation from silently overwriting another's change.
#include "infobase/transactions/change_set.h"
#include "infobase/transactions/change_history.h"
#include "infobase/transactions/commit_marks.h"
#include "infobase/connection/database.h"
#include "infobase/queries/checkin_log.h"
#include "infobase/tables/filter_sql.h"
#include "infobase/tables/storage_values.h"

#include <QDateTime>
#include <QSqlQuery>

namespace zev {

bool TableChanges::setsAssign(const QString& field) const {
    const int index = def ? def->fieldIndex(field) : -1;
    for (const auto& s : sets)
        for (const auto& a : s.assignments)
            if (a.first == index) return true;
    return false;
}

void TableChanges::applySets(Row& row) const {
    for (const auto& s : sets) {
        if (row.deleted || !s.filter.matches(row)) continue;
        for (const auto& [index, value] : s.assignments) row.setAt(index, value);
    }
}

bool ChangeSet::empty() const {
    for (const auto& [name, t] : tables)
        if (!t.empty()) return false;
    return true;
}

TableChanges& ChangeSet::of(const TableDef& def) {
    TableChanges& t = tables[def.name];
    t.def = &def;
    return t;
}

namespace changes {

namespace {

struct Target {
    Database& db;
    const TableDef& def;
    QString table; // quoted
    const history::Stamp* stamp = nullptr; // null where the base keeps no history
};

DbResult runBound(Database& db, const QString& sqlText, const QVariantList& params, int* affected = nullptr,
                  qint64* insertedRid = nullptr) {
    QSqlQuery& q = db.prepared(sqlText);
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    DbResult r = db.run(q);
    if (r && affected) *affected = q.numRowsAffected();
    if (r && insertedRid) {
        // A server hands the new row id back as the statement's one row; SQLite's driver reports it.
        if (!db.dialect().returningRowId().isEmpty()) *insertedRid = q.next() ? q.value(0).toLongLong() : 0;
        else *insertedRid = q.lastInsertId().toLongLong();
    }
    q.finish();
    return r;
}

DbResult conflictOn(const TableDef& def, qint64 rid) {
    return DbResult::conflictIn(def.name, QStringLiteral("row %1 of %2 was changed or deleted by another workstation").arg(rid).arg(def.name));
}

// The version a row has after being stored: one more than it was based on, or, stored by force, what storage says.
qint64 versionAfter(const Target& t, const ChangedRow& c) {
    if (!c.force) return c.stored.version + 1;
    return t.db.scalar(QStringLiteral("SELECT ver FROM %1 WHERE rid = ?").arg(t.table), {c.image.rid}).toLongLong();
}

// Adds the version condition, unless the row is stored by force, and runs the statement for exactly one row.
DbResult storeOneRow(const Target& t, const ChangedRow& c, QString sqlText, QVariantList params) {
    params << c.image.rid;
    if (!c.force) {
        sqlText += QStringLiteral(" AND ver = ?");
        params << c.stored.version;
    }
    int affected = 0;
    DbResult r = runBound(t.db, sqlText, params, &affected);
    if (!r) return r;
    return affected == 1 ? DbResult::success() : conflictOn(t.def, c.image.rid);
}

DbResult updateRow(const Target& t, const ChangedRow& c, StoredRow& out) {
    const Dialect& d = t.db.dialect();
    QStringList sets;
    QVariantList params;
    for (int i = 0; i < t.def.fields.size(); ++i) {
        if (c.image.at(i) == c.stored.at(i)) continue;
        sets << d.quote(t.def.fields[i].name) + QStringLiteral(" = ?");
        params << storage::toStorage(t.def.fields[i], c.image.at(i));
    }
    out = {c.image.rid, c.image.rid, c.stored.version, 0};
    if (sets.isEmpty()) return DbResult::success();
    for (const auto& k : t.def.keys) {
        sets << d.quote(k.column) + QStringLiteral(" = ?");
        params << storage::text(k.compute(c.image));
    }
    DbResult r = storeOneRow(t, c,
                             QStringLiteral("UPDATE %1 SET %2, ver = ver + 1 WHERE rid = ? AND deleted = 0")
                                 .arg(t.table, sets.join(QStringLiteral(", "))),
                             params);
    if (r) out.version = versionAfter(t, c);
    return r;
}

DbResult deleteRow(const Target& t, const ChangedRow& c, StoredRow& out) {
    DbResult r = storeOneRow(t, c, QStringLiteral("UPDATE %1 SET deleted = 1, ver = ver + 1 WHERE rid = ? AND deleted = 0").arg(t.table), {});
    out = {c.image.rid, c.image.rid, r ? versionAfter(t, c) : 0, 0};
    return r;
}

DbResult insertOnce(const Target& t, const ChangedRow& c, StoredRow& out) {
    const Dialect& d = t.db.dialect();
    Row row = c.image;
    out = {c.image.rid, 0, 1, 0};
    if (!t.def.autoNumberField.isEmpty() && row.integer(t.def.autoNumberField) == 0) {
        // The new number is made inside the write transaction, so no other workstation can take it too.
        DbResult nr;
        QStringList highest{QStringLiteral("SELECT COALESCE(MAX(%1), 0) AS n FROM %2 WHERE deleted = 0")
                                .arg(d.quote(t.def.autoNumberField), t.table)};
        for (const auto& [table, field] : t.def.numberReferences)
            highest << QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE deleted = 0").arg(d.quote(field), d.quote(table));
        out.number = t.db.scalar(QStringLiteral("SELECT MAX(n) + 1 FROM (%1) AS highest")
                                     .arg(highest.join(QStringLiteral(" UNION ALL "))),
                                 {}, &nr)
                         .toLongLong();
        if (!nr) return nr;
        row.set(t.def.autoNumberField, out.number);
    }
    QStringList cols, marks;
    QVariantList params;
    for (int i = 0; i < t.def.fields.size(); ++i) {
        cols << d.quote(t.def.fields[i].name);
        marks << QStringLiteral("?");
        params << storage::toStorage(t.def.fields[i], row.at(i));
    }
    for (const auto& k : t.def.keys) {
        cols << d.quote(k.column);
        marks << QStringLiteral("?");
        params << storage::text(k.compute(row));
    }
    return runBound(t.db,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
                        .arg(t.table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), d.returningRowId()),
                    params, nullptr, &out.rid);
}

DbResult insertRow(const Target& t, const ChangedRow& c, StoredRow& out) {
    const Dialect& d = t.db.dialect();
    const bool numbered = !t.def.autoNumberField.isEmpty() && c.image.integer(t.def.autoNumberField) == 0;
    if (!numbered || d.markTry().isEmpty()) return insertOnce(t, c, out);
    // On a server two workstations may read the same highest number at once: the partial unique index lets
    // only one of them store it, and the other takes the next number after the first one's commit.
    constexpr int kTries = 20;
    DbResult r;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (DbResult m = t.db.exec(d.markTry()); !m) return m;
        r = insertOnce(t, c, out);
        if (r) return t.db.exec(d.keepTry());
        if (DbResult u = t.db.exec(d.undoTry()); !u) return u;
        if (r.kind != DbResult::Kind::Unique) return r;
    }
    return DbResult::busy(QStringLiteral("no free card number after %1 tries: %2").arg(kTries).arg(r.text));
}

// One statement for every row the change reaches; the rows of the change set are left out, because their
// images were given the change already and are stored as they are.
DbResult applySet(const Target& t, const SetChange& s, const QList<qint64>& leftOut, qint64* changed) {
    const Dialect& d = t.db.dialect();
    QString where = QStringLiteral("deleted = 0");
    QVariantList whereParams;
    appendFilterSql(d, t.def, s.filter, where, whereParams);
    QStringList differs, sets;
    QVariantList values;
    for (const auto& [index, value] : s.assignments) {
        const FieldDef& f = t.def.field(index);
        differs << d.quote(f.name) + QStringLiteral(" <> ?");
        sets << d.quote(f.name) + QStringLiteral(" = ?");
        values << storage::toStorage(f, value);
    }
    where += QStringLiteral(" AND (") + differs.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    whereParams << values;
    if (!leftOut.isEmpty()) {
        // Row ids are numbers this program made, written into the text so that any number of them fits.
        QStringList ids;
        for (qint64 rid : leftOut) ids << QString::number(rid);
        where += QStringLiteral(" AND rid NOT IN (%1)").arg(ids.join(QLatin1Char(',')));
    }
    if (t.stamp)
        if (DbResult h = history::recordSet(t.db, t.def, s, where, whereParams, *t.stamp); !h) return h;
    QVariantList params = values;
    params << whereParams;
    int affected = 0;
    DbResult r = runBound(t.db, QStringLiteral("UPDATE %1 SET %2, ver = ver + 1 WHERE %3").arg(t.table, sets.join(QStringLiteral(", ")), where),
                          params, &affected);
    if (r && changed) *changed += affected;
    return r;
}

DbResult applyTable(Database& db, const TableChanges& tc, std::vector<StoredRow>& stored, qint64* setRows,
                    const history::Stamp* stamp) {
    const Target t{db, *tc.def, db.dialect().quote(tc.def->name), tc.def->keepsHistory ? stamp : nullptr};
    QList<qint64> leftOut;
    // Stored rows first, so that the number of a card deleted here is free for a card added here.
    for (const auto& [rid, c] : tc.rows) {
        if (c.inserted) continue;
        StoredRow out;
        DbResult r = c.image.deleted ? deleteRow(t, c, out) : updateRow(t, c, out);
        if (r && t.stamp) r = history::recordRow(db, t.def, c, out, *t.stamp);
        if (!r) return r;
        stored.push_back(out);
        leftOut << rid;
    }
    // The door's present marks follow the check-in log: an edit that cleared one of them does not undo an entry.
    if (DbResult r = keepDoorMarks(db, tc); !r) return r;
    // Then the new rows in the order they were added (-1, -2, ...).
    for (auto it = tc.rows.rbegin(); it != tc.rows.rend(); ++it) {
        if (!it->second.inserted) continue;
        StoredRow out;
        DbResult r = insertRow(t, it->second, out);
        if (r && t.stamp) r = history::recordRow(db, t.def, it->second, out, *t.stamp);
        if (!r) return r;
        stored.push_back(out);
        leftOut << out.rid;
    }
    for (const SetChange& s : tc.sets) {
        DbResult r = applySet(t, s, leftOut, setRows);
        if (!r) return r;
    }
    if (DbResult r = closeDoorRounds(db, tc, QDateTime::currentDateTime()); !r) return r;
    return DbResult::success();
}

bool hasNumberLinks(const TableChanges& tc) {
    for (const auto& [rid, c] : tc.rows)
        if (c.numberOf && c.numberOf->rid != 0) return true;
    return false;
}

// Gives each linked row the number just made for the row it is tied to; again at every attempt, since a set
// that failed to store is stored again later with numbers made anew.
DbResult resolveNumberLinks(TableChanges& tc, const std::map<QString, std::vector<StoredRow>>& done) {
    for (auto& [rid, c] : tc.rows) {
        if (!c.numberOf || c.numberOf->rid == 0) continue;
        const NumberLink& link = *c.numberOf;
        qint64 number = 0;
        if (auto it = done.find(link.table); it != done.end())
            for (const StoredRow& s : it->second)
                if (s.previousRid == link.rid) number = s.number;
        if (number == 0)
            return DbResult::error(QStringLiteral("row %1 of %2 is tied to a new row of %3 that was not stored")
                                       .arg(rid).arg(tc.def->name, link.table));
        c.image.setAt(link.field, number);
    }
    return DbResult::success();
}

} // namespace

namespace {

const QString kOutcomeUnknown = QStringLiteral(
    "la connessione al server si è interrotta mentre la modifica veniva registrata e il server non ha ancora potuto "
    "dire se è stata registrata: confermare di nuovo quando il server risponde (non sarà registrata due volte).");

DbResult outcomeUnknown(const DbResult& why, const QString& setId) {
    return DbResult::cannotOpen(QStringLiteral("the outcome of change set %1 is not known: %2").arg(setId, why.text), 0)
        .saying(kOutcomeUnknown);
}

// Before anything else is stored: a set whose COMMIT lost its answer is looked up. Success when `set` is that
// same change and it was stored (what storing it made is handed back); a failure while it cannot be told.
std::optional<DbResult> settleUncertain(Database& db, ChangeSet& set, std::map<QString, std::vector<StoredRow>>* stored,
                                        qint64* setRows) {
    std::shared_ptr<UncertainCommit>& pending = db.uncertainCommit();
    if (!pending) return std::nullopt;
    DbResult why;
    switch (commitmarks::lookUp(db, pending->set.id, &why)) {
    case commitmarks::Outcome::Unknown: return outcomeUnknown(why, pending->set.id);
    case commitmarks::Outcome::NotStored: pending.reset(); return std::nullopt;
    case commitmarks::Outcome::Stored: break;
    }
    const std::shared_ptr<UncertainCommit> earlier = std::move(pending);
    pending.reset();
    if (commitmarks::sameChanges(earlier->set, set)) {
        if (stored) *stored = earlier->done;
        if (setRows) *setRows = earlier->setRows;
        return DbResult::success();
    }
    // Something else is confirmed now: the earlier change is stored, and this one was based on what it replaced.
    const QString table = earlier->set.tables.empty() ? QString() : earlier->set.tables.begin()->first;
    return DbResult::conflictIn(table, QStringLiteral("change set %1, whose answer was lost, was stored after all")
                                           .arg(earlier->set.id));
}

} // namespace

DbResult apply(Database& db, ChangeSet& set, std::map<QString, std::vector<StoredRow>>* stored, qint64* setRows) {
    if (setRows) *setRows = 0;
    if (set.empty()) return DbResult::success();
    if (std::optional<DbResult> settled = settleUncertain(db, set, stored, setRows)) return *settled;
    DbResult r = db.beginWrite();
    if (!r) return r;
    auto fail = [&](const DbResult& why) {
        db.rollbackWrite();
        if (stored) stored->clear();
        if (setRows) *setRows = 0;
        return why;
    };
    // The checks see storage as it stands now, before anything of this set is in it.
    for (const auto& [name, tc] : set.tables)
        for (const CommitCheck& check : tc.checks)
            if (DbResult c = check(db); !c) return fail(c);
    std::map<QString, std::vector<StoredRow>> done;
    // The history of the set is written with it, stamped once for all its rows.
    std::optional<history::Stamp> stamp;
    if (db.keepsHistory()) stamp = history::stampOf(db, set);
    // Tables whose rows take numbers made for other tables' new rows come after those.
    for (const bool linked : {false, true}) {
        for (auto& [name, tc] : set.tables) {
            if (tc.empty() || hasNumberLinks(tc) != linked) continue;
            if (linked && !(r = resolveNumberLinks(tc, done))) return fail(r);
            r = applyTable(db, tc, done[name], setRows, stamp ? &*stamp : nullptr);
            if (!r) return fail(r);
        }
    }
    // On a server the set leaves its mark in the same transaction, for the case that COMMIT's answer is lost.
    if (db.isPostgreSql() && !(r = commitmarks::write(db, set.id))) return fail(r);
    r = db.commitWrite();
    if (!r && db.isPostgreSql() && db.connectionLost()) {
        // Sent, perhaps stored, the answer lost: the mark says which.
        DbResult why;
        switch (commitmarks::lookUp(db, set.id, &why)) {
        case commitmarks::Outcome::Stored: r = DbResult::success(); break;
        case commitmarks::Outcome::NotStored:
            r.text += QStringLiteral(" (change set %1 not stored)").arg(set.id);
            break;
        case commitmarks::Outcome::Unknown:
            db.uncertainCommit() = std::make_shared<UncertainCommit>(UncertainCommit{set, done, setRows ? *setRows : 0});
            r = outcomeUnknown(why, set.id);
            break;
        }
    }
    if (!r) return fail(r);
    if (stored) *stored = std::move(done);
    return DbResult::success();
}

} // namespace changes
} // namespace zev
