/*
 * Clears one event's slot on the whole card file by setting its three fields to 0 inside a
 * transaction. The outcome is decided in two places, the update and the end of the transaction,
 * and both failures roll back.
 */
#include "events/event_reset.h"

#include "events/global_settings.h"
#include "infobase/transactions/data_session.h"
#include "infobase/tables/filter.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/table.h"

namespace zev {

QStringList eventResetFields(int event) {
    if (event < 1 || event > kEventCount) return {};
    const QString nn = schema::slotNumber(event);
    // Event 3 gives "e03", "ce03" and "np03".
    return {fields::contatto::e + nn, fields::contatto::ce + nn, fields::contatto::np + nn};
}

DbResult resetEventOnCards(DataSession& session, Table& cards, int event, qint64* changed) {
    if (changed) *changed = 0;
    const QStringList fields = eventResetFields(event);
    // An event outside the range stops here, before a transaction is opened.
    if (fields.isEmpty()) return DbResult::error(QStringLiteral("there is no event %1").arg(event));
    QList<QPair<QString, QVariant>> assignments;
    for (const QString& field : fields)
        assignments.append({field, 0});

    session.begin();
    // An empty filter: the reset is for the whole card file, not for the cards the form happens to show.
    DbResult r = cards.updateAll(Filter(), assignments, changed);
    if (!r) {
        session.rollback();
        // The update may already have written a count, which no longer holds after the rollback.
        if (changed) *changed = 0;
        return r;
    }
    r = session.end();
    if (!r) {
        session.rollback();
        if (changed) *changed = 0;
    }
    return r;
}

} // namespace zev
