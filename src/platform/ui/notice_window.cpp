/*
 * Builds a small window from a title and a text, centres it and starts a one-shot timer. The
 * timer, a mouse click and a key press all end in close(), which also deletes the window. Keys are
 * seen through an event filter on the whole application, installed by the constructor and removed
 * by the destructor.
 */
#include "platform/ui/notice_window.h"

#include "platform/line_breaks.h"
#include "platform/ui/placement.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace zev {

NoticeWindow::NoticeWindow(const QString& title, const QString& text, int timeoutMs, QWidget* anchor)
    : QWidget(anchor, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("notice"));
    // Because closing deletes the object, it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* titleLabel = new QLabel(title, frame);
    titleLabel->setObjectName(QStringLiteral("noticeTitle"));
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    titleLabel->setVisible(!title.isEmpty());
    auto* textLabel = new QLabel(withLineFeeds(text), frame);
    textLabel->setObjectName(QStringLiteral("noticeText"));

    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(titleLabel);
    inner->addWidget(textLabel);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // The final size must be known before centring, which works from the window's rectangle.
    adjustSize();

    centreOver(this, anchor);

    m_timer->setObjectName(QStringLiteral("noticeTimer"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(qMax(0, timeoutMs));
    connect(m_timer, &QTimer::timeout, this, &QWidget::close);
    m_timer->start();
    qApp->installEventFilter(this);
}

NoticeWindow::~NoticeWindow() {
    qApp->removeEventFilter(this);
}

// The key is not swallowed: the base class result lets it travel on to its receiver.
bool NoticeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) close();
    return QWidget::eventFilter(watched, event);
}

void NoticeWindow::mousePressEvent(QMouseEvent* event) {
    close();
    QWidget::mousePressEvent(event);
}

} // namespace zev
