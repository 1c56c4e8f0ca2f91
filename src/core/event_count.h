#pragma once
// How many events every card carries a state for.
namespace zev {

inline constexpr int kEventCount = 10;

} // namespace zev
