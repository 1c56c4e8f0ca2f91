/*
 * Asks for a walk-in's surname, name and organisation in a modal dialog and hands them back as
 * typed. Nothing is stored here: the caller passes the answer on, and addWalkInCard trims the
 * texts when it writes the card. The surname is the one required field, checked while typing and
 * again after the dialog closes.
 */
#include "checkin/ui/walk_in_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zev {

std::optional<checkin::WalkIn> askWalkIn(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("WalkInDialog"));
    dialog.setWindowTitle(QStringLiteral("Nuovo ospite non invitato"));
    auto* form = new QFormLayout(&dialog);
    // Builds one captioned row and returns its edit, which the dialog owns, so the pointers hold
    // until this function returns.
    const auto field = [&dialog, form](const QString& caption, const QString& name, int width) {
        auto* edit = new QLineEdit(&dialog);
        edit->setObjectName(name);
        // The ampersand marks the shortcut letter and is not part of the spoken name: "&Cognome"
        // becomes "Cognome".
        edit->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
        edit->setMaxLength(width);
        QFont f = edit->font();
        f.setPointSize(16);
        edit->setFont(f);
        auto* label = new QLabel(caption, &dialog);
        // The buddy makes the label's shortcut work: Alt+C moves the focus to the surname.
        label->setBuddy(edit);
        label->setFont(f);
        form->addRow(label, edit);
        return edit;
    };
    QLineEdit* cognome = field(QStringLiteral("&Cognome"), QStringLiteral("WalkInCognome"), 40);
    QLineEdit* nome = field(QStringLiteral("&Nome"), QStringLiteral("WalkInNome"), 40);
    QLineEdit* ente = field(QStringLiteral("&Ente"), QStringLiteral("WalkInEnte"), 80);
    auto* note = new QLabel(QStringLiteral("La scheda entra nella categoria \"%1\" ed è registrata come presente.")
                                .arg(QString::fromUtf8(checkin::kWalkInCategory)),
                            &dialog);
    note->setWordWrap(true);
    form->addRow(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Registra ingresso"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("WalkInOk"));
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("Registra ingresso"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Annulla"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("WalkInCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Annulla"));
    // textChanged fires only on a change, so the button must start disabled to match the empty
    // surname.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    QObject::connect(cognome, &QLineEdit::textChanged, buttons, [buttons](const QString& text) {
        // Blanks alone do not count: "  " trims to nothing and keeps the button disabled.
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!text.trimmed().isEmpty());
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // The texts are read while the dialog still exists, since its edits go with it on return.
    if (dialog.exec() != QDialog::Accepted || cognome->text().trimmed().isEmpty()) return std::nullopt;
    return checkin::WalkIn{cognome->text(), nome->text(), ente->text()};
}

} // namespace zev
