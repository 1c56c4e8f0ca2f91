#include "events/event_status.h"

#include "infobase/card_queries.h"
#include "infobase/infobase.h"
#include "infobase/schema.h"

namespace zev {

EventStatus eventCounts(Database& db, int event, DbResult* result) {
    const EventTotals totals = eventTotals(db, event);
    if (result) *result = totals.result;
    EventStatus status;
    if (!totals.result) return status;
    status.invited = totals.invited;
    status.positive = totals.positive;
    status.negative = totals.negative;
    status.participants = totals.participants;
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
