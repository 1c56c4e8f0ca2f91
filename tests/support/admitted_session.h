#pragma once
// A start-up of the real session whose access form and login are answered at once: a user admitted with the
// role and rights the test gives, for tests that drive the main window with its menus and forms.
#include "access/login_rules.h"
#include "shell/ui/session_runner.h"

#include <QString>

class QAction;

namespace zev::test {

class AdmittedSession : public SessionDialogs {
public:
    QString userCode = QStringLiteral("ROSSI");
    QString role = QStringLiteral("UTENTE OPERATIVO");
    QString rights = QStringLiteral("111000");

    AccessChoice access(const Session&) override { return AccessChoice::WorkSession; }
    void settings(Session&, InfoBase&) override {}
    bool firstAdministrator(const Session&, InfoBase&) override { return false; }
    void showTopgate(const Session&) override {}
    void hideTopgate() override {}
    QString login(const Session&, InfoBase&, const QString&, const QString&) override {
        LoginRecord r;
        r.status = DialogStatus::Confirmed;
        r.userCode = userCode;
        r.role = role;
        r.rights = rights;
        return r.text();
    }
};

// Copies the layouts a program folder gets from the program into this one (the tests are not built with them).
void copyShippedLayouts(const QString& programFolder);

// The menu bar's command with this object name, or null.
QAction* menuCommand(SessionRunner& runner, const QString& id);

} // namespace zev::test
