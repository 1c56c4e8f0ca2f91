/*
 * Moves the shared settings between the gmemory row and a GlobalSettings value, and finds event
 * names in that row. refreshGlobalSettings brings the row up to date first; reading and buffering
 * then work on whatever row the table stands on. Storing the buffered changes is left to the
 * caller.
 */
#include "events/global_settings.h"

#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/table.h"

namespace zev {

namespace {

const QString kOrga = fields::gmemory::orga;
const QString kCountry = fields::gmemory::hcountry;

// Writes one field only when it differs, so that an unchanged row stays unchanged in the buffer.
void setIfChanged(Table& gmemory, const QString& field, const QString& value) {
    if (gmemory.text(field) != value) gmemory.setValue(field, value);
}

} // namespace

QString eventNameField(int event) {
    if (event < 1 || event > kEventCount) return {};
    return fields::gmemory::de + schema::slotNumber(event);
}

int globalSettingsWidth(const QString& field) {
    const TableDef& def = schema::gmemory();
    const int index = def.fieldIndex(field);
    // A field the table does not define has width 0.
    return index < 0 ? 0 : def.field(index).width;
}

GlobalSettings readGlobalSettings(const Table& gmemory) {
    GlobalSettings s;
    if (!gmemory.onRow()) return s;
    s.orga = gmemory.text(kOrga);
    s.country = gmemory.text(kCountry);
    // Events count from 1 and the array from 0: event 10, field "de10", goes to events[9].
    for (int e = 1; e <= kEventCount; ++e)
        s.events[e - 1] = gmemory.text(eventNameField(e));
    return s;
}

bool bufferGlobalSettings(Table& gmemory, const GlobalSettings& s) {
    if (!gmemory.onRow()) return false;
    setIfChanged(gmemory, kOrga, s.orga);
    setIfChanged(gmemory, kCountry, s.country);
    for (int e = 1; e <= kEventCount; ++e)
        setIfChanged(gmemory, eventNameField(e), s.events[e - 1]);
    return true;
}

Table* refreshGlobalSettings(InfoBase& infoBase) {
    Table* gmemory = infoBase.open(tables::gmemory);
    if (!gmemory) return nullptr;
    // A table already on its row is read again in place; one that stands on no row is moved to the
    // first.
    if (gmemory->onRow())
        gmemory->refresh();
    else
        gmemory->first();
    return gmemory;
}

QString eventName(const Table& gmemory, int event) {
    const QString field = eventNameField(event);
    // An event outside 1..10 has no field name, so it ends here with an empty name, as does a
    // table without a row.
    if (field.isEmpty() || !gmemory.onRow()) return {};
    return gmemory.text(field).trimmed();
}

} // namespace zev
