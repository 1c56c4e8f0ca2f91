#pragma once
// What a screen reader finds in a window: its accessibility tree walked through QAccessible, as the desktop's
// accessibility bus hands it on. Every control a person can reach with the keyboard must say its name.
#include <QString>
#include <QStringList>

class QAccessibleInterface;
class QWidget;

namespace zev::test {

// The focusable controls of `window` (shown ones, disabled or not) whose accessible name is empty, each as its
// path of object names (or class names) from the window down, with its role.
QStringList unnamedFocusableControls(QWidget* window);
// The same for any accessible object and what lies below it.
QStringList unnamedFocusableControls(QAccessibleInterface* root);
// The names that more than one focusable control of `window` answers, each with the paths of the controls that
// answer it, so that a screen reader's listing of the window tells them apart. The cells of a grid, read with their
// row and column, are left out.
QStringList sharedNames(QWidget* window);
// How many focusable controls the walk met (for a message that says how much was looked at).
int focusableControlCount(QWidget* window);

} // namespace zev::test
