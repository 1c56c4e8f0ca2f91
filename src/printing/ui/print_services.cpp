/*
 * Carries a report request from a print dialog to the report runner and looks after the screen
 * around it. The print functions open their dialogs on a shared PrintContext whose callback leads
 * to run(), which loads the current settings into the runner's environment and starts the channel.
 * The runner holds hooks, set at construction, that come back here to hide and show windows and to
 * report progress. The flags m_previewing and m_hiding carry state between those callbacks.
 */
#include "printing/ui/print_services.h"

#include "infobase/infobase.h"
#include "platform/clock.h"
#include "printing/report_context.h"
#include "printing/ui/calls_print_dialog.h"
#include "printing/ui/card_print_dialog.h"
#include "printing/ui/contacts_print_dialog.h"
#include "printing/ui/labels_print_dialog.h"
#include "printing/ui/participants_print_dialog.h"
#include "printing/ui/run_progress_window.h"

#include <QApplication>
#include <QMainWindow>

namespace zev {

// The runner's hooks and the callback in m_context capture `this`, so they hold only while the
// object stays at one address. The container, working folder, format and date are not set here
// because run() sets them each time.
PrintServices::PrintServices(Session& session, InfoBase& infoBase, Prompter& prompter, const Clock& clock, Shell* shell,
                             std::function<void(const QString&)> showWait, std::function<void()> closeWait)
    : m_infoBase(infoBase), m_clock(clock), m_display(prompter, m_previewing),
      m_context{session, infoBase, prompter, clock, [this](const printing::ReportRequest& r) { run(r); }, {}} {
    printing::RunEnvironment env;
    env.programFolder = session.gs_lrp;
    env.prompter = &prompter;
    env.shell = shell;
    env.display = &m_display;
    env.hooks.hideWindows = [this] { hideWindows(); };
    env.hooks.showWait = std::move(showWait);
    env.hooks.closeWait = std::move(closeWait);
    env.hooks.showWindows = [this] { showWindows(); };
    env.hooks.progress = [this](qint64 done, qint64 total) { return progress(done, total); };
    m_runner = std::make_unique<printing::ReportRunner>(std::move(env));
}

PrintServices::~PrintServices() = default;

void PrintServices::PreviewDisplay::preview(printing::ReportPages& pages) {
    // The flag belongs to PrintServices and is held by reference: while it is set, progress()
    // returns true at once, so a page drawn for the preview opens no progress window.
    m_previewing = true;
    m_display.preview(pages);
    m_previewing = false;
}

bool PrintServices::progress(qint64 done, qint64 total) {
    if (m_previewing) return true;
    if (!m_progress) {
        // A short run gets no window. With the default delay of 1000 ms, a call 400 ms into the
        // run returns true here, while one at 1200 ms creates the window that later calls reuse.
        if (m_runClock.elapsed() < m_progressDelayMs) return true;
        m_progress = std::make_unique<RunProgressWindow>();
        m_progress->show();
    }
    m_progress->setProgress(done, total);
    // The window is application-modal: of all the input waiting, only its stop button is taken.
    QApplication::processEvents();
    // Read after the events are processed, so a click handled just above already counts in this
    // call.
    return !m_progress->stopRequested();
}

void PrintServices::run(const printing::ReportRequest& request) {
    // The workstation may have changed its settings since the last run; the information base may have been rebuilt.
    printing::RunEnvironment& env = m_runner->environment();
    env.container = m_infoBase.container();
    env.workingFolder = printing::workingFolderOf(m_infoBase);
    env.format = printing::exportFormatOf(m_infoBase);
    env.today = m_clock.today();
    // Started right before the channel, since progress() measures its delay from here.
    m_runClock.start();
    m_last = m_runner->runChannel(request, printing::chainContextOf(m_infoBase));
    // The stop flag goes away with the window, so the next run starts with neither.
    m_progress.reset();
}

void PrintServices::hideWindows() {
    // The windows open when the run began come back when it ends; windows shown since (the wait message) are only
    // hidden when the output begins.
    const bool first = !m_hiding;
    m_hiding = true;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A window that is already invisible is not recorded, otherwise showWindows() would open
        // it at the end of the run.
        if (!window->isVisible() || qobject_cast<QMainWindow*>(window)) continue;
        if (first) m_hidden.append(window);
        window->hide();
    }
}

void PrintServices::showWindows() {
    // A window deleted during the run has left a null QPointer and is passed over.
    for (const QPointer<QWidget>& window : std::as_const(m_hidden))
        if (window) window->show();
    m_hidden.clear();
    m_hiding = false;
}

namespace {

// The dialog lives on the stack, which works because runModal() returns only when it is closed.
// The extra arguments follow the context into the constructor, as the Kind does for the
// participants dialog.
template <typename Dialog, typename... Extra> void openDialog(QWidget* parent, PrintContext& context, Extra... extra) {
    Dialog dialog(parent, context, extra...);
    dialog.runModal();
}

} // namespace

void print04_lista_contatti(QWidget* parent, PrintContext& context) {
    openDialog<ContactsPrintDialog>(parent, context);
}

void print02_lista_evento(QWidget* parent, PrintContext& context) {
    openDialog<ParticipantsPrintDialog>(parent, context, ParticipantsPrintDialog::Kind::Detailed);
}

void print02_lista_evento_semplice(QWidget* parent, PrintContext& context) {
    openDialog<ParticipantsPrintDialog>(parent, context, ParticipantsPrintDialog::Kind::Simple);
}

void print03_lista_etichette(QWidget* parent, PrintContext& context) {
    openDialog<LabelsPrintDialog>(parent, context);
}

void print05_lista_telefonate(QWidget* parent, PrintContext& context) {
    openDialog<CallsPrintDialog>(parent, context);
}

void print06_schedacorrente(QWidget* parent, PrintContext& context) {
    openDialog<CardPrintDialog>(parent, context);
}

} // namespace zev
