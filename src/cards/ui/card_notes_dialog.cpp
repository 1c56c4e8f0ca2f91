/*
 * Shows a card's notes in a modal window whose regular way out is the exit button, which hands the
 * text to CardNotes to be stored. reject() does nothing until a save has failed; from then on
 * m_failed lets it through and the cancel button is on view.
 */
#include "cards/ui/card_notes_dialog.h"

#include "core/save_messages.h"
#include "infobase/transactions/save_pattern.h"
#include "infobase/tables/schema.h"
#include "platform/line_breaks.h"
#include "platform/prompter.h"
#include "platform/ui/accessible_names.h"
#include "platform/ui/key_buttons.h"
#include "platform/ui/pictures.h"
#include "platform/ui/placement.h"
#include "core/session.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zev {

// The flags ask for a title bar without a close button, which leaves the exit button as the
// visible way out.
CardNotesDialog::CardNotesDialog(FormContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_notes(context.session, context.infoBase), m_prompter(context.prompter) {
    setObjectName(QStringLiteral("usm_zev_note"));
    setWindowTitle(m_notes.caption());
    setModal(true);

    m_shown = withLineFeeds(m_notes.notes());
    m_box = new QPlainTextEdit(this);
    m_box->setObjectName(fields::contatto::note);
    m_box->setPlainText(m_shown);
    m_box->setReadOnly(m_notes.readOnly());
    m_box->setTabChangesFocus(true);
    nameControl(m_box, QStringLiteral("Annotazioni"));

    m_exit = new QPushButton(imagoIcon(context.session.gs_imago, QStringLiteral("a_exit1.bmp")),
                             QStringLiteral("Alt+&X"), this);
    m_exit->setObjectName(QStringLiteral("exit"));
    sayInWords(m_exit, QStringLiteral("Chiude"));
    // Keeps Enter from pressing the button as the dialog's default.
    m_exit->setAutoDefault(false);
    connect(m_exit, &QPushButton::clicked, this, &CardNotesDialog::closeWithButton);

    m_cancel = new QPushButton(QStringLiteral("&Annulla"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setToolTip(QStringLiteral("Annulla"));
    m_cancel->setAutoDefault(false);
    m_cancel->setVisible(false);
    connect(m_cancel, &QPushButton::clicked, this, &CardNotesDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_box);
    layout->addLayout(buttons);
    resize(640, 420);
}

void CardNotesDialog::closeWithButton() {
    // Line breaks are only written back when the notes were changed, so that opening and closing stores nothing.
    const QString typed = m_box->toPlainText();
    // The comparison is with the text as it was put in the box, so typing something and taking it
    // out again counts as unchanged, and the notes go back with the line breaks they had.
    const QString text = typed == m_shown ? m_notes.notes() : typed;
    if (m_notes.close(text) == CardNotes::Outcome::Failed) {
        // The notes typed stay in the box: the user may try again, copy them, or now leave the window.
        m_failed = true;
        m_cancel->setVisible(true);
        showSaveFailure(m_prompter, SaveOperation::Change, m_notes.failure());
        return;
    }
    accept();
}

// Escape and a request to close the window both end up here, so neither can drop typed notes
// unsaved before a save has been tried.
void CardNotesDialog::reject() {
    if (m_failed) QDialog::reject();
}

void usm_zev_note(QWidget* parent, FormContext context) {
    CardNotesDialog dialog(context, parent);
    centreOver(&dialog, parent);
    dialog.exec();
}

} // namespace zev
