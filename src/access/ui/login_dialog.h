#pragma once
// The login dialog `login`: a user code and a password checked against the users table, and on a server
// workstation the two boxes that ask for the verification of the information base and for a password
// change. Every confirmation ends the dialog with its result record; the caller shows it again as needed.
#include "access/login_rules.h"
#include "access/ui/keychange_dialog.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace zev {

class Clock;
class InfoBase;
class Prompter;

// Station types of the login.
inline constexpr int kServerStation = 1;
inline constexpr int kClientStation = 2;

// What the dialog works with besides its arguments.
struct LoginServices {
    InfoBase& infoBase;
    Prompter& prompter;
    const Clock& clock;
    QString imagoFolder;
};

class LoginDialog : public QDialog {
public:
    // The six arguments: caption, login type (1, the session's login), station type (kServerStation shows
    // the two boxes), the user code and the password to pre-fill, and the role of the last login (kept, unused).
    LoginDialog(const LoginServices& services, const QString& title, int loginType, int stationType,
                const QString& userCode, const QString& password, const QString& lastRole, QWidget* parent = nullptr);

    const LoginRecord& record() const { return m_record; }
    QString resultText() const { return m_record.text(); }
    int loginType() const { return m_loginType; }
    const QString& lastRole() const { return m_lastRole; }

    // How the password change is shown: by default the keychange dialog, modal, over this one. It gets the
    // request and the store of the new password; whatever it ends with, this run admits nobody.
    using PasswordChange = std::function<void(const KeychangeRequest&, const NewPasswordStore&)>;
    void setPasswordChange(PasswordChange change) { m_passwordChange = std::move(change); }

    // The window frame and Escape close the dialog without a decision: the record carries no status.
    void reject() override;

private:
    void confirm();
    void cancel();
    void runPasswordChange(const LoginDecision& decision);

    LoginServices m_services;
    int m_loginType;
    bool m_server;
    QString m_lastRole;
    LoginRecord m_record;
    bool m_verificationUsed = false;
    QLineEdit* m_userCode = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_verify = nullptr;
    QCheckBox* m_changePassword = nullptr;
    PasswordChange m_passwordChange;
};

// Opens the dialog modally, above all other windows and centred over `parent`, and returns its record.
QString login(QWidget* parent, const LoginServices& services, const QString& title, int loginType, int stationType,
              const QString& userCode, const QString& password, const QString& lastRole);

} // namespace zev
