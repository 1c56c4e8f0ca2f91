/*
 * Builds the import window and carries out the steps behind its buttons. readFile puts the file's
 * content in m_source, showSource fills the preview and enables the buttons from it, and
 * showMapping makes one field box per heading. From then on the boxes hold the mapping, and
 * mapping() reads it back when a plan or a schema to save needs it. dryRun and runTheImport both
 * plan afresh from m_source and the boxes, so a plan follows the last choice made. Messages and
 * questions go through the prompter, and the history table is refilled after an import or an undo.
 */
#include "importing/ui/import_dialog.h"

#include "core/session.h"
#include "importing/import_plan.h"
#include "importing/import_run.h"
#include "importing/mapping_store.h"
#include "infobase/infobase.h"
#include "platform/clock.h"
#include "platform/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zev::importing {

namespace {

const QString kTitle = QStringLiteral("Importazione Schede");
constexpr int kPreviewRows = 10;

// Gives the dialog's buttons a common setup. The accessible name is the caption without its
// mnemonic mark: "&Leggi" is announced as "Leggi".
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    // QDialog makes its push buttons auto-default; Enter in the file field could then press one of
    // them besides reading the file through returnPressed.
    b->setAutoDefault(false);
    return b;
}

// Composes the line shown under the file field: twelve CSV rows in UTF-8 parted by semicolons
// give: testo CSV, UTF-8, separatore ";": 12 righe. A tab is spelled out because it could not be
// seen between quotes.
QString sourceDescription(const ImportSource& s) {
    QString kind;
    switch (s.kind) {
    case SourceKind::Csv:
        kind = QStringLiteral("testo CSV, %1, separatore %2")
                   .arg(s.encoding, s.separator == QLatin1Char('\t') ? QStringLiteral("tabulazione")
                                                                     : QStringLiteral("\"%1\"").arg(s.separator));
        break;
    case SourceKind::Spreadsheet: kind = QStringLiteral("cartella di lavoro, primo foglio"); break;
    case SourceKind::VCard: kind = QStringLiteral("vCard, %1").arg(s.encoding); break;
    }
    return QStringLiteral("%1: %2 righe.").arg(kind).arg(s.rows.size());
}

} // namespace

// The clock is kept by reference and must outlive the dialog. build comes first because the two
// fill methods write to widgets that are null until it has run.
ImportDialog::ImportDialog(FormContext context, const Clock& clock, QWidget* parent)
    : QDialog(parent), m_context(context), m_clock(clock) {
    setObjectName(QStringLiteral("usm_import"));
    setWindowTitle(kTitle);
    build();
    fillMappingNames();
    fillHistory();
}

// Creates the widgets and connections once. Afterwards the other methods change contents and
// enabled states, except that showMapping also makes and removes the rows of m_columnsLayout.
void ImportDialog::build() {
    auto* layout = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    auto* fileLabel = new QLabel(QStringLiteral("&File:"), this);
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("ImportFile"));
    m_file->setAccessibleName(QStringLiteral("File da importare"));
    fileLabel->setBuddy(m_file);
    QPushButton* browse = button(this, "ChooseImportFile", QStringLiteral("&Sfoglia ..."));
    QPushButton* read = button(this, "ReadImportFile", QStringLiteral("&Leggi"));
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    fileRow->addWidget(read);
    layout->addLayout(fileRow);
    connect(browse, &QPushButton::clicked, this, &ImportDialog::chooseFile);
    // The button and Enter lead to the same readFile as the file chooser; it turns down an empty
    // text.
    connect(read, &QPushButton::clicked, this, [this] { readFile(m_file->text().trimmed()); });
    connect(m_file, &QLineEdit::returnPressed, this, [this] { readFile(m_file->text().trimmed()); });

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("ImportInfo"));
    layout->addWidget(m_info);

    auto* previewLabel = new QLabel(QStringLiteral("&Prime righe del file:"), this);
    m_preview = new QTableWidget(this);
    m_preview->setObjectName(QStringLiteral("ImportPreview"));
    m_preview->setAccessibleName(QStringLiteral("Prime righe del file"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setMinimumHeight(160);
    previewLabel->setBuddy(m_preview);
    layout->addWidget(previewLabel);
    layout->addWidget(m_preview, 1);

    auto* mappingBox = new QGroupBox(QStringLiteral("Campo della scheda per ogni colonna"), this);
    auto* mappingLayout = new QVBoxLayout(mappingBox);
    auto* scroll = new QScrollArea(mappingBox);
    // m_columns is still empty here and gets its rows later from showMapping; a resizable content
    // widget is laid out again by the scroll area as they come.
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(120);
    m_columns = new QWidget(scroll);
    m_columnsLayout = new QFormLayout(m_columns);
    scroll->setWidget(m_columns);
    mappingLayout->addWidget(scroll);

    auto* schemaRow = new QHBoxLayout;
    auto* schemaLabel = new QLabel(QStringLiteral("Sc&hema:"), mappingBox);
    m_mappingName = new QComboBox(mappingBox);
    m_mappingName->setObjectName(QStringLiteral("MappingName"));
    m_mappingName->setAccessibleName(QStringLiteral("Nome dello schema di importazione"));
    // Editable so that a new name can be typed for saving, not just a stored one picked. For that
    // reason the methods read currentText and not the current index.
    m_mappingName->setEditable(true);
    // The box's own text field is what takes the focus and the typing: it says the same name.
    m_mappingName->lineEdit()->setAccessibleName(m_mappingName->accessibleName());
    m_mappingName->setMinimumContentsLength(20);
    schemaLabel->setBuddy(m_mappingName);
    QPushButton* apply = button(mappingBox, "ApplyMapping", QStringLiteral("&Applica schema"));
    QPushButton* save = button(mappingBox, "SaveMapping", QStringLiteral("Sal&va schema"));
    schemaRow->addWidget(schemaLabel);
    schemaRow->addWidget(m_mappingName, 1);
    schemaRow->addWidget(apply);
    schemaRow->addWidget(save);
    mappingLayout->addLayout(schemaRow);
    connect(apply, &QPushButton::clicked, this, &ImportDialog::applySavedMapping);
    connect(save, &QPushButton::clicked, this, &ImportDialog::saveTheMapping);

    auto* keyRow = new QHBoxLayout;
    auto* keyLabel = new QLabel(QStringLiteral("Aggiorna la scheda che ha lo stesso &valore di:"), mappingBox);
    m_key = new QComboBox(mappingBox);
    m_key->setObjectName(QStringLiteral("KeyField"));
    m_key->setAccessibleName(QStringLiteral("Campo chiave per aggiornare le schede"));
    // The entry without a key must stay first and carry an empty value: showMapping falls back to
    // index 0 when it finds no key field, and mapping() returns the value as keyField.
    m_key->addItem(QStringLiteral("(nessun campo: ogni riga è una scheda nuova)"), QString());
    for (const ImportableField& f : importableFields()) m_key->addItem(f.caption, f.field);
    keyLabel->setBuddy(m_key);
    keyRow->addWidget(keyLabel);
    keyRow->addWidget(m_key, 1);
    mappingLayout->addLayout(keyRow);
    m_allOrNothing = new QCheckBox(QStringLiteral("&Non importare nulla se una riga è errata"), mappingBox);
    m_allOrNothing->setObjectName(QStringLiteral("AllOrNothing"));
    m_allOrNothing->setAccessibleName(QStringLiteral("Non importare nulla se una riga è errata"));
    mappingLayout->addWidget(m_allOrNothing);
    layout->addWidget(mappingBox, 1);

    auto* actions = new QHBoxLayout;
    m_dryRun = button(this, "DryRun", QStringLiteral("P&rova"));
    m_import = button(this, "RunImport", QStringLiteral("&Importa"));
    // Both stay disabled until showSource sees a source with headings.
    m_dryRun->setEnabled(false);
    m_import->setEnabled(false);
    actions->addWidget(m_dryRun);
    actions->addWidget(m_import);
    actions->addStretch(1);
    layout->addLayout(actions);
    connect(m_dryRun, &QPushButton::clicked, this, &ImportDialog::dryRun);
    connect(m_import, &QPushButton::clicked, this, &ImportDialog::runTheImport);

    auto* reportLabel = new QLabel(QStringLiteral("Es&ito:"), this);
    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("ImportReport"));
    m_report->setAccessibleName(QStringLiteral("Esito della prova o dell'importazione"));
    m_report->setReadOnly(true);
    m_report->setMaximumBlockCount(100000);
    reportLabel->setBuddy(m_report);
    layout->addWidget(reportLabel);
    layout->addWidget(m_report, 1);

    auto* historyLabel = new QLabel(QStringLiteral("Importazioni &fatte:"), this);
    // The five columns stand in the order in which fillHistory builds its cells.
    m_history = new QTableWidget(0, 5, this);
    m_history->setObjectName(QStringLiteral("ImportHistory"));
    m_history->setAccessibleName(QStringLiteral("Importazioni fatte"));
    m_history->setHorizontalHeaderLabels({QStringLiteral("Numero"), QStringLiteral("Data"), QStringLiteral("Utente"),
                                          QStringLiteral("Schede"), QStringLiteral("File")});
    m_history->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_history->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_history->setSelectionMode(QAbstractItemView::SingleSelection);
    m_history->horizontalHeader()->setStretchLastSection(true);
    m_history->setMaximumHeight(140);
    historyLabel->setBuddy(m_history);
    layout->addWidget(historyLabel);
    layout->addWidget(m_history);

    auto* bottom = new QHBoxLayout;
    m_undo = button(this, "UndoImport", QStringLiteral("Annulla im&portazione"));
    QPushButton* close = button(this, "CloseImport", QStringLiteral("&Chiudi"));
    bottom->addWidget(m_undo);
    bottom->addStretch(1);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(m_undo, &QPushButton::clicked, this, &ImportDialog::undoSelected);
    // Closing has nothing left to save, since the import, the undo and the saving of a schema are
    // each carried out when their button is pressed.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    const bool allowed = mayImport();
    // Set once, from the permissions alone. Whether a row is chosen is checked in undoSelected
    // when the button is pressed.
    m_undo->setEnabled(allowed);
    resize(820, 760);
}

// An import both creates and updates cards, so it needs both rights and a session that is not
// view-only. The user name is required because it goes into the import request and is passed to
// undoImport.
bool ImportDialog::mayImport() const {
    const Session& s = m_context.session;
    return !s.gs_viewonly && s.gs_new && s.gs_modify && !s.gs_username.isEmpty();
}

// Starts in the folder of the path already in the field, or in the home folder when the field is
// empty. An empty answer leaves the field and the source read before as they are.
void ImportDialog::chooseFile() {
    const QString start = m_file->text().isEmpty() ? QDir::homePath() : QFileInfo(m_file->text()).absolutePath();
    const QString path = m_context.prompter.chooseOpenFile(
        QStringLiteral("Scegliere il file da importare"), start,
        QStringLiteral("Elenchi (*.csv *.txt *.xlsx *.xls *.vcf);;Tutti i file (*)"));
    if (path.isEmpty()) return;
    m_file->setText(QDir::toNativeSeparators(path));
    readFile(path);
}

// Returns true when a source has been read and a mapping shown for it. An empty path returns false
// before anything changes; a failed read clears the report and the source.
bool ImportDialog::readFile(const QString& path) {
    if (path.isEmpty()) return false;
    m_file->setText(QDir::toNativeSeparators(path));
    m_source = readImportFile(QDir::fromNativeSeparators(path));
    m_report->clear();
    if (!m_source.ok()) {
        m_context.prompter.stop(m_source.error);
        // Drops what the failed read left, so that showSource empties the preview and disables
        // both the dry run and the import.
        m_source = ImportSource{};
        showSource();
        return false;
    }
    showSource();
    // A mapping saved for files of these headings is offered at once; else the headings map themselves.
    const QString fitting = m_source.kind == SourceKind::VCard ? QString() : fittingMapping(m_context.infoBase, m_source.headings);
    const std::optional<QString> saved = fitting.isEmpty() ? std::nullopt : savedMapping(m_context.infoBase, fitting);
    // False both when no schema fits and when the fitting one could not be fetched; either way the
    // headings map themselves.
    if (saved) {
        m_mappingName->setEditText(fitting);
        showMapping(mappingFromText(*saved, m_source.headings));
        // Adds to the description that showSource wrote, so showSource has to run before this.
        m_info->setText(m_info->text() + QStringLiteral(" Schema \"%1\" applicato.").arg(fitting));
    } else {
        showMapping(automaticMapping(m_source.headings));
    }
    return true;
}

// Brings the preview, the description and the two action buttons in line with m_source. Empty
// headings stand for no source, which gives a table without rows or columns.
void ImportDialog::showSource() {
    const bool read = !m_source.headings.isEmpty();
    m_info->setText(read ? sourceDescription(m_source) : QString());
    m_preview->clear();
    m_preview->setColumnCount(int(m_source.headings.size()));
    m_preview->setHorizontalHeaderLabels(m_source.headings);
    // At most kPreviewRows rows are shown: 3 rows give 3, 250 give 10. The type is spelled out
    // because std::min needs both arguments alike, and the constant is an int.
    const int rows = int(std::min<qsizetype>(kPreviewRows, m_source.rows.size()));
    m_preview->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        // The row header carries the line recorded for the row, not its place in the preview, so a
        // row can be found again in the file.
        m_preview->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(m_source.rows[r].line)));
        for (int c = 0; c < m_source.headings.size(); ++c)
            m_preview->setItem(r, c, new QTableWidgetItem(m_source.value(m_source.rows[r], c)));
    }
    m_dryRun->setEnabled(read);
    // A dry run needs just a source, while the import also needs the permissions, asked again at
    // each reading.
    m_import->setEnabled(read && mayImport());
}

// Rebuilds the column form from m_source.headings and selects the fields of the given mapping. It
// needs the headings of the current source in place, and it replaces the choices made by hand, the
// key field included.
void ImportDialog::showMapping(const ImportMapping& mapping) {
    while (m_columnsLayout->rowCount() > 0) m_columnsLayout->removeRow(0);
    // removeRow has deleted the boxes along with their rows, so the old pointers must go before
    // mapping() can walk the list again.
    m_fieldBoxes.clear();
    for (int c = 0; c < m_source.headings.size(); ++c) {
        // A column without a heading is named by its position, counted from 1: the third becomes
        // "(colonna 3)".
        const QString heading = m_source.headings[c].isEmpty() ? QStringLiteral("(colonna %1)").arg(c + 1) : m_source.headings[c];
        auto* box = new QComboBox(m_columns);
        box->setObjectName(QStringLiteral("ColumnField%1").arg(c + 1));
        box->setAccessibleName(QStringLiteral("Campo della colonna %1").arg(heading));
        box->addItem(QStringLiteral("(non importata)"), QString());
        for (const ImportableField& f : importableFields()) box->addItem(f.caption, f.field);
        // findData gives -1 for a field that is not in the list; max turns that into 0, the "(non
        // importata)" entry, instead of a box with nothing selected.
        box->setCurrentIndex(std::max(0, box->findData(mapping.fieldOf(c))));
        auto* label = new QLabel(heading, m_columns);
        label->setBuddy(box);
        m_columnsLayout->addRow(label, box);
        m_fieldBoxes << box;
    }
    m_key->setCurrentIndex(std::max(0, m_key->findData(mapping.keyField)));
}

// Reads the mapping from the boxes. fieldOfColumn gets one entry per box, empty ones included,
// because the position in the list is the column number: boxes set to email, nothing, email give
// email, empty, empty.
ImportMapping ImportDialog::mapping() const {
    ImportMapping m;
    QStringList taken;
    for (QComboBox* box : m_fieldBoxes) {
        const QString field = box->currentData().toString();
        // A field chosen for two columns is filled by the first of them.
        m.fieldOfColumn << (taken.contains(field) ? QString() : field);
        if (!field.isEmpty()) taken << field;
    }
    m.keyField = m_key->currentData().toString();
    return m;
}

// Refreshes the list of names and keeps the text in the field. Clearing and refilling the box
// would otherwise replace what was typed.
void ImportDialog::fillMappingNames() {
    const QString typed = m_mappingName->currentText();
    m_mappingName->clear();
    m_mappingName->addItems(mappingNames(m_context.infoBase));
    m_mappingName->setEditText(typed);
}

// Works on the name typed or picked. The stored text is interpreted against the headings of the
// current source, and showMapping then puts the result in the boxes.
void ImportDialog::applySavedMapping() {
    const QString name = m_mappingName->currentText().trimmed();
    DbResult r;
    const std::optional<QString> saved = savedMapping(m_context.infoBase, name, &r);
    if (!saved) {
        // An empty result has two causes, told apart by r: the reading went well and there is no
        // such name, or the reading itself failed.
        m_context.prompter.stop(r ? QStringLiteral("Non esiste uno schema di importazione di nome \"%1\".").arg(name)
                                  : QStringLiteral("Impossibile leggere gli schemi di importazione."));
        return;
    }
    showMapping(mappingFromText(*saved, m_source.headings));
}

// Stores the mapping as the boxes show it now, together with the headings it was made for. The
// permission is checked here because the save button stays enabled.
void ImportDialog::saveTheMapping() {
    if (!mayImport()) return;
    const QString name = m_mappingName->currentText().trimmed();
    const DbResult r = saveMapping(m_context.infoBase, name, mappingText(mapping(), m_source.headings));
    if (!r) {
        // A refusal brings its own explanation in detail, which is shown as it is; other failures
        // get a general message.
        m_context.prompter.stop(r.kind == DbResult::Kind::Refused ? r.detail
                                                                  : QStringLiteral("Lo schema non è stato salvato."));
        return;
    }
    // Reloads the names so that a new one appears in the list, then shows the trimmed name under
    // which the schema was stored.
    fillMappingNames();
    m_mappingName->setEditText(name);
    m_context.prompter.notice(kTitle, QStringLiteral("Schema \"%1\" salvato.").arg(name), 2000);
}

// Plans with the current boxes and stops at the report: the summary first, then one line per entry
// of skippedLines. runImport is not called, and no import permission is asked.
void ImportDialog::dryRun() {
    const ImportPlan plan = planAgainstBase(m_context.infoBase, m_source, mapping());
    if (!plan.ok()) {
        m_context.prompter.stop(plan.error);
        return;
    }
    m_report->setPlainText((QStringList{planSummary(plan, true)} + plan.skippedLines()).join(QLatin1Char('\n')));
}

// Returns true when the import has been stored. The permission and the source are checked again
// because this is a public method that can be called without the button.
bool ImportDialog::runTheImport() {
    if (!mayImport() || m_source.headings.isEmpty()) return false;
    // Planned anew and not taken from an earlier dry run, as the boxes may have changed since. The
    // plan summed up in the question is the very one handed to runImport.
    const ImportPlan plan = planAgainstBase(m_context.infoBase, m_source, mapping());
    if (!plan.ok()) {
        m_context.prompter.stop(plan.error);
        return false;
    }
    const QString question = planSummary(plan, true) + QStringLiteral("\n\nConfermi l'importazione ?");
    if (m_context.prompter.message(PromptIcon::Question, kTitle, question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    const ImportRequest request{QDir::toNativeSeparators(m_file->text()), m_context.session.gs_username, m_clock.now(),
                                m_allOrNothing->isChecked()};
    const ImportOutcome out = runImport(m_context.infoBase, plan, request);
    // When nothing was stored, the skipped lines still go to the report below the message, so the
    // rows concerned can be looked up after the prompt is closed.
    if (!out.stored()) {
        m_report->setPlainText((QStringList{out.message} + plan.skippedLines()).join(QLatin1Char('\n')));
        m_context.prompter.stop(out.message);
        return false;
    }
    const QString summary = planSummary(plan, false) + QStringLiteral(" Importazione numero %1.").arg(out.number);
    m_report->setPlainText((QStringList{summary} + plan.skippedLines()).join(QLatin1Char('\n')));
    // Done before the closing message, so the table already lists the new import when the message
    // appears.
    fillHistory();
    m_context.prompter.message(PromptIcon::Information, kTitle, summary);
    return true;
}

// Reloads the table from the stored records. Setting the row count drops surplus rows, and setItem
// replaces the cells that were there. An undone import stays listed, marked "(annullata)" when its
// undone value is valid.
void ImportDialog::fillHistory() {
    const QList<ImportRecord> records = importRecords(m_context.infoBase);
    m_history->setRowCount(int(records.size()));
    for (int r = 0; r < records.size(); ++r) {
        const ImportRecord& i = records[r];
        const QString cards = QStringLiteral("%1 nuove, %2 aggiornate%3")
                                  .arg(i.created)
                                  .arg(i.updated)
                                  .arg(i.undone.isValid() ? QStringLiteral(" (annullata)") : QString());
        const QStringList cells{QString::number(i.number), i.when.toString(QStringLiteral("dd/MM/yyyy HH:mm")), i.user, cards, i.file};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The number travels with the cell as data, so undoSelected need not parse the
            // displayed text.
            item->setData(Qt::UserRole, i.number);
            m_history->setItem(r, c, item);
        }
    }
    // Selects a row so that the undo button has a target at once; with no records there is nothing
    // to select.
    if (!records.isEmpty()) m_history->selectRow(0);
}

// Undoes the import of the current row after a confirmation. It returns false when the permission,
// the row or the confirmation is lacking, and when undoImport reports that it was not done.
bool ImportDialog::undoSelected() {
    if (!mayImport()) return false;
    const int row = m_history->currentRow();
    // The current row is -1 when nothing is selected, as in an empty history; the item is tested
    // too because it is dereferenced below.
    if (row < 0 || !m_history->item(row, 0)) {
        m_context.prompter.stop(QStringLiteral("Scegliere l'importazione da annullare."));
        return false;
    }
    const qint64 number = m_history->item(row, 0)->data(Qt::UserRole).toLongLong();
    if (m_context.prompter.message(PromptIcon::Question, kTitle,
                                   QStringLiteral("Conferma l'annullamento dell'importazione %1 ?").arg(number),
                                   PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    const UndoOutcome out = undoImport(m_context.infoBase, number, m_context.session.gs_username, m_clock.now());
    if (!out.done) {
        m_context.prompter.stop(out.message);
        return false;
    }
    // Shows the changed state of the records and selects the first row again, so number, taken
    // earlier, is what the message uses.
    fillHistory();
    m_context.prompter.message(PromptIcon::Information, kTitle,
                               QStringLiteral("Importazione %1 annullata: %2 schede eliminate, %3 schede riportate "
                                              "com'erano.")
                                   .arg(number)
                                   .arg(out.removed)
                                   .arg(out.restored));
    return true;
}

// The dialog lives on the stack and exec returns when it is closed, so the clock has to last no
// longer than this call.
void usm_import(QWidget* parent, FormContext context, const Clock& clock) {
    ImportDialog dialog(context, clock, parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
}

} // namespace zev::importing
