#pragma once
// Where the system's small windows appear: centred over the window they belong to, or on the screen.
class QWidget;

namespace zev {

// Moves `window` (already at its final size) to the centre of `anchor`'s window, or of the primary screen
// when there is no anchor.
void centreOver(QWidget* window, const QWidget* anchor);

} // namespace zev
