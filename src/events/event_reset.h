#pragma once
// The reset of an event across the card file: the invitation, the positive confirmation and the number of
// persons of one event slot set to 0 on every card, so that the slot can serve a new event. The negative
// confirmation, the date, the note and the presence mark of the slot stay as they are.
#include "infobase/result.h"

#include <QStringList>

namespace zev {

class DataSession;
class Table;

// "eNN", "ceNN", "npNN" for event 1..10; empty outside.
QStringList eventResetFields(int event);

// Clears those fields on every card not marked deleted, whatever filter the cursor `cards` has in force, as one
// nested transaction of `session` (the session `cards` belongs to). Inside an outer transaction the reset waits
// in its change set as one operation and is stored by the outermost end, or dropped by a rollback; failed, no
// card has changed.
// `changed` receives the number of cards that held something to clear.
DbResult resetEventOnCards(DataSession& session, Table& cards, int event, qint64* changed = nullptr);

} // namespace zev
