/*
 * Edits the global settings and resets events inside one transaction that lasts as long as the
 * dialog. The GlobalSettingsEdit member begins it on construction and supplies the values the
 * fields start with; confirmed resets are nested in it. The exit button saves through
 * closeAndStore and then accepts, while done abandons whatever edit is still open when the dialog
 * ends another way. The session's rights decide whether the fields can be typed in and whether the
 * reset buttons exist.
 */
#include "events/ui/gsets_dialog.h"

#include "infobase/tables/schema.h"
#include "platform/prompter.h"
#include "platform/ui/key_buttons.h"
#include "platform/ui/placement.h"
#include "core/decision_result.h"
#include "core/session.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zev {

namespace {

const QString kOrga = fields::gmemory::orga;

} // namespace

// m_edit is built in the initializer list, so the settings are read and the transaction is begun
// before the body fills the first field.
GsetsDialog::GsetsDialog(FormContext context, AskDecision decision, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_prompter(context.prompter),
      m_decision(std::move(decision)), m_edit(context.infoBase) {
    const Session& session = context.session;
    setObjectName(QStringLiteral("gsets"));
    setWindowTitle(QStringLiteral("Configurazioni e Personalizzazioni GLOBALI"));
    setModal(true);

    // A consult-only session changes nothing, whatever its flags say.
    m_editable = !session.gs_viewonly && session.gs_modify;
    // The right to reset is independent of the right to change. With gs_kill set and gs_modify
    // clear, the fields are read-only but the reset buttons are there, and closing with the exit
    // button stores the resets.
    const bool resets = !session.gs_viewonly && session.gs_kill;

    auto* grid = new QGridLayout;
    int row = 0;
    m_orga = addField(grid, row++, kOrga, QStringLiteral("Ente"), m_editable);
    m_orga->setText(m_edit.settings().orga);
    m_country = addField(grid, row++, fields::gmemory::hcountry, QStringLiteral("Paese dell'Ente"), m_editable);
    m_country->setText(m_edit.settings().country);

    auto* heading = new QLabel(QStringLiteral("Descrizione Eventi"), this);
    heading->setObjectName(QStringLiteral("eventsHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, row++, 1);

    const int firstEventRow = row;
    // The grid row and the event number advance together: after two fields and the heading, event
    // 1 sits in row 3 and event 2 in row 4. Events count from 1 while the arrays count from 0,
    // hence e - 1.
    for (int e = 1; e <= kEventCount; ++e, ++row) {
        const QString nn = schema::slotNumber(e);
        QLineEdit* field =
            addField(grid, row, eventNameField(e), QStringLiteral("Descrizione Evento ") + nn, m_editable);
        field->setText(m_edit.settings().events[e - 1]);
        m_events[e - 1] = field;
        if (!resets) continue;
        auto* reset = new QPushButton(QStringLiteral("< Azzera Evento"), this);
        reset->setObjectName(QStringLiteral("reset") + nn);
        reset->setToolTip(QStringLiteral("Elimina"));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a text
        // field would then press one of them. Here that could start a reset, or store and close in
        // the case of the exit button.
        reset->setAutoDefault(false);
        // The event number is captured by value because the loop variable is gone by the time the
        // button is clicked.
        connect(reset, &QPushButton::clicked, this, [this, e] { resetEvent(e); });
        grid->addWidget(reset, row, 2);
    }

    if (resets) {
        auto* warningTitle = new QLabel(QStringLiteral("ATTENZIONE !!!"), this);
        warningTitle->setObjectName(QStringLiteral("warningTitle"));
        warningTitle->setFont(bold);
        auto* warningText = new QLabel(
            QStringLiteral(
                "Azzerare l'evento significa eliminare le spunte relative in tutte le schede dell'archivio."),
            this);
        warningText->setObjectName(QStringLiteral("warningText"));
        warningText->setWordWrap(true);
        auto* warning = new QVBoxLayout;
        warning->addWidget(warningTitle);
        warning->addWidget(warningText);
        warning->addStretch();
        grid->addLayout(warning, firstEventRow, 3, kEventCount, 1);
        grid->setColumnMinimumWidth(3, 180);
    }
    grid->setColumnStretch(1, 1);

    auto* exit = new QPushButton(QStringLiteral("Alt+&X "), this);
    exit->setObjectName(QStringLiteral("exit"));
    sayInWords(exit, QStringLiteral("Termina e Chiudi "));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &GsetsDialog::closeAndStore);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

// Uses the field name as object name and as key for the maximum length. That length must be set
// before the minimum width is computed from it: a limit of 30 gives room for 30 average
// characters, a limit of 60 is capped at 42.
QLineEdit* GsetsDialog::addField(QGridLayout* grid, int row, const QString& field, const QString& caption,
                                 bool editable) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("label_") + field);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(field);
    edit->setMaxLength(globalSettingsWidth(field));
    edit->setReadOnly(!editable);
    // Wide enough for an event name of the full width; the organisation's field runs on under the reset buttons.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * std::min(edit->maxLength(), 42));
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    // The two organisation fields span columns 1 and 2; an event field takes column 1 and leaves
    // column 2 to its reset button.
    grid->addWidget(edit, row, 1, 1, field == kOrga || field == fields::gmemory::hcountry ? 2 : 1);
    return edit;
}

GlobalSettings GsetsDialog::edited() const {
    GlobalSettings s;
    s.orga = m_orga->text();
    s.country = m_country->text();
    for (int e = 0; e < kEventCount; ++e)
        s.events[e] = m_events[e]->text();
    return s;
}

// The answer starts as FAIL, so without a decision callback nothing is reset. The result of the
// reset is not needed here: m_edit shows its own failure message and stays open, and the text
// typed in the fields is untouched.
void GsetsDialog::resetEvent(int event) {
    int answer = FAIL;
    if (m_decision) answer = m_decision(QStringLiteral("Conferma l'azzeramento dell'evento ? "));
    if (answer != SUCCESS) return;
    m_edit.resetEvent(event, m_prompter);
}

// save ends the edit whether or not it could store, and shows the failure itself, so the dialog
// closes in both cases. It must come before accept, because accept leads to done, which would
// abandon an edit still open.
void GsetsDialog::closeAndStore() {
    // Without the change right the settings go back as they were read: only the resets are stored.
    m_edit.save(m_editable ? edited() : m_edit.settings(), m_prompter);
    accept();
}

// Accepting and rejecting both arrive here. After closeAndStore the edit is already over and the
// test skips it; otherwise the transaction is rolled back before the dialog closes.
void GsetsDialog::done(int result) {
    if (m_edit.isOpen()) m_edit.abandon();
    QDialog::done(result);
}

void openGsets(QWidget* parent, FormContext context, const AskDecision& decision) {
    GsetsDialog dialog(context, decision, parent);
    dialog.adjustSize();
    centreOver(&dialog, parent);
    dialog.exec();
}

} // namespace zev
