/*
 * Gives the call card its window: it builds the fields and buttons once, passes typing and clicks
 * to the card, and then redraws itself from the card's state. Nearly every command ends in
 * display, which copies the current call into the fields and lets applyControls show the buttons
 * that the state allows. The two buttons at the lower right have a double role: they browse while
 * looking, and confirm or cancel while adding or editing. The dialog keeps no copy of the call, so
 * the table row is what it shows. The card must outlive the dialog, which holds a reference to it.
 */
#include "calls/ui/call_card_dialog.h"

#include "calls/call_register.h"
#include "calls/call_texts.h"
#include "core/decision_result.h"
#include "core/session.h"
#include "infobase/tables/table.h"
#include "infobase/tables/schema.h"
#include "platform/prompter.h"
#include "platform/ui/accessible_names.h"
#include "platform/ui/key_buttons.h"
#include "platform/ui/pictures.h"
#include "platform/ui/program_colours.h"
#include "utilities/dates.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zev {

// Puts Qt's mnemonic mark after the first plus sign: "Alt+P" becomes "Alt+&P", which underlines
// the P and makes Alt+P press the button. A caption without a plus sign, or ending in one, comes
// back unchanged.
QString callCaption(const QString& caption) {
    QString marked = caption;
    const int plus = marked.indexOf(QLatin1Char('+'));
    if (plus >= 0 && plus + 1 < marked.size()) marked.insert(plus + 1, QLatin1Char('&'));
    return marked;
}

namespace {

QLineEdit* lineField(QWidget* parent, const QString& name, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // The limit is the width of the table's column, so typing stops where the stored field ends.
    edit->setMaxLength(width);
    return edit;
}

QPlainTextEdit* boxField(QWidget* parent, const QString& name) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    // Tab moves on to the next control instead of putting a tab into the text, so the card can be
    // worked by keyboard alone.
    edit->setTabChangesFocus(true);
    return edit;
}

// Reads the width from the table definition, so a change of the schema reaches the edit's limit
// without a change here.
int widthOf(const QString& field) {
    const TableDef& def = schema::cagenda();
    return def.field(def.fieldIndex(field)).width;
}

} // namespace

CallCardDialog::CallCardDialog(QWidget* parent, CallCard& card, const Session& session, Prompter& prompter,
                               CallHooks hooks)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_card(card), m_session(session), m_prompter(prompter),
      m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("ucm_scheda_evento"));
    setModal(true);

    // Without a title bar the card draws its own edge.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("CallFrame"));
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);

    auto* title = new QLabel(QString::fromUtf8(call_texts::kCardTitle), frame);
    title->setObjectName(QStringLiteral("title"));
    title->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: %1;").arg(colours::textOnWindow(colours::kTitle, this)));
    m_status = new QLabel(frame);
    m_status->setObjectName(QStringLiteral("LabelStatus"));
    m_status->setStyleSheet(QStringLiteral("background: %1; color: %2; font-weight: bold; padding: 2px;")
                                .arg(QLatin1String(colours::kBand), QLatin1String(colours::kBandText)));
    auto* header = new QHBoxLayout;
    header->addWidget(title, 1);
    header->addWidget(m_status);

    m_when = new QLineEdit(frame);
    m_when->setObjectName(fields::cagenda::when);
    m_when->setReadOnly(true);
    // Together with read-only this keeps the date out of the tab order and the mouse from putting
    // a cursor in it.
    m_when->setFocusPolicy(Qt::NoFocus);
    m_when->setFixedWidth(m_when->fontMetrics().horizontalAdvance(QStringLiteral("00-00-0000 00:00:00 PM")) + 16);
    m_titolo = lineField(frame, fields::cagenda::titolo, widthOf(fields::cagenda::titolo));
    m_cognome = lineField(frame, fields::cagenda::cognome, widthOf(fields::cagenda::cognome));
    m_nome = lineField(frame, fields::cagenda::nome, widthOf(fields::cagenda::nome));
    m_forwhat = boxField(frame, fields::cagenda::forwhat);
    m_fordesc = boxField(frame, fields::cagenda::fordesc);

    m_search = makeButton(QStringLiteral("SelectGuy"), QStringLiteral("Alt+R"), QStringLiteral("Ricerca"));
    m_newguy = new QCheckBox(QStringLiteral("Nuovo Contatto"), frame);
    m_newguy->setObjectName(QStringLiteral("newguy"));
    m_newguy->setToolTip(QStringLiteral("Relazione"));

    // The local name does not get in the way of fields::cagenda further down, because a name
    // before :: is looked up only among namespaces and types.
    auto* fields = new QGridLayout;
    int row = 0;
    fields->addWidget(m_when, row++, 1, Qt::AlignLeft);
    // The array order is both the order on the screen and, through the running row number, the
    // grid position. A line added here moves everything below it down by itself.
    const std::pair<const char*, QWidget*> lines[] = {{"Titolo", m_titolo}, {"Cognome", m_cognome}, {"Nome", m_nome}};
    for (const auto& [caption, widget] : lines) {
        auto* label = new QLabel(QString::fromLatin1(caption), frame);
        label->setBuddy(widget);
        fields->addWidget(label, row, 0);
        fields->addWidget(widget, row, 1);
        ++row;
    }
    auto* tie = new QHBoxLayout;
    tie->addWidget(m_search);
    tie->addWidget(m_newguy);
    tie->addStretch();
    fields->addLayout(tie, row++, 1);
    const std::pair<const char*, QWidget*> boxes[] = {{"Cosa", m_forwhat}, {"Note", m_fordesc}};
    for (const auto& [caption, widget] : boxes) {
        auto* label = new QLabel(QString::fromLatin1(caption), frame);
        nameByLabel(label, widget);
        fields->addWidget(label, row, 0, Qt::AlignTop);
        fields->addWidget(widget, row, 1);
        // Only the two text boxes take up spare height, so a taller window gives room to them and
        // not to the single lines.
        fields->setRowStretch(row, 1);
        ++row;
    }

    m_add = makeButton(QStringLiteral("NewEntity"), QStringLiteral("Alt+I"), QStringLiteral("Aggiungi"));
    m_modify = makeButton(QStringLiteral("ModifyEntity"), QStringLiteral("Alt+M"), QStringLiteral("Modifica"));
    m_kill = makeButton(QStringLiteral("KillEntity"), QStringLiteral("Alt+E"), QStringLiteral("Elimina"));
    m_close = makeButton(QStringLiteral("CloseExit"), QStringLiteral("Alt+X"), QStringLiteral("Chiudi"));
    const QString imago = session.gs_imago;
    m_add->setIcon(imagoIcon(imago, QStringLiteral("wznewg.bmp")));
    m_modify->setIcon(imagoIcon(imago, QStringLiteral("wzeditg.bmp")));
    m_kill->setIcon(imagoIcon(imago, QStringLiteral("wzdelete.bmp")));
    m_close->setIcon(imagoIcon(imago, QStringLiteral("exit.bmp"), QStyle::SP_DialogCloseButton));
    m_search->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    // Read-only fields look it, so that the state shows in the fields too.
    // Read-only boxes take the window's colour: the system's text colour stays readable on it, high contrast too.
    frame->setStyleSheet(
        QStringLiteral("QLineEdit[readOnly=\"true\"], QPlainTextEdit[readOnly=\"true\"] { background: palette(window); }"));
    // The captions and pictures of these two are only a start; applyControls replaces them for
    // each state.
    m_previous = makeButton(QStringLiteral("PreviousEntity"), QStringLiteral("Alt+P"), QStringLiteral("Precedente"));
    m_next = makeButton(QStringLiteral("NextEntity"), QStringLiteral("Alt+S"), QStringLiteral("Successivo"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_modify, m_kill}) buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {m_previous, m_next}) buttons->addWidget(b);
    buttons->addSpacing(12);
    buttons->addWidget(m_close);

    auto* inner = new QVBoxLayout(frame);
    inner->addLayout(header);
    inner->addLayout(fields, 1);
    inner->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    resize(640, 480);

    const std::pair<QLineEdit*, QString> typed[] = {
        {m_titolo, fields::cagenda::titolo}, {m_cognome, fields::cagenda::cognome}, {m_nome, fields::cagenda::nome}};
    // textEdited comes only from the user's typing and not from setText, so display can fill these
    // lines without writing the values back to the card.
    for (const auto& [edit, field] : typed)
        connect(edit, &QLineEdit::textEdited, this,
                [this, field = field](const QString& text) { m_card.setField(field, text); });
    const std::pair<QPlainTextEdit*, QString> memos[] = {{m_forwhat, fields::cagenda::forwhat},
                                                         {m_fordesc, fields::cagenda::fordesc}};
    for (const auto& [edit, field] : memos)
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit = edit, field = field] {
            // textChanged also comes from setPlainText, so without the flag display would send the
            // text it is just loading back to the card as an edit.
            if (!m_loading) m_card.setField(field, edit->toPlainText());
        });
    connect(m_newguy, &QCheckBox::toggled, this, [this](bool on) { m_card.setNewContact(on); });
    connect(m_add, &QPushButton::clicked, this, &CallCardDialog::addCall);
    connect(m_modify, &QPushButton::clicked, this, &CallCardDialog::modifyCall);
    connect(m_kill, &QPushButton::clicked, this, &CallCardDialog::removeCall);
    connect(m_close, &QPushButton::clicked, this, [this] {
        // While a call is being added or edited the click does nothing; the user has to confirm or
        // cancel first.
        if (m_card.mayClose()) accept();
    });
    connect(m_previous, &QPushButton::clicked, this, &CallCardDialog::previousOrConfirm);
    connect(m_next, &QPushButton::clicked, this, &CallCardDialog::nextOrCancel);
    connect(m_search, &QPushButton::clicked, this, &CallCardDialog::searchCard);
}

// The buttons are made as children of the dialog and move to the frame when their layout joins the
// frame's layout.
QPushButton* CallCardDialog::makeButton(const QString& name, const QString& caption, const QString& toolTip) {
    auto* button = new QPushButton(callCaption(caption), this);
    button->setObjectName(name);
    sayInWords(button, toolTip);
    // In a QDialog push buttons are auto-default, and Enter typed in a line would press one of
    // them. With this off, Enter starts no command.
    button->setAutoDefault(false);
    button->setMinimumHeight(30);
    return button;
}

void CallCardDialog::start(int mode) {
    m_newguy->setChecked(false);
    // toggled comes only when the tick really changes, so unticking a box that is already empty
    // tells the card nothing. The card is therefore told directly, before it opens.
    m_card.setNewContact(false);
    m_card.open(mode);
    // Runs before the focus is set, because it makes the fields editable for the state that open
    // has reached. When open ends in browsing, the focus is left alone.
    display();
    if (m_card.state() == CallCardState::Adding) m_titolo->setFocus();
    else if (m_card.state() == CallCardState::Editing) m_forwhat->setFocus();
}

int CallCardDialog::run(int mode) {
    start(mode);
    return exec();
}

// Escape and a close request from the window system arrive here. They are ignored while adding or
// editing, so the dialog cannot vanish with the edit's transaction still open.
void CallCardDialog::reject() {
    if (m_card.mayClose()) QDialog::reject();
}

// The hook, when set, answers in place of the Yes/No message; of the message's answers only Yes
// counts as SUCCESS.
int CallCardDialog::decide(const QString& question) {
    if (m_hooks.decision) return m_hooks.decision(this, question);
    return m_prompter.message(PromptIcon::Question, QStringLiteral("ATTENZIONE !!!"), question, PromptButtons::YesNo) ==
                   PromptAnswer::Yes
               ? SUCCESS
               : FAIL;
}

void CallCardDialog::display() {
    // Held for the whole filling and taken back before applyControls, so that typing after it
    // reaches the card again.
    m_loading = true;
    Table& calls = m_card.calls();
    const bool shown = calls.onRow() && !calls.row().deleted;
    // A named empty row, so that call can refer to it until the method ends. With no call current,
    // or one marked deleted, the fields are emptied from it instead of keeping the last call's
    // text.
    const Row blank(&calls.def());
    const Row& call = shown ? calls.row() : blank;
    m_when->setText(dateTimeText(call.dateTime(fields::cagenda::when)));
    m_titolo->setText(call.text(fields::cagenda::titolo).trimmed());
    m_cognome->setText(call.text(fields::cagenda::cognome).trimmed());
    m_nome->setText(call.text(fields::cagenda::nome).trimmed());
    // setPlainText puts the cursor back to the start and clears the undo history, so the box is
    // refilled only when its text differs. The comparison uses the stored text untrimmed, unlike
    // the single lines above.
    if (m_forwhat->toPlainText() != call.text(fields::cagenda::forwhat))
        m_forwhat->setPlainText(call.text(fields::cagenda::forwhat));
    if (m_fordesc->toPlainText() != call.text(fields::cagenda::fordesc))
        m_fordesc->setPlainText(call.text(fields::cagenda::fordesc));
    m_loading = false;
    applyControls();
    // A message or a lookup that closed hands the keyboard back to the card, also where no window manager does.
    if (isVisible() && !isActiveWindow()) activateWindow();
}

void CallCardDialog::applyControls() {
    // What is visible and editable is worked out from state and session in one place; this method
    // only carries it over to the widgets.
    const CallCardControls c = callCardControls(m_card.state(), m_session);
    m_status->setText(c.statusLabel);
    m_add->setVisible(c.addButton);
    m_modify->setVisible(c.modifyButton);
    m_kill->setVisible(c.killButton);
    m_close->setVisible(c.closeButton);
    m_search->setVisible(c.searchButton);
    m_newguy->setVisible(c.newContact);
    for (QLineEdit* e : {m_titolo, m_cognome, m_nome}) e->setReadOnly(!c.fieldsEditable);
    for (QPlainTextEdit* e : {m_forwhat, m_fordesc}) e->setReadOnly(!c.fieldsEditable);
    // Setting the text also sets the shortcut from its marked letter, so the key that presses the
    // button changes with the caption.
    m_previous->setText(callCaption(c.previous.caption));
    sayInWords(m_previous, c.previous.toolTip);
    m_next->setText(callCaption(c.next.caption));
    sayInWords(m_next, c.next.toolTip);
    // Adding and editing share the save and leave pictures; only browsing has the arrows.
    const bool looking = m_card.state() == CallCardState::Looking;
    const QString imago = m_session.gs_imago;
    m_previous->setIcon(imagoIcon(imago, looking ? QStringLiteral("aleft.bmp") : QStringLiteral("a_save1.bmp")));
    m_next->setIcon(imagoIcon(imago, looking ? QStringLiteral("aright.bmp") : QStringLiteral("a_exit1.bmp")));
    // A read-only look is kept only when the property changed; the style sheet is applied again.
    for (QWidget* e : std::initializer_list<QWidget*>{m_titolo, m_cognome, m_nome, m_forwhat, m_fordesc}) {
        // Qt does not apply a property selector again by itself when the property changes. Taking
        // the style off and putting it on makes the read-only background follow the state.
        e->style()->unpolish(e);
        e->style()->polish(e);
    }
}

void CallCardDialog::addCall() {
    // When the addition does not begin, the call shown and the controls stay as they are, so
    // nothing is redrawn.
    if (!m_card.beginAdd()) return;
    display();
    m_titolo->setFocus();
}

void CallCardDialog::modifyCall() {
    const bool began = m_card.beginModify();
    // Drawn whether or not the modification began, because the call is read again first and its
    // fields may have changed. The focus moves only when editing did begin.
    display();
    if (began) m_forwhat->setFocus();
}

// The state decides the role at the moment of the click. The answer of confirm is not needed:
// after a refusal or a failure the card is still adding or editing, and display keeps the fields
// open for it.
void CallCardDialog::previousOrConfirm() {
    if (m_card.state() == CallCardState::Looking) m_card.previous();
    else m_card.confirm();
    display();
}

// Like its neighbour, the button asks the state first: it goes to the next call while looking and
// otherwise gives up the edit. display then shows whichever call the card stands on.
void CallCardDialog::nextOrCancel() {
    if (m_card.state() == CallCardState::Looking) m_card.next();
    else m_card.cancel();
    display();
}

void CallCardDialog::removeCall() {
    // The card asks its question through decide, so the hook or the message is used without the
    // card knowing about windows. display follows a refusal too, which leaves the same call on the
    // screen.
    m_card.remove([this](const QString& question) { return decide(question); });
    display();
}

void CallCardDialog::searchCard() {
    // Without a lookup hook the answer is FAIL, the same as when no card was chosen.
    m_card.search([this](const QString& key) { return m_hooks.nameLookup ? m_hooks.nameLookup(this, key) : FAIL; });
    // Has to come before the focus is chosen, since that choice reads the surname field just
    // filled: empty sends the user to the title, anything else to the "Cosa" box.
    display();
    // Tied, the call goes on with what it is about; untied, with the names to type.
    (m_cognome->text().isEmpty() ? static_cast<QWidget*>(m_titolo) : m_forwhat)->setFocus();
}

} // namespace zev
