/*
 * Gathers the counts of one event and, in readEventStatus, its current name. The counts come from
 * a single query, and `result` reports on them alone: a name that cannot be read simply stays
 * empty.
 */
#include "events/event_status.h"

#include "events/global_settings.h"
#include "infobase/queries/card_queries.h"
#include "infobase/infobase.h"

namespace zev {

EventStatus eventCounts(Database& db, int event, DbResult* result) {
    const EventTotals totals = eventTotals(db, event);
    if (result) *result = totals.result;
    EventStatus status;
    // A failed query leaves every count at 0, so only `result` tells it from an event without
    // guests.
    if (!totals.result) return status;
    status.invited = totals.invited;
    status.positive = totals.positive;
    status.negative = totals.negative;
    status.participants = totals.participants;
    return status;
}

EventStatus readEventStatus(InfoBase& infoBase, int event, DbResult* result) {
    Database* db = infoBase.container();
    if (!db) {
        if (result) *result = DbResult::error(QStringLiteral("the information base is not open"));
        return {};
    }
    EventStatus status = eventCounts(*db, event, result);
    // Another workstation may have renamed the event since this one last read the settings.
    if (const Table* gmemory = refreshGlobalSettings(infoBase)) status.name = eventName(*gmemory, event);
    return status;
}

} // namespace zev
