#pragma once
// A transient notice: a small frameless window above all others that closes itself when its time is up
// or when a key is pressed anywhere in the program, and never takes the focus from the form below it.
#include <QWidget>

class QTimer;

namespace zev {

class NoticeWindow : public QWidget {
public:
    NoticeWindow(const QString& title, const QString& text, int timeoutMs, QWidget* anchor = nullptr);
    ~NoticeWindow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QTimer* m_timer;
};

} // namespace zev
