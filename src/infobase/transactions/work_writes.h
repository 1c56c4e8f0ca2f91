#pragma once
// Small pieces the store's work files share: the placeholders of a statement and one write transaction around a step.
#include "infobase/connection/database.h"
#include "infobase/result.h"

#include <QString>
#include <QStringList>

namespace zev {

// "?, ?, ..." for `count` values.
inline QString placeholders(qsizetype count) {
    QStringList out;
    for (qsizetype i = 0; i < count; ++i) out << QStringLiteral("?");
    return out.join(QStringLiteral(", "));
}

// Runs `step` inside one write transaction of `db`, committed when it succeeds and rolled back when it fails.
template <typename Step> DbResult inWrite(Database& db, Step step) {
    DbResult r = db.beginWrite();
    if (!r) return r;
    r = step();
    if (r)
        r = db.commitWrite();
    else
        db.rollbackWrite();
    return r;
}

} // namespace zev
