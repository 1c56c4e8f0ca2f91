/*
 * Edits one user record in a modal window and hands the result back as text. The constructor fills
 * the fields from the request; confirm() checks the dates, gathers the fields into a record and
 * leaves the other checks to confirmUserEditor, which either keeps the window open with a message
 * or supplies the record to return. That outcome lives in m_record, set just before the window
 * closes and read by logauth() once exec() has returned. Confirm and Cancel both end in accept(),
 * so the dialog's result code does not tell them apart and a caller has to go by the record.
 */
#include "access/ui/logauth_dialog.h"

#include "access/rights.h"
#include "access/ui/access_fields.h"
#include "platform/prompter.h"
#include "platform/ui/placement.h"
#include "utilities/dates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zev {

namespace {

// The value is trimmed before it is set, so padding blanks do not use up the width; a longer text
// is cut at `width`. The field has no parent until a layout takes it into the dialog.
QLineEdit* upperField(const char* name, int width, const QString& value) {
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxLength(width);
    makeUpperCaseField(field);
    field->setText(value.trimmed());
    return field;
}

// A date typed day/month/year; an empty field is no date.
QLineEdit* dateField(const char* name, const QDate& value) {
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(name));
    // With this mask text() keeps the two slashes even when nothing is typed, so an isEmpty() test
    // would never see an empty date; blankDate() is there for that.
    field->setInputMask(QStringLiteral("99/99/9999"));
    if (value.isValid()) field->setText(value.toString(QStringLiteral("dd/MM/yyyy")));
    return field;
}

// An untouched field reads "//", which is empty once the slashes are gone. A half-typed "01/02/"
// leaves "0102", so it is not blank and has to pass as a date.
bool blankDate(const QLineEdit* field) {
    return QString(field->text()).remove(QLatin1Char('/')).trimmed().isEmpty();
}

} // namespace

LogauthDialog::LogauthDialog(const UserEditorRequest& request, Prompter& prompter, const QString& imagoFolder,
                             QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_classList(request.classList) {
    setObjectName(QStringLiteral("logauth"));
    setWindowTitle(request.caption);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    m_code = upperField("ucode", 20, request.userCode);
    m_name = upperField("uname", 50, request.fullName);
    m_password = passwordField(QStringLiteral("upass"), this);
    m_again = passwordField(QStringLiteral("upass2"), this);
    m_role = new QComboBox;
    m_role->setObjectName(QStringLiteral("ruolo"));
    m_role->addItems(roleNames());
    // Filling the list selects its first entry. Starting from none means that a role the list does
    // not know stays visibly unchosen instead of turning into the first one.
    m_role->setCurrentIndex(-1);
    // An administrator role is matched by isAdministratorRole on both sides, so its spelling may
    // differ from the list entry; other roles must have the same text, apart from case and outer
    // blanks.
    for (int i = 0; i < m_role->count(); ++i)
        if (isAdministratorRole(request.role)
                ? isAdministratorRole(m_role->itemText(i))
                : m_role->itemText(i).compare(request.role.trimmed(), Qt::CaseInsensitive) == 0)
            m_role->setCurrentIndex(i);
    m_initials = upperField("sigla", 10, request.initials);
    m_from = dateField("vdal", request.validFrom);
    m_to = dateField("val", request.validTo);

    auto* identity = new QGroupBox(QStringLiteral(" Codici Identificativi e di Accesso Utente "));
    auto* grid = new QGridLayout(identity);
    int row = 0;
    const auto line = [&](const QString& label, QWidget* field) {
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(field, row++, 1);
    };
    line(QStringLiteral("Codice Utente"), m_code);
    line(QStringLiteral("Nome Utente"), m_name);
    line(QStringLiteral("Chiave di Accesso"), m_password);
    line(QStringLiteral("Ridigita Chiave"), m_again);
    line(QStringLiteral("Ruolo Operativo"), m_role);
    line(QStringLiteral("Sigla"), m_initials);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Da")));
    dates->addWidget(m_from);
    dates->addWidget(new QLabel(QStringLiteral("A")));
    dates->addWidget(m_to);
    grid->addWidget(new QLabel(QStringLiteral("Attivazione")), row, 0);
    grid->addLayout(dates, row++, 1);

    auto* rights = new QGroupBox(QStringLiteral(" Operazioni Permesse "));
    auto* rightsLayout = new QVBoxLayout(rights);
    const QStringList captions = rightCaptions();
    for (int i = 0; i < kNamedRights; ++i) {
        m_rights[i] = new QCheckBox(captions.at(i));
        m_rights[i]->setObjectName(QStringLiteral("right%1").arg(i + 1));
        // Boxes count from 0 and Right values from 1: box 0 shows right 1 and is named "right1".
        // The array holds six boxes and the tab order below names 0 to 5, so a change of
        // kNamedRights touches those places too.
        m_rights[i]->setChecked(hasRight(request.rights, static_cast<Right>(i + 1)));
        rightsLayout->addWidget(m_rights[i]);
    }

    QPushButton* confirmButton = accessConfirmButton(imagoFolder, this);
    QPushButton* cancelButton = accessCancelButton(imagoFolder, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    auto* body = new QHBoxLayout;
    body->addWidget(identity);
    body->addWidget(rights);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);

    // The keyboard stays in the fields: Tab never lands on a button, where the next blank typed would press it
    // and close the editor with everything typed. The buttons answer their access keys, Enter confirms.
    for (QPushButton* b : {confirmButton, cancelButton})
        b->setFocusPolicy(Qt::NoFocus);
    // Tab order can link only widgets of the same window, so the chain is built after the layouts
    // have taken the parentless fields into the dialog.
    QWidget* last = m_code;
    for (QWidget* next :
         std::initializer_list<QWidget*>{m_name, m_password, m_again, m_role, m_initials, m_from, m_to, m_rights[0],
                                         m_rights[1], m_rights[2], m_rights[3], m_rights[4], m_rights[5]}) {
        setTabOrder(last, next);
        last = next;
    }
    m_code->setFocus();

    connect(confirmButton, &QPushButton::clicked, this, &LogauthDialog::confirm);
    // Closes with accept() because reject() is overridden to empty the record, which would wipe
    // the Cancelled status.
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        m_record = {};
        m_record.status = DialogStatus::Cancelled;
        accept();
    });
}

void LogauthDialog::confirm() {
    // A date that is not a real day is said so here, rather than stored as no date.
    for (QLineEdit* field : {m_from, m_to}) {
        // A blank date passes as no date. The start date is tested first, so when both are wrong
        // the message concerns that one and the keyboard goes there.
        if (!blankDate(field) && !parseDateText(field->text()).isValid()) {
            m_prompter.exclamation(QStringLiteral("Messaggio per l'Utente"), QStringLiteral("Data non valida !"));
            field->setFocus();
            return;
        }
    }
    UserEditorRecord typed;
    typed.userCode = m_code->text();
    typed.fullName = m_name->text();
    typed.password = m_password->text();
    typed.role = m_role->currentIndex() >= 0 ? m_role->currentText() : QString();
    typed.initials = m_initials->text();
    typed.validFrom = blankDate(m_from) ? QDate() : parseDateText(m_from->text());
    typed.validTo = blankDate(m_to) ? QDate() : parseDateText(m_to->text());
    std::array<bool, kNamedRights> granted{};
    for (int i = 0; i < kNamedRights; ++i)
        granted[i] = m_rights[i]->isChecked();
    // Cut to one character for each named right, whatever the length of the text rightsString
    // gives.
    typed.rights = rightsString(granted).left(kNamedRights);
    // The class list has no field here; it is carried over from the request so that an edit does
    // not lose it.
    typed.classList = m_classList;
    const EditorConfirmation c = confirmUserEditor(typed, m_again->text());
    if (c.stayOpen) {
        // m_record is not touched on this path, so closing the window afterwards still returns a
        // record without a status.
        m_prompter.exclamation(QStringLiteral("Messaggio per l'Utente"), c.message);
        // The first of the fields the message names takes the keyboard.
        if (typed.userCode.trimmed().isEmpty())
            m_code->setFocus();
        else if (typed.role.isEmpty())
            m_role->setFocus();
        else
            m_initials->setFocus();
        return;
    }
    m_record = c.record;
    accept();
}

// Qt brings Escape and the window frame here; the Cancel button does not pass through it.
void LogauthDialog::reject() {
    // The window frame or Escape: a record without a status.
    m_record = {};
    QDialog::reject();
}

QString logauth(QWidget* parent, const UserEditorRequest& request, Prompter& prompter, const QString& imagoFolder) {
    LogauthDialog dialog(request, prompter, imagoFolder, parent);
    // Sized first, because centring depends on the final size.
    dialog.adjustSize();
    centreOver(&dialog, parent);
    dialog.exec();
    return dialog.resultText();
}

} // namespace zev
