#pragma once
// The user editor `logauth`: one user record edited and handed back as the fixed-layout editor record.
#include "access/user_admin.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zev {

class Prompter;

class LogauthDialog : public QDialog {
public:
    LogauthDialog(const UserEditorRequest& request, Prompter& prompter, const QString& imagoFolder,
                  QWidget* parent = nullptr);

    // The editor record: status blank while open and after the window frame closed it.
    QString resultText() const { return m_record.text(); }
    void reject() override;

private:
    void confirm();

    Prompter& m_prompter;
    QString m_classList;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_again = nullptr;
    QComboBox* m_role = nullptr;
    QLineEdit* m_initials = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    std::array<QCheckBox*, 6> m_rights{};
    UserEditorRecord m_record;
};

// Opens the editor modally, above every window, and answers its record.
QString logauth(QWidget* parent, const UserEditorRequest& request, Prompter& prompter, const QString& imagoFolder);

} // namespace zev
