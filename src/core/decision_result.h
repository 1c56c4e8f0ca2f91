#pragma once
// Answers of the confirmation dialog. Callers preset FAIL and act only on SUCCESS, so that a dialog that
// never answered leaves everything as it was.
namespace zev {

constexpr int SUCCESS = 0;
constexpr int FAIL = 1;

} // namespace zev
