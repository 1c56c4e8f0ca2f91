/*
 * Shows the stored changes of one card in a read-only table and, for an administrator who may make
 * changes, offers two further actions on that card. The entry function at the end reads the
 * current card and its history lines, decides which actions exist and runs the dialog modally. The
 * lines are moved into the dialog and on into the table model, which keeps them unchanged while
 * the window is open. The actions travel as std::function values, and an empty one means no
 * button, so the dialog itself tests no rights.
 */
#include "privacy/ui/history_dialog.h"

#include "platform/accessible_text.h"

#include "access/rights.h"
#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "platform/prompter.h"
#include "platform/ui/placement.h"
#include "privacy/ui/privacy_actions.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zev {

namespace {

// The order here is the order on screen and must match the captions in headerData. Columns stays
// last because its value, 5, serves as the column count.
enum Column { Who, When, Field, From, To, Columns };

} // namespace

HistoryModel::HistoryModel(std::vector<HistoryLine> lines, QObject* parent)
    : QAbstractTableModel(parent), m_lines(std::move(lines)) {}

// A valid parent has no children, as Qt expects of a flat table; the same holds for columnCount.
int HistoryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_lines.size()); }
int HistoryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columns; }

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    // An empty cell (a field that was blank before or after) says its column to a screen reader.
    if (index.isValid() && role == Qt::AccessibleTextRole) return accessibleCellText(*this, index);
    // The tooltip repeats the cell's text, so a value cut off by a narrow column can still be read
    // whole.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    const HistoryLine& l = m_lines[size_t(index.row())];
    switch (index.column()) {
    // User "u1" at workstation "PC2" reads "u1 (PC2)"; without a workstation it is just "u1", with
    // no empty brackets.
    case Who: return l.workstation.isEmpty() ? l.user : QStringLiteral("%1 (%2)").arg(l.user, l.workstation);
    case When: return l.when;
    case Field: return l.field;
    case From: return l.before;
    case To: return l.after;
    }
    return {};
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const captions[Columns] = {"Chi", "Quando", "Campo", "Da", "A"};
    return section >= 0 && section < Columns ? QString::fromUtf8(captions[section]) : QVariant();
}

HistoryDialog::HistoryDialog(const QString& caption, std::vector<HistoryLine> lines, std::function<void()> exportPerson,
                             std::function<bool()> erase, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Storia"));
    setWindowTitle(caption);
    setModal(true);
    // Taken before the lines are moved into the model, because the moved-from vector can no longer
    // tell whether there was any history.
    const bool none = lines.empty();
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("HistoryList"));
    m_view->setAccessibleName(QStringLiteral("Modifiche della scheda"));
    m_view->setModel(new HistoryModel(std::move(lines), m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the buttons instead of walking through the cells; the arrow keys
    // move inside it.
    m_view->setTabKeyNavigation(false);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    // The widths come after setModel, since the header has no sections to size before it. The last
    // column gets none because it stretches.
    m_view->setColumnWidth(Who, 150);
    m_view->setColumnWidth(When, 140);
    m_view->setColumnWidth(Field, 170);
    m_view->setColumnWidth(From, 180);
    // The latest change is where the eye and the keyboard start.
    if (!none) m_view->setCurrentIndex(m_view->model()->index(m_view->model()->rowCount() - 1, 0));

    auto* empty = new QLabel(QStringLiteral("Nessuna modifica registrata per questa scheda."), this);
    empty->setObjectName(QStringLiteral("HistoryEmpty"));
    empty->setVisible(none);

    auto* buttons = new QHBoxLayout;
    if (exportPerson) {
        auto* b = new QPushButton(QStringLiteral("&Dati della persona..."), this);
        b->setObjectName(QStringLiteral("PersonData"));
        b->setAccessibleName(QStringLiteral("Dati della persona"));
        // With autoDefault off, Enter goes to the default button, Chiudi, even while this button
        // has the focus.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [exportPerson] { exportPerson(); });
        buttons->addWidget(b);
    }
    if (erase) {
        auto* b = new QPushButton(QStringLiteral("Ca&ncella la scheda..."), this);
        b->setObjectName(QStringLiteral("EraseCard"));
        b->setAccessibleName(QStringLiteral("Cancella la scheda per sempre"));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, erase] {
            // After an erasure the window closes, as the card it describes is gone; a refusal or a
            // failure returns false and leaves it open.
            if (erase()) accept();
        });
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("&Chiudi"), this);
    close->setObjectName(QStringLiteral("exit"));
    close->setAccessibleName(QStringLiteral("Chiudi"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(empty);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    resize(820, 460);
    m_view->setFocus();
}

void usm_history(QWidget* parent, FormContext context) {
    Table* cards = context.infoBase.table(tables::contatto);
    Database* db = context.infoBase.container();
    // A history needs a stored card: no current row, or one just appended, ends the command
    // without a message.
    if (!cards || !db || !cards->onRow() || cards->currentIsAppended()) return;
    const qint64 rid = cards->rid();
    const qint64 number = cards->integer(fields::contatto::cnt_ide);
    std::vector<HistoryLine> lines;
    if (DbResult r = cardHistoryLines(*db, rid, &lines); !r) {
        context.prompter.exclamation(QStringLiteral("Storia"),
                                     QStringLiteral("La storia della scheda non può essere letta ora: riprovare."));
        return;
    }
    const QString caption = QStringLiteral("Storia di %1 %2")
                                .arg(cards->text(fields::contatto::nome).trimmed(), cards->text(fields::contatto::cognome).trimmed())
                                .trimmed();
    std::function<void()> exportPerson;
    std::function<bool()> erase;
    const Session& session = context.session;
    // Both conditions must hold, so an administrator in a view-only session gets neither button.
    // The card's number is captured by value, which ties both actions to the card the window was
    // opened on.
    if (!session.gs_viewonly && isAdministratorRole(session.gs_ruolo)) {
        exportPerson = [parent, context, number] { askPersonData(parent, context, number); };
        erase = [context, number] { return askErasure(context, number); };
    }
    HistoryDialog dialog(caption, std::move(lines), exportPerson, erase, parent);
    centreOver(&dialog, parent);
    dialog.exec();
}

} // namespace zev
