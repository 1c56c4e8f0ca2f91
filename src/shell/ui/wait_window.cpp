/*
 * Builds the wait panel and animates its heading from a timer. Each timeout advances the
 * WaitAnimation and copies its text into the label, so the dots move only while the event loop
 * runs. The two mouse handlers share m_dragOffset: a press stores it, and a move uses it to place
 * the window.
 */
#include "shell/ui/wait_window.h"

#include "platform/line_breaks.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace zev {

WaitWindow::WaitWindow(const QString& text, const QString& vrelease, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("infomsg"));
    // Closing the window also deletes it, so it must be created with new, and a plain pointer to
    // it is dead after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);

    m_heading = new QLabel(m_animation.heading(), frame);
    m_heading->setObjectName(QStringLiteral("heading"));
    m_heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    m_heading->setFont(headingFont);
    // The widest heading sets the width, so that the dots do not make the window jitter.
    m_heading->setMinimumWidth(QFontMetrics(headingFont).horizontalAdvance(WaitAnimation::headingOf(3)) + 24);

    auto* message = new QLabel(withLineFeeds(text), frame);
    message->setObjectName(QStringLiteral("message"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);

    auto* version = new QLineEdit(vrelease, frame);
    version->setObjectName(QStringLiteral("vrelease"));
    version->setAccessibleName(QStringLiteral("Versione del programma"));
    version->setReadOnly(true);
    // Read-only alone would still let the field take the focus; disabled, it cannot.
    version->setEnabled(false);
    version->setAlignment(Qt::AlignCenter);

    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(18, 14, 18, 14);
    inner->addWidget(m_heading);
    inner->addWidget(message);
    inner->addWidget(version);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setMinimumWidth(360);

    m_timer->setInterval(WaitAnimation::intervalMs);
    connect(m_timer, &QTimer::timeout, this, &WaitWindow::step);
    m_timer->start();
}

void WaitWindow::step() {
    m_animation.step();
    m_heading->setText(m_animation.heading());
}

void WaitWindow::mousePressEvent(QMouseEvent* event) {
    // The offset runs from the window's corner to the pointer: a press at (510, 320) on a window
    // at (500, 300) stores (10, 20), and a move to (530, 330) then puts the corner at (520, 310).
    if (event->button() == Qt::LeftButton) m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void WaitWindow::mouseMoveEvent(QMouseEvent* event) {
    // A move event reports held buttons in buttons(); its button() is always NoButton.
    if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

} // namespace zev
