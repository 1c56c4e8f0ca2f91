#pragma once
// The wait of the start-up while another workstation holds the information base alone: the wait window is
// shown, and every window keeps painting between the short tries, so that the program is seen waiting and
// never looks frozen.
#include "infobase/connection/opening_wait.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace zev {

struct Session;
class WaitWindow;

class OpeningWaitWindow final : public OpeningWait {
public:
    OpeningWaitWindow(const Session& session, QWidget* parent);
    ~OpeningWaitWindow() override;
    OpeningWaitWindow(const OpeningWaitWindow&) = delete;
    OpeningWaitWindow& operator=(const OpeningWaitWindow&) = delete;

    void pause(int ms) override;
    void done() override;

    static QString text();

private:
    const Session& m_session;
    QPointer<QWidget> m_parent;
    QPointer<WaitWindow> m_window;
};

} // namespace zev
