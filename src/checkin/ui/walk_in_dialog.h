#pragma once
// The little the door asks of a walk-in without a card: surname, name, organisation.
#include "checkin/walk_in.h"

#include <optional>

class QWidget;

namespace zev {

// Asks for the walk-in; nothing when the person cancelled or left the surname empty.
std::optional<checkin::WalkIn> askWalkIn(QWidget* parent);

} // namespace zev
