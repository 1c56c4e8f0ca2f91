/*
 * The form is a view of the workstation's memory row: the constructor builds the widgets and fills
 * them from the row, and edited() turns them back into a settings value. The exit button
 * validates, probes, stores and perhaps creates a base, and closes the form only when all of that
 * went well. Every way of closing ends in done(), where m_stored tells whether the values are
 * already in the row or still have to be buffered. The session is brought up to date along the
 * way, with the year after storing and, before the login, with the folder of the base.
 */
#include "settings/ui/sets_dialog.h"

#include "core/save_messages.h"

#include "infobase/infobase.h"
#include "infobase/connection/paths.h"
#include "infobase/tables/schema.h"
#include "platform/prompter.h"
#include "platform/ui/key_buttons.h"
#include "platform/ui/pictures.h"
#include "platform/ui/placement.h"
#include "core/session.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace zev {

namespace {

// Blank text gives 0, since toInt() returns 0 for what it cannot read.
int numberIn(const QLineEdit* edit) {
    return edit->text().trimmed().toInt();
}

// The counterpart of numberIn: 0 is shown as an empty field and read back as 0, so a number that
// was not set survives opening and closing the form.
QString numberText(int value) {
    return value == 0 ? QString() : QString::number(value);
}

} // namespace

// The session, the information base and the prompter are held by reference and must outlive the
// dialog. All widgets are made before fill() runs at the end, because it writes to them without
// checking for null.
SetsDialog::SetsDialog(FormContext context, SetsOpenedFrom openedFrom, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_session(context.session), m_infoBase(context.infoBase),
      m_prompter(context.prompter), m_openedFrom(openedFrom) {
    const Session& session = context.session;
    setObjectName(QStringLiteral("sets"));
    setWindowTitle(QStringLiteral("Stazione di Lavoro"));
    setModal(true);

    auto* grid = new QGridLayout;
    // The next free grid line. Where several widgets share a line, only the last one placed
    // advances it.
    int row = 0;
    m_ibpath = addFolderRow(grid, row++, fields::memory::ibpath, workstation_caption::ibpath,
                            QStringLiteral("Seleziona la Base Informativa Centrale"));
    // Below the path: whether it names a folder or a server, as the store reads it.
    m_ibkind = new QLabel(this);
    m_ibkind->setObjectName(QStringLiteral("ibkind"));
    m_ibkind->setWordWrap(true);
    grid->addWidget(m_ibkind, row++, 1, 1, 2);
    // textChanged also fires for setText(), so the description follows a folder taken from the
    // picker as well as typing.
    connect(m_ibpath, &QLineEdit::textChanged, this, [this](const QString& text) { m_ibkind->setText(InfoBase::describe(text)); });
    m_ibbackup = addFolderRow(grid, row++, fields::memory::ibbackup, workstation_caption::ibbackup, {});
    m_wsname = addNumberRow(grid, row++, fields::memory::wsname, workstation_caption::wsname, 2);
    m_gsanno = addNumberRow(grid, row++, fields::memory::gsanno, workstation_caption::gsanno, 4);
    m_garbage = addFolderRow(grid, row++, fields::memory::garbage, workstation_caption::garbage, {});
    m_modpath = addFolderRow(grid, row++, fields::memory::modpath, workstation_caption::modpath,
                             QStringLiteral("Seleziona l'Archivio dei Modelli Centrale"));
    m_updatepath = addFolderRow(grid, row++, fields::memory::updatepath, workstation_caption::updatepath, {});

    auto* clientLabel = new QLabel(QString::fromUtf8(workstation_caption::valuta), this);
    clientLabel->setObjectName(QStringLiteral("label_valuta"));
    auto* outlookExpress = new QRadioButton(QStringLiteral("Outlook Express"), this);
    outlookExpress->setObjectName(QStringLiteral("OutlookExpress"));
    auto* outlook = new QRadioButton(QStringLiteral("Outlook"), this);
    outlook->setObjectName(QStringLiteral("Outlook"));
    m_valuta = new QButtonGroup(this);
    m_valuta->setObjectName(fields::memory::valuta);
    // The button ids are the MailClient values themselves, so checkedId() yields what is stored in
    // the row, or -1 when neither button is chosen.
    m_valuta->addButton(outlookExpress, int(MailClient::OutlookExpress));
    m_valuta->addButton(outlook, int(MailClient::Outlook));
    auto* clients = new QHBoxLayout;
    clients->addWidget(outlookExpress);
    clients->addWidget(outlook);
    clients->addStretch();
    grid->addWidget(clientLabel, row, 0);
    grid->addLayout(clients, row++, 1, 1, 2);

    // Where the mail program of the first kind lives on this workstation; empty means its usual place.
    auto* mailLabel = new QLabel(QString::fromUtf8(workstation_caption::mailexe), this);
    mailLabel->setObjectName(QStringLiteral("label_mailexe"));
    m_mailexe = new QLineEdit(this);
    m_mailexe->setObjectName(fields::memory::mailexe);
#ifdef Q_OS_WIN
    // A placeholder is not text: the field still reads as empty, and empty is what gets stored.
    m_mailexe->setPlaceholderText(QStringLiteral("C:\\Program Files\\Outlook Express\\msimn.exe"));
#endif
    mailLabel->setBuddy(m_mailexe);
    auto* mailPicker = new QToolButton(this);
    mailPicker->setObjectName(QStringLiteral("pick_mailexe"));
    mailPicker->setIcon(imagoIcon(session.gs_imago, QStringLiteral("prec.bmp")));
    // Without the picture the button would be blank, so it falls back to dots.
    if (mailPicker->icon().isNull()) mailPicker->setText(QStringLiteral("..."));
    connect(mailPicker, &QToolButton::clicked, this, [this] {
        const QString chosen = m_prompter.chooseOpenFile(QString::fromUtf8(workstation_caption::mailexe),
                                                         QFileInfo(m_mailexe->text()).absolutePath(),
                                                         QStringLiteral("Programmi (*.exe);;Tutti i file (*)"));
        // A cancelled choice comes back empty and leaves the path alone.
        if (!chosen.isEmpty()) m_mailexe->setText(QDir::toNativeSeparators(chosen));
    });
    grid->addWidget(mailLabel, row, 0);
    grid->addWidget(m_mailexe, row, 1);
    grid->addWidget(mailPicker, row++, 2);

    // The spreadsheet format of the exports of the print dialogs.
    auto* formatLabel = new QLabel(QString::fromUtf8(workstation_caption::expformat), this);
    formatLabel->setObjectName(QStringLiteral("label_expformat"));
    m_expformat = new QComboBox(this);
    m_expformat->setObjectName(fields::memory::expformat);
    // Each entry carries its ExportFormat value as data, and fill() and edited() go by that data,
    // not by position. Position matters only for the first entry, which fill() falls back on.
    m_expformat->addItem(QString::fromUtf8(exportFormatXls), int(ExportFormat::Xls));
    m_expformat->addItem(QString::fromUtf8(exportFormatXlsx), int(ExportFormat::Xlsx));
    formatLabel->setBuddy(m_expformat);
    grid->addWidget(formatLabel, row, 0);
    grid->addWidget(m_expformat, row++, 1);

    auto* queryLabel = new QLabel(QString::fromUtf8(workstation_caption::query), this);
    queryLabel->setObjectName(QStringLiteral("label_query"));
    m_query = new QPlainTextEdit(this);
    m_query->setObjectName(fields::memory::query);
    // Tab moves on to the next widget instead of being typed into the text, so the form can be
    // walked through by keyboard.
    m_query->setTabChangesFocus(true);
    queryLabel->setBuddy(m_query);
    grid->addWidget(queryLabel, row, 0, Qt::AlignTop);
    grid->addWidget(m_query, row++, 1, 1, 2);

    m_exit =
        new QPushButton(imagoIcon(session.gs_imago, QStringLiteral("a_exit1.bmp")), QStringLiteral("Alt+&X"), this);
    m_exit->setObjectName(QStringLiteral("exit"));
    sayInWords(m_exit, QStringLiteral("Chiude"));
    // In a dialog a push button is auto-default, and Enter in one of the line edits would press
    // it, storing the settings and closing the form halfway through the typing.
    m_exit->setAutoDefault(false);
    connect(m_exit, &QPushButton::clicked, this, &SetsDialog::closeAndStore);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_exit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Without a memory row the widgets keep their initial state.
    if (Table* memory = m_infoBase.memory()) fill(readWorkstationSettings(*memory));
    resize(720, sizeHint().height());
}

// The field name becomes the object name of the edit, and with the prefixes label_ and pick_ that
// of its label and its button, so each widget can be found by the field it serves. The line edit
// is returned for the caller to keep; the dialog owns it.
QLineEdit* SetsDialog::addFolderRow(QGridLayout* grid, int row, const QString& field, const char* caption,
                                    const QString& toolTip) {
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    label->setObjectName(QStringLiteral("label_") + field);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(field);
    label->setBuddy(edit);
    auto* picker = new QToolButton(this);
    picker->setObjectName(QStringLiteral("pick_") + field);
    picker->setIcon(imagoIcon(m_session.gs_imago, QStringLiteral("prec.bmp")));
    if (picker->icon().isNull()) picker->setText(QStringLiteral("..."));
    picker->setToolTip(toolTip);
    // The folder chooser needs a title even for rows without a tool tip, so the caption steps in.
    const QString title = toolTip.isEmpty() ? QString::fromUtf8(caption) : toolTip;
    // edit and title are captured by value because the click comes long after this method has
    // returned.
    connect(picker, &QToolButton::clicked, this, [this, edit, title] { pickFolder(edit, title); });
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(picker, row, 2);
    return edit;
}

// Makes a row for a whole number without sign, named in the same way as a folder row but with no
// picker.
QLineEdit* SetsDialog::addNumberRow(QGridLayout* grid, int row, const QString& field, const char* caption, int digits) {
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    label->setObjectName(QStringLiteral("label_") + field);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(field);
    edit->setMaxLength(digits);
    // For two digits the pattern is \d{0,2}: it admits the empty text, so that a number can be
    // cleared, which numberIn reads as 0.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), edit));
    // Room for the digits and four more characters, so a four-digit field is eight zeros wide at
    // most, whatever the font.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (digits + 4));
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1, Qt::AlignLeft);
    return edit;
}

void SetsDialog::fill(const WorkstationSettings& s) {
    m_ibpath->setText(s.ibpath);
    // Set here as well because textChanged stays silent when the text does not change: an empty
    // path put into the new, empty field would leave the description blank.
    m_ibkind->setText(InfoBase::describe(s.ibpath));
    m_ibbackup->setText(s.ibbackup);
    m_wsname->setText(numberText(s.wsname));
    m_gsanno->setText(numberText(s.gsanno));
    m_garbage->setText(s.garbage);
    m_modpath->setText(s.modpath);
    m_updatepath->setText(s.updatepath);
    // A value that is neither client leaves both options clear, and is kept until one is chosen.
    if (QAbstractButton* client = m_valuta->button(s.valuta)) client->setChecked(true);
    m_query->setPlainText(s.query);
    m_mailexe->setText(s.mailexe);
    // findData() gives -1 for a format that is not in the list; qMax turns that into the first
    // entry, and edited() then returns that entry's format.
    m_expformat->setCurrentIndex(qMax(0, m_expformat->findData(s.expformat)));
}

// Reads the widgets without validating anything, and serves both the storing and the buffering of
// the edits. Only the path of the mail program is trimmed here; the other texts are returned as
// typed.
WorkstationSettings SetsDialog::edited() const {
    WorkstationSettings s;
    s.ibpath = m_ibpath->text();
    s.ibbackup = m_ibbackup->text();
    s.wsname = numberIn(m_wsname);
    s.gsanno = numberIn(m_gsanno);
    s.garbage = m_garbage->text();
    s.modpath = m_modpath->text();
    s.updatepath = m_updatepath->text();
    s.valuta = m_valuta->checkedId();
    // No button is checked when the row holds a value that belongs to neither. That value is taken
    // from the row again, so that storing the form does not overwrite it with -1; without a row it
    // is 0.
    if (s.valuta < 0) s.valuta = m_infoBase.memory() ? int(m_infoBase.memory()->integer(fields::memory::valuta)) : 0;
    s.query = m_query->toPlainText();
    s.mailexe = m_mailexe->text().trimmed();
    s.expformat = m_expformat->currentData().toInt();
    return s;
}

void SetsDialog::pickFolder(QLineEdit* field, const QString& title) {
    const QString current = paths::folder(field->text());
    // The chooser opens at the present folder if that exists on disk. An empty field, a folder
    // that is gone or a text that names no folder starts it at the program's folder.
    const QString start = !current.isEmpty() && QFileInfo(current).isDir() ? current : m_infoBase.programFolder();
    const QString chosen = m_prompter.chooseFolder(title, start);
    // A cancelled choice leaves the field as it was.
    if (chosen.trimmed().isEmpty()) return;
    field->setText(paths::folder(chosen));
}

// The steps run in a fixed order, and each one that fails returns before accept(), so the form
// stays open with the user's entries in it.
void SetsDialog::closeAndStore() {
    Table* memory = m_infoBase.memory();
    if (!memory) return;
    const WorkstationSettings values = edited();
    // A server is tried before it is stored, so that a mistyped or unreachable one is said at once.
    if (validateWorkstationSettings(values).isEmpty()) {
        // Values that do not pass validation skip this probe and go straight to
        // storeWorkstationSettings, whose false result keeps the form open.
        if (const DbResult reached = InfoBase::probe(values.ibpath); !reached) {
            m_prompter.stop(QStringLiteral("%1:\r%2").arg(QString::fromUtf8(workstation_caption::ibpath), reasonText(reached)));
            return;
        }
    }
    if (!storeWorkstationSettings(*memory, m_infoBase.session(), m_prompter, values)) return;
    // The year is read back from the row, so the session holds what was stored and not what the
    // widget shows.
    m_session.gs_anno = int(memory->integer(fields::memory::gsanno));
    // Set before the offer of a new base, because the settings are stored whatever comes of it,
    // and done() must not buffer them a second time.
    m_stored = true;
    if (!offerNewBase()) return;
    accept();
}

// True means that the form may close, not that a base exists: it is also the answer when the user
// declines, since the settings may name a folder that is to be filled later.
bool SetsDialog::offerNewBase() {
    // The folder comes from the memory row and not from the widget, so this has to run after the
    // settings are stored.
    const QString folder = m_infoBase.infoPathFromMemory();
    if (InfoBase::containerExists(folder)) return true;
    // Here, and only on the user's word, a folder without an information base gets a new empty one.
    const QString shown = QDir::toNativeSeparators(folder);
    // The wording tells an existing folder without a base from a folder that would have to be
    // created too.
    const QString question =
        QFileInfo(folder).isDir()
            ? QStringLiteral("La cartella %1 non contiene una Base Informativa.\rCrearne una nuova, vuota?").arg(shown)
            : QStringLiteral("La cartella %1 non esiste.\rCrearla, con una nuova Base Informativa vuota?").arg(shown);
    if (m_prompter.message(PromptIcon::Question, QStringLiteral("ATTENZIONE !!!"), question, PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return true;
    const DbResult r = InfoBase::createContainer(folder);
    if (!r) {
        m_prompter.stop(QStringLiteral("Impossibile creare la Base Informativa in %1:\r%2").arg(shown, reasonText(r)));
        return false;
    }
    return true;
}

// accept() and reject() both lead here, so the exit button, Escape and the window's close box
// share this code. Edits that were not stored are passed through keepableEdits together with the
// row's present values, and the outcome is buffered.
void SetsDialog::done(int result) {
    Table* memory = m_infoBase.memory();
    if (!m_stored && memory)
        bufferWorkstationSettings(*memory, keepableEdits(edited(), readWorkstationSettings(*memory)));
    // Before the login the session reads the folder of the information base again, whatever way the form closed.
    if (m_openedFrom == SetsOpenedFrom::AccessForm) m_session.gs_infopath = m_infoBase.infoPathFromMemory();
    // Comes last because it hides the dialog and ends exec(): the buffer and the session are up to
    // date before openSets returns.
    QDialog::done(result);
}

// The dialog lives on the stack, which is enough because exec() returns only after it has closed.
// Its size is settled before it is centred, since the centre depends on it.
void openSets(QWidget* parent, FormContext context, SetsOpenedFrom openedFrom) {
    SetsDialog dialog(context, openedFrom, parent);
    dialog.adjustSize();
    centreOver(&dialog, parent);
    dialog.exec();
}

} // namespace zev
