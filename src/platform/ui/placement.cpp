/*
 * Places a window by subtracting the centre of its own rectangle from the centre of the target
 * area; without a valid area nothing moves.
 */
#include "platform/ui/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zev {

void centreOver(QWidget* window, const QWidget* anchor) {
    const QWidget* over = anchor ? anchor->window() : nullptr;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = over ? over->frameGeometry() : (screen ? screen->availableGeometry() : QRect());
    if (area.isValid()) window->move(area.center() - window->rect().center());
}

} // namespace zev
