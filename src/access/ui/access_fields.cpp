/*
 * Builds the input fields and the two buttons of the access dialogs. Both kinds of field share one
 * validator that rewrites their text in upper case; a password field adds the length limit and the
 * masking on top of it.
 */
#include "access/ui/access_fields.h"

#include "access/password_store.h"
#include "platform/ui/key_buttons.h"
#include "platform/ui/pictures.h"

#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace zev {

namespace {

// A validator may rewrite what it is given; this one only raises the letters and accepts everything.
class UpperCaseValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // The text can grow here: toUpper turns "ß" into "SS".
    State validate(QString& input, int& /*position*/) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

void makeUpperCaseField(QLineEdit* field) {
    // setValidator does not take ownership, so the field is made the validator's parent and
    // deletes it.
    field->setValidator(new UpperCaseValidator(field));
    // Text that was in the field before the validator is raised too.
    field->setText(field->text().toUpper());
}

void makePasswordField(QLineEdit* field) {
    makeUpperCaseField(field);
    field->setMaxLength(kPasswordLength);
    field->setEchoMode(QLineEdit::Password);
    // 42 is the character code of "*".
    field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

QLineEdit* passwordField(const QString& name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    makePasswordField(field);
    return field;
}

QPushButton* accessConfirmButton(const QString& imagoFolder, QWidget* parent) {
    auto* b = new QPushButton(imagoIcon(imagoFolder, QStringLiteral("a_save1.bmp")), QStringLiteral("Alt+&C"), parent);
    b->setObjectName(QStringLiteral("confirm"));
    sayInWords(b, QStringLiteral("Conferma quanto digitato"));
    // Enter pressed in a field of the dialog clicks this button.
    b->setDefault(true);
    return b;
}

QPushButton* accessCancelButton(const QString& imagoFolder, QWidget* parent) {
    auto* b = new QPushButton(imagoIcon(imagoFolder, QStringLiteral("a_exit1.bmp")), QStringLiteral("Alt+&X"), parent);
    b->setObjectName(QStringLiteral("cancel"));
    sayInWords(b, QStringLiteral("Annulla e Chiude"));
    return b;
}

} // namespace zev
