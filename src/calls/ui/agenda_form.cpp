/*
 * Shows the calls of a period in a grid and starts the commands on them. A typed or picked bound
 * goes into the register, and refreshList then reads the period again and puts both the grid and
 * the table on the first call. Modify and delete first make the grid's row current in the register
 * through selectCurrent, because the card and the deletion work on the table's current row and not
 * on the grid. Adding needs no such row. The register and the model exist only when both tables
 * opened, so the methods that use them after construction depend on that.
 */
#include "calls/ui/agenda_form.h"

#include "calls/agenda_model.h"
#include "calls/call_card.h"
#include "calls/call_register.h"
#include "calls/call_texts.h"
#include "calls/ui/call_card_dialog.h"
#include "core/decision_result.h"
#include "core/save_messages.h"
#include "core/session.h"
#include "infobase/infobase.h"
#include "infobase/transactions/save_pattern.h"
#include "infobase/tables/schema.h"
#include "platform/prompter.h"
#include "platform/ui/accessible_names.h"
#include "platform/ui/key_buttons.h"
#include "platform/ui/pictures.h"
#include "platform/ui/program_colours.h"
#include "utilities/dates.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace zev {

AgendaForm::AgendaForm(QWidget* parent, FormContext context, DataSession& data, const Clock& clock, CallHooks hooks)
    : QWidget(parent), m_session(context.session), m_infoBase(context.infoBase), m_data(data),
      m_prompter(context.prompter), m_clock(clock), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("ucm_agenda"));
    m_calls = m_infoBase.open(tables::cagenda);
    m_cards = m_infoBase.open(tables::contatto);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    nameControl(m_grid, QStringLiteral("Telefonate"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(true);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    // Rows tall enough for several lines of "Cosa" and "Note".
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().lineSpacing() * 4 + 8);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(buildHeader());
    layout->addWidget(m_grid, 1);
    layout->addWidget(buildButtons());

    // When a table is absent the constructor ends here with m_register and m_model still null. The
    // widgets and their connections already exist by now, which is why the handlers test
    // m_register before they use it.
    if (!m_calls || !m_cards) {
        setEnabled(false);
        m_prompter.exclamation(QStringLiteral("Messaggio per l'Utente"), QString::fromUtf8(call_texts::kNotAvailable));
        return;
    }
    // The register comes before the model, which is built on a reference to it, and before
    // showBounds, which reads its first period.
    m_register = std::make_unique<CallRegister>(*m_calls, m_clock);
    m_model = new AgendaModel(*m_register, m_infoBase.openCursor(tables::cagenda), this);
    m_grid->setModel(m_model);
    QHeaderView* columns = m_grid->horizontalHeader();
    columns->setSectionsMovable(false);
    columns->setHighlightSections(false);
    columns->setSectionResizeMode(AgendaModel::When, QHeaderView::Fixed);
    columns->setSectionResizeMode(AgendaModel::Who, QHeaderView::Fixed);
    columns->setSectionResizeMode(AgendaModel::What, QHeaderView::Stretch);
    columns->setSectionResizeMode(AgendaModel::Notes, QHeaderView::Stretch);
    // The width is measured on a sample of the longest date and time in the form's font, plus 20
    // pixels of margin, so it follows the user's font size.
    m_grid->setColumnWidth(AgendaModel::When, fontMetrics().horizontalAdvance(QStringLiteral("00-00-0000 00:00:00 PM")) + 20);
    m_grid->setColumnWidth(AgendaModel::Who, fontMetrics().horizontalAdvance(QLatin1Char('M')) * 22);
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        if (mayModifyCalls(m_session)) openCard(kCallModify);
    });
    showBounds();
    refreshList();
}

AgendaForm::~AgendaForm() {
    // The grid and its model read the register: they go before it does, not with the form's children after it.
    delete m_grid;
    // Deleting a child takes it off its parent's list, so the form's own clean-up does not delete
    // it twice. When the constructor ended early m_model is null and the delete does nothing. The
    // grid goes first because it is the view on this model.
    delete m_model;
}

QWidget* AgendaForm::buildHeader() {
    auto* header = new QWidget(this);
    auto* title = new QLabel(QString::fromUtf8(call_texts::kAgendaTitle), header);
    title->setObjectName(QStringLiteral("title"));
    title->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold; color: %1;").arg(colours::textOnWindow(colours::kTitle, this)));
    auto* version = new QLabel(QString::fromLatin1(call_texts::kAgendaVersion), header);
    version->setObjectName(QStringLiteral("version"));
    QFont small = version->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    version->setFont(small);

    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(title);
    row->addSpacing(24);
    const QString imago = m_session.gs_imago;
    // One row per bound: caption, object name of the field, object name of the picker button, and
    // whether it is the start of the period. The flag later decides which bound of the register is
    // written.
    const std::tuple<const char*, const char*, const char*, bool> bounds[] = {{"Dal", "dal", "Sel_cdal", true},
                                                                             {"Al", "al", "Sel_cal", false}};
    for (const auto& [caption, name, picker, first] : bounds) {
        auto* edit = new QLineEdit(header);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 14);
        edit->setPlaceholderText(QStringLiteral("gg-mm-aaaa"));
        auto* label = new QLabel(QString::fromLatin1(caption), header);
        nameByLabel(label, edit);
        auto* button = new QToolButton(header);
        button->setObjectName(QString::fromLatin1(picker));
        button->setToolTip(QStringLiteral(" Seleziona Data"));
        nameControl(button, QStringLiteral("Seleziona la data ") + (first ? QStringLiteral("dal") : QStringLiteral("al")));
        button->setIcon(imagoIcon(imago, QStringLiteral("timer.bmp"), QStyle::SP_ArrowDown));
        // A plain copy for the lambdas below, since C++17 does not let a lambda capture a
        // structured binding by name.
        const bool isFirst = first;
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, isFirst] { boundTyped(edit, isFirst); });
        connect(button, &QToolButton::clicked, this, [this, isFirst] { pickBound(isFirst); });
        (first ? m_from : m_to) = edit;
        row->addWidget(label);
        row->addWidget(edit);
        row->addWidget(button);
        row->addSpacing(12);
    }
    row->addStretch();
    row->addWidget(version, 0, Qt::AlignTop);
    return header;
}

QWidget* AgendaForm::buildButtons() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const QString imago = m_session.gs_imago;
    // The lambda captures by reference and is used only inside this method, while row, bar and
    // imago still live.
    auto make = [&](const char* name, const char* caption, const char* tip, const char* picture) {
        auto* b = new QPushButton(callCaption(QString::fromLatin1(caption)), bar);
        b->setObjectName(QString::fromLatin1(name));
        sayInWords(b, QString::fromLatin1(tip));
        b->setIcon(imagoIcon(imago, QString::fromLatin1(picture)));
        b->setIconSize(QSize(20, 20));
        b->setMinimumHeight(32);
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    // The names and captions are plain Latin-1 text; callCaption adds the mark that makes the
    // letter after the plus sign the shortcut.
    m_add = make("NewEntity", "Alt+A", "Aggiungi", "wznewg.bmp");
    m_modify = make("ModifyEntity", "Alt+M", "Modifica", "wzeditg.bmp");
    m_kill = make("KillEntity", "Alt+E", "Elimina", "wzdelete.bmp");
    row->addStretch();
    // A consult-only session, and a user without the right, see no command that changes the register.
    m_add->setVisible(mayAddCalls(m_session));
    m_modify->setVisible(mayModifyCalls(m_session));
    m_kill->setVisible(mayDeleteCalls(m_session));
    connect(m_add, &QPushButton::clicked, this, [this] { openCard(kCallAdd); });
    connect(m_modify, &QPushButton::clicked, this, [this] { openCard(kCallModify); });
    connect(m_kill, &QPushButton::clicked, this, &AgendaForm::removeCall);
    return bar;
}

// Rewrites both fields from the register, the one place where the bounds are kept. setText does
// not emit editingFinished, so this does not call boundTyped again.
void AgendaForm::showBounds() {
    if (!m_register) return;
    m_from->setText(dateText(m_register->from()));
    m_to->setText(dateText(m_register->to()));
}

void AgendaForm::refreshList() {
    if (!m_model) return;
    m_model->reload();
    // A failed read and a period without calls both leave the list empty; only the result tells
    // them apart, so it is tested after the reload.
    if (!m_register->lastRead()) showReadFailure(m_prompter, m_register->lastRead());
    if (m_model->rowCount() > 0) m_grid->selectRow(0);
    m_grid->scrollToTop();
    // Puts the table on the call of the selected first row. In an empty period it ends on no call.
    m_register->first();
}

// Empty text is accepted and gives an invalid date, which the register takes as an open bound.
// Text that is not empty must parse, or the old bound stays.
void AgendaForm::boundTyped(QLineEdit* edit, bool first) {
    if (!m_register) return;
    const QString text = edit->text().trimmed();
    const QDate day = parseDateText(text);
    if (!text.isEmpty() && !day.isValid()) {
        // The bound stays what it was; the typed text is put back so that nothing half-typed stands there.
        m_prompter.stop(QString::fromUtf8(call_texts::kBadDate));
        showBounds();
        return;
    }
    const QDate before = first ? m_register->from() : m_register->to();
    // editingFinished also comes when the focus merely leaves the field, so an unchanged bound
    // must not reload the list and lose the selected row. The same day written in another way goes
    // on, and showBounds then puts it in the usual form.
    if (day == before && dateText(day) == edit->text()) return;
    if (first) m_register->setFrom(day);
    else m_register->setTo(day);
    showBounds();
    refreshList();
}

void AgendaForm::pickBound(bool first) {
    if (!m_register) return;
    const QDate start = first ? m_register->from() : m_register->to();
    // Without a picker wired the bounds stay as they are.
    if (!m_hooks.pickDate) return;
    // The picker opens on the present bound. Its answer is not compared with that bound, so the
    // list is read again and goes back to its first row even when the day is the same.
    const QDate chosen = m_hooks.pickDate(this, start);
    // Whatever the picker gives back becomes the bound, an empty date too.
    if (first) m_register->setFrom(chosen);
    else m_register->setTo(chosen);
    showBounds();
    refreshList();
}

// Makes the grid's current row current in the table. Without a current index row 0 is taken; an
// index past the end gives row id 0, which goToIndex refuses, and the message is shown. After true
// the caller may read the table's row as the selected call.
bool AgendaForm::selectCurrent() {
    const QModelIndex current = m_grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    if (m_register->count() == 0 || !m_register->goToIndex(row)) {
        m_prompter.stop(QString::fromUtf8(call_texts::kNoCall));
        return false;
    }
    return true;
}

// The hook, when set, takes the place of the Yes/No message, and its SUCCESS or FAIL is passed on
// as it is.
int AgendaForm::decide(const QString& question) {
    if (m_hooks.decision) return m_hooks.decision(this, question);
    return m_prompter.message(PromptIcon::Question, QStringLiteral("ATTENZIONE !!!"), question, PromptButtons::YesNo) ==
                   PromptAnswer::Yes
               ? SUCCESS
               : FAIL;
}

void AgendaForm::openCard(int mode) {
    if (!m_register) return;
    // The buttons and the double click lead here, so the right is tested for each of them. Any
    // mode other than kCallAdd needs the right to modify.
    if (mode == kCallAdd ? !mayAddCalls(m_session) : !mayModifyCalls(m_session)) return;
    // Only a modification needs a selected call; an addition goes on in an empty period too.
    if (mode == kCallModify && !selectCurrent()) return;
    CallCard card(*m_register, *m_cards, m_data, m_prompter, m_clock, m_session);
    // The dialog keeps a reference to the card, so it is declared after it and destroyed before
    // it. run returns only when the dialog has closed, and only then is the list read again.
    CallCardDialog dialog(this, card, m_session, m_prompter, m_hooks);
    dialog.run(mode);
    refreshList();
    if (isVisible()) window()->activateWindow();
}

void AgendaForm::removeCall() {
    if (!m_register || !mayDeleteCalls(m_session)) return;
    if (!selectCurrent()) return;
    Table& calls = m_register->calls();
    // The question is made while the table stands on the selected call. It has two lines: the
    // fixed text, then date, time and who.
    const QString question = QString::fromUtf8(call_texts::kListDeleteQuestion) + QLatin1Char('\r') + callDeleteLine(calls.row());
    if (decide(question) == SUCCESS)
        reportSave(m_prompter, runSave(m_data, SaveOperation::Deletion, {&calls}, [&calls] { return calls.markDeleted(); }));
    // Runs after a refusal or a failed save as well, so the list shows what is stored and the
    // selection returns to the first row.
    refreshList();
}

} // namespace zev
