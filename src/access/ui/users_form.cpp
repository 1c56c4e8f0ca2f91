/*
 * Lists the users with the rights and wrong passwords of the current one, and starts adding,
 * modifying, deleting and printing. The current user is kept by m_admin, which also carries out
 * the changes; the grid is only a view that refresh() refills after an action. Moving in the grid
 * passes the row's rid to m_admin.select(), then showRights() reads the details back, while
 * m_filling mutes that path during a refill. Hooks can take over the questions and the editor,
 * which otherwise go to the prompter and to logauth(); printing is done by its hook alone.
 */
#include "access/ui/users_form.h"

#include "access/rights.h"
#include "access/ui/logauth_dialog.h"
#include "core/decision_result.h"
#include "infobase/tables/schema.h"
#include "platform/prompter.h"
#include "platform/ui/accessible_names.h"
#include "platform/ui/key_buttons.h"
#include "platform/ui/pictures.h"
#include "platform/ui/placement.h"
#include "utilities/dates.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zev {

namespace {

// This order is shared by the header labels, which must follow it. The first column also carries
// the rid of the row and the last is the one that stretches, so moving either means changing the
// constructor and refresh().
const QStringList kColumnFields{fields::users::uprofile, fields::users::uname, fields::users::sigla,
                                fields::users::vdal,     fields::users::val,   fields::users::luname};

QPushButton* formButton(QWidget* form, const QString& imago, const char* name, const QString& caption,
                        const QString& tip, const QString& picture) {
    // Made inside the form: a button made as a window of its own loses its accessible description in the layout.
    auto* b = new QPushButton(imagoIcon(imago, picture), caption, form);
    b->setObjectName(QString::fromLatin1(name));
    sayInWords(b, tip);
    // Buttons in a QDialog are auto-default, and Enter pressed in the grid would then click one of
    // them, perhaps one that adds or deletes.
    b->setAutoDefault(false);
    return b;
}

// A check box that shows a right and cannot be changed.
class ShownRight final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // No point counts as a hit, so the mouse cannot toggle the box, while setChecked() still
    // works. The keyboard is kept out separately, by the NoFocus policy set in the form's
    // constructor.
    bool hitButton(const QPoint&) const override { return false; }
};

// A missing date gives an empty cell; a valid one is written day/month/year, as in the user
// editor.
QString cellText(const Row& row, const QString& field) {
    if (field == fields::users::vdal || field == fields::users::val)
        return row.date(field).isValid() ? row.date(field).toString(QStringLiteral("dd/MM/yyyy")) : QString();
    return row.text(field).trimmed();
}

} // namespace

// m_admin asks its questions through the function given here: the decision hook when there is one,
// else a yes/no prompt. Any answer other than Yes becomes FAIL. The function captures the form, so
// it is good only as long as the form lives.
UsersForm::UsersForm(FormContext context, const Clock& clock, UsersFormHooks hooks, QWidget* parent)
    : QDialog(parent), m_session(context.session), m_prompter(context.prompter), m_hooks(std::move(hooks)),
      m_admin(context.session, context.infoBase, context.prompter, clock, [this](const QString& question) {
          if (m_hooks.decision) return m_hooks.decision(question);
          return m_prompter.message(PromptIcon::Question, QStringLiteral("ATTENZIONE !!!"), question,
                                    PromptButtons::YesNo) == PromptAnswer::Yes
                     ? SUCCESS
                     : FAIL;
      }) {
    const Session& session = context.session;
    setObjectName(QStringLiteral("users"));
    setWindowTitle(QStringLiteral("Sicurezza e Autorizzazioni"));

    auto* heading = new QLabel(QStringLiteral("Lista UTENTI autorizzati"));
    heading->setObjectName(QStringLiteral("Heading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    m_grid = new QTableWidget(0, int(kColumnFields.size()));
    m_grid->setObjectName(QStringLiteral("Grid1"));
    nameControl(m_grid, QStringLiteral("Utenti"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral(" Profile"), QStringLiteral(" Codice Utente"),
                                       QStringLiteral(" Sigla"), QStringLiteral(" Val. Dal"),
                                       QStringLiteral(" Val. Al"), QStringLiteral(" Nome Utente")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // The full name takes what the other columns leave, also after they are fitted to their contents.
    m_grid->horizontalHeader()->setSectionResizeMode(int(kColumnFields.size()) - 1, QHeaderView::Stretch);
    m_grid->setMinimumSize(720, 300);

    auto* rights = new QGroupBox(QStringLiteral("Operazioni Permesse"));
    auto* rightsLayout = new QVBoxLayout(rights);
    const QStringList captions = rightCaptions();
    // Box i shows entry i of the rights that showRights() gets from m_admin, so captions and
    // rights must keep the same order.
    for (int i = 0; i < kNamedRights; ++i) {
        m_rights[i] = new ShownRight(captions.at(i));
        m_rights[i]->setObjectName(QStringLiteral("right%1").arg(i + 1));
        m_rights[i]->setFocusPolicy(Qt::NoFocus);
        rightsLayout->addWidget(m_rights[i]);
    }
    rightsLayout->addStretch();
    // The wrong passwords of the current user, so that the administrator sees who is being tried.
    m_failures = new QLabel;
    m_failures->setObjectName(QStringLiteral("LoginFailures"));
    m_failures->setAccessibleName(QStringLiteral("Tentativi di accesso errati"));
    m_failures->setWordWrap(true);
    rightsLayout->addWidget(m_failures);

    const QString imago = session.gs_imago;
    QPushButton* add = formButton(this, imago, "AddUser", QStringLiteral("Alt+&I"), QStringLiteral("Aggiungi"),
                                  QStringLiteral("wznewg.bmp"));
    QPushButton* modify = formButton(this, imago, "ModifyUser", QStringLiteral("Alt+&M"), QStringLiteral("Modifica"),
                                     QStringLiteral("wzeditg.bmp"));
    QPushButton* remove = formButton(this, imago, "DeleteUser", QStringLiteral("Alt+&E"), QStringLiteral("Elimina"),
                                     QStringLiteral("wzdelete.bmp"));
    QPushButton* print = formButton(this, imago, "PrintUsers", QStringLiteral("Alt+&P"),
                                    QStringLiteral("Stampa la Lista degli Utenti"), QStringLiteral("wzprint.bmp"));
    QPushButton* close = formButton(this, imago, "CloseUsers", QStringLiteral("Alt+&X"), QStringLiteral("Chiudi"),
                                    QStringLiteral("exit.bmp"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, modify, remove, print})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    body->addWidget(rights);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(body);
    layout->addLayout(buttons);

    // Both adding and modifying get the editor as a function, so m_admin decides when to open it
    // and with what request, and does not need to know the form.
    const auto editor = [this](const UserEditorRequest& request) { return edit(request); };
    // The list is rebuilt whatever came of the action, so the grid shows what m_admin holds even
    // when the editor was cancelled.
    connect(add, &QPushButton::clicked, this, [this, editor] {
        m_admin.add(editor);
        backToList();
    });
    connect(modify, &QPushButton::clicked, this, [this, editor] {
        m_admin.modify(editor);
        backToList();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        m_admin.remove();
        backToList();
    });
    connect(print, &QPushButton::clicked, this, [this] {
        if (m_hooks.print) m_hooks.print();
        // The preview hid the windows; this form is still open.
        show();
        raise();
        activateWindow();
        refresh();
    });
    // Closing emits finished, the signal that ends the loop in users().
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // Refilling the grid also moves its current cell. Without the flag those moves would
        // select other users in m_admin and lose the one to return to. The row is -1 when no cell
        // is current, as in an emptied grid.
        if (m_filling || row < 0) return;
        if (QTableWidgetItem* item = m_grid->item(row, 0)) m_admin.select(item->data(Qt::UserRole).toLongLong());
        showRights();
    });
    // Clicking the cell that is already current does not emit currentCellChanged, so the click
    // selects the user by itself. This matters when the grid and m_admin disagree on the current
    // row, as can happen after a refill that did not find the current user.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (QTableWidgetItem* item = m_grid->item(row, 0)) m_admin.select(item->data(Qt::UserRole).toLongLong());
        showRights();
    });
    refresh();
}

QString UsersForm::edit(const UserEditorRequest& request) {
    if (m_hooks.editor) return m_hooks.editor(request);
    return logauth(this, request, m_prompter, m_session.gs_imago);
}

// Rebuilds the whole grid from m_admin and puts the cursor back on its current user, found by rid
// because row numbers can shift after an addition or a deletion.
void UsersForm::refresh() {
    m_filling = true;
    const QList<Row> rows = m_admin.rows();
    const qint64 current = m_admin.currentRid();
    m_grid->setRowCount(int(rows.size()));
    // Stays -1 when the current user is not among the rows; the cursor is then left where the grid
    // has it.
    int currentRow = -1;
    for (int i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < kColumnFields.size(); ++c) {
            auto* item = new QTableWidgetItem(cellText(rows[i], kColumnFields[c]));
            // Only column 0 carries the rid, so the handlers read that cell whichever column was
            // clicked.
            if (c == 0) item->setData(Qt::UserRole, rows[i].rid);
            // The table takes ownership of the item and deletes the one it replaces.
            m_grid->setItem(i, c, item);
        }
        if (rows[i].rid == current) currentRow = i;
    }
    nameEmptyCells(m_grid);
    if (currentRow >= 0) m_grid->setCurrentCell(currentRow, 0);
    // Every column but the full name fits its contents; the full name keeps what is left.
    for (int c = 0; c + 1 < kColumnFields.size(); ++c)
        m_grid->resizeColumnToContents(int(c));
    // Cleared only after the cursor is placed. The handler was mute until now, so the rights are
    // refreshed by hand.
    m_filling = false;
    showRights();
}

void UsersForm::backToList() {
    refresh();
    // The editor or the question that just closed took the keyboard with it: the form takes it back, so that
    // its access keys answer again.
    activateWindow();
    m_grid->setFocus();
}

void UsersForm::showRights() {
    // The array has six entries, so kNamedRights must not exceed 6 here.
    const std::array<bool, 6> granted = m_admin.currentRights();
    for (int i = 0; i < kNamedRights; ++i)
        m_rights[i]->setChecked(granted[i]);
    const LoginFailures failures = m_admin.currentLoginFailures();
    // With a count of 3 the first line ends in 3 and the second gives the time of the last failure
    // on a 12-hour clock, so 14:07:09 shows as 02:07:09 PM.
    m_failures->setText(
        failures.count == 0
            ? QStringLiteral("Tentativi di accesso errati: nessuno")
            : QStringLiteral("Tentativi di accesso errati: %1\nl'ultimo il %2")
                  .arg(failures.count)
                  .arg(failures.last.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss AP"))));
}

void users(QWidget* parent, FormContext context, const Clock& clock, UsersFormHooks hooks) {
    UsersForm form(context, clock, std::move(hooks), parent);
    form.adjustSize();
    centreOver(&form, nullptr);
    // A loop of its own rather than exec(): the preview of the print hides the windows, and a dialog in exec()
    // that is hidden ends its loop.
    form.setWindowModality(Qt::ApplicationModal);
    // The modality is set before this call because Qt does not apply a change to a window already
    // shown.
    form.show();
    QEventLoop loop;
    // Emitted when the form is closed by its button, by Escape or by the window frame, but not
    // when it is merely hidden, so the loop outlasts the print preview. The form is on the stack
    // and must not be left before the loop ends.
    QObject::connect(&form, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
}

} // namespace zev
