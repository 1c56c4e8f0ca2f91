#include "shell/ui/menu_bar.h"

#include "platform/ui/pictures.h"
#include "shell/ui/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace zev {

namespace {

// While a hiding command's dialog is open every other window is hidden; they come back when it returns.
// The application must not take the closing dialog for its last window and quit meanwhile.
class OtherWindowsHidden {
public:
    OtherWindowsHidden() : m_quitOnLastWindowClosed(QApplication::quitOnLastWindowClosed()) {
        QApplication::setQuitOnLastWindowClosed(false);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip)
                continue;
            m_hidden.emplace_back(widget);
            widget->hide();
        }
    }
    ~OtherWindowsHidden() {
        for (const auto& widget : m_hidden)
            if (widget) widget->show();
        QApplication::setQuitOnLastWindowClosed(m_quitOnLastWindowClosed);
    }
    OtherWindowsHidden(const OtherWindowsHidden&) = delete;
    OtherWindowsHidden& operator=(const OtherWindowsHidden&) = delete;

private:
    std::vector<QPointer<QWidget>> m_hidden;
    bool m_quitOnLastWindowClosed;
};

// The platform's own cut, copy and paste, applied to whatever text has the focus.
void standardEdit(EditAction edit) {
    QWidget* target = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->lineEdit()) target = combo->lineEdit();
    if (!target) return;
    const char* method = edit == EditAction::Cut ? "cut" : edit == EditAction::Copy ? "copy" : "paste";
    const QByteArray signature = QByteArray(method) + "()";
    if (target->metaObject()->indexOfMethod(signature.constData()) >= 0) QMetaObject::invokeMethod(target, method);
}

// The access keys (in capitals) of the buttons that stand, visible and enabled, on a form.
QSet<QChar> buttonAccessKeys(const QWidget* form) {
    QSet<QChar> keys;
    if (!form) return keys;
    for (const QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(form) || !button->isEnabled()) continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (mnemonic.isEmpty()) continue;
        const int key = mnemonic[0].key();
        if (key < 0x10000) keys.insert(QChar(key).toUpper());
    }
    return keys;
}

} // namespace

MenuBar::MenuBar(QMainWindow* window, const Session& session, CommandRegistry& registry, ManagerControl& control)
    : QObject(window), m_window(window), m_session(session), m_registry(registry), m_control(control) {
    if (auto* main = qobject_cast<MainWindow*>(window))
        connect(main, &MainWindow::commandsChanged, this, &MenuBar::refreshAccessKeys);
}

QMenuBar* MenuBar::menuBar() const {
    return m_window->menuBar();
}

QMenu* MenuBar::pad(const QString& id) const {
    for (const Pad& pad : m_pads)
        if (pad.menu && pad.menu->objectName() == id) return pad.menu;
    return nullptr;
}

void MenuBar::DBMCT(const QString& context, const QString& status) {
    Q_UNUSED(status);
    if (const auto model = menuBarModel(context, m_session)) apply(*model);
}

void MenuBar::apply(const MenuBarModel& model) {
    QMenuBar* bar = menuBar();
    // The command that asked for the new bar may still be running from one of the old menus: they are
    // taken off the bar now and deleted once control is back in the event loop.
    for (const Pad& old : m_pads) {
        if (old.windowKey) m_window->removeAction(old.windowKey);
        if (!old.menu) continue;
        bar->removeAction(old.menu->menuAction());
        old.menu->deleteLater();
    }
    m_pads.clear();
    bar->clear();

    for (const MenuPad& padModel : model.pads) {
        QMenu* menu = buildMenu(bar, markedCaption(padModel.caption, padModel.accessKey), padModel.entries);
        menu->setObjectName(padModel.id);
        bar->addMenu(menu);
        Pad pad{menu, padModel.caption, padModel.accessKey, nullptr};
        // A pad whose caption lacks its key ("Talvo", Alt+P) is reached through a window shortcut.
        if (!padModel.accessKey.isNull() && !padModel.caption.contains(padModel.accessKey, Qt::CaseInsensitive)) {
            auto* key = new QAction(menu);
            key->setShortcut(QKeySequence(QKeyCombination(Qt::ALT, Qt::Key(padModel.accessKey.toUpper().unicode()))));
            m_window->addAction(key);
            pad.windowKey = key;
            connect(key, &QAction::triggered, menu, [bar, menu] { bar->setActiveAction(menu->menuAction()); });
        }
        m_pads.push_back(pad);
    }
    refreshAccessKeys();
}

void MenuBar::refreshAccessKeys() {
    const QSet<QChar> owned = buttonAccessKeys(m_window->centralWidget());
    for (const Pad& pad : m_pads) {
        if (!pad.menu) continue;
        const bool free = !pad.accessKey.isNull() && !owned.contains(pad.accessKey.toUpper());
        // The menu bar takes its Alt shortcuts from the marked titles, so an unmarked title answers none.
        const QString title = markedCaption(pad.caption, free ? pad.accessKey : QChar());
        if (pad.menu->title() != title) pad.menu->setTitle(title);
        if (pad.windowKey) pad.windowKey->setEnabled(free);
    }
}

QMenu* MenuBar::buildMenu(QWidget* parent, const QString& title, const std::vector<MenuEntry>& entries) {
    auto* menu = new QMenu(title, parent);
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuEntry::Kind::SubMenu: {
            QMenu* sub = buildMenu(menu, markedCaption(entry.caption, entry.accessKey), entry.entries);
            sub->setIcon(imagoIcon(m_session.gs_imago, entry.picture));
            menu->addMenu(sub);
            break;
        }
        case MenuEntry::Kind::Command: {
            QString text = markedCaption(entry.caption, entry.accessKey);
            // Text after a tab is the key label the menu shows, here exactly the system's "CTRL+X".
            if (!entry.keyLabel.isEmpty()) text += QLatin1Char('\t') + entry.keyLabel;
            auto* action = menu->addAction(text);
            action->setObjectName(entry.command.id);
            if (!entry.picture.isEmpty()) action->setIcon(imagoIcon(m_session.gs_imago, entry.picture));
            if (!entry.keyLabel.isEmpty()) action->setShortcut(QKeySequence::fromString(entry.keyLabel));
            const MenuCommand command = entry.command;
            connect(action, &QAction::triggered, this, [this, command] { dispatch(command); });
            break;
        }
        }
    }
    return menu;
}

void MenuBar::dispatch(const MenuCommand& command) {
    switch (command.kind) {
    case CommandKind::StandardEdit:
        standardEdit(command.edit);
        return;
    case CommandKind::SwitchContext:
        m_control.switchContext(command.context);
        m_control.closeManagerForm();
        return;
    case CommandKind::Open:
    case CommandKind::CloseThenOpen:
        break;
    }
    // A command that is not there yet only runs the fallback: the manager form stays and nothing is hidden.
    if (!m_registry.has(command.id)) {
        m_registry.run(command.id);
        return;
    }
    if (command.kind == CommandKind::CloseThenOpen) m_control.closeManagerForm();
    if (command.hidesOtherWindows) {
        const OtherWindowsHidden hidden;
        m_registry.run(command.id);
    } else {
        m_registry.run(command.id);
    }
    if (command.kind == CommandKind::Open) emit commandDone();
}

} // namespace zev
