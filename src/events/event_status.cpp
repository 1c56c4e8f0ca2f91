#include "events/event_status.h"

#include "infobase/infobase.h"
#include "infobase/schema.h"

namespace zev {

EventStatus eventCounts(Database& db, int event, DbResult* result) {
    EventStatus status;
    if (event < 1 || event > 10) {
        if (result) *result = DbResult::error(QStringLiteral("no event %1").arg(event));
        return status;
    }
    const Dialect& d = db.dialect();
    const QString nn = schema::slotNumber(event);
    // Only invited cards take part in the sums; COALESCE gives 0 where no card is invited.
    const QString sqlText =
        QStringLiteral("SELECT count(*), COALESCE(SUM(%1), 0), COALESCE(SUM(%2), 0), COALESCE(SUM(%3), 0) "
                       "FROM %4 WHERE deleted = 0 AND %5 = 1")
            .arg(d.quote(QStringLiteral("ce") + nn), d.quote(QStringLiteral("cn") + nn),
                 d.quote(QStringLiteral("np") + nn), d.quote(QStringLiteral("contatto")),
                 d.quote(QStringLiteral("e") + nn));
    const DbResult r = db.select(sqlText, {}, [&](const Database::RowReader& row) {
        status.invited = row.integer(0);
        status.positive = row.integer(1);
        status.negative = row.integer(2);
        status.participants = row.integer(3);
    });
    if (result) *result = r;
    return status;
}

QString eventNameOf(const Row& gmemory, int event) {
    if (gmemory.isNull() || event < 1 || event > 10) return {};
    return gmemory.text(QStringLiteral("de") + schema::slotNumber(event)).trimmed();
}

EventStatus readEventStatus(InfoBase& infoBase, int event, DbResult* result) {
    Database* db = infoBase.container();
    if (!db) {
        if (result) *result = DbResult::error(QStringLiteral("the information base is not open"));
        return {};
    }
    EventStatus status = eventCounts(*db, event, result);
    if (Table* gmemory = infoBase.open(QStringLiteral("gmemory"))) {
        // Another workstation may have renamed the event since this one last read the settings.
        if (gmemory->onRow())
            gmemory->refresh();
        else
            gmemory->first();
        status.name = eventNameOf(gmemory->row(), event);
    }
    return status;
}

} // namespace zev
