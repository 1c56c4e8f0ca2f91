#include "shell/ui/opening_wait_window.h"

#include "shell/ui/common_dialogs.h"
#include "shell/ui/wait_window.h"

#include <QEventLoop>
#include <QTimer>

namespace zev {

OpeningWaitWindow::OpeningWaitWindow(const Session& session, QWidget* parent) : m_session(session), m_parent(parent) {}

OpeningWaitWindow::~OpeningWaitWindow() {
    done();
}

QString OpeningWaitWindow::text() {
    return QStringLiteral("Base Informativa in uso esclusivo da un'altra stazione di lavoro:\rattesa in corso ...");
}

void OpeningWaitWindow::pause(int ms) {
    if (!m_window) m_window = infomsg(text(), m_session, m_parent);
    // The windows paint and the timers run meanwhile; what the user types waits until the base is open.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void OpeningWaitWindow::done() {
    if (m_window) m_window->close();
}

} // namespace zev
