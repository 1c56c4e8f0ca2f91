/*
 * Builds a modal window on a snapshot of the current card. The constructor takes the texts once,
 * fills one editable box for each and ties a copy button to it, so later typing lives in the boxes
 * alone. The exit button goes through closeWithButton, which applies the closing check before it
 * accepts.
 */
#include "cards/ui/card_copy_dialog.h"

#include "settings/workstation_settings.h"

#include "cards/card_copy.h"
#include "infobase/infobase.h"
#include "infobase/tables/row.h"
#include "infobase/tables/table.h"
#include "infobase/tables/schema.h"
#include "platform/line_breaks.h"
#include "platform/ui/accessible_names.h"
#include "platform/ui/key_buttons.h"
#include "platform/ui/pictures.h"
#include "platform/ui/placement.h"
#include "core/session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zev {

namespace {

const QString kCopyToolTip = QStringLiteral("Copia i dati della Scheda negli appunti.");

} // namespace

CardCopyDialog::CardCopyDialog(FormContext context, Clipboard& clipboard, QWidget* parent)
    : QDialog(parent), m_infoBase(context.infoBase), m_prompter(context.prompter), m_clipboard(clipboard) {
    const Session& session = context.session;
    InfoBase& infoBase = context.infoBase;
    setObjectName(QStringLiteral("usm_exchange_data"));
    setWindowTitle(QString());
    setModal(true);

    const Table* cards = infoBase.table(tables::contatto);
    // When the card table is not open, an empty row of the contatto schema takes its place, so the
    // window still opens.
    const std::array<QString, kCardCopyTexts> texts = cardCopyTexts(cards ? cards->row() : Row(&schema::contatto()));
    const QIcon copyIcon = imagoIcon(session.gs_imago, QStringLiteral("pagina.bmp"));

    auto* grid = new QGridLayout;
    // m_boxes is declared with 4 places, so kCardCopyTexts must not grow past 4 without it.
    for (int i = 0; i < kCardCopyTexts; ++i) {
        QPlainTextEdit* box = new QPlainTextEdit(this);
        box->setObjectName(QStringLiteral("text%1").arg(i + 1));
        box->setPlainText(withLineFeeds(texts[i]));
        // Tab moves on to the next control instead of typing a tab into the text.
        box->setTabChangesFocus(true);
        m_boxes[i] = box;
        auto* copy = new QToolButton(this);
        copy->setObjectName(QStringLiteral("copy%1").arg(i + 1));
        copy->setIcon(copyIcon);
        if (copyIcon.isNull()) copy->setText(QStringLiteral("Copia"));
        copy->setToolTip(kCopyToolTip);
        nameControl(box, QStringLiteral("Testo da copiare %1").arg(i + 1));
        nameControl(copy, QStringLiteral("Copia il testo %1 negli appunti").arg(i + 1));
        // The box is read at the click, not now, so the clipboard gets the text as the user has
        // changed it. The pointer is captured by value because the loop variable is gone by then.
        connect(copy, &QToolButton::clicked, this,
                [this, box] { copyCardText(box->toPlainText(), m_clipboard, m_prompter); });
        grid->addWidget(box, i, 0);
        grid->addWidget(copy, i, 1, Qt::AlignTop);
    }

    auto* version = new QLabel(QStringLiteral("Versione 2.6 - Ult. Agg.: 16/06/2016"), this);
    version->setObjectName(QStringLiteral("version"));
    auto* exit =
        new QPushButton(imagoIcon(session.gs_imago, QStringLiteral("a_exit1.bmp")), QStringLiteral("Alt+&X"), this);
    exit->setObjectName(QStringLiteral("exit"));
    sayInWords(exit, QStringLiteral("Chiude"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // this one and close the window.
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &CardCopyDialog::closeWithButton);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(version);
    bottom->addStretch();
    bottom->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    resize(640, 720);
}

// Only the button comes this way; Esc ends in the dialog's reject() and does not apply the check.
// Without a memory table the window simply closes.
void CardCopyDialog::closeWithButton() {
    if (Table* memory = m_infoBase.memory()) applyClosingCheck(*memory);
    accept();
}

void usm_exchange_data(QWidget* parent, FormContext context, Clipboard& clipboard) {
    CardCopyDialog dialog(context, clipboard, parent);
    centreOver(&dialog, parent);
    // exec() returns only after closing, so the dialog can live on the stack and hold references
    // to the caller's objects.
    dialog.exec();
}

} // namespace zev
