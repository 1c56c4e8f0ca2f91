/*
 * Asks for the first administrator when the users table is empty. askFirstAdministrator runs the
 * dialog and waits for it to close; confirm checks the fields, hands them to createAdministrator
 * and closes the dialog only when the store succeeds. A refusal at any step shows a message and
 * leaves the dialog open with what was typed. The result travels back through m_created, not
 * through the dialog's return code.
 */
#include "access/ui/first_admin_dialog.h"

#include "access/first_admin.h"
#include "access/password_store.h"
#include "access/ui/access_fields.h"
#include "infobase/infobase.h"
#include "core/save_messages.h"
#include "infobase/transactions/save_pattern.h"
#include "platform/prompter.h"
#include "platform/ui/placement.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zev {

namespace {

// The code and the initials are exactly as wide as their places in LoginRecord: positions 1-20 and
// 120-129.
constexpr int kUserCodeLength = 20;
constexpr int kNameLength = 50;
constexpr int kInitialsLength = 10;

QLineEdit* upperField(const QString& name, int maxLength, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(maxLength);
    makeUpperCaseField(field);
    return field;
}

} // namespace

FirstAdminDialog::FirstAdminDialog(InfoBase& infoBase, Prompter& prompter, const Clock& clock,
                                   const QString& imagoFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_infoBase(infoBase), m_prompter(prompter),
      m_clock(clock) {
    setObjectName(QStringLiteral("firstadmin"));
    setWindowTitle(QStringLiteral("Amministratore della Base Informativa"));
    setModal(true);

    auto* heading = new QLabel(
        QStringLiteral("La Base Informativa non ha Utenti Autorizzati.\nSpecificare l'AMMINISTRATORE del Sistema."),
        this);
    heading->setObjectName(QStringLiteral("heading"));

    m_code = upperField(QStringLiteral("userCode"), kUserCodeLength, this);
    m_name = upperField(QStringLiteral("userName"), kNameLength, this);
    m_password = passwordField(QStringLiteral("password"), this);
    m_again = passwordField(QStringLiteral("passwordAgain"), this);
    m_initials = upperField(QStringLiteral("sigla"), kInitialsLength, this);
    // Made without a parent: addLayout below hands it to the dialog's layout, which then owns it.
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Codice Utente"), m_code);
    fields->addRow(QStringLiteral("Nome Utente"), m_name);
    fields->addRow(QStringLiteral("Chiave di Accesso"), m_password);
    fields->addRow(QStringLiteral("Ridigita Chiave"), m_again);
    fields->addRow(QStringLiteral("Sigla"), m_initials);

    QPushButton* confirmButton = accessConfirmButton(imagoFolder, this);
    QPushButton* cancelButton = accessCancelButton(imagoFolder, this);
    connect(confirmButton, &QPushButton::clicked, this, &FirstAdminDialog::confirm);
    // Cancelling goes past confirm, so nothing is checked or stored and m_created is not set.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    m_code->setFocus();
}

void FirstAdminDialog::confirm() {
    const QString problem = administratorInputProblem(m_code->text(), m_password->text());
    if (!problem.isEmpty()) {
        m_prompter.stop(problem);
        return;
    }
    // Compared in the form that hashPassword works on, so that entries differing only in
    // surrounding blanks count as equal: "ROSA " matches "ROSA".
    if (normalisedPassword(m_password->text()) != normalisedPassword(m_again->text())) {
        m_prompter.stop(QStringLiteral("Le due Chiavi di Accesso NON SONO UGUALI !"));
        return;
    }
    // The user editor refuses every later change of a user without initials.
    if (m_initials->text().trimmed().isEmpty()) {
        m_prompter.stop(QStringLiteral("Specificare la Sigla !!!"));
        m_initials->setFocus();
        return;
    }
    const DbResult stored = createAdministrator(m_infoBase, m_infoBase.session(), m_code->text(), m_name->text(),
                                                m_password->text(), m_clock, m_initials->text());
    if (!stored) {
        // What was typed stays, so that the user can confirm again once the information base is free.
        showSaveFailure(m_prompter, SaveOperation::Addition, stored);
        return;
    }
    // Set before accept, which ends the exec call in askFirstAdministrator; created() is read
    // right after it.
    m_created = true;
    accept();
}

// False covers two cases: the table was not reported empty and no dialog was shown, or the dialog
// was closed without storing anyone.
bool askFirstAdministrator(QWidget* parent, InfoBase& infoBase, Prompter& prompter, const Clock& clock,
                           const QString& imagoFolder) {
    if (!usersTableEmpty(infoBase)) return false;
    FirstAdminDialog dialog(infoBase, prompter, clock, imagoFolder, parent);
    // Sized before it is centred, because the centred position depends on the dialog's size.
    dialog.adjustSize();
    centreOver(&dialog, parent);
    dialog.exec();
    return dialog.created();
}

} // namespace zev
