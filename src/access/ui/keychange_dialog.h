#pragma once
// The password change `keychange`: a user who has just given the right password at login chooses a new one,
// typed twice. The dialog checks the two fields and hands the new password to the store it was given; the
// record it gives back carries the user code and the status, never the password.
#include "access/login_rules.h"

#include <QDate>
#include <QDialog>
#include <functional>

class QLineEdit;

namespace zev {

class Prompter;

// The nine arguments of the dialog. The password and the rights are carried but not used.
struct KeychangeRequest {
    QString operation = QStringLiteral("POPULATE");
    QString title;
    QString userCode;
    QString password;
    QString rights;
    QString role;
    QString initials;
    QDate validFrom;
    QDate validTo;
};

// Stores the confirmed new password; true when it was stored. It tells the user itself when it was not.
using NewPasswordStore = std::function<bool(const QString& newPassword)>;

class KeychangeDialog : public QDialog {
public:
    KeychangeDialog(const KeychangeRequest& request, NewPasswordStore store, Prompter& prompter,
                    const QString& imagoFolder, QWidget* parent = nullptr);

    // Confirmed once the new password is stored; Refused when the store failed; Cancelled by the cancel
    // button; None while open and when closed from the window frame or with Escape.
    DialogStatus status() const { return m_status; }
    QString resultText() const { return keychangeRecord(m_userCode, m_status); }

    void reject() override;

private:
    void confirm();
    void closeWith(DialogStatus status);

    NewPasswordStore m_store;
    Prompter& m_prompter;
    QString m_userCode;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_again = nullptr;
    DialogStatus m_status = DialogStatus::None;
};

// Opens the dialog modally, centred over `parent`, and returns its record.
QString keychange(QWidget* parent, const KeychangeRequest& request, NewPasswordStore store, Prompter& prompter,
                  const QString& imagoFolder);

} // namespace zev
