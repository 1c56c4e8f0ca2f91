/*
 * Puts a question in a window that stays on top and turns the button pressed into SUCCESS or FAIL.
 * Both buttons go through answerWith(), which records the answer before it closes the dialog, so
 * answer() is ready once the dialog has ended.
 */
#include "shell/ui/decision_dialog.h"

#include "platform/line_breaks.h"
#include "platform/ui/key_buttons.h"
#include "platform/ui/pictures.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zev {

DecisionDialog::DecisionDialog(const QString& question, const QString& imagoFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("decision"));
    setWindowTitle(QStringLiteral("ATTENZIONE !!!"));

    // The question starts after one empty line.
    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("question"));
    text->setReadOnly(true);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setPlainText(QLatin1Char('\n') + withLineFeeds(question));
    // The question never takes the keyboard focus, which stays with the buttons.
    text->setFocusPolicy(Qt::NoFocus);

    // The ampersand makes A the access key, so the caption reads Alt+A and that chord presses the
    // button; the other button does the same with X.
    auto* refuse =
        new QPushButton(imagoIcon(imagoFolder, QStringLiteral("a_exit1.bmp")), QStringLiteral("Alt+&A"), this);
    refuse->setObjectName(QStringLiteral("refuse"));
    auto* confirm =
        new QPushButton(imagoIcon(imagoFolder, QStringLiteral("a_save1.bmp")), QStringLiteral("Alt+&X"), this);
    confirm->setObjectName(QStringLiteral("confirm"));
    sayInWords(refuse, QStringLiteral("Annulla"));
    sayInWords(confirm, QStringLiteral("Conferma"));
    // Enter alone must not confirm a deletion: the refuse button is the default one.
    refuse->setDefault(true);
    connect(refuse, &QPushButton::clicked, this, [this] { answerWith(FAIL); });
    connect(confirm, &QPushButton::clicked, this, [this] { answerWith(SUCCESS); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(refuse);
    buttons->addWidget(confirm);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
    resize(440, 200);
}

// QDialog sends Escape and a close request through here, so the empty body keeps the dialog open.
void DecisionDialog::reject() {}

void DecisionDialog::answerWith(int answer) {
    m_answer = answer;
    // Closes through done() directly, because reject() does nothing here and a FAIL sent through
    // it would leave the dialog standing.
    done(answer == SUCCESS ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace zev
