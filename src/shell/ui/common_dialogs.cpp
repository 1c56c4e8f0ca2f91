/*
 * Opens the shared dialogs with values taken from the session. The wait window is created on the
 * heap and left open for the caller, while the other two live on the stack and block in exec().
 * Opening and closing the wait window share no pointer: the close searches by object name.
 */
#include "shell/ui/common_dialogs.h"

#include "platform/ui/placement.h"
#include "core/session.h"
#include "shell/ui/about_box.h"
#include "shell/ui/decision_dialog.h"
#include "shell/ui/wait_window.h"

#include <QApplication>

namespace zev {

WaitWindow* infomsg(const QString& text, const Session& session, QWidget* parent) {
    auto* window = new WaitWindow(text, session.vrelease, parent);
    window->adjustSize();
    centreOver(window, parent);
    window->show();
    window->raise();
    // The caller's operation holds the event loop; without this the window would appear only afterwards.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return window;
}

void closeInfomsg() {
    // The list is a copy, so a window that goes away on closing does not upset the loop.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (window->objectName() == QLatin1String("infomsg")) window->close();
}

int decision(QWidget* parent, const QString& text, const Session& session) {
    DecisionDialog dialog(text, session.gs_imago, parent);
    dialog.exec();
    return dialog.answer();
}

void sigillum(QWidget* parent, const Session& session, const QString& organisation) {
    AboutBox box(session.gs_imago, organisation, parent);
    box.exec();
}

} // namespace zev
