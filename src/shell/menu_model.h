#pragma once
// The menu bar as a description, without widgets: for a menu context and a session, the pads, their bars
// with the system's captions, access keys, key labels, pictures, separators and sub-menus, and what each
// bar does. ui/menu_bar turns it into the main window's menu bar.
#include "core/menu_ids.h"
#include "core/session.h"

#include <QChar>
#include <QString>
#include <optional>
#include <vector>

namespace zev {

enum class CommandKind {
    Open,          // runs the command registered under the id
    CloseThenOpen, // closes the manager form, then runs the command registered under the id
    SwitchContext, // sets gs_manager to `context` and closes the manager form; nothing is registered for it
    StandardEdit,  // the platform's cut, copy or paste on the text that has the focus
};

enum class EditAction { None, Cut, Copy, Paste };

struct MenuCommand {
    QString id;
    CommandKind kind = CommandKind::Open;
    bool hidesOtherWindows = false; // every other window is hidden while the command's dialog is open
    QString context;                // SwitchContext: the manager context written to gs_manager
    EditAction edit = EditAction::None;
};

struct MenuEntry {
    enum class Kind { Command, Separator, SubMenu };
    Kind kind = Kind::Command;
    QString caption;                // the system's text, without an access-key marker
    QChar accessKey;                // null when the bar has none
    QString keyLabel;               // the key shown beside the caption and reaching the bar ("CTRL+X"); empty when none
    QString picture;                // file name in the pictures folder; empty when none
    MenuCommand command;            // Command only
    std::vector<MenuEntry> entries; // SubMenu only
};

struct MenuPad {
    QString id; // stable name of the pad, for code and tests
    QString caption;
    QChar accessKey; // Alt+key opens the pad, also when the caption does not contain the key
    std::vector<MenuEntry> entries;
};

struct MenuBarModel {
    std::vector<MenuPad> pads;
};

// The whole bar DBMCT puts on the main window for `context`, or nothing for a context it does not know.
// A consult-only session never gets the administrator's bar, whatever its role.
std::optional<MenuBarModel> menuBarModel(const QString& context, const Session& session);

// `caption` with Qt's access-key marker before the first occurrence of `accessKey` (any letter case) and
// its own ampersands doubled; without a marker when the key is null or not in the caption.
QString markedCaption(const QString& caption, QChar accessKey);

} // namespace zev
