#pragma once
// The first administrator of a new information base, asked for once before the first login: its code, its
// full name, its password typed twice and its initials. Without it nobody could log in to an empty users table.
#include <QDialog>

class QLineEdit;

namespace zev {

class Clock;
class InfoBase;
class Prompter;

class FirstAdminDialog : public QDialog {
public:
    FirstAdminDialog(InfoBase& infoBase, Prompter& prompter, const Clock& clock, const QString& imagoFolder,
                     QWidget* parent = nullptr);

    // True once the administrator is stored.
    bool created() const { return m_created; }

private:
    void confirm();

    InfoBase& m_infoBase;
    Prompter& m_prompter;
    const Clock& m_clock;
    bool m_created = false;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_again = nullptr;
    QLineEdit* m_initials = nullptr;
};

// When the users table is empty, asks for the first administrator and answers whether one was stored;
// answers false at once, asking nothing, when the table already has a user.
bool askFirstAdministrator(QWidget* parent, InfoBase& infoBase, Prompter& prompter, const Clock& clock,
                           const QString& imagoFolder);

} // namespace zev
