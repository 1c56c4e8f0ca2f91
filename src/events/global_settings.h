#pragma once
// The global settings: the one row of gmemory that every workstation shares, with the organisation's name
// and the names of the ten events whose state every card keeps in its event slots.
#include "core/event_count.h"

#include <QString>
#include <array>

namespace zev {

class InfoBase;
class Table;

struct GlobalSettings {
    QString orga;                            // name of the organisation
    std::array<QString, kEventCount> events; // de01 .. de10, as stored
    QString country;                         // hcountry: the office's own, printed on no address in it

    bool operator==(const GlobalSettings&) const = default;
};

// "de01" .. "de10"; empty outside 1..10.
QString eventNameField(int event);
// The width the store keeps for a settings field ("orga", "de01", ...), which the editing fields respect.
int globalSettingsWidth(const QString& field);

// The values of the current row of gmemory; blank values when it stands on no row.
GlobalSettings readGlobalSettings(const Table& gmemory);
// Writes the values into the buffered row, without storing them; false when there is no row to write into.
bool bufferGlobalSettings(Table& gmemory, const GlobalSettings& settings);
// Reads the settings row again, since another workstation may have changed it since this one last read it,
// opening the session's gmemory when it is not open yet. Answers that table on its row (nullptr when it cannot be
// opened); a read that fails leaves the row as it was read before.
Table* refreshGlobalSettings(InfoBase& infoBase);
// The name of event 1..10 as it is shown (a card's check box caption, a heading): without surrounding blanks.
QString eventName(const Table& gmemory, int event);

} // namespace zev
