#pragma once
// The three dialogs every part of the system shares: the wait window, the confirmation and the about box.
#include "shell/environment.h"

#include <QString>

class QWidget;

namespace zev {

struct Session;
class WaitWindow;

// Opens the wait window `infomsg` with `text`, centred and above all other windows, and paints it at once so
// that it is seen before the caller's long operation starts. It stays open until closeInfomsg().
WaitWindow* infomsg(const QString& text, const Session& session, QWidget* parent = nullptr);
// Closes every open wait window; nothing happens when none is open.
void closeInfomsg();

// The wait window for the work of the layers below the forms, which know only the WaitIndicator.
class WaitWindowIndicator final : public WaitIndicator {
public:
    WaitWindowIndicator(const Session& session, QWidget* parent) : m_session(session), m_parent(parent) {}
    void showWait(const QString& text) override { infomsg(text, m_session, m_parent); }
    void hideWait() override { closeInfomsg(); }

private:
    const Session& m_session;
    QWidget* m_parent;
};

// Asks `text` in the modal confirmation dialog; SUCCESS when the user confirmed, FAIL otherwise.
int decision(QWidget* parent, const QString& text, const Session& session);

// Shows the modal about box `sigillum` until it is closed.
void sigillum(QWidget* parent, const Session& session, const QString& organisation);

} // namespace zev
