/*
 * Recomputes the key columns of stored rows and writes back the rows whose keys differ. It walks
 * the table in batches by rising rid: a select fills `changes`, and the updates run once that
 * select has ended. The first database error ends the work and is returned; updates already made
 * are not undone here.
 */
#include "infobase/tables/key_columns.h"

#include "infobase/connection/database.h"
#include "infobase/tables/row.h"
#include "infobase/tables/storage_values.h"

namespace zev {

DbResult recomputeKeys(Database& db, const TableDef& def, KeySelection which) {
    QList<KeyColumn> keys;
    for (const auto& k : def.keys)
        if (which == KeySelection::All || k.indexed) keys << k;
    if (keys.isEmpty()) return DbResult::success();
    const Dialect& d = db.dialect();
    // A field that several keys share is read once.
    QStringList sources;
    for (const auto& k : keys)
        for (const QString& s : k.sources)
            if (!sources.contains(s)) sources << s;
    QList<int> sourceFields;
    for (const QString& s : sources) sourceFields << def.fieldIndex(s);
    QStringList selected{QStringLiteral("rid")};
    for (const QString& s : sources) selected << d.quote(s);
    for (const auto& k : keys) selected << d.quote(k.column);
    const QString readText = QStringLiteral("SELECT %1 FROM %2 WHERE rid > ? ORDER BY rid LIMIT 5000")
                                 .arg(selected.join(QStringLiteral(", ")), d.quote(def.name));
    QStringList sets;
    for (const auto& k : keys) sets << d.quote(k.column) + QStringLiteral(" = ?");
    const QString writeText =
        QStringLiteral("UPDATE %1 SET %2 WHERE rid = ?").arg(d.quote(def.name), sets.join(QStringLiteral(", ")));
    qint64 last = 0;
    for (;;) {
        struct Change {
            qint64 rid;
            QStringList keys;
        };
        std::vector<Change> changes;
        int read = 0;
        // One Row serves the whole batch: the source fields are overwritten for each row and the
        // others stay blank, so a `compute` may rely only on the fields named in its `sources`.
        Row row(&def);
        DbResult r = db.select(readText, {last}, [&](const Database::RowReader& q) {
            ++read;
            last = q.integer(0);
            for (int i = 0; i < sourceFields.size(); ++i) {
                const int f = sourceFields[i];
                row.setAt(f, storage::fromStorage(def.field(f), q.text(1 + i)));
            }
            Change c{last, {}};
            bool differs = false;
            // The columns run rid, sources, keys. For cagenda, with one source and two keys, the
            // stored keys are columns 2 and 3.
            for (int k = 0; k < keys.size(); ++k) {
                c.keys << keys[k].compute(row);
                if (c.keys.last() != q.text(1 + int(sources.size()) + k)) differs = true;
            }
            if (differs) changes.push_back(std::move(c));
        });
        if (!r) return r;
        for (const Change& c : changes) {
            QVariantList params;
            for (const QString& k : c.keys) params << storage::text(k);
            params << c.rid;
            if (DbResult written = db.exec(writeText, params); !written) return written;
        }
        // A batch of fewer than 5000 rows does not end the loop; the empty one after it does.
        if (read == 0) break;
    }
    return DbResult::success();
}

} // namespace zev
