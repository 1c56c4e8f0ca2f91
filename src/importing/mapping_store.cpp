/*
 * Stores column mappings by name in the information base and finds them again, by exact name or by
 * whether they fit a file's headings. Each function opens its own cursor through mapsTable, whose
 * name order serves both the walks and the seeks.
 */
#include "importing/mapping_store.h"

#include "importing/field_mapping.h"

#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/table.h"

#include <memory>

namespace zev::importing {

namespace m = fields::importMaps;

namespace {
// Null when no base is open. The order must be set here, because the callers seek by name without
// setting one.
std::unique_ptr<Table> mapsTable(InfoBase& infoBase) {
    if (!infoBase.container()) return nullptr;
    auto t = std::make_unique<Table>(infoBase.session(), *infoBase.container(), schema::importMaps());
    t->setOrder(QStringLiteral("mname"));
    return t;
}
} // namespace

QStringList mappingNames(InfoBase& infoBase, DbResult* result) {
    QStringList out;
    if (result) *result = DbResult::success();
    std::unique_ptr<Table> t = mapsTable(infoBase);
    if (!t) return out;
    for (bool on = t->first(); on; on = t->next()) out << t->text(m::mname).trimmed();
    if (result && t->readFailed()) *result = t->lastError();
    return out;
}

std::optional<QString> savedMapping(InfoBase& infoBase, const QString& name, DbResult* result) {
    if (result) *result = DbResult::success();
    std::unique_ptr<Table> t = mapsTable(infoBase);
    if (!t || name.trimmed().isEmpty()) return std::nullopt;
    // A false seek means either no such name or a failed read; only the second is reported through
    // result.
    if (!t->seek(name)) {
        if (result && t->readFailed()) *result = t->lastError();
        return std::nullopt;
    }
    return t->text(m::mdef);
}

QString fittingMapping(InfoBase& infoBase, const QStringList& headings) {
    std::unique_ptr<Table> t = mapsTable(infoBase);
    if (!t) return {};
    // Where several mappings fit, the first in name order wins.
    for (bool on = t->first(); on; on = t->next())
        if (mappingFits(t->text(m::mdef), headings)) return t->text(m::mname).trimmed();
    return {};
}

// The length is checked after trimming, against the width in the schema, so blanks around a name
// do not count.
DbResult saveMapping(InfoBase& infoBase, const QString& name, const QString& text) {
    const QString trimmed = name.trimmed();
    const int width = schema::importMaps().field(schema::importMaps().fieldIndex(m::mname)).width;
    if (trimmed.isEmpty() || trimmed.size() > width)
        return DbResult::refused(tables::importMaps, m::mname,
                                 QStringLiteral("Il nome dello schema va da 1 a %1 caratteri.").arg(width),
                                 QStringLiteral("mapping name refused"));
    std::unique_ptr<Table> t = mapsTable(infoBase);
    if (!t) return DbResult::error(QStringLiteral("no information base open"));
    // A name already present leaves the cursor on its row, and only the definition is replaced.
    // The failed read is ruled out before appending, or an unreadable table could gain a second
    // row of that name.
    if (!t->seek(trimmed)) {
        if (t->readFailed()) return t->lastError();
        t->append();
        t->setValue(m::mname, trimmed);
    }
    t->setValue(m::mdef, text);
    return t->commit();
}

} // namespace zev::importing
