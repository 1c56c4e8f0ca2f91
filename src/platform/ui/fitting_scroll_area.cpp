#include "platform/ui/fitting_scroll_area.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>

namespace zev {

namespace {

// What a dialog keeps besides its scrolled contents (buttons, margins, the title bar), as a share of the screen.
constexpr double kScreenShare = 0.75;

} // namespace

FittingScrollArea::FittingScrollArea(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // The area itself is no stop for Tab; the control that gets the focus is scrolled into view.
    setFocusPolicy(Qt::NoFocus);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && widget() && widget()->isAncestorOf(now)) ensureWidgetVisible(now);
    });
}

QSize FittingScrollArea::sizeHint() const {
    if (!widget()) return QScrollArea::sizeHint();
    QSize wanted = widget()->sizeHint() + QSize(2 * frameWidth(), 2 * frameWidth());
    const QScreen* shown = screen();
    if (!shown) return wanted;
    const QSize room = shown->availableGeometry().size() * kScreenShare;
    if (wanted.height() > room.height()) {
        wanted.setHeight(room.height());
        // Room for the scroll bar, so that the width needs none of its own.
        wanted.rwidth() += verticalScrollBar()->sizeHint().width();
    }
    if (wanted.width() > room.width()) wanted.setWidth(room.width());
    return wanted;
}

} // namespace zev
