#pragma once
// Buttons whose caption is only their access key ("Alt+X") say in words what they do.
class QAbstractButton;
class QString;

namespace zev {

// `words` becomes the button's tool tip, for the mouse, and its accessible name and description, for a screen
// reader; the caption stays the key.
void sayInWords(QAbstractButton* button, const QString& words);

} // namespace zev
