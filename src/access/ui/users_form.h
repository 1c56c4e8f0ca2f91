#pragma once
// The user administration form `users`: the list of every user, the rights of the current one, and the commands
// that add, modify, delete and print. What they do is decided by UserAdministration.
#include "access/user_admin.h"
#include "core/form_context.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QTableWidget;

namespace zev {

struct UsersFormHooks {
    // The user editor `logauth`. Empty: the system's editor.
    UserEditor editor;
    // The confirmation dialog `decision`. Empty: a question through the Prompter.
    std::function<int(const QString& question)> decision;
    // "Alt+P": the preview of the user list.
    std::function<void()> print;
};

class UsersForm : public QDialog {
public:
    UsersForm(FormContext context, const Clock& clock, UsersFormHooks hooks, QWidget* parent = nullptr);

    UserAdministration& administration() { return m_admin; }

private:
    void refresh();
    void backToList();
    void showRights();
    QString edit(const UserEditorRequest& request);

    const Session& m_session;
    Prompter& m_prompter;
    UsersFormHooks m_hooks;
    UserAdministration m_admin;
    QTableWidget* m_grid = nullptr;
    std::array<QCheckBox*, 6> m_rights{};
    QLabel* m_failures = nullptr;
    bool m_filling = false;
};

// Opens the form modally; the session's user code is the one it protects from deleting himself.
void users(QWidget* parent, FormContext context, const Clock& clock, UsersFormHooks hooks);

} // namespace zev
