#pragma once
// The wait window `infomsg`: a frameless window above all others that tells the user to wait while a long
// operation runs. It never closes by itself; the caller closes it when the operation has ended.
#include "shell/wait_animation.h"

#include <QPoint>
#include <QWidget>

class QLabel;
class QTimer;

namespace zev {

class WaitWindow : public QWidget {
public:
    WaitWindow(const QString& text, const QString& vrelease, QWidget* parent = nullptr);

    // One tick of the heading; the window's timer calls it every 200 milliseconds.
    void step();
    const WaitAnimation& animation() const { return m_animation; }
    QTimer* timer() const { return m_timer; }

protected:
    // Without a title bar, the window is moved by dragging it anywhere.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    WaitAnimation m_animation;
    QLabel* m_heading = nullptr;
    QTimer* m_timer;
    QPoint m_dragOffset;
};

} // namespace zev
