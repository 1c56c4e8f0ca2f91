/*
 * Builds the window of a reference list and leaves the decisions to RefListEditor. A button runs
 * an editor command, after which refresh refills the grid and sets each control's visibility,
 * access and text from the editor's answers. Typing goes the other way, from the fields into the
 * editor's buffer. The window runs in its own event loop and hands SUCCESS or FAIL back through
 * m_outcome, which is set before each close.
 */
#include "reflists/ui/ref_list_dialog.h"

#include "core/decision_result.h"
#include "infobase/tables/table.h"
#include "infobase/tables/schema.h"
#include "platform/prompter.h"
#include "platform/ui/accessible_names.h"
#include "platform/ui/placement.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zev {

namespace {

// Every typed letter of the description becomes a capital as it is typed.
void typeInCapitals(QLineEdit* field) {
    // textEdited fires for the user's typing and not for setText, so the correction does not call
    // this slot again. setText moves the cursor to the end, hence the restoring: an "l" typed
    // after "CA" in "CASA" gives "CAlSA", then "CALSA" with the cursor still at 3.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int at = field->cursorPosition();
        field->setText(upper);
        field->setCursorPosition(at);
    });
}

QPushButton* button(const char* name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    // Qt makes buttons in a dialog autoDefault; switched off, Enter in a field does not press one
    // of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

RefListDialog::RefListDialog(RefList list, FormContext context, RefListHooks hooks, QWidget* parent)
    : QDialog(parent), m_prompter(context.prompter), m_hooks(std::move(hooks)),
      m_editor(list, context.session, context.infoBase, context.prompter, [this](const QString& question) {
          if (m_hooks.decision) return m_hooks.decision(question);
          return m_prompter.message(PromptIcon::Question, QStringLiteral("ATTENZIONE !!!"), question,
                                    PromptButtons::YesNo) == PromptAnswer::Yes
                     ? SUCCESS
                     : FAIL;
      }) {
    setObjectName(m_editor.traits().dialog);
    setWindowTitle(QString());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The controls must exist before refresh, which reads the grid, the fields and m_controls.
    build();
    refresh();
    // Browsing starts in the list; the fields take the focus when an entry begins.
    m_grid->setFocus();
}

// Creates the widgets without a parent; they become children of the dialog when their layouts are
// joined to the outer one. Then it connects them to the editor.
void RefListDialog::build() {
    const RefListTraits& t = m_editor.traits();
    auto* title = new QLabel(t.titleLabel);
    title->setObjectName(QStringLiteral("Title"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    title->setFont(big);
    auto* version = new QLabel(QStringLiteral("Versione 2.8 - Ult. Agg.: 06/06/2016"));
    version->setObjectName(QStringLiteral("Version"));

    m_grid = new QTableWidget(0, 2);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setHorizontalHeaderLabels({t.codeHeading, QStringLiteral(" Descrizione")});
    nameControl(m_grid, nameFromCaption(t.titleLabel));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 110);
    m_grid->setMinimumSize(460, 260);

    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("Codice"));
    m_code->setMaxLength(10);
    m_description = new QLineEdit;
    m_description->setObjectName(QStringLiteral("ALabel"));
    m_description->setMaxLength(40);
    typeInCapitals(m_description);
    auto* fields = new QGridLayout;
    auto* codeLabel = new QLabel(QStringLiteral("Codice"));
    auto* descriptionLabel = new QLabel(QStringLiteral(" Descrizione"));
    nameByLabel(codeLabel, m_code);
    nameByLabel(descriptionLabel, m_description);
    fields->addWidget(codeLabel, 0, 0);
    fields->addWidget(m_code, 0, 1);
    fields->addWidget(descriptionLabel, 1, 0);
    fields->addWidget(m_description, 1, 1);

    m_preview = new QCheckBox(QStringLiteral("Preview"));
    m_preview->setObjectName(QStringLiteral("PPreview"));
    QPushButton* add = button("AddEntity", QStringLiteral("&Aggiungi"), QStringLiteral("Nuova"));
    QPushButton* modify = button("ModifyEntity", QStringLiteral("&Modifica"), QStringLiteral("Modifica"));
    QPushButton* remove = button("DeleteEntity", QStringLiteral("&Elimina"), QStringLiteral("Elimina"));
    QPushButton* print =
        button("PrintCategoryList", QStringLiteral("&Stampa"), QStringLiteral("Stampa Lista Categorie"));
    QPushButton* confirm = button("Confirm", QStringLiteral("&Conferma"), QStringLiteral("Conferma"));
    QPushButton* annul = button("Annul", QStringLiteral("&Annulla"), QStringLiteral("Annulla"));
    QPushButton* exitClose = button("Exit_Close", QStringLiteral("&Annulla"), QStringLiteral("Chiude e Non Seleziona"));
    QPushButton* closeSelect = button("Close_Select", QStringLiteral("&Chiudi"), QStringLiteral("Chiude e Seleziona"));
    // Ties each widget to the name under which the editor decides about it. refresh walks this
    // list, so a control left out would not follow the state.
    m_controls = {{RefControl::Grid1, m_grid},
                  {RefControl::Codice, m_code},
                  {RefControl::ALabel, m_description},
                  {RefControl::AddEntity, add},
                  {RefControl::ModifyEntity, modify},
                  {RefControl::DeleteEntity, remove},
                  {RefControl::PrintCategoryList, print},
                  {RefControl::PPreview, m_preview},
                  {RefControl::Confirm, confirm},
                  {RefControl::Annul, annul},
                  {RefControl::Exit_Close, exitClose},
                  {RefControl::Close_Select, closeSelect}};

    auto* buttons = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(add), static_cast<QWidget*>(modify), static_cast<QWidget*>(remove),
                       static_cast<QWidget*>(print), static_cast<QWidget*>(m_preview), static_cast<QWidget*>(confirm),
                       static_cast<QWidget*>(annul)})
        buttons->addWidget(w);
    buttons->addStretch();
    buttons->addWidget(exitClose);
    buttons->addWidget(closeSelect);

    auto* top = new QHBoxLayout;
    top->addWidget(title);
    top->addStretch();
    top->addWidget(version);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(fields);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, [this] { run(&RefListEditor::add); });
    connect(modify, &QPushButton::clicked, this, [this] { run(&RefListEditor::modify); });
    connect(remove, &QPushButton::clicked, this, [this] { run(&RefListEditor::remove); });
    connect(confirm, &QPushButton::clicked, this, [this] { run(&RefListEditor::confirm); });
    connect(annul, &QPushButton::clicked, this, [this] { run(&RefListEditor::cancel); });
    connect(print, &QPushButton::clicked, this, &RefListDialog::printList);
    connect(exitClose, &QPushButton::clicked, this, [this] {
        // Goes straight to QDialog::reject, since this button shows only in Looking, the one state
        // in which the override below lets the window close.
        m_outcome = FAIL;
        QDialog::reject();
    });
    connect(closeSelect, &QPushButton::clicked, this, [this] {
        m_outcome = SUCCESS;
        accept();
    });
    connect(m_code, &QLineEdit::textEdited, this, [this](const QString& text) { m_editor.setCode(text); });
    // The slot may receive the text as typed, before typeInCapitals has changed the field;
    // setDescription makes its own capitals, so buffer and field agree.
    connect(m_description, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_editor.setDescription(text); });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // Filling the grid moves the current cell too. Without the flag that would select rows
        // nobody chose and call refresh from inside fillGrid.
        if (m_filling || row < 0) return;
        if (QTableWidgetItem* item = m_grid->item(row, 0)) m_editor.select(item->data(Qt::UserRole).toLongLong());
        refresh();
    });
    // Covers a click on the cell that is already current, for which currentCellChanged does not
    // fire.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (QTableWidgetItem* item = m_grid->item(row, 0)) m_editor.select(item->data(Qt::UserRole).toLongLong());
        refresh();
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // A double click chooses the row and closes as Chiudi does, but during an entry it is
        // ignored, as closing would abandon what was typed.
        if (m_editor.state() != ListState::Looking) return;
        if (QTableWidgetItem* item = m_grid->item(row, 0)) m_editor.select(item->data(Qt::UserRole).toLongLong());
        m_outcome = SUCCESS;
        accept();
    });
}

void RefListDialog::run(void (RefListEditor::*command)()) {
    (m_editor.*command)();
    refresh();
    // The focus is set last, because refresh hides the pressed button and Qt then moves the focus
    // on by itself.
    if (m_editor.wantsCodeFocus()) m_code->setFocus();
}

void RefListDialog::printList() {
    if (m_hooks.print) m_hooks.print(m_preview->isChecked());
    // The run hides the windows while it prints or previews; this one is still open, waiting for the user.
    show();
    raise();
    activateWindow();
    refresh();
}

// Rebuilds the whole grid from the editor's rows and puts the selection back on the row with the
// editor's current id. The id is stored in the code cell, where the click handlers read it, so a
// row is found by identity and not by its position.
void RefListDialog::fillGrid() {
    m_filling = true;
    const QList<Row> rows = m_editor.rows();
    const qint64 current = m_editor.currentRid();
    m_grid->setRowCount(int(rows.size()));
    int currentRow = -1;
    for (int i = 0; i < rows.size(); ++i) {
        auto* code = new QTableWidgetItem(rows[i].text(fields::reflist::hcode));
        code->setData(Qt::UserRole, rows[i].rid);
        m_grid->setItem(i, 0, code);
        m_grid->setItem(i, 1, new QTableWidgetItem(rows[i].text(fields::reflist::hdesc)));
        if (rows[i].rid == current) currentRow = i;
    }
    nameEmptyCells(m_grid);
    if (currentRow >= 0)
        m_grid->setCurrentCell(currentRow, 0);
    else
        m_grid->clearSelection();
    // Cleared after the current cell is set, since that step also emits the signal the flag is
    // there to silence.
    m_filling = false;
}

void RefListDialog::refresh() {
    fillGrid();
    for (const auto& [control, widget] : m_controls) {
        widget->setVisible(m_editor.shown(control));
        widget->setEnabled(m_editor.editable(control));
    }
    // The loop above has disabled both fields outside an entry. They are enabled again and made
    // read-only instead, so their text can still be focused and copied; these lines must therefore
    // follow the loop.
    m_code->setReadOnly(!m_editor.editable(RefControl::Codice));
    m_description->setReadOnly(!m_editor.editable(RefControl::ALabel));
    m_code->setEnabled(true);
    m_description->setEnabled(true);
    // The text is replaced only when it differs, as setText would move the cursor to the end.
    if (m_code->text() != m_editor.code()) m_code->setText(m_editor.code());
    if (m_description->text() != m_editor.description()) m_description->setText(m_editor.description());
}

// Escape and the window's close button arrive here through QDialog. During an entry they do
// nothing, so it has to end with Conferma or Annulla.
void RefListDialog::reject() {
    if (m_editor.state() != ListState::Looking) return;
    m_outcome = FAIL;
    QDialog::reject();
}

namespace {

// A loop of its own rather than exec(): a print hides the windows while it runs, and a dialog in exec() that is
// hidden ends its loop.
void runUntilClosed(QDialog& dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    QEventLoop loop;
    // finished is emitted when the dialog is accepted or rejected, not when it is merely hidden,
    // so the loop outlasts a print.
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
}

int openRefList(RefList list, QWidget* parent, FormContext context, RefListHooks hooks) {
    RefListDialog dialog(list, context, std::move(hooks), parent);
    // Sized before it is centred, so that the position is worked out from the final size.
    dialog.adjustSize();
    centreOver(&dialog, nullptr);
    runUntilClosed(dialog);
    // The outcome is read while the dialog still exists; leaving the function destroys it together
    // with its editor.
    return dialog.outcome();
}

} // namespace

// Returns SUCCESS when the list was closed with Chiudi or a double click, FAIL when it was left
// without choosing; the same holds for usm_classify.
int usm_category(QWidget* parent, FormContext context, RefListHooks hooks) {
    return openRefList(RefList::Category, parent, context, std::move(hooks));
}

int usm_classify(QWidget* parent, FormContext context, RefListHooks hooks) {
    return openRefList(RefList::Classify, parent, context, std::move(hooks));
}

} // namespace zev
