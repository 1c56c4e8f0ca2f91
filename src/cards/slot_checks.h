#pragma once
// The checks made on the event slots of a card when its modification is confirmed: an answer is either positive
// or negative, and a positive answer says how many persons come. Only the slots of events 1 to 5 are checked.
#include "core/event_count.h"

#include <QString>

namespace zev {

class Row;

inline constexpr int kEvents = kEventCount;
inline constexpr int kCheckedEvents = 5;

// The message of the first slot check that the card fails, or an empty text when it passes them all.
QString slotCheckMessage(const Row& card);

// The message for a date typed into the date box of event 1..10 that is no real date.
QString invalidSlotDateMessage(int event);

} // namespace zev
