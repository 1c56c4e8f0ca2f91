#pragma once
// The card-copy window `usm_exchange_data`: the four texts of the current card in boxes the user may change, each
// with a button that copies its box to the clipboard, and "Alt+X", which applies the closing check of the
// workstation settings and closes. The card is not changed.
#include "core/form_context.h"

#include <QDialog>
#include <array>

class QPlainTextEdit;

namespace zev {

class Clipboard;

class CardCopyDialog : public QDialog {
public:
    CardCopyDialog(FormContext context, Clipboard& clipboard, QWidget* parent = nullptr);

private:
    void closeWithButton();

    InfoBase& m_infoBase;
    Prompter& m_prompter;
    Clipboard& m_clipboard;
    std::array<QPlainTextEdit*, 4> m_boxes{};
};

// Opens `usm_exchange_data` modally on the current card, centred over `parent`, and returns when it has closed.
void usm_exchange_data(QWidget* parent, FormContext context, Clipboard& clipboard);

} // namespace zev
