/*
 * Fits a fixed text colour to a widget's current palette.
 */
#include "platform/ui/program_colours.h"

#include "platform/contrast.h"

#include <QPalette>
#include <QWidget>

namespace zev::colours {

QString textOnWindow(const char* own, const QWidget* widget) {
    const QPalette& palette = widget->palette();
    // The returned name is a snapshot: after a palette change, call again.
    return readableOn(QColor(QLatin1String(own)), palette.color(QPalette::Window), palette.color(QPalette::WindowText))
        .name();
}

} // namespace zev::colours
