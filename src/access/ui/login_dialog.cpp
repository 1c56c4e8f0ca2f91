/*
 * Asks for a user code and a password, has attemptLogin judge them and closes with the resulting
 * record. confirm() turns the fields into a LoginAttempt; the decision keeps the window open, ends
 * it, or runs a password change before ending it. login() reads the record after exec() returns.
 * The services are held by reference, apart from the picture folder, so they must outlive the
 * dialog.
 */
#include "access/ui/login_dialog.h"

#include "access/ui/access_fields.h"
#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "platform/prompter.h"
#include "platform/ui/pictures.h"
#include "platform/ui/placement.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zev {

namespace {

// The user editor allows the same 20 characters for a code; a lower limit here would leave longer
// codes impossible to type.
constexpr int kUserCodeLength = 20;

QPushButton* pictureButton(const QString& name, const QString& picture, const QString& tip, const QString& imago,
                           QWidget* parent) {
    auto* button = new QPushButton(imagoIcon(imago, picture), QString(), parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    // The button has a picture and no caption, so the tip is also the name a screen reader speaks.
    button->setAccessibleName(tip);
    button->setIconSize(QSize(32, 32));
    button->setMinimumSize(48, 40);
    return button;
}

} // namespace

LoginDialog::LoginDialog(const LoginServices& services, const QString& title, int loginType, int stationType,
                         const QString& userCode, const QString& password, const QString& lastRole, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_services(services), m_loginType(loginType),
      m_server(stationType == kServerStation), m_lastRole(lastRole) {
    setObjectName(QStringLiteral("login"));
    setWindowTitle(title);
    setModal(true);

    m_userCode = new QLineEdit(this);
    m_userCode->setObjectName(QStringLiteral("userCode"));
    m_userCode->setMaxLength(kUserCodeLength);
    makeUpperCaseField(m_userCode);
    // A code handed in as " op1 " is shown as "OP1".
    m_userCode->setText(userCode.trimmed().toUpper());
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    makePasswordField(m_password);
    m_password->setText(password);

    m_verify = new QCheckBox(QStringLiteral("Verifica Base Informativa "), this);
    m_verify->setObjectName(QStringLiteral("verifyInfoBase"));
    m_changePassword = new QCheckBox(QStringLiteral("Cambia Chiave di Accesso"), this);
    m_changePassword->setObjectName(QStringLiteral("changePassword"));
    // On other stations the boxes are hidden but still exist, so the code below can use them
    // without null checks.
    m_verify->setVisible(m_server);
    m_changePassword->setVisible(m_server);
    // clicked comes from the user and not from setChecked(), so the flag tells a box never touched
    // from one ticked and then cleared.
    connect(m_verify, &QCheckBox::clicked, this, [this] { m_verificationUsed = true; });

    auto* cancelButton = pictureButton(QStringLiteral("cancel"), QStringLiteral("a_exit1.bmp"),
                                       QStringLiteral("Annulla e Chiude"), services.imagoFolder, this);
    auto* confirmButton = pictureButton(QStringLiteral("confirm"), QStringLiteral("a_save1.bmp"),
                                        QStringLiteral("Conferma quanto digitato"), services.imagoFolder, this);
    confirmButton->setDefault(true);
    connect(cancelButton, &QPushButton::clicked, this, &LoginDialog::cancel);
    connect(confirmButton, &QPushButton::clicked, this, &LoginDialog::confirm);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Nome Utente"), m_userCode);
    fields->addRow(QStringLiteral("Chiave di Accesso"), m_password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(confirmButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_verify);
    layout->addWidget(m_changePassword);
    layout->addLayout(buttons);

    m_userCode->setFocus();
}

void LoginDialog::reject() {
    m_record.status = DialogStatus::None;
    QDialog::reject();
}

// Calls done() directly: reject() is overridden to reset the status to None and would lose
// Cancelled.
void LoginDialog::cancel() {
    m_record.status = DialogStatus::Cancelled;
    done(QDialog::Rejected);
}

void LoginDialog::confirm() {
    LoginAttempt attempt;
    attempt.userCode = m_userCode->text();
    attempt.password = m_password->text();
    attempt.changePassword = m_server && m_changePassword->isChecked();
    // Three outcomes: never clicked leaves the attempt's default, ticked gives Requested, ticked
    // and cleared again gives NotRequested. On a station that is not a server the default stays.
    if (m_server && m_verificationUsed)
        attempt.verification =
            m_verify->isChecked() ? VerificationRequest::Requested : VerificationRequest::NotRequested;

    const LoginDecision decision = attemptLogin(
        m_services.infoBase.session(), m_services.infoBase.table(tables::users), attempt, m_services.clock);
    // Leaves before the message and the record are handled, so the fields keep their text and
    // m_record its earlier value.
    if (decision.next == LoginNext::StayOpen) return;
    if (!decision.message.isEmpty()) m_services.prompter.stop(decision.message);
    // Taken before the password change, which does not alter it: whether the new password is
    // stored or not, the caller gets the record of this decision.
    m_record = decision.record;
    if (decision.next == LoginNext::ChangePassword) runPasswordChange(decision);
    done(m_record.status == DialogStatus::Confirmed ? QDialog::Accepted : QDialog::Rejected);
}

void LoginDialog::runPasswordChange(const LoginDecision& decision) {
    m_changePassword->setChecked(false);

    // The password typed at login is not copied into the request; that field stays empty, and
    // `operation` keeps its default.
    KeychangeRequest request;
    request.title = QStringLiteral("Modifica Parola Chiave Utente Autorizzato");
    request.userCode = decision.user.userCode;
    request.rights = decision.user.rights;
    request.role = decision.user.role;
    request.initials = decision.user.initials;
    request.validFrom = decision.user.validFrom;
    request.validTo = decision.user.validTo;

    const LoginServices& s = m_services;
    const LoginUser user = decision.user;
    // The store refers to this dialog's services, so it may be called only while the dialog
    // exists; the user is a copy and does not depend on the decision. The table is looked up when
    // the password is stored, and a missing table answers false, as not stored.
    const NewPasswordStore store = [&s, user](const QString& newPassword) {
        Table* users = s.infoBase.table(tables::users);
        return users && storeNewPassword(s.infoBase.session(), s.prompter, *users, user, newPassword, s.clock);
    };
    // A function set with setPasswordChange() replaces the keychange dialog entirely and gets the
    // same request and store. The record keychange() returns is not used.
    if (m_passwordChange)
        m_passwordChange(request, store);
    else
        keychange(this, request, store, s.prompter, s.imagoFolder);
}

QString login(QWidget* parent, const LoginServices& services, const QString& title, int loginType, int stationType,
              const QString& userCode, const QString& password, const QString& lastRole) {
    // The dialog lives on the stack and closing only hides it, so its record can still be read
    // after exec().
    LoginDialog dialog(services, title, loginType, stationType, userCode, password, lastRole, parent);
    dialog.adjustSize();
    centreOver(&dialog, parent);
    dialog.exec();
    return dialog.resultText();
}

} // namespace zev
