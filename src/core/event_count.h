#pragma once
// How many events every card carries a state for.
#include "infobase/tables/schema.h"

namespace zev {

inline constexpr int kEventCount = schema::kEventCount;

} // namespace zev
