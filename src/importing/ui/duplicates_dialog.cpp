/*
 * Shows pairs of cards that look like the same person and lets the user merge a pair, mark it as
 * not duplicate, or undo the last merge. find() fills the pairs table from m_list, and moving in
 * that table runs showPair, which loads both cards into m_pair and builds a combo box where a
 * value must be chosen. mergeShown reads its request from m_pair and those combo boxes, so the two
 * must belong to the same pair. A successful change runs find() again.
 */
#include "importing/ui/duplicates_dialog.h"

#include "core/session.h"
#include "importing/field_mapping.h"
#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "platform/clock.h"
#include "platform/prompter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zev::importing {

namespace {

const QString kTitle = QStringLiteral("Schede Doppie");

// The accessible name drops the & of the shortcut, which a screen reader should not get. With
// autoDefault off, Enter pressed elsewhere in the dialog does not set off one of these buttons.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    b->setAutoDefault(false);
    return b;
}

// The outer trim removes the joining blank when either name is empty.
QString person(const MatchCard& c) { return (c.cognome.trimmed() + QLatin1Char(' ') + c.nome.trimmed()).trimmed(); }

// Clears just the editable flag, so the cell can still be selected.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

// build() must come before find(), which writes into the label and tables it creates.
DuplicatesDialog::DuplicatesDialog(FormContext context, const Clock& clock, QWidget* parent)
    : QDialog(parent), m_context(context), m_clock(clock) {
    setObjectName(QStringLiteral("usm_duplicates"));
    setWindowTitle(kTitle);
    build();
    find();
}

// Creating, modifying and deleting are all required, whichever action is asked for, and the user
// name must not be empty because it goes into the marks and merges. The actions test this again
// themselves, so calling one directly meets the same condition as its button.
bool DuplicatesDialog::mayChange() const {
    const Session& s = m_context.session;
    return !s.gs_viewonly && s.gs_new && s.gs_modify && s.gs_kill && !s.gs_username.isEmpty();
}

void DuplicatesDialog::build() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    QPushButton* search = button(this, "FindDuplicates", QStringLiteral("&Cerca di nuovo"));
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("DuplicatesInfo"));
    top->addWidget(search);
    top->addWidget(m_info, 1);
    layout->addLayout(top);
    connect(search, &QPushButton::clicked, this, &DuplicatesDialog::find);

    auto* pairsLabel = new QLabel(QStringLiteral("Coppie di schede che sembrano la stessa &persona:"), this);
    m_pairs = new QTableWidget(0, 6, this);
    m_pairs->setObjectName(QStringLiteral("DuplicatePairs"));
    m_pairs->setAccessibleName(QStringLiteral("Coppie di schede doppie"));
    m_pairs->setHorizontalHeaderLabels({QStringLiteral("Punti"), QStringLiteral("Scheda"), QStringLiteral("Nominativo"),
                                        QStringLiteral("Scheda"), QStringLiteral("Nominativo"), QStringLiteral("Perché")});
    m_pairs->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pairs->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pairs->horizontalHeader()->setStretchLastSection(true);
    pairsLabel->setBuddy(m_pairs);
    layout->addWidget(pairsLabel);
    layout->addWidget(m_pairs, 1);
    // The signal carries four numbers and only the first, the new current row, is used; it is -1
    // when no cell is current.
    connect(m_pairs, &QTableWidget::currentCellChanged, this, [this](int row) { showPair(row); });

    auto* fieldsLabel = new QLabel(QStringLiteral("Le due schede a &confronto, e il valore da tenere:"), this);
    m_fields = new QTableWidget(0, 4, this);
    m_fields->setObjectName(QStringLiteral("PairFields"));
    m_fields->setAccessibleName(QStringLiteral("Le due schede a confronto"));
    m_fields->setHorizontalHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Prima scheda"),
                                         QStringLiteral("Seconda scheda"), QStringLiteral("Da tenere")});
    m_fields->horizontalHeader()->setStretchLastSection(true);
    fieldsLabel->setBuddy(m_fields);
    layout->addWidget(fieldsLabel);
    layout->addWidget(m_fields, 2);

    auto* bottom = new QHBoxLayout;
    QPushButton* notDuplicate = button(this, "NotDuplicates", QStringLiteral("&Non duplicati"));
    QPushButton* merge = button(this, "MergePair", QStringLiteral("&Unisci"));
    QPushButton* undo = button(this, "UndoMerge", QStringLiteral("&Annulla l'ultima unione"));
    QPushButton* close = button(this, "CloseDuplicates", QStringLiteral("C&hiudi"));
    // Set once, when the dialog is built. Searching and closing stay open to a user who may only
    // look.
    for (QPushButton* b : {notDuplicate, merge, undo}) b->setEnabled(mayChange());
    bottom->addWidget(notDuplicate);
    bottom->addWidget(merge);
    bottom->addWidget(undo);
    bottom->addStretch(1);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(notDuplicate, &QPushButton::clicked, this, &DuplicatesDialog::markNotDuplicate);
    connect(merge, &QPushButton::clicked, this, &DuplicatesDialog::mergeShown);
    connect(undo, &QPushButton::clicked, this, &DuplicatesDialog::undoMerge);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 700);
}

// Searches the whole base again and refills the table, so row r always stands for m_list.pairs[r].
void DuplicatesDialog::find() {
    m_list = findDuplicates(m_context.infoBase);
    if (!m_list.result) {
        m_context.prompter.stop(QStringLiteral("Impossibile leggere le schede dell'archivio."));
        // After a failed read the list is emptied, so that the table and the count show no partial
        // findings.
        m_list.pairs.clear();
    }
    m_info->setText(QStringLiteral("%1 coppie di schede.").arg(m_list.pairs.size()));
    // Replacing the rows can move the current cell; with the signals blocked, showPair is not
    // called in the middle of the refill.
    m_pairs->blockSignals(true);
    m_pairs->setRowCount(int(m_list.pairs.size()));
    for (int r = 0; r < m_list.pairs.size(); ++r) {
        const DuplicatePair& p = m_list.pairs[r];
        const QStringList cells{QString::number(p.score.score), QString::number(p.first.number), person(p.first),
                                QString::number(p.second.number), person(p.second), p.score.reasons.join(QStringLiteral(", "))};
        for (int c = 0; c < cells.size(); ++c) m_pairs->setItem(r, c, cell(cells[c]));
    }
    m_pairs->blockSignals(false);
    if (!m_list.pairs.isEmpty()) m_pairs->setCurrentCell(0, 0);
    else showPair(-1);
}

// Emptying the table deletes the combo boxes set in its cells, so the two maps that point to them
// must be cleared along with it; otherwise mergeShown would read deleted widgets. An index out of
// range, such as -1, just leaves the lower table empty.
void DuplicatesDialog::showPair(int index) {
    m_fields->setRowCount(0);
    m_fieldChoice.clear();
    m_slotChoice.clear();
    m_pair = MergePair{};
    if (index < 0 || index >= m_list.pairs.size()) return;
    const DuplicatePair& p = m_list.pairs[index];
    // Both cards are read again by number, not taken from the search. The versions read here are
    // the ones mergeShown later sends.
    m_pair = loadMergePair(m_context.infoBase, p.first.number, p.second.number);
    // The table stays empty, and mergeShown refuses to go on while m_pair is not ok.
    if (!m_pair.ok()) {
        m_context.prompter.stop(m_pair.message);
        return;
    }
    const QList<FieldChoice> choices = fieldChoices(m_pair.first, m_pair.second);
    // Null means there is nothing to choose for the field, and its row gets no combo box. The
    // pointer leads into the local list and must not outlive this call.
    const auto choiceOf = [&choices](const QString& field) -> const FieldChoice* {
        for (const FieldChoice& f : choices)
            if (f.field == field) return &f;
        return nullptr;
    };
    int row = 0;
    // Adds a row at the end; a null keep leaves the fourth column empty. The table takes ownership
    // of the combo box.
    const auto addRow = [this, &row](const QString& caption, const QString& a, const QString& b, QComboBox* keep) {
        m_fields->insertRow(row);
        m_fields->setItem(row, 0, cell(caption));
        m_fields->setItem(row, 1, cell(a));
        m_fields->setItem(row, 2, cell(b));
        if (keep) m_fields->setCellWidget(row, 3, keep);
        ++row;
    };
    addRow(QStringLiteral("Numero"), QString::number(m_pair.first.integer(fields::contatto::cnt_ide)),
           QString::number(m_pair.second.integer(fields::contatto::cnt_ide)), nullptr);
    for (const ImportableField& f : importableFields()) {
        // The notes are shown in a row of their own further down, with no choice.
        if (f.field == fields::contatto::note) continue;
        const FieldChoice* choice = choiceOf(f.field);
        QComboBox* keep = nullptr;
        if (choice) {
            keep = new QComboBox(m_fields);
            keep->setObjectName(QStringLiteral("Keep_") + f.field);
            keep->setAccessibleName(QStringLiteral("%1 da tenere").arg(f.caption));
            keep->addItems({QStringLiteral("della prima"), QStringLiteral("della seconda")});
            // Begins at the side fieldChoices proposes. The positions carry meaning: mergeShown
            // reads 1 as the second card, so the order of the items must not change.
            keep->setCurrentIndex(choice->fromSecond ? 1 : 0);
            m_fieldChoice.insert(f.field, keep);
        }
        addRow(f.caption, m_pair.first.text(f.field).trimmed(), m_pair.second.text(f.field).trimmed(), keep);
    }
    // Choices on fields outside the importable ones had no row in the loop above; without this
    // pass they could be neither seen nor changed. Their caption and texts come from the choice
    // itself.
    for (const FieldChoice& choice : choices)
        if (!importableField(choice.field)) {
            auto* keep = new QComboBox(m_fields);
            keep->setObjectName(QStringLiteral("Keep_") + choice.field);
            keep->setAccessibleName(QStringLiteral("%1 da tenere").arg(choice.caption));
            keep->addItems({QStringLiteral("della prima"), QStringLiteral("della seconda")});
            keep->setCurrentIndex(choice.fromSecond ? 1 : 0);
            m_fieldChoice.insert(choice.field, keep);
            addRow(choice.caption, choice.first, choice.second, keep);
        }
    addRow(QStringLiteral("Note"), m_pair.first.text(fields::contatto::note).trimmed(),
           m_pair.second.text(fields::contatto::note).trimmed(), nullptr);
    // An event filled on both cards has no proposed side: its combo box begins at "da scegliere",
    // which shifts the two cards to positions 1 and 2, unlike the field combo boxes.
    for (const int e : slotsFilledOnBoth(m_pair.first, m_pair.second)) {
        auto* keep = new QComboBox(m_fields);
        keep->setObjectName(QStringLiteral("KeepSlot%1").arg(schema::slotNumber(e)));
        keep->setAccessibleName(QStringLiteral("Evento %1 da tenere").arg(e));
        keep->addItems({QStringLiteral("da scegliere"), QStringLiteral("della prima"), QStringLiteral("della seconda")});
        m_slotChoice.insert(e, keep);
        addRow(QStringLiteral("Evento %1").arg(e), QStringLiteral("compilato"), QStringLiteral("compilato"), keep);
    }
}

// Works from the current row of the pairs table, not from m_pair, so a pair whose cards could not
// be loaded can still be marked.
bool DuplicatesDialog::markNotDuplicate() {
    const int index = m_pairs->currentRow();
    if (!mayChange() || index < 0 || index >= m_list.pairs.size()) return false;
    const DuplicatePair& p = m_list.pairs[index];
    const DbResult r = markNotDuplicates(m_context.infoBase, p.first.number, p.second.number,
                                         m_context.session.gs_username, m_clock.now());
    if (!r) {
        m_context.prompter.stop(QStringLiteral("La coppia non è stata registrata."));
        return false;
    }
    find();
    return true;
}

// Gathers the request before asking for confirmation. The versions are those of the cards as
// displayed, not read anew at this point.
bool DuplicatesDialog::mergeShown() {
    if (!mayChange() || !m_pair.ok()) return false;
    MergeRequest request;
    request.first = m_pair.first.integer(fields::contatto::cnt_ide);
    request.second = m_pair.second.integer(fields::contatto::cnt_ide);
    request.firstVersion = m_pair.first.version;
    request.secondVersion = m_pair.second.version;
    // Only fields to take from the second card are listed; one left at the first is simply absent.
    for (auto it = m_fieldChoice.cbegin(); it != m_fieldChoice.cend(); ++it)
        if (it.value()->currentIndex() == 1) request.fromSecond << it.key();
    // An undecided event is left out of the map. For event 3, "della prima" stores false under 3
    // and "della seconda" stores true.
    for (auto it = m_slotChoice.cbegin(); it != m_slotChoice.cend(); ++it)
        if (it.value()->currentIndex() > 0) request.slotFromSecond.insert(it.key(), it.value()->currentIndex() == 2);
    request.user = m_context.session.gs_username;
    request.now = m_clock.now();
    // Chained arg calls fill the lowest-numbered marker first, whatever its place in the text.
    // With first 12 and second 40, the question is about merging card 40 into card 12, and 40 is
    // the one to be deleted.
    const QString question = QStringLiteral("Conferma l'unione della scheda %2 nella scheda %1 ?\nLa scheda %2 sarà eliminata.")
                                 .arg(request.first)
                                 .arg(request.second);
    if (m_context.prompter.message(PromptIcon::Question, kTitle, question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    const MergeOutcome out = mergeCards(m_context.infoBase, request);
    if (!out.merged) {
        m_context.prompter.stop(out.message);
        // The list is searched again even after a failed merge, as the cards may no longer be as
        // they were shown.
        find();
        return false;
    }
    m_context.prompter.message(PromptIcon::Information, kTitle,
                               QStringLiteral("Schede unite nella scheda %1; telefonate collegate: %2.").arg(out.kept).arg(out.calls));
    find();
    return true;
}

// Acts on the last merge made, whichever pair is selected, so no row is checked. If it fails, the
// list stays as it is.
bool DuplicatesDialog::undoMerge() {
    if (!mayChange()) return false;
    if (m_context.prompter.message(PromptIcon::Question, kTitle, QStringLiteral("Conferma l'annullamento dell'ultima unione ?"),
                                   PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    const MergeUndo out = undoLastMerge(m_context.infoBase, m_clock.now());
    if (!out.done) {
        m_context.prompter.stop(out.message);
        return false;
    }
    m_context.prompter.message(PromptIcon::Information, kTitle,
                               QStringLiteral("Unione annullata: la scheda %1 è di nuovo in archivio.").arg(out.restored));
    find();
    return true;
}

// The dialog lives on the stack and exec() blocks until it is closed, so the caller goes on only
// when the user has finished.
void usm_duplicates(QWidget* parent, FormContext context, const Clock& clock) {
    DuplicatesDialog dialog(context, clock, parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
}

} // namespace zev::importing
