/*
 * Builds the shell common to the print dialogs and carries a button press through to a report run.
 * A channel button enters runChannel, which starts a new request, lets the derived dialog's
 * fillRequest complete or refuse it, and passes it to runRequest. That calls the context's run
 * function and then puts the destination folder back to its stored value. The constructor finishes
 * the frame before the derived constructor adds its options through optionsLayout. runModal waits
 * in its own event loop for the dialog to finish, so hiding the window during a run does not end
 * the wait.
 */
#include "printing/ui/print_dialog_frame.h"

#include "infobase/infobase.h"
#include "infobase/tables/schema.h"
#include "platform/prompter.h"
#include "platform/ui/accessible_names.h"
#include "platform/ui/fitting_scroll_area.h"
#include "platform/ui/key_buttons.h"
#include "platform/ui/pictures.h"
#include "platform/ui/placement.h"
#include "settings/workstation_settings.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zev {

namespace {

QPushButton* frameButton(const QString& name, const QString& caption, const QString& tip, const QIcon& icon,
                         QWidget* parent) {
    auto* b = new QPushButton(icon, caption, parent);
    b->setObjectName(name);
    sayInWords(b, tip);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an option
    // field could then press one and start a run.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The context is kept by reference and must outlive the dialog, while the frame description is
// copied. The options layout is made without a parent and gets its owner when it is set on the
// scroll area's body.
PrintDialogFrame::PrintDialogFrame(QWidget* parent, PrintContext& context, const Frame& frame)
    : QDialog(parent), m_context(context), m_frame(frame), m_options(new QVBoxLayout) {
    setObjectName(frame.name);
    setWindowTitle(frame.caption);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const QString imago = context.session.gs_imago;

    auto* layout = new QVBoxLayout(this);
    // The options scroll when the screen has no room for them all; the buttons below stay in view.
    auto* options = new FittingScrollArea(this);
    options->setObjectName(QStringLiteral("OptionsArea"));
    auto* optionsBody = new QWidget(options);
    m_options->setContentsMargins(0, 0, 0, 0);
    optionsBody->setLayout(m_options);
    options->setWidget(optionsBody);
    layout->addWidget(options, 1);

    // Without an export channel m_cache stays null, which destination and resetDestination test
    // for. pickDestination needs no such test, because the button that calls it is made only in
    // this block.
    if (frame.exportChannel) {
        auto* heading = new QLabel(QStringLiteral("Cartella Destinazione Exporting"), this);
        heading->setObjectName(QStringLiteral("LCache"));
        m_cache = new QLineEdit(this);
        m_cache->setObjectName(QStringLiteral("Cache"));
        auto* pick = new QToolButton(this);
        pick->setObjectName(QStringLiteral("SelectCA"));
        pick->setIcon(imagoIcon(imago, QStringLiteral("folder.bmp"), QStyle::SP_DirOpenIcon));
        connect(pick, &QToolButton::clicked, this, &PrintDialogFrame::pickDestination);
        nameByLabel(heading, m_cache);
        nameControl(pick, QStringLiteral("Scegli la cartella di destinazione"));
        auto* note = new QLabel(QStringLiteral("Il documento esportato verrà aperto automaticamente in Excel."), this);
        note->setObjectName(QStringLiteral("LExcel"));
        auto* folderRow = new QHBoxLayout;
        folderRow->addWidget(m_cache, 1);
        folderRow->addWidget(pick);
        layout->addSpacing(6);
        layout->addWidget(heading);
        layout->addLayout(folderRow);
        layout->addWidget(note);
    }

    auto* buttons = new QHBoxLayout;
    if (!frame.version.isEmpty()) {
        auto* version = new QLabel(frame.version, this);
        version->setObjectName(QStringLiteral("version"));
        QFont small = version->font();
        // A label font of 10 points becomes 8.5.
        small.setPointSizeF(small.pointSizeF() * 0.85);
        version->setFont(small);
        buttons->addWidget(version, 0, Qt::AlignBottom);
    }
    // The stretch keeps the version label at the left edge and pushes the buttons to the right.
    buttons->addStretch();
    auto* preview = frameButton(QStringLiteral("PreviewInfo"), frame.previewCaption, QStringLiteral("Anteprima Stampa"),
                                imagoIcon(imago, QStringLiteral("pagina.bmp")), this);
    auto* print = frameButton(QStringLiteral("PrintInfo"), frame.printCaption, QStringLiteral("Stampa"),
                              imagoIcon(imago, QStringLiteral("wzprint.bmp")), this);
    connect(preview, &QPushButton::clicked, this, [this] { runChannel(printing::Channel::Preview); });
    connect(print, &QPushButton::clicked, this, [this] { runChannel(printing::Channel::Printer); });
    buttons->addWidget(preview);
    buttons->addWidget(print);
    if (frame.exportChannel) {
        auto* exporting =
            frameButton(QStringLiteral("Export"), frame.exportCaption, QStringLiteral("Exporting in Excel "),
                        imagoIcon(imago, QStringLiteral("form.bmp")), this);
        connect(exporting, &QPushButton::clicked, this, [this] { runChannel(printing::Channel::Export); });
        buttons->addWidget(exporting);
    }
    auto* exit = frameButton(QStringLiteral("ExitClose"), frame.exitCaption, QStringLiteral("Chiude"),
                             imagoIcon(imago, QStringLiteral("a_exit1.bmp")), this);
    connect(exit, &QPushButton::clicked, this, &PrintDialogFrame::closeWithButton);
    buttons->addWidget(exit);
    // The frames whose captions are words keep the access keys of the others.
    if (!frame.exitCaption.contains(QLatin1Char('&'))) exit->setShortcut(QKeySequence(QStringLiteral("Alt+X")));
    // The default "Alt+&V" brings its access key in the caption; "Anteprima Stampa" has no
    // ampersand, so Alt+V is set here.
    if (!frame.previewCaption.contains(QLatin1Char('&'))) preview->setShortcut(QKeySequence(QStringLiteral("Alt+V")));
    if (!frame.printCaption.contains(QLatin1Char('&'))) print->setShortcut(QKeySequence(QStringLiteral("Alt+P")));
    // The export button was local to an earlier block, so it is looked up by name; the lookup
    // gives null when the frame has no export channel.
    if (auto* exporting = findChild<QPushButton*>(QStringLiteral("Export"));
        exporting && !frame.exportCaption.contains(QLatin1Char('&')))
        exporting->setShortcut(QKeySequence(QStringLiteral("Alt+E")));
    layout->addSpacing(6);
    layout->addLayout(buttons);

    resetDestination();
}

void PrintDialogFrame::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A run hides the dialog and shows it again, which brings another show event. The flag keeps
    // that one from moving the window, repeating firstShown or taking the focus away from where
    // the user left it.
    if (m_shownOnce) return;
    m_shownOnce = true;
    centreOver(this, nullptr);
    // By now the derived constructor has finished, so the call reaches the derived dialog's
    // version; from the frame's constructor it would not.
    firstShown();
    // The focus starts on the dialog's first option, not on the frame's controls, which were made before them.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // The chain is a ring that leads back to the dialog, which ends the loop. Push buttons are
        // passed over wherever they stand, also among the options.
        if (w->focusPolicy() == Qt::NoFocus || !w->isEnabled() || !isAncestorOf(w) || w->objectName() == "Cache" ||
            w->objectName() == "SelectCA" || qobject_cast<QPushButton*>(w))
            continue;
        w->setFocus(Qt::OtherFocusReason);
        break;
    }
}

// QDialog::exec would return as soon as the dialog is hidden, which happens in each run. This loop
// ends only on finished, which both accept and reject emit.
void PrintDialogFrame::runModal() {
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
}

QString PrintDialogFrame::destination() const {
    return m_cache ? m_cache->text() : QString();
}

// A folder typed or picked by the user therefore lasts for one run. The field becomes empty when
// there is no memory table.
void PrintDialogFrame::resetDestination() {
    if (!m_cache) return;
    Table* memory = m_context.infoBase.memory();
    m_cache->setText(memory ? memory->text(fields::memory::garbage).trimmed() : QString());
}

void PrintDialogFrame::pickDestination() {
    const QString file = m_context.prompter.chooseOpenFile(QStringLiteral("Cartella Destinazione Exporting"),
                                                           m_cache->text().trimmed(), QStringLiteral("*.*"));
    // The folder of the file chosen; a cancelled choice leaves the program's working folder.
    const QString folder = file.isEmpty() ? QDir::currentPath() : QFileInfo(file).absolutePath();
    QString shown = QDir::toNativeSeparators(folder);
    if (!shown.endsWith(QDir::separator())) shown += QDir::separator();
    m_cache->setText(shown);
}

void PrintDialogFrame::runChannel(printing::Channel channel) {
    printing::ReportRequest request;
    request.channel = channel;
    request.destination = destination();
    // A refusal leaves the dialog open with its destination untouched, and the half-filled request
    // is dropped.
    if (!fillRequest(request)) return;
    runRequest(request);
}

void PrintDialogFrame::runRequest(const printing::ReportRequest& request) {
    // The run hides the windows (this one among them) and shows them again when it ends.
    if (m_context.run) m_context.run(request);
    // Comes after the run; the request carries its own copy of the folder, so the reset cannot
    // change where the output goes.
    resetDestination();
}

// The window's close box ends in reject and does not pass here, so it skips both the commit and
// the check. Without a memory table the dialog still closes.
void PrintDialogFrame::closeWithButton() {
    if (m_frame.closingCheck) {
        if (Table* memory = m_context.infoBase.memory()) {
            memory->commit();
            applyClosingCheck(*memory);
        }
    }
    accept();
}

} // namespace zev
