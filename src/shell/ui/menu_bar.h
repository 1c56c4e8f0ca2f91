#pragma once
// DBMCT: puts the menu bar of a menu context on the main window and runs the chosen bars' commands through
// the CommandRegistry and the session driver's ManagerControl. The buttons of the manager form in the window
// own their access keys: a pad shows its underlined letter, and answers Alt and that letter, only while no
// visible button of the form uses the same letter.
#include "shell/command_registry.h"
#include "shell/manager_control.h"
#include "shell/menu_model.h"

#include <QObject>
#include <QPointer>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

namespace zev {

class MenuBar : public QObject {
    Q_OBJECT
public:
    // The session is read at every DBMCT call, so that a login after construction changes the bar.
    MenuBar(QMainWindow* window, const Session& session, CommandRegistry& registry, ManagerControl& control);

    // Replaces the whole bar with the one for `context`; a context it does not know leaves the bar as it is.
    // `status` is accepted for the callers and not used.
    void DBMCT(const QString& context, const QString& status = {});
    void apply(const MenuBarModel& model);

    QMenuBar* menuBar() const;
    // The pad of the current bar with this id (MenuPad::id), or null.
    QMenu* pad(const QString& id) const;

    // Gives each pad its access key again, or takes it away, after the buttons of the manager form changed.
    void refreshAccessKeys();

signals:
    // A command's dialog has closed and the manager form is still there: what the dialog changed (event names,
    // the information-base folder) is to be shown at once.
    void commandDone();

private:
    struct Pad {
        QPointer<QMenu> menu;
        QString caption;
        QChar accessKey;
        QPointer<QAction> windowKey; // the window shortcut of a pad whose caption lacks its key
    };

    QMenu* buildMenu(QWidget* parent, const QString& title, const std::vector<MenuEntry>& entries);
    void dispatch(const MenuCommand& command);

    QMainWindow* m_window;
    const Session& m_session;
    CommandRegistry& m_registry;
    ManagerControl& m_control;
    std::vector<Pad> m_pads;
};

} // namespace zev
