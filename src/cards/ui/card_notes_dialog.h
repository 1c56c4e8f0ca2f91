#pragma once
// The notes window `usm_zev_note`: the current card's notes in a large box, stored when the window closes with its
// one button "Alt+X". It has no close box. When the store fails the user is told, the typed notes stay in the box
// to try again or to copy, and an "Annulla" button appears to leave the window without storing.
#include "cards/card_notes.h"
#include "core/form_context.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace zev {

class CardNotesDialog : public QDialog {
public:
    explicit CardNotesDialog(FormContext context, QWidget* parent = nullptr);

    // Escape, the window frame (whose close event comes here) and "Annulla" close the window only after a failed
    // store.
    void reject() override;

private:
    void closeWithButton();

    CardNotes m_notes;
    Prompter& m_prompter;
    QString m_shown; // the notes as the box showed them when the window opened
    QPlainTextEdit* m_box = nullptr;
    QPushButton* m_exit = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_failed = false;
};

// Opens `usm_zev_note` modally on the current card, centred over `parent`, and returns when it has closed.
void usm_zev_note(QWidget* parent, FormContext context);

} // namespace zev
