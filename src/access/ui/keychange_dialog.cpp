/*
 * Lets a user type a new password twice, next to identity data that is shown but cannot be edited.
 * When the input has no problem, confirm hands the password to the store supplied by the caller,
 * and closeWith turns the outcome into a status and a dialog result code. Closing from the window
 * frame or with Escape goes through reject instead. The caller receives a record made from the
 * user code and the final status.
 */
#include "access/ui/keychange_dialog.h"

#include "access/rights.h"
#include "access/ui/access_fields.h"
#include "platform/prompter.h"
#include "platform/ui/placement.h"
#include "utilities/dates.h"
#include "utilities/texts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zev {

namespace {

// NoFocus keeps the field out of the Tab order, so the keyboard passes over it on the way to the
// password fields.
QLineEdit* shownField(const QString& name, const QString& text, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

} // namespace

KeychangeDialog::KeychangeDialog(const KeychangeRequest& request, NewPasswordStore store, Prompter& prompter,
                                 const QString& imagoFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_store(std::move(store)), m_prompter(prompter),
      m_userCode(upperTrim(request.userCode)) {
    setObjectName(QStringLiteral("keychange"));
    setWindowTitle(request.title);
    setModal(true);

    auto* identity = new QGroupBox(QStringLiteral("Codici Identificativi e di Accesso Utente"), this);
    m_password = passwordField(QStringLiteral("password"), identity);
    m_again = passwordField(QStringLiteral("passwordAgain"), identity);

    auto* role = new QComboBox(identity);
    role->setObjectName(QStringLiteral("role"));
    role->addItems(isl_ruoli());
    // Filling an empty box selects its first entry. Clearing the selection makes a role that
    // matches no entry appear blank rather than as the first role.
    role->setCurrentIndex(-1);
    // The entries are converted by roleFromOffered before the comparison, because the offered text
    // need not be the stored form of the role.
    for (int i = 0; i < role->count(); ++i)
        if (roleFromOffered(role->itemText(i)) == upperTrim(request.role)) role->setCurrentIndex(i);
    role->setEnabled(false);

    auto* form = new QFormLayout(identity);
    form->addRow(QStringLiteral("Nome Utente"), shownField(QStringLiteral("userCode"), m_userCode, identity));
    form->addRow(QStringLiteral("Chiave di Accesso"), m_password);
    form->addRow(QStringLiteral("Ridigita Chiave"), m_again);
    form->addRow(QStringLiteral("Ruolo Operativo"), role);
    form->addRow(QStringLiteral("Sigla"), shownField(QStringLiteral("initials"), request.initials.trimmed(), identity));

    auto* validity = new QHBoxLayout;
    validity->addWidget(new QLabel(QStringLiteral("Attivazione"), identity));
    validity->addWidget(new QLabel(QStringLiteral("Da"), identity));
    validity->addWidget(shownField(QStringLiteral("validFrom"), dateText(request.validFrom), identity));
    validity->addWidget(new QLabel(QStringLiteral("A"), identity));
    validity->addWidget(shownField(QStringLiteral("validTo"), dateText(request.validTo), identity));
    form->addRow(validity);

    QPushButton* confirmButton = accessConfirmButton(imagoFolder, this);
    QPushButton* cancelButton = accessCancelButton(imagoFolder, this);
    connect(confirmButton, &QPushButton::clicked, this, &KeychangeDialog::confirm);
    // Cancel uses closeWith because reject would set the status back to None.
    connect(cancelButton, &QPushButton::clicked, this, [this] { closeWith(DialogStatus::Cancelled); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(identity);
    layout->addLayout(buttons);

    m_password->setFocus();
}

// Qt calls this for Escape and for the close button of the window frame.
void KeychangeDialog::reject() {
    m_status = DialogStatus::None;
    QDialog::reject();
}

void KeychangeDialog::confirm() {
    const QString problem = keychangeProblem(m_password->text(), m_again->text());
    if (!problem.isEmpty()) {
        m_prompter.message(PromptIcon::Exclamation, QStringLiteral("ATTENZIONE !!!"), problem);
        return;
    }
    // The store runs while the dialog is still open, and an empty store counts as a failure. A
    // failure closes the dialog too, so another try needs a new dialog.
    closeWith(m_store && m_store(m_password->text()) ? DialogStatus::Confirmed : DialogStatus::Refused);
}

void KeychangeDialog::closeWith(DialogStatus status) {
    m_status = status;
    // QDialog::done does not call reject, so the status set above survives. Refused and Cancelled
    // share the result code Rejected, and m_status tells them apart.
    done(status == DialogStatus::Confirmed ? QDialog::Accepted : QDialog::Rejected);
}

QString keychange(QWidget* parent, const KeychangeRequest& request, NewPasswordStore store, Prompter& prompter,
                  const QString& imagoFolder) {
    KeychangeDialog dialog(request, std::move(store), prompter, imagoFolder, parent);
    dialog.adjustSize();
    centreOver(&dialog, parent);
    dialog.exec();
    // The result code of exec is not needed, since the record carries the status; it is read
    // before the dialog is destroyed.
    return dialog.resultText();
}

} // namespace zev
